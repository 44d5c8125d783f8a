/*
 * Three line reports on working hours: kvPE303 prices overtime with the employee's own
 * confidential prices, kvPE330 with the tariff of the employee's category, and kvPE305 sums
 * absences by employee and reason. The constructors register sources, options and calculated
 * columns, DoSetupQuery adds the joins, and the OnCalcValue handlers work out the figures. In
 * kvPE303 and kvPE330 FilterRecord can drop a line by those figures. In kvPE305 it drops none: it
 * gathers the rows of one employee in m_entries, which feeds both the columns and the level
 * totals.
 */
#include "hr/OvertimeReports.h"

#include <cmath>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwUtilsNumbers.h"
#include "hr/dmPersonal.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/RestrictedArea.h"

namespace talvo::hr {

namespace {

const QString otPresencia = QStringLiteral("RHPresencia");
const QString otEmpleados = QStringLiteral("RHEmpleados");
const QString otConfidenciales = QStringLiteral("RHEmpleadosConfidenciales");
const QString otCodigo = QStringLiteral("Codigo");
const QString otSoloComputables = QStringLiteral("SoloComputables");

// Zero stands alike for a column that is not in the list, a column without a field and a null, so
// callers calculate without testing. A field read through here must therefore be added to the
// columns, or it counts as zero without any error.
Currency otValue(const TfwQueryCols &cols, const QString &table, const QString &field)
{
    const TfwQueryCol *c = cols.Find(table, field);
    const dataset::Field *f = c ? c->Field() : nullptr;
    return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

reports::TfwQueryReportCol *otAmountColumn(
    reports::TfwQueryLineReport &report, const char *name, const char *title, const QString &format, int width = 0)
{
    return AmountColumn(report, QLatin1String(name), QString::fromUtf8(title), format, width);
}

Currency otPercent(Currency part, Currency base)
{
    return PercentOf(part, base);
}

} // namespace

} // namespace talvo::hr

namespace talvo::hr::kvPE303 {

namespace {
// The constructor adds the options under these names and ReportOption reads them back by the same
// ones.
const QString peMinutos = QStringLiteral("MinutosMinimos");
const QString peTramos = QStringLiteral("Tramos");
const QString peSoloConPrecio = QStringLiteral("SoloEmpleadosConPrecio");
} // namespace

// A zero price for working holidays or non-working days means none is set, and the ordinary one
// applies. With 12 ordinary, 0 for working holidays and 20 for non-working days, kinds 0, 1 and 2
// give 12, 12 and 20. Any other kind is worth zero.
Currency OvertimePrice(int kind, Currency ordinary, Currency workingHoliday, Currency nonWorking)
{
    switch (kind) {
    case 0:
        return ordinary;
    case 1:
        return workingHoliday == Currency() ? ordinary : workingHoliday;
    case 2:
        return nonWorking == Currency() ? ordinary : nonWorking;
    default:
        return Currency();
    }
}

// Below the minimum nothing counts; from the minimum on, all the hours count, cut down to whole
// blocks. With a minimum of 30 minutes and blocks of 30, 0.4 h gives zero, and 1.4 h gives
// floor(2.8) = 2 blocks, that is 1 h.
Currency ComputableOvertime(Currency hours, int minimumMinutes, int blockMinutes)
{
    const long double minimum = static_cast<long double>(minimumMinutes) / 60.0L;
    const long double h = hours.toDouble();
    // With no minimum the limit is 0, so a negative figure still gives zero.
    if (h < minimum)
        return Currency();
    // Without blocks the hours go back exactly as they came, with no trip through floating point.
    if (blockMinutes <= 0)
        return hours;
    const long double perHour = 60.0L / blockMinutes;
    // A hair above the product keeps 1.5 h in blocks of 30 at three blocks.
    const long double blocks = std::floor(h * perHour + 1e-9L);
    // Turns the blocks back into hours with four decimals: four blocks of 5 minutes are 20 / 60,
    // so 0.3333.
    return Currency::fromDouble(double(blocks * blockMinutes / 60.0L)).roundHalfAwayFromZero(4);
}

// The price multiplies the computable hours and the product is then rounded to two decimals: 1.5 h
// at 12.30 give 18.45.
Currency OvertimeAmount(Currency computable, Currency price)
{
    return RoundCurrency(2, computable.mulRoundEven(price.toDouble()));
}

TqrReport::TqrReport(const TfwContext &context, QObject *owner)
    : TqrPresenceReportBase(context, owner)
{
    addPresenceSources(context);
    GetSources().Add(
        TfwDataComponent::Create<TdcRHEmpleadosConfidenciales>(this, otConfidenciales, Connection(), context));
    addPeriodColumns();
    addPunchColumn(context);
    usePresenceKey();
    UseFilterRecord = true;
    // price() and computable() read these fields through SelectColumns, so they are added here
    // whether or not the design shows them.
    for (const char *f : {"PrecioHoraExtra", "PrecioHoraExtraLaboralFestivo", "PrecioHoraExtraNoLaboral"})
        SelectColumns()->Add(otConfidenciales, QLatin1String(f));
    for (const char *f : {"Tipo", "HorasExtras"})
        SelectColumns()->Add(otPresencia, QLatin1String(f));

    addTotalsOption();
    TfwInputField *minimum
        = Options()->Add(QStringLiteral("Núm. Mínimo de Minutos Computables"), peMinutos, TfwInputField::vtInteger);
    minimum->GetItems() << QStringLiteral("15") << QStringLiteral("30") << QStringLiteral("45") << QStringLiteral("60");
    // 0 is not among the values offered; it means no minimum.
    minimum->SetValue(0);
    TfwInputField *blocks
        = Options()->Add(QStringLiteral("Computar Horas en Tramos de Minutos"), peTramos, TfwInputField::vtInteger);
    for (const char *b : {"5", "10", "15", "20", "30", "45", "60"})
        blocks->GetItems() << QLatin1String(b);
    // 0 means no blocks: the hours count as they are once they reach the minimum.
    blocks->SetValue(0);
    Options()
        ->Add(QStringLiteral("Mostrar Solo Dias Computables"), otSoloComputables, TfwInputField::vtBoolean)
        ->SetValue(false);
    Options()
        ->Add(QStringLiteral("Mostrar Solo Empleados con Precio H.Extra"), peSoloConPrecio, TfwInputField::vtBoolean)
        ->SetValue(false);

    const QString money = CompanySettings(*Presence())->FmtMoneda;
    // At a summary level the three handlers set nothing: the fields they read belong to a single
    // line, and its figure would take the place of a total.
    otAmountColumn(*this, "_HorasExtrasComputables", "H. Extras Computables", money)->OnCalcValue
        = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
              if (level == reports::TLineSummaryLevel::slNone)
                  column.SetValueAsCurrency(computable());
          };
    otAmountColumn(*this, "_PrecioHoraExtra", "Precio H. Extra", money)->OnCalcValue
        = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
              if (level == reports::TLineSummaryLevel::slNone)
                  column.SetValueAsCurrency(price());
          };
    // The amount uses the hours left after the minimum and the blocks, not HorasExtras as stored.
    otAmountColumn(*this, "_ImporteHorasExtras", "Importe en Horas Extras", money)->OnCalcValue
        = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
              if (level == reports::TLineSummaryLevel::slNone)
                  column.SetValueAsCurrency(OvertimeAmount(computable(), price()));
          };

    DesignTitle << QStringLiteral("Informe Horas Extras");
    DesignColumns()->Add(otCodigo, otEmpleados);
    DesignColumns()->Add(QStringLiteral("Alias"), otEmpleados);
    for (const char *f : {"Fecha", "HorasJornada", "HorasReales", "HorasExtras"})
        DesignColumns()->Add(QLatin1String(f), otPresencia);
    for (const char *f : {"_HorasExtrasComputables", "_PrecioHoraExtra", "_ImporteHorasExtras"})
        DesignColumns()->Add(QLatin1String(f));
}

