/*
 * Turns a date into the schedule that applies that day, then measures the day's punches against
 * it. Each GetDay clears the result, finds the record of its employee or centre, takes the
 * schedule code from it and hands over to the shared resolve. There the weekday row in force fills
 * the day first and the holidays of the date then override parts of it. The punch routines take
 * that resolved day and go by the position of each punch, so they depend on the punches being in
 * time order.
 */
#include "hr/WorkSchedule.h"

#include <QDateTime>
#include <cmath>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "hr/dmPersonal.h"

namespace talvo::hr {

namespace {

// No schedule or centre code is this one-character text.
const QString kNoCode = QString(QChar(254));

int scheduleInt(TfwQuery *query, const char *name)
{
    return query->FieldByName(QLatin1String(name))->AsInteger();
}

QString scheduleText(TfwQuery *query, const char *name)
{
    return query->FieldByName(QLatin1String(name))->AsString();
}

// A null date becomes an invalid QDate. For HastaFecha resolve takes that as an open end, for
// DesdeFecha as a row to skip.
QDate scheduleDate(TfwQuery *query, const char *name)
{
    dataset::Field *field = query->FieldByName(QLatin1String(name));
    return field->IsNull() ? QDate() : field->AsDateTime().date();
}

// The text is a length written as HHMM, not a clock time: "0130" gives 1 * 60 + 30 = 90 minutes.
int pauseMinutes(const QString &text)
{
    const THourMinute time = HHMMToHourMinute(text);
    return time.Hour * 60 + time.Minute;
}

// The punch's moment: its date with its HHMM time.
QDateTime punchMoment(const TdcRHMarcajes &punches)
{
    const THourMinute time = HHMMToHourMinute(punches.Hora->AsString());
    // Keeping the date makes a shift over midnight come out right: from 22:00 to 06:00 of the next
    // day is 8 hours, not minus 16.
    return QDateTime(punches.Fecha->AsDateTime().date(), QTime(time.Hour, time.Minute));
}

// Walks `punches` from the first row with controls disabled, calling `visit`
// with each row's position (from 1); it stays on the last row.
template<class Visit> void walkPunches(TdcRHMarcajes &punches, Visit visit)
{
    punches.DisableControls();
    try {
        int position = 0;
        for (punches.First(); !punches.Eof(); punches.Next())
            visit(++position);
        punches.Last();
    } catch (...) {
        // Without this an exception from `visit`, such as a failed Post, would leave the controls
        // disabled for good.
        punches.EnableControls();
        throw;
    }
    punches.EnableControls();
}

} // namespace

// ---- TqpScheduleDays

TqpScheduleDays::TqpScheduleDays(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_context(context)
    , m_connection(connection)
    , m_schedule(kNoCode)
{
    // m_ownConnection stays null when the caller gives a connection, so the load methods open only
    // a connection made here.
    if (!m_connection) {
        m_ownConnection = new TfwConnection(this);
        m_ownConnection->SetMode(1);
        m_connection = m_ownConnection;
    }
    m_scheduleQuery = new TfwQuery(this);
    m_scheduleQuery->SetDBConnection(m_connection);
    // The order matters: resolve takes the first row that fits, so the latest DesdeFecha has to
    // come first. The left joins keep a period that has no day rows; its null Dia reads as 0 and
    // matches no weekday.
    m_scheduleQuery->SetSQLText(QStringLiteral(
        "SELECT RHHorariosLin.DesdeFecha, RHHorariosLin.HastaFecha, RHHorariosLinDia.Dia, RHHorariosLinDia.Tipo,"
        " RHHorariosLinDia.HoraEntrada1, RHHorariosLinDia.HoraSalida1, RHHorariosLinDia.HoraEntrada2,"
        " RHHorariosLinDia.HoraSalida2, RHHorariosLinDia.TotalHoras, RHHorariosCab.MargenEntrada,"
        " RHHorariosCab.MargenPuntualidad, RHHorariosCab.CalcularHorasExtras, RHHorariosCab.MargenExtraCortesia,"
        " RHHorariosCab.MargenExtraCalculo, RHHorariosCab.MargenExtraTramos, RHHorariosLinDia.HoraEntrada3,"
        " RHHorariosLinDia.HoraSalida3"
        " FROM RHHorariosLin"
        " LEFT JOIN RHHorariosLinDia ON RHHorariosLinDia.Empresa = RHHorariosLin.Empresa"
        " AND RHHorariosLinDia.Codigo = RHHorariosLin.Codigo AND RHHorariosLinDia.DesdeFecha = RHHorariosLin.DesdeFecha"
        " LEFT JOIN RHHorariosCab ON RHHorariosCab.Empresa = RHHorariosLin.Empresa"
        " AND RHHorariosCab.Codigo = RHHorariosLin.Codigo"
        " WHERE RHHorariosLin.Empresa = :PARAM_EMPRESA AND RHHorariosLin.Codigo = :PARAM_CODIGO"
        " ORDER BY RHHorariosLin.DesdeFecha DESC, RHHorariosLinDia.Dia DESC"));
    m_scheduleQuery->Prepare();
    m_holidayQuery = new TfwQuery(this);
    m_holidayQuery->SetDBConnection(m_connection);
    // Ordered by date because resolve stops at the first holiday later than the day it looks for.
    m_holidayQuery->SetSQLText(QStringLiteral("SELECT Fecha, Centro, Descripcion, Tipo FROM RHCalendarioFiestas"
                                              " WHERE Empresa = :PARAM_EMPRESA AND Year(Fecha) = :PARAM_ANY"
                                              " ORDER BY Fecha"));
    m_holidayQuery->Prepare();
}

TqpScheduleDays::~TqpScheduleDays() = default;

void TqpScheduleDays::resetRows()
{
    // Neither value matches a code or year in use, so the next resolve reads both lists again.
    m_schedule = kNoCode;
    m_year = 65535;
    m_rows.clear();
    m_holidays.clear();
}

void TqpScheduleDays::loadSchedule(const QString &schedule)
{
    if (m_ownConnection && !m_ownConnection->Connected())
        m_ownConnection->Open();
    m_rows.clear();
    m_scheduleQuery->Close();
    m_scheduleQuery->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_context.Company);
    m_scheduleQuery->ParamByName(QStringLiteral("PARAM_CODIGO"))->setValue(schedule);
    m_scheduleQuery->Open();
    for (m_scheduleQuery->First(); !m_scheduleQuery->Eof(); m_scheduleQuery->Next()) {
        TfwQuery *q = m_scheduleQuery;
        ScheduleRow row;
        row.from = scheduleDate(q, "DesdeFecha");
        row.to = scheduleDate(q, "HastaFecha");
        row.weekday = scheduleInt(q, "Dia");
        row.kind = scheduleInt(q, "Tipo");
        row.in1 = scheduleText(q, "HoraEntrada1");
        row.out1 = scheduleText(q, "HoraSalida1");
        row.in2 = scheduleText(q, "HoraEntrada2");
        row.out2 = scheduleText(q, "HoraSalida2");
        // The third pair of columns holds the lengths of the two pauses, not an entry and an exit.
        row.pause1 = scheduleText(q, "HoraEntrada3");
        row.pause2 = scheduleText(q, "HoraSalida3");
        row.hours = q->FieldByName(QStringLiteral("TotalHoras"))->AsCurrency();
        row.entryMargin = scheduleInt(q, "MargenEntrada");
        row.punctualityMargin = scheduleInt(q, "MargenPuntualidad");
        row.overtime = scheduleInt(q, "CalcularHorasExtras");
        row.courtesy = scheduleInt(q, "MargenExtraCortesia");
        row.minimum = scheduleInt(q, "MargenExtraCalculo");
        row.blocks = scheduleInt(q, "MargenExtraTramos");
        m_rows.append(row);
    }
    m_scheduleQuery->Close();
    m_schedule = schedule;
}

// Reads the year's holidays for all centres of the company. The centre is tested in resolve, so
// going from one centre to another needs no new read.
void TqpScheduleDays::loadHolidays(int year)
{
    if (m_ownConnection && !m_ownConnection->Connected())
        m_ownConnection->Open();
    m_holidays.clear();
    m_holidayQuery->Close();
    m_holidayQuery->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_context.Company);
    m_holidayQuery->ParamByName(QStringLiteral("PARAM_ANY"))->setValue(year);
    m_holidayQuery->Open();
    for (m_holidayQuery->First(); !m_holidayQuery->Eof(); m_holidayQuery->Next()) {
        Holiday holiday;
        holiday.date = scheduleDate(m_holidayQuery, "Fecha");
        holiday.centre = scheduleText(m_holidayQuery, "Centro");
        holiday.description = scheduleText(m_holidayQuery, "Descripcion");
        holiday.kind = scheduleInt(m_holidayQuery, "Tipo");
        m_holidays.append(holiday);
    }
    m_holidayQuery->Close();
    m_year = year;
}

