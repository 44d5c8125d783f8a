/*
 * Defines the delivery-note listings: three variants by line that share one class, and a cash
 * listing with one row per note. The constructors register the tables, the columns the
 * calculations read and the calculated columns, whose callbacks run while the report is generated.
 * On a detail row a callback works from the current query row; margins and averages are worked out
 * again for a total band from running sums kept by level. DoBeforeGenerate clears those sums,
 * AccumulateTotals adds the current row and ResetTotals empties one level.
 */
#include "customers/DeliveryNoteListings.h"

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwPriceCalc.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProyectos.h"
#include "platform/dataset/core/Field.h"
#include "reports/QueryReportColumns.h"
#include "reports/ReportEngine.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/dmFacturasVentas.h"
#include "shell/core/CompanyParameters.h"
#include "stock/dmMovimientos.h"

namespace talvo::customers {

namespace {

const QString kHeaders = QStringLiteral("AlbaranesVentasCab");
const QString kLines = QStringLiteral("AlbaranesVentasLin");
const QString kCustomers = QStringLiteral("Clientes");
const QString kProducts = QStringLiteral("Productos");
const QString kProjects = QStringLiteral("Proyectos");
const QString kInvoices = QStringLiteral("FacturasVentas");
const QString kPaymentMethods = QStringLiteral("FormasPago");
const QString kLotCosts = QStringLiteral("ProductosLotesCostesManuales");
// The alias of the subquery joined by the cash listing, not a table. The ImporteDL expression
// spells the same name out in its text, so both have to change together.
const QString kSums = QStringLiteral("LINEAS");
const QString kSoloTotales = QStringLiteral("SoloTotales");
const QString kSoloCobrados = QStringLiteral("SoloCobrados");
// This and the next name must match entries of kLotCostExpressions: the result fields are looked
// up by them.
const QString kUnitsInvoiced = QStringLiteral("UnidadesFacturadas");
const QString kValueSold = QStringLiteral("ValorUnidadesVendidas");

using L = reports::TLineSummaryLevel;

// A calculated column of the listings, offered to the views with its title.
reports::TfwQueryReportCol *addColumn(
    reports::TfwQueryLineReport &report, const char *name, const char *caption, const QString &format, quint8 red = 0)
{
    reports::TfwQueryReportCol *c = products::AddListingColumn(report,
        {.name = name, .caption = caption, .type = reports::TLineContentsType::ctBCD, .format = format, .red = red});
    return c;
}

// The lot-cost lists' expressions, written as the users' stored views and
// filters know them.
struct TLotCostExpression {
    const char *name;
    // The form for Kind::LotCost, counted in the line's own quantity.
    const char *quantities;
    const char *quantitiesLabel;
    // The form for Kind::LotCostUnits: quantities are multiplied by CantPorUnidadMedida when that
    // is above 0 and used as they are otherwise. With Cantidad 10, CantAFacturar 8 and
    // CantPorUnidadMedida 12, UnidadesFacturadas is 96 here and 8 in the other form, and
    // UnidadesSinFacturar is 24 against 2.
    const char *units;
    const char *unitsLabel;
};
// The unit form of ValorUnidadesFacturadas starts from the stored Unidades and takes off the part
// not invoiced: with Unidades 120, Cantidad 10, CantAFacturar 8, 12 units per measure and a cost
// of 0.50, it is (120 - 2 * 12) * 0.50 = 48.
const TLotCostExpression kLotCostExpressions[] = {
    {"UnidadesFacturadas", "AlbaranesVentasLin.CantAFacturar", "Cant. Facturada",
        "CASE WHEN AlbaranesVentasLin.CantPorUnidadMedida > 0 THEN ((AlbaranesVentasLin.CantAFacturar) * "
        "AlbaranesVentasLin.CantPorUnidadMedida) ELSE (AlbaranesVentasLin.CantAFacturar) END",
        "Unid. Facturadas"},
    {"UnidadesSinFacturar", "AlbaranesVentasLin.Cantidad - AlbaranesVentasLin.CantAFacturar", "Cant. Regalada",
        "CASE WHEN AlbaranesVentasLin.CantPorUnidadMedida > 0 THEN ((AlbaranesVentasLin.Cantidad - "
        "AlbaranesVentasLin.CantAFacturar) * AlbaranesVentasLin.CantPorUnidadMedida) ELSE "
        "(AlbaranesVentasLin.Cantidad - AlbaranesVentasLin.CantAFacturar) END",
        "Unid. Regaladas"},
    {"ValorUnidadesVendidas", "AlbaranesVentasLin.Cantidad  * ProductosLotesCostesManuales.Coste",
        "Coste Cant. Vendida", "AlbaranesVentasLin.Unidades * ProductosLotesCostesManuales.Coste",
        "Coste Unid. Vendidas"},
    {"ValorUnidadesFacturadas", "AlbaranesVentasLin.CantAFacturar  * ProductosLotesCostesManuales.Coste",
        "Coste Cant. Facturada",
        "CASE WHEN AlbaranesVentasLin.CantPorUnidadMedida > 0 THEN ( (AlbaranesVentasLin.Unidades - "
        "(AlbaranesVentasLin.Cantidad - AlbaranesVentasLin.CantAFacturar) * AlbaranesVentasLin.CantPorUnidadMedida ) "
        "* ProductosLotesCostesManuales.Coste  ) ELSE ( (AlbaranesVentasLin.Unidades - (AlbaranesVentasLin.Cantidad - "
        "AlbaranesVentasLin.CantAFacturar)) * ProductosLotesCostesManuales.Coste ) END",
        "Coste Unid. Facturadas"},
    {"ValorUnidadesSinFacturar",
        "(AlbaranesVentasLin.Cantidad - AlbaranesVentasLin.CantAFacturar)  * ProductosLotesCostesManuales.Coste",
        "Coste Cant. Regalada",
        "CASE WHEN AlbaranesVentasLin.CantPorUnidadMedida > 0 THEN ( ( (AlbaranesVentasLin.Cantidad - "
        "AlbaranesVentasLin.CantAFacturar) * AlbaranesVentasLin.CantPorUnidadMedida ) * "
        "ProductosLotesCostesManuales.Coste  ) ELSE ( ( (AlbaranesVentasLin.Cantidad - "
        "AlbaranesVentasLin.CantAFacturar)) * ProductosLotesCostesManuales.Coste ) END",
        "Coste Unid. Regaladas"},
};

// The value of a result column the view may not have selected; 0 when
// absent or empty.
Currency resultValue(const dataset::Field *field)
{
    return field ? field->AsCurrency() : Currency();
}

} // namespace

TqrDeliveryNoteListing::TqrDeliveryNoteListing(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    // The shared components are only created here; the derived constructors add them to
    // GetSources() together with their own.
    Cabecera = TfwDataComponent::Create<sales::TdcAlbaranesVentasCab>(this, kHeaders, connection, context);
    Cabecera->Caption = QStringLiteral("Cabecera");
    Clientes = TfwDataComponent::Create<TdcClientes>(this, kCustomers, connection, context);
    Facturas = TfwDataComponent::Create<sales::TdcFacturasVentas>(this, kInvoices, connection, context);
    Options()->Add(QStringLiteral("Solo Totales"), kSoloTotales, TfwInputField::vtBoolean)->SetValue(false);
}

bool TqrDeliveryNoteListing::SoloTotales() const
{
    return products::ListingOptionOn(*Options(), kSoloTotales);
}

void TqrDeliveryNoteListing::SetSoloTotales(bool value)
{
    Options()->FindField(kSoloTotales)->SetValue(value);
}

void TqrDeliveryNoteListing::DoBeforeGenerate(reports::TLineReport *engine)
{
    reports::TfwQueryLineReport::DoBeforeGenerate(engine);
    // Read at the start of a run, so a changed option takes effect the next time the report is
    // generated.
    SetTotalsOnly(SoloTotales());
}

void TqrDeliveryNoteListing::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    // A note's number alone, or the number and line of a line.
    const QVariantList parts = KeyValues(key);
    // For an empty list value(0) gives an invalid QVariant, whose text is empty, so a missing key
    // and an empty number both stop here.
    if (parts.value(0).toString().isEmpty())
        return;
    // The key columns set in the derived constructors decide the form: the lot-cost lists and the
    // cash list pass the number alone, the plain line list passes number and line as a list.
    OpenModuleWindow(QStringLiteral("TkvVE302"), parts.size() == 1 ? parts.at(0) : QVariant(parts));
}

