/*
 * Builds the kit cost breakdown by joining each component line to its product and to a derived row
 * for the kit itself. For each line read, the costs, tariff and quantity are gathered into a small
 * value, which feeds both the detail columns and the running sums. The first grouping level then
 * sets those sums against the kit's own costs and tariff, kept from the last line accumulated. The
 * select columns must be in place before any value is read, because the readers find them by table
 * and name. The two subqueries and the kit columns also serve the allergen listing.
 */
#include "products/kvPR120.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwPriceCalc.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "masterdata/dmProductosConjuntos.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/RestrictedArea.h"

namespace talvo::products {

namespace {

// These names serve both for the data components and for the joins, filters and column searches,
// so each must stay the same everywhere it is used.
const QString kPR120Lines = QStringLiteral("ProductosConjuntos");
const QString kPR120Products = QStringLiteral("Productos");
const QString kPR120Categories = QStringLiteral("ProductosCategorias");
const QString kPR120NetCost = QStringLiteral("CAL_CosteNeto");
const QString kPR120SoloTotales = QStringLiteral("SoloTotales");

// The text ends in a comma, so a caller must append at least one more column before its FROM.
QString kitSelectHead()
{
    return QStringLiteral("SELECT Empresa, Codigo, Nombre, Categoria, Atributo1, Atributo2, Atributo3,  Atributo4, "
                          "Estatus, Referencia, Alias, ");
}

// Within a ten-thousandth the components match the kit; else their sum to
// four decimals minus the kit's value.
Currency kitDifference(double components, Currency kit)
{
    // Components of 12.34996 against a kit of 12.35 differ by 0.00004 and give zero. Components of
    // 12.40 give 0.05 and components of 12.30 give -0.05, so a positive result means that the
    // components add up to more than the kit.
    if (std::fabs(components - kit.toDouble()) < 0.0001)
        return Currency();
    return Currency::fromDouble(RoundFloat(4, components)) - kit;
}

bool firstGrouping(reports::TLineSummaryLevel level)
{
    return level == reports::TLineSummaryLevel::sl1;
}

} // namespace

// The computed expression takes the name CosteNeto, so outer queries read it just as they read the
// stored column of the allergen variant. Every kit column that AddKitColumns offers with costs has
// to appear in this select list.
QString KitCostSubQuery(int company, bool ipvAsCost)
{
    return kitSelectHead() + QStringLiteral("CosteNeto=") + NetCostExpression(ipvAsCost) + QStringLiteral(", ")
        + QStringLiteral(" UltimoCoste, TVTarifaVenta, LibreClave1, LibreClave2, AccesoRestringido ")
        + QStringLiteral(" FROM Productos\tWHERE Empresa = ") + QString::number(company);
}

QString KitAllergenSubQuery(int company)
{
    return kitSelectHead()
        + QStringLiteral("CosteNeto, UltimoCoste, TVTarifaVenta, LibreClave1, LibreClave2, AccesoRestringido  FROM "
                         "Productos\tWHERE Empresa = ")
        + QString::number(company);
}

// The product component supplies only the captions, lookups and enumeration texts; the values come
// from the derived kit table, which the report must join under the name kKitTable.
void AddKitColumns(reports::TfwQueryLineReport &report, TdcProductos &products, bool withCosts)
{
    QList<dataset::Field *> fields {products.Nombre, products.Categoria, products.Atributo1, products.Atributo2,
        products.Atributo3, products.Atributo4, products.Estatus, products.Referencia, products.Alias};
    if (withCosts)
        fields << products.UltimoCoste << products.TVTarifaVenta << products.LibreClave1 << products.LibreClave2;
    // For CosteNeto this produces the expression "__Conjunto.CosteNeto" with the caption "Coste
    // Neto Conjunto". Setting TableName ties the expression to the derived table.
    const auto add = [&report](const QString &name, const QString &label, FilterFieldType type) {
        TfwQueryCol *c = report.ExpressionColumns()->AddExpression(
            name, kKitTable + u'.' + name, label + QStringLiteral(" Conjunto"), type);
        c->TableName = kKitTable;
        return c;
    };
    if (withCosts)
        add(QStringLiteral("CosteNeto"), QStringLiteral("Coste Neto"), FilterFieldType::BCD);
    for (dataset::Field *f : fields) {
        // The fields are told apart by pointer, not by name. Without costs neither money field is
        // in the list, so its columns are integer for Estatus and string for the rest.
        const bool money = f == products.UltimoCoste || f == products.TVTarifaVenta;
        TfwQueryCol *c = add(f->FieldName(), f->DisplayLabel(),
            money ? FilterFieldType::BCD
                  : (f == products.Estatus ? FilterFieldType::Integer : FilterFieldType::String));
        if (const TfwFieldAnnex *annex = FieldAnnexOf(f))
            c->LookupClass = annex->LookupListClass;
        if (f == products.Estatus)
            c->EnumText = products.Estatus->GetEnumText();
    }
    if (withCosts)
        add(QStringLiteral("AccesoRestringido"), QStringLiteral("Acceso Restringido"), FilterFieldType::Integer);
}

Currency TqrConjuntosEscandallo::Line::tariffAmount() const
{
    // The tariff amount is rounded line by line before it is summed, unlike the two cost amounts,
    // which stay unrounded doubles. A quantity of 0.333 at 1.27 gives 0.42291 and is kept as
    // 0.4229.
    return Currency::fromDouble(RoundFloat(4, quantity * tariff.toDouble()));
}

TqrConjuntosEscandallo::TqrConjuntosEscandallo(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    if (!connection)
        connection = SessionConnection;
    Conjuntos = TfwDataComponent::Create<TdcProductosConjuntos>(this, kPR120Lines, connection, context);
    Productos = TfwDataComponent::Create<TdcProductos>(this, kPR120Products, connection, context);
    Categorias = TfwDataComponent::Create<TdcProductosCategorias>(this, kPR120Categories, connection, context);
    // This second product component is left out of the sources. It is moved to a kit when the
    // price with tax is wanted, without disturbing Productos.
    m_kitProduct
        = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("ConjuntoProducto"), connection, context);
    GetSources().Add(Conjuntos);
    GetSources().Add(Productos, QStringLiteral("Elementos"));
    GetSources().Add(Categorias, QStringLiteral("Conjuntos Categorias"));
    GetKeyCols().Add(kPR120Lines, QStringLiteral("Conjunto"));
    GetKeyCols().Add(kPR120Lines, QStringLiteral("Linea"));
    // The kit goes in before the line number because DoDrillDown takes the first key value as the
    // kit's code.
    DrillDownColumns()->Add(kPR120Lines, QStringLiteral("Conjunto"));
    DrillDownColumns()->Add(kPR120Lines, QStringLiteral("Linea"));
    DesignTitle << QStringLiteral("Escandallos");
    AddKitColumns(*this, *Productos, true);

