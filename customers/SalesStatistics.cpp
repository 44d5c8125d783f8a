/*
 * Sums delivery-note sales per customer or per product in a grouped subquery, joins it to the
 * master table and prints it as a line report with an optional comparison period.
 * BuildStatisticsText reads the options and sets m_comparing, on which the later steps depend;
 * DoSetupQuery then joins the subquery and collects its query columns in m_figures. The column
 * handlers set up by the add functions take their row values from there through figure(). Amounts
 * are set only on detail rows, while margins and variations are worked out again at summary levels
 * from m_sums, which AccumulateTotals feeds and ResetTotals empties. The two derived classes add
 * only their tables, keys and column layout.
 */
#include "customers/SalesStatistics.h"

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
#include "sales/dmAlbaranesVentas.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/Routines.h"

namespace talvo::customers {

namespace {

// Name under which the statistics subquery is joined to the master table in DoSetupQuery.
const QString stEstad = QStringLiteral("#ESTAD_A");
// These keys register the options in the constructor and read them back later, so both sides must
// use the same constant. Serie and Centro also serve as field names in the drill-down filters.
const QString stSerie = QStringLiteral("Serie");
const QString stCentro = QStringLiteral("Centro");
const QString stPeriodoA = QStringLiteral("PeriodoActual");
const QString stPeriodoB = QStringLiteral("PeriodoAnterior");
const QString stSoloConMov = QStringLiteral("SoloConMov");
const QString stSoloTotales = QStringLiteral("SoloTotales");
// TColor keeps blue in the high byte, so 0x800000 is a dark blue; read as RGB it would be a dark
// red.
constexpr int stNavy = 0x800000;

// The statistics that are also totalled in m_sums. The same text names the SQL result and is
// looked up by figure(); the comparison period's value has the same name with _B appended.
const QString stNeto = QStringLiteral("CAL_IMPORTE_NETO_DL");
const QString stCoste = QStringLiteral("CAL_COSTE_DL");
const QString stUnidades = QStringLiteral("CAL_UNIDADES");

// Amount statistics shared by both reports. Line amounts are multiplied by the note's Cotizacion,
// the cost price is not, and CostePortes is added once per line, not per unit. A line with Importe
// 100, Cotizacion 1.1, cost price 30, Cantidad 2 and CostePortes 5 gives net 110, cost 65 and
// profit 45.
QList<TSalesStatistic> statAmountStatistics()
{
    return {
        {stNeto, QStringLiteral("SUM(AlbaranesVentasLin.Importe * AlbaranesVentasCab.Cotizacion)")},
        {QStringLiteral("CAL_IMPORTE_DTOS_DL"),
            QStringLiteral("SUM(AlbaranesVentasLin.ImporteDtos * AlbaranesVentasCab.Cotizacion)")},
        {stCoste,
            QStringLiteral("SUM((AlbaranesVentasLin.PrecioCosteDL * AlbaranesVentasLin.Cantidad) + "
                           "AlbaranesVentasLin.CostePortes)")},
        {QStringLiteral("CAL_BENEFICIO_DL"),
            QStringLiteral("SUM((AlbaranesVentasLin.Importe * AlbaranesVentasCab.Cotizacion) - "
                           "(AlbaranesVentasLin.PrecioCosteDL * AlbaranesVentasLin.Cantidad) - "
                           "(AlbaranesVentasLin.CostePortes))")},
    };
}

} // namespace

// The inner grouping needs the table prefix, while the outer query sees only the bare column name.
// That bare name, VenCliente, is also the field DoSetupQuery joins on, so the two must change
// together.
TSalesStatisticsSpec CustomerStatisticsSpec()
{
    TSalesStatisticsSpec spec;
    spec.keyColumns = {QStringLiteral("AlbaranesVentasCab.VenCliente")};
    spec.innerGroupBy = QStringLiteral("AlbaranesVentasCab.VenCliente");
    spec.outerKeys = QStringLiteral("VenCliente");
    spec.statistics = statAmountStatistics();
    spec.caseWord = QStringLiteral("CASE PERIODO  WHEN");
    return spec;
}

// Grouped by company and product; the bare name Producto is the join field in DoSetupQuery. Only
// this report has CAL_UNIDADES, so unit totals and unit variation have no figures in the customer
// report.
TSalesStatisticsSpec ProductStatisticsSpec()
{
    TSalesStatisticsSpec spec;
    spec.keyColumns = {QStringLiteral("AlbaranesVentasLin.Producto"), QStringLiteral("AlbaranesVentasLin.Empresa")};
    spec.innerGroupBy = QStringLiteral("AlbaranesVentasLin.Empresa, AlbaranesVentasLin.Producto");
    spec.outerKeys = QStringLiteral("Empresa, Producto");
    spec.statistics = {
        {stUnidades, QStringLiteral("SUM(AlbaranesVentasLin.Unidades)")},
        {QStringLiteral("CAL_CANTIDAD"), QStringLiteral("SUM(AlbaranesVentasLin.Cantidad)")},
        {QStringLiteral("CAL_CANTIDAD_FACTURADA"), QStringLiteral("SUM(AlbaranesVentasLin.CantAFacturar)")},
    };
    // The position of a statistic in the list does not matter to the columns, because figure()
    // finds it by name.
    spec.statistics << statAmountStatistics();
    spec.statistics << TSalesStatistic {QStringLiteral("CAL_UNIDADES_SIN_CARGO"),
        QStringLiteral("SUM((AlbaranesVentasLin.Cantidad - AlbaranesVentasLin.CantAFacturar) )")};
    spec.caseWord = QStringLiteral("CASE PERIODO  WHEN");
    return spec;
}

TqrSalesStatisticsBase::TqrSalesStatisticsBase(bool products, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
    , m_products(products)
{
    // The connection is a child of the report and is destroyed with it. It is opened before the
    // data components are created on it, and the derived constructors reach it through
    // Connection().
    m_connection = new TfwConnection(this);
    m_connection->Open();
    Cabecera = TfwDataComponent::Create<sales::TdcAlbaranesVentasCab>(this, kSalesNotes, m_connection, context);
    Lineas = TfwDataComponent::Create<sales::TdcAlbaranesVentasLin>(this, kSalesNoteLines, m_connection, context);

    // The user picks a series letter, but the column is filtered as a small integer;
    // BuildStatisticsText passes SeriesEnumText() to translate between them.
    TfwInputField *serie = Options()->Add(QStringLiteral("Serie"), stSerie, TfwInputField::vtText);
    FillSeriesLetters(&serie->GetItems());
    Options()
        ->Add(QStringLiteral("Centro"), stCentro, TfwInputField::vtText)
        ->SetLookupClass(QStringLiteral("TluCentros"));
    TfwInputField *a = Options()->Add(
        products ? QStringLiteral("Periodo Actual") : QStringLiteral("Periodo"), stPeriodoA, TfwInputField::vtText);
    ListPeriodNames(a->GetItems());
    // Left empty, this option means a run without comparison: the _B figures are not queried and
    // the comparison columns stay empty.
    TfwInputField *b = Options()->Add(QStringLiteral("Periodo a Comparar"), stPeriodoB, TfwInputField::vtText);
    ListPeriodNames(b->GetItems());
    Options()->Add(QStringLiteral("Solo con Movimiento"), stSoloConMov, TfwInputField::vtBoolean)->SetValue(true);
    Options()->Add(QStringLiteral("Solo Totales"), stSoloTotales, TfwInputField::vtBoolean)->SetValue(false);
}

TqrSalesStatisticsBase::~TqrSalesStatisticsBase() = default;

// Master table on the left side of the join with the statistics; its Codigo is matched with the
// customer or product of the sales.
QString TqrSalesStatisticsBase::keyTable() const
{
    return m_products ? QStringLiteral("Productos") : QStringLiteral("Clientes");
}

// Besides returning the text it overwrites m_comparing and m_statistics. A call outside a run
// therefore also changes what the column handlers and Comparing() go by.
QString TqrSalesStatisticsBase::BuildStatisticsText()
{
    m_comparing = !SalesOptionText(*Options(), stPeriodoB).isEmpty();
    // Turns the options into SQL conditions for one period. Centre and series are the same for
    // both periods and only the date differs, so the comparison is like for like. The pieces are
    // joined with nothing between them, so each must bring its own connecting word.
    const auto conditions = [this](const QString &periodOption) -> QString {
        const QString date = SalesFilterCondition(m_parser, SalesOptionText(*Options(), periodOption),
            QStringLiteral("AlbaranesVentasCab.Fecha"), FilterFieldType::DateTime);
        const QString centre = SalesFilterCondition(m_parser, SalesOptionText(*Options(), stCentro),
            QStringLiteral("AlbaranesVentasCab.Centro"), FilterFieldType::String);
        const QString series = SalesFilterCondition(m_parser, SalesOptionText(*Options(), stSerie),
            QStringLiteral("AlbaranesVentasCab.Serie"), FilterFieldType::SmallInt, SeriesEnumText());
        return m_products ? date + series + centre : date + centre + series;
    };
    const QString a = conditions(stPeriodoA);
    const QString b = m_comparing ? conditions(stPeriodoB) : QString();
    m_statistics = SalesStatisticsText(
        m_products ? ProductStatisticsSpec() : CustomerStatisticsSpec(), Maker()->CompanyNumber, a, m_comparing, b);
    return m_statistics;
}

// Order matters here: BuildStatisticsText has to run before the join takes m_statistics and before
// m_comparing decides on the _B columns.
void TqrSalesStatisticsBase::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->SetConnection(m_connection);
    BuildStatisticsText();
    const bool moving = SalesOptionOn(*Options(), stSoloConMov);
    // The master table is on the left and the statistics on the right. With products 1, 2 and 3
    // and sales of 2 and 9, the right join yields 2 and 9, the full join 1, 2, 3 and 9. The option
    // for rows with movement only thus selects the join type, not a filter.
    TfwQueryJoin *join = maker->Joins().Add(keyTable(), QStringLiteral("Codigo"), stEstad,
        m_products ? QStringLiteral("Producto") : QStringLiteral("VenCliente"), moving ? jtRight : jtFull);
    join->SubQuery = m_statistics;
    if (m_products) {
        maker->Joins().Add(QStringLiteral("Productos"), QStringLiteral("Categoria"),
            QStringLiteral("ProductosCategorias"), QStringLiteral("Codigo"), jtLeft);
        // Sales of a code without a product row stay, with empty product data.
        maker->CompanyFilter = false;
        // For company 3 the expression is "3|NULO": products of that company, or rows whose
        // Productos.Empresa is null, as the outer join leaves it for a code without a product row.
        maker->Filters().Add(QStringLiteral("Productos"), QStringLiteral("Empresa"))->Expression
            = QString::number(Maker()->CompanyNumber) + QStringLiteral("|NULO");
    } else {
        maker->Joins().Add(QStringLiteral("Clientes"), QStringLiteral("Categoria"),
            QStringLiteral("ClientesCategorias"), QStringLiteral("Codigo"), jtLeft);
        maker->Joins().Add(QStringLiteral("Clientes"), QStringLiteral("Zona"), QStringLiteral("Zonas"),
            QStringLiteral("Codigo"), jtLeft);
    }
    // figure() returns the first column that matches, so columns left from an earlier run would
    // hide those of this one.
    m_figures.clear();
    // This must be the same specification that BuildStatisticsText used, since each column
    // registered here refers to a result of that subquery by name.
    const TSalesStatisticsSpec spec = m_products ? ProductStatisticsSpec() : CustomerStatisticsSpec();
    for (const TSalesStatistic &s : spec.statistics)
        m_figures << StatisticQueryColumn(*maker, s.name);
    // The _B columns are asked for only when the subquery was built with a comparison period.
    if (m_comparing)
        for (const TSalesStatistic &s : spec.statistics)
            m_figures << StatisticQueryColumn(*maker, s.name + QStringLiteral("_B"));
}

// Searches by name without regard to case. Zero comes back both when no such column was
// registered, such as a _B name in a run without comparison, and when the column has no field yet.
Currency TqrSalesStatisticsBase::figure(const QString &name) const
{
    for (const TfwQueryCol *c : m_figures)
        if (c->FieldName.compare(name, Qt::CaseInsensitive) == 0) {
            const dataset::Field *f = c->Field();
            return f ? f->AsCurrency() : Currency();
        }
    return Currency();
}

// Both periods are cleared at all levels, even without a comparison, so nothing from an earlier
// run gets into the new totals.
void TqrSalesStatisticsBase::DoBeforeGenerate(reports::TLineReport *)
{
    for (auto &period : m_sums)
        for (TSalesLevelSums &s : period)
            s.Clear();
    SetTotalsOnly(SalesOptionOn(*Options(), stSoloTotales));
}

// Adds the current row to the sums from which margins and variations are worked out. The order
// net, cost, units fixes the second index of m_sums that addMargin and addVariation use; with p =
// 1 and i = 1, CAL_COSTE_DL_B goes into m_sums[1][1]. In the customer report the units sum stays
// 0, as that figure is not queried.
void TqrSalesStatisticsBase::AccumulateTotals()
{
    const QString figures[3] = {stNeto, stCoste, stUnidades};
    for (int p = 0; p < (m_comparing ? 2 : 1); ++p)
        for (int i = 0; i < 3; ++i)
            m_sums[p][i].Add(figure(figures[i] + (p == 1 ? QStringLiteral("_B") : QString())));
}

// slNone stands for the detail row, which has no sums of its own. For other levels the enum value
// is the index, the same one the handlers pass to At().
void TqrSalesStatisticsBase::ResetTotals(reports::TLineSummaryLevel level)
{
    if (level == reports::TLineSummaryLevel::slNone)
        return;
    for (auto &period : m_sums)
        for (TSalesLevelSums &s : period)
            s.Reset(int(level));
}

// Creates the calculated column and puts it in the default layout under the same name, so the
// order of the calls in the derived constructors is the order in which columns are added. Total is
// set for percentages too; their handlers then supply the summary value themselves. The caller
// must still attach OnCalcValue to the returned column.
reports::TfwQueryReportCol *TqrSalesStatisticsBase::addFixed(
    const QString &name, const QString &title, const QString &format, bool, bool percent)
{
    reports::TfwQueryReportCol *c = CalculatedColumns()->Add(name);
    c->Title()->SetCaption(title);
    c->Title()->Alignment = reports::TTextAlignment::taRightJustify;
    c->Alignment = reports::TTextAlignment::taRightJustify;
    c->ContentsType = reports::TLineContentsType::ctCurrency;
    c->Format = format;
    if (percent)
        c->RedStyle = 1;
    DesignColumns()->Add(name)->Total = true;
    return c;
}

// The handler sets a value on detail rows only. At summary levels it leaves the column as it is,
// which is enough for an amount that can simply be added up.
void TqrSalesStatisticsBase::addValue(
    const QString &name, const QString &title, const QString &statistic, bool comparison)
{
    addFixed(name, title, CompanySettings(*Maker())->FmtMoneda, comparison, false)->OnCalcValue
        = [this, statistic, comparison](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
              // Without a comparison a (B) column stays empty, its totals too.
              if (comparison && !m_comparing)
                  column.Filled = false;
              else if (level == reports::TLineSummaryLevel::slNone)
                  column.SetValueAsCurrency(figure(statistic + (comparison ? QStringLiteral("_B") : QString())));
          };
}

// Subtracts two figures of the same row and period: 10 in Cantidad less 8 in
// CAL_CANTIDAD_FACTURADA shows 2. The sum of the differences equals the difference of the sums, so
// summary levels need no calculation here.
void TqrSalesStatisticsBase::addDifference(
    const QString &name, const QString &title, const QString &minuend, const QString &subtrahend, bool comparison)
{
    addFixed(name, title, CompanySettings(*Maker())->FmtMoneda, comparison, false)->OnCalcValue
        = [this, minuend, subtrahend, comparison](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
              if (comparison && !m_comparing)
                  column.Filled = false;
              // Clearing Filled does not leave the handler, so the comparison test is repeated to
              // keep a value from being set afterwards.
              if (level != reports::TLineSummaryLevel::slNone || (comparison && !m_comparing))
                  return;
              const QString suffix = comparison ? QStringLiteral("_B") : QString();
              column.SetValueAsCurrency(figure(minuend + suffix) - figure(subtrahend + suffix));
          };
}

// Percentages cannot be added up, so summary levels start again from summed cost and net. Reckoned
// on sales, rows of net 100 with cost 50 and net 300 with cost 270 have margins of 50% and 10%;
// the total is 80 of 400, or 20%, neither their sum nor their average.
void TqrSalesStatisticsBase::addMargin(const QString &name, const QString &title, bool comparison)
{
    addFixed(name, title, CompanySettings(*Maker())->FmtMargen, comparison, true)->OnCalcValue
        = [this, comparison](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
              if (comparison && !m_comparing) {
                  column.Filled = false;
                  return;
              }
              // The way of calculating the margin is a company setting looked up on each call,
              // while the display format was taken once, when the column was created.
              const int kind = CompanySettings(*Maker())->TipoCalculoMArgen;
              const int p = comparison ? 1 : 0;
              if (level == reports::TLineSummaryLevel::slNone) {
                  const QString suffix = comparison ? QStringLiteral("_B") : QString();
                  column.SetValueAsCurrency(MarginPercent(kind, figure(stCoste + suffix), figure(stNeto + suffix)));
              } else {
                  // Cost goes in before net, as on the detail row, hence index 1 before index 0.
                  column.SetValueAsCurrency(
                      MarginPercent(kind, m_sums[p][1].At(int(level)), m_sums[p][0].At(int(level))));
              }
          };
}

// Compares the current period with the other one, in units or in net amount. It needs both
// periods, so without a comparison the column is empty at every level, totals included.
void TqrSalesStatisticsBase::addVariation(const QString &name, const QString &title, bool units)
{
    reports::TfwQueryReportCol *c = addFixed(name, title, CompanySettings(*Maker())->FmtMargen, true, true);
    c->FontColor = reports::ToQColor(TColor(stNavy));
    c->OnCalcValue = [this, units](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
        if (!m_comparing) {
            column.Filled = false;
            return;
        }
        if (level == reports::TLineSummaryLevel::slNone) {
            const QString f = units ? stUnidades : stNeto;
            column.SetValueAsCurrency(CalcVariationPercent(figure(f), figure(f + QStringLiteral("_B"))));
        } else {
            // Indexes into m_sums as AccumulateTotals fills it: 2 is units, 0 is net. The
            // percentage is taken from the sums of the level, not from those of the rows.
            const int i = units ? 2 : 0;
            column.SetValueAsCurrency(CalcVariationPercent(m_sums[0][i].At(int(level)), m_sums[1][i].At(int(level))));
        }
    };
}

// Opens the sales history behind a detail row with the period, centre and series of the report.
// Clicks that come with a band are ignored.
void TqrSalesStatisticsBase::DoDrillDown(
    reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key)
{
    if (band)
        return;
    // The period is chosen by the last letter of the column name: _VentasB opens the comparison
    // period, while _VentasA, _DesvVentas or no column at all opens the current one. A new
    // comparison column must therefore end in a capital B, and no other column may.
    const bool comparison = column && column->Name.endsWith(u'B');
    TSalesHistoryKey history;
    history.Periodo = SalesOptionText(*Options(), comparison ? stPeriodoB : stPeriodoA);
    const QString code = SalesKeyText(key);
    // A sale whose code has no product row arrives with an empty key, because Productos.Codigo is
    // null there. NULO asks the history for such lines instead of leaving the product
    // unrestricted.
    if (m_products)
        history.Producto = code.isEmpty() ? QStringLiteral("NULO") : code;
    else
        history.Cliente = code;
    // Each entry is table, field and value. The option constants stand in for the field names, so
    // renaming an option key would also break this filter.
    history.FieldFilters << QStringList {kSalesNotes, stCentro, SalesOptionText(*Options(), stCentro)};
    history.FieldFilters << QStringList {kSalesNotes, stSerie, SalesOptionText(*Options(), stSerie)};
    TfwHourglass hourglass;
    OpenModuleWindow(m_products ? QStringLiteral("TkvPR002V") : QStringLiteral("TkvVE002H"), history.ToVariant(), true);
}

TqrEstadisticasClientes::TqrEstadisticasClientes(const TfwContext &context, QObject *owner)
    : TqrSalesStatisticsBase(false, context, owner)
{
    // The component names are the table names used in the joins of DoSetupQuery and must stay the
    // same as those.
    Clientes = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("Clientes"), Connection(), context);
    ClientesCategorias = TfwDataComponent::Create<TdcClientesCategorias>(
        this, QStringLiteral("ClientesCategorias"), Connection(), context);
    Zonas = TfwDataComponent::Create<TdcZonas>(this, QStringLiteral("Zonas"), Connection(), context);
    for (TfwDataComponent *dc : std::initializer_list<TfwDataComponent *> {Clientes, ClientesCategorias, Zonas})
        GetSources().Add(dc);
    GetKeyCols().Add(QStringLiteral("Clientes"), QStringLiteral("Codigo"));
    DrillDownColumns()->Add(QStringLiteral("Clientes"), QStringLiteral("Codigo"));
    // Only current-period names are offered for expressions; the _B figures exist only in runs
    // with a comparison.
    OfferStatisticColumns(*ExpressionColumns(),
        {{stNeto, QStringLiteral("Ventas")}, {stCoste, QStringLiteral("Coste")},
            {QStringLiteral("CAL_BENEFICIO_DL"), QStringLiteral("Beneficio")}});
    DesignTitle << QStringLiteral("Ventas Clientes");
    DesignColumns()->Add(QStringLiteral("Codigo"), QStringLiteral("Clientes"));
    DesignColumns()->Add(QStringLiteral("Nombre"), QStringLiteral("Clientes"));
    // Names ending in A and B form pairs for the two periods, and DoDrillDown relies on that
    // ending.
    addValue(QStringLiteral("_VentasA"), QStringLiteral("Ventas"), stNeto, false);
    addValue(QStringLiteral("_VentasB"), QStringLiteral("(Ant) Ventas"), stNeto, true);
    addVariation(QStringLiteral("_DesvVentas"), QStringLiteral("% Desv. Ventas"), false);
    addValue(QStringLiteral("_DtosA"), QStringLiteral("Dtos."), QStringLiteral("CAL_IMPORTE_DTOS_DL"), false);
    addValue(QStringLiteral("_DtosB"), QStringLiteral("(Ant) Dtos."), QStringLiteral("CAL_IMPORTE_DTOS_DL"), true);
    addValue(QStringLiteral("_CosteA"), QStringLiteral("Coste"), stCoste, false);
    addValue(QStringLiteral("_CosteB"), QStringLiteral("(Ant) Coste"), stCoste, true);
    addValue(QStringLiteral("_BenefA"), QStringLiteral("Benef. Bruto"), QStringLiteral("CAL_BENEFICIO_DL"), false);
    addValue(QStringLiteral("_BenefB"), QStringLiteral("(Ant) Benef. Bruto"), QStringLiteral("CAL_BENEFICIO_DL"), true);
    addMargin(QStringLiteral("_MargenA"), QStringLiteral("% Margen"), false);
    addMargin(QStringLiteral("_MargenB"), QStringLiteral("(Ant) % Margen"), true);
}