// Reads a value of the current query row through the report's selected columns. A column that is
// not selected, or has no result field yet, counts as 0, so the callbacks need no tests of their
// own; a misspelt name therefore also shows up as 0 and not as an error.
Currency TqrDeliveryNoteListing::selected(const QString &table, const QString &field) const
{
    const TfwQueryCol *c = SelectColumns()->Find(table, field);
    return c ? resultValue(c->Field()) : Currency();
}

QString TqrDeliveryNoteListing::moneyFormat() const
{
    return CompanySettings(*Maker())->FmtMoneda;
}

QString TqrDeliveryNoteListing::marginFormat() const
{
    return CompanySettings(*Maker())->FmtMargen;
}

// ---------------------------------------------------------------------------

TqrDeliveryNoteLines::TqrDeliveryNoteLines(
    TfwConnection *connection, const TfwContext &context, Kind kind, QObject *owner)
    : TqrDeliveryNoteListing(connection, context, owner)
    , m_kind(kind)
{
    // True for both lot-cost kinds, which differ from each other only in the expressions that
    // addLotCostColumns picks.
    const bool lotCost = kind != Kind::Lines;
    Lineas = TfwDataComponent::Create<sales::TdcAlbaranesVentasLin>(this, kLines, connection, context);
    Lineas->Caption = QStringLiteral("Líneas");
    Productos = TfwDataComponent::Create<TdcProductos>(this, kProducts, connection, context);
    Proyectos = TfwDataComponent::Create<TdcProyectos>(this, kProjects, connection, context);
    for (TfwDataComponent *source :
        std::initializer_list<TfwDataComponent *> {Cabecera, Lineas, Clientes, Productos, Proyectos, Facturas})
        GetSources().Add(source);
    if (lotCost) {
        // Created for the lot-cost kinds only; DoSetupQuery and DoBeforeGenerate test this pointer
        // to know whether the cost table takes part.
        CostesLotes = TfwDataComponent::Create<TdcProductosLotesCostesManuales>(this, kLotCosts, connection, context);
        GetSources().Add(CostesLotes);
        // Without the line in the key, drilling down from these lists opens the note as a whole.
        GetKeyCols().Add(kHeaders, QStringLiteral("Numero"));
    } else {
        for (const char *f : {"Numero", "Linea"})
            GetKeyCols().Add(kLines, QLatin1String(f));
    }

    // What the calculated columns read, whatever the view shows; the lot-cost
    // lists price the line's quantity at its cost instead of its stored cost.
    QList<const char *> hidden {"Importe", "Cantidad", "CantAFacturar", "PrecioCosteDL", "CostePortes"};
    if (!lotCost)
        hidden.insert(4, "ImporteCoste");
    // CurrentFigures reads these columns through selected(), which would give 0 for one left out
    // here.
    for (const char *f : hidden)
        SelectColumns()->Add(kLines, QLatin1String(f));
    // The rate that converts the line's amount for the (DL) columns. CurrentFigures takes 0 when
    // it is absent or NULL, which makes the converted sale 0.
    SelectColumns()->Add(kHeaders, QStringLiteral("Cotizacion"));

    if (lotCost) {
        addLotCostColumns();
    } else {
        ExpressionColumns()->AddExpression(QStringLiteral("UnidadesSinFacturar"),
            QStringLiteral("AlbaranesVentasLin.Cantidad - AlbaranesVentasLin.CantAFacturar"),
            QStringLiteral("Cant. sin Facturar"), FilterFieldType::Currency);
    }

    const QString money = moneyFormat();
    // The value argument is a plain function pointer, so the lambdas passed below capture nothing
    // and work from the Figures they receive. The callback stores a copy of it because it runs
    // long after this constructor has returned, whereas money is needed only while the columns are
    // being added.
    const auto detail = [this, &money](const char *name, const char *caption, Currency (*value)(const Figures &)) {
        addColumn(*this, name, caption, money)->OnCalcValue = [this, value](reports::TLineReportCol &c, L level) {
            // A total band keeps the engine's own total of the column.
            if (level == L::slNone)
                c.SetValueAsCurrency(value(CurrentFigures()));
        };
    };
    detail("_ImporteDL", "Importe (DL)", [](const Figures &f) { return f.saleDL; });
    detail("_Importe Coste DL", "Importe Coste Neto (DL)", [](const Figures &f) { return f.cost; });
    detail("_BenefBrutoDL", "Benef. Bruto (DL)", [](const Figures &f) { return f.saleDL - f.cost; });

    // Also at totals, from the level's running totals.
    const auto margin = [this](const char *name, const char *caption, bool companyKind) {
        addColumn(*this, name, caption, marginFormat())->OnCalcValue
            = [this, companyKind](reports::TLineReportCol &c, L level) {
                  // The conditional yields a temporary in both cases, and binding it to a const
                  // reference keeps it alive until the callback ends.
                  const Figures &f = level == L::slNone ? CurrentFigures() : sumsAt(level);
                  // The second column always uses kind 2, whatever the company has set.
                  // Percentages cannot be added, hence the sums: lines with cost 50 and 90, each
                  // sold at 100, have margins on sale of 50 and 10 percent, while cost 140 on a
                  // sale of 200 gives 30 for the total.
                  const int kind = companyKind ? CompanySettings(*Maker())->TipoCalculoMArgen : 2;
                  c.SetValueAsCurrency(MarginPercent(kind, f.cost, f.saleDL));
              };
    };
    margin("_Margen", "% Margen", true);
    margin("_MargenSobreVenta", "% Margen sobre Venta", false);

    // A line averages its own amount in the document's currency; a total
    // band the converted amounts of its lines.
    const auto price = [this](const char *name, const char *caption, Currency Figures::*divisor) {
        // The divisor is a pointer to a member of Figures, so one callback serves both columns. An
        // amount of 100 for 10 units at a rate of 0.5 shows 10 on the line, but 50 / 10 = 5 in a
        // total band.
        addColumn(*this, name, caption, QString())->OnCalcValue = [this, divisor](reports::TLineReportCol &c, L level) {
            if (level == L::slNone) {
                const Figures f = CurrentFigures();
                c.SetValueAsCurrency(QuotientOrZero(selected(kLines, QStringLiteral("Importe")), f.*divisor));
            } else {
                const Figures &f = sumsAt(level);
                c.SetValueAsCurrency(QuotientOrZero(f.saleDL, f.*divisor));
            }
        };
    };
    price("_PrecioNeto", "Precio Neto Medio (Sobre Cant. a Facturar)", &Figures::cantAFacturar);
    price("_PrecioNeto2", "Precio Neto Medio (Sobre Cantidad)", &Figures::cantidad);

    if (lotCost) {
        // Needed for FilterRecord, which in this class reads the row's two lot-cost values.
        UseFilterRecord = true;
        addColumn(*this, "_CosteVentaUnidad", "Coste Venta por Und.", money)->OnCalcValue
            = [this](reports::TLineReportCol &c, L level) {
                  // The cost of everything delivered is spread over the invoiced quantity, so
                  // goods given free raise it: 10 delivered at a cost of 2 with 8 invoiced give 20
                  // / 8 = 2.50. A total band divides the sums and does not add the unit costs.
                  const Figures &f = level == L::slNone ? CurrentFigures() : sumsAt(level);
                  c.SetValueAsCurrency(QuotientOrZero(f.valorUnidadesVendidas, f.unidadesFacturadas));
              };
    }

    // The view a user starts from.
    for (const char *f : {"Fecha", "Numero", "VenCliente", "VenNombre"})
        DesignColumns()->Add(QLatin1String(f), kHeaders);
    // Of these four columns only Importe starts with a total.
    for (const char *f : {"Producto", "Descripcion", "Cantidad", "Importe"})
        DesignColumns()->Add(QLatin1String(f), kLines)->Total = QLatin1String(f) == QLatin1String("Importe");
    reports::AddDesignColumn(*this, QStringLiteral("_ImporteDL"), QStringLiteral("Importe (DL)"))->Total = true;
    // The total of this column is not a sum: its callback computes the margin from the level's
    // sums.
    reports::AddDesignColumn(*this, QStringLiteral("_Margen"), QStringLiteral("% Margen"))->Total = true;
    for (const char *f : {"Fecha", "Numero", "VenCliente", "Estado"})
        Filters()->Add(kHeaders, QLatin1String(f));
    Filters()->Add(kLines, QStringLiteral("Producto"));
}

