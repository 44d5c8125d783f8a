/*
 * Builds the two listings of customers' special terms from one base class. A subclass creates its
 * components and hands them to setTerms, which registers sources, keys and filters and keeps the
 * description in m_terms. The query setup and the drill-down read m_terms later, so a subclass
 * that skips setTerms would leave them with null pointers.
 */
#include "customers/CustomerDiscountListings.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmClientesPrecios.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "products/ProductListingParts.h"

namespace talvo::customers {

namespace {

const QString kTermsCustomers = QStringLiteral("Clientes");

} // namespace

TqrCustomerTerms::TqrCustomerTerms(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    Clientes = TfwDataComponent::Create<TdcClientes>(this, kTermsCustomers, connection, context);
}

// Needs terms.terms and terms.target already created, since the table name is asked of the
// component. The order of the three Add calls matters: the terms table must be the first source.
void TqrCustomerTerms::setTerms(const Terms &terms)
{
    // The copy keeps raw pointers to the column and window names, so these must be string literals
    // or texts that outlive the report.
    m_terms = terms;
    GetSources().Add(terms.terms);
    GetSources().Add(Clientes);
    GetSources().Add(terms.target);
    const QString table = terms.terms->TableName();
    GetKeyCols().Add(table, QStringLiteral("Cliente"));
    GetKeyCols().Add(table, QLatin1String(terms.termsField));
    DrillDownColumns()->Add(kTermsCustomers, QStringLiteral("Codigo"));
    for (const char *f : {"Cliente", terms.termsField})
        Filters()->Add(table, QLatin1String(f));
    Filters()->Add(kTermsCustomers, QStringLiteral("Categoria"));
}

void TqrCustomerTerms::DoSetupQuery(TfwQueryMaker *maker)
{
    const QString table = m_terms.terms->TableName();
    const QString codigo = QStringLiteral("Codigo");
    // Although this is a left join, terms whose customer does not exist drop out: their
    // Clientes.Codigo is NULL and fails the condition below.
    maker->Joins().Add(table, QStringLiteral("Cliente"), kTermsCustomers, codigo, jtLeft);
    // No condition touches the target here, so terms whose product or category is gone stay in the
    // listing without its name.
    maker->Joins().Add(table, QLatin1String(m_terms.termsField), m_terms.target->TableName(), codigo, jtLeft);
    // Prospects have codes below 0.
    products::AddListingCondition(maker, QStringLiteral("Clientes.Codigo >= 0"));
}

void TqrCustomerTerms::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    // The window differs by subclass, but it is opened on the customer's code in both; an empty
    // code opens nothing.
    const QVariant code = FirstKeyValue(key);
    if (code.isValid() && !code.isNull())
        OpenModuleWindow(QLatin1String(m_terms.window), code);
}

namespace kvVE022 {

TqrLineReport::TqrLineReport(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : TqrCustomerTerms(connection, context, owner)
{
    ClientesPrecios
        = TfwDataComponent::Create<TdcClientesPrecios>(this, QStringLiteral("ClientesPrecios"), connection, context);
    Productos = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("Productos"), connection, context);
    // Comes after both Create calls, and before the query is set up. Producto is matched with the
    // Codigo of Productos.
    setTerms({.terms = ClientesPrecios, .target = Productos, .termsField = "Producto", .window = "TkvVE007"});
    DesignTitle << QStringLiteral("Listado Dtos. Clientes/Productos");
    DesignColumns()->Add(QStringLiteral("Cliente"), QStringLiteral("ClientesPrecios"));
    DesignColumns()->Add(QStringLiteral("Nombre"), kTermsCustomers);
    DesignColumns()->Add(QStringLiteral("Producto"), QStringLiteral("ClientesPrecios"));
    DesignColumns()->Add(QStringLiteral("Nombre"), QStringLiteral("Productos"));
    for (const char *f : {"Precio", "Dto1", "Dto2", "Dto3", "FechaInicio", "FechaFin"})
        DesignColumns()->Add(QLatin1String(f), QStringLiteral("ClientesPrecios"));
}

} // namespace kvVE022

namespace kvVE023 {

TqrLineReport::TqrLineReport(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : TqrCustomerTerms(connection, context, owner)
{
    ClientesDtos = TfwDataComponent::Create<TdcClientesDtos>(this, QStringLiteral("ClientesDtos"), connection, context);
    ProductosCategorias = TfwDataComponent::Create<TdcProductosCategorias>(
        this, QStringLiteral("ProductosCategorias"), connection, context);
    // The same contract with the category: CategoriaProducto is matched with the Codigo of
    // ProductosCategorias.
    setTerms({.terms = ClientesDtos,
        .target = ProductosCategorias,
        .termsField = "CategoriaProducto",
        .window = "TkvVE009"});
    DesignTitle << QStringLiteral("Listado Dtos. Categorias Productos");
    DesignColumns()->Add(QStringLiteral("Cliente"), QStringLiteral("ClientesDtos"));
    DesignColumns()->Add(QStringLiteral("Nombre"), kTermsCustomers);
    DesignColumns()->Add(QStringLiteral("CategoriaProducto"), QStringLiteral("ClientesDtos"));
    DesignColumns()->Add(QStringLiteral("Descripcion"), QStringLiteral("ProductosCategorias"));
    for (const char *f : {"Dto1", "Dto2", "Dto3", "FechaInicio", "FechaFin"})
        DesignColumns()->Add(QLatin1String(f), QStringLiteral("ClientesDtos"));
}

} // namespace kvVE023

} // namespace talvo::customers
