#pragma once

#include "reports/fwQueryReport.h"

// The listing of the vehicle or machine files: each file with its customer
// and its agent (the customer it was handed over to, alias ClientesCesion),
// a row opening the file's card.
namespace talvo {
class TdcClientes;
class TfwConnection;
struct TfwContext;
} // namespace talvo

namespace talvo::workorders {

class TdcOTExpedientes;

// The join of the agent's customer row, written after the files' table.
QString WorkshopFileAgentJoin();

namespace kvOT022 {

class TqrReport : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    TqrReport(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    TdcOTExpedientes *Expedientes = nullptr;
    TdcClientes *Clientes = nullptr;

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
};

} // namespace kvOT022

} // namespace talvo::workorders
