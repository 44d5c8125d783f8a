#pragma once

#include <QStringList>

#include "framework/forms/queries/fwModuleQueryWizard.h"

// "Retroceso de Facturas Compras": the ticked purchase invoices (invoiced,
// edited or posted) rolled back in one run, in the order they were ticked.
namespace talvo {
class TfwConnection;
namespace kvFacturarCompras {
class TpuRetrocesoFacturacion;
} // namespace kvFacturarCompras
} // namespace talvo

namespace talvo::purchases {

class TdcFacturasCompras;

class TkvPV412 final : public TfwModuleQueryWizard {
    Q_OBJECT
public:
    explicit TkvPV412(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPV412() override;

    void BuildQuery() override;
    void ProcessSelected() override;
    void ShowDetail() override;

    // True when the run committed.
    bool RollBack(const QStringList &numbers);
    kvFacturarCompras::TpuRetrocesoFacturacion *Process() const { return m_process; }

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcFacturasCompras *m_invoices = nullptr;
    kvFacturarCompras::TpuRetrocesoFacturacion *m_process = nullptr;
    QStringList m_numbers;
    qsizetype m_next = 0;
};

} // namespace talvo::purchases
