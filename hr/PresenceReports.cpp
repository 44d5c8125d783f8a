/*
 * Builds the absence, presence history, punch incidence and punch history reports, with the
 * helpers they share. A report registers its data sources and columns when constructed, adds its
 * joins and filters in DoSetupQuery, and fills calculated columns line by line from the fields of
 * the current row. A drill-down takes employee and day by position from the key columns and opens
 * that day's card, so the order in which keys are added matters. The incidence report also
 * resolves each line's schedule in FilterRecord, and its columns then read that stored day.
 */
#include "hr/PresenceReports.h"

#include <cmath>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSQL.h"
#include "framework/util/fwModuleOpener.h"
#include "hr/dmPersonal.h"
#include "platform/dataset/core/Field.h"

namespace talvo::hr {

namespace {

const QString prEmpleados = QStringLiteral("RHEmpleados");
const QString prPresencia = QStringLiteral("RHPresencia");
const QString prMarcajes = QStringLiteral("RHMarcajes");
const QString prCodigo = QStringLiteral("Codigo");
const QString prSoloTotales = QStringLiteral("SoloTotales");

// The day at 0:00, the form it takes as a parameter of the punch selection and of the card window.
QDateTime prMidnight(const QDate &day)
{
    return QDateTime(day, QTime(0, 0));
}

const TfwQueryCol *prFind(const TfwQueryCols &cols, const QString &table, const QString &field)
{
    return cols.Find(table, field);
}

// A missing column, a column without a field and a null field all give an invalid QVariant.
// Callers rely on isValid to tell no value from zero.
QVariant prFieldValue(const TfwQueryCol *c)
{
    const dataset::Field *f = c ? c->Field() : nullptr;
    if (!f || f->IsNull())
        return QVariant();
    return f->Value();
}

// Blank counts as zero hours. A Currency is passed on unchanged; other types go through double and
// are rounded to four decimals to drop binary noise.
Currency prHours(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return Currency();
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    return Currency::fromDouble(v.toDouble()).roundHalfEven(4);
}

// The left joins of a report from the employee by its centre, department and
// schedule.
void prEmployeeJoins(TfwQueryMaker &maker)
{
    // Left joins, so an employee without a centre, department or schedule still appears in the
    // report.
    maker.Joins().Add(prEmpleados, QStringLiteral("Centro"), QStringLiteral("RHCentros"), prCodigo, jtLeft);
    maker.Joins().Add(prEmpleados, QStringLiteral("Departamento"), QStringLiteral("RHDepartamentos"), prCodigo, jtLeft);
    maker.Joins().Add(prEmpleados, QStringLiteral("Horario"), QStringLiteral("RHHorariosCab"), prCodigo, jtLeft);
}

// The report is passed as owner and also gets the component in its sources; `table` serves as the
// component's name.
template<class T>
T *prSource(
    reports::TfwQueryLineReport &report, const char *table, TfwConnection *connection, const TfwContext &context)
{
    T *dc = TfwDataComponent::Create<T>(&report, QLatin1String(table), connection, context);
    report.GetSources().Add(dc);
    return dc;
}

void prTotalsOption(reports::TfwQueryLineReport &report)
{
    report.Options()->Add(QStringLiteral("Solo Totales"), prSoloTotales, TfwInputField::vtBoolean)->SetValue(false);
}

} // namespace

// An unknown option gives an invalid QVariant, which reads as false or as empty text, so callers
// need no check of their own.
QVariant ReportOption(const reports::TfwQueryLineReport &report, const QString &name)
{
    const TfwInputField *f = report.Options()->FindField(name);
    return f ? f->GetValue() : QVariant();
}

// Rebuilds the grouping from nothing: the given key, the columns of both group lists, then the
// selected columns that are not aggregates. SQL Server refuses a query that selects a plain column
// missing from GROUP BY, so columns the user adds must end up here too.
void GroupByLineColumns(
    TfwQueryMaker &maker, const reports::TfwQueryLineReport &report, const QString &table, const QString &field)
{
    // The same column can be key, group and selected column at once; it is added only the first
    // time.
    const auto groupBy = [&maker](const QString &t, const QString &f) {
        if (!maker.Group().Find(t, f))
            maker.Group().Add(t, f);
    };
    maker.Group().Clear();
    groupBy(table, field);
    for (const TfwQueryCols *groups : {report.GroupBy(), report.GroupBy2()})
        for (const auto &g : *groups)
            groupBy(g->TableName, g->FieldName);
    for (const auto &c : maker.Cols()) {
        if (c->Aggregate)
            continue;
        // Expressions have no table, so they are looked up under an empty table name and added
        // with their SQL text.
        if (c->ColType() != qcExpression)
            groupBy(c->TableName, c->FieldName);
        else if (!maker.Group().Find(QString(), c->FieldName))
            maker.Group().AddExpression(c->FieldName, c->Expression());
    }
}

reports::TfwQueryReportCol *AmountColumn(
    reports::TfwQueryLineReport &report, const QString &name, const QString &title, const QString &format, int width)
{
    reports::TfwQueryReportCol *c = report.CalculatedColumns()->Add(name);
    c->Title()->SetCaption(title);
    c->ContentsType = reports::TLineContentsType::ctCurrency;
    c->Alignment = reports::TTextAlignment::taRightJustify;
    c->Title()->Alignment = reports::TTextAlignment::taRightJustify;
    c->Format = format;
    // A width of zero or less keeps the column's default.
    if (width > 0)
        c->Width = width;
    return c;
}

// A zero base gives 0 instead of a division by zero. 1 of 3 hours gives 33.3333, rounded to four
// decimals.
Currency PercentOf(Currency part, Currency base)
{
    if (base == Currency())
        return Currency();
    return Currency::fromDouble(part.toDouble() * 100.0 / base.toDouble()).roundHalfAwayFromZero(4);
}

// Starts at the current row and runs `each` while the key stays the same, so rows with equal keys
// must be adjacent and `each` must not move the cursor. For keys 7, 7, 9 it runs twice, meets the
// 9 and steps back to the second 7, so that the caller's own Next lands on the 9. At the end of
// the data there is nothing to step back from.
void ForEachLineRow(dataset::DataSet &rows, const dataset::Field &key, const std::function<void()> &each)
{
    // Copied as a value, because the field itself changes with each Next.
    const QVariant current = key.Value();
    while (!rows.Eof()) {
        if (key.Value() != current) {
            // The next line starts at this row.
            rows.Prior();
            break;
        }
        each();
        rows.Next();
    }
}

// Changes the query order so that the rows of one key arrive together, as ForEachLineRow needs,
// and hands the order asked for back in `viewOrder`. With key Codigo and an order by Alias, the
// query sorts by the groups, then Codigo, then Alias.
void KeepLineRowsTogether(TfwQueryMaker &maker, const reports::TfwQueryLineReport &report, const QString &table,
    const QString &field, TfwQueryOrder &viewOrder)
{
    viewOrder.Assign(maker.Order());
    maker.Order().Clear();
    for (const auto &g : *report.GroupBy())
        maker.Order().Add(g->TableName, g->FieldName);
    maker.Order().Add(table, field);
    // What is left of the requested order goes behind the key. A column already there is skipped,
    // since SQL Server rejects a column that appears twice in ORDER BY.
    for (const auto &o : viewOrder) {
        bool present = false;
        for (const auto &k : maker.Order())
            present = present
                || (k->TableName.compare(o->TableName, Qt::CaseInsensitive) == 0
                    && k->FieldName.compare(o->FieldName, Qt::CaseInsensitive) == 0);
        if (!present)
            maker.Order().Add(o->TableName, o->FieldName);
    }
}

// An entry at 14:00 and an exit at 17:45 give "E(14:00); S(17:45)" after two leading blanks. An
// empty list gives just the blanks.
QString PunchMarksText(const QList<TPunchMark> &punches)
{
    QString text = QStringLiteral("  ");
    for (int i = 0; i < punches.size(); ++i) {
        if (i > 0)
            text += QStringLiteral("; ");
        text += (punches.at(i).entry ? u'E' : u'S') + QStringLiteral("(")
            + HourMinuteToText(punches.at(i).time, QStringLiteral(":")) + u')';
    }
    return text;
}

// Rounds to whole seconds before splitting, so 0.3333 hours (1199.88 seconds) becomes 1200
// seconds, shown as 0:20:00 with ":" as separator. Hours are not padded and may exceed 24.
QString AbsenceTimeText(Currency hours, const QString &separator)
{
    const qint64 seconds = std::llround(hours.toDouble() * 3600.0);
    // The sign is taken off first because division and remainder of a negative number would put a
    // minus into each part; -0.25 hours gives -0:15:00.
    const qint64 whole = seconds < 0 ? -seconds : seconds;
    return (seconds < 0 ? QStringLiteral("-") : QString()) + QString::number(whole / 3600) + separator
        + QStringLiteral("%1").arg(whole / 60 % 60, 2, 10, QLatin1Char('0')) + separator
        + QStringLiteral("%1").arg(whole % 60, 2, 10, QLatin1Char('0'));
}

// Accepts a period name or a date range text and answers only with a range closed at both ends; a
// blank, open or reversed period stops with a message. A period of a single day is accepted.
std::pair<QDate, QDate> BoundedPeriod(const QString &period, const QString &blankMessage)
{
    if (period.trimmed().isEmpty())
        RaiseStop(blankMessage);
    QDate from;
    QDate to;
    ParseDateRangeText(ResolvePeriodName(period.trimmed()), from, to);
    // The parser leaves an open start at day 0 and an open end at 31/12/9999.
    if (!from.isValid() || from.year() <= 1900 || !to.isValid() || to.year() >= 9999)
        RaiseStop(QStringLiteral("El periodo debe tener fecha inicial y final."));
    if (to < from)
        RaiseStop(QStringLiteral("La fecha final del periodo es anterior a la inicial."));
    return {from, to};
}

// ---- the punch column

TPunchColumn::TPunchColumn(reports::TfwQueryLineReport &report, TfwConnection *connection, const TfwContext &context,
    std::function<std::pair<int, QDate>()> line)
    : m_line(std::move(line))
{
    // A component of its own, not added to the report's sources, so selecting the punches of a
    // line does not move a set the report reads from.
    m_punches = TfwDataComponent::Create<TdcRHMarcajes>(&report, QStringLiteral("PunchColumn"), connection, context);
    reports::TfwQueryReportCol *c = report.CalculatedColumns()->Add(QStringLiteral("_Marcajes"));
    c->Title()->SetCaption(QStringLiteral("Marcajes"));
    c->ContentsType = reports::TLineContentsType::ctString;
    c->Alignment = reports::TTextAlignment::taLeftJustify;
    c->Width = 180;
    // Only detail lines have an employee and a day, so summary levels are left alone. The handler
    // keeps `this`, so the object must live as long as the report can calculate the column.
    c->OnCalcValue = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
        if (level != reports::TLineSummaryLevel::slNone)
            return;
        const auto [employee, day] = m_line();
        column.SetValueAsString(day.isValid() ? Text(employee, day) : QString());
    };
}

