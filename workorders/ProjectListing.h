#pragma once

#include "reports/fwQueryReport.h"

// "Listado de Proyectos": the projects joined to their customers; a line
// opens the project card.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcClientes;
class TdcProyectos;
} // namespace talvo

namespace talvo::workorders::kvPY020 {

class TqrProyectos : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    // On a connection of its own.
    explicit TqrProyectos(const TfwContext &context, QObject *owner = nullptr);
    ~TqrProyectos() override;

    TdcProyectos *Proyectos = nullptr;
    TdcClientes *Clientes = nullptr;

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
};

} // namespace talvo::workorders::kvPY020
