/*
 * Turns the account's bill list into an editable one for a journal entry line and connects it to
 * the accounting services. The base class supplies the accounts, the bills and the filter; this
 * code adds the defaults of a new bill and the switch between cancelled and not cancelled.
 * InstallEntryBillWindows puts three functions into the services, and the one for an account's
 * bills sets the key and the line's values before it shows this window.
 */
#include "treasury/ui/kvLDG521E.h"

#include <QAction>
#include <QDateTime>
#include <QMenu>

#include "accounting/AccountingServices.h"
#include "accounting/EntryEditing.h"
#include "accounting/dmLDG.h"
#include "framework/data/fwContext.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/AccountCodes.h"
#include "treasury/BillRoutines.h"
#include "treasury/dmEfectos.h"
#include "treasury/ui/kvCA642.h"

namespace talvo::treasury {

void TkvLDG521E::mfOnCreate()
{
    TkvLDG511R::mfOnCreate();
    // Set after the base call, which chooses its own columns and grid mode and would otherwise
    // overwrite these.
    SetDefaultColumns(QStringLiteral("Cartera;Documento;FechaFra;FechaVto;ImportePdte;TipoEfecto;Banco;CALEstado"));
    SetGridMode(0);
    Bills()->Cartera->setVisible(true);
    Bills()->Cuenta->setVisible(false);
    // The entry line's values are read when a row is added, not when this function is assigned, so
    // the caller can still fill them in after creating the window.
    Bills()->OnNewRecord = [this](TfwDataComponent &) {
        TdcLDGCuentas *account = Accounts();
        const QString code = account->Cuenta->AsString();
        // A customer account puts the new bill in Cartera 0 and another account puts it in 1;
        // OpenBill later picks the card by the same field.
        Bills()->Cartera->setAsInteger(IsCustomerAccount(code) ? 0 : 1);
        Bills()->Cuenta->setAsString(code);
        Bills()->Nombre->setAsString(account->NombreComercial->AsString());
        Bills()->CCC->setAsString(account->CuentaBanco->AsString());
        Bills()->IBAN->setAsString(account->IBAN->AsString());
        Bills()->Swift->setAsString(account->Swift->AsString());
        Bills()->Documento->setAsString(Documento);
        // Without a valid date from the entry line, FechaFra keeps what the new record already
        // has.
        if (Fecha.isValid())
            Bills()->FechaFra->setAsDateTime(QDateTime(Fecha, QTime(0, 0)));
        Bills()->ImportePdte->setAsCurrency(Importe);
    };
    QMenu *bill = AddMenu(QStringLiteral("Efecto"), QStringLiteral("EfectoItem"));
    AddAction(QStringLiteral("Nuevo"), bill, 0, -1, QStringLiteral("NuevoEfectoItem"), QStringLiteral("F6"),
        [this](QAction *) { NewRow(); });
    AddAction(QStringLiteral("Ficha"), bill, 0, -1, QStringLiteral("FichaEfectoItem"), QString(), [this](QAction *) {
        PostPendingEdits();
        OpenBill();
    });
    m_cancel = AddAction(QStringLiteral("Cancelar"), bill, 0, -1, QStringLiteral("CancelarEfectoItem"),
        QStringLiteral("F9"), [this](QAction *) { ToggleCancelled(); });
}

void TkvLDG521E::NewRow()
{
    if (!Bills()->Active())
        return;
    Bills()->DataSet()->Append();
}

void TkvLDG521E::DataChanged()
{
    TkvLDG511R::DataChanged();
    // The action is null until the end of mfOnCreate, so a data change that comes earlier must not
    // touch it.
    if (m_cancel)
        m_cancel->setText(Bills()->Active() && !Bills()->IsEmpty() && Bills()->Cancelado->AsInteger() != 0
                ? QStringLiteral("Descancelar")
                : QStringLiteral("Cancelar"));
}

void TkvLDG521E::ToggleCancelled()
{
    // Edits still open in the grid are posted first, so that the test of Cancelado and the change
    // below start from a settled row.
    PostPendingEdits();
    TdcEfectos *bills = Bills();
    if (!bills->Active() || bills->IsEmpty())
        return;
    bool changed = false;
    // Reopening is left to ReopenBill, which can ask the user and reports whether anything
    // changed. Cancelling is a plain edit of the flag and the date after a confirmation.
    if (bills->Cancelado->AsInteger() != 0) {
        changed = ReopenBill(*bills, WindowAsk());
    } else if (ConfirmYes(QStringLiteral("¿Cancelar Efecto?"), QString(), 2)) {
        bills->Edit();
        bills->Cancelado->setAsInteger(1);
        bills->FechaCancel->setAsDateTime(QDateTime::currentDateTime());
        bills->Post();
        changed = true;
    }
    if (!changed)
        return;
    // The list goes on from the next bill.
    dataset::DataSet *rows = bills->DataSet();
    // The next bill's number must be read before ApplyFilter replaces the rows. With bills 11, 12
    // and 13, cancelling 12 keeps 13; cancelling 13 runs past the end and gives -1, which relocate
    // takes as the last row.
    rows->Next();
    const int next = rows->Eof() && !rows->IsEmpty() ? -1 : bills->Numero->AsInteger();
    ApplyFilter();
    relocate(next);
}

void TkvLDG521E::relocate(int numero)
{
    dataset::DataSet *rows = Bills()->DataSet();
    if (numero < 0) {
        rows->Last();
        return;
    }
    for (rows->First(); !rows->Eof(); rows->Next())
        if (Bills()->Numero->AsInteger() == numero)
            return;
    // The wanted bill is not among the filtered rows, so the list starts again from the top.
    rows->First();
}

// Lets the journal entry editor reach these treasury windows through the accounting services, by
// replacing three of their entries with functions from here.
void InstallEntryBillWindows()
{
    // The release works for the company open when the line is deleted.
    AccountingServices::Replace(
        &TAccountingServices::entryBillRelease,
        [](TfwConnection *connection, int numero) {
            return ReleaseBillOfDeletedLine(connection, SessionContext(), numero, WindowAsk());
        },
        "the entry bill release");
    AccountingServices::Replace(
        &TAccountingServices::entryBillSelection,
        [](TEntryBillSelection &selection) {
            auto *window = static_cast<TkvCA642 *>(CreateModule(selection.ClassName));
            window->Link()->KeyValue = selection.Cuenta;
            window->SetEntry(selection.Ejercicio, selection.Numero, selection.Modelo);
            const int result = ShowModuleModalOwned(window);
            return result == mrOk;
        },
        "the entry bill selection");
    AccountingServices::Replace(
        &TAccountingServices::entryAccountBills,
        [](const TEntryBillDefaults &defaults) {
            auto *window = static_cast<TkvLDG521E *>(CreateModule(QStringLiteral("TkvLDG521E")));
            // No master is linked here, so TkvLDG511R::LoadData finds the account through this
            // key.
            window->Link()->KeyValue = defaults.Cuenta;
            window->Documento = defaults.Documento;
            window->Fecha = defaults.Fecha;
            window->Importe = defaults.Importe;
            ShowModuleModalOwned(window);
        },
        "the account bills window");
}

} // namespace talvo::treasury
