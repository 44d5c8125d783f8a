/*
 * Posts the ticked purchase invoices to the ledger and then shows the entries made.
 * ProcessSelected passes the ticked numbers to Post, which feeds them to one process unit; each
 * processed invoice adds a row to m_posted. The posting accounts are read from the store at the
 * start of a run, so what EditParameters saved last is what applies.
 */
#include "purchases/ui/kvPV413.h"

#include <QPointer>

#include "accounting/PostedEntries.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "purchases/dmFacturasCompras.h"
#include "purchases/ui/PurchaseInvoiceWizards.h"
#include "purchases/ui/kvPV402C.h"

namespace talvo::purchases {

namespace {

// The accounts are stored under the window's class, for all its users.
const QString kPV413Module = QStringLiteral("TkvPV413");

// "Asientos Generados" is the ledger's window, reached by class name; the
// list stays its owner's.
void showPostedEntries(TfwMemoryDataSet *list)
{
    QPointer<TfwModuleForm> form = CreateModule(QStringLiteral("TkvLDGResultadoAsientos"));
    // If the window is not a grid form it is still shown, only without the list.
    if (auto *grid = qobject_cast<TfwModuleFormGrid *>(form.data())) {
        grid->SetSharedMaster(true);
        grid->SetMainDataSet(list);
        grid->SetGridDataSet(list);
    }
    form->ShowModalWindow();
    // The guarded pointer is null here if the form was destroyed while it was shown.
    if (form)
        form->Free();
}

} // namespace

TkvPV413::TkvPV413(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQueryWizard(owner, embedded, master)
{
}

TkvPV413::~TkvPV413() = default;

void TkvPV413::mfOnCreate()
{
    TfwModuleQueryWizard::mfOnCreate();
    SetModuleCaption(QStringLiteral("Asiento Facturas Compras"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_invoices
        = TfwDataComponent::Create<TdcFacturasCompras>(this, PurchaseInvoicesAlias(), m_connection, SessionContext());
    PreparePurchaseInvoiceWizard(*this, m_invoices, m_connection);
    // One list serves the window's whole life; Post empties it before it is filled again.
    m_posted = CreatePostedEntriesList(this);
    SetUserButton(QStringLiteral("Parametros Asiento"), [this] { EditParameters(); });
}

void TkvPV413::BuildQuery()
{
    // Invoiced or edited: not posted yet.
    BuildPurchaseInvoiceQuery(*this, m_invoices, QStringLiteral("2|1"));
}

void TkvPV413::ShowDetail()
{
    TfwQuery *q = RunMaker()->GetQuery();
    if (!q || !q->Active() || q->IsEmpty())
        return;
    const QVariant key = q->FieldByName(QStringLiteral("Numero"))->Value();
    // Shown modally, the window acts as a picker: it returns the invoice number as a primary key
    // and closes instead of opening the card.
    if (ModalLoop()) {
        Link()->SetResultKind(QStringLiteral("PK"));
        Link()->ResultValue = key;
        CloseWithResult(mrOk);
        return;
    }
    OpenModuleWindow(QStringLiteral("TkvPV402"), key);
}

kvAsientoCompras::TAsientoParametros TkvPV413::ReadParameters() const
{
    kvAsientoCompras::TAsientoParametros parameters;
    kvAsientoCompras::LoadParameters(m_connection, kPV413Module, parameters);
    return parameters;
}

void TkvPV413::WriteParameters(const kvAsientoCompras::TAsientoParametros &parameters) const
{
    kvAsientoCompras::SaveParameters(m_connection, kPV413Module, parameters);
}

void TkvPV413::EditParameters()
{
    // The cast is unchecked, so the class name and the type must stay in step.
    auto *dialog = static_cast<TkvPV402D *>(CreateModule(QStringLiteral("TkvPV402D")));
    bool accepted = false;
    kvAsientoCompras::TAsientoParametros parameters;
    try {
        dialog->SetParameters(ReadParameters());
        accepted = dialog->ShowModalWindow() == mrOk;
        // Copied out before the dialog is freed. Saving waits until after that, so a failing write
        // leaves no dialog behind.
        if (accepted)
            parameters = dialog->Parameters();
    } catch (...) {
        dialog->Free();
        throw;
    }
    dialog->Free();
    if (accepted)
        WriteParameters(parameters);
}

void TkvPV413::ProcessSelected()
{
    bool posted = false;
    {
        // The inner block ends the hourglass and the status text before the modal list opens.
        TfwHourglass hourglass;
        TfwStatusText status(QStringLiteral("Creando Asientos"));
        posted = Post(SelectedPurchaseInvoices(*this));
    }
    if (posted)
        showPostedEntries(m_posted);
    ShowFiltersPage();
}

bool TkvPV413::Post(const QStringList &numbers)
{
    if (!m_process) {
        m_process = new kvAsientoCompras::TpuAsiento(this, SessionContext());
        m_process->OnNextItem = [this](TfwProcessUnit *, bool &done) {
            // With three numbers, calls one to three hand over items 0 to 2, and the fourth
            // reports the end.
            done = m_next >= m_numbers.size();
            if (done)
                return;
            m_process->NumFactura = m_numbers.at(m_next++);
            TfwModuleStatusBar::Instance().ShowStatus(QStringLiteral("Factura: ") + m_process->NumFactura);
        };
        m_process->OnItemProcessed = [this](TfwProcessUnit *) {
            // The unit's fields describe the invoice just processed and change with the next one,
            // so they are copied into the list here.
            AddPostedEntry(*m_posted, m_process->Empresa, m_process->Ejercicio, m_process->NumeroAsiento,
                m_process->FechaEntrada.startOfDay(), m_process->NombreFactura);
        };
    }
    m_process->Parametros = ReadParameters();
    // Rows of an earlier run must not mix with this one. If this run fails its rows may remain,
    // but ProcessSelected then does not show them.
    m_posted->EmptyTable();
    m_numbers = numbers;
    m_next = 0;
    // An empty selection returns false without starting the process.
    return !m_numbers.isEmpty() && m_process->Execute(false);
}

} // namespace talvo::purchases