// Runs one selection for each line that shows the column. It selects by FechaJornada but sorts by
// Fecha and then Hora, so on a night shift the exit at 01:00 of the next date comes after the
// entry at 22:00.
QString TPunchColumn::Text(int employee, const QDate &day) const
{
    m_punches->SelectWhere(QStringList {QStringLiteral("Empleado"), QStringLiteral("FechaJornada")}, 0,
        QStringLiteral("Fecha, Hora"), QVariantList {employee, prMidnight(day)},
        QStringList {QStringLiteral("="), QStringLiteral("=")});
    QList<TPunchMark> marks;
    for (m_punches->First(); !m_punches->Eof(); m_punches->Next())
        marks.append({m_punches->Operacion->AsInteger() == 0, HHMMToHourMinuteLoose(m_punches->Hora->AsString())});
    m_punches->Close();
    return PunchMarksText(marks);
}

// ---- the presence reports' common steps

TqrPresenceReportBase::TqrPresenceReportBase(const TfwContext &, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    // The sources and the command share this one connection, which setWeeksFromMonday depends on.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_command = new TfwDBCommand(this);
    m_command->SetDBConnection(m_connection);
}

// Registers the tables that DoSetupQuery joins, so their columns can be chosen in the report. Only
// the presence component is kept in a member.
void TqrPresenceReportBase::addPresenceSources(const TfwContext &context)
{
    prSource<TdcRHEmpleados>(*this, "RHEmpleados", m_connection, context);
    m_presence = prSource<TdcRHPresencia>(*this, "RHPresencia", m_connection, context);
    prSource<TdcRHMotivosAusencia>(*this, "RHMotivosAusencia", m_connection, context);
    prSource<TdcRHCentros>(*this, "RHCentros", m_connection, context);
    prSource<TdcRHDepartamentos>(*this, "RHDepartamentos", m_connection, context);
    prSource<TdcRHHorariosCab>(*this, "RHHorariosCab", m_connection, context);
}