TqrEstadisticasProductos::TqrEstadisticasProductos(const TfwContext &context, QObject *owner)
    : TqrSalesStatisticsBase(true, context, owner)
{
    // Only two tables are needed here: DoSetupQuery joins no zones for products, and the sales
    // themselves come in through the subquery.
    Productos = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("Productos"), Connection(), context);
    ProductosCategorias = TfwDataComponent::Create<TdcProductosCategorias>(
        this, QStringLiteral("ProductosCategorias"), Connection(), context);
    GetSources().Add(Productos);
    GetSources().Add(ProductosCategorias);
    GetKeyCols().Add(QStringLiteral("Productos"), QStringLiteral("Codigo"));
    DrillDownColumns()->Add(QStringLiteral("Productos"), QStringLiteral("Codigo"));
    OfferStatisticColumns(*ExpressionColumns(),
        {{stUnidades, QStringLiteral("Unidades")}, {QStringLiteral("CAL_CANTIDAD"), QStringLiteral("Cantidad")},
            {QStringLiteral("CAL_CANTIDAD_FACTURADA"), QStringLiteral("Cantidad Facturada")},
            {stNeto, QStringLiteral("Importe")}, {stCoste, QStringLiteral("Coste")},
            {QStringLiteral("CAL_BENEFICIO_DL"), QStringLiteral("Beneficio")}});
    DesignTitle << QStringLiteral("Ventas Productos");
    DesignColumns()->Add(QStringLiteral("Codigo"), QStringLiteral("Productos"));
    DesignColumns()->Add(QStringLiteral("Nombre"), QStringLiteral("Productos"));
    // These names must match the statistics in ProductStatisticsSpec; a misspelt one would raise
    // no error but show 0, as figure() does for an unknown name.
    const QString cantidad = QStringLiteral("CAL_CANTIDAD");
    const QString facturada = QStringLiteral("CAL_CANTIDAD_FACTURADA");
    const QString sinCargo = QStringLiteral("CAL_UNIDADES_SIN_CARGO");
    addValue(QStringLiteral("_VentasA"), QStringLiteral("Importe"), stNeto, false);
    addValue(QStringLiteral("_VentasB"), QStringLiteral("(Ant) Importe"), stNeto, true);
    addValue(QStringLiteral("_UnidadesA"), QStringLiteral("Unidades"), stUnidades, false);
    addValue(QStringLiteral("_UnidadesB"), QStringLiteral("(Ant) Unidades"), stUnidades, true);
    addValue(QStringLiteral("_CantidadA"), QStringLiteral("Cantidad"), cantidad, false);
    addValue(QStringLiteral("_CantidadB"), QStringLiteral("(Ant)  Cantidad"), cantidad, true);
    addValue(QStringLiteral("_CantidadFraA"), QStringLiteral("Cantidad Facturada"), facturada, false);
    addValue(QStringLiteral("_CantidadFraB"), QStringLiteral("(Ant)  Cantidad Facturada"), facturada, true);
    addDifference(QStringLiteral("_CantidadSCA"), QStringLiteral("Cantidad Sin Cargo"), cantidad, facturada, false);
    addValue(QStringLiteral("_UnidadesSCA"), QStringLiteral("Unidades Sin Cargo"), sinCargo, false);
    addValue(QStringLiteral("_UnidadesSCB"), QStringLiteral("(Ant) Unidades S/C"), sinCargo, true);
    addDifference(QStringLiteral("_CantidadSCB"), QStringLiteral("(Ant)  Cantidad S/C"), cantidad, facturada, true);
    // Neither variation column ends in B, so a drill-down from them opens the current period.
    addVariation(QStringLiteral("_DesvVentas"), QStringLiteral("% Desv. Importe"), false);
    addVariation(QStringLiteral("_DesvUnidades"), QStringLiteral("% Desv. Unidades"), true);
    addValue(QStringLiteral("_DtosA"), QStringLiteral("Dtos."), QStringLiteral("CAL_IMPORTE_DTOS_DL"), false);
    addValue(QStringLiteral("_DtosB"), QStringLiteral("(Ant)  Dtos."), QStringLiteral("CAL_IMPORTE_DTOS_DL"), true);
    addValue(QStringLiteral("_CosteA"), QStringLiteral("Coste"), stCoste, false);
    addValue(QStringLiteral("_CosteB"), QStringLiteral("(Ant)  Coste"), stCoste, true);
    addValue(QStringLiteral("_BenefA"), QStringLiteral("Benef. Bruto"), QStringLiteral("CAL_BENEFICIO_DL"), false);
    addValue(QStringLiteral("_BenefB"), QStringLiteral("(Ant) Benef. Bruto"), QStringLiteral("CAL_BENEFICIO_DL"), true);
    addMargin(QStringLiteral("_MargenA"), QStringLiteral("Margen"), false);
    addMargin(QStringLiteral("_MargenB"), QStringLiteral("(Ant) Margen"), true);
}

} // namespace talvo::customers