// Writes only what it finds, so `day` must come in freshly cleared. If neither a row nor a holiday
// fits, Encontrado stays false and Tipo stays dkNoLaboral.
void TqpScheduleDays::resolve(THorariosDia &day, const QString &schedule, const QString &centre, const QDate &date)
{
    if (schedule.compare(m_schedule, Qt::CaseInsensitive) != 0)
        loadSchedule(schedule);
    // Qt counts from 1 for Monday to 7 for Sunday, and Dia has to use the same numbers.
    const int weekday = date.dayOfWeek();
    for (const ScheduleRow &row : std::as_const(m_rows)) {
        // With open periods from 1 January and 1 June, 15 July takes the June row. If the June
        // period has no row for that weekday, the search goes on and the January row is used.
        if (row.weekday != weekday || !row.from.isValid() || row.from > date)
            continue;
        if (row.to.isValid() && row.to < date)
            continue;
        day.Encontrado = true;
        day.HorarioAplicado = schedule;
        // Counts the texts that are filled in, not the times: "0000" counts here, though
        // IsEmptyTime takes 0:00 as no time.
        day.NumMarcajes
            = int(!row.in1.isEmpty()) + int(!row.out1.isEmpty()) + int(!row.in2.isEmpty()) + int(!row.out2.isEmpty());
        day.HoraEntrada1 = HHMMToHourMinute(row.in1);
        day.HoraSalida1 = HHMMToHourMinute(row.out1);
        day.HoraEntrada2 = HHMMToHourMinute(row.in2);
        day.HoraSalida2 = HHMMToHourMinute(row.out2);
        day.TotalHoras = row.hours;
        day.MargenEntrada = row.entryMargin;
        day.MargenPuntualidad = row.punctualityMargin;
        day.CalcularHorasExtras = row.overtime != 0;
        day.MargenExtraCalculo = row.minimum;
        day.MargenExtraTramos = row.blocks;
        day.MargenExtraCortesia = row.courtesy;
        day.MinutosPausa1 = pauseMinutes(row.pause1);
        day.MinutosPausa2 = pauseMinutes(row.pause2);
        day.Tipo = row.kind == 0 ? dkLaboral : row.kind == 1 ? dkLaboralFestivo : dkNoLaboral;
        break;
    }

    // Holidays are looked up even when no schedule row was found, so a holiday alone can set
    // Encontrado on a day without times.
    if (date.year() != m_year)
        loadHolidays(date.year());
    for (const Holiday &holiday : std::as_const(m_holidays)) {
        if (holiday.date > date)
            break;
        if (holiday.date != date)
            continue;
        // A holiday with no centre holds for all of them.
        if (!holiday.centre.isEmpty() && holiday.centre.compare(centre, Qt::CaseInsensitive) != 0)
            continue;
        // The loop goes on after a match, so when two holidays fit the same date the last one read
        // decides.
        day.Encontrado = true;
        day.DescripcionFiesta = holiday.description;
        if (holiday.kind == 0) {
            day.Tipo = dkLaboral;
        } else if (holiday.kind == 1) {
            day.Tipo = dkLaboralFestivo;
        } else {
            day.Tipo = dkNoLaboral;
            // Only the hours drop to zero; the entry and exit times and the margins of the
            // schedule row stay in `day`.
            day.TotalHoras = Currency();
        }
    }
}