void TqrDeliveryNoteLines::addLotCostColumns()
{
    const bool units = m_kind == Kind::LotCostUnits;
    // The unit list declares them as text, as its stored views know them.
    const FilterFieldType type = units ? FilterFieldType::String : FilterFieldType::Currency;
    // Both kinds use the same column names, so DoBeforeGenerate and FilterRecord find the result
    // fields in the same way for either.
    for (const TLotCostExpression &e : kLotCostExpressions)
        ExpressionColumns()->AddExpression(QLatin1String(e.name), QLatin1String(units ? e.units : e.quantities),
            QString::fromUtf8(units ? e.unitsLabel : e.quantitiesLabel), type);
}

// Gathers the figures of the current query row. Both the detail callbacks and AccumulateTotals use
// it, so a line and the totals it goes into follow the same rules.
TqrDeliveryNoteLines::Figures TqrDeliveryNoteLines::CurrentFigures() const
{
    const TfwQueryCol *rateColumn = SelectColumns()->Find(kHeaders, QStringLiteral("Cotizacion"));
    const double rate
        = rateColumn && rateColumn->Field() && !rateColumn->Field()->IsNull() ? rateColumn->Field()->AsFloat() : 0;
    Figures f;
    f.cantidad = selected(kLines, QStringLiteral("Cantidad"));
    f.cantAFacturar = selected(kLines, QStringLiteral("CantAFacturar"));
    // The conversion is done line by line and the totals add the converted values, so notes with
    // different rates can share a total.
    f.saleDL = selected(kLines, QStringLiteral("Importe")).mulRoundEven(rate);
    const Currency portes = selected(kLines, QStringLiteral("CostePortes"));
    // Both branches add CostePortes. The plain list takes the stored cost, for example 40 + 5 =
    // 45; the lot-cost lists compute it, for example a PrecioCosteDL of 4 times a Cantidad of 10,
    // plus 5. They use the whole Cantidad, not CantAFacturar, so goods given free still lower the
    // margin.
    if (m_kind == Kind::Lines)
        f.cost = selected(kLines, QStringLiteral("ImporteCoste")) + portes;
    else
        f.cost = selected(kLines, QStringLiteral("PrecioCosteDL")).mulRoundEven(f.cantidad.toDouble()) + portes;
    // These two are copied from members that FilterRecord set for this row, so it has to run
    // before the row's columns and totals are worked out. When the view lacks the columns they
    // keep their default.
    if (m_hasUnitCost) {
        f.unidadesFacturadas = m_unidadesFacturadas;
        f.valorUnidadesVendidas = m_valorUnidadesVendidas;
    }
    return f;
}