void TqrReport::DoPrepareColumns()
{
    // The prices come from the employees' confidential data.
    RequireRestrictedAreaAccess();
}

// The base's joins come first because this one hangs from RHEmpleados. The left join keeps
// employees without confidential data; their prices are null and reach OvertimePrice as zeros.
void TqrReport::DoSetupQuery(TfwQueryMaker *maker)
{
    TqrPresenceReportBase::DoSetupQuery(maker);
    maker->Joins().Add(otEmpleados, otCodigo, otConfidenciales, QStringLiteral("Empleado"), jtLeft);
}

// The options are read once, before the lines. The columns and FilterRecord both go through
// computable(), so they work with the same minimum and blocks.
void TqrReport::DoBeforeGenerate(reports::TLineReport *engine)
{
    TqrPresenceReportBase::DoBeforeGenerate(engine);
    m_minimum = ReportOption(*this, peMinutos).toInt();
    m_blocks = ReportOption(*this, peTramos).toInt();
}

// Tipo is read as a Currency and rounded to a whole number to choose the price. A null Tipo reads
// as 0, which is the ordinary price.
Currency TqrReport::price() const
{
    const int kind = int(std::lround(otValue(*SelectColumns(), otPresencia, QStringLiteral("Tipo")).toDouble()));
    return OvertimePrice(kind, otValue(*SelectColumns(), otConfidenciales, QStringLiteral("PrecioHoraExtra")),
        otValue(*SelectColumns(), otConfidenciales, QStringLiteral("PrecioHoraExtraLaboralFestivo")),
        otValue(*SelectColumns(), otConfidenciales, QStringLiteral("PrecioHoraExtraNoLaboral")));
}