// ---- TqpGetHorarios

TqpGetHorarios::TqpGetHorarios(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TqpScheduleDays(owner, connection, context)
{
    ResetCache();
}

TqpGetHorarios::~TqpGetHorarios() = default;

void TqpGetHorarios::ResetCache()
{
    // Marks that no employee is loaded, so the next GetDay reads the record again and sees edits
    // to its status, dates or schedule.
    m_employeeCode = -999;
    resetRows();
}

// Each early return leaves Encontrado false. Once the employee is found Horario is filled in, even
// if status or contract then rules the day out.
void TqpGetHorarios::GetDay(int employee, THorariosDia &day, const QDate &date)
{
    day = THorariosDia();
    if (!m_employee)
        m_employee = TfwDataComponent::Create<TdcRHEmpleados>(this, QString(), connection(), context());
    if (employee != m_employeeCode) {
        if (!m_employee->SelectByPK(employee))
            return;
        m_employeeCode = employee;
    }
    const TdcRHEmpleados &e = *m_employee;
    day.Horario = e.Horario->AsString();
    // The date itself is included: someone who left on 10 March has no schedule from that day on.
    // A null date never counts, so an inactive employee without a date still gets a schedule.
    const auto onOrBefore
        = [&date](const TfwDateTimeField *field) { return !field->IsNull() && field->AsDateTime().date() <= date; };
    const int status = e.Estatus->AsInteger();
    if (status == esInactivo && onOrBefore(e.FechaInactividad))
        return;
    if (status == esBaja && onOrBefore(e.FechaBaja))
        return;
    // The first day of the contract already counts, and a missing contract date rules nothing out.
    if (!e.FechaContrato->IsNull() && e.FechaContrato->AsDateTime().date() > date)
        return;
    resolve(day, day.Horario, e.Centro->AsString(), date);
}

// ---- TqpGetHorariosCentro

TqpGetHorariosCentro::TqpGetHorariosCentro(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TqpScheduleDays(owner, connection, context)
{
    ResetCache();
}

TqpGetHorariosCentro::~TqpGetHorariosCentro() = default;

void TqpGetHorariosCentro::ResetCache()
{
    m_centreCode = kNoCode;
    resetRows();
}

void TqpGetHorariosCentro::GetDay(const QString &centre, THorariosDia &day, const QDate &date)
{
    day = THorariosDia();
    if (!m_centre)
        m_centre = TfwDataComponent::Create<TdcRHCentros>(this, QString(), connection(), context());
    // Compared without case, as resolve does with schedule codes, so the same centre typed in
    // another case does not cause a new read.
    if (centre.compare(m_centreCode, Qt::CaseInsensitive) != 0) {
        if (!m_centre->SelectByPK(centre))
            return;
        m_centreCode = centre;
    }
    day.Horario = m_centre->HorarioTaller->AsString();
    resolve(day, day.Horario, centre, date);
}

// ---- time routines

bool IsEmptyTime(THourMinute time)
{
    // Midnight can't be told from a time that was not filled in; both are 0:00.
    return time.Hour == 0 && time.Minute == 0;
}

bool DayHasNoTimes(const THorariosDia &day)
{
    return IsEmptyTime(day.HoraEntrada1) && IsEmptyTime(day.HoraSalida1) && IsEmptyTime(day.HoraEntrada2)
        && IsEmptyTime(day.HoraSalida2);
}

Currency AllowedUnjustifiedHours(const THorariosDia &day)
{
    if (!day.Encontrado)
        return Currency();
    // A margin of 20 minutes gives 0.3333 hours, one of 15 gives 0.2500.
    return Currency::fromInt(day.MargenEntrada).divRoundEven(60);
}

THourMinute HHMMToHourMinuteLoose(const QString &text)
{
    if (text.size() != 4)
        return {};
    for (const QChar c : text) {
        // Only the plain digits 0 to 9 pass, so the two conversions below can't fail.
        if (c < u'0' || c > u'9')
            return {};
    }
    return {quint16(text.left(2).toUInt()), quint16(text.right(2).toUInt())};
}

QString HourMinuteToText(THourMinute time, const QString &separator)
{
    // Both parts are padded to two digits: 8:05 with ":" gives "08:05".
    return QStringLiteral("%1").arg(time.Hour, 2, 10, QChar(u'0')) + separator
        + QStringLiteral("%1").arg(time.Minute, 2, 10, QChar(u'0'));
}

THourMinute MinutesToHundredths(THourMinute time)
{
    // Rounded to the nearest hundredth: 59 minutes are 98.33, stored as 98, so minutes below 60
    // never reach 100.
    return {time.Hour, quint16(std::lround(time.Minute * 100.0 / 60.0))};
}

THourMinute HundredthsToMinutes(THourMinute time)
{
    // Undoes MinutesToHundredths for each minute from 0 to 59: 50 became 83, and 83 * 60 / 100 =
    // 49.8 rounds back to 50.
    return {time.Hour, quint16(std::lround(time.Minute * 60.0 / 100.0))};
}

int MinutesBetween(THourMinute a, THourMinute b)
{
    // Positive when `a` is the later time. Midnight is not bridged: 00:10 against 23:50 gives 10 -
    // 1430 = -1420, not 20.
    return int(quint16(a.Hour * 60 + a.Minute)) - int(quint16(b.Hour * 60 + b.Minute));
}

// ---- punch routines

Currency WorkedHoursFromPunches(TdcRHMarcajes &punches)
{
    punches.Refresh();
    Currency total;
    QDateTime entry;
    QDateTime exit;
    walkPunches(punches, [&](int) {
        // Operacion 0 is an entry and any other value an exit. A second entry in a row replaces
        // the first: entries at 08:00 and 08:05 with an exit at 13:00 count 295 minutes, 4.9167
        // hours.
        if (punches.Operacion->AsInteger() == 0)
            entry = punchMoment(punches);
        else
            exit = punchMoment(punches);
        if (entry.isValid() && exit.isValid()) {
            // Each span is rounded to four decimals before it is added, so three spans of 20
            // minutes give 0.9999 and not 1.
            total += Currency::fromInt(entry.secsTo(exit) / 60).divRoundEven(60);
            entry = QDateTime();
            exit = QDateTime();
        }
    });
    return total;
}

int EvaluatePunctuality(TdcRHMarcajes &punches, const THorariosDia &day)
{
    // With nothing to compare against, the punches keep whatever Puntual they had.
    if (!day.Encontrado || DayHasNoTimes(day) || punches.IsEmpty())
        return 0;
    const int count = punches.DataSet()->RecordCount();
    int firstExit = 2;
    int secondEntry = 3;
    // The day's order is entry, exit, entry, exit. When the first pause was punched too, its exit
    // and entry take positions 2 and 3 and push the real ones back: with 4 expected and 6 made,
    // the first exit is number 4 and the second entry number 5.
    if (day.MinutosPausa1 > 0 && count >= day.NumMarcajes + 2) {
        firstExit = 4;
        secondEntry = 5;
    }
    int unpunctual = 0;
    walkPunches(punches, [&](int position) {
        const bool entry = punches.Operacion->AsInteger() == 0;
        const THourMinute time = HHMMToHourMinute(punches.Hora->AsString());
        bool tested = true;
        int deviation = 0;
        // A deviation above zero means arriving late or leaving early. On a day of two punches the
        // exit at position 2 is caught by the firstExit test, so it is measured against
        // HoraSalida1.
        if (entry && position == 1)
            deviation = MinutesBetween(time, day.HoraEntrada1);
        else if (!entry && position == firstExit)
            deviation = MinutesBetween(day.HoraSalida1, time);
        else if (entry && position == secondEntry)
            deviation = MinutesBetween(time, day.HoraEntrada2);
        else if (!entry && position == count)
            deviation = MinutesBetween(day.HoraSalida2, time);
        else
            tested = false;
        // The margin itself is still punctual: with 5 minutes, 08:05 for 08:00 passes and 08:06
        // does not. Punches that match no scheduled time count as punctual.
        const bool punctual = !tested || day.MargenPuntualidad - deviation >= 0;
        if (!punctual)
            ++unpunctual;
        const int value = punctual ? 1 : 0;
        if (punches.Puntual->IsNull() || punches.Puntual->AsInteger() != value) {
            punches.Edit();
            punches.Puntual->setAsInteger(value);
            punches.Post();
        }
    });
    return unpunctual;
}

Currency OvertimeHours(TdcRHMarcajes &punches, const THorariosDia &day, Currency scheduled, Currency worked)
{
    if (scheduled >= worked)
        return Currency();
    // Must come before the CalcularHorasExtras test, because that flag is false on a day that was
    // not found and the extra hours would be lost.
    if (!day.Encontrado)
        return worked - scheduled;
    if (!day.CalcularHorasExtras)
        return Currency();
    int minutes = 0;
    if (day.MargenExtraCortesia <= 0 || DayHasNoTimes(day)) {
        // Rounding to whole minutes comes before the cut to int: 0.3333 hours * 60 = 19.998 has to
        // give 20, not 19.
        minutes = int(((worked - scheduled) * 60).roundHalfEven(0).raw() / Currency::Scale);
    } else if (punches.DataSet()->RecordCount() == day.NumMarcajes) {
        // Positions match the four times only when the number of punches is the expected one; with
        // any other number `minutes` stays 0 and so does the overtime.
        walkPunches(punches, [&](int position) {
            const bool entry = punches.Operacion->AsInteger() == 0;
            const THourMinute time = HHMMToHourMinute(punches.Hora->AsString());
            int contribution = 0;
            if (entry && position == 1)
                contribution = MinutesBetween(day.HoraEntrada1, time);
            else if (!entry && position == 2)
                contribution = MinutesBetween(time, day.HoraSalida1);
            else if (entry && position == 3)
                contribution = MinutesBetween(day.HoraEntrada2, time);
            else if (!entry && position == 4)
                contribution = MinutesBetween(time, day.HoraSalida2);
            // The courtesy is a threshold, not a deduction: with 10 minutes, coming 10 early adds
            // nothing and coming 11 early adds all 11. Arriving late or leaving early is negative
            // and is taken off in full.
            if (contribution < 0 || contribution > day.MargenExtraCortesia)
                minutes += contribution;
        });
    }
    if (minutes < day.MargenExtraCalculo)
        return Currency();
    const int block = day.MargenExtraTramos;
    if (block > 0) {
        // Blocks per hour with four decimals, in ten-thousandths.
        const std::int64_t perHour = Currency::fromInt(60).divRoundEven(block).raw();
        // The division drops the unfinished block: 50 minutes in blocks of 15 are 50 * 40000 /
        // 600000 = 3 blocks, paid as 45 minutes or 0.7500 hours.
        const std::int64_t blocks = std::int64_t(minutes) * perHour / (60 * Currency::Scale);
        return Currency::fromInt(blocks * block).divRoundEven(60);
    }
    return Currency::fromInt(minutes).divRoundEven(60);
}

} // namespace talvo::hr