void TqrPresenceReportBase::addPeriodColumns()
{
    // SQL Server expressions on the presence date. The week number depends on the first day of the
    // week, which DoSetupQuery sets before the query runs. The labels hold accented letters and
    // are therefore read as UTF-8.
    const struct {
        const char *name, *expression, *label;
    } columns[] {
        {"AnyPresencia", "YEAR ( RHPresencia.Fecha )", "Año Presencia"},
        {"MesPresencia", "MONTH ( RHPresencia.Fecha )", "Mes Presencia"},
        {"SemanaPresencia", "DATEPART ( week, RHPresencia.Fecha )", "Semana Presencia"},
        {"TrimestrePresencia", "DATEPART ( quarter, RHPresencia.Fecha )", "Trimestre Presencia"},
    };
    for (const auto &c : columns)
        ExpressionColumns()->AddExpression(
            QLatin1String(c.name), QLatin1String(c.expression), QString::fromUtf8(c.label), FilterFieldType::Integer);
}

void TqrPresenceReportBase::addTotalsOption()
{
    prTotalsOption(*this);
}

void TqrPresenceReportBase::addPunchColumn(const TfwContext &context)
{
    // The punch column finds its employee and day among the selected columns, so both are selected
    // even if the user shows neither, and not added twice.
    for (const char *f : {"Empleado", "Fecha"})
        if (!SelectColumns()->Find(prPresencia, QLatin1String(f)))
            SelectColumns()->Add(prPresencia, QLatin1String(f));
    m_punches = std::make_unique<TPunchColumn>(*this, m_connection, context, [this] {
        const QVariant employee = prFieldValue(prFind(*SelectColumns(), prPresencia, QStringLiteral("Empleado")));
        const QVariant day = prFieldValue(prFind(*SelectColumns(), prPresencia, QStringLiteral("Fecha")));
        // Without a date the pair carries an invalid QDate, and the column shows blank instead of
        // selecting punches.
        return std::pair<int, QDate> {employee.toInt(), day.isValid() ? day.toDateTime().date() : QDate()};
    });
}

