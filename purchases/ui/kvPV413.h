#pragma once

#include "framework/forms/queries/fwModuleQueryWizard.h"
#include "purchases/kvAsientoCompras.h"

// "Asiento Facturas Compras": the ticked purchase invoices (invoiced or
// edited) posted to the ledger in one run with the three posting accounts
// every user of the window shares ("Parametros Asiento").
namespace talvo {
class TfwConnection;
class TfwMemoryDataSet;
} // namespace talvo

namespace talvo::purchases {

class TdcFacturasCompras;

class TkvPV413 final : public TfwModuleQueryWizard {
    Q_OBJECT
public:
    explicit TkvPV413(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPV413() override;

    void BuildQuery() override;
    void ProcessSelected() override;
    void ShowDetail() override;

    // True when the run committed.
    bool Post(const QStringList &numbers);
    void EditParameters();
    kvAsientoCompras::TAsientoParametros ReadParameters() const;
    void WriteParameters(const kvAsientoCompras::TAsientoParametros &parameters) const;
    TfwMemoryDataSet *PostedEntries() const { return m_posted; }
    kvAsientoCompras::TpuAsiento *Process() const { return m_process; }

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcFacturasCompras *m_invoices = nullptr;
    TfwMemoryDataSet *m_posted = nullptr;
    kvAsientoCompras::TpuAsiento *m_process = nullptr;
    QStringList m_numbers;
    qsizetype m_next = 0;
};

} // namespace talvo::purchases
