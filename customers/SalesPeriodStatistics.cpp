/*
 * Builds the period statistics of delivery-note sales: a grouped query gives one row per key and
 * period, and the report turns a key's rows into a line with a column per period found.
 * DoSetupQuery fixes the interval, date ranges and SQL for the run, then DoAfterOpenQuery reads
 * the rows once to learn which periods exist and creates their columns. For each line FilterRecord
 * fills m_first and m_second, which the column callbacks read and AccumulateTotals adds to the
 * level sums. In the comparison report m_second holds the earlier year; in the returns report it
 * holds the returns, index for index with m_first. The fold relies on one key's rows being
 * adjacent.
 */
#include "customers/SalesPeriodStatistics.h"

#include <algorithm>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwPriceCalc.h"
#include "framework/util/fwUtilsDates.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "sales/dmAlbaranesVentas.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::customers {

using reports::TPeriodInterval;

namespace {

const QString peCab = QStringLiteral("AlbaranesVentasCab");
const QString peLin = QStringLiteral("AlbaranesVentasLin");
const QString pePeriodo = QStringLiteral("Periodo");
const QString peValor = QStringLiteral("VALOR");
const QString peAbono = QStringLiteral("ABONO");
const QString peTotal = QStringLiteral("_TotalUnidades");
const QString peTotalB = QStringLiteral("_TotalUnidades_B");
const QString peDesv = QStringLiteral("_TotalDesv");
const QString peOptPeriodo = QStringLiteral("PeriodoActual");
const QString peOptMagnitud = QStringLiteral("Magnitud");
const QString peOptIntervalo = QStringLiteral("IntervaloPeriodos");
const QString peOptComparativo = QStringLiteral("Comparativo");
const QString peOptSoloTotales = QStringLiteral("SoloTotales");
const QString peReturnsFormat = QStringLiteral("##0.0%;; ;");
// Colour values have blue in the high byte and red in the low one, so 0x0000FF is red, not blue.
// ToQColor converts them where a QColor is needed.
constexpr int peTeal = 0x808000;
constexpr int peNavy = 0x800000;
constexpr int peRed = 0x0000FF;
// Limits the comparison periods kept for a run; the current periods are cut at MaxPeriods instead.
constexpr int peSlots = 160;

bool isDateSet(const QDate &d)
{
    // An invalid date and any date up to the end of 1900 count as not set, so 30.12.1899 is an
    // open end here and not a real limit.
    return d.isValid() && d.year() > 1900;
}

// The label's year moved back one year, its parts kept.
QString previousYearLabel(const QString &label)
{
    // The year is the part before the first slash, and mid() starts at the slash itself, so the
    // rest is kept with its leading zeros: "2024/03" gives 2024 - 1 and "/03", thus "2023/03".
    const qsizetype slash = label.indexOf(u'/');
    return QString::number(label.left(slash).trimmed().toInt() - 1) + label.mid(slash);
}

// SQL for the measure chosen in "Valor en". The numbers are the positions of the items added in
// the constructor, so a new or moved item must be matched here. Position 0, an unset option and an
// unknown number all give the sum of Unidades.
QString valueExpression(int magnitud)
{
    switch (magnitud) {
    case 1:
        return QStringLiteral("Sum(AlbaranesVentasLin.Cantidad)");
    case 2:
        return QStringLiteral("SUM(AlbaranesVentasLin.Importe * AlbaranesVentasCab.Cotizacion)");
    case 3:
        // Profit is the amount times Cotizacion, less unit cost times quantity, less CostePortes.
        // An Importe of 100 at rate 1, with 10 pieces costing 6 and a CostePortes of 5, gives 100
        // - 60 - 5 = 35.
        return QStringLiteral("SUM((AlbaranesVentasLin.Importe * AlbaranesVentasCab.Cotizacion) - "
                              "(AlbaranesVentasLin.PrecioCosteDL * AlbaranesVentasLin.Cantidad) - "
                              "AlbaranesVentasLin.CostePortes)");
    case 4:
        return QStringLiteral("Sum(AlbaranesVentasLin.CantAFacturar)");
    case 5:
        return QStringLiteral("Sum(AlbaranesVentasLin.Cantidad - AlbaranesVentasLin.CantAFacturar)");
    default:
        break;
    }
    return QStringLiteral("Sum(AlbaranesVentasLin.Unidades)");
}

// Sales (positive units) or returns (negative units) of the measure.
QString returnsExpression(int magnitud, bool returns)
{
    // The sign of Unidades decides the side whatever the measure is, so lines with zero units
    // enter neither sum, even if they carry an amount. Returns keep their negative sign: units of
    // 10 and -2 give 10 for sales and -2 for returns.
    QString measure = QStringLiteral("AlbaranesVentasLin.Unidades");
    if (magnitud == 1)
        measure = QStringLiteral("AlbaranesVentasLin.Cantidad");
    else if (magnitud == 2)
        measure = QStringLiteral("AlbaranesVentasLin.Importe * AlbaranesVentasCab.Cotizacion");
    return QStringLiteral("SUM(CASE WHEN AlbaranesVentasLin.Unidades ") + (returns ? u'<' : u'>')
        + QStringLiteral(" 0 THEN ") + measure + QStringLiteral(" ELSE 0 END  )");
}

QVariant optionValue(const TfwInputFields &options, const QString &name)
{
    // A missing option gives an invalid variant, which toInt() reads as 0. The returns report
    // depends on this kind of default, as it has no "Comparativo" option.
    const TfwInputField *f = options.FindField(name);
    return f ? f->GetValue() : QVariant();
}

// "Dias" of the returns report: the day's short name and "d.m.yy".
QString returnsTitle(const QString &label, TPeriodInterval interval)
{
    if (interval != TPeriodInterval::Days)
        return reports::PeriodTitle(label, interval);
    QDate from;
    QDate to;
    if (!reports::PeriodDateRange(label, interval, from, to))
        return label;
    // Qt numbers the days from Monday 1 to Sunday 7, while the list of names starts with Sunday.
    // The modulo moves Sunday from 7 to 0 and leaves the other days unchanged.
    return formatSettings().shortDayNames.value(from.dayOfWeek() % 7) + u'\n' + from.toString(QStringLiteral("d.M.yy"));
}

} // namespace