// Adds Empleado first and Fecha second; DoDrillDown reads the key values by these positions.
void TqrPresenceReportBase::usePresenceKey()
{
    for (TfwQueryCols *cols : {&GetKeyCols(), DrillDownColumns()})
        for (const char *f : {"Empleado", "Fecha"})
            cols->Add(prPresencia, QLatin1String(f));
}

// DATEFIRST is a setting of the SQL Server session, so it has to be sent on the connection the
// report's sources use. With 1, weeks start on Monday.
void TqrPresenceReportBase::setWeeksFromMonday()
{
    // Sent on its own ahead of the query, which holds one statement only.
    m_command->SetCommandText(QStringLiteral("SET DATEFIRST 1"));
    m_command->Execute();
}

void TqrPresenceReportBase::DoSetupQuery(TfwQueryMaker *maker)
{
    setWeeksFromMonday();
    // A left join from the employee, so employees without presence rows stay in unless a filter
    // drops them.
    maker->Joins().Add(prEmpleados, prCodigo, prPresencia, QStringLiteral("Empleado"), jtLeft);
    prEmployeeJoins(*maker);
    maker->Joins().Add(
        prPresencia, QStringLiteral("MotivoAusencia"), QStringLiteral("RHMotivosAusencia"), prCodigo, jtLeft);
}

void TqrPresenceReportBase::DoBeforeGenerate(reports::TLineReport *)
{
    // Read at each generation, so a change of the option acts on the next run.
    SetTotalsOnly(ReportOption(*this, prSoloTotales).toBool());
}

void TqrPresenceReportBase::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    const QVariantList values = KeyValues(key);
    // Opens nothing when a band is passed or when the employee or the day is missing, as on the
    // line of an employee without presence rows.
    if (band || values.size() < 2 || values.at(0).isNull() || values.at(1).isNull())
        return;
    OpenPresenceDay(values.at(0).toInt(), values.at(1).toDateTime().date());
}

void OpenPresenceDay(int employee, const QDate &day)
{
    OpenModuleWindow(QStringLiteral("TkvPE101"), QVariantList {employee, prMidnight(day)}, false);
}

} // namespace talvo::hr

namespace talvo::hr::kvPE011 {

TqrReport::TqrReport(const TfwContext &context, QObject *owner)
    : TqrPresenceReportBase(context, owner)
{
    addPresenceSources(context);
    addPeriodColumns();
    addPunchColumn(context);
    usePresenceKey();
    // The column _TiempoAusencia reads its hours from the selected columns, so HorasAusencia must
    // be selected even when it is not shown.
    SelectColumns()->Add(prPresencia, QStringLiteral("HorasAusencia"));
    reports::TfwQueryReportCol *time = CalculatedColumns()->Add(QStringLiteral("_TiempoAusencia"));
    time->Title()->SetCaption(QStringLiteral("Tiempo Ausencia"));
    time->ContentsType = reports::TLineContentsType::ctString;
    time->Alignment = reports::TTextAlignment::taCenter;
    // Written for detail lines only; the text is worked out from a single row's hours and has no
    // total.
    time->OnCalcValue = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
        if (level != reports::TLineSummaryLevel::slNone)
            return;
        const QVariant hours = prFieldValue(prFind(*SelectColumns(), prPresencia, QStringLiteral("HorasAusencia")));
        column.SetValueAsString(AbsenceTimeText(prHours(hours)));
    };
    addTotalsOption();
    DesignTitle << QStringLiteral("Lista de Ausencias");
    DesignColumns()->Add(QStringLiteral("Codigo"), prEmpleados);
    DesignColumns()->Add(QStringLiteral("Alias"), prEmpleados);
    for (const char *f : {"Fecha", "HorasJornada", "HorasAusencia", "MotivoAusencia"})
        DesignColumns()->Add(QLatin1String(f), prPresencia);
    DesignColumns()->Add(QStringLiteral("_TiempoAusencia"));
}