Currency TqrReport::computable() const
{
    return ComputableOvertime(
        otValue(*SelectColumns(), otPresencia, QStringLiteral("HorasExtras")), m_minimum, m_blocks);
}

// Tests the same price() and computable() that the columns show. A price that is missing and one
// of zero are treated alike.
void TqrReport::FilterRecord(const QVariant &, bool &reject)
{
    reject = false;
    if (ReportOption(*this, peSoloConPrecio).toBool())
        reject = price() == Currency();
    else if (ReportOption(*this, otSoloComputables).toBool())
        reject = computable() == Currency();
}

} // namespace talvo::hr::kvPE303

namespace talvo::hr::kvPE330 {

TqrReport::TqrReport(const TfwContext &context, QObject *owner)
    : TqrPresenceReportBase(context, owner)
{
    addPresenceSources(context);
    GetSources().Add(
        TfwDataComponent::Create<TdcRHCategorias>(this, QStringLiteral("RHCategorias"), Connection(), context));
    GetSources().Add(TfwDataComponent::Create<TdcRHCategoriasTarifas>(
        this, QStringLiteral("RHCategoriasTarifas"), Connection(), context));
    addPeriodColumns();
    addPunchColumn(context);
    usePresenceKey();
    UseFilterRecord = true;
    // Both factors of the amount are selected whether or not the design shows them; the filter
    // needs HorasExtras too.
    SelectColumns()->Add(otPresencia, QStringLiteral("HorasExtras"));
    SelectColumns()->Add(QStringLiteral("RHCategoriasTarifas"), QStringLiteral("PrecioHoraExtra"));
    addTotalsOption();
    Options()
        ->Add(QStringLiteral("Mostrar Solo Dias Computables"), otSoloComputables, TfwInputField::vtBoolean)
        ->SetValue(false);
    otAmountColumn(*this, "_ImporteHorasExtras", "Importe en Horas Extras", CompanySettings(*Presence())->FmtMoneda)
        ->OnCalcValue
        = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
              if (level != reports::TLineSummaryLevel::slNone)
                  return;
              // A category without a tariff for that type of day leaves the price null through the
              // left join, so the amount is zero.
              const Currency tariff
                  = otValue(*SelectColumns(), QStringLiteral("RHCategoriasTarifas"), QStringLiteral("PrecioHoraExtra"));
              column.SetValueAsCurrency(otValue(*SelectColumns(), otPresencia, QStringLiteral("HorasExtras"))
                                            .mulRoundEven(tariff.toDouble()));
          };
    DesignTitle << QStringLiteral("Informe Horas Extras");
    DesignColumns()->Add(otCodigo, otEmpleados);
    DesignColumns()->Add(QStringLiteral("Alias"), otEmpleados);
    DesignColumns()->Add(QStringLiteral("Categoria"), otEmpleados);
    for (const char *f : {"Fecha", "Tipo", "HorasExtras"})
        DesignColumns()->Add(QLatin1String(f), otPresencia);
    DesignColumns()->Add(QStringLiteral("_ImporteHorasExtras"));
}

