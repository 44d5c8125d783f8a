#pragma once

#include "reports/fwQueryReport.h"

// The listing of loyalty-card movements with their cards; a line opens the
// movement.
namespace talvo {
struct TfwContext;
class TfwConnection;
} // namespace talvo

namespace talvo::pos {

class TqrTarjetas : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrTarjetas(const TfwContext &context, QObject *owner = nullptr);

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    TfwConnection *m_connection = nullptr;
};

} // namespace talvo::pos
