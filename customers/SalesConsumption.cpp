/*
 * Builds a line report that sets the sales figures of each customer and product pair in one period
 * beside those of a second. The constructor declares options, columns and default layout, and
 * gives the calculated columns callbacks that run later, as lines are printed. DoSetupQuery turns
 * the options into the statistics subquery, joins the master tables to it and keeps the figure
 * columns in m_figures, which the callbacks read through figure(). AccumulateTotals and
 * ResetTotals maintain m_sums, so that percentages at summary levels come from summed amounts.
 * DoDrillDown hands the clicked keys and options to a history window.
 */
#include "customers/SalesConsumption.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwPriceCalc.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/Routines.h"

namespace talvo::customers {

namespace {

// The statistics subquery is joined under this name, and the shared helpers look for the figures
// under the same one, so it cannot change here alone.
const QString coEstad = QStringLiteral("#ESTAD_A");
// coSerie, coCentro and coProyecto serve twice: as option names, and in DoDrillDown as field names
// of the delivery-note header. Renaming one as an option would also change the field the history
// window filters on.
const QString coSerie = QStringLiteral("Serie");
const QString coCentro = QStringLiteral("Centro");
const QString coProyecto = QStringLiteral("Proyecto");
const QString coPeriodoA = QStringLiteral("PeriodoA");
const QString coPeriodoB = QStringLiteral("PeriodoB");
const QString coSoloTotales = QStringLiteral("SoloTotales");
const QString coSoloAbonos = QStringLiteral("SoloAbonos");
// Column names of the statistics select. The comparison period's figure is reached by adding "_B":
// CAL_UNIDADES has CAL_UNIDADES_B beside it.
const QString coCantidad = QStringLiteral("CAL_CANTIDAD");
const QString coFacturada = QStringLiteral("CAL_CANTIDAD_FACTURADA");
const QString coUnidades = QStringLiteral("CAL_UNIDADES");
const QString coNeto = QStringLiteral("CAL_IMPORTE_NETO_DL");
const QString coDtos = QStringLiteral("CAL_IMPORTE_DTOS_DL");
const QString coCoste = QStringLiteral("CAL_COSTE_DL");
const QString coBeneficio = QStringLiteral("CAL_BENEFICIO_DL");
// TColor keeps blue in the high byte and red in the low one, so 0x808000 is teal and 0x800000 is
// navy; read as RGB they would be olive and maroon.
constexpr int coTeal = 0x808000;
constexpr int coNavy = 0x800000;

} // namespace

// The period select lists the customer before the product in either case; productFirst swaps just
// the GROUP BY list and the keys of the folding select. DoSetupQuery walks the same statistics
// list, so a figure added here is also selected there, plain and with "_B".
TSalesStatisticsSpec ConsumptionStatisticsSpec(bool productFirst)
{
    TSalesStatisticsSpec spec;
    spec.keyColumns = {QStringLiteral("AlbaranesVentasCab.VenCliente"), QStringLiteral("AlbaranesVentasLin.Producto")};
    spec.innerGroupBy = productFirst ? QStringLiteral("AlbaranesVentasLin.Producto, AlbaranesVentasCab.VenCliente")
                                     : QStringLiteral("AlbaranesVentasCab.VenCliente, AlbaranesVentasLin.Producto");
    spec.outerKeys = productFirst ? QStringLiteral("Producto, VenCliente") : QStringLiteral("VenCliente, Producto");
    // A line with Importe 100, rate 1, unit cost 6, quantity 10 and CostePortes 5 gives net sales
    // 100, cost 6 x 10 + 5 = 65 and profit 100 - 65 = 35. The profit repeats the cost terms, so a
    // change to the cost must be made in both expressions to keep profit equal to sales less cost.
    spec.statistics = {
        {coUnidades, QStringLiteral("SUM(AlbaranesVentasLin.Unidades)")},
        {coCantidad, QStringLiteral("SUM(AlbaranesVentasLin.Cantidad)")},
        {coFacturada, QStringLiteral("SUM(AlbaranesVentasLin.CantAFacturar)")},
        {coNeto, QStringLiteral("SUM(AlbaranesVentasLin.Importe * AlbaranesVentasCab.Cotizacion)")},
        {coDtos, QStringLiteral("SUM(AlbaranesVentasLin.ImporteDtos * AlbaranesVentasCab.Cotizacion)")},
        {coCoste,
            QStringLiteral("SUM((AlbaranesVentasLin.PrecioCosteDL * AlbaranesVentasLin.Cantidad) + "
                           "AlbaranesVentasLin.CostePortes)")},
        {coBeneficio,
            QStringLiteral("SUM((AlbaranesVentasLin.Importe * AlbaranesVentasCab.Cotizacion) - "
                           "(AlbaranesVentasLin.PrecioCosteDL * AlbaranesVentasLin.Cantidad) - "
                           "(AlbaranesVentasLin.CostePortes))")},
    };
    return spec;
}

TqrAnalisisConsumos::TqrAnalisisConsumos(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    Clientes = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("Clientes"), SessionConnection, context);
    Productos = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("Productos"), SessionConnection, context);
    ProductosCategorias = TfwDataComponent::Create<TdcProductosCategorias>(
        this, QStringLiteral("ProductosCategorias"), SessionConnection, context);
    ClientesCategorias = TfwDataComponent::Create<TdcClientesCategorias>(
        this, QStringLiteral("ClientesCategorias"), SessionConnection, context);
    Zonas = TfwDataComponent::Create<TdcZonas>(this, QStringLiteral("Zonas"), SessionConnection, context);
    for (TfwDataComponent *dc :
        std::initializer_list<TfwDataComponent *> {Clientes, Productos, ProductosCategorias, ClientesCategorias, Zonas})
        GetSources().Add(dc);
    // Both lists take the customer first and the product second, whatever ProductFirst says.
    // DoDrillDown reads the key by position, value 0 as the customer and value 1 as the product,
    // so this order and that code must change together.
    for (TfwQueryCols *cols : {&GetKeyCols(), DrillDownColumns()}) {
        cols->Add(QStringLiteral("Clientes"), QStringLiteral("Codigo"));
        cols->Add(QStringLiteral("Productos"), QStringLiteral("Codigo"));
    }
    DesignTitle << QStringLiteral("Consumos");

    TfwInputField *serie = Options()->Add(QStringLiteral("Serie"), coSerie, TfwInputField::vtText);
    FillSeriesLetters(&serie->GetItems());
    Options()
        ->Add(QStringLiteral("Centro"), coCentro, TfwInputField::vtText)
        ->SetLookupClass(QStringLiteral("TluCentros"));
    Options()
        ->Add(QStringLiteral("Proyecto"), coProyecto, TfwInputField::vtText)
        ->SetEditModule(QStringLiteral("TkvPY010"));
    ListPeriodNames(Options()->Add(QStringLiteral("Periodo"), coPeriodoA, TfwInputField::vtText)->GetItems());
    ListPeriodNames(
        Options()->Add(QStringLiteral("Periodo a Comparar "), coPeriodoB, TfwInputField::vtText)->GetItems());
    Options()->Add(QStringLiteral("Solo Totales"), coSoloTotales, TfwInputField::vtBoolean)->SetValue(false);
    Options()->Add(QStringLiteral("Solo Abonos"), coSoloAbonos, TfwInputField::vtBoolean)->SetValue(false);

    // company is a reference reached through companySettings, so the handle stays in a named local
    // while the formats are read. The columns get their own copies of the formats here, when the
    // report is built.
    const TCompanySettings companySettings = CompanySettings(*Maker());
    const TkvRegistroEmpresa &company = *companySettings;
    // Makes the callback for a figure shown as it stands. The name is captured by value because
    // the callback outlives this constructor.
    const auto plain = [this](const QString &name) {
        return [this, name](bool comparison) { return figure(name + (comparison ? QStringLiteral("_B") : QString())); };
    };
    // The free quantity is not a figure of the statistics: it is the delivered less the invoiced
    // quantity of the same period, so 10 delivered and 8 invoiced give 2.
    const auto free = [this](bool comparison) {
        const QString suffix = comparison ? QStringLiteral("_B") : QString();
        return figure(coCantidad + suffix) - figure(coFacturada + suffix);
    };
    addColumn(QStringLiteral("_CantidadA"), QStringLiteral("Cantidad"), false, company.FmtCantidad, plain(coCantidad));
    addColumn(QStringLiteral("_CantidadFraA"), QStringLiteral("Cantidad Facturada"), false, company.FmtCantidad,
        plain(coFacturada));
    addColumn(QStringLiteral("_CantidadSCA"), QStringLiteral("Cantidad Sin Cargo"), false, company.FmtCantidad, free);
    addColumn(
        QStringLiteral("_CantidadB"), QStringLiteral("(Ant) Cantidad "), true, company.FmtCantidad, plain(coCantidad));
    addColumn(QStringLiteral("_CantidadFraB"), QStringLiteral("(Ant) Cantidad Facturada "), true, company.FmtCantidad,
        plain(coFacturada));
    addColumn(QStringLiteral("_CantidadSCB"), QStringLiteral("(Ant) Cantidad S/C"), true, company.FmtCantidad, free);
    addColumn(QStringLiteral("_UnidadesA"), QStringLiteral("Unidades"), false, company.FmtCantidad, plain(coUnidades));
    addColumn(
        QStringLiteral("_UnidadesB"), QStringLiteral("(Ant) Unidades"), true, company.FmtCantidad, plain(coUnidades));
    addColumn(QStringLiteral("_VentasA"), QStringLiteral("Ventas"), false, company.FmtMoneda, plain(coNeto));
    addColumn(QStringLiteral("_VentasB"), QStringLiteral("(Ant) Ventas"), true, company.FmtMoneda, plain(coNeto));
    addColumn(QStringLiteral("_DtosA"), QStringLiteral("Dtos."), false, company.FmtMoneda, plain(coDtos));
    addColumn(QStringLiteral("_DtosB"), QStringLiteral("(Ant) Dtos."), true, company.FmtMoneda, plain(coDtos));
    addColumn(QStringLiteral("_CosteA"), QStringLiteral("Coste"), false, company.FmtMoneda, plain(coCoste));
    addColumn(QStringLiteral("_CosteB"), QStringLiteral("(Ant) Coste"), true, company.FmtMoneda, plain(coCoste));
    addColumn(QStringLiteral("_BenefA"), QStringLiteral("Benef. Bruto"), false, company.FmtMoneda, plain(coBeneficio));
    addColumn(
        QStringLiteral("_BenefB"), QStringLiteral("(Ant) Benef. Bruto"), true, company.FmtMoneda, plain(coBeneficio));
    addMargin(QStringLiteral("_MargenA"), QStringLiteral("Margen"), false);
    addMargin(QStringLiteral("_MargenB"), QStringLiteral("(Ant) Margen"), true);
    addDeviation(QStringLiteral("_DesvVentas"), QStringLiteral("% Desv. Importe"), 0);
    addDeviation(QStringLiteral("_DesvUnidades"), QStringLiteral("% Desv. Unidades"), 2);

    OfferStatisticColumns(*ExpressionColumns(),
        {{coCantidad, QStringLiteral("Cantidad")}, {coFacturada, QStringLiteral("Cantidad Facturada")},
            {coUnidades, QStringLiteral("Unidades")}, {coNeto, QStringLiteral("Importe Ventas")},
            {coCoste, QStringLiteral("Importe Coste")}, {coBeneficio, QStringLiteral("Beneficio")}});

    for (const char *f : {"Codigo", "Nombre"})
        DesignColumns()->Add(QLatin1String(f), QStringLiteral("Clientes"));
    for (const char *f : {"Codigo", "Nombre"})
        DesignColumns()->Add(QLatin1String(f), QStringLiteral("Productos"));
    for (const char *f : {"_CantidadA", "_UnidadesA", "_VentasA", "_CosteA", "_BenefA", "_MargenA", "_UnidadesB",
             "_VentasB", "_DesvVentas", "_DesvUnidades"})
        DesignColumns()->Add(QLatin1String(f));
    // DoSetupQuery looks these two filters up by the same table and field names and repeats their
    // texts inside the statistics subquery.
    Filters()->Add(QStringLiteral("Clientes"), QStringLiteral("Codigo"));
    Filters()->Add(QStringLiteral("Productos"), QStringLiteral("Codigo"));
}

