/*
 * Lets the user pick customers with a query wizard and adds them to a campaign or removes them
 * from it. The shared base opens a connection, registers the customer, file and work order tables
 * and builds the query; on confirmation it turns the selected rows into customer codes and hands
 * them to Apply, which each derived window implements. The campaign number comes from the link
 * key, so that must be set before processing. A separate report window prints the campaign's
 * labels on a connection of its own.
 */
#include "customers/ui/kvOT028A.h"

#include "framework/util/fwModuleOpener.h"
#include "framework/data/fwContext.h"
#include "customers/CampaignSelection.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwProcessScope.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::customers {

namespace {

const QString kClientes = QStringLiteral("Clientes");

// The status bar's progress for one run, closed on every path.
struct TSelectionProgress {
    // As a member it lives exactly as long as the progress object, so an exception thrown halfway
    // through a run ends the progress as well.
    TfwProcessScope scope;
    explicit TSelectionProgress(int total) { TfwModuleStatusBar::Instance().BeginProgress(total); }
    TCampaignSelectionProgress step() const
    {
        // The argument is ignored: each call moves the bar by one step. With a total of 40
        // customers, 40 calls fill it.
        return [](int) { TfwModuleStatusBar::Instance().StepProgress(); };
    }
};

} // namespace

int TkvOT028ABase::Campaign() const
{
    const QVariant key = Link()->KeyValue;
    // toInt() gives 0 when the key is absent or not a number, so 0 stands for no campaign.
    return FirstKeyValue(key).toInt();
}

void TkvOT028ABase::mfOnCreate()
{
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_customers = TfwDataComponent::Create<TdcClientes>(this, kClientes, m_connection, SessionContext());
    m_files = TfwDataComponent::Create<TdcOTExpedientes>(
        this, QStringLiteral("OTExpedientes"), m_connection, SessionContext());
    m_orders
        = TfwDataComponent::Create<TdcOTOrdenCab>(this, QStringLiteral("OTOrdenCab"), m_connection, SessionContext());
    TfwQueryMaker *design = DesignMaker();
    // Each source is registered under its table name, and the columns and filters below refer to
    // it by that name.
    for (TfwDataComponent *source : std::initializer_list<TfwDataComponent *> {m_customers, m_files, m_orders})
        design->Sources().Add(source, source->TableName());
    design->SetConnection(m_connection);
    RunMaker()->SetConnection(m_connection);
    // The defaults go in only while the design has no columns; a design that already has some
    // keeps its own columns, filters and order.
    if (design->Cols().Count() == 0) {
        for (const char *f : {"Codigo", "Nombre", "Poblacion", "Vendedor", "EMail1"})
            design->Cols().Add(kClientes, QString::fromLatin1(f));
        for (const char *f : {"Codigo", "Nombre", "Poblacion", "Vendedor", "Zona"})
            design->Filters().Add(kClientes, QString::fromLatin1(f));
        design->Order().Add(kClientes, QStringLiteral("Codigo"));
    }
}

void TkvOT028ABase::BuildQuery()
{
    BuildCampaignSelection(*RunMaker(), *DesignMaker(), *m_customers);
}

QList<int> TkvOT028ABase::SelectedCustomers() const
{
    QList<int> out;
    TfwQuery *q = RunMaker()->GetQuery();
    // Without an open query there are no rows for the bookmarks to point to, so the result is an
    // empty list.
    if (!q || !q->Active())
        return out;
    for (int i = 0; i < Selection()->Count(); ++i) {
        // The selection holds bookmarks as text, valid for this query's rows. Each jump moves the
        // query's cursor, which stays on the last selected row afterwards.
        q->GotoBookmark(dataset::Bookmark::fromText(Selection()->Items(i)));
        out << q->FieldByName(QStringLiteral("Codigo"))->AsInteger();
    }
    return out;
}

void TkvOT028ABase::ProcessSelected()
{
    const QList<int> customers = SelectedCustomers();
    struct ClearStatus {
        // The destructor clears the status text when the function is left, also if Apply throws.
        ~ClearStatus() { TfwModuleStatusBar::Instance().ShowStatus(QString()); }
    } clear;
    Apply(customers);
    CloseWithResult(mrOk);
}

void TkvOT028ABase::ShowDetail()
{
    TfwQuery *q = RunMaker()->GetQuery();
    if (!q || !q->Active() || q->IsEmpty())
        return;
    QVariant key;
    // The key is taken from the query's current row, not from the selected ones, hence the check
    // for an empty result above.
    RunMaker()->KeyCols().GetFieldValues(key);
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvVE002"));
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    card->Link()->KeyValue = key;
    card->ShowModule();
}

TkvOT028A::TkvOT028A(QWidget *owner, bool embedded, QObject *master)
    : TkvOT028ABase(owner, embedded, master)
{
}

void TkvOT028A::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Añadir Clientes/Prospectos"));
    TkvOT028ABase::mfOnCreate();
}

bool TkvOT028A::Apply(const QList<int> &customers)
{
    TfwHourglass hourglass;
    const TSelectionProgress progress(int(customers.size()));
    AddCampaignMembers(m_connection, CurrentCompany, Campaign(), customers, progress.step());
    return true;
}

TkvOT028AE::TkvOT028AE(QWidget *owner, bool embedded, QObject *master)
    : TkvOT028ABase(owner, embedded, master)
{
}

void TkvOT028AE::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("EXCLUIR Clientes/Prospectos"));
    TkvOT028ABase::mfOnCreate();
}

bool TkvOT028AE::Apply(const QList<int> &customers)
{
    // Asked before the hourglass and the progress start, so neither is showing while the user
    // decides.
    if (!ConfirmYes(ExcludeSelectedMembersQuestion(), QString(), 1))
        return false;
    TfwHourglass hourglass;
    const TSelectionProgress progress(int(customers.size()));
    RemoveCampaignMembers(m_connection, CurrentCompany, Campaign(), customers, progress.step());
    return true;
}

void TkvOT028E::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Etiquetas Campaña"));
    // Owned by the window, so the connection lives as long as the report window that prints
    // through it.
    auto *connection = new TfwConnection(this);
    connection->Open();
    SetReport(reports::TfwQueryPageReport::Create<kvOT028E::TqrClientesEtiquetas>(connection, SessionContext()));
}

} // namespace talvo::customers
