/*
 * Lets the user filter and tick invoices and rolls them back in one run. BuildQuery turns the
 * designed query into the one that runs, and ProcessSelected collects the ticked numbers for
 * RollBackSelected. That method feeds a process object through callbacks that work on m_numbers
 * and m_index, and the process results land in the in-memory list m_lista. TkvVE412A then shows
 * that same list.
 */
#include "sales/ui/kvVE412.h"

#include <QPointer>
#include <algorithm>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "sales/dmFacturasVentas.h"
#include "sales/kvFacturarVentas.h"

namespace talvo::sales {

namespace {

const QString kVE412Invoices = QStringLiteral("FacturasVentas");

} // namespace

TkvVE412::TkvVE412(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQueryWizard(owner, embedded, master)
{
}

TkvVE412::~TkvVE412() = default;

void TkvVE412::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Retroceso de Facturas"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_invoices = TfwDataComponent::Create<TdcFacturasVentas>(this, kVE412Invoices, m_connection, SessionContext());
    DesignMaker()->Sources().Add(m_invoices, kVE412Invoices);
    DesignMaker()->SetConnection(m_connection);
    RunMaker()->SetConnection(m_connection);
    // The default columns, filters and order go in just when the design has no columns, so an
    // existing view is left alone.
    if (DesignMaker()->Cols().Count() == 0) {
        for (const char *f : {"Numero", "Fecha", "Cliente", "Nombre", "TotalFactura", "Estado"})
            DesignMaker()->Cols().Add(kVE412Invoices, QString::fromLatin1(f));
        for (const char *f : {"Numero", "Fecha", "Serie", "Cliente"})
            DesignMaker()->Filters().Add(kVE412Invoices, QString::fromLatin1(f));
        DesignMaker()->Order().Add(kVE412Invoices, QStringLiteral("Numero"));
    }
    m_lista = new TfwMemoryDataSet(this);
    m_lista->setObjectName(QStringLiteral("ListaFacturas"));
    m_lista->addFieldDef(QStringLiteral("NumFactura"), dataset::FieldType::String, 15);
    m_lista->addFieldDef(QStringLiteral("NombreCliente"), dataset::FieldType::String, 50);
    m_lista->CreateTable();
    m_lista->FieldByName(QStringLiteral("NumFactura"))->setDisplayLabel(QStringLiteral("Núm. Factura"));
    m_lista->FieldByName(QStringLiteral("NombreCliente"))->setDisplayLabel(QStringLiteral("Nombre"));
}

void TkvVE412::BuildQuery()
{
    TfwQueryMaker *run = RunMaker();
    run->Close();
    for (const auto &s : DesignMaker()->Sources())
        run->Sources().Add(s->DataComponent, s->Alias);
    // The user's filters are copied and the state condition is added to them, so they can narrow
    // the choice but not lift that limit: states 1, 2 and 3 qualify, 0 and 4 do not.
    run->Filters().AddCopiesOf(DesignMaker()->Filters());
    // Invoiced, printed or posted: neither rolled back already nor in history.
    run->Filters().Add(kVE412Invoices, QStringLiteral("Estado"))->Expression
        = QStringLiteral(">=") + QStringLiteral("1") + QStringLiteral("&<") + QStringLiteral("4");
    run->Cols().AddFieldsOf(DesignMaker()->Cols());
    // ShowDetail and ProcessSelected read Numero from the result, so it is added when the user's
    // design leaves it out.
    if (!run->Cols().Find(kVE412Invoices, QStringLiteral("Numero")))
        run->Cols().Add(kVE412Invoices, QStringLiteral("Numero"));
    run->Order().AddCopiesOf(DesignMaker()->Order());
    run->KeyCols().AssignKeyFields(m_invoices);
    run->Prepare();
    run->Open();
}

void TkvVE412::ShowDetail()
{
    TfwQuery *q = RunMaker()->GetQuery();
    if (!q || !q->Active() || q->IsEmpty())
        return;
    OpenModuleWindow(QStringLiteral("TkvVE402"), q->FieldByName(QStringLiteral("Numero"))->Value());
}

void TkvVE412::ProcessSelected()
{
    TfwModuleStatusBar::Instance().ShowStatus(QStringLiteral("Iniciando Retroceso"));
    QStringList numbers;
    if (TfwQuery *q = RunMaker()->GetQuery(); q && q->Active()) {
        // A selection item is a bookmark kept as text. Moving the query to it makes that row
        // current, and the number is read from there.
        for (int i = 0; i < Selection()->Count(); ++i) {
            q->GotoBookmark(dataset::Bookmark::fromText(Selection()->Items(i)));
            numbers << q->FieldByName(QStringLiteral("Numero"))->AsString();
        }
    }
    if (!numbers.isEmpty())
        RollBackSelected(numbers);
    ShowFiltersPage();
}

void TkvVE412::RollBackSelected(const QStringList &numbers)
{
    m_numbers = numbers;
    // The sort is ascending and the list is consumed from its end. Three numbers ending in 08, 09
    // and 10 start with m_index at 2 and are handed out as 10, 09, 08. The comparison is on text,
    // so it matches numeric order for numbers of equal length.
    std::sort(m_numbers.begin(), m_numbers.end());
    m_index = m_numbers.size() - 1;
    m_lista->EmptyTable();
    // Created on the first run and kept. The callbacks read the members rather than captured
    // copies, so a later run just needs m_numbers and m_index set again, as done above.
    if (!m_process) {
        m_process = new kvFacturarVentas::TpuRetrocesoFacturacion(CurrentCompany, this);
        m_process->OnStatus = [](const QString &text) { TfwModuleStatusBar::Instance().ShowStatus(text); };
        // Called to fetch the next invoice: it either supplies a number and steps m_index down, or
        // reports the end once the index has reached -1.
        m_process->OnNextItem = [this](TfwProcessUnit *, bool &done) {
            done = m_index < 0;
            if (!done)
                m_process->NumFactura = m_numbers.at(m_index--);
        };
        m_process->OnItemProcessed = [this](TfwProcessUnit *) {
            m_lista->Append();
            m_lista->FieldByName(QStringLiteral("NumFactura"))->setAsString(m_process->NumFacturaProcesada);
            m_lista->FieldByName(QStringLiteral("NombreCliente"))->setAsString(m_process->Nombre);
            m_lista->Post();
        };
    }
    TfwHourglass hourglass;
    // On false the result window is skipped. Rows already added to m_lista stay there until the
    // next run empties it.
    if (!m_process->Execute(false))
        return;
    // With a single invoice the list is worth showing just if its card can still be opened. With
    // no rows, or with two or more, this check is skipped and the window is shown.
    if (m_lista->RecordCount() == 1) {
        m_lista->First();
        if (!invoiceExists(m_lista->FieldByName(QStringLiteral("NumFactura"))->AsString()))
            return;
    }
    QPointer<TfwModuleForm> form = CreateModule(QStringLiteral("TkvVE412A"));
    if (auto *window = qobject_cast<TkvVE412A *>(form.data()))
        window->SetList(m_lista);
    form->ShowModalWindow();
    if (form)
        form->Free();
}

bool TkvVE412::invoiceExists(const QString &numero) const
{
    // The temporary component belongs to this local object and goes with it on return. Using a
    // component apart from m_invoices leaves the one behind the wizard's query untouched.
    QObject owner;
    auto *invoices = TfwDataComponent::Create<TdcFacturasVentas>(&owner, QString(), m_connection, SessionContext());
    return invoices->SelectByPK(numero);
}

// ---- TkvVE412A

TkvVE412A::TkvVE412A(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvVE412A::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Facturas Retrocedidas"));
    SetCaptionFields(QString());
    SetEditMode(1);
    SetGridMode(1);
}

void TkvVE412A::SetList(TfwMemoryDataSet *list)
{
    // Marks the list as shared before it is attached: it belongs to the wizard, which goes on
    // using it after this window closes.
    SetSharedMaster(true);
    SetMainDataSet(list);
    SetGridDataSet(list);
}

void TkvVE412A::SelectRow()
{
    dataset::DataSet *list = MainDataSet();
    if (!list || !list->Active() || list->IsEmpty())
        return;
    OpenModuleWindow(QStringLiteral("TkvVE402"), list->FieldByName(QStringLiteral("NumFactura"))->Value());
}

} // namespace talvo::sales