    // Called from the constructor, this runs this class's own version even if a derived class
    // overrides it. Productos must already exist, since the company settings are read through it.
    DoPrepareColumns();
    addColumns();

    for (const char *f : {"Conjunto", "Elemento"})
        Filters()->Add(kPR120Lines, QLatin1String(f));
    Options()->Add(QStringLiteral("Solo Totales"), kPR120SoloTotales, TfwInputField::vtBoolean)->SetValue(false);
}

// Runs once, from the constructor: a second call would add the listing columns again. Formats and
// the margin kind are therefore taken at construction, while the net cost expression is rebuilt by
// DoPrepareColumns.
void TqrConjuntosEscandallo::addColumns()
{
    const TCompanySettings companySettings = CompanySettings(*Productos);
    const TkvRegistroEmpresa &company = *companySettings;
    using CT = reports::TLineContentsType;
    using L = reports::TLineSummaryLevel;
    // The value is computed for detail lines alone; on summary lines the callback leaves the
    // column untouched.
    const auto detail = [this](const TListingColumn &c, std::function<void(reports::TLineReportCol &)> value) {
        AddListingColumn(*this, c)->OnCalcValue = [value](reports::TLineReportCol &column, L level) {
            if (level == L::slNone)
                value(column);
        };
    };
    detail({.name = "_CosteUltimo", .caption = "Último Coste Elemento", .format = company.FmtPrecioCoste},
        [this](reports::TLineReportCol &c) { c.SetValueAsCurrency(currentLine().lastCost); });
    detail({.name = "_CosteNeto", .caption = "Coste Neto Elemento", .format = company.FmtPrecioCoste},
        [this](reports::TLineReportCol &c) { c.SetValueAsCurrency(currentLine().netCost); });
    detail({.name = "_ValorCosteNeto", .caption = "Importe Coste Neto", .type = CT::ctFloat},
        [this](reports::TLineReportCol &c) { c.SetValueAsFloat(currentLine().netAmount()); });
    detail({.name = "_ValorCosteUltimo", .caption = "Importe Ultimo Coste", .type = CT::ctFloat},
        [this](reports::TLineReportCol &c) { c.SetValueAsFloat(currentLine().lastAmount()); });
    detail({.name = "_ValorVenta", .caption = "Importe Tarifa Venta", .format = company.FmtPrecioVenta},
        [this](reports::TLineReportCol &c) { c.SetValueAsCurrency(currentLine().tariffAmount()); });

    // Copied into an int so that the stored callbacks can hold it by value. The settings are a
    // local of this function, and a callback that kept a reference to them would outlive them.
    const int kind = company.TipoCalculoMArgen;
    const auto margin = [this, &company](const char *name, const char *caption, std::function<Currency(L)> value) {
        AddListingColumn(*this, {.name = name, .caption = caption, .format = company.FmtMargen, .red = 1})->OnCalcValue
            = [value](reports::TLineReportCol &column, L level) { column.SetValueAsCurrency(value(level)); };
    };
    margin("_MargenCosteNeto", "% Margen Coste Neto", [this, kind](L level) {
        if (level == L::slNone) {
            const Line l = currentLine();
            return MarginPercent(kind, Currency::fromDouble(l.netAmount()), l.tariffAmount());
        }
        // The margin of a group comes from its summed amounts, not from an average of its lines'
        // margins. Lines costing 10 and 30 with tariff amounts of 20 and 40 are compared as 40
        // against 60.
        return MarginPercent(kind, Currency::fromDouble(m_netSums.At(level)), m_tariffSums.At(level));
    });
    margin("_MargenCosteUltimo", "% Margen Ultimo Coste", [this, kind](L level) {
        if (level == L::slNone) {
            const Line l = currentLine();
            return MarginPercent(kind, Currency::fromDouble(l.lastAmount()), l.tariffAmount());
        }
        return MarginPercent(kind, Currency::fromDouble(m_lastSums.At(level)), m_tariffSums.At(level));
    });

    // The kit's own values, on its summary line only.
    const auto kit = [this](const TListingColumn &c, std::function<Currency(L)> value) {
        AddListingColumn(*this, c)->OnCalcValue = [value](reports::TLineReportCol &column, L level) {
            // The value function runs only at the first grouping level, so the product lookup
            // behind the price with tax is not made for detail lines or higher totals. Elsewhere
            // the column is set to zero.
            column.SetValueAsCurrency(firstGrouping(level) ? value(level) : Currency());
        };
    };
    kit({.name = "_ConjuntoCosteNeto", .caption = "Conjunto Coste Neto", .format = company.FmtPrecioCoste},
        [this](L) { return m_kit.netCost; });
    kit({.name = "_MargenCosteNetoReal",
            .caption = "% Margen Conjunto (Coste Neto)",
            .format = company.FmtMargen,
            .red = 1},
        [this, kind](L) { return MarginPercent(kind, m_kit.netCost, m_kit.tariff); });
    kit({.name = "DiferenciaCosteNeto", .caption = "Diferencia Coste Neto", .format = company.FmtPrecioCoste, .red = 2},
        [this](L level) { return kitDifference(m_netSums.At(level), m_kit.netCost); });
    kit({.name = "_ConjuntoUltimoCoste", .caption = "Conjunto Último Coste", .format = company.FmtPrecioCoste},
        [this](L) { return m_kit.lastCost; });
    kit({.name = "_MargenConjuntoUltimoCoste",
            .caption = "% Margen Conjunto (Último Coste)",
            .format = company.FmtMargen,
            .red = 1},
        [this, kind](L) { return MarginPercent(kind, m_kit.lastCost, m_kit.tariff); });
    kit({.name = "DiferenciaUltimoCoste",
            .caption = "Diferencia Último Coste",
            .format = company.FmtPrecioCoste,
            .red = 2},
        [this](L level) { return kitDifference(m_lastSums.At(level), m_kit.lastCost); });
    kit({.name = "_ConjuntoTarifaVenta", .caption = "Conjunto Tarifa Venta", .format = company.FmtPrecioVenta},
        [this](L) { return m_kit.tariff; });
    // A kit missing from the products stops the run with the not-found text.
    kit({.name = "_ConjuntoTarifaVentaConIVA", .caption = "Tarifa Venta con IVA", .format = company.FmtPrecioVenta},
        [this](L) {
            // The selection must come first, because the calculated price is read from the row on
            // which m_kitProduct then stands.
            m_kitProduct->SelectByPKOrRaise(m_kit.code);
            return m_kitProduct->CALPrecioConIVA->AsCurrency();
        });
}