QString SalesPeriodLabel(const QDate &date, TPeriodInterval interval)
{
    return reports::PeriodKeyOfDate(date, interval);
}

QDate SalesComparisonDate(const QDate &date)
{
    return reports::PeriodYearBefore(date);
}

Currency ReturnsPercent(const Currency &sales, const Currency &returns)
{
    // Without sales there is nothing to divide by, so the result is 0 even when the period has
    // returns.
    if (sales.raw() == 0)
        return Currency();
    // Returns arrive negative and are turned positive first: for sales of 200 and returns of -50,
    // 50 is multiplied by 100 / 200 = 0.5, which gives 25.
    return (-returns).mulRoundEven(100.0 / sales.toDouble());
}

TqrSalesByPeriodBase::TqrSalesByPeriodBase(bool returns, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
    , m_returns(returns)
    , m_viewOrder(std::make_unique<TfwQueryOrder>())
{
    // The report opens its own connection, because DoSetupQuery changes a session setting on it
    // that would otherwise affect other users of a shared one. The command and the data components
    // below are all created on it.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    // The week setting belongs to this connection only.
    m_command = new TfwDBCommand(this);
    m_command->SetDBConnection(m_connection);
    Cabecera = TfwDataComponent::Create<sales::TdcAlbaranesVentasCab>(this, peCab, m_connection, context);
    Cabecera->Caption = QStringLiteral("Cabecera");
    Lineas = TfwDataComponent::Create<sales::TdcAlbaranesVentasLin>(this, peLin, m_connection, context);
    Lineas->Caption = QStringLiteral("Líneas");
    Clientes = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("Clientes"), m_connection, context);
    Productos = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("Productos"), m_connection, context);
    ProductosCategorias = TfwDataComponent::Create<TdcProductosCategorias>(
        this, QStringLiteral("ProductosCategorias"), m_connection, context);
    ClientesCategorias = TfwDataComponent::Create<TdcClientesCategorias>(
        this, QStringLiteral("ClientesCategorias"), m_connection, context);
    Zonas = TfwDataComponent::Create<TdcZonas>(this, QStringLiteral("Zonas"), m_connection, context);
    for (TfwDataComponent *dc : std::initializer_list<TfwDataComponent *> {
             Cabecera, Lineas, Clientes, Productos, ProductosCategorias, ClientesCategorias, Zonas})
        GetSources().Add(dc);
    UseFilterRecord = true;

    ListPeriodNames(Options()->Add(QStringLiteral("Periodo"), peOptPeriodo, TfwInputField::vtText)->GetItems());
    TfwInputField *magnitud = Options()->Add(QStringLiteral("Valor en"), peOptMagnitud, TfwInputField::vtList);
    // The order of the items is the numbering that valueExpression and returnsExpression test. The
    // returns report stops at "Importe", the last measure returnsExpression has a case for.
    magnitud->GetItems() << QStringLiteral("Unidades") << QStringLiteral("Cantidad") << QStringLiteral("Importe");
    if (!returns)
        magnitud->GetItems() << QStringLiteral("Beneficio") << QStringLiteral("Cantidad Facturada")
                             << QStringLiteral("Cantidad Sin Cargo");
    TfwInputField *intervalo
        = Options()->Add(QStringLiteral("Intervalo Periodos"), peOptIntervalo, TfwInputField::vtList);
    // The position is cast to TPeriodInterval in DoSetupQuery, so the items must stay in the order
    // of that enumeration. The default, 2, is "Meses".
    intervalo->GetItems() << QStringLiteral("Dias") << QStringLiteral("Semanas") << QStringLiteral("Meses")
                          << QStringLiteral("Trimestres") << QStringLiteral("Años");
    intervalo->SetValue(2);
    if (!returns) {
        TfwInputField *comparativo
            = Options()->Add(QStringLiteral("Comparativo"), peOptComparativo, TfwInputField::vtList);
        comparativo->GetItems() << QStringLiteral("No") << QStringLiteral("Si");
        // Position 1 is "Si", so the comparison is on by default; comparing() tests for this same
        // number.
        comparativo->SetValue(1);
    }
    Options()->Add(QStringLiteral("Solo Totales"), peOptSoloTotales, TfwInputField::vtBoolean)->SetValue(false);

    const QString title = returns ? QStringLiteral("Ventas\nTotal") : QStringLiteral("Total");
    reports::TfwQueryReportCol *total = CalculatedColumns()->Add(peTotal);
    total->Title()->SetCaption(title);
    total->ContentsType = reports::TLineContentsType::ctCurrency;
    total->Alignment = reports::TTextAlignment::taRightJustify;
    total->Width = 120;
    // Only the line itself is calculated here. On a total level the callback leaves the column's
    // value as it is.
    total->OnCalcValue = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
        if (level == reports::TLineSummaryLevel::slNone)
            column.SetValueAsCurrency(sumOf(m_first));
    };
    // The design column carries the same name as the calculated one. DoAfterOpenQuery looks it up
    // by that name and takes its width, format, colour and total flag as the model for the period
    // columns.
    reports::TfwQueryReportCol *design = DesignColumns()->Add(peTotal);
    design->Title()->SetCaption(title);
    design->Width = 120;
    design->Total = true;
    // Sets the key column for the first time; without this call the report would have no key until
    // a caller chose one.
    SetByCustomer(false);
}

