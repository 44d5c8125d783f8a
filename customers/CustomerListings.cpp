/*
 * Sets up a line listing, whose query joins the customer to its lookup tables, and page reports
 * that print one customer per record with its address blocks. The page reports share a base class
 * that reads the copies option and loads the customer on its first copy. The label sheet also puts
 * the customers-only condition into the query maker for its query and takes it out again
 * afterwards, because the maker's filters outlive a run.
 */
#include "customers/CustomerListings.h"

#include "customers/CustomerFindRules.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/PartyAddressLabels.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/dmVendedores.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "shell/core/SessionState.h"

namespace talvo {

namespace {

const QString kClientes = QStringLiteral("Clientes");
const QString kCopies = QStringLiteral("Copias");

// A raw condition of the maker, once: the page reports keep their filters
// from run to run.
void addConditionOnce(TfwQueryMaker &maker, const QString &condition)
{
    if (condition.isEmpty())
        return;
    // Only a raw filter with exactly the same text counts as a duplicate; a column filter on
    // Codigo does not keep the condition from being added.
    for (const auto &f : maker.Filters())
        if (f->Raw && f->Expression == condition)
            return;
    TfwQueryFilter *f = maker.Filters().Add(QString(), QString());
    f->Raw = true;
    f->Expression = condition;
}

// Removes the raw filters with exactly this text. It does nothing when there are none, so several
// hooks can call it in turn.
void dropCondition(TfwQueryMaker &maker, const QString &condition)
{
    TfwQueryFilters &filters = maker.Filters();
    // Runs backwards because a deletion moves the later filters down: with matches at 1 and 2, an
    // upward loop would delete 1 and step over the other.
    for (int i = filters.Count() - 1; i >= 0; --i)
        if (filters.GetItem(i)->Raw && filters.GetItem(i)->Expression == condition)
            filters.Delete(i);
}

} // namespace

// ---- TqrClientes

TqrClientes::TqrClientes(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    // The component names given here are the table names DoSetupQuery uses in its joins, so the
    // two have to stay the same.
    Clientes = TfwDataComponent::Create<TdcClientes>(this, kClientes, connection, context);
    ClientesCategorias = TfwDataComponent::Create<TdcClientesCategorias>(
        this, QStringLiteral("ClientesCategorias"), connection, context);
    Zonas = TfwDataComponent::Create<TdcZonas>(this, QStringLiteral("Zonas"), connection, context);
    Vendedores = TfwDataComponent::Create<TdcVendedores>(this, QStringLiteral("Vendedores"), connection, context);
    Actividades = TfwDataComponent::Create<TdcActividades>(this, QStringLiteral("Actividades"), connection, context);
    FormasPago = TfwDataComponent::Create<TdcFormasPago>(this, QStringLiteral("FormasPago"), connection, context);
    ClientesDirEnvio
        = TfwDataComponent::Create<TdcClientesDirEnvio>(this, QStringLiteral("ClientesDirEnvio"), connection, context);
    ClientesCtaPago
        = TfwDataComponent::Create<TdcClientesCtaPago>(this, QStringLiteral("ClientesCtaPago"), connection, context);
    for (TfwDataComponent *source : std::initializer_list<TfwDataComponent *> {Clientes, ClientesCategorias, Zonas,
             Vendedores, Actividades, FormasPago, ClientesDirEnvio, ClientesCtaPago})
        GetSources().Add(source);
    GetKeyCols().Add(kClientes, QStringLiteral("Codigo"));
    DesignTitle << QStringLiteral("Listado de Clientes");
    for (const char *f : {"Codigo", "Nombre", "NIF", "Poblacion", "Telefono1"})
        DesignColumns()->Add(QLatin1String(f), kClientes);
    for (const char *f : {"Codigo", "Nombre", "Categoria", "Zona", "Vendedor", "Poblacion"})
        Filters()->Add(kClientes, QLatin1String(f));
}

void TqrClientes::DoSetupQuery(TfwQueryMaker *maker)
{
    // Fields separated by semicolons pair up by position: Codigo;DirEnvio with Cliente;Codigo
    // matches Clientes.Codigo to Cliente and Clientes.DirEnvio to Codigo. The customer is part of
    // the key because an address or account code alone does not say whose it is.
    const struct {
        const char *fields;
        const char *table;
        const char *tableFields;
    } joins[] = {
        {"Categoria", "ClientesCategorias", "Codigo"},
        {"Zona", "Zonas", "Codigo"},
        {"Vendedor", "Vendedores", "Codigo"},
        {"Actividad", "Actividades", "Codigo"},
        {"FormaPago", "FormasPago", "Codigo"},
        {"Codigo;DirEnvio", "ClientesDirEnvio", "Cliente;Codigo"},
        {"Codigo;CtaPago", "ClientesCtaPago", "Cliente;Codigo"},
    };
    // Left joins keep a customer whose zone, salesperson or other code is blank or matches no row.
    for (const auto &j : joins)
        maker->Joins().Add(
            kClientes, QLatin1String(j.fields), QLatin1String(j.table), QLatin1String(j.tableFields), jtLeft);
    // Prospects have codes below 0: the list is of customers.
    if (!IncludeProspects)
        addConditionOnce(*maker, CustomersOnlyCondition());
    // The condition is empty for an unrestricted user, and addConditionOnce then adds nothing.
    addConditionOnce(*maker, CustomerAgentCondition(State().UserRights()));
    // The customer code is just the default; an order already in the maker is kept.
    if (maker->Order().Count() == 0)
        maker->Order().Add(kClientes, QStringLiteral("Codigo"));
}

void TqrClientes::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    if (key.isValid() && !key.isNull())
        OpenModuleWindow(CardClass, key);
}