void TqrReport::DoSetupQuery(TfwQueryMaker *maker)
{
    // The base step comes first because it adds the join to RHPresencia that the filter refers to.
    TqrPresenceReportBase::DoSetupQuery(maker);
    TfwQueryFilter *absent = maker->Filters().Add(prPresencia, QStringLiteral("HorasAusencia"));
    // This also removes employees the left join brings without a presence row, since comparing
    // null with 0 is not true in SQL.
    absent->Expression = QStringLiteral("<>0");
}

} // namespace talvo::hr::kvPE011

namespace talvo::hr::kvPE301 {

TqrReport::TqrReport(const TfwContext &context, QObject *owner)
    : TqrPresenceReportBase(context, owner)
{
    addPresenceSources(context);
    addPeriodColumns();
    // Worked out by the query: 7.5 present hours on a day of 8 give -0.5.
    ExpressionColumns()->AddExpression(QStringLiteral("HorasPresencia_menos_HorasJornada"),
        QStringLiteral("(RHPresencia.HorasReales - RHPresencia.HorasJornada)"),
        QStringLiteral("Horas Presencia - Horas Jornada"), FilterFieldType::Float, QStringLiteral("#,##0.00;; "));
    addPunchColumn(context);
    usePresenceKey();
    addTotalsOption();
    DesignTitle << QStringLiteral("Informe Histórico Presencia");
    DesignColumns()->Add(QStringLiteral("Codigo"), prEmpleados);
    DesignColumns()->Add(QStringLiteral("Alias"), prEmpleados);
    for (const char *f : {"Fecha", "HorasJornada", "HorasReales", "HorasExtras", "HorasAusencia", "MotivoAusencia"})
        DesignColumns()->Add(QLatin1String(f), prPresencia);
    DesignColumns()->Add(QStringLiteral("_Marcajes"));
}

} // namespace talvo::hr::kvPE301

