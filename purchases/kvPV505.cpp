/*
 * Builds a purchase table with one line per product or supplier and one column per period,
 * optionally beside the same period a year earlier. DoSetupQuery makes the query return one value
 * per key and period; DoAfterOpenQuery scans the result to learn which periods occur and creates
 * their columns. For each line FilterRecord gathers the key's rows into m_current and
 * m_comparison, which the column callbacks read. AccumulateTotals adds those sums to m_levels for
 * the percentage on total lines. Drill-down turns the clicked column back into a date range. The
 * steps depend on each other in this order.
 */
#include "purchases/kvPV505.h"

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
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "masterdata/dmProveedores.h"
#include "platform/core/FormatDateTime.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "purchases/dmAlbaranesCompras.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::purchases {

using reports::TPeriodInterval;

namespace {

const QString k505Cab = QStringLiteral("AlbaranesComprasCab");
const QString k505Lin = QStringLiteral("AlbaranesComprasLin");
const QString k505Periodo = QStringLiteral("Periodo");
const QString k505Valor = QStringLiteral("VALOR");
const QString k505Total = QStringLiteral("_TotalUnidades");
const QString k505TotalB = QStringLiteral("_TotalUnidades_B");
const QString k505Desv = QStringLiteral("_TotalDesv");
const QString k505OptPeriodo = QStringLiteral("PeriodoActual");
const QString k505OptMagnitud = QStringLiteral("Magnitud");
const QString k505OptIntervalo = QStringLiteral("IntervaloPeriodos");
const QString k505OptComparativo = QStringLiteral("Comparativo");
const QString k505OptSoloTotales = QStringLiteral("SoloTotales");
// TColor holds blue in its high byte and red in its low one, so these values are teal and navy;
// read as RGB they would be olive and maroon. ToQColor does the conversion.
constexpr int k505Teal = 0x808000;
constexpr int k505Navy = 0x800000;

// A missing option gives an invalid QVariant, which the callers read as 0, false or an empty text.
QVariant option505(const TfwInputFields &options, const QString &name)
{
    const TfwInputField *f = options.FindField(name);
    return f ? f->GetValue() : QVariant();
}

// Years up to 1900 count as no date: 31 December 1900 is refused and 1 January 1901 accepted.
bool isDate505(const QDate &d)
{
    return d.isValid() && d.year() > 1900;
}

// The look that the generated columns copy from the design's Total column. The values here apply
// when the design has no such column.
struct ColumnLook {
    int width = 96;
    bool total = false;
    QString format;
    TColor color = TColor(0xFFFFFF);
};

} // namespace

// The number is the position in the "Valor en" list filled by the constructor, so list and cases
// must change together. Position 0 and any number outside 1 to 7 give the units.
QString PurchaseStatisticsValueExpression(int magnitud)
{
    switch (magnitud) {
    case 1:
        return QStringLiteral("Sum(AlbaranesComprasLin.Cantidad)");
    case 2:
        return QStringLiteral("SUM(AlbaranesComprasLin.Importe * AlbaranesComprasCab.Cotizacion)");
    case 3:
        return QStringLiteral("SUM(  (AlbaranesComprasLin.Importe * AlbaranesComprasCab.Cotizacion) -  "
                              "(AlbaranesComprasLin.CostePortes * AlbaranesComprasCab.Cotizacion))");
    case 4:
        return QStringLiteral("Sum(AlbaranesComprasLin.CantAFacturar)");
    case 5:
        return QStringLiteral("Sum(AlbaranesComprasLin.Cantidad - AlbaranesComprasLin.CantAFacturar)");
    // Units received but not to be invoiced: 12 received with 10 to invoice count as 2.
    case 6:
        // Divides the sums instead of averaging line prices, so larger quantities weigh more: 10
        // units for 100 and 30 for 240 give 340 / 40 = 8.5, not 9. The CASE avoids a division by
        // zero and returns 0.
        return QStringLiteral("CASE WHEN SUM(AlbaranesComprasLin.CantAFacturar) = 0 THEN 0 ELSE "
                              "SUM(AlbaranesComprasLin.Importe * AlbaranesComprasCab.Cotizacion) / "
                              "SUM(AlbaranesComprasLin.CantAFacturar) END");
    case 7:
        return QStringLiteral("CASE WHEN SUM(AlbaranesComprasLin.Cantidad) = 0 THEN 0 ELSE "
                              "SUM(AlbaranesComprasLin.Importe * AlbaranesComprasCab.Cotizacion) / "
                              "SUM(AlbaranesComprasLin.Cantidad) END");
    default:
        break;
    }
    return QStringLiteral("Sum(AlbaranesComprasLin.Unidades)");
}

