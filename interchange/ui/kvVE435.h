#pragma once

#include "framework/data/fwRuleNotes.h"
#include "framework/forms/queries/fwModuleQueryWizard.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "interchange/EDIInvoiceSends.h"

// The EDI invoice sends: "EDI: Envio de Facturas" (CABFAC, LINFAC) and
// "EDI: Relación de Facturas" (CABREL, LINREL). Each lists the invoices on a
// connection of its own, refuses to list while the folder's "salida.flg" is
// there, and sends the ticked rows through its process in interchange/.
namespace talvo::sales {
class TdcAlbaranesVentasCab;
class TdcFacturasVentas;
class TdcFacturasVentasAlba;
} // namespace talvo::sales

namespace talvo {

class TdcEfectos;
class TdcFormasPago;
class TfwConnection;

// What the two windows share: the folder, "Solo Pendientes", the stop while
// the folder is locked and the question whether to print what was sent.
class TkvEDIInvoiceWizard : public TfwModuleQueryWizard {
    Q_OBJECT
public:
    using TfwModuleQueryWizard::TfwModuleQueryWizard;

    TfwConnection *Connection() const { return m_connection; }
    // Answers the questions of a send; the window's boxes unless replaced.
    TfwAsk Ask = WindowAsk();

    QString Folder() const;
    bool OnlyPending() const;
    void ShowDetail() override;

protected:
    void mfOnCreate() override;
    // Shows the warning and stops the run silently while "salida.flg" is in
    // the folder.
    void StopWhenLocked() const;
    // "Ficheros Generados en Carpeta: " + folder, "&Imprimir" preselected;
    // prints the selected rows when chosen.
    void OfferPrint(const QString &folder, const QString &caption);
    QString invoiceOfRow() const;

    TfwConnection *m_connection = nullptr;
    sales::TdcFacturasVentas *m_invoices = nullptr;
};

class TkvVE435 : public TkvEDIInvoiceWizard {
    Q_OBJECT
public:
    using TkvEDIInvoiceWizard::TkvEDIInvoiceWizard;

    void BuildQuery() override;
    void ProcessSelected() override;
    void BeforePrintGrid() override;

protected:
    void mfOnCreate() override;
};

class TkvVE431 : public TkvEDIInvoiceWizard {
    Q_OBJECT
public:
    using TkvEDIInvoiceWizard::TkvEDIInvoiceWizard;

    QString Period() const;
    QString OperationalPoint() const;
    // The number of the last relation sent; 0 before any.
    int RelationNumber() const { return m_relation; }

    void BuildQuery() override;
    void ProcessSelected() override;
    void BeforePrintGrid() override;

protected:
    void mfOnCreate() override;

private:
    sales::TdcFacturasVentasAlba *m_invoiceNotes = nullptr;
    sales::TdcAlbaranesVentasCab *m_notes = nullptr;
    TdcEfectos *m_bills = nullptr;
    TdcFormasPago *m_payments = nullptr;
    int m_relation = 0;
};

} // namespace talvo