namespace talvo::hr::kvPE302 {

namespace {

const QString inCalendario = QStringLiteral("CALENDARIO");
const QString inFechaCalendario = QStringLiteral("FechaCalendario");
const QString inTotalMarcajes = QStringLiteral("TotalMarcajes");
const QString inPeriodo = QStringLiteral("PeriodoActual");
const QString inSoloIncidencias = QStringLiteral("SoloIncidencias");

// Shared look of the two punch counts, planned and real, so they can be compared side by side.
reports::TfwQueryReportCol *inCountColumn(reports::TfwQueryLineReport &report, const char *name, const char *title)
{
    reports::TfwQueryReportCol *c = report.CalculatedColumns()->Add(QLatin1String(name));
    c->Title()->SetCaption(QString::fromUtf8(title));
    c->ContentsType = reports::TLineContentsType::ctInteger;
    c->Alignment = reports::TTextAlignment::taRightJustify;
    c->Width = 90;
    c->Format = QStringLiteral("#,##0;; ");
    return c;
}

} // namespace

// Names what is wrong with a day, or gives an empty text when nothing is. A missing schedule or an
// unregistered day is reported alone, since the hour checks mean nothing there; the two hour
// checks can both apply and are joined.
QString IncidenceText(
    const THorariosDia &day, const QVariant &scheduled, Currency present, Currency absent, const QString &reason)
{
    if (day.Horario.trimmed().isEmpty())
        return QStringLiteral("Sin horario");
    // `scheduled` comes as a QVariant so that a null, meaning no presence row, stays distinct from
    // a row with 0 hours.
    if (!scheduled.isValid() || scheduled.isNull())
        return QStringLiteral("Dia sin registrar");
    QStringList texts;
    // With 8 scheduled, 5 present and 2 absent hours, no reason and 0.5 hours allowed without one,
    // both texts appear: 7 is below 8, and 2 is above 0.5.
    if (prHours(scheduled) > present + absent)
        texts << QStringLiteral("Horas Ausencia Incompletas");
    if (absent != Currency() && AllowedUnjustifiedHours(day) < absent && reason.trimmed().isEmpty())
        texts << QStringLiteral("No hay Motivo Ausencia");
    return texts.join(QStringLiteral("; "));
}

TqrEmpleados::TqrEmpleados(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    m_connection = new TfwConnection(this);
    m_connection->Open();
    prSource<TdcRHEmpleados>(*this, "RHEmpleados", m_connection, context);
    prSource<TdcRHCentros>(*this, "RHCentros", m_connection, context);
    prSource<TdcRHDepartamentos>(*this, "RHDepartamentos", m_connection, context);
    prSource<TdcRHHorariosCab>(*this, "RHHorariosCab", m_connection, context);
    prSource<TdcRHMotivosAusencia>(*this, "RHMotivosAusencia", m_connection, context);
    prSource<TdcRHCausasInactividad>(*this, "RHCausasInactividad", m_connection, context);
    prSource<TdcRHPresencia>(*this, "RHPresencia", m_connection, context);
    m_days = new TqpGetHorarios(this, m_connection, context);
    // FilterRecord does more than filter: it is the only place that fills m_day, which the planned
    // punch count and the incidences read.
    UseFilterRecord = true;

    TfwInputField *periodo = Options()->Add(QStringLiteral("Periodo"), inPeriodo, TfwInputField::vtText);
    ListPeriodNames(periodo->GetItems());
    Options()->Add(QStringLiteral("Solo Incidencias"), inSoloIncidencias, TfwInputField::vtBoolean)->SetValue(false);
    prTotalsOption(*this);

    ExpressionColumns()->AddExpression(inFechaCalendario, QStringLiteral("CALENDARIO.FechaCalendario"),
        QStringLiteral("Fecha Calendario"), FilterFieldType::DateTime);
    // Counts a column of the joined punch, not rows: a day without punches still has one row from
    // the left join, but its null is not counted, so the result is 0.
    SelectColumns()
        ->AddExpression(
            inTotalMarcajes, QStringLiteral("Count(RHMarcajes.Empresa)"), inTotalMarcajes, FilterFieldType::Integer)
        ->Aggregate
        = true;
    // FilterRecord and the incidence text read these fields on each line, so they are selected
    // whether or not the user shows them.
    for (const char *f : {"HorasJornada", "HorasReales", "HorasAusencia", "HorasExtras", "MotivoAusencia"})
        SelectColumns()->Add(prPresencia, QLatin1String(f));
    // Employee first, calendar day second, the order DoDrillDown reads. As drill-down columns they
    // also let value() find both when the user has not selected them.
    for (TfwQueryCols *cols : {&GetKeyCols(), DrillDownColumns()}) {
        cols->Add(prEmpleados, prCodigo);
        cols->AddExpression(inFechaCalendario, QStringLiteral("CALENDARIO.FechaCalendario"),
            QStringLiteral("Fecha Calendario"), FilterFieldType::DateTime);
    }

    inCountColumn(*this, "_NumeroPrevMarcajes", "Nº Prev. Marcajes")->OnCalcValue
        = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
              // The planned count comes from the schedule day FilterRecord resolved for this line,
              // not from the query.
              if (level == reports::TLineSummaryLevel::slNone)
                  column.SetValueAsInteger(m_day.NumMarcajes);
          };
    inCountColumn(*this, "_NumeroRealMarcajes", "Nº Real Marcajes")->OnCalcValue
        = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
              if (level == reports::TLineSummaryLevel::slNone)
                  column.SetValueAsInteger(value(QString(), inTotalMarcajes).toInt());
          };
    // The day is taken from the calendar and not from the presence row, so punches are listed even
    // on a day that has no presence row.
    m_punches = std::make_unique<TPunchColumn>(*this, m_connection, context, [this] {
        const QVariant day = value(QString(), inFechaCalendario);
        return std::pair<int, QDate> {
            value(prEmpleados, prCodigo).toInt(), day.isValid() ? day.toDateTime().date() : QDate()};
    });
    reports::TfwQueryReportCol *text = CalculatedColumns()->Add(QStringLiteral("_Incidencias"));
    text->Title()->SetCaption(QStringLiteral("Incidencias"));
    text->ContentsType = reports::TLineContentsType::ctString;
    text->Width = 300;
    text->OnCalcValue = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
        if (level == reports::TLineSummaryLevel::slNone)
            column.SetValueAsString(incidences());
    };

    DesignTitle << QStringLiteral("Informe Incidencias Marcajes");
    DesignColumns()->Add(QStringLiteral("Codigo"), prEmpleados);
    DesignColumns()->Add(QStringLiteral("Alias"), prEmpleados);
    DesignColumns()->Add(inFechaCalendario);
    for (const char *f : {"_NumeroPrevMarcajes", "_NumeroRealMarcajes", "_Marcajes", "_Incidencias"})
        DesignColumns()->Add(QLatin1String(f));
}

TqrEmpleados::~TqrEmpleados() = default;

// The join matches on company alone, which pairs each employee with every calendar row the
// function returns for the period. That is how days without presence or punches get a line.
QString TqrEmpleados::CalendarJoin(int company, const QDate &from, const QDate &to)
{
    // The company is a number, the dates literals the program writes.
    return QStringLiteral("LEFT JOIN (SELECT * FROM CALENDARIO(%1, %2, %3)) CALENDARIO ON"
                          " (RHEmpleados.Empresa = CALENDARIO.Empresa)")
        .arg(QString::number(company), SqlDateTimeLiteral(from), SqlDateTimeLiteral(to));
}