// Clearing first lets this run repeatedly without duplicating columns. Each column added here is
// searched for by currentLine or currentKit; if one were dropped, its value would quietly become
// zero, or the kit's code would be taken from the line.
void TqrConjuntosEscandallo::DoPrepareColumns()
{
    // The company's treatment of the special tax as it stands at each run.
    SelectColumns()->Clear();
    // The expression has no table of its own, so it is found again with an empty table name and
    // this alias.
    SelectColumns()->AddExpression(kPR120NetCost, NetCostExpression(CompanySettings(*Productos)->TratarRAEEComoCoste),
        QStringLiteral("Coste Neto"), FilterFieldType::BCD, kNetCostFormat);
    SelectColumns()->Add(kPR120Products, QStringLiteral("UltimoCoste"));
    SelectColumns()->Add(kPR120Products, QStringLiteral("TVTarifaVenta"));
    SelectColumns()->Add(kPR120Lines, QStringLiteral("Cantidad"));
    for (const char *f : {"Codigo", "CosteNeto", "UltimoCoste", "TVTarifaVenta"})
        SelectColumns()->Add(kKitTable, QLatin1String(f));
}

bool TqrConjuntosEscandallo::SoloTotales() const
{
    return ListingOptionOn(*Options(), kPR120SoloTotales);
}

