/*
 * Lists the component lines of kits and resolves each component's allergens while the columns are
 * being calculated, not in the main query. The query joins the component's product, a derived row
 * for the kit and the kit's category. The selected product code links the two stages: it is read
 * from the current record and passed to the allergen lookup. The same code is the drill-down key,
 * so a line opens its component and not its kit.
 */
#include "products/kvPR121.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "masterdata/dmProductosConjuntos.h"
#include "platform/dataset/core/Field.h"
#include "products/ProductListingParts.h"
#include "products/kvPR120.h"
#include "shell/core/RestrictedArea.h"

namespace talvo::products {

namespace {

const QString kPR121Lines = QStringLiteral("ProductosConjuntos");
const QString kPR121Products = QStringLiteral("Productos");
const QString kPR121Categories = QStringLiteral("ProductosCategorias");

} // namespace

// The connection is settled in the initialiser list because the components created below use it,
// and ComponentAllergens needs it again for every line.
TqrConjuntosAlergenos::TqrConjuntosAlergenos(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
    , m_connection(connection ? connection : SessionConnection)
{
    Conjuntos = TfwDataComponent::Create<TdcProductosConjuntos>(this, kPR121Lines, m_connection, context);
    Productos = TfwDataComponent::Create<TdcProductos>(this, kPR121Products, m_connection, context);
    Categorias = TfwDataComponent::Create<TdcProductosCategorias>(this, kPR121Categories, m_connection, context);
    GetSources().Add(Conjuntos);
    GetSources().Add(Productos, QStringLiteral("Elementos"));
    GetSources().Add(Categorias, QStringLiteral("Conjuntos Categorias"));
    // The key is the component's code, taken from the joined product. DoDrillDown relies on it
    // being the first key value.
    GetKeyCols().Add(kPR121Products, QStringLiteral("Codigo"));
    DrillDownColumns()->Add(kPR121Products, QStringLiteral("Codigo"));
    DesignTitle << QStringLiteral("Alérgenos Conjunto");
    // Costs are left out, so no cost, tariff, free-key or restriction columns of the kit are
    // offered.
    AddKitColumns(*this, *Productos, false);
    // ComponentAllergens searches for this column; without it every line would show an empty text.
    SelectColumns()->Add(kPR121Products, QStringLiteral("Codigo"));
    AddListingColumn(*this,
        {.name = "_Alergenos",
            .caption = "Alérgenos",
            .type = reports::TLineContentsType::ctString,
            .right = false,
            .width = 255})
        ->OnCalcValue
        = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
              // Summary lines get an empty text, which also spares them the allergen lookup.
              column.SetValueAsString(level == reports::TLineSummaryLevel::slNone ? ComponentAllergens() : QString());
          };
    for (const char *f : {"Conjunto", "Elemento"})
        Filters()->Add(kPR121Lines, QLatin1String(f));
}

void TqrConjuntosAlergenos::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->Joins().Add(kPR121Lines, QStringLiteral("Elemento"), kPR121Products, QStringLiteral("Codigo"), jtLeft);
    // The derived table needs its alias and both key columns here, since the category join below
    // goes through the kit's company and category.
    TfwQueryJoin *kit = maker->Joins().Add(
        kPR121Lines, QStringLiteral("Empresa;Conjunto"), kKitTable, QStringLiteral("Empresa;Codigo"), jtLeft);
    kit->SubQuery = KitAllergenSubQuery(Productos->Company());
    // The category offered is the kit's, as in the cost breakdown.
    maker->Joins().Add(
        kKitTable, QStringLiteral("Empresa;Categoria"), kPR121Categories, QStringLiteral("Empresa;Codigo"), jtLeft);
    // A user without the right has the line, the component and the kit all checked for
    // restriction.
    if (!CurrentUserHoldsRestrictedAreaRight())
        for (const QString &table : {kPR121Lines, kPR121Products, kKitTable})
            AddListingCondition(maker, UnrestrictedCondition(table));
    // An order already chosen is kept; otherwise the lines run by kit and then by line number.
    if (maker->Order().Count() == 0) {
        maker->Order().Add(kPR121Lines, QStringLiteral("Conjunto"));
        maker->Order().Add(kPR121Lines, QStringLiteral("Linea"));
    }
}

QString TqrConjuntosAlergenos::ComponentAllergens() const
{
    const TfwQueryCol *code = SelectColumns()->Find(kPR121Products, QStringLiteral("Codigo"));
    // The product code is null when the left join found no product for the component. The line
    // stays in the listing with an empty allergen text.
    if (!code || !code->Field() || code->Field()->IsNull())
        return QString();
    // The lookup is made afresh for each detail line, so a component used in three kits is looked
    // up three times.
    return AllergenText(ProductAllergens(*m_connection, Productos->Company(), code->Field()->AsString()));
}

void TqrConjuntosAlergenos::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    const QVariant product = FirstKeyValue(key);
    if (product.isValid() && !product.isNull() && !product.toString().isEmpty())
        OpenModuleWindow(QStringLiteral("TkvPR002"), product.toString());
}

} // namespace talvo::products