// Checks the period and stores its limits in m_from and m_to, which DoSetupQuery puts into the
// calendar join, so it has to run first.
void TqrEmpleados::DoPrepareColumns()
{
    const auto [from, to] = BoundedPeriod(
        ReportOption(*this, inPeriodo).toString(), QStringLiteral("Es necesario establecer un periodo a Calcular."));
    m_from = from;
    m_to = to;
}

void TqrEmpleados::DoSetupQuery(TfwQueryMaker *maker)
{
    const QString company = QString::number(Company());
    maker->Joins().Add(prEmpleados, QStringLiteral("Centro"), QStringLiteral("RHCentros"), prCodigo, jtLeft);
    maker->Joins().Add(
        prEmpleados, QStringLiteral("Departamento"), QStringLiteral("RHDepartamentos"), prCodigo, jtLeft);
    maker->Joins().Add(prEmpleados, QStringLiteral("Horario"), QStringLiteral("RHHorariosCab"), prCodigo, jtLeft);
    maker->Joins().Add(
        prEmpleados, QStringLiteral("CausaInactividad"), QStringLiteral("RHCausasInactividad"), prCodigo, jtLeft);
    // The calendar has to come before the presence and punch joins, because their conditions use
    // CALENDARIO.FechaCalendario; the absence reason in turn comes after RHPresencia.
    maker->Joins().AddSQLDirect(CalendarJoin(Company(), m_from, m_to))->LeftTable = prEmpleados;
    maker->Joins()
        .AddSQLDirect(QStringLiteral("LEFT JOIN RHPresencia ON (RHPresencia.Empresa = ") + company
            + QStringLiteral(") AND (RHEmpleados.Codigo = RHPresencia.Empleado) AND"
                             " (RHPresencia.Fecha = CALENDARIO.FechaCalendario)"))
        ->LeftTable
        = prEmpleados;
    // Brings one row for each punch of the day, so a day with four punches appears four times
    // until the grouping below folds it into one line.
    maker->Joins()
        .AddSQLDirect(QStringLiteral("LEFT JOIN RHMarcajes ON (RHMarcajes.Empresa = ") + company
            + QStringLiteral(") AND (RHMarcajes.Empleado = RHEmpleados.Codigo) AND"
                             " (RHMarcajes.FechaJornada = CALENDARIO.FechaCalendario)"))
        ->LeftTable
        = prEmpleados;
    maker->Joins()
        .AddSQLDirect(
            QStringLiteral("LEFT JOIN RHMotivosAusencia ON (RHMotivosAusencia.Empresa = RHPresencia.Empresa) AND"
                           " (RHMotivosAusencia.Codigo = RHPresencia.MotivoAusencia)"))
        ->LeftTable
        = prPresencia;

    // One line per employee and day with its punch count.
    if (TfwQueryCol *count = maker->Cols().Find(QString(), inTotalMarcajes))
        count->Aggregate = true;
    // Within one employee and day RHMarcajes.Empleado is either the employee's own code or null,
    // so grouping by it does not split a line.
    GroupByLineColumns(*maker, *this, prMarcajes, QStringLiteral("Empleado"));
    // An order chosen by the user is left as it is; employee and day apply only when there is
    // none.
    if (maker->Order().Count() == 0) {
        maker->Order().Add(prEmpleados, prCodigo);
        maker->Order().Add(QString(), inFechaCalendario);
    }
    // Schedules are read again for each run, so changes made since the last one are seen.
    m_days->ResetCache();
}

void TqrEmpleados::DoBeforeGenerate(reports::TLineReport *)
{
    SetTotalsOnly(ReportOption(*this, prSoloTotales).toBool());
}

// Looks in the selected columns first and then in the drill-down ones, passing over a column that
// has no field attached. A null in the first match ends the search with an invalid result.
QVariant TqrEmpleados::value(const QString &table, const QString &field) const
{
    for (const TfwQueryCols *cols : {SelectColumns(), DrillDownColumns()})
        if (const TfwQueryCol *c = cols->Find(table, field); c && c->Field())
            return prFieldValue(c);
    return QVariant();
}

// HorasJornada is passed on unconverted, because prHours would turn a missing presence row into 0
// hours; the other two may count blank as zero.
QString TqrEmpleados::incidences() const
{
    return IncidenceText(m_day, value(prPresencia, QStringLiteral("HorasJornada")),
        prHours(value(prPresencia, QStringLiteral("HorasReales"))),
        prHours(value(prPresencia, QStringLiteral("HorasAusencia"))),
        value(prPresencia, QStringLiteral("MotivoAusencia")).toString());
}