// A tariff is matched by company, category and type of day. The first two come from RHEmpleados
// and the third from RHPresencia, so the condition spans two tables and is written as SQL. Without
// the TipoJornada part, a presence row would be repeated for every tariff of the employee's
// category.
QString TqrReport::TariffJoin()
{
    return QStringLiteral("LEFT JOIN RHCategoriasTarifas ON (RHEmpleados.Empresa = RHCategoriasTarifas.Empresa) AND"
                          " (RHEmpleados.Categoria = RHCategoriasTarifas.Categoria) AND"
                          " (RHCategoriasTarifas.TipoJornada = RHPresencia.Tipo)");
}

// Makes its joins itself, without the base's DoSetupQuery. RHEmpleados is on the left of
// RHPresencia, so the join itself keeps an employee without presence rows.
void TqrReport::DoSetupQuery(TfwQueryMaker *maker)
{
    setWeeksFromMonday();
    const QString code = otCodigo;
    maker->Joins().Add(otEmpleados, code, otPresencia, QStringLiteral("Empleado"), jtLeft);
    maker->Joins().Add(otEmpleados, QStringLiteral("Categoria"), QStringLiteral("RHCategorias"), code, jtLeft);
    // Must follow the join of RHPresencia, because its condition names RHPresencia.Tipo.
    maker->Joins().AddSQLDirect(TariffJoin())->LeftTable = otEmpleados;
    maker->Joins().Add(otEmpleados, QStringLiteral("Centro"), QStringLiteral("RHCentros"), code, jtLeft);
    maker->Joins().Add(otEmpleados, QStringLiteral("Departamento"), QStringLiteral("RHDepartamentos"), code, jtLeft);
    maker->Joins().Add(
        otPresencia, QStringLiteral("MotivoAusencia"), QStringLiteral("RHMotivosAusencia"), code, jtLeft);
    maker->Joins().Add(otEmpleados, QStringLiteral("Horario"), QStringLiteral("RHHorariosCab"), code, jtLeft);
}

// With the option off no line is dropped. With it on, a null HorasExtras drops the line just as a
// zero does, because otValue reads null as zero.
void TqrReport::FilterRecord(const QVariant &, bool &reject)
{
    reject = ReportOption(*this, otSoloComputables).toBool()
        && otValue(*SelectColumns(), otPresencia, QStringLiteral("HorasExtras")) == Currency();
}

} // namespace talvo::hr::kvPE330