void TqrConjuntosEscandallo::SetSoloTotales(bool value)
{
    Options()->FindField(kPR120SoloTotales)->SetValue(value);
}

void TqrConjuntosEscandallo::DoSetupQuery(TfwQueryMaker *maker)
{
    const int company = Productos->Company();
    // Left joins keep a component line in the listing even when its product, its kit or the kit's
    // category is not found.
    maker->Joins().Add(kPR120Lines, QStringLiteral("Elemento"), kPR120Products, QStringLiteral("Codigo"), jtLeft);
    TfwQueryJoin *kit = maker->Joins().Add(
        kPR120Lines, QStringLiteral("Empresa;Conjunto"), kKitTable, QStringLiteral("Empresa;Codigo"), jtLeft);
    kit->SubQuery = KitCostSubQuery(company, CompanySettings(*Productos)->TratarRAEEComoCoste);
    // The category is reached through the kit's derived row, not the component's, so this join has
    // to follow the one that introduces kKitTable.
    maker->Joins().Add(
        kKitTable, QStringLiteral("Empresa;Categoria"), kPR120Categories, QStringLiteral("Empresa;Codigo"), jtLeft);
    // Without the right, the condition is applied to the line, the component and the kit alike, so
    // a restriction on any of the three counts.
    if (!CurrentUserHoldsRestrictedAreaRight())
        for (const QString &table : {kPR120Lines, kPR120Products, kKitTable})
            AddListingCondition(maker, UnrestrictedCondition(table));
    // This order applies only when none has been chosen. It brings the lines of a kit together, in
    // line order.
    if (maker->Order().Count() == 0) {
        maker->Order().Add(kPR120Lines, QStringLiteral("Conjunto"));
        maker->Order().Add(kPR120Lines, QStringLiteral("Linea"));
    }
}

