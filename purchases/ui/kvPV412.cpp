/*
 * Rolls back the purchase invoices ticked in a query wizard. ProcessSelected collects their
 * numbers and RollBack feeds them to one process unit through a callback. The callback and
 * RollBack share m_numbers and m_next.
 */
#include "purchases/ui/kvPV412.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "purchases/dmFacturasCompras.h"
#include "purchases/kvFacturarCompras.h"
#include "purchases/ui/PurchaseInvoiceWizards.h"

namespace talvo::purchases {

namespace {

const QString kPV412Invoices = PurchaseInvoicesAlias();

} // namespace

TkvPV412::TkvPV412(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQueryWizard(owner, embedded, master)
{
}

TkvPV412::~TkvPV412() = default;

void TkvPV412::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Retroceso de Facturas Compras"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_invoices = TfwDataComponent::Create<TdcFacturasCompras>(this, kPV412Invoices, m_connection, SessionContext());
    PreparePurchaseInvoiceWizard(*this, m_invoices, m_connection);
}

void TkvPV412::BuildQuery()
{
    // Invoiced, edited or posted: never one rolled back already.
    BuildPurchaseInvoiceQuery(*this, m_invoices, QStringLiteral(">=1"));
}

void TkvPV412::ShowDetail()
{
    TfwQuery *q = RunMaker()->GetQuery();
    if (!q || !q->Active() || q->IsEmpty())
        return;
    OpenModuleWindow(QStringLiteral("TkvPV402"), q->FieldByName(QStringLiteral("Numero"))->Value());
}

void TkvPV412::ProcessSelected()
{
    TfwHourglass hourglass;
    TfwStatusText status(QStringLiteral("Iniciando Retroceso"));
    const QStringList numbers = SelectedPurchaseInvoices(*this);
    if (!numbers.isEmpty() && RollBack(numbers))
        ShowInformation(QStringLiteral("Retroceso Finalizado Correctamente"));
    // Reached after a success, a refused run and an empty selection alike.
    ShowFiltersPage();
}

bool TkvPV412::RollBack(const QStringList &numbers)
{
    // Built on the first run and kept. The callback reads the members, not a captured list, so a
    // later run sees its own numbers.
    if (!m_process) {
        m_process = new kvFacturarCompras::TpuRetrocesoFacturacion(CurrentCompany, this);
        m_process->OnNextItem = [this](TfwProcessUnit *, bool &done) {
            // With two numbers, the first two calls hand over items 0 and 1; the third finds
            // m_next at 2 and ends the run.
            done = m_next >= m_numbers.size();
            if (!done)
                m_process->NumFactura = m_numbers.at(m_next++);
        };
    }
    m_numbers = numbers;
    // Without this reset a second run would start at the old position and could end at once.
    m_next = 0;
    return m_process->Execute(false);
}

} // namespace talvo::purchases