TqrSalesByPeriodBase::~TqrSalesByPeriodBase() = default;

void TqrSalesByPeriodBase::SetByCustomer(bool byCustomer)
{
    // The flag must change before the key is added, since keyTable() and keyField() read it. The
    // old key is cleared so that lines are not split by both product and customer. Call this
    // before the query is set up, because DoSetupQuery builds its columns and grouping from the
    // same two methods.
    m_byCustomer = byCustomer;
    GetKeyCols().Clear();
    GetKeyCols().Add(keyTable(), keyField());
}

QString TqrSalesByPeriodBase::keyTable() const
{
    return m_byCustomer ? peCab : peLin;
}

QString TqrSalesByPeriodBase::keyField() const
{
    return m_byCustomer ? QStringLiteral("VenCliente") : QStringLiteral("Producto");
}

bool TqrSalesByPeriodBase::comparing() const
{
    return !m_returns && optionValue(*Options(), peOptComparativo).toInt() == 1;
}

Currency TqrSalesByPeriodBase::sumOf(const QList<Period> &periods)
{
    Currency sum;
    for (const Period &p : periods)
        sum += p.value;
    return sum;
}

// Exact search by label; -1 means the period is not in the list, and callers must test for it
// before indexing. With at most 160 entries a linear search is enough.
int TqrSalesByPeriodBase::indexOf(const QList<Period> &periods, const QString &label)
{
    for (int i = 0; i < periods.size(); ++i)
        if (periods.at(i).label == label)
            return i;
    return -1;
}

