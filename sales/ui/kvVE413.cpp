/*
 * Posts the ticked sales invoices to the ledger in one transaction and lists the entries made.
 * BuildQuery offers the invoices that can be posted; ProcessSelected posts them through m_posting
 * and records each result in m_posted. The query, the posting and the transaction all use
 * m_connection. EditParameters is a separate path that loads the posting parameters, lets
 * TkvVE413B change them and saves them on OK.
 */
#include "sales/ui/kvVE413.h"

#include <QPointer>

#include "accounting/PostedEntries.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/dmFacturasVentas.h"

namespace talvo {

using kvAsientoVentas::TAsientoParametros;

namespace {

const QString kInvoices = QStringLiteral("FacturasVentas");
const QString kPostedEntriesWindow = QStringLiteral("TkvLDGResultadoAsientos");

// "Asientos Generados" is the ledger's window: reached by class name, it
// shows the list modally and leaves it to its owner.
void showPostedEntries(TfwMemoryDataSet *list)
{
    QPointer<TfwModuleForm> form = CreateModule(kPostedEntriesWindow);
    if (auto *grid = qobject_cast<TfwModuleFormGrid *>(form.data())) {
        // Set before the list is attached, so that the window does not treat it as its own.
        // ProcessSelected still reads the list's record count after this window is gone.
        grid->SetSharedMaster(true);
        grid->SetMainDataSet(list);
        grid->SetGridDataSet(list);
    }
    form->ShowModalWindow();
    if (form)
        form->Free();
}

} // namespace

TkvVE413::TkvVE413(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQueryWizard(owner, embedded, master)
{
}

TkvVE413::~TkvVE413() = default;

void TkvVE413::mfOnCreate()
{
    TfwModuleQueryWizard::mfOnCreate();
    SetModuleCaption(QStringLiteral("Asiento Facturas Ventas"));
    // The wizard's own connection; ProcessSelected opens its transaction on it and the posting
    // object writes through it.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_invoices = TfwDataComponent::Create<sales::TdcFacturasVentas>(this, kInvoices, m_connection, SessionContext());
    DesignMaker()->Sources().Add(m_invoices, kInvoices);
    DesignMaker()->SetConnection(m_connection);
    RunMaker()->SetConnection(m_connection);
    // The view until the user designs one.
    if (DesignMaker()->Cols().Count() == 0) {
        for (const char *f : {"Numero", "Fecha", "Cliente", "Nombre", "TotalFactura", "Estado"})
            DesignMaker()->Cols().Add(kInvoices, QString::fromLatin1(f));
        for (const char *f : {"Numero", "Fecha", "Cliente", "Serie"})
            DesignMaker()->Filters().Add(kInvoices, QString::fromLatin1(f));
        DesignMaker()->Order().Add(kInvoices, QStringLiteral("Numero"));
    }
    m_posted = CreatePostedEntriesList(this);
    SetUserButton(QStringLiteral("Parametros Asiento"), [this] { EditParameters(); });
}

void TkvVE413::BuildQuery()
{
    TfwQueryMaker *run = RunMaker();
    // The calls below add to the query, so it is emptied first; otherwise a second run would pile
    // its sources, filters and columns on those of the first.
    run->Clear();
    run->Sources().Add(m_invoices, kInvoices);
    run->Filters().AddCopiesOf(DesignMaker()->Filters());
    // Invoiced or printed, not yet posted.
    TfwQueryFilter *state = run->Filters().Add(QString(), QString());
    // The filter names no source or column, so its expression has to be complete SQL by itself.
    // The FacturasVentas in it must stay the same as the alias in kInvoices.
    state->Raw = true;
    state->Expression = QStringLiteral("FacturasVentas.Estado IN (1, 2)");
    run->Cols().AddFieldsOf(DesignMaker()->Cols());
    // invoiceOfRow needs this column even when the user's design does not show it.
    if (!run->Cols().Find(kInvoices, QStringLiteral("Numero")))
        run->Cols().Add(kInvoices, QStringLiteral("Numero"));
    run->Order().AddCopiesOf(DesignMaker()->Order());
    run->KeyCols().AssignKeyFields(m_invoices);
    run->Prepare();
    run->Open();
}

// Reads the row the run query stands on, so callers first move to the wanted row and make sure
// that the query is open and not empty.
QString TkvVE413::invoiceOfRow() const
{
    return RunMaker()->GetQuery()->FieldByName(QStringLiteral("Numero"))->AsString();
}

void TkvVE413::ProcessSelected()
{
    {
        // The inner block ends the hourglass, the status text and the transaction before the
        // result window opens, so no transaction stays open while the user reads the list.
        TfwHourglass hourglass;
        TfwStatusText status(QStringLiteral("Creando Asientos"));
        if (!m_posting) {
            m_posting = new kvAsientoVentas::TpuAsiento(this, *m_connection, SessionContext());
            m_posting->Comprobar = false;
        }
        m_posted->EmptyTable();
        // One transaction covers the whole run. If the third of five postings throws, Commit is
        // not reached and the first two are not committed either.
        TfwTransaction transaction(*m_connection);
        TfwQuery *q = RunMaker()->GetQuery();
        for (int i = 0; i < Selection()->Count(); ++i) {
            q->GotoBookmark(dataset::Bookmark::fromText(Selection()->Items(i)));
            const QString numero = invoiceOfRow();
            TfwStatusText invoice(QStringLiteral("Factura: ") + numero);
            m_posting->PostInvoice(numero);
            // The entry's data is copied right after its posting, because the same m_posting
            // object serves the next invoice.
            AddPostedEntry(*m_posted, m_posting->Empresa, m_posting->Ejercicio, m_posting->NumeroAsiento,
                m_posting->FechaEntrada.startOfDay(), m_posting->NombreFactura);
        }
        transaction.Commit();
    }
    showPostedEntries(m_posted);
    // With entries made, the ledger window opens and the wizard closes; the return keeps
    // ShowFiltersPage from running on a closed module. With nothing ticked, the list was shown
    // empty and the user goes back to the filters.
    if (m_posted->RecordCount() > 0) {
        OpenModuleWindow(QStringLiteral("TkvLDG522"), QVariant(), false);
        CloseModule();
        return;
    }
    ShowFiltersPage();
}

void TkvVE413::ShowDetail()
{
    TfwQuery *q = RunMaker()->GetQuery();
    if (!q->Active() || q->IsEmpty())
        return;
    // Opened modally or as a lookup, the wizard serves as a picker: it returns the invoice number
    // as a primary key and closes. Otherwise the same action opens the invoice card.
    if (ModalLoop() || Link()->Mode() == QLatin1String("LOOKUP")) {
        Link()->SetResultKind(QStringLiteral("PK"));
        Link()->ResultValue = invoiceOfRow();
        CloseWithResult(mrOk);
        return;
    }
    OpenModuleWindow(QStringLiteral("TkvVE402"), invoiceOfRow());
}

void TkvVE413::EditParameters()
{
    // Loaded again on each call, so the dialog starts from the stored values and not from those of
    // an earlier edit.
    kvAsientoVentas::LoadPostingParameters(m_connection, m_parameters);
    auto *dialog = static_cast<TkvVE413B *>(CreateModule(QStringLiteral("TkvVE413B")));
    bool accepted = false;
    // The dialog has to be freed on both paths, hence the catch that frees and rethrows. Its
    // parameters are copied out before Free, since they live inside it.
    try {
        dialog->SetParameters(m_parameters);
        accepted = dialog->ShowModalWindow() == mrOk;
        if (accepted)
            m_parameters = dialog->Parameters();
    } catch (...) {
        dialog->Free();
        throw;
    }
    dialog->Free();
    // Saving waits until the dialog is gone, so an error while saving cannot leave it behind.
    if (accepted)
        kvAsientoVentas::SavePostingParameters(m_connection, m_parameters);
}

// ---------------------------------------------------------------------------

namespace {

// Ties a sheet node to the parameter it edits through a pointer to member. Creating, filling and
// reading the nodes all loop over the same table, so a further account needs just one more row
// there.
struct TAccountNode {
    const char *caption;
    const char *name;
    QString TAsientoParametros::*value;
};

const TAccountNode kAccountNodes[] = {
    {"Cuenta P.Pago", "CuentaPPago", &TAsientoParametros::CuentaPPago},
    {"Cuenta Financiación", "CuentaFinan", &TAsientoParametros::CuentaFinan},
    {"Cuenta IRPF (obsoleto)", "CuentaIRPF", &TAsientoParametros::CuentaIRPF},
    {"Cuenta Suplidos", "CuentaSuplidos", &TAsientoParametros::CuentaSuplidos},
    {"Cuenta Impuesto/Recargo Especial", "CuentaImpuestoEspecial", &TAsientoParametros::CuentaImpuestoEspecial},
};

const QString kStockNode = QStringLiteral("ContabilizarExistencias");

} // namespace

TkvVE413B::TkvVE413B(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvVE413B::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Asiento Ventas Parametros"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    for (const TAccountNode &node : kAccountNodes) {
        // Captions are decoded as UTF-8 because some carry accents; the node names are plain
        // ASCII, for which Latin-1 is enough.
        TfwDataSheetNode *account
            = sheet->AddNode(QString::fromUtf8(node.caption), QString::fromLatin1(node.name), ntString);
        account->EditModule = QStringLiteral("TkvLDG512C");
    }
    sheet->AddNode(QStringLiteral("Contabilizar Existencias"), kStockNode, ntBoolean)->SetValue(false);
    sheet->EndUpdate();
    // Has to follow the creation of the nodes, which SetParameters looks up by name and uses
    // without a null check.
    SetParameters(m_parameters);
}

// Keeps a full copy as well as filling the nodes, so a parameter without a node here passes
// through the dialog unchanged. For the first table row, parameters.*node.value reads
// parameters.CuentaPPago.
void TkvVE413B::SetParameters(const TAsientoParametros &parameters)
{
    m_parameters = parameters;
    for (const TAccountNode &node : kAccountNodes)
        DataSheet()->FindNode(QString::fromLatin1(node.name))->SetValue(parameters.*node.value);
    DataSheet()->FindNode(kStockNode)->SetValue(parameters.ContabilizarExistencias);
}

// Copies the nodes back into m_parameters before closing, as the caller reads that member and not
// the sheet. Cancelling skips this method, so the typed values stay in the nodes.
void TkvVE413B::Execute()
{
    for (const TAccountNode &node : kAccountNodes)
        m_parameters.*node.value = DataSheet()->FindNode(QString::fromLatin1(node.name))->GetValue().toString();
    m_parameters.ContabilizarExistencias = DataSheet()->FindNode(kStockNode)->GetValue().toBool();
    SetModalResult(mrOk);
    // CloseWithResult serves the modal loop that EditParameters waits on; a window opened without
    // one is closed as an ordinary module.
    if (ModalLoop())
        CloseWithResult(mrOk);
    else
        CloseModule();
}

} // namespace talvo