TqrAnalisisConsumos::~TqrAnalisisConsumos() = default;

// The callback fills detail lines only and leaves the column untouched at summary levels.
// `comparison` chooses the colour and is also passed to `value`, so a teal column always asks for
// the comparison figure. addMargin and addDeviation start from this column and then replace its
// callback.
void TqrAnalisisConsumos::addColumn(const QString &name, const QString &title, bool comparison, const QString &format,
    std::function<Currency(bool comparison)> value)
{
    reports::TfwQueryReportCol *c = CalculatedColumns()->Add(name);
    c->Title()->SetCaption(title);
    c->Title()->Alignment = reports::TTextAlignment::taRightJustify;
    c->Alignment = reports::TTextAlignment::taRightJustify;
    c->ContentsType = reports::TLineContentsType::ctCurrency;
    c->Format = format;
    if (comparison)
        c->FontColor = reports::ToQColor(TColor(coTeal));
    c->OnCalcValue
        = [value = std::move(value), comparison](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
              if (level == reports::TLineSummaryLevel::slNone)
                  column.SetValueAsCurrency(value(comparison));
          };
}

// The zero callback is a filler, replaced below because a margin is also calculated at summary
// levels. addColumn returns nothing, so the new column is fetched back by its name.
void TqrAnalisisConsumos::addMargin(const QString &name, const QString &title, bool comparison)
{
    addColumn(name, title, comparison, CompanySettings(*Maker())->FmtMargen, [](bool) { return Currency(); });
    reports::TfwQueryReportCol *c = CalculatedColumns()->FindCalculated(name);
    c->RedStyle = 1;
    c->OnCalcValue = [this, comparison](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
        // The calculation kind is read again for each value, unlike the format, which is fixed
        // when the column is made.
        const int kind = CompanySettings(*Maker())->TipoCalculoMArgen;
        const int p = comparison ? 1 : 0;
        if (level == reports::TLineSummaryLevel::slNone) {
            const QString suffix = comparison ? QStringLiteral("_B") : QString();
            column.SetValueAsCurrency(MarginPercent(kind, figure(coCoste + suffix), figure(coNeto + suffix)));
        } else {
            // A summary margin comes from the summed cost (index 1) and sales (index 0), not from
            // the margins of the lines. Lines with cost 50 and cost 90, each on sales of 100, are
            // worked out as cost 140 on sales 200.
            column.SetValueAsCurrency(MarginPercent(kind, m_sums[p][1].At(int(level)), m_sums[p][0].At(int(level))));
        }
    };
}