QStringList TqrSalesByPeriodBase::PeriodLabels() const
{
    QStringList labels;
    for (const Period &p : m_first)
        labels << p.label;
    return labels;
}

QStringList TqrSalesByPeriodBase::ComparisonLabels() const
{
    QStringList labels;
    // In the returns report m_second holds the returns of the current periods under labels ending
    // in "_2", which are not comparison periods, so the list stays empty.
    if (!m_returns)
        for (const Period &p : m_second)
            labels << p.label;
    return labels;
}

void TqrSalesByPeriodBase::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->SetConnection(m_connection);
    // Makes Monday the first day of the week for this session. It must run on the connection that
    // later runs the query, and before it, or week periods could be cut on another day.
    m_command->SetCommandText(QStringLiteral("SET DATEFIRST 1"));
    m_command->Execute();
    DrillDownColumns()->Clear();
    DrillDownColumns()->Add(keyTable(), keyField());
    const int intervalo = optionValue(*Options(), peOptIntervalo).toInt();
    // A value outside 0 to 4 falls back to months rather than being cast to an interval that does
    // not exist.
    m_interval = intervalo >= 0 && intervalo <= 4 ? TPeriodInterval(intervalo) : TPeriodInterval::Months;
    // The choice is stored for the run, so that the columns and the row fold still agree with the
    // query if the option is changed afterwards.
    m_comparing = comparing();
    const reports::TPeriodRanges ranges
        = reports::PeriodRangesOf(SalesOptionText(*Options(), peOptPeriodo), m_comparing);
    // The ranges are kept because DoAfterOpenQuery uses them to split current from earlier periods
    // and DrillDownRange turns them into the period of a click.
    m_from = ranges.from;
    m_to = ranges.to;
    m_compFrom = ranges.compFrom;
    m_compTo = ranges.compTo;
    // The period option replaces a date filter already present. Its text is cleared first, so an
    // option that yields no filter leaves the dates unrestricted instead of keeping the range of
    // the last run. An existing filter is reused, so Fecha is not filtered twice.
    TfwQueryFilter *fecha = maker->Filters().Find(peCab, QStringLiteral("Fecha"));
    if (fecha)
        fecha->Expression.clear();
    if (!ranges.filter.isEmpty()) {
        if (!fecha)
            fecha = maker->Filters().Add(peCab, QStringLiteral("Fecha"));
        fecha->Expression = ranges.filter;
    }

    const int magnitud = optionValue(*Options(), peOptMagnitud).toInt();
    if (m_returns) {
        // Sales and returns come back as two sums on the same row, which lets FilterRecord store
        // both under one period index.
        maker->Cols()
            .AddExpression(peValor, returnsExpression(magnitud, false), peValor, FilterFieldType::BCD)
            ->Aggregate
            = true;
        maker->Cols()
            .AddExpression(peAbono, returnsExpression(magnitud, true), peAbono, FilterFieldType::BCD)
            ->Aggregate
            = true;
    } else {
        maker->Cols().AddExpression(peValor, valueExpression(magnitud), peValor, FilterFieldType::BCD)->Aggregate
            = true;
    }
    // FilterRecord needs the key in each row to see where a line ends, so it is added when the
    // chosen columns do not include it.
    if (!maker->Cols().Find(keyTable(), keyField()))
        maker->Cols().Add(keyTable(), keyField());
    const QString period = reports::PeriodExpression(m_interval, QStringLiteral("AlbaranesVentasCab.Fecha"));
    maker->Cols().AddExpression(pePeriodo, period, pePeriodo);

    // Left joins keep the sales of a customer or product that has no master record, category or
    // zone; an inner join would drop their amounts from the totals.
    maker->Joins().Add(peCab, QStringLiteral("Numero"), peLin, QStringLiteral("Numero"), jtLeft);
    maker->Joins().Add(
        peCab, QStringLiteral("VenCliente"), QStringLiteral("Clientes"), QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(
        peLin, QStringLiteral("Producto"), QStringLiteral("Productos"), QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(QStringLiteral("Productos"), QStringLiteral("Categoria"), QStringLiteral("ProductosCategorias"),
        QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(QStringLiteral("Clientes"), QStringLiteral("Categoria"), QStringLiteral("ClientesCategorias"),
        QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(
        QStringLiteral("Clientes"), QStringLiteral("Zona"), QStringLiteral("Zonas"), QStringLiteral("Codigo"), jtLeft);

    // A key's rows must come one after another to make its line.
    reports::GroupPeriodRowsByLine(*maker, *GroupBy(), keyTable(), keyField(), pePeriodo, period, *m_viewOrder);
}

reports::TfwQueryReportCol *TqrSalesByPeriodBase::addRunColumn(
    const QString &name, const QString &title, int width, const QString &format, QColor font, TColor background)
{
    reports::TfwQueryReportCol *c = FixedColumns()->Add(name);
    c->Title()->SetCaption(title);
    c->ContentsType = reports::TLineContentsType::ctCurrency;
    c->Alignment = reports::TTextAlignment::taRightJustify;
    c->Width = width;
    c->Format = format;
    c->Color = background;
    c->FontColor = font;
    return c;
}

void TqrSalesByPeriodBase::DoAfterOpenQuery(TfwQueryMaker *maker)
{
    // The grouping put its own sort order on the maker for the query. Once the rows are open, the
    // order saved in m_viewOrder is put back.
    maker->Order().Assign(*m_viewOrder);
    // The period columns depend on the data, so those of the previous run are removed before new
    // ones are made. This happens ahead of the early return, so an empty result leaves no old
    // columns or labels behind.
    FixedColumns()->clear();
    m_first.clear();
    m_second.clear();
    ColumnLook look;
    for (int i = 0; i < DesignColumns()->Count(); ++i) {
        const reports::TfwQueryReportCol *c = DesignColumns()->GetItem(i);
        if (c->FieldName == peTotal) {
            // A width of 0 becomes 96. If the view has no total column, shown stays false: the
            // period columns then use the default width with no format or totals, and the extra
            // total columns are left out.
            look = {c->Width > 0 ? c->Width : 96, c->Total, c->Format, c->Color, true};
            break;
        }
    }
    dataset::DataSet *rows = maker->QueryData();
    dataset::Field *periodo = rows ? rows->FindField(pePeriodo) : nullptr;
    if (!periodo || rows->IsEmpty())
        return;

    QStringList keys;
    // The first pass only gathers the period of each row, since the columns must exist before any
    // line is filled. The First() after it is essential: FilterRecord reads on from the current
    // row.
    for (rows->First(); !rows->Eof(); rows->Next())
        keys << periodo->AsString();
    rows->First();
    // The earlier range takes part in the split only if the comparison is on and both its ends are
    // set.
    const bool ranged = m_comparing && isDateSet(m_compFrom) && isDateSet(m_compTo);
    auto [current, comparison] = reports::SplitPeriodKeys(keys, m_interval, ranged, m_from, m_to, m_compFrom, m_compTo);
    // Periods beyond the limit get no entry, so FilterRecord finds no index for their rows and
    // they are missing from the line totals as well.
    if (current.size() > MaxPeriods)
        current.resize(MaxPeriods);
    if (comparison.size() > peSlots)
        comparison.resize(peSlots);
    for (const QString &l : current)
        m_first.push_back({l, Currency()});
    if (m_returns) {
        // One returns entry is made for each sales entry, in the same order. FilterRecord relies
        // on this when it uses the index found in m_first for m_second.
        for (const QString &l : current)
            m_second.push_back({l + QStringLiteral("_2"), Currency()});
        buildReturnsColumns(look);
    } else {
        for (const QString &l : comparison)
            m_second.push_back({l, Currency()});
        buildComparisonColumns(look);
    }
}

void TqrSalesByPeriodBase::buildComparisonColumns(const ColumnLook &look)
{
    const QColor teal = reports::ToQColor(TColor(peTeal));
    const QString format = look.shown ? look.format : QString();
    const auto modelled = [&look](reports::TfwQueryReportCol *c) {
        // The period columns are totalled only when the model column is shown and is itself
        // totalled.
        c->Total = look.shown && look.total;
        return c;
    };
    if (m_comparing && look.shown && !m_first.isEmpty()) {
        modelled(addRunColumn(peTotalB, QStringLiteral("(Ant)\nTotal"), look.width, format, teal, look.color))
            ->OnCalcValue
            = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
                  if (level == reports::TLineSummaryLevel::slNone)
                      column.SetValueAsCurrency(sumOf(m_second));
              };
        reports::TfwQueryReportCol *desv = modelled(addRunColumn(peDesv, QStringLiteral("% Desvio"), 60,
            CompanySettings(*Maker())->FmtMargen, reports::ToQColor(TColor(peNavy)), look.color));
        desv->RedStyle = 1;
        desv->OnCalcValue = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
            // The deviation on a total line is worked out from the accumulated sums of that level,
            // because the percentages of single lines cannot be added up.
            if (level == reports::TLineSummaryLevel::slNone)
                column.SetValueAsCurrency(CalcVariationPercent(sumOf(m_first), sumOf(m_second)));
            else
                column.SetValueAsCurrency(
                    CalcVariationPercent(m_firstSums.At(int(level)), m_secondSums.At(int(level))));
        };
    }
    const int width = look.shown ? look.width : 96;
    for (const Period &p : m_first) {
        const QString name = reports::PeriodColumnName(p.label, m_interval);
        reports::TfwQueryReportCol *c = modelled(addRunColumn(
            name, reports::PeriodTitle(p.label, m_interval), width, format, QColor(Qt::black), TColor(0xFFFFFF)));
        c->Tag = 1;
        // The name is captured by value, as the loop variable is gone when the callback runs. The
        // entry is looked up again on each call and 0 is shown if it is absent; total levels keep
        // the value the column already has.
        c->OnCalcValue = [this, name](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
            if (level != reports::TLineSummaryLevel::slNone)
                return;
            const int i = indexOf(m_first, name);
            column.SetValueAsCurrency(i >= 0 ? m_first.at(i).value : Currency());
        };
        if (!m_comparing)
            continue;
        // The earlier column is derived from the current label, not taken from m_second, so it
        // stands beside its period even if there were no sales a year before; it then shows 0.
        const QString previous = reports::PeriodColumnName(previousYearLabel(p.label), m_interval);
        reports::TfwQueryReportCol *b = modelled(
            addRunColumn(previous, reports::PeriodTitle(previous, m_interval), width, format, teal, TColor(0xFFFFFF)));
        b->Tag = 2;
        b->OnCalcValue = [this, previous](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
            if (level != reports::TLineSummaryLevel::slNone)
                return;
            const int i = indexOf(m_second, previous);
            column.SetValueAsCurrency(i >= 0 ? m_second.at(i).value : Currency());
        };
    }
}

void TqrSalesByPeriodBase::buildReturnsColumns(const ColumnLook &look)
{
    const QColor red = reports::ToQColor(TColor(peRed));
    const QColor teal = reports::ToQColor(TColor(peTeal));
    const QString format = look.shown ? look.format : QString();
    const auto modelled = [&look](reports::TfwQueryReportCol *c) {
        c->Total = look.shown && look.total;
        return c;
    };
    if (look.shown && !m_first.isEmpty()) {
        modelled(addRunColumn(peTotalB, QStringLiteral(" "), look.width, format, red, look.color))->OnCalcValue
            = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
                  if (level == reports::TLineSummaryLevel::slNone)
                      column.SetValueAsCurrency(sumOf(m_second));
              };
        modelled(addRunColumn(peDesv, QStringLiteral(" "), 50, peReturnsFormat, teal, look.color))->OnCalcValue =
            [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
                // At a total level the percentage comes from the sums of both sides. Two lines
                // with sales of 200 and 100 and returns of -50 and 0 show 25 and 0, and their
                // total is 50 / 300, about 16.67, not 25.
                if (level == reports::TLineSummaryLevel::slNone)
                    column.SetValueAsCurrency(ReturnsPercent(sumOf(m_first), sumOf(m_second)));
                else
                    column.SetValueAsCurrency(ReturnsPercent(m_firstSums.At(int(level)), m_secondSums.At(int(level))));
            };
    }
    const int width = look.shown ? look.width : 96;
    // The total line's sales and returns of the period, filled left of its
    // percentage.
    auto lastTotals = std::make_shared<std::pair<Currency, Currency>>();
    // Each period gives three columns in a fixed order: sales, returns, percentage. On a total
    // line the first two callbacks store their totals in the shared pair and the third reads them,
    // so the order must not change. One pair is enough because each period overwrites it before
    // its own percentage is calculated.
    for (int i = 0; i < m_first.size(); ++i) {
        const QString label = m_first.at(i).label;
        const QString name = reports::PeriodColumnName(label, m_interval);
        // The colour changes with the period and not with the column, so the three columns of a
        // period read as one block.
        const TColor background = TColor(i % 2 == 0 ? 0xFFFFE1 : 0xF3E9E9);
        reports::TfwQueryReportCol *sales = modelled(
            addRunColumn(name, returnsTitle(label, m_interval), width, format, QColor(Qt::black), background));
        sales->Tag = 1;
        sales->OnCalcValue
            = [this, name, lastTotals](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
                  if (level != reports::TLineSummaryLevel::slNone) {
                      lastTotals->first = column.ValueCurrency();
                      return;
                  }
                  const int k = indexOf(m_first, name);
                  column.SetValueAsCurrency(k >= 0 ? m_first.at(k).value : Currency());
              };
        reports::TfwQueryReportCol *returns
            = modelled(addRunColumn(name + QStringLiteral("_2"), QStringLiteral(" "), width, format, red, background));
        returns->Tag = 2;
        returns->OnCalcValue
            = [this, name, lastTotals](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
                  if (level != reports::TLineSummaryLevel::slNone) {
                      lastTotals->second = column.ValueCurrency();
                      return;
                  }
                  const int k = indexOf(m_second, name + QStringLiteral("_2"));
                  column.SetValueAsCurrency(k >= 0 ? m_second.at(k).value : Currency());
              };
        reports::TfwQueryReportCol *percent = modelled(
            addRunColumn(name + QStringLiteral("_3"), QStringLiteral(" "), width, peReturnsFormat, teal, background));
        percent->Tag = 3;
        percent->OnCalcValue = [this, name, lastTotals](
                                   reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
            if (level != reports::TLineSummaryLevel::slNone) {
                column.SetValueAsCurrency(ReturnsPercent(lastTotals->first, lastTotals->second));
                return;
            }
            const int s = indexOf(m_first, name);
            const int r = indexOf(m_second, name + QStringLiteral("_2"));
            column.SetValueAsCurrency(
                ReturnsPercent(s >= 0 ? m_first.at(s).value : Currency(), r >= 0 ? m_second.at(r).value : Currency()));
        };
    }
}