QString PurchasePeriodKeyOfDate(const QDate &date, TPeriodInterval interval)
{
    return reports::PeriodKeyOfDate(date, interval);
}

QDate PurchaseComparisonDate(const QDate &date)
{
    return reports::PeriodYearBefore(date);
}

TqrEstadistica::TqrEstadistica(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
    , m_viewOrder(std::make_unique<TfwQueryOrder>())
{
    // The report opens a connection of its own, which it owns as parent. m_command shares it with
    // the sources because SET DATEFIRST, sent in DoSetupQuery, only lasts for the session that
    // receives it.
    auto *connection = new TfwConnection(this);
    connection->Open();
    m_command = new TfwDBCommand(this);
    m_command->SetDBConnection(connection);
    Cabecera = TfwDataComponent::Create<TdcAlbaranesComprasCab>(this, k505Cab, connection, context);
    Cabecera->Caption = QStringLiteral("Cabecera");
    Lineas = TfwDataComponent::Create<TdcAlbaranesComprasLin>(this, k505Lin, connection, context);
    Lineas->Caption = QStringLiteral("Líneas");
    Proveedores = TfwDataComponent::Create<TdcProveedores>(this, QStringLiteral("Proveedores"), connection, context);
    Productos = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("Productos"), connection, context);
    ProductosCategorias = TfwDataComponent::Create<TdcProductosCategorias>(
        this, QStringLiteral("ProductosCategorias"), connection, context);
    ProveedoresCategorias = TfwDataComponent::Create<TdcProveedoresCategorias>(
        this, QStringLiteral("ProveedoresCategorias"), connection, context);
    for (TfwDataComponent *dc : std::initializer_list<TfwDataComponent *> {
             Cabecera, Lineas, Proveedores, Productos, ProductosCategorias, ProveedoresCategorias})
        GetSources().Add(dc);
    // FilterRecord rejects no line here; it is the place where the values of each line are
    // collected, so the columns would stay at 0 without it.
    UseFilterRecord = true;

    TfwInputField *periodo = Options()->Add(QStringLiteral("Periodo"), k505OptPeriodo, TfwInputField::vtText);
    ListPeriodNames(periodo->GetItems());
    // The order of these entries is the numbering used by PurchaseStatisticsValueExpression.
    TfwInputField *magnitud = Options()->Add(QStringLiteral("Valor en"), k505OptMagnitud, TfwInputField::vtList);
    magnitud->GetItems() << QStringLiteral("Unidades") << QStringLiteral("Cantidad") << QStringLiteral("Importe")
                         << QStringLiteral("Importe Sin Portes") << QStringLiteral("Cantidad Facturada")
                         << QStringLiteral("Cantidad Sin Cargo")
                         << QStringLiteral("Precio Neto Medio (Sobre Cant. a Facturar)")
                         << QStringLiteral("Precio Neto Medio (Sobre Cantidad)");
    TfwInputField *intervalo
        = Options()->Add(QStringLiteral("Intervalo Periodos"), k505OptIntervalo, TfwInputField::vtList);
    // The position is cast to TPeriodInterval in DoSetupQuery, so the entries must follow the
    // order of that enum. The preset 2 is Meses.
    intervalo->GetItems() << QStringLiteral("Dias") << QStringLiteral("Semanas") << QStringLiteral("Meses")
                          << QStringLiteral("Trimestres") << QStringLiteral("Años");
    intervalo->SetValue(2);
    TfwInputField *comparativo
        = Options()->Add(QStringLiteral("Comparativo"), k505OptComparativo, TfwInputField::vtList);
    comparativo->GetItems() << QStringLiteral("No") << QStringLiteral("Si");
    comparativo->SetValue(1);
    Options()->Add(QStringLiteral("Solo Totales"), k505OptSoloTotales, TfwInputField::vtBoolean)->SetValue(false);

    reports::TfwQueryReportCol *total = CalculatedColumns()->Add(k505Total);
    total->Title()->SetCaption(QStringLiteral("Total"));
    total->ContentsType = reports::TLineContentsType::ctCurrency;
    total->Alignment = reports::TTextAlignment::taRightJustify;
    total->Width = 120;
    // Only detail lines are set here, from the periods FilterRecord has just filled; at total
    // levels the callback leaves the column's value as it is.
    total->OnCalcValue = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
        if (level == reports::TLineSummaryLevel::slNone)
            column.SetValueAsCurrency(sumOf(m_current));
    };
    reports::TfwQueryReportCol *design = DesignColumns()->Add(k505Total);
    design->Title()->SetCaption(QStringLiteral("Total"));
    design->Width = 120;
    // Gives the report its key and drill-down columns from the start, by product.
    SetBySupplier(false);
}