// Clears what an earlier run left behind, so that running the same report object again starts from
// zero, and passes on the option as it stands now.
void TqrConjuntosEscandallo::DoBeforeGenerate(reports::TLineReport *)
{
    SetTotalsOnly(SoloTotales());
    m_kit = {};
    m_netSums.Clear();
    m_lastSums.Clear();
    m_tariffSums.Clear();
}

void TqrConjuntosEscandallo::AccumulateTotals()
{
    // Overwritten by every line, so a summary sees the kit of the last line accumulated. That is
    // the group's kit as long as the first grouping keeps each kit's lines together.
    m_kit = currentKit();
    const Line l = currentLine();
    m_netSums.Add(l.netAmount());
    m_lastSums.Add(l.lastAmount());
    m_tariffSums.Add(l.tariffAmount());
}

// The three sums are reset together so that costs and tariffs at a level cover the same lines. The
// kit is left alone, as the next accumulated line replaces it.
void TqrConjuntosEscandallo::ResetTotals(reports::TLineSummaryLevel level)
{
    m_netSums.Reset(level);
    m_lastSums.Reset(level);
    m_tariffSums.Reset(level);
}

void TqrConjuntosEscandallo::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    // A key without a usable kit code opens nothing.
    const QVariant kit = FirstKeyValue(key);
    if (kit.isValid() && !kit.isNull() && !kit.toString().isEmpty())
        OpenModuleWindow(QStringLiteral("TkvPR101"), kit.toString());
}

Currency TqrConjuntosEscandallo::selectValue(const QString &table, const QString &field) const
{
    // The column is looked up on each call instead of being kept, because DoPrepareColumns clears
    // and rebuilds the list. A missing column or one without a field counts as zero.
    const TfwQueryCol *c = SelectColumns()->Find(table, field);
    return c && c->Field() ? c->Field()->AsCurrency() : Currency();
}

Currency TqrConjuntosEscandallo::ComponentLastCost() const
{
    const Currency last = selectValue(kPR120Products, QStringLiteral("UltimoCoste"));
    // With a last cost of 0 and a net cost of 4.50 the result is 4.50, so a component that has no
    // last cost does not pull the last-cost sums down.
    return last == Currency() ? selectValue(QString(), kPR120NetCost) : last;
}

TqrConjuntosEscandallo::Line TqrConjuntosEscandallo::currentLine() const
{
    const TfwQueryCol *q = SelectColumns()->Find(kPR120Lines, QStringLiteral("Cantidad"));
    // A null quantity is read as 0, which makes all three amounts of the line zero.
    return {.netCost = selectValue(QString(), kPR120NetCost),
        .lastCost = ComponentLastCost(),
        .tariff = selectValue(kPR120Products, QStringLiteral("TVTarifaVenta")),
        .quantity = q && q->Field() && !q->Field()->IsNull() ? q->Field()->AsFloat() : 0};
}

TqrConjuntosEscandallo::Kit TqrConjuntosEscandallo::currentKit() const
{
    const TfwQueryCol *code = SelectColumns()->Find(kKitTable, QStringLiteral("Codigo"));
    Kit k;
    // A kit missing from the products is known by its line's code.
    k.code = code && code->Field() && !code->Field()->IsNull() ? code->Field()->AsString() : QString();
    // The key column still holds the kit's code when the left join found no product row. The price
    // lookup by code then has something to search for and to report.
    if (k.code.isEmpty())
        if (const TfwQueryCol *line = GetKeyCols().Find(kPR120Lines, QStringLiteral("Conjunto")); line && line->Field())
            k.code = line->Field()->AsString();
    k.netCost = selectValue(kKitTable, QStringLiteral("CosteNeto"));
    const Currency last = selectValue(kKitTable, QStringLiteral("UltimoCoste"));
    // The kit follows the same fallback as its components, which keeps the last-cost difference a
    // comparison of like with like.
    k.lastCost = last == Currency() ? k.netCost : last;
    k.tariff = selectValue(kKitTable, QStringLiteral("TVTarifaVenta"));
    return k;
}

} // namespace talvo::products
