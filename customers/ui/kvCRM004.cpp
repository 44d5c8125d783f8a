/*
 * Runs two CRM searches, one over activities and one over customers with prospects. The activity
 * search works in two stages: mfOnCreate fills a design query with sources and default columns,
 * and BuildQuery carries that design over to the run query, narrows it for a restricted salesman,
 * joins the customers and opens it. The customer search takes its query from TkvVE010Base and only
 * changes what is listed and where an accepted row goes.
 */
#include "customers/ui/kvCRM004.h"

#include "customers/CRMPlanning.h"
#include "customers/dmCRM.h"
#include "customers/ui/FinderCommon.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "masterdata/dmClientes.h"
#include "shell/core/SessionState.h"

namespace talvo {

namespace {

const QString kActivities = QStringLiteral("CRMActividades");
const QString kCustomers = QStringLiteral("Clientes");

} // namespace

// ---- TkvCRM004

TkvCRM004::TkvCRM004(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQuery(owner, embedded, master)
{
}

void TkvCRM004::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("CRM - Buscar Actividades"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_activities = TfwDataComponent::Create<TdcCRMActividades>(this, kActivities, m_connection, SessionContext());
    m_customers = TfwDataComponent::Create<TdcClientes>(this, kCustomers, m_connection, SessionContext());
    TfwQueryMaker *design = DesignMaker();
    design->Sources().Add(m_activities, kActivities);
    design->Sources().Add(m_customers, kCustomers);
    design->SetConnection(m_connection);
    // The defaults go in only while the design has no columns, so a design that already has some
    // keeps its own columns, filters and order.
    if (design->Cols().Count() == 0) {
        for (const char *f : {"Numero", "FechaInicio", "HoraInicio", "Vendedor", "Tipo", "Descripcion", "Estado",
                 "ClienteNombre", "ContactoNombre", "Resultado"})
            design->Cols().Add(kActivities, QString::fromLatin1(f));
        for (const char *f : {"FechaInicio", "Vendedor", "Tipo", "Estado", "ClienteNombre"})
            design->Filters().Add(kActivities, QString::fromLatin1(f));
        design->Order().Add(kActivities, QStringLiteral("FechaInicio"));
    }
    RunMaker()->SetConnection(m_connection);
}

void TkvCRM004::BuildQuery()
{
    TfwQueryMaker *run = RunMaker();
    TfwQueryMaker *design = DesignMaker();
    run->Close();
    for (const auto &s : design->Sources())
        run->Sources().Add(s->DataComponent, s->Alias);
    // The design's filters are copied and the salesman rule is then added to the run query alone,
    // so the design itself never carries the restriction.
    run->Filters().AddCopiesOf(design->Filters());
    // A salesman kept to the own activities sees no other salesman's here.
    if (const TCRMSalesmanRule rule = CRMSalesmanRule(State().UserRights()); rule.restricted)
        run->Filters().Add(kActivities, QStringLiteral("Vendedor"))->Expression = rule.salesman;
    run->Cols().AddFieldsOf(design->Cols());
    run->Order().AddCopiesOf(design->Order());
    // The row key is that of the activity, not of the joined customer, so a chosen row identifies
    // one activity.
    run->KeyCols().AssignKeyFields(m_activities);
    // Activities without customer, or of a customer no longer there, too.
    run->Joins().Add(kActivities, QStringLiteral("Cliente"), kCustomers, QStringLiteral("Codigo"), 0);
    run->Prepare();
    run->Open();
}

void TkvCRM004::RowChosen()
{
    PickRowOrOpenCard(*this, QStringLiteral("TkvCRM003"));
}

// ---- TkvCRM010

TkvCRM010::TkvCRM010(QWidget *owner, bool embedded, QObject *master)
    : TkvVE010Base(owner, embedded, master)
{
    CustomersOnly = false;
}

void TkvCRM010::mfOnCreate()
{
    TkvVE010Base::mfOnCreate();
    // Set after the base's mfOnCreate, so that this caption is the one that stays.
    SetModuleCaption(QStringLiteral("CRM - Buscar Prospectos / Clientes"));
    AddSelectMenu();
}

void TkvCRM010::AcceptRow()
{
    // Without an open result holding at least one row there is no key to hand on.
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    const QVariant key = RunMaker()->KeyCols().FieldValues();
    if (PicksValue(*this)) {
        // One row, also when several are selected.
        Link()->SetResultKind(QStringLiteral("PK"));
        Link()->ResultValue = key;
        CloseWithResult(mrOk);
        return;
    }
    // When no value is being picked, the key opens the card instead, and this path leaves the
    // search open.
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvCRM001"));
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    card->Link()->KeyValue = key;
    card->ShowModule();
}

} // namespace talvo
