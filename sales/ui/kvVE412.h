#pragma once

#include <QStringList>

#include "framework/forms/queries/fwModuleQueryWizard.h"
#include "framework/forms/ui/fwModuleFormGrid.h"

namespace talvo {
class TfwConnection;
class TfwMemoryDataSet;
namespace kvFacturarVentas {
class TpuRetrocesoFacturacion;
}
} // namespace talvo

namespace talvo::sales {

class TdcFacturasVentas;

// "Retroceso de Facturas": rolls back the invoices the user ticks (invoiced,
// printed or posted ones) in one run, highest number first so that every
// number can go back to its counter, then lists what was rolled back.
class TkvVE412 final : public TfwModuleQueryWizard {
    Q_OBJECT
public:
    explicit TkvVE412(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE412() override;

    void BuildQuery() override;
    void ProcessSelected() override;
    // The invoice card of the current row.
    void ShowDetail() override;

    // Rolls the invoices back in one run, the highest number (as text)
    // first; the result list is shown unless the one invoice rolled back was
    // deleted.
    void RollBackSelected(const QStringList &numbers);
    // What the last run rolled back: NumFactura, NombreCliente.
    TfwMemoryDataSet *ListaFacturas() const { return m_lista; }
    kvFacturarVentas::TpuRetrocesoFacturacion *Process() const { return m_process; }

protected:
    void mfOnCreate() override;

private:
    bool invoiceExists(const QString &numero) const;

    TfwConnection *m_connection = nullptr;
    TdcFacturasVentas *m_invoices = nullptr;
    TfwMemoryDataSet *m_lista = nullptr;
    kvFacturarVentas::TpuRetrocesoFacturacion *m_process = nullptr;
    QStringList m_numbers;
    qsizetype m_index = -1;
};

// "Facturas Retrocedidas": the invoices a roll-back run processed; Enter or
// a double click opens the invoice card.
class TkvVE412A final : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvVE412A(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // Shows the caller's list, which stays the caller's.
    void SetList(TfwMemoryDataSet *list);
    void SelectRow() override;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::sales