// `sum` is the second index of m_sums. Pass 0 for sales or 2 for units: the detail branch takes
// units for 2 and sales for anything else, so with these two values the lines and their totals
// speak of the same figure.
void TqrAnalisisConsumos::addDeviation(const QString &name, const QString &title, int sum)
{
    addColumn(name, title, false, CompanySettings(*Maker())->FmtMargen, [](bool) { return Currency(); });
    reports::TfwQueryReportCol *c = CalculatedColumns()->FindCalculated(name);
    c->RedStyle = 1;
    c->Total = true;
    c->FontColor = reports::ToQColor(TColor(coNavy));
    c->OnCalcValue = [this, sum](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
        // Without a comparison period the deviations stay empty, their totals too.
        if (!m_comparing) {
            column.Filled = false;
            return;
        }
        if (level == reports::TLineSummaryLevel::slNone) {
            const QString f = sum == 2 ? coUnidades : coNeto;
            column.SetValueAsCurrency(CalcVariationPercent(figure(f), figure(f + QStringLiteral("_B"))));
        } else {
            // As with the margin, the percentage is taken from the sums: lines of 100 and 50
            // against 80 and 40 compare 150 with 120.
            column.SetValueAsCurrency(
                CalcVariationPercent(m_sums[0][sum].At(int(level)), m_sums[1][sum].At(int(level))));
        }
    };
}