void TqrSalesByPeriodBase::DoBeforeGenerate(reports::TLineReport *)
{
    SetTotalsOnly(SalesOptionOn(*Options(), peOptSoloTotales));
    // The level sums live as long as the report object, so they are emptied here or a second run
    // would start with the totals of the first.
    m_firstSums.Clear();
    m_secondSums.Clear();
}

void TqrSalesByPeriodBase::FilterRecord(const QVariant &keyValues, bool &reject)
{
    reject = false;
    // m_first and m_second hold a single line at a time. Without this reset, a period in which the
    // new key has no row would still show the value of the previous line.
    for (Period &p : m_first)
        p.value = Currency();
    for (Period &p : m_second)
        p.value = Currency();
    dataset::DataSet *rows = Maker()->QueryData();
    dataset::Field *key = rows->FindField(keyField());
    dataset::Field *periodo = rows->FindField(pePeriodo);
    dataset::Field *valor = rows->FindField(peValor);
    dataset::Field *abono = m_returns ? rows->FindField(peAbono) : nullptr;
    // Without the needed fields the line stays at zero and the cursor is not moved.
    if (!key || !periodo || !valor)
        return;
    const QString current = SalesKeyText(keyValues);
    // Reads on from the current row until the key changes. With rows A 2024/01 10, A 2024/02 5 and
    // B 2024/01 7, line A gets 10 and 5, the loop stops on B, and Prior() returns to A's second
    // row, so the report's own step forward reaches B. At the end of the data there is no step
    // back.
    while (!rows->Eof()) {
        if (key->AsString().trimmed() != current) {
            // The next line starts at this row.
            rows->Prior();
            break;
        }
        const QString label = periodo->AsString();
        const Currency v = valor->AsCurrency();
        const int i = indexOf(m_first, label);
        // Values are added, not assigned, so several rows for the same key and period are summed.
        if (i >= 0)
            m_first[i].value += v;
        if (m_returns) {
            // The index is that of the sales entry, valid because the two lists run in parallel
            // here.
            if (i >= 0 && abono && !abono->IsNull())
                m_second[i].value += abono->AsCurrency();
        } else if (m_comparing) {
            // The earlier list is searched whether or not the label was found in m_first, so a row
            // whose period lies in both ranges counts on both sides.
            if (const int k = indexOf(m_second, label); k >= 0)
                m_second[k].value += v;
        }
        rows->Next();
    }
}