namespace talvo::hr::kvPE305 {

namespace {

const QString abBase = QStringLiteral("BaseCalculo");
// DoSetupQuery gives the four sums these names in the query, and FilterRecord finds their fields
// by them.
const QString abHrsAusencia = QStringLiteral("HrsAusencia");
const QString abHrsJornada = QStringLiteral("HrsJornada");
const QString abHrsExtras = QStringLiteral("HrsExtras");
const QString abHrsReales = QStringLiteral("HrsReales");
// The section for zero is a blank, so a cell without hours looks empty; the percentages do the
// same.
const QString abHours = QStringLiteral("#,##0.00;; ");
const QString abPercent = QStringLiteral("#,##0.0%;; ");
constexpr int abWhite = 16777215;

} // namespace

// With 200 h scheduled, 160 present, 12 unforeseen, 8 foreseen and 10 overtime, the scheduled base
// gives 10 % absence, split into 6 and 4, 90 % presence and 94 % without the foreseen part. On the
// present hours the absence is 20 / 160 = 12.5 %.
TAbsencePercentages AbsencePercentages(const TAbsenceSums &s, bool onScheduled)
{
    const Currency base = onScheduled ? s.scheduled : s.present;
    const Currency hundred = Currency::fromInt(100);
    TAbsencePercentages p;
    p.absence = otPercent(s.unforeseen + s.foreseen, base);
    p.unforeseen = otPercent(s.unforeseen, base);
    p.foreseen = otPercent(s.foreseen, base);
    // Overtime is measured against the scheduled hours whichever base is chosen: 5 % in both cases
    // of the example.
    p.overtime = otPercent(s.overtime, s.scheduled);
    // Without base hours presence is 0; subtracting from 100 would show presence for somebody with
    // no hours at all.
    p.presence = base == Currency() ? Currency() : hundred - p.absence;
    p.presenceWithoutForeseen = base == Currency() ? Currency() : hundred - p.unforeseen;
    return p;
}

TqrReport::TqrReport(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
    , m_viewOrder(std::make_unique<TfwQueryOrder>())
{
    m_connection = new TfwConnection(this);
    m_connection->Open();
    GetSources().Add(TfwDataComponent::Create<TdcRHEmpleados>(this, otEmpleados, m_connection, context));
    GetSources().Add(TfwDataComponent::Create<TdcRHPresencia>(this, otPresencia, m_connection, context));
    GetSources().Add(TfwDataComponent::Create<TdcRHCentros>(this, QStringLiteral("RHCentros"), m_connection, context));
    GetSources().Add(
        TfwDataComponent::Create<TdcRHDepartamentos>(this, QStringLiteral("RHDepartamentos"), m_connection, context));
    GetSources().Add(
        TfwDataComponent::Create<TdcRHHorariosCab>(this, QStringLiteral("RHHorariosCab"), m_connection, context));
    GetSources().Add(TfwDataComponent::Create<TdcRHMotivosAusencia>(
        this, QStringLiteral("RHMotivosAusencia"), m_connection, context));
    UseFilterRecord = true;
    for (TfwQueryCols *cols : {&GetKeyCols(), DrillDownColumns()})
        cols->Add(otEmpleados, otCodigo);

    Options()
        ->Add(QStringLiteral("Solo Totales"), QStringLiteral("SoloTotales"), TfwInputField::vtBoolean)
        ->SetValue(false);
    // The option's value is the position in the list: 0 is Horas Presencia and 1, the default, is
    // Horas Jornada, the one onScheduled() tests for. The order of the items must not change
    // without it.
    TfwInputField *base = Options()->Add(QStringLiteral("% Ausencia en base a"), abBase, TfwInputField::vtList);
    base->GetItems() << QStringLiteral("Horas Presencia") << QStringLiteral("Horas Jornada");
    base->SetValue(1);

    using Get = Currency (*)(const TAbsenceSums &, const TAbsencePercentages &);
    // Each row describes a calculated column, and get picks its figure out of the sums or the
    // percentages. The lambdas capture nothing, which is what lets them convert to the plain
    // function pointer Get.
    const struct {
        const char *name, *title;
        bool percent;
        int width;
        Get get;
    } columns[] {
        {"_TotalHorasJornada", "Total Hrs. Jornada", false, 90,
            [](const TAbsenceSums &s, const TAbsencePercentages &) { return s.scheduled; }},
        {"_TotalHorasAusencia", "Tot. Hrs. Ausencia", false, 90,
            [](const TAbsenceSums &s, const TAbsencePercentages &) { return s.unforeseen + s.foreseen; }},
        {"_TotalHorasAusenciaImprevisibles", "Hrs. Ausen. Imprev.", false, 90,
            [](const TAbsenceSums &s, const TAbsencePercentages &) { return s.unforeseen; }},
        {"_TotalHorasAusenciaPrevisibles", "Hrs. Ausen. Previs.", false, 90,
            [](const TAbsenceSums &s, const TAbsencePercentages &) { return s.foreseen; }},
        {"_TotalHorasExtras", "Total Hrs. Extras", false, 90,
            [](const TAbsenceSums &s, const TAbsencePercentages &) { return s.overtime; }},
        {"_TotalHorasPrsencia", "Total Hrs. Presencia", false, 90,
            [](const TAbsenceSums &s, const TAbsencePercentages &) { return s.present; }},
        {"_PorcHorasAusencia", "% Ausencia", true, 60,
            [](const TAbsenceSums &, const TAbsencePercentages &p) { return p.absence; }},
        {"_PorcHorasAusenciaImprevisibles", "% Ausen. Imprev.", true, 90,
            [](const TAbsenceSums &, const TAbsencePercentages &p) { return p.unforeseen; }},
        {"_PorcHorasAusenciaPrevisibles", "% Ausen. Previs.", true, 90,
            [](const TAbsenceSums &, const TAbsencePercentages &p) { return p.foreseen; }},
        {"_PorcHorasExtras", "% Extras", true, 60,
            [](const TAbsenceSums &, const TAbsencePercentages &p) { return p.overtime; }},
        {"_PorcPresencia", "% Presencia total", true, 60,
            [](const TAbsenceSums &, const TAbsencePercentages &p) { return p.presence; }},
        {"_PorcPresenciaSinPrevisibles", "% Presen. sin Previsibles", true, 60,
            [](const TAbsenceSums &, const TAbsencePercentages &p) { return p.presenceWithoutForeseen; }},
    };
    for (const auto &c : columns) {
        reports::TfwQueryReportCol *col
            = otAmountColumn(*this, c.name, c.title, c.percent ? abPercent : abHours, c.width);
        // Percentages cannot be added up, so a summary level works them out again from its own
        // sums. One employee absent 10 of 100 h and another 0 of 300 h give 10 / 400 = 2.5 %, not
        // the mean of 10 and 0. Total presence is taken from the level's sums too.
        const bool fromLevel = c.percent || qstrcmp(c.name, "_TotalHorasPrsencia") == 0;
        // Copied because the table is local to the constructor, while the handler runs long after
        // it has gone.
        const Get get = c.get;
        col->OnCalcValue = [this, fromLevel, get](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
            // The remaining hour columns are marked with Total below, so their summaries are not
            // set here.
            if (level != reports::TLineSummaryLevel::slNone && !fromLevel)
                return;
            const TAbsenceSums sums = sumsAt(level);
            column.SetValueAsCurrency(get(sums, AbsencePercentages(sums, onScheduled())));
        };
        if (!c.percent && !fromLevel)
            col->Total = true;
    }
    DesignTitle << QStringLiteral("Informe Ausencias");
    DesignColumns()->Add(otCodigo, otEmpleados);
    DesignColumns()->Add(QStringLiteral("Alias"), otEmpleados);
    for (const auto &c : columns)
        DesignColumns()->Add(QLatin1String(c.name))->Total = !c.percent;
}

TqrReport::~TqrReport() = default;

bool TqrReport::onScheduled() const
{
    return ReportOption(*this, abBase).toInt() == 1;
}

// Reads the company's absence reasons again for each query. Their order by code becomes the order
// of the columns DoAfterOpenQuery makes, and their codes are what FilterRecord matches the rows
// against.
void TqrReport::LoadAbsenceReasons()
{
    m_entries.clear();
    auto *dc = TfwDataComponent::Create<TdcRHMotivosAusencia>(
        this, QStringLiteral("Reasons"), m_connection, TfwContext {.Company = Company()});
    if (dc->SelectAll(Company(), QStringLiteral("Codigo"))) {
        for (dc->First(); !dc->Eof(); dc->Next()) {
            TAbsenceReasonEntry entry;
            entry.code = dc->Codigo->AsString();
            entry.description = dc->Descripcion->AsString();
            // Decides which of the two absence sums LineSums adds the reason's hours to.
            entry.foreseen = dc->Tipo->AsInteger() == 1;
            m_entries.append(entry);
        }
        // The entry with an empty code collects the rows without a reason; FilterRecord turns a
        // null MotivoAusencia into that same empty code.
        TAbsenceReasonEntry none;
        none.description = QStringLiteral("(Sin Motivo)");
        m_entries.append(none);
    }
    // Deleted at once: the report owns it and would otherwise gather one more with each query.
    delete dc;
}

// Adds up the reasons of the line at hand. The query splits scheduled, present and overtime hours
// by reason as well, so they too must be summed over all the entries.
TAbsenceSums TqrReport::LineSums() const
{
    TAbsenceSums s;
    for (const TAbsenceReasonEntry &e : m_entries) {
        s.scheduled += e.scheduled;
        s.present += e.present;
        s.overtime += e.overtime;
        (e.foreseen ? s.foreseen : s.unforeseen) += e.absence;
    }
    return s;
}

// The line is summed afresh from m_entries, while a summary level has its running sums in
// m_levels, at the position of the level's value.
TAbsenceSums TqrReport::sumsAt(reports::TLineSummaryLevel level) const
{
    return level == reports::TLineSummaryLevel::slNone ? LineSums() : m_levels[size_t(level)];
}

void TqrReport::DoSetupQuery(TfwQueryMaker *maker)
{
    // Comes first, since the steps after the query is opened depend on the list of reasons.
    LoadAbsenceReasons();
    const struct {
        const QString &name;
        const char *expression;
    } sums[] {{abHrsAusencia, "Sum(RHPresencia.HorasAusencia)"}, {abHrsJornada, "Sum(RHPresencia.HorasJornada)"},
        {abHrsExtras, "Sum(RHPresencia.HorasExtras)"}, {abHrsReales, "Sum(RHPresencia.HorasReales)"}};
    // Marked as aggregates because the query is grouped: they are sums over a group, not fields to
    // group by.
    for (const auto &s : sums)
        maker->Cols().AddExpression(s.name, QLatin1String(s.expression), s.name, FilterFieldType::BCD)->Aggregate
            = true;
    // FilterRecord needs both fields in every row, so they are added even if the design leaves
    // them out. The look-up before it keeps a column that is already there from being added twice.
    for (const auto &[table, field] :
        {std::pair {otPresencia, QStringLiteral("MotivoAusencia")}, std::pair {otEmpleados, otCodigo}})
        if (!maker->Cols().Find(table, field))
            maker->Cols().Add(table, field);

    // RHEmpleados is joined first because centre, department and schedule hang from it.
    maker->Joins().Add(otPresencia, QStringLiteral("Empleado"), otEmpleados, otCodigo, jtLeft);
    maker->Joins().Add(
        otPresencia, QStringLiteral("MotivoAusencia"), QStringLiteral("RHMotivosAusencia"), otCodigo, jtLeft);
    maker->Joins().Add(otEmpleados, QStringLiteral("Centro"), QStringLiteral("RHCentros"), otCodigo, jtLeft);
    maker->Joins().Add(
        otEmpleados, QStringLiteral("Departamento"), QStringLiteral("RHDepartamentos"), otCodigo, jtLeft);
    maker->Joins().Add(otEmpleados, QStringLiteral("Horario"), QStringLiteral("RHHorariosCab"), otCodigo, jtLeft);

    // An employee has a row for each reason, and together they make one report line. They have to
    // come one after another for FilterRecord to gather them in a single pass.
    GroupByLineColumns(*maker, *this, otEmpleados, otCodigo);
    KeepLineRowsTogether(*maker, *this, otEmpleados, otCodigo, *m_viewOrder);
}

void TqrReport::DoAfterOpenQuery(TfwQueryMaker *maker)
{
    // The order handed to KeepLineRowsTogether in DoSetupQuery becomes the maker's order once the
    // rows are open.
    maker->Order().Assign(*m_viewOrder);
    // The columns by reason are made anew for each query; without this a second run would add them
    // again beside the old ones, whose positions may no longer fit the list.
    FixedColumns()->clear();
    dataset::DataSet *rows = maker->QueryData();
    if (!rows || rows->IsEmpty())
        return;
    // The reason columns take the colour the design gives to the total absence column, or white if
    // the design has no such column.
    TColor color(abWhite);
    for (int i = 0; i < DesignColumns()->Count(); ++i)
        if (DesignColumns()->GetItem(i)->FieldName == QLatin1String("_TotalHorasAusencia"))
            color = DesignColumns()->GetItem(i)->Color;
    for (int i = 0; i < m_entries.size(); ++i) {
        const TAbsenceReasonEntry &e = m_entries.at(i);
        // The reason's code serves as the column's name; the entry without a code needs one of its
        // own.
        reports::TfwQueryReportCol *c = FixedColumns()->Add(e.code.isEmpty() ? QStringLiteral("_SinMotivo") : e.code);
        c->Title()->SetCaption(QStringLiteral("Hrs. ") + e.description);
        c->ContentsType = reports::TLineContentsType::ctCurrency;
        c->Alignment = reports::TTextAlignment::taRightJustify;
        c->Width = 90;
        c->Format = abHours;
        c->Total = true;
        c->Color = color;
        // Captures the position, not the entry: LoadAbsenceReasons refills the list, and a
        // reference into it would be left dangling. The bounds test covers a list that has become
        // shorter. Summary levels are left to Total.
        c->OnCalcValue = [this, i](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
            if (level == reports::TLineSummaryLevel::slNone && i < m_entries.size())
                column.SetValueAsCurrency(m_entries.at(i).absence);
        };
    }
}

// The level sums start from zero, or generating the report again would add to the totals of the
// run before.
void TqrReport::DoBeforeGenerate(reports::TLineReport *)
{
    SetTotalsOnly(ReportOption(*this, QStringLiteral("SoloTotales")).toBool());
    m_levels.fill(TAbsenceSums {});
}

// Gathers the hours of one employee instead of filtering. A row without a reason with 152 h
// scheduled and a row of reason "VAC" with 8 h scheduled and 8 h absent become one line with 160 h
// scheduled and 8 h of absence, kept apart by reason in m_entries.
void TqrReport::FilterRecord(const QVariant &, bool &reject)
{
    reject = false;
    // Cleared before the early return below, so that a line can't show the hours of the previous
    // employee.
    for (TAbsenceReasonEntry &e : m_entries)
        e.absence = e.scheduled = e.overtime = e.present = Currency();
    dataset::DataSet *rows = Maker()->QueryData();
    dataset::Field *employee = rows->FindField(otCodigo);
    dataset::Field *reason = rows->FindField(QStringLiteral("MotivoAusencia"));
    dataset::Field *absence = rows->FindField(abHrsAusencia);
    dataset::Field *scheduled = rows->FindField(abHrsJornada);
    dataset::Field *overtime = rows->FindField(abHrsExtras);
    dataset::Field *present = rows->FindField(abHrsReales);
    if (!employee || !reason || !absence || !scheduled || !overtime || !present)
        return;
    const auto hours = [](dataset::Field *f) { return f->IsNull() ? Currency() : f->AsCurrency(); };
    ForEachLineRow(*rows, *employee, [&] {
        // A null reason and one made of blanks both end up as the empty code.
        const QString code = reason->IsNull() ? QString() : reason->AsString().trimmed();
        for (TAbsenceReasonEntry &e : m_entries) {
            // Upper and lower case are not told apart, so "vac" in a presence row finds the reason
            // "VAC".
            if (e.code.compare(code, Qt::CaseInsensitive) != 0)
                continue;
            e.absence += hours(absence);
            e.scheduled += hours(scheduled);
            e.overtime += hours(overtime);
            e.present += hours(present);
            // A row goes to the first entry that matches, so its hours can't be counted twice.
            break;
        }
    });
}

// Adds the current line to each level, since it counts for its groups as well as for the wider
// totals. It reads m_entries, so it must run after FilterRecord has gathered the line and before
// the next one replaces it.
void TqrReport::AccumulateTotals()
{
    const TAbsenceSums s = LineSums();
    for (TAbsenceSums &level : m_levels) {
        level.scheduled += s.scheduled;
        level.present += s.present;
        level.overtime += s.overtime;
        level.unforeseen += s.unforeseen;
        level.foreseen += s.foreseen;
    }
}

// Starts one level again for its next group and leaves the sums of the others running.
void TqrReport::ResetTotals(reports::TLineSummaryLevel level)
{
    if (level != reports::TLineSummaryLevel::slNone)
        m_levels[size_t(level)] = TAbsenceSums {};
}

void TqrReport::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    const QVariant employee = FirstKeyValue(key);
    if (band || !employee.isValid() || employee.isNull())
        return;
    // The filters travel as lists of table, field and expression: for employee 57, RHPresencia,
    // Empleado and "57".
    QVariantList filters {QVariant(QStringList {otPresencia, QStringLiteral("Empleado"), employee.toString()})};
    // The report's own date filter goes along when it has one, so the window opens on the same
    // period as the line.
    if (const TfwQueryFilter *f = Filters()->Find(otPresencia, QStringLiteral("Fecha"));
        f && !f->Expression.trimmed().isEmpty())
        filters << QVariant(QStringList {otPresencia, QStringLiteral("Fecha"), f->Expression});
    OpenModuleWindow(QStringLiteral("TkvPE301D"), QVariantMap {{QStringLiteral("FieldFilters"), filters}}, false);
}

} // namespace talvo::hr::kvPE305
