#pragma once

#include <QStringList>
#include <memory>

#include "framework/forms/queries/fwModuleQueryWizard.h"
#include "framework/forms/ui/fwModuleFormGrid.h"

// Batch invoicing: "Facturar Albaranes" (the delivery notes to invoice, in
// one run of TpuFacturar, notes that may share an invoice grouped) and
// "Facturas Generadas" (the invoices of that run, printed, turned into PDF
// files or Factura-e, posted or rolled back as a batch).
namespace talvo {
class TfwMemoryDataSet;
class TdcClientes;
namespace kvFacturarVentas {
class TpuFacturar;
class TpuRetrocederFactura;
} // namespace kvFacturarVentas
namespace kvAsientoVentas {
class TpuAsiento;
}
} // namespace talvo

namespace talvo::sales {

class TdcAlbaranesVentasCab;
class TdcAlbaranesVentasLin;
class TInvoicingGroups;
class TqrFacturasVentas;

class TkvVE391 final : public TfwModuleQueryWizard {
    Q_OBJECT
public:
    explicit TkvVE391(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE391() override;

    void BuildQuery() override;
    Currency RowAmount() override;
    void ShowDetail() override;
    void ProcessSelected() override;

    // Invoices the ticked rows in one run, grouped; true when it committed
    // (the generated invoices are then shown).
    bool RunInvoicing();
    QDate InvoiceDate() const;
    // "NumFactura", "NombreCliente", "TipoEFactura", "eMail", "Estado",
    // "Idioma", "Formato" of the invoices of the last run.
    TfwMemoryDataSet *ListaFacturas() const { return m_lista; }
    kvFacturarVentas::TpuFacturar *Process() const { return m_process; }

protected:
    void mfOnCreate() override;

private:
    void invoiceCreated();

    TdcAlbaranesVentasCab *m_notes = nullptr;
    TdcClientes *m_customers = nullptr;
    TdcAlbaranesVentasLin *m_lines = nullptr;
    TfwMemoryDataSet *m_lista = nullptr;
    kvFacturarVentas::TpuFacturar *m_process = nullptr;
    std::unique_ptr<TInvoicingGroups> m_groups;
};

// The list of generated invoices, read-only; Enter or a double click shows
// the row's invoice on the screen.
class TkvVE391A final : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvVE391A(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE391A() override;

    // Shows the caller's list, which stays the caller's; `posted` when the
    // invoicing posted its invoices already ("Contabilizar" is then off and
    // closing asks nothing about posting).
    void SetList(TfwMemoryDataSet *list, bool posted = false);
    void SelectRow() override;
    bool CanClose() override;

    // The actions of the "Acciones" menu.
    void PrintAll();
    void Preview();
    void GeneratePDF();
    void ExportFacturaE();
    void PostAll();
    void RollBackAll();

    // The row's Estado gains `text` in front of what it held.
    void AddEstado(const QString &text);
    // A failed roll-back's incidences are shown by the roll-back itself.
    bool RollBackInvoice(const QString &numero);

    bool Posted() const { return m_posted; }
    // What the last "Imprimir" sent to the printer.
    QStringList Printed() const { return m_printed; }
    TfwMemoryDataSet *PostedEntries() const { return m_entries; }
    QAction *PostAction() const { return m_actPost; }

protected:
    void mfOnCreate() override;
    void PlaceWindow() override;

private:
    dataset::DataSet *list() const;
    TqrFacturasVentas &report();

    std::unique_ptr<TqrFacturasVentas> m_report;
    kvAsientoVentas::TpuAsiento *m_posting = nullptr;
    kvFacturarVentas::TpuRetrocederFactura *m_rollBack = nullptr;
    TfwMemoryDataSet *m_entries = nullptr;
    QString m_printerName;
    QStringList m_printed;
    bool m_posted = false;
    QAction *m_actPost = nullptr;
};

} // namespace talvo::sales
