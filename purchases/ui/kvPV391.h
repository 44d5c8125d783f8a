#pragma once

#include "framework/forms/queries/fwModuleQueryWizard.h"

// "Facturar Albaranes Compra": the accepted, not yet invoiced delivery
// notes of one supplier become one purchase invoice with the supplier's
// invoice number and date, in one run of the invoicing process.
namespace talvo {
class TfwMemoryDataSet;
namespace kvFacturarCompras {
class TpuFacturar;
} // namespace kvFacturarCompras
} // namespace talvo

namespace talvo::purchases {

class TdcAlbaranesComprasCab;
class TdcAlbaranesComprasLin;

class TkvPV391 final : public TfwModuleQueryWizard {
    Q_OBJECT
public:
    explicit TkvPV391(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPV391() override;

    void BuildQuery() override;
    Currency RowAmount() override;
    void ShowDetail() override;
    void ProcessSelected() override;
    void UserValuesRestored() override;

    // The ticked notes into one invoice; true when it was committed.
    bool Invoice();
    QString NumeroFra() const;
    QDate FechaFras() const;
    // "NumFactura", "NombreProveedor" of the invoices of the last run.
    TfwMemoryDataSet *ListaFacturas() const { return m_lista; }
    kvFacturarCompras::TpuFacturar *Process() const { return m_process; }

protected:
    void mfOnCreate() override;

private:
    TdcAlbaranesComprasCab *m_notes = nullptr;
    TdcAlbaranesComprasLin *m_lines = nullptr;
    TfwMemoryDataSet *m_lista = nullptr;
    kvFacturarCompras::TpuFacturar *m_process = nullptr;
    QStringList m_selected;
    bool m_handedOver = false;
};

} // namespace talvo::purchases