void TqrSalesByPeriodBase::AccumulateTotals()
{
    // Uses the values FilterRecord left for the current line, so it must run before the next line
    // is read. These sums serve the percentage columns on total lines.
    m_firstSums.Add(sumOf(m_first));
    m_secondSums.Add(sumOf(m_second));
}

void TqrSalesByPeriodBase::ResetTotals(reports::TLineSummaryLevel level)
{
    // slNone stands for the line itself, which has no accumulated sum to reset.
    if (level == reports::TLineSummaryLevel::slNone)
        return;
    m_firstSums.Reset(int(level));
    m_secondSums.Reset(int(level));
}

QString TqrSalesByPeriodBase::DrillDownRange(const QString &columnName) const
{
    QDate from = m_from;
    QDate to = m_to;
    // In the comparison report this column totals the earlier year and opens that range. In the
    // returns report it totals returns of the current periods, so the current range stays.
    if (columnName == peTotalB && !m_returns) {
        from = m_compFrom;
        to = m_compTo;
    } else if (columnName != peTotal && columnName != peTotalB && columnName != peDesv && !columnName.isEmpty()) {
        // The suffixes "_2" and "_3" are cut off, so "2024/03_3" opens the same period as
        // "2024/03". The total columns begin with an underscore and would leave an empty label,
        // hence the test above. A label that cannot be read as a period keeps the whole range.
        const QString label = columnName.section(u'_', 0, 0);
        QDate f;
        QDate t;
        if (reports::PeriodDateRange(label, m_interval, f, t)) {
            from = f;
            to = t;
        }
    }
    // One open end is enough to return an empty text; a half-open range is not written.
    if (!isDateSet(from) || !isDateSet(to))
        return QString();
    return DateToStr(from) + QStringLiteral("..") + DateToStr(to);
}

