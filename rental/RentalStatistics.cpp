/*
 * Builds a cross table of rental exits, with products down and periods across. DoSetupQuery turns
 * the options into a query grouped by product and period, and DoAfterOpenQuery reads the periods
 * that came back and makes columns for them. For each product, FilterRecord then loads its amounts
 * into two sets of slots, current and comparison, from which the column callbacks read.
 * AccumulateTotals adds those same slots to the sums per total level, which the deviation column
 * needs. The slots therefore have to be assigned before any line is filtered, and filled before it
 * is printed or totalled.
 */
#include "rental/RentalStatistics.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwPriceCalc.h"
#include "platform/core/FormatDateTime.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "rental/dmALquiler.h"
#include "rental/dmALquilerDocumentos.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::rental {

using reports::TLineSummaryLevel;
using reports::TPeriodInterval;

// ---- period slots --------------------------------------------------------

void TRentalPeriodSlots::Assign(const QStringList &keys)
{
    // Clearing first matters because resize keeps existing elements: without it, amounts of an
    // earlier run would stay in the new slots. A repeated key would take two slots, with the index
    // pointing to the later one.
    Clear();
    m_keys = keys;
    for (int i = 0; i < m_keys.size(); ++i)
        m_index.insert(m_keys.at(i), i);
    m_values.resize(m_keys.size());
}

void TRentalPeriodSlots::Clear()
{
    m_keys.clear();
    m_index.clear();
    m_values.clear();
}

// An unknown key changes nothing and gives false, which lets a caller offer the same row to
// several sets and have each take only its own periods.
bool TRentalPeriodSlots::Add(const QString &key, const Currency &value)
{
    const auto it = m_index.constFind(key);
    if (it == m_index.constEnd())
        return false;
    m_values[*it] += value;
    return true;
}

// An unknown period reads as zero, the same as a period without movements.
Currency TRentalPeriodSlots::Value(const QString &key) const
{
    const auto it = m_index.constFind(key);
    return it == m_index.constEnd() ? Currency() : m_values.at(*it);
}

Currency TRentalPeriodSlots::Sum() const
{
    Currency sum;
    for (const Currency &v : m_values)
        sum += v;
    return sum;
}

// Keeps the keys and their index, so that the columns built for the run stay valid while the
// amounts change from line to line.
void TRentalPeriodSlots::ZeroValues()
{
    m_values.fill(Currency());
}