// ---- TqrClientesAddressReport

TqrClientesAddressReport::TqrClientesAddressReport(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryPageReport(owner)
{
    Clientes = TfwDataComponent::Create<TdcClientes>(this, kClientes, connection, context);
    GetSources().Add(Clientes);
    GetKeyCols().Add(kClientes, QStringLiteral("Codigo"));
    Direcciones = CreatePartyAddressTable(this);
    DataSets().Add(Clientes->DataSet());
    DataSets().Add(Direcciones);
    Options().Add(kCopies, kCopies, TfwInputField::vtInteger)->SetValue(1);
}

int TqrClientesAddressReport::CopiesOf(int option)
{
    // 0 and 101 give 1, while 1 and 100 stay as they are. The upper bound also keeps the result
    // within the quint8 that DoReadOptions casts it to.
    return option < 1 || option > 100 ? 1 : option;
}

void TqrClientesAddressReport::DoReadOptions()
{
    const TfwInputField *option = Options().FindField(kCopies);
    Copies = quint8(CopiesOf(option ? option->GetValue().toInt() : 1));
}

void TqrClientesAddressReport::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    // The customer and address rows of the first copy stay in memory and serve the later ones.
    if (currentCopy != 1)
        return;
    // A key that loads no customer skips the record before the address table is filled from it.
    if (!Clientes->SelectByPK(keys)) {
        skip = true;
        return;
    }
    FillPartyAddressTable(*Direcciones, *Clientes);
}

// ---- TqrClientesEtiquetas

TqrClientesEtiquetas::TqrClientesEtiquetas(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : TqrClientesAddressReport(connection, context, owner)
{
    ReportCaption = QStringLiteral("Etiquetas Clientes");
}

void TqrClientesEtiquetas::DoSetupQuery(TfwQueryMaker &maker)
{
    addConditionOnce(maker, CustomersOnlyCondition());
}

// Once the query is open its statement has been built, so the condition can leave the maker's
// filters.
void TqrClientesEtiquetas::DoAfterOpenQuery(TfwQueryMaker &maker)
{
    dropCondition(maker, CustomersOnlyCondition());
}

// This hook and AfterPrint repeat the removal on the report's own maker; it has no effect if the
// condition is already gone.
void TqrClientesEtiquetas::DoAfterCollectRecords()
{
    dropCondition(Maker(), CustomersOnlyCondition());
}

void TqrClientesEtiquetas::AfterPrint()
{
    dropCondition(Maker(), CustomersOnlyCondition());
}

// ---- TqrClientesRGPD

TqrClientesRGPD::TqrClientesRGPD(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : TqrClientesAddressReport(connection, context, owner)
{
    ReportCaption = QStringLiteral("Impresión Consentimiento RGPD");
}

} // namespace talvo
