#pragma once

#include "reports/fwQueryReport.h"

// The listings of the quality records: the products with the latest
// revision of their technical sheet, and the laboratory samples with their
// analyses, of the company of the context each is made with.
namespace talvo {

class TfwConnection;
struct TfwContext;

class TqrListadoFichasTecnicas : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    TqrListadoFichasTecnicas(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    // The latest revision of every product of the company, whatever its state.
    static QString LatestRevisionsSql(int company);

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
};

class TqrAnalisisMuestras : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    TqrAnalisisMuestras(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
};

} // namespace talvo
