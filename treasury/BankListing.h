#pragma once

#include "reports/fwQueryReport.h"

// "Listado de Bancos": the company's banks, the columns of the user's view;
// a line opens the bank card.
namespace talvo {

class TdcBancos;
class TfwConnection;
struct TfwContext;

class TqrBancos : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrBancos(const TfwContext &context, TfwConnection *connection, QObject *owner = nullptr);

    TdcBancos *Bancos = nullptr;

protected:
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
};

} // namespace talvo