const TqrDeliveryNoteLines::Figures &TqrDeliveryNoteLines::sumsAt(L level) const
{
    // The level's enum value is the index itself, so m_sums needs a slot for any level passed in.
    // The callbacks in this class use CurrentFigures for slNone and do not ask for it here.
    return m_sums[size_t(level)];
}

void TqrDeliveryNoteLines::DoSetupQuery(TfwQueryMaker *maker)
{
    // The left joins start from the header, so a note stays in the list when it has no lines,
    // invoice or project.
    maker->Joins().Add(kHeaders, QStringLiteral("Numero"), kLines, QStringLiteral("Numero"), jtLeft);
    maker->Joins().Add(kHeaders, QStringLiteral("VenCliente"), kCustomers, QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(kLines, QStringLiteral("Producto"), kProducts, QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(kHeaders, QStringLiteral("NumFactura"), kInvoices, QStringLiteral("Numero"), jtLeft);
    maker->Joins().Add(kHeaders, QStringLiteral("Proyecto"), kProjects, QStringLiteral("Codigo"), jtLeft);
    // The line's serial number is its lot.
    if (CostesLotes)
        maker->Joins().Add(kLines, QStringLiteral("Producto;NumeroSerie;FechaCaducidad"), kLotCosts,
            QStringLiteral("Producto;Lote;FechaCaducidad"), jtLeft);
}

void TqrDeliveryNoteLines::DoBeforeGenerate(reports::TLineReport *engine)
{
    TqrDeliveryNoteListing::DoBeforeGenerate(engine);
    // The sums are members and survive a run; without this a second run would start from the
    // totals of the first.
    m_sums.fill(Figures {});
    const dataset::DataSet *q = Maker()->GetQuery();
    // The unit cost needs both result columns, so a view that selects only one of them is treated
    // as having none. The query must already be open here, because the test looks at its fields.
    m_hasUnitCost = CostesLotes && q && q->FindField(kUnitsInvoiced) != nullptr && q->FindField(kValueSold) != nullptr;
    m_unidadesFacturadas = Currency();
    m_valorUnidadesVendidas = Currency();
}

void TqrDeliveryNoteLines::FilterRecord(const QVariant &, bool &reject)
{
    // No row is rejected; the hook serves to pick up values while the query stands on the row.
    reject = false;
    if (!m_hasUnitCost)
        return;
    // The query and both fields need no further test: m_hasUnitCost is true only if
    // DoBeforeGenerate found them.
    const dataset::DataSet *q = Maker()->GetQuery();
    m_unidadesFacturadas = resultValue(q->FindField(kUnitsInvoiced));
    m_valorUnidadesVendidas = resultValue(q->FindField(kValueSold));
}

void TqrDeliveryNoteLines::AccumulateTotals()
{
    // The figures are computed once and added to each slot, so the inner groups and the outer
    // totals grow together; ResetTotals is what sets them apart.
    const Figures line = CurrentFigures();
    for (Figures &s : m_sums) {
        s.cost += line.cost;
        s.saleDL += line.saleDL;
        s.cantAFacturar += line.cantAFacturar;
        s.cantidad += line.cantidad;
        s.unidadesFacturadas += line.unidadesFacturadas;
        s.valorUnidadesVendidas += line.valorUnidadesVendidas;
    }
}

void TqrDeliveryNoteLines::ResetTotals(L level)
{
    // slNone stands for a detail row and has no total to clear. Emptying one slot lets the next
    // group at that level start from zero while the other levels keep running.
    if (level != L::slNone)
        m_sums[size_t(level)] = Figures {};
}

// ---------------------------------------------------------------------------

namespace kvVE320 {
// The three line listings have the same class name and are told apart by their namespace; each one
// just picks a Kind and a title.
TqrAlbaranesVentas::TqrAlbaranesVentas(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : TqrDeliveryNoteLines(connection, context, Kind::Lines, owner)
{
    DesignTitle << QStringLiteral("Listado Albaranes Ventas");
}
} // namespace kvVE320

namespace kvVE323 {
TqrAlbaranesVentas::TqrAlbaranesVentas(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : TqrDeliveryNoteLines(connection, context, Kind::LotCost, owner)
{
    DesignTitle << QStringLiteral("Listado Albaranes Ventas (con Coste Lotes)");
}
} // namespace kvVE323

namespace kvVE323E {
// The title is the same as in kvVE323; what differs is the Kind, and with it the expressions and
// their labels.
TqrAlbaranesVentas::TqrAlbaranesVentas(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : TqrDeliveryNoteLines(connection, context, Kind::LotCostUnits, owner)
{
    DesignTitle << QStringLiteral("Listado Albaranes Ventas (con Coste Lotes)");
}
} // namespace kvVE323E

// ---------------------------------------------------------------------------

namespace kvVE321 {

TqrAlbaranesVentas::TqrAlbaranesVentas(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : TqrDeliveryNoteListing(connection, context, owner)
{
    DesignTitle << QStringLiteral("Listado de Caja");
    FormasPago = TfwDataComponent::Create<TdcFormasPago>(this, kPaymentMethods, connection, context);
    for (TfwDataComponent *source :
        std::initializer_list<TfwDataComponent *> {Cabecera, Clientes, FormasPago, Facturas})
        GetSources().Add(source);
    GetKeyCols().Add(kHeaders, QStringLiteral("Numero"));
    // These come from the subquery, already summed per note, and are selected whether or not the
    // view shows them because the callbacks read them.
    for (const char *f : {"CuotaIVA", "Importe", "CosteDL"})
        SelectColumns()->Add(kSums, QLatin1String(f));
    // The expression belongs to no table, which is why it is read back with an empty table name.
    SelectColumns()->AddExpression(QStringLiteral("ImporteDL"),
        QStringLiteral("LINEAS.Importe * AlbaranesVentasCab.Cotizacion"), QStringLiteral("ImporteDL"),
        FilterFieldType::Currency);
    // CollectedAmount needs these three to decide which collected amount counts.
    for (const char *f : {"ImporteCobrado", "NumFactura", "Estado"})
        SelectColumns()->Add(kHeaders, QLatin1String(f));
    // The invoice the note was invoiced in, joined by its number.
    SelectColumns()->Add(kInvoices, QStringLiteral("ImporteCobrado"));

    const QString money = moneyFormat();
    // A std::function here, because the lambdas passed below capture this, sum or importeDL, which
    // a plain function pointer could not hold.
    const auto detail = [this, &money](const char *name, const char *caption, std::function<Currency()> value) {
        addColumn(*this, name, caption, money)->OnCalcValue = [value](reports::TLineReportCol &c, L level) {
            if (level == L::slNone)
                c.SetValueAsCurrency(value());
        };
    };
    const auto sum = [this](const char *field) { return selected(kSums, QLatin1String(field)); };
    const auto importeDL = [this] { return selected(QString(), QStringLiteral("ImporteDL")); };
    detail("_Importe", "Importe", [sum] { return sum("Importe"); });
    // Shows the value FilterRecord stored for this row, so the column and the test for collected
    // notes cannot disagree.
    detail("_ImporteCobrado", "Importe Cobrado", [this] { return m_collected; });
    // CuotaIVA already includes the surcharge: with Importe 100, IVA 21 and RE 5.2 it is 26.20,
    // and this column shows 126.20.
    detail("_ImporteConIVA", "Importe + IVA", [sum] { return sum("Importe") + sum("CuotaIVA"); });
    detail("_CuotaIVA", "Cuota IVA", [sum] { return sum("CuotaIVA"); });
    detail("_ImporteDL", "Importe (DL)", importeDL);
    detail("_CosteDL", "Coste (DL)", [sum] { return sum("CosteDL"); });
    detail("_BenefBrutoDL", "Benef. Bruto (DL)", [sum, importeDL] { return importeDL() - sum("CosteDL"); });
    addColumn(*this, "_Margen", "% Margen", marginFormat(), 0)->OnCalcValue
        = [this, sum, importeDL](reports::TLineReportCol &c, L level) {
              const int kind = CompanySettings(*Maker())->TipoCalculoMArgen;
              // A note uses its own cost and sale, a total band the sums of its level, since the
              // margins of the notes cannot be added up.
              if (level == L::slNone)
                  c.SetValueAsCurrency(MarginPercent(kind, sum("CosteDL"), importeDL()));
              else
                  c.SetValueAsCurrency(MarginPercent(kind, m_costSums.At(level), m_saleSums.At(level)));
          };

    // On from the start, so the list first shows only notes with an amount collected.
    Options()->Add(QStringLiteral("Solo Cobrados"), kSoloCobrados, TfwInputField::vtBoolean)->SetValue(true);
    UseFilterRecord = true;

    // The view a user starts from.
    for (const char *f : {"Fecha", "Numero", "VenCliente", "VenNombre", "FormaPago"})
        DesignColumns()->Add(QLatin1String(f), kHeaders);
    for (const auto &[name, caption] : {std::pair {"_Importe", "Importe"}, std::pair {"_CuotaIVA", "Cuota IVA"},
             std::pair {"_ImporteConIVA", "Importe + IVA"}, std::pair {"_ImporteCobrado", "Importe Cobrado"}})
        reports::AddDesignColumn(*this, QLatin1String(name), QString::fromUtf8(caption))->Total = true;
    for (const char *f : {"Fecha", "Numero", "VenCliente", "FormaPago", "Estado"})
        Filters()->Add(kHeaders, QLatin1String(f));
}

bool TqrAlbaranesVentas::SoloCobrados() const
{
    return products::ListingOptionOn(*Options(), kSoloCobrados);
}

void TqrAlbaranesVentas::SetSoloCobrados(bool value)
{
    Options()->FindField(kSoloCobrados)->SetValue(value);
}

void TqrAlbaranesVentas::DoSetupQuery(TfwQueryMaker *maker)
{
    // The lines of each note summed first; VAT and surcharge are rounded per
    // line as the printed note rounds them. Only the current company's lines
    // are grouped.
    TfwQueryJoin *lines = maker->Joins().Add(
        kHeaders, QStringLiteral("Empresa;Numero"), kSums, QStringLiteral("Empresa;Numero"), jtLeft);
    // Grouping keeps one row per note. Joined line by line, the header amounts would repeat: a
    // note of 3 lines with 50 collected would add 150 to the total. Rounding per line can differ
    // from rounding the sum: two lines of 0.12 at 21 percent give 0.03 + 0.03 = 0.06, while 0.24
    // in one go gives 0.05. CosteDL is quantity times cost price, without CostePortes.
    lines->SubQuery
        = QStringLiteral("SELECT Empresa, Numero, Importe = Sum(Importe),"
                         " CosteDL = Sum(AlbaranesVentasLin.Cantidad * AlbaranesVentasLin.PrecioCosteDL),"
                         " CuotaIVA = Sum(Round(Importe * IVA / 100, 2)) + Sum(Round(Importe * RE / 100, 2))"
                         " FROM AlbaranesVentasLin WHERE Empresa = %1 GROUP BY Empresa, Numero\r\n")
              .arg(Maker()->CompanyNumber);
    maker->Joins().Add(kHeaders, QStringLiteral("VenCliente"), kCustomers, QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(kHeaders, QStringLiteral("FormaPago"), kPaymentMethods, QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(kHeaders, QStringLiteral("NumFactura"), kInvoices, QStringLiteral("Numero"), jtLeft);
}

void TqrAlbaranesVentas::DoBeforeGenerate(reports::TLineReport *engine)
{
    TqrDeliveryNoteListing::DoBeforeGenerate(engine);
    // The sums and the collected amount are members, so what the previous run left has to go
    // before the first row.
    m_costSums.Clear();
    m_saleSums.Clear();
    m_collected = Currency();
}

// Finds the amount collected for the current note by trying the sources in order: its state, its
// own amount, then its invoice's. With Estado 1, nothing collected on the note and 300 on its
// invoice, the result is 300; with Estado 0 it is 0 whatever the amounts are.
Currency TqrAlbaranesVentas::CollectedAmount() const
{
    const TfwQueryCol *state = SelectColumns()->Find(kHeaders, QStringLiteral("Estado"));
    // An absent, NULL, zero or negative state ends here, before either amount is looked at.
    if (!state || !state->Field() || state->Field()->IsNull() || state->Field()->AsInteger() <= 0)
        return Currency();
    const Currency own = selected(kHeaders, QStringLiteral("ImporteCobrado"));
    // Any amount other than 0 wins over the invoice's, a negative one included.
    if (own.raw() != 0)
        return own;
    const TfwQueryCol *invoice = SelectColumns()->Find(kHeaders, QStringLiteral("NumFactura"));
    // Trimmed, so a number made up of blanks counts as no invoice.
    if (!invoice || !invoice->Field() || invoice->Field()->AsString().trimmed().isEmpty())
        return Currency();
    return selected(kInvoices, QStringLiteral("ImporteCobrado"));
}

void TqrAlbaranesVentas::FilterRecord(const QVariant &, bool &reject)
{
    // Stored before the test because the Importe Cobrado column reads it later for the same row.
    m_collected = CollectedAmount();
    // Only an amount of exactly 0 is dropped; a note with -20 collected stays in the list.
    reject = SoloCobrados() && m_collected.raw() == 0;
}

void TqrAlbaranesVentas::AccumulateTotals()
{
    // Cost and sale are added from the same row, so the margin of a total band compares sums over
    // the same notes.
    m_costSums.Add(selected(kSums, QStringLiteral("CosteDL")));
    m_saleSums.Add(selected(QString(), QStringLiteral("ImporteDL")));
}

void TqrAlbaranesVentas::ResetTotals(L level)
{
    // Both sums are reset for the same level; resetting one alone would set a new group's cost
    // against an older sale.
    m_costSums.Reset(level);
    m_saleSums.Reset(level);
}

} // namespace kvVE321

} // namespace talvo::customers
