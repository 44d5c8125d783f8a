/*
 * Builds the windows for sales agents, commission groups and commission rates, the three journals
 * and the commission settlement, and registers them by class name with their access rules. Each
 * grid window follows the same path when created: base creation, openConnection, a component made
 * on that connection, then bind. LoadData later fetches the rows through that component, so it
 * depends on bind having run. The report windows differ in that they attach a listing or page
 * report instead of an editable component.
 */
#include "customers/ui/CommissionWindows.h"

#include "framework/data/fwContext.h"
#include "customers/Commissions.h"
#include "customers/ui/OwnConnectionListing.h"
#include "framework/data/fwDB.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "masterdata/dmVendedores.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::customers {

namespace {

// The warnings come before the component's own checks; the row is posted.
void warnOnZeroFactors(TdcComisiones &dc)
{
    // A dataset holds one BeforePost handler, and setting another replaces it. The earlier one is
    // therefore kept and called first; if it throws, the warning is not reached. The new handler
    // refers to `dc` itself, which must outlive any posting on its dataset.
    dataset::DataSet *ds = dc.DataSet();
    dataset::DataSet::EventHandler previous = ds->event(dataset::DataSetEvent::BeforePost);
    ds->setEvent(dataset::DataSetEvent::BeforePost, [&dc, previous](dataset::DataSet &d) {
        if (previous)
            previous(d);
        WarnOnZeroCommissionFactors(dc, WindowAsk());
    });
}

} // namespace

// The window is the connection's QObject parent and deletes it when it is itself destroyed. Each
// call creates a new connection, so a window calls this once.
TfwConnection *TkvCommissionGrid::openConnection()
{
    m_connection = new TfwConnection(this);
    m_connection->Open();
    return m_connection;
}

// Stores the component and sort order for LoadData and makes the component's dataset the grid's
// main one. An empty caption takes the component's own. `columns` is separated by semicolons,
// whereas `order` is a sort list separated by commas.
void TkvCommissionGrid::bind(
    TfwDataComponent *component, const QString &caption, const QString &columns, const QString &order)
{
    m_component = component;
    m_order = order;
    SetModuleCaption(caption.isEmpty() ? component->GetCaption() : caption);
    SetDefaultColumns(columns);
    DataSets()->Add(component->DataSet());
    SetMainDataSet(component->DataSet());
}

void TkvCommissionGrid::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_component->SelectAll(m_order);
}

void TkvVE901::mfOnCreate()
{
    TkvCommissionGrid::mfOnCreate();
    TfwConnection *connection = openConnection();
    bind(TfwDataComponent::Create<TdcVendedores>(this, QString(), connection, SessionContext()),
        QStringLiteral("Vendedores"), QStringLiteral("Codigo;Nombre;GrupoComis;Email1"), QStringLiteral("Codigo"));
}

void TkvVE902::mfOnCreate()
{
    TkvCommissionGrid::mfOnCreate();
    TfwConnection *connection = openConnection();
    bind(TfwDataComponent::Create<TdcComisionesGrupos>(this, QString(), connection, SessionContext()), QString(),
        QStringLiteral("Codigo;Descripcion"), QStringLiteral("Codigo"));
}

void TkvVE903::mfOnCreate()
{
    TkvCommissionGrid::mfOnCreate();
    TfwConnection *connection = openConnection();
    auto *dc = TfwDataComponent::Create<TdcComisiones>(this, QString(), connection, SessionContext());
    // The trailing ";" as the users' layouts know it.
    bind(dc, QString(), QStringLiteral("CategoriaProducto;GrupoComision;Comision;"),
        QStringLiteral("CategoriaProducto, GrupoComision"));
    // Comes last because it wraps whatever BeforePost handler the component's dataset has by then.
    warnOnZeroFactors(*dc);
}

TdcComisiones *TkvVE903::Commissions() const
{
    // Null until mfOnCreate has bound the component.
    return qobject_cast<TdcComisiones *>(Component());
}

void TkvVE420::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    BindOwnConnectionListing<TqrDiarioFacturacion>(*this, QStringLiteral("Diario de Facturación"));
}

void TkvVE421::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    BindOwnConnectionListing<TqrDiarioIVA>(*this, QStringLiteral("Diario de IVA"));
}

void TkvVE422::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    BindOwnConnectionListing<TqrDiarioComisiones>(*this, QStringLiteral("Diario de Comisiones"));
}

void TkvVE906::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Liquidación Comisiones"));
    // Parented to the window, and opened before the report is created on it.
    auto *connection = new TfwConnection(this);
    connection->Open();
    SetReport(reports::TfwQueryPageReport::Create<kvVE906::TqrReport>(connection, SessionContext()));
}

void RegisterCommissionWindows()
{
    // Ties a window to the menu code whose access rights decide who may open it.
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    RegisterModuleClass<TkvVE901>(QStringLiteral("TkvVE901"), menu("VE901"));
    RegisterModuleClass<TkvVE902>(QStringLiteral("TkvVE902"), menu("VE902"));
    RegisterModuleClass<TkvVE903>(QStringLiteral("TkvVE903"), menu("VE903"));
    RegisterModuleClass<TkvVE420>(QStringLiteral("TkvVE420"), menu("VE420"));
    RegisterModuleClass<TkvVE421>(QStringLiteral("TkvVE421"), menu("VE421"));
    RegisterModuleClass<TkvVE422>(QStringLiteral("TkvVE422"), menu("VE422"));
    // The settlement has no menu entry: whoever may see the journal may print it.
    RegisterModuleClass<TkvVE906>(QStringLiteral("TkvVE906"), menu("VE422"));
}

} // namespace talvo::customers