TqrEstadistica::~TqrEstadistica() = default;

// The flag is set first because keyTable and keyField read it. Key and drill-down columns are
// cleared and refilled together, so both always name the same field. DoSetupQuery uses that field
// too, so the mode has to be chosen before the query is built.
void TqrEstadistica::SetBySupplier(bool bySupplier)
{
    m_bySupplier = bySupplier;
    GetKeyCols().Clear();
    GetKeyCols().Add(keyTable(), keyField());
    DrillDownColumns()->Clear();
    DrillDownColumns()->Add(keyTable(), keyField());
}

QString TqrEstadistica::keyTable() const
{
    return m_bySupplier ? k505Cab : k505Lin;
}

QString TqrEstadistica::keyField() const
{
    return m_bySupplier ? QStringLiteral("ComProveedor") : QStringLiteral("Producto");
}

bool TqrEstadistica::comparing() const
{
    return option505(*Options(), k505OptComparativo).toInt() == 1;
}

Currency TqrEstadistica::sumOf(const QList<Period> &periods) const
{
    Currency sum;
    for (const Period &p : periods)
        sum += p.value;
    return sum;
}

// Returns -1 for a period that has no entry; callers test for it before using the index.
int TqrEstadistica::indexOf(const QList<Period> &periods, const QString &key)
{
    for (int i = 0; i < periods.size(); ++i)
        if (periods.at(i).key == key)
            return i;
    return -1;
}

QStringList TqrEstadistica::PeriodKeys() const
{
    QStringList keys;
    for (const Period &p : m_current)
        keys << p.key;
    return keys;
}