void TqrEmpleados::FilterRecord(const QVariant &, bool &reject)
{
    reject = false;
    // Cleared first, so a line without a date or schedule cannot show the planned punches of the
    // line before.
    m_day = THorariosDia();
    const QVariant day = value(QString(), inFechaCalendario);
    if (!day.isValid())
        return;
    m_days->GetDay(value(prEmpleados, prCodigo).toInt(), m_day, day.toDateTime().date());
    const QVariant scheduled = value(prPresencia, QStringLiteral("HorasJornada"));
    // Blank hours count as zero here, so a day without a presence row passes this test as well.
    bool allZero = true;
    for (const char *f : {"HorasJornada", "HorasReales", "HorasAusencia", "HorasExtras"})
        allZero = allZero && prHours(value(prPresencia, QLatin1String(f))) == Currency();
    // A day needs no record if the schedule marks it non-working, or if the employee has a
    // schedule that yields no day for the date. Without any schedule the second case does not
    // hold, so the line can stay and be reported.
    const bool needsNoRecord
        = (m_day.Encontrado && m_day.Tipo == dkNoLaboral) || (!m_day.Encontrado && !m_day.Horario.isEmpty());
    const bool noPresence = !scheduled.isValid();
    // A free Sunday without presence row or punches is dropped; with a single punch, or with a
    // presence row, it stays.
    if (allZero && needsNoRecord && noPresence && value(QString(), inTotalMarcajes).toInt() == 0) {
        reject = true;
        return;
    }
    // Tested last, once m_day is set, because the incidence text depends on it.
    if (ReportOption(*this, inSoloIncidencias).toBool() && incidences().isEmpty())
        reject = true;
}

void TqrEmpleados::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    const QVariantList values = KeyValues(key);
    // The key holds employee code and calendar day, so the card can also be opened for a day that
    // has no presence row yet.
    if (band || values.size() < 2 || values.at(0).isNull() || values.at(1).isNull())
        return;
    OpenPresenceDay(values.at(0).toInt(), values.at(1).toDateTime().date());
}

} // namespace talvo::hr::kvPE302

namespace talvo::hr::kvPE304 {

TqrReport::TqrReport(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    auto *connection = new TfwConnection(this);
    connection->Open();
    prSource<TdcRHEmpleados>(*this, "RHEmpleados", connection, context);
    prSource<TdcRHMarcajes>(*this, "RHMarcajes", connection, context);
    prSource<TdcRHCentros>(*this, "RHCentros", connection, context);
    prSource<TdcRHDepartamentos>(*this, "RHDepartamentos", connection, context);
    prSource<TdcRHHorariosCab>(*this, "RHHorariosCab", connection, context);
    // Employee, date and time together identify the punch line. FechaJornada is added after them
    // as the fourth drill-down value.
    for (TfwQueryCols *cols : {&GetKeyCols(), DrillDownColumns()})
        for (const char *f : {"Empleado", "Fecha", "Hora"})
            cols->Add(prMarcajes, QLatin1String(f));
    // The card shows the punch's working day.
    DrillDownColumns()->Add(prMarcajes, QStringLiteral("FechaJornada"));
    prTotalsOption(*this);
    DesignTitle << QStringLiteral("Informe Histórico Marcajes");
    DesignColumns()->Add(QStringLiteral("Codigo"), prEmpleados);
    DesignColumns()->Add(QStringLiteral("Alias"), prEmpleados);
    for (const char *f : {"Fecha", "Hora", "Operacion", "FechaJornada", "IDTerminal"})
        DesignColumns()->Add(QLatin1String(f), prMarcajes);
}

void TqrReport::DoSetupQuery(TfwQueryMaker *maker)
{
    // Starts from the employee, so someone without punches still gets a line; its punch fields are
    // null and a drill-down on it does nothing.
    maker->Joins().Add(prEmpleados, prCodigo, prMarcajes, QStringLiteral("Empleado"), jtLeft);
    prEmployeeJoins(*maker);
}

void TqrReport::DoBeforeGenerate(reports::TLineReport *)
{
    SetTotalsOnly(ReportOption(*this, prSoloTotales).toBool());
}

void TqrReport::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    const QVariantList values = KeyValues(key);
    // Needs four values because the day opened is the last one, FechaJornada, and not the punch's
    // own Fecha. A punch at 01:30 on the 5th that belongs to the shift of the 4th opens the 4th.
    if (band || values.size() < 4 || values.at(0).isNull() || values.at(3).isNull())
        return;
    OpenPresenceDay(values.at(0).toInt(), values.at(3).toDateTime().date());
}

} // namespace talvo::hr::kvPE304