void TqrSalesByPeriodBase::DoDrillDown(
    reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key)
{
    // A click on a band, as opposed to a line, has no single product or customer to open.
    if (band)
        return;
    TfwHourglass hourglass;
    const QString code = SalesKeyText(key);
    TSalesHistoryKey history;
    history.Periodo = DrillDownRange(column ? column->Name : QString());
    if (m_byCustomer) {
        bool numeric = false;
        const int customer = code.toInt(&numeric);
        // The number is converted and written again, which drops leading zeros: "0042" becomes
        // "42". A key that is not a number is sent as "0".
        history.Cliente = numeric ? QString::number(customer) : QStringLiteral("0");
    } else {
        history.Producto = code.isEmpty() ? QStringLiteral("NULO") : code;
    }
    for (const auto &f : *Filters()) {
        // Raw filters and those without an expression are not handed on to the history window.
        if (f->Raw || f->Expression.trimmed().isEmpty())
            continue;
        const QString field = f->FieldName;
        if (field.compare(QStringLiteral("VenCliente"), Qt::CaseInsensitive) == 0
            || field.compare(QStringLiteral("Producto"), Qt::CaseInsensitive) == 0
            || field.compare(QStringLiteral("Fecha"), Qt::CaseInsensitive) == 0)
            continue;
        history.FieldFilters << QStringList {f->TableName, f->FieldName, f->Expression};
    }
    OpenModuleWindow(
        m_byCustomer ? QStringLiteral("TkvVE002H") : QStringLiteral("TkvPR002V"), history.ToVariant(), true);
}

namespace kvVE505 {

// The false chooses the comparison report: the base constructor then adds the three further
// measures and the "Comparativo" option. Lines are products until SetByCustomer(true) is called.
TqrEstadistica::TqrEstadistica(const TfwContext &context, QObject *owner)
    : TqrSalesByPeriodBase(false, context, owner)
{
}

} // namespace kvVE505

namespace kvVE507 {

// The true chooses the returns report, in which m_second holds returns and comparing() is false
// for the whole life of the object.
TqrEstadistica::TqrEstadistica(const TfwContext &context, QObject *owner)
    : TqrSalesByPeriodBase(true, context, owner)
{
}

} // namespace kvVE507

} // namespace talvo::customers
