/*
 * Runs three query windows: a category find, a product and stock query, and a search by own or
 * supplier reference. Each builds on two query makers: the design maker holds the view the user
 * sets up, and the run maker holds the query that is opened. On creation the data components are
 * registered as sources, so BuildQuery can later fill the run maker from the design and add
 * conditions of its own before opening it. The row methods then read the open result: they return
 * a key to the caller or open another window with it. The two product queries each work on a
 * connection of their own, while the category find uses the session's.
 */
#include "products/ui/kvPR012.h"

#include <QKeyEvent>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModInputUtils.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "masterdata/dmProductosProveedores.h"
#include "masterdata/dmProveedores.h"
#include "platform/dataset/core/DataSet.h"
#include "products/ProductFindRules.h"
#include "products/ProductQueries.h"
#include "products/ProductSettings.h"
#include "products/ui/kvPR010.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"

namespace talvo {

namespace {

const QString kQueryCategories = QStringLiteral("ProductosCategorias");
const QString kQueryProducts = QStringLiteral("Productos");
const QString kQuerySupplierRows = QStringLiteral("ProductosProveedores");
const QString kQuerySuppliers = QStringLiteral("Proveedores");
const QString kQueryStatus = QStringLiteral("Estatus");
const QString kQueryPriceWithVAT = QStringLiteral("TarifaVentaConIVA");

// Adds a condition as a raw expression, tied to no source or field. An empty condition adds
// nothing, so callers can pass on the result of a rule without testing it first.
void addQueryFilter(TfwQueryMaker &maker, const QString &condition)
{
    if (condition.isEmpty())
        return;
    TfwQueryFilter *f = maker.Filters().Add(QString(), QString());
    f->Raw = true;
    f->Expression = condition;
}

// Restricted products stay out of sight of users without the right.
void addUnrestrictedFilter(TfwQueryMaker &maker)
{
    // The right is read each time a query is built, not once when the window is created.
    if (!State().UserRights().restrictedAreaAccess)
        addQueryFilter(maker, UnrestrictedProductsCondition());
}

// Each call opens a new connection. The caller keeps the pointer and hands it to its data
// components and to both makers, so that they all work on the same one.
TfwConnection *openQueryConnection(QObject *owner)
{
    auto *connection = new TfwConnection(owner);
    connection->Open();
    return connection;
}

} // namespace

// ---- TkvPR004B

TkvPR004B::TkvPR004B(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFind(owner, embedded, master)
{
}

void TkvPR004B::mfOnCreate()
{
    TfwModuleFind::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar Categorias"));
    // The same component becomes a source of both makers here, so BuildQuery does not copy sources
    // as the two product queries do.
    m_categories
        = TfwDataComponent::Create<TdcProductosCategorias>(this, kQueryCategories, SessionConnection, SessionContext());
    RunMaker()->Sources().Add(m_categories);
    DesignMaker()->Sources().Add(m_categories);
    // AcceptRow returns the values of these key columns, so they must be set before a row can be
    // accepted.
    RunMaker()->KeyCols().AssignKeyFields(m_categories);
    // The component draws the pyramid row by row; a query's rows get it from
    // the same rule written as an expression.
    DesignMaker()->CalculatedCols().AddExpression(QStringLiteral("CALPiramide"),
        CategoryPyramidExpression(kvRegistroEmpresaActiva().SepSubCategorias),
        m_categories->CALPiramide->DisplayLabel());
    AddSelectMenu();
}

void TkvPR004B::DefineStandardView()
{
    // The source name is empty because the column is no field of the table: it is the calculated
    // column mfOnCreate registered under this same name, and the two names must stay equal.
    DesignMaker()->Cols().Add(QString(), QStringLiteral("CALPiramide"));
    for (const char *f : {"Codigo", "Descripcion"})
        DesignMaker()->Filters().Add(kQueryCategories, QString::fromLatin1(f));
    DesignMaker()->Order().Add(kQueryCategories, QStringLiteral("Codigo"));
}

// A link key does not filter here: the whole category list is opened and the cursor is then put on
// the key, so the user sees the category among the others. Only without a link key do the simple
// search text or the design's filters apply.
void TkvPR004B::BuildQuery()
{
    TfwModuleFind::BuildQuery();
    TfwQueryMaker *run = RunMaker();
    if (!HasLinkKey()) {
        if (SimpleMode())
            AddSimpleSearchFilter(CategorySearchCondition(GetSearchText()));
        else
            CopyDesignFilters();
    }
    CopyDesignColumns();
    run->Prepare();
    run->Open();
    // Can only run once the query is open. The result of Locate is not looked at, so a key that is
    // not in the list gives no message.
    if (HasLinkKey())
        run->QueryData()->Locate(QStringLiteral("Codigo"), LinkKey(), dataset::LocateCaseInsensitive);
}

void TkvPR004B::AcceptRow()
{
    // Outside mode "LOOKUP" there is no caller waiting for a key, so accepting a row does nothing,
    // and neither does an empty or unopened result.
    if (Link()->Mode() != QLatin1String("LOOKUP") || !ResultOpen() || ResultRowCount() == 0)
        return;
    // The kind tells the caller that the value is a primary key, so both are set before the window
    // closes.
    Link()->SetResultKind(QStringLiteral("PK"));
    Link()->ResultValue = RunMaker()->KeyCols().FieldValues();
    CloseWithResult(mrOk);
}

// ---- TkvPR010M

TkvPR010M::TkvPR010M(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQuery(owner, embedded, master)
{
}

void TkvPR010M::mfOnCreate()
{
    TfwModuleQuery::mfOnCreate();
    SetModuleCaption(QStringLiteral("Consulta Productos y Stocks"));
    m_connection = openQueryConnection(this);
    m_products = TfwDataComponent::Create<TdcProductos>(this, kQueryProducts, m_connection, SessionContext());
    // The rows can come from several companies, so the company field is made visible where the
    // component has one.
    if (TfwSmallintField *company = m_products->GetCompanyField())
        company->setVisible(true);
    DesignMaker()->Sources().Add(m_products, kQueryProducts);
    DesignMaker()->SetConnection(m_connection);
    RunMaker()->SetConnection(m_connection);
    // The defaults go in only while the design has no columns, so a design that is already filled
    // keeps its own columns, filters and order.
    if (DesignMaker()->Cols().Count() == 0) {
        for (const char *f : {"Codigo", "Nombre", "Referencia"})
            DesignMaker()->Cols().Add(kQueryProducts, QString::fromLatin1(f));
        for (const char *f : {"Empresa", "Codigo", "Nombre", "Categoria"})
            DesignMaker()->Filters().Add(kQueryProducts, QString::fromLatin1(f));
        DesignMaker()->Order().Add(kQueryProducts, QStringLiteral("Empresa"));
        DesignMaker()->Order().Add(kQueryProducts, QStringLiteral("Codigo"));
    }
    // The value is the position in the list: 0 is "Activo", which is preselected, and 1 is "Baja".
    // BuildQuery passes that number to ProductStatusCondition, so the order of the items matters.
    TfwInputField *status = Options()->Add(QStringLiteral("Estatus"), kQueryStatus, TfwInputField::vtList);
    status->GetItems() << QStringLiteral("Activo") << QStringLiteral("Baja");
    status->SetValue(0);
}

// Writes the current company into the "Empresa" filter after the base class has loaded the view,
// so it replaces whatever value the view brought. With company 3 current, the node shows "3".
void TkvPR010M::LoadQueryView()
{
    TfwModuleQuery::LoadQueryView();
    TfwDataSheet *sheet = Sheet();
    for (int i = 0; i < sheet->ItemCount(); ++i) {
        TfwDataSheetNode *node = sheet->GetItem(i);
        // The node is found by its caption, so a changed label for the company field would leave
        // the filter without its starting value. The search stops at the first match.
        if (node && node->GetCaption() == QLatin1String("Empresa")) {
            node->SetText(QString::number(int(CurrentCompany)));
            break;
        }
    }
}

// Fills the run maker from the design, adds the fixed conditions, columns and joins, opens the
// query and last hooks the price column. The hook needs the fields of the opened result, so it
// cannot move before Open.
void TkvPR010M::BuildQuery()
{
    TfwModuleQuery::BuildQuery();
    TfwQueryMaker *run = RunMaker();
    run->Close();
    for (const auto &s : DesignMaker()->Sources())
        run->Sources().Add(s->DataComponent, s->Alias);
    run->Filters().AddCopiesOf(DesignMaker()->Filters());
    // Every company: the "Empresa" filter narrows it, and the companies the
    // group is barred from stay out as they do from the company chooser.
    run->CompanyFilter = false;
    addQueryFilter(*run, AllowedCompaniesCondition(kQueryProducts, CurrentUserRights().groupName));
    // If the option is not there, status 0 is used, the same one mfOnCreate preselects.
    const TfwInputField *status = Options()->FindField(kQueryStatus);
    addQueryFilter(*run, ProductStatusCondition(status ? status->GetValue().toInt() : 0));
    addUnrestrictedFilter(*run);

    run->Cols().AddFieldsOf(DesignMaker()->Cols());
    // The stock is an expression over what ProductStockViewJoin brings in below, and is marked as
    // an aggregate like the price column.
    run->Cols()
        .AddExpression(QStringLiteral("StockActual"), ProductStockExpression(), QStringLiteral("Stock Actual"),
            FilterFieldType::Currency)
        ->Aggregate
        = true;
    // The price with VAT is worked out from this tariff, so the column is added when the design
    // lacks it. The Find test keeps it from appearing twice when the user has already chosen it.
    if (!run->Cols().Find(kQueryProducts, QStringLiteral("TVTarifaVenta")))
        run->Cols().Add(kQueryProducts, QStringLiteral("TVTarifaVenta"));
    run->Cols().AddLabeled(
        QStringLiteral("TiposIVA"), QStringLiteral("IVA"), FilterFieldType::Currency, QStringLiteral("% IVA"));
    // RowChosen reads "Empresa" from the result by name, so the column has to be there even if the
    // design leaves it out.
    if (!run->Cols().Find(kQueryProducts, QStringLiteral("Empresa")))
        run->Cols().Add(kQueryProducts, QStringLiteral("Empresa"));
    // A constant: it is worked out per row, and never grouped by.
    run->Cols().AddExpression(kQueryPriceWithVAT, QStringLiteral("0"), QStringLiteral("Tarifa Venta + IVA"))->Aggregate
        = true;
    run->Order().AddCopiesOf(DesignMaker()->Order());
    run->KeyCols().AssignKeyFields(m_products);
    // Both joins name the products source as their left table, so its alias has to stay
    // kQueryProducts.
    run->Joins().AddSQLDirect(ProductStockViewJoin())->LeftTable = kQueryProducts;
    run->Joins().AddSQLDirect(ProductVATJoin())->LeftTable = kQueryProducts;
    run->PrepareQuery(true);
    run->Open();

    TfwQuery *q = run->QueryData();
    dataset::Field *price = q->FindField(kQueryPriceWithVAT);
    dataset::Field *tariff = q->FindField(QStringLiteral("TVTarifaVenta"));
    dataset::Field *vat = q->FindField(QStringLiteral("IVA"));
    // Without one of the three fields no handler is set, and the price column keeps showing its
    // constant 0.
    if (!price || !tariff || !vat)
        return;
    // Decimals and format are those of the active company and are read once per run. The handler
    // keeps copies, so one rounding and one format serve the rows of every company until the next
    // run.
    const int decimals = kvRegistroEmpresaActiva().Decimales;
    const QString format = kvRegistroEmpresaActiva().FmtPrecioVenta;
    // Runs whenever the text of the price is asked for and reads tariff and VAT from the current
    // row. It holds plain pointers to fields of this result, so it must not outlive them; each
    // BuildQuery hooks the new result again.
    price->OnGetText = [tariff, vat, decimals, format](dataset::Field &, QString &text, bool) {
        text = ProductPriceWithVATText(tariff->AsCurrency(), vat->AsCurrency(), decimals, format);
    };
}

// The base class handles the key first. Only F3 without modifiers counts, so Shift+F3 does not
// reach the measures, and the setting has to allow it as well.
void TkvPR010M::keyPressEvent(QKeyEvent *event)
{
    TfwModuleQuery::keyPressEvent(event);
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier && NameFromMeasuresOnF3())
        MeasuresIntoNameNode(Sheet(), m_products->Nombre);
}

void TkvPR010M::RowChosen()
{
    TfwQuery *q = RunMaker()->QueryData();
    if (!q || !q->Active() || q->IsEmpty())
        return;
    // The company goes along with the code because the list mixes companies and the same code can
    // stand for a product in more than one, as in {3, "A10"}.
    OpenModuleWindow(QStringLiteral("TkvPR032E"),
        QVariantList {q->FieldByName(QStringLiteral("Empresa"))->AsInteger(),
            q->FieldByName(QStringLiteral("Codigo"))->AsString()});
}

// ---- TkvPR012

TkvPR012::TkvPR012(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQuery(owner, embedded, master)
{
}

// Sets up products, their supplier rows and the suppliers as sources on one connection. The
// aliases matter: the default columns include "Nombre" and "Referencia" from two sources each, and
// only the alias tells them apart.
void TkvPR012::mfOnCreate()
{
    TfwModuleQuery::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar Productos por MultiReferencia"));
    m_connection = openQueryConnection(this);
    m_products = TfwDataComponent::Create<TdcProductos>(this, kQueryProducts, m_connection, SessionContext());
    m_supplierRows
        = TfwDataComponent::Create<TdcProductosProveedores>(this, kQuerySupplierRows, m_connection, SessionContext());
    m_suppliers = TfwDataComponent::Create<TdcProveedores>(this, kQuerySuppliers, m_connection, SessionContext());
    DesignMaker()->Sources().Add(m_products, kQueryProducts);
    DesignMaker()->Sources().Add(m_supplierRows, kQuerySupplierRows);
    DesignMaker()->Sources().Add(m_suppliers, kQuerySuppliers);
    DesignMaker()->SetConnection(m_connection);
    RunMaker()->SetConnection(m_connection);
    if (DesignMaker()->Cols().Count() == 0) {
        for (const char *f : {"Codigo", "Nombre", "Referencia"})
            DesignMaker()->Cols().Add(kQueryProducts, QString::fromLatin1(f));
        DesignMaker()->Cols().Add(kQuerySupplierRows, QStringLiteral("Proveedor"));
        DesignMaker()->Cols().Add(kQuerySuppliers, QStringLiteral("Nombre"));
        DesignMaker()->Cols().Add(kQuerySupplierRows, QStringLiteral("Referencia"));
        DesignMaker()->Filters().Add(kQuerySupplierRows, QStringLiteral("Referencia"));
        DesignMaker()->Filters().Add(kQueryProducts, QStringLiteral("Referencia"));
        DesignMaker()->Filters().Add(kQueryProducts, QStringLiteral("Nombre"));
        DesignMaker()->Order().Add(kQueryProducts, QStringLiteral("Codigo"));
    }
}

void TkvPR012::BuildQuery()
{
    TfwModuleQuery::BuildQuery();
    TfwQueryMaker *run = RunMaker();
    run->Close();
    for (const auto &s : DesignMaker()->Sources())
        run->Sources().Add(s->DataComponent, s->Alias);
    run->Filters().AddCopiesOf(DesignMaker()->Filters());
    // The search text is taken from the run maker's copies, so the copying above has to come first
    // and the design's own filters are not what is passed. If the resulting condition is empty, no
    // filter is added.
    addQueryFilter(*run, MultiReferenceCondition(TakeMultiReferenceText(run->Filters())));
    addUnrestrictedFilter(*run);
    run->Cols().AddFieldsOf(DesignMaker()->Cols());
    run->Order().AddCopiesOf(DesignMaker()->Order());
    // The product code is the only key column, so the several supplier rows of one product all
    // give the same key. RowChosen relies on this when it turns the key values into a single
    // string.
    run->KeyCols().Add(kQueryProducts, QStringLiteral("Codigo"));
    run->Joins().AddSQLDirect(MultiReferenceJoin())->LeftTable = kQueryProducts;
    run->Prepare();
    run->Open();
}

void TkvPR012::RowChosen()
{
    TfwQuery *q = RunMaker()->QueryData();
    if (!q || !q->Active() || q->IsEmpty())
        return;
    const QString code = RunMaker()->KeyCols().FieldValues().toString();
    // In a modal loop the bare code is the result and no card is opened.
    if (ModalLoop()) {
        Link()->ResultValue = code;
        CloseWithResult(mrOk);
        return;
    }
    OpenModuleWindow(QStringLiteral("TkvPR002"), code);
}

} // namespace talvo