// Interval, comparison flag and date ranges are stored in members here, so columns, line values
// and drill-down later work with what the query was built from, not with options changed in the
// meantime.
void TqrEstadistica::DoSetupQuery(TfwQueryMaker *maker)
{
    // Weeks begin on Monday. Sent on its own ahead of the query, which may
    // hold one statement only.
    m_command->SetCommandText(QStringLiteral("SET DATEFIRST 1"));
    m_command->Execute();
    const int intervalo = option505(*Options(), k505OptIntervalo).toInt();
    // A position outside 0 to 4 falls back to months instead of being cast to a value the enum
    // does not have.
    m_interval = intervalo >= 0 && intervalo <= 4 ? TPeriodInterval(intervalo) : TPeriodInterval::Months;
    m_comparing = comparing();
    const reports::TPeriodRanges ranges
        = reports::PeriodRangesOf(option505(*Options(), k505OptPeriodo).toString(), m_comparing);
    m_from = ranges.from;
    m_to = ranges.to;
    m_compFrom = ranges.compFrom;
    m_compTo = ranges.compTo;
    // The period option decides the dates: an earlier expression on Fecha is cleared first, and
    // the filter is only created or filled when the period yields one. With no period filter the
    // query is not limited by date.
    TfwQueryFilter *fecha = maker->Filters().Find(k505Cab, QStringLiteral("Fecha"));
    if (fecha)
        fecha->Expression.clear();
    if (!ranges.filter.isEmpty()) {
        if (!fecha)
            fecha = maker->Filters().Add(k505Cab, QStringLiteral("Fecha"));
        fecha->Expression = ranges.filter;
    }

    const int magnitud = option505(*Options(), k505OptMagnitud).toInt();
    // The value is marked as an aggregate because its expression already holds the SUM.
    maker->Cols()
        .AddExpression(k505Valor, PurchaseStatisticsValueExpression(magnitud), k505Valor, FilterFieldType::BCD)
        ->Aggregate
        = true;
    // The view may already show the key column, so it is added only when absent; the rows cannot
    // be assigned to lines without it.
    if (!maker->Cols().Find(keyTable(), keyField()))
        maker->Cols().Add(keyTable(), keyField());
    const QString period = reports::PeriodExpression(m_interval, QStringLiteral("AlbaranesComprasCab.Fecha"));
    maker->Cols().AddExpression(k505Periodo, period, k505Periodo);

    // Left joins keep purchases whose product, supplier or category has no matching row; inner
    // joins would drop them from the totals.
    maker->Joins().Add(k505Cab, QStringLiteral("Numero"), k505Lin, QStringLiteral("Numero"), jtLeft);
    maker->Joins().Add(
        k505Cab, QStringLiteral("ComProveedor"), QStringLiteral("Proveedores"), QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(
        k505Lin, QStringLiteral("Producto"), QStringLiteral("Productos"), QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(QStringLiteral("Productos"), QStringLiteral("Categoria"), QStringLiteral("ProductosCategorias"),
        QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(QStringLiteral("Proveedores"), QStringLiteral("Categoria"),
        QStringLiteral("ProveedoresCategorias"), QStringLiteral("Codigo"), jtLeft);

    // A key's rows must come one after another to make its line.
    reports::GroupPeriodRowsByLine(*maker, *GroupBy(), keyTable(), keyField(), k505Periodo, period, *m_viewOrder);
}

void TqrEstadistica::DoAfterOpenQuery(TfwQueryMaker *maker)
{
    // Puts back the order that GroupPeriodRowsByLine was given m_viewOrder to hold, now that the
    // query has run with its rows grouped by key.
    maker->Order().Assign(*m_viewOrder);
    // Columns and periods of the previous run are dropped before anything can return early, so an
    // empty result leaves no old period columns behind.
    FixedColumns()->clear();
    m_current.clear();
    m_comparison.clear();
    ColumnLook look;
    for (int i = 0; i < DesignColumns()->Count(); ++i) {
        const reports::TfwQueryReportCol *c = DesignColumns()->GetItem(i);
        if (c->FieldName == k505Total) {
            look = {c->Width > 0 ? c->Width : 96, c->Total, c->Format, c->Color};
            break;
        }
    }
    dataset::DataSet *rows = maker->QueryData();
    dataset::Field *periodo = rows ? rows->FindField(k505Periodo) : nullptr;
    if (!periodo || rows->IsEmpty())
        return;

    // Every row is read once just to collect the period keys, repeats included. The rows are then
    // set back to the first, since the report still has to read them from the start.
    QStringList keys;
    for (rows->First(); !rows->Eof(); rows->Next())
        keys << periodo->AsString();
    rows->First();
    // The comparison range takes part only when comparing and when both of its ends are real
    // dates.
    const bool ranged = m_comparing && isDate505(m_compFrom) && isDate505(m_compTo);
    auto [a, b] = reports::SplitPeriodKeys(keys, m_interval, ranged, m_from, m_to, m_compFrom, m_compTo);
    // Limits the number of columns by cutting periods off the end of each list. A period cut here
    // has no entry for FilterRecord to find, so its values are left out of the line's total as
    // well.
    for (QStringList *list : {&a, &b})
        if (list->size() > MaxPeriods)
            list->resize(MaxPeriods);
    for (const QString &k : a)
        m_current.push_back({k, Currency()});
    for (const QString &k : b)
        m_comparison.push_back({k, Currency()});

    // Captures by reference, which is fine as it is only called inside this method. The
    // OnCalcValue callbacks run after it has returned, so they capture this and their own copy of
    // the column name.
    const auto addColumn
        = [&](const QString &name, const QString &caption, int width, const QString &format, QColor font) {
              reports::TfwQueryReportCol *c = FixedColumns()->Add(name);
              c->Title()->SetCaption(caption);
              c->ContentsType = reports::TLineContentsType::ctCurrency;
              c->Alignment = reports::TTextAlignment::taRightJustify;
              c->Width = width;
              c->Total = look.total;
              c->Format = format;
              c->Color = look.color;
              c->FontColor = font;
              return c;
          };
    const QColor teal = reports::ToQColor(TColor(k505Teal));
    if (m_comparing && !m_current.isEmpty()) {
        addColumn(k505TotalB, QStringLiteral("(Ant)\nTotal"), look.width, look.format, teal)->OnCalcValue
            = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
                  if (level == reports::TLineSummaryLevel::slNone)
                      column.SetValueAsCurrency(sumOf(m_comparison));
              };
        reports::TfwQueryReportCol *desv = addColumn(k505Desv, QStringLiteral("% Desvio"), 60,
            CompanySettings(*maker)->FmtMargen, reports::ToQColor(TColor(k505Navy)));
        desv->RedStyle = 1;
        // Percentages cannot be added up, so a total line works its own out from the sums in
        // m_levels. Lines of 110 against 100 and 300 against 200 make a total of 410 against 300,
        // and the percentage is taken from those two figures.
        desv->OnCalcValue = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
            if (level == reports::TLineSummaryLevel::slNone) {
                column.SetValueAsCurrency(CalcVariationPercent(sumOf(m_current), sumOf(m_comparison)));
            } else {
                const LevelSums &s = m_levels[size_t(level)];
                column.SetValueAsCurrency(CalcVariationPercent(s.current, s.comparison));
            }
        };
    }
    // Each period is followed directly by the same period a year before when comparing, so the two
    // stand side by side.
    for (const Period &p : m_current) {
        const QString name = reports::PeriodColumnName(p.key, m_interval);
        addColumn(name, reports::PeriodTitle(p.key, m_interval), look.width, look.format, QColor(Qt::black))
            ->OnCalcValue
            = [this, name](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
                  if (level != reports::TLineSummaryLevel::slNone)
                      return;
                  const int i = indexOf(m_current, name);
                  column.SetValueAsCurrency(i >= 0 ? m_current.at(i).value : Currency());
              };
        if (!m_comparing)
            continue;
        // The earlier period is derived from the current one, not taken from m_comparison, so its
        // column appears even if nothing was bought then; the lookup gives -1 and the cell shows
        // 0.
        const QString previous = reports::PeriodColumnName(reports::PeriodKeyYearBefore(p.key), m_interval);
        addColumn(previous, reports::PeriodTitle(previous, m_interval), look.width, look.format, teal)->OnCalcValue
            = [this, previous](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
                  if (level != reports::TLineSummaryLevel::slNone)
                      return;
                  const int i = indexOf(m_comparison, previous);
                  column.SetValueAsCurrency(i >= 0 ? m_comparison.at(i).value : Currency());
              };
    }
}

void TqrEstadistica::DoBeforeGenerate(reports::TLineReport *)
{
    SetTotalsOnly(option505(*Options(), k505OptSoloTotales).toBool());
    // Clears the sums of all levels, so generating the report again does not add to those of the
    // previous time.
    m_levels.fill(LevelSums {});
}

// Prepares the values of one line before its columns are calculated. The amounts are set to zero
// first, because a product with no rows in a period would otherwise show the previous line's
// figure.
void TqrEstadistica::FilterRecord(const QVariant &keyValues, bool &reject)
{
    reject = false;
    for (Period &p : m_current)
        p.value = Currency();
    for (Period &p : m_comparison)
        p.value = Currency();
    // The key may arrive as a list or as a single value; the first element is the product or
    // supplier code.
    const QString current
        = keyValues.typeId() == QMetaType::QVariantList ? keyValues.toList().value(0).toString() : keyValues.toString();
    reports::FoldLineRows(*Maker()->QueryData(), keyField(), current, k505Periodo, k505Valor,
        [this](const QString &period, const Currency &value) {
            // Values are added, not assigned, so two rows of 5 and 7 for one period give 12. Both
            // lists are tried separately, so a period present in both counts in both, and one in
            // neither is ignored.
            if (const int i = indexOf(m_current, period); i >= 0)
                m_current[i].value += value;
            if (m_comparing)
                if (const int i = indexOf(m_comparison, period); i >= 0)
                    m_comparison[i].value += value;
        });
}

// Adds the current line to every level at once; ResetTotals later clears a single level, so the
// outer levels keep adding up over several groups. These sums serve only the percentage column.
void TqrEstadistica::AccumulateTotals()
{
    const Currency a = sumOf(m_current);
    const Currency b = sumOf(m_comparison);
    for (LevelSums &s : m_levels) {
        s.current += a;
        s.comparison += b;
    }
}

void TqrEstadistica::ResetTotals(reports::TLineSummaryLevel level)
{
    if (level != reports::TLineSummaryLevel::slNone)
        m_levels[size_t(level)] = LevelSums {};
}

// The total and percentage columns cover the whole current range, the earlier total covers the
// comparison range, and a period column covers its own period. A name that matches no column keeps
// the current range.
QString TqrEstadistica::DrillDownRange(const QString &columnName) const
{
    QDate from = m_from;
    QDate to = m_to;
    if (columnName == k505TotalB) {
        from = m_compFrom;
        to = m_compTo;
    } else if (columnName != k505Total && columnName != k505Desv) {
        for (const QList<Period> *list : {&m_current, &m_comparison})
            for (const Period &p : *list)
                if (reports::PeriodColumnName(p.key, m_interval) == columnName)
                    reports::PeriodDateRange(p.key, m_interval, from, to);
    }
    // Without two real dates, as when the report has no date limit, the text is empty and sets no
    // range.
    if (!isDate505(from) || !isDate505(to))
        return QString();
    return DateToStr(from) + QStringLiteral("..") + DateToStr(to);
}

products::TPurchaseHistoryKey TqrEstadistica::DrillDownKey(const QString &columnName, const QVariant &key) const
{
    const QString code = key.typeId() == QMetaType::QVariantList ? key.toList().value(0).toString() : key.toString();
    products::TPurchaseHistoryKey history;
    history.Fecha = DrillDownRange(columnName);
    if (m_bySupplier) {
        bool numeric = false;
        // The code is turned into a number and back, so 007 becomes 7; a code that is not a
        // number, an empty one included, becomes 0.
        const int supplier = code.toInt(&numeric);
        history.Proveedor = numeric ? QString::number(supplier) : QStringLiteral("0");
    } else {
        // An empty product code is passed on as NULO, so the lines without a product are asked for
        // by name instead of leaving the field blank.
        history.Producto = code.isEmpty() ? QStringLiteral("NULO") : code;
    }
    // The history lists what the cell counted: the report's other filters go
    // with it.
    for (const auto &f : *Filters()) {
        // Raw and blank filters are not passed on, as each entry below needs a table, a field and
        // an expression.
        if (f->Raw || f->Expression.trimmed().isEmpty())
            continue;
        // These names are compared without regard to case. Fecha is left out because the range of
        // the clicked column already limits the dates, and often more narrowly than the report's
        // filter.
        const QString &field = f->FieldName;
        if (field.compare(QStringLiteral("ComProveedor"), Qt::CaseInsensitive) == 0
            || field.compare(QStringLiteral("Producto"), Qt::CaseInsensitive) == 0
            || field.compare(QStringLiteral("Fecha"), Qt::CaseInsensitive) == 0)
            continue;
        history.FieldFilters << QStringList {f->TableName, f->FieldName, f->Expression};
    }
    return history;
}

void TqrEstadistica::DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key)
{
    // A band means a total line, which stands for no single product or supplier.
    if (band)
        return;
    TfwHourglass hourglass;
    // With no column the name is empty, which matches no period, so the history covers the whole
    // current range.
    const products::TPurchaseHistoryKey history = DrillDownKey(column ? column->Name : QString(), key);
    OpenModuleWindow(
        m_bySupplier ? QStringLiteral("TkvPV002H") : QStringLiteral("TkvPR002HC"), history.ToVariant(), true);
}

} // namespace talvo::purchases
