#pragma once

#include <QString>

#include "framework/forms/ui/fwMFData.h"
#include "reports/ui/fwModulOptions.h"
#include "sales/InvoiceCardRules.h"

class QAction;

// The sales invoice card ("Factura Ventas"), read-only but for its own
// writes, with the commands on an issued invoice, and its dialogs: the
// series of a corrective or duplicate note ("Serie Factura"), the fiscal
// data of a counter sale ("Modificar Datos Fiscales") and the PDF options of
// the batch invoicing ("Opciones Factura PDF").
namespace talvo {
class TfwConnection;
class TfwDBGrid;
class TqcFacturasVentasLineas;
} // namespace talvo

namespace talvo::sales {

class TdcAlbaranesVentasCab;
class TdcFacturasVentas;

class TkvVE402 final : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvVE402(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE402() override;

    TdcFacturasVentas *Invoices() const { return m_invoices; }
    TqcFacturasVentasLineas *Lines() const { return m_lines; }
    QAction *RollBackAction() const { return m_actRollBack; }

    void LoadData() override;
    QString BuildDefaultLayout() const override;
    // In key order; a beep at either end.
    void NavigateRecord(int direction) override;

    void FindInvoice();
    void GoToInvoice();
    void EditObservaciones();
    // Writes the observations past the read-only guard.
    void SetObservaciones(const QString &text);
    void ShowVAT();
    void ShowCommissions();
    void ShowBills();
    void ShowJournalEntry();
    void ShowDeliveryNote();
    void PrintInvoice();
    void RollBackInvoice();
    void CreateCorrective();
    void DuplicateInvoice();
    void ChangeFiscalData();

    // The copy behind the two commands; the new note's number, empty when
    // none was made (the error, if any, shown).
    QString CopyInvoiceToDeliveryNote(int serie, bool corrective);

protected:
    void mfOnCreate() override;
    void AfterConstruction() override;
    void Find() override { FindInvoice(); }
    void GoToKey() override { GoToInvoice(); }
    void ReloadCardData() override;

private:
    void buildCommands();
    void hookEvents();
    void recordChanged();
    bool hasInvoice() const;
    // The series chosen in the series dialog; -1 when cancelled.
    int askSeries(const QString &caption, int preset);
    bool mayRollBack() const;
    bool openedFromPointOfSale() const;

    TfwConnection *m_connection = nullptr;
    TdcFacturasVentas *m_invoices = nullptr;
    TqcFacturasVentasLineas *m_lines = nullptr;
    TdcAlbaranesVentasCab *m_shipTo = nullptr;
    TfwDBGrid *m_grid = nullptr;
    bool m_internalEdit = false;
    QAction *m_actRollBack = nullptr;
};

// "Serie Factura": an empty item and the series "A" to "Z"; the position is
// the series number (0 none).
class TkvVE402S final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using TfwModuleOptionsForm::TfwModuleOptionsForm;

    int Serie() const;
    void SetSerie(int serie);
    void Execute() override;

protected:
    void mfOnCreate() override;
};

// "Modificar Datos Fiscales".
class TkvVE402DF final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using TfwModuleOptionsForm::TfwModuleOptionsForm;

    TInvoiceFiscalData Data() const;
    void SetData(const TInvoiceFiscalData &data);
    // The tax-agency check of what is typed.
    void VerifyNIF();
    // Refuses a blank required value; asks about an unknown NIF; closes with
    // OK and the NIF normalised.
    void Execute() override;

protected:
    void mfOnCreate() override;
};

// "Opciones Factura PDF", and the PDF (and mail) of one invoice.
class TkvVE402F final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using TfwModuleOptionsForm::TfwModuleOptionsForm;

    QString Folder() const;
    // "", "PDF" or "Factura-e 3.2".
    QString InvoiceKind() const;
    bool SendByEmail() const;
    int BatchSize() const;
    void PickFolder();
    void LoadUserData() override;
    // Keeps the folder and the batch size (at least 1) for the user.
    void Execute() override;

    // The invoice in format `formato` to "Factura <numero> - <company>.pdf"
    // in the folder and, when sending, its mail prepared for the user.
    void GenerateInvoicePDF(const QString &numero, const QString &eMail, const QString &idioma, const QString &formato);

protected:
    void mfOnCreate() override;
};

} // namespace talvo::sales