// Searches the columns kept by the last DoSetupQuery, ignoring case. An unknown name, or a column
// without a field, gives zero and no error, so a misspelt name shows up as a zero amount.
Currency TqrAnalisisConsumos::figure(const QString &name) const
{
    for (const TfwQueryCol *c : m_figures)
        if (c->FieldName.compare(name, Qt::CaseInsensitive) == 0) {
            const dataset::Field *f = c->Field();
            return f ? f->AsCurrency() : Currency();
        }
    return Currency();
}

// Has to run before any line is calculated, since the callbacks depend on m_comparing and
// m_figures. The option texts are all parsed before the first join is added, so a text the parser
// refuses stops the setup with the joins still untouched.
void TqrAnalisisConsumos::DoSetupQuery(TfwQueryMaker *maker)
{
    m_comparing = !SalesOptionText(*Options(), coPeriodoB).isEmpty();
    const QString products
        = SalesReportFilterText(maker->Filters(), QStringLiteral("Productos"), QStringLiteral("Codigo"));
    const QString customers
        = SalesReportFilterText(maker->Filters(), QStringLiteral("Clientes"), QStringLiteral("Codigo"));
    // Writes the conditions of one period. Only the date option differs between the two calls; the
    // other restrictions are shared, so both periods are measured over the same kind of lines. The
    // product and customer filters go inside the subquery so that it sums only the wanted rows.
    const auto conditions = [&](const QString &periodOption) -> QString {
        QString text;
        if (SalesOptionOn(*Options(), coSoloAbonos))
            text += QStringLiteral(" AND AlbaranesVentasLin.Unidades < 0");
        text += SalesFilterCondition(m_parser, SalesOptionText(*Options(), periodOption),
            QStringLiteral("AlbaranesVentasCab.Fecha"), FilterFieldType::DateTime);
        text += SalesFilterCondition(m_parser, SalesOptionText(*Options(), coSerie),
            QStringLiteral("AlbaranesVentasCab.Serie"), FilterFieldType::SmallInt, SeriesEnumText());
        text += SalesFilterCondition(m_parser, SalesOptionText(*Options(), coCentro),
            QStringLiteral("AlbaranesVentasCab.Centro"), FilterFieldType::String);
        text += SalesFilterCondition(m_parser, SalesOptionText(*Options(), coProyecto),
            QStringLiteral("AlbaranesVentasCab.Proyecto"), FilterFieldType::String);
        text += SalesFilterCondition(
            m_parser, products, QStringLiteral("AlbaranesVentasLin.Producto"), FilterFieldType::String);
        text += SalesFilterCondition(
            m_parser, customers, QStringLiteral("AlbaranesVentasCab.VenCliente"), FilterFieldType::Integer);
        return text;
    };
    const QString a = conditions(coPeriodoA);
    const QString b = m_comparing ? conditions(coPeriodoB) : QString();
    const TSalesStatisticsSpec spec = ConsumptionStatisticsSpec(ProductFirst);
    m_statistics = SalesStatisticsText(spec, Maker()->CompanyNumber, a, m_comparing, b);

    // Statistic rows of a customer code without its row still print.
    TfwQueryJoin *join = maker->Joins().Add(
        QStringLiteral("Clientes"), QStringLiteral("Codigo"), coEstad, QStringLiteral("VenCliente"), jtRight);
    // The statistics text takes the place of a table called #ESTAD_A, which is why the next join
    // can use its Producto column.
    join->SubQuery = m_statistics;
    // From here on the joins are left joins, so a statistics row with no product, category or zone
    // row is kept with those columns null.
    maker->Joins().Add(
        coEstad, QStringLiteral("Producto"), QStringLiteral("Productos"), QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(QStringLiteral("Productos"), QStringLiteral("Categoria"), QStringLiteral("ProductosCategorias"),
        QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(QStringLiteral("Clientes"), QStringLiteral("Categoria"), QStringLiteral("ClientesCategorias"),
        QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(
        QStringLiteral("Clientes"), QStringLiteral("Zona"), QStringLiteral("Zonas"), QStringLiteral("Codigo"), jtLeft);
    // The maker's own company filter is replaced by one that also admits null. For company 3 the
    // expression is "3|NULO": a statistics row without its customer or product row has a null
    // Empresa there, and a plain test for 3 would drop it after the joins had kept it.
    maker->CompanyFilter = false;
    const QString company = QString::number(Maker()->CompanyNumber) + QStringLiteral("|NULO");
    maker->Filters().Add(QStringLiteral("Clientes"), QStringLiteral("Empresa"))->Expression = company;
    maker->Filters().Add(QStringLiteral("Productos"), QStringLiteral("Empresa"))->Expression = company;

    // figure() returns the first match, so columns left from an earlier setup would be found
    // before the new ones. The list holds plain pointers that this class does not delete.
    m_figures.clear();
    // The "_B" columns are selected even without a comparison period; the folding select still has
    // them, as the spec leaves withComparison on.
    for (const TSalesStatistic &s : spec.statistics) {
        m_figures << StatisticQueryColumn(*maker, s.name);
        m_figures << StatisticQueryColumn(*maker, s.name + QStringLiteral("_B"));
    }
}

// m_sums lives as long as the report object, so without this a second run would start from the
// totals of the first.
void TqrAnalisisConsumos::DoBeforeGenerate(reports::TLineReport *)
{
    for (auto &period : m_sums)
        for (TSalesLevelSums &s : period)
            s.Clear();
    SetTotalsOnly(SalesOptionOn(*Options(), coSoloTotales));
}

// Expects one call per detail line, as Add puts the line into all six levels at once. The order
// sales, cost, units fixes the indexes that addMargin and addDeviation read.
void TqrAnalisisConsumos::AccumulateTotals()
{
    const QString figures[3] = {coNeto, coCoste, coUnidades};
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < 3; ++i)
            m_sums[p][i].Add(figure(figures[i] + (p == 1 ? QStringLiteral("_B") : QString())));
}

// Only the given level is emptied: after a group of 150 closes at level 1, levels 2 to 5 still
// hold that 150. Level 0 is left alone, and no column reads it, since detail values come from
// figure().
void TqrAnalisisConsumos::ResetTotals(reports::TLineSummaryLevel level)
{
    if (level == reports::TLineSummaryLevel::slNone)
        return;
    for (auto &period : m_sums)
        for (TSalesLevelSums &s : period)
            s.Reset(int(level));
}

// A call that carries a band opens nothing. The column may be null, which counts as the current
// period.
void TqrAnalisisConsumos::DoDrillDown(
    reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key)
{
    if (band)
        return;
    TSalesHistoryKey history;
    if (key.typeId() == QMetaType::QVariantList || key.typeId() == QMetaType::QStringList) {
        history.Cliente = SalesKeyText(key, 0);
        history.Producto = SalesKeyText(key, 1);
    } else {
        // A key that is not a list holds just the customer. The product is then given as NULO
        // instead of being left empty.
        history.Cliente = SalesKeyText(key);
        history.Producto = QStringLiteral("NULO");
    }
    // The period is chosen by the last letter of the column name: _VentasB opens the comparison
    // period, _VentasA and _DesvVentas the current one. A new comparison column must end in B, and
    // no other column may.
    const bool comparison = column && column->Name.endsWith(u'B');
    history.Periodo = SalesOptionText(*Options(), comparison ? coPeriodoB : coPeriodoA);
    for (const QString &option : {coCentro, coProyecto, coSerie})
        history.FieldFilters << QStringList {kSalesNotes, option, SalesOptionText(*Options(), option)};
    TfwHourglass hourglass;
    OpenModuleWindow(
        ProductFirst ? QStringLiteral("TkvPR002V") : QStringLiteral("TkvVE002H"), history.ToVariant(), true);
}

} // namespace talvo::customers
