#pragma once

#include <QList>

#include "framework/forms/queries/fwModuleQueryWizard.h"
#include "goodsstorage/kvMFSEntradasSalidas.h"

// "Crear Salida MFS": the stock items of the company's customers (one row
// per warehouse's stock and movement combination), the ticked ones of one
// customer becoming the lines of the new exit of the window that opened it
// (its controller is the wizard's master).
namespace talvo {
class TdcClientes;
class TfwConnection;
} // namespace talvo

namespace talvo::goodsstorage {

class TdcMFSMovimientos;
class TdcMFSProductos;

class TkvMF047 final : public TfwModuleQueryWizard {
    Q_OBJECT
public:
    explicit TkvMF047(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TpcEdicionMFSEntradasSalidas *Target() const { return m_target; }
    void BuildQuery() override;
    void ProcessSelected() override;
    // The ticked rows, in the order of the selection list.
    QList<TMFSExitRow> SelectedRows() const;

protected:
    void mfOnCreate() override;

private:
    TpcEdicionMFSEntradasSalidas *m_target = nullptr;
    TdcMFSMovimientos *m_movements = nullptr;
    TdcMFSProductos *m_products = nullptr;
    TdcClientes *m_customers = nullptr;
};

} // namespace talvo::goodsstorage