namespace kvAL402 {

namespace {

const QString kMov = QStringLiteral("ALMovimientos");
const QString kProductos = QStringLiteral("ALProductos");
const QString kProducto = QStringLiteral("Producto");
const QString kPeriodo = QStringLiteral("Periodo");
const QString kValor = QStringLiteral("VALOR");
const QString kTotal = QStringLiteral("_TotalUnidades");
const QString kTotalB = QStringLiteral("_TotalUnidades_B");
const QString kDesv = QStringLiteral("_TotalDesv");
constexpr int kTeal = 0x808000;
constexpr int kNavy = 0x800000;

template<class Dc>
void addSource(
    reports::TfwQueryLineReport &report, TfwConnection *connection, const TfwContext &context, const QString &name)
{
    report.GetSources().Add(TfwDataComponent::Create<Dc>(&report, name, connection, context));
}

} // namespace

TqrEstadistica::TqrEstadistica(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
    , m_viewOrder(std::make_unique<TfwQueryOrder>())
{
    // The report owns this one connection, and the command and all four sources share it. That
    // matters for the session setting DoSetupQuery sends.
    auto *connection = new TfwConnection(this);
    connection->Open();
    m_command = new TfwDBCommand(this);
    m_command->SetDBConnection(connection);
    addSource<TdcALMovimientos>(*this, connection, context, kMov);
    addSource<TdcALProductos>(*this, connection, context, kProductos);
    addSource<TdcALTarifasCab>(*this, connection, context, QStringLiteral("ALTarifasCab"));
    addSource<TdcALTarifasCategorias>(*this, connection, context, QStringLiteral("ALTarifasCategorias"));
    GetKeyCols().Add(kMov, kProducto);
    // FilterRecord does more than filter here: it loads the slots of each line, so the columns
    // would stay at zero without it.
    UseFilterRecord = true;

    TfwInputField *periodo
        = Options()->Add(QStringLiteral("Periodo"), QStringLiteral("PeriodoActual"), TfwInputField::vtText);
    ListPeriodNames(periodo->GetItems());
    TfwInputField *intervalo = Options()->Add(
        QStringLiteral("Intervalo Periodos"), QStringLiteral("IntervaloPeriodos"), TfwInputField::vtList);
    // The position in this list is cast to TPeriodInterval in DoSetupQuery, so the texts must keep
    // the order of that type. The default 2 is "Meses".
    intervalo->GetItems() << QStringLiteral("Dias") << QStringLiteral("Semanas") << QStringLiteral("Meses")
                          << QStringLiteral("Trimestres") << QStringLiteral("Años");
    intervalo->SetValue(2);
    TfwInputField *comparativo
        = Options()->Add(QStringLiteral("Comparativo"), QStringLiteral("Comparativo"), TfwInputField::vtList);
    comparativo->GetItems() << QStringLiteral("No") << QStringLiteral("Si");
    comparativo->SetValue(1);
    Options()
        ->Add(QStringLiteral("Solo Totales"), QStringLiteral("SoloTotales"), TfwInputField::vtBoolean)
        ->SetValue(false);

    reports::TfwQueryReportCol *total = CalculatedColumns()->Add(kTotal);
    total->Title()->SetCaption(QStringLiteral("Total"));
    total->ContentsType = reports::TLineContentsType::ctCurrency;
    total->Alignment = reports::TTextAlignment::taRightJustify;
    total->Width = 120;
    // Answers for detail lines only; at a total level the callback leaves the column's value
    // alone.
    total->OnCalcValue = [this](reports::TLineReportCol &column, TLineSummaryLevel level) {
        if (level == TLineSummaryLevel::slNone)
            column.SetValueAsCurrency(m_current.Sum());
    };
    DesignColumns()->Add(kProducto, kMov);
    DesignColumns()->Add(QStringLiteral("Descripcion"), kProductos);
    DesignColumns()->Add(kTotal)->Width = 120;
}

// Defined here because the header only forward-declares TfwQueryOrder, and the unique_ptr needs
// the complete type to delete it.
TqrEstadistica::~TqrEstadistica() = default;

QVariant TqrEstadistica::option(const QString &name) const
{
    const TfwInputField *f = Options()->FindField(name);
    return f ? f->GetValue() : QVariant();
}

void TqrEstadistica::DoSetupQuery(TfwQueryMaker *maker)
{
    // Weeks begin on Monday; sent on its own ahead of the query.
    m_command->SetCommandText(QStringLiteral("SET DATEFIRST 1"));
    // DATEFIRST belongs to the database session, so it must go through the same connection the
    // sources were created on, and before the rows are grouped into weeks.
    m_command->Execute();
    const int intervalo = option(QStringLiteral("IntervaloPeriodos")).toInt();
    // A position outside 0 to 4 falls back to months instead of being cast to a value the type may
    // not have.
    m_interval = intervalo >= 0 && intervalo <= 4 ? TPeriodInterval(intervalo) : TPeriodInterval::Months;
    m_comparing = option(QStringLiteral("Comparativo")).toInt() == 1;
    const reports::TPeriodRanges ranges
        = reports::PeriodRangesOf(option(QStringLiteral("PeriodoActual")).toString(), m_comparing);
    m_from = ranges.from;
    m_to = ranges.to;
    m_compFrom = ranges.compFrom;
    m_compTo = ranges.compTo;
    m_ranged = m_comparing && ranges.Ranged();
    // The period option alone decides the dates: an expression already set on Fecha is dropped,
    // and when the option yields no filter the run covers every date.
    TfwQueryFilter *fecha = maker->Filters().Find(kMov, QStringLiteral("Fecha"));
    if (fecha)
        fecha->Expression.clear();
    if (!ranges.filter.isEmpty()) {
        if (!fecha)
            fecha = maker->Filters().Add(kMov, QStringLiteral("Fecha"));
        fecha->Expression = ranges.filter;
    }

    const QString period = reports::PeriodExpression(m_interval, QStringLiteral("ALMovimientos.Fecha"));
    // The product is added even when the design leaves it out, because it is the line key and
    // FilterRecord matches rows by it.
    if (!maker->Cols().Find(kMov, kProducto))
        maker->Cols().Add(kMov, kProducto);
    maker->Cols()
        .AddExpression(kValor, QStringLiteral("Sum(ALMovimientos.Cantidad)"), kValor, FilterFieldType::BCD)
        ->Aggregate
        = true;
    maker->Cols().AddExpression(kPeriodo, period, kPeriodo);
    // Left joins keep a movement whose product, tariff or category is missing, so its quantity
    // still counts.
    maker->Joins().Add(kMov, kProducto, kProductos, QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(
        kProductos, QStringLiteral("Tarifa"), QStringLiteral("ALTarifasCab"), QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(QStringLiteral("ALTarifasCab"), QStringLiteral("Categoria"),
        QStringLiteral("ALTarifasCategorias"), QStringLiteral("Codigo"), jtLeft);
    // Origin 2 is "Alquiler" and kind 1 is "Salida", so only units going out on rental are added
    // up. If 3 units leave and the same 3 come back, the line shows 3, not 0.
    for (const auto &[field, value] : {std::pair {"Origen", "2"}, {"Tipo", "1"}})
        maker->Filters().Add(kMov, QLatin1String(field))->Expression = QLatin1String(value);

    // A key's rows must come one after another to make its line.
    reports::GroupPeriodRowsByLine(*maker, *GroupBy(), kMov, kProducto, kPeriodo, period, *m_viewOrder);
}

void TqrEstadistica::DoAfterOpenQuery(TfwQueryMaker *maker)
{
    // Puts back the order kept in m_viewOrder, which DoSetupQuery handed over when it arranged the
    // rows by line for the folding.
    maker->Order().Assign(*m_viewOrder);
    // Columns and slots are emptied before the early return below, so a run without rows does not
    // show the periods of the run before.
    FixedColumns()->clear();
    m_current.Clear();
    m_previous.Clear();
    struct Look {
        int width = 96;
        bool total = false;
        QString format;
        TColor color = TColor(0xFFFFFF);
        bool shown = false;
    } look;
    // The visible Total column serves as the model for the generated ones: they take its width,
    // format, colour and total flag. If the design has no such column, the defaults apply and the
    // comparison total and deviation are not added.
    for (int i = 0; i < DesignColumns()->Count(); ++i) {
        const reports::TfwQueryReportCol *c = DesignColumns()->GetItem(i);
        if (c->FieldName == kTotal) {
            look = {c->Width > 0 ? c->Width : 96, c->Total, c->Format, c->Color, true};
            break;
        }
    }
    TfwQuery *rows = maker->QueryData();
    dataset::Field *periodo = rows ? rows->FindField(kPeriodo) : nullptr;
    if (!periodo || rows->IsEmpty())
        return;
    QStringList keys;
    // The keys come straight from the rows, so the same period appears once for each product that
    // has it; SplitPeriodKeys receives the list with those repeats.
    for (rows->First(); !rows->Eof(); rows->Next())
        keys << periodo->AsString();
    rows->First();
    // As many slots as the run has periods: a long daily run keeps every
    // column and its total.
    const reports::TPeriodKeyLists lists
        = reports::SplitPeriodKeys(keys, m_interval, m_ranged, m_from, m_to, m_compFrom, m_compTo);
    m_current.Assign(lists.current);
    m_previous.Assign(lists.comparison);

    const auto addColumn
        = [&](const QString &name, const QString &caption, int width, bool total, const QString &format, QColor font) {
              reports::TfwQueryReportCol *c = FixedColumns()->Add(name);
              c->Title()->SetCaption(caption);
              c->ContentsType = reports::TLineContentsType::ctCurrency;
              c->Alignment = reports::TTextAlignment::taRightJustify;
              c->Width = width;
              c->Total = total;
              c->Format = format;
              c->Color = look.color;
              c->FontColor = font;
              return c;
          };
    const QColor teal = reports::ToQColor(TColor(kTeal));
    if (look.shown && m_comparing && m_current.Count() > 0) {
        addColumn(kTotalB, QStringLiteral("(Ant)\nTotal"), look.width, look.total, look.format, teal)->OnCalcValue
            = [this](reports::TLineReportCol &column, TLineSummaryLevel level) {
                  if (level == TLineSummaryLevel::slNone)
                      column.SetValueAsCurrency(m_previous.Sum());
              };
        addColumn(kDesv, QStringLiteral("% Desvio"), 60, look.total, CompanySettings(*maker)->FmtMargen,
            reports::ToQColor(TColor(kNavy)))
            ->OnCalcValue
            = [this](reports::TLineReportCol &column, TLineSummaryLevel level) {
                  if (level == TLineSummaryLevel::slNone) {
                      column.SetValueAsCurrency(CalcVariationPercent(m_current.Sum(), m_previous.Sum()));
                  } else {
                      // Percentages cannot be added up, so a total level compares its own sums.
                      // Two lines of 100 against 50 and 10 against 50 are totalled as 110 against
                      // 100. The level is used as an index and must stay below the size of
                      // m_levels.
                      const LevelSums &s = m_levels[size_t(level)];
                      column.SetValueAsCurrency(CalcVariationPercent(s.current, s.previous));
                  }
              };
    }
    const int width = look.shown ? look.width : 96;
    const bool total = look.shown && look.total;
    const QString format = look.shown ? look.format : QString();
    for (const QString &key : m_current.Keys()) {
        const QString name = reports::PeriodColumnName(key, m_interval);
        // The key is captured by value, since the callback runs long after this loop variable is
        // gone.
        addColumn(name, reports::PeriodTitle(key, m_interval), width, total, format, QColor(Qt::black))->OnCalcValue
            = [this, key](reports::TLineReportCol &column, TLineSummaryLevel level) {
                  if (level == TLineSummaryLevel::slNone)
                      column.SetValueAsCurrency(m_current.Value(key));
              };
        if (!m_comparing)
            continue;
        // The comparison column is derived from the current key and not from the keys found, so
        // each period gets its pair even when nothing moved a year earlier; Value then gives zero.
        const QString previous = reports::PeriodKeyYearBefore(key);
        addColumn(reports::PeriodColumnName(previous, m_interval), reports::PeriodTitle(previous, m_interval), width,
            total, format, teal)
            ->OnCalcValue
            = [this, previous](reports::TLineReportCol &column, TLineSummaryLevel level) {
                  if (level == TLineSummaryLevel::slNone)
                      column.SetValueAsCurrency(m_previous.Value(previous));
              };
    }
}

void TqrEstadistica::DoBeforeGenerate(reports::TLineReport *)
{
    SetTotalsOnly(option(QStringLiteral("SoloTotales")).toBool());
    // Starts the level sums afresh, so that generating again does not add to the figures of the
    // last time.
    m_levels.fill(LevelSums {});
}

void TqrEstadistica::FilterRecord(const QVariant &keyValues, bool &reject)
{
    // No line is ever rejected, not even one whose amounts are all zero.
    reject = false;
    // Must come before the folding: Add accumulates, so the amounts of the previous product would
    // otherwise carry over into this one.
    m_current.ZeroValues();
    m_previous.ZeroValues();
    // The key may arrive as a list of values or as a single one; in a list the product is the
    // first element, as the only key column added.
    const QString product
        = keyValues.typeId() == QMetaType::QVariantList ? keyValues.toList().value(0).toString() : keyValues.toString();
    reports::FoldLineRows(*Maker()->QueryData(), kProducto, product, kPeriodo, kValor,
        [this](const QString &period, const Currency &value) {
            // The row is offered to both sets, and a set without that period refuses it, so the
            // results of Add can be ignored. A period present in both sets counts in both.
            m_current.Add(period, value);
            if (m_comparing)
                m_previous.Add(period, value);
        });
}

void TqrEstadistica::AccumulateTotals()
{
    const Currency a = m_current.Sum();
    const Currency b = m_previous.Sum();
    // Every level receives the line at once, and each is emptied separately by ResetTotals when
    // its group ends. The slots must still hold the line being totalled.
    for (LevelSums &s : m_levels) {
        s.current += a;
        s.previous += b;
    }
}

void TqrEstadistica::ResetTotals(TLineSummaryLevel level)
{
    if (level != TLineSummaryLevel::slNone)
        m_levels[size_t(level)] = LevelSums {};
}

} // namespace kvAL402

} // namespace talvo::rental
