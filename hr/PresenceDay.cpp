/*
 * Keeps one employee's presence row and the punches of that day in step, through handlers hung on
 * the two data components. The punch rules select the punches of the current presence row, convert
 * times between stored HHMM text and the clock shown, and note posts and deletes. The day rules
 * load or prefill a row, check it before it is saved and rebuild it from the punches. During a
 * rebuild a flag switches the checks off, because the program posts the row itself and then hands
 * it back to the user in edit.
 */
#include "hr/PresenceDay.h"

#include <QScopedValueRollback>
#include <QUrl>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/util/fwExecut.h"
#include "framework/util/fwUtilsDates.h"
#include "hr/dmPersonal.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::hr {

using dataset::DataSet;
using dataset::DataSetEvent;
using dataset::DataSetState;

namespace {

// Insert counts as editing too, so callers do not call Edit on a new row and do cancel one that
// failed to post.
bool editing(const TfwDataComponent &dc)
{
    return dc.Active() && (dc.State() == DataSetState::Edit || dc.State() == DataSetState::Insert);
}

// "0.########": up to eight decimals, no trailing zeros, "." always.
QString coordinateText(double value)
{
    // Eight fixed decimals guarantee a point, so the loop stops there and keeps the zeros of a
    // whole number: 100.00000000 ends as 100, and 41.50000000 as 41.5.
    QString text = QString::number(value, 'f', 8);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // A tiny negative value such as -0.000000001 rounds to -0.00000000 and is cut down to -0.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QDate dateOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return ParseUserDate(value.toString(), TfwDateTextKind::Date).date();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    return value.toDate();
}

} // namespace

QString PunchTimeText(const QString &stored, int clock, const QString &separator)
{
    if (stored.trimmed().isEmpty())
        return QString();
    THourMinute time = HHMMToHourMinute(stored);
    if (clock == pcHundredMinutes)
        time = MinutesToHundredths(time);
    return HourMinuteToText(time, separator);
}

// On the 60-minute clock the text only loses its colons and outer blanks, so OnValidate judges
// what was really typed. On the 100-minute clock the minutes are converted first: 8:50 there is
// half past eight.
QString PunchTimeStored(const QString &typed, int clock)
{
    QString text = typed;
    text.remove(QLatin1Char(':'));
    text = text.trimmed();
    if (clock != pcHundredMinutes || text.isEmpty())
        return text;
    return HourMinuteToText(HundredthsToMinutes(HHMMToHourMinuteLoose(text)), QString());
}

QString PunchMapAddress(double latitude, double longitude)
{
    const QUrl search(MapSearchUrlTemplate(msGoogleMaps));
    // Only the scheme and authority of the template are used; its own path and query are dropped.
    const QString host = search.scheme() + QStringLiteral("://") + search.authority();
    return host + QStringLiteral("/maps/search/?api=1&query=") + coordinateText(latitude) + QLatin1Char(',')
        + coordinateText(longitude);
}

// ---- punches

TPunchDayRules::TPunchDayRules(QObject *owner, TdcRHMarcajes &punches, TdcRHPresencia &presence, int clock)
    : QObject(owner)
    , m_punches(punches)
    , m_presence(presence)
    , m_clock(clock)
{
    // Set before the master is linked, so a selection caused by the link already goes through
    // SelectPunches.
    m_punches.OnMasterChange = [this](TfwDataComponent &) { SelectPunches(); };
    m_punches.SetMasterDataSet(m_presence.DataSet());
    DataSet *ds = m_punches.DataSet();
    // Worked out before the insert, while the cursor is still on an existing punch. In OnNewRecord
    // the current row is the new one, so m_nextOperation carries the answer across.
    ds->setEvent(DataSetEvent::BeforeInsert, [this](DataSet &) { m_nextOperation = NextOperation(); });
    m_punches.OnNewRecord = [this](TfwDataComponent &) { m_punches.Operacion->setAsInteger(m_nextOperation); };
    ds->setEvent(DataSetEvent::AfterPost, [this](DataSet &) { m_changed = true; });
    ds->setEvent(DataSetEvent::AfterDelete, [this](DataSet &) { m_changed = true; });

    TfwStringField *hora = m_punches.Hora;
    hora->OnGetText = [this](dataset::Field &field, QString &text, bool displayText) {
        text = PunchTimeText(field.AsString(), m_clock, displayText ? QStringLiteral(":") : QString());
    };
    hora->OnSetText
        = [this](dataset::Field &field, const QString &text) { field.setAsString(PunchTimeStored(text, m_clock)); };
    // A bad time stops here before Modo is touched, so a refused entry does not turn the punch
    // into a manual one.
    hora->OnValidate = [this](dataset::Field &field) {
        if (!IsValidHHMM(field.AsString()))
            RaiseStop(QStringLiteral("Valor Incorrecto"));
        // A terminal's punch corrected by hand is a manual one.
        m_punches.Modo->setAsInteger(0);
    };
}

void TPunchDayRules::SelectPunches()
{
    // Without a presence row the selection is still made, with employee 0 and an invalid date,
    // instead of keeping the values of the row before.
    const bool row = m_presence.Active() && !m_presence.IsEmpty();
    m_punches.SelectWhere(QVariantList {QStringLiteral("Empleado"), QStringLiteral("FechaJornada")}, 0,
        QStringLiteral("Fecha, Hora"),
        QVariantList {
            row ? m_presence.Empleado->Value() : QVariant(0), row ? m_presence.Fecha->Value() : QVariant(QDateTime())},
        QVariantList {QStringLiteral("="), QStringLiteral("=")});
}

// Looks only at the punch under the cursor, not at the whole day. With no punch there, or with the
// set closed, the answer is 0.
int TPunchDayRules::NextOperation() const
{
    if (m_punches.Active() && !m_punches.IsEmpty() && m_punches.Operacion->AsInteger() == 0)
        return 1;
    return 0;
}

// Each successful post also fires AfterPost and sets m_changed, so a seeded day counts as changed
// even if the user closes the window without touching it.
int TPunchDayRules::SeedFromSchedule(const THorariosDia &day)
{
    const std::pair<int, THourMinute> times[]
        = {{0, day.HoraEntrada1}, {1, day.HoraSalida1}, {0, day.HoraEntrada2}, {1, day.HoraSalida2}};
    int posted = 0;
    for (const auto &[operation, time] : times) {
        if (IsEmptyTime(time))
            continue;
        try {
            if (m_punches.Active())
                m_punches.Append();
            else
                m_punches.OpenAndAppend();
            // Replaces the operation proposed by OnNewRecord, so a skipped punch does not shift
            // the entry and exit of those after it.
            m_punches.Operacion->setAsInteger(operation);
            m_punches.Hora->setAsString(HourMinuteToText(time, QString()));
            m_punches.Post();
            ++posted;
        } catch (...) {
            if (editing(m_punches))
                m_punches.Cancel();
        }
    }
    return posted;
}

// ---- the presence day

TPresenceDayRules::TPresenceDayRules(QObject *owner, TdcRHPresencia &presence, TqpGetHorarios &schedules)
    : QObject(owner)
    , m_presence(presence)
    , m_schedules(schedules)
{
}

QString TPresenceDayRules::ExtrasOverPresenceText()
{
    return QStringLiteral("Las Horas Extras no pueden ser superiores a las Horas de Presencia");
}

QString TPresenceDayRules::ReasonWithoutHoursText()
{
    return QStringLiteral("Se Ha indicado un Motivo de Ausencia pero no se han indicado las Horas de Ausencia");
}

QString TPresenceDayRules::NonWorkingDayText()
{
    return QStringLiteral(
        "Los campos: Horas Jornada y Horas Ausencia deben ser cero cuando el tipo de jornada es \"No Laboral\"");
}

QString TPresenceDayRules::ReasonNeededText()
{
    return QStringLiteral("Debe Indicar un Motivo para la Ausencia");
}

QString TPresenceDayRules::SumQuestionText()
{
    return QStringLiteral("La suma de las Horas de Presencia + las Horas de Ausencia és menor que las Horas de la "
                          "Jornada. ¿Es Correcto?");
}

QString TPresenceDayRules::AbsenceOverDayText()
{
    return QStringLiteral("Las Horas de Ausencia no pueden ser superiores a las Horas de la Jornada");
}

void TPresenceDayRules::InstallFieldRules()
{
    // The handler already on the field is kept and runs first; installing the rule twice would
    // chain it twice.
    auto previous = m_presence.MotivoAusencia->OnChange;
    m_presence.MotivoAusencia->OnChange = [this, previous](dataset::Field &field) {
        if (previous)
            previous(field);
        // Absence hours already entered are kept. With 8 scheduled hours and none absent, choosing
        // a reason writes 8.
        if (!field.AsString().trimmed().isEmpty() && m_presence.HorasAusencia->AsCurrency() == Currency()
            && m_presence.HorasJornada->AsCurrency() != Currency())
            m_presence.HorasAusencia->setAsCurrency(m_presence.HorasJornada->AsCurrency());
    };
}

void TPresenceDayRules::ValidatePresence()
{
    if (m_recalculating)
        return;
    const Currency jornada = m_presence.HorasJornada->AsCurrency();
    const Currency reales = m_presence.HorasReales->AsCurrency();
    const Currency ausencia = m_presence.HorasAusencia->AsCurrency();
    const bool reason = !m_presence.MotivoAusencia->AsString().trimmed().isEmpty();
    if (m_presence.HorasExtras->AsCurrency() > reales)
        RaiseStop(ExtrasOverPresenceText());
    // The check on extra hours above covers any date; the ones below apply to past days only.
    if (m_presence.Fecha->AsDateTime().date() >= Today())
        return;
    if (reason && ausencia == Currency())
        RaiseStop(ReasonWithoutHoursText());
    if (m_presence.Tipo->AsInteger() == dkNoLaboral) {
        if (ausencia == Currency() && jornada == Currency())
            return;
        RaiseStop(NonWorkingDayText());
    }
    // The schedule is resolved last in the condition, so it is read only when there are absence
    // hours without a reason.
    if (ausencia != Currency() && !reason && ausencia > AllowedUnjustifiedHours(ResolveDay()))
        RaiseStop(ReasonNeededText());
    // With 8 scheduled, 5 present and 2 absent hours the sum is 7, so the question is asked.
    if (reales + ausencia < jornada && !AskYes(Ask, SumQuestionText()))
        throw EAbort();
    if (ausencia > jornada)
        RaiseStop(AbsenceOverDayText());
}

// Takes the employee from CurrentEmployee and the date from the row's Fecha, so both must be set
// before the call.
THorariosDia TPresenceDayRules::ResolveDay()
{
    m_schedules.ResetCache();
    THorariosDia day;
    m_schedules.GetDay(m_presence.CurrentEmployee, day, m_presence.Fecha->AsDateTime().date());
    return day;
}

void TPresenceDayRules::LoadDay(int employee, const QVariant &date)
{
    const QDate day = dateOf(date);
    m_presence.CurrentEmployee = employee;
    if (!m_presence.SelectByPK(QVariantList {employee, day.startOfDay()})) {
        m_presence.Append();
        // Fecha has to be written before ResolveDay, which reads the date from the row.
        m_presence.Fecha->setAsDateTime(day.startOfDay());
        const THorariosDia resolved = ResolveDay();
        if (resolved.Encontrado) {
            m_presence.HorarioAplicado->setAsString(resolved.HorarioAplicado);
            m_presence.HorasJornada->setAsCurrency(resolved.TotalHoras);
            // Other day types leave Tipo as the new row has it.
            if (resolved.Tipo == dkNoLaboral || resolved.Tipo == dkLaboralFestivo)
                m_presence.Tipo->setAsInteger(resolved.Tipo);
        } else if (!resolved.Horario.isEmpty()) {
            // The employee has a schedule but it yields no day for this date, so the day is taken
            // as non-working. With no schedule at all the row stays unfilled.
            m_presence.Tipo->setAsInteger(dkNoLaboral);
        }
    }
    m_presence.CurrentEmployee = m_presence.Empleado->AsInteger();
}

void TPresenceDayRules::LoadLatestDay(int employee)
{
    m_presence.CurrentEmployee = employee;
    m_presence.Navigate(3);
}

void TPresenceDayRules::RecalculateFromPunches(
    const std::function<IPunchDayWindow *()> &openWindow, const std::function<void()> &saveChanges)
{
    if (!m_presence.Active() || (m_presence.IsEmpty() && m_presence.State() != DataSetState::Insert))
        return;
    const THorariosDia day = ResolveDay();
    // Restored on each way out, exceptions included, so ValidatePresence cannot stay switched off
    // after a failure.
    const QScopedValueRollback<bool> recalculating(m_recalculating, true);
    if (!editing(m_presence))
        m_presence.Edit();
    IPunchDayWindow *window = openWindow();
    if (!window)
        return;
    TPunchDayRules &rules = window->Rules();
    if (m_presence.CALMarcajes->AsInteger() == 0 && day.Encontrado)
        rules.SeedFromSchedule(day);
    window->ShowModal();
    if (!rules.Changed())
        return;
    if (saveChanges)
        saveChanges();
    // Selected again after saveChanges, so the rebuild reads the punches of the row as it now
    // stands.
    rules.SelectPunches();
    RebuildFromPunches(rules.Punches(), day);
}

void TPresenceDayRules::RebuildFromPunches(TdcRHMarcajes &punches, const THorariosDia &day)
{
    const QScopedValueRollback<bool> recalculating(m_recalculating, true);
    const int faults = EvaluatePunctuality(punches, day);
    const Currency worked = WorkedHoursFromPunches(punches);
    if (!editing(m_presence))
        m_presence.Edit();
    const Currency scheduled = day.TotalHoras;
    m_presence.HorasJornada->setAsCurrency(scheduled);
    m_presence.HorasReales->setAsCurrency(worked);
    m_presence.FaltasPuntualidad->setAsInteger(faults);
    // Both are cleared first, so a day that changes from short to long keeps no old absence hours,
    // and the reverse.
    m_presence.HorasExtras->setAsCurrency(Currency());
    m_presence.HorasAusencia->setAsCurrency(Currency());
    // With 8 scheduled hours, 7.5 worked give 0.5 absent; 9 worked leave the extra hours to
    // OvertimeHours; 8 worked leave both at zero.
    if (scheduled < worked)
        m_presence.HorasExtras->setAsCurrency(OvertimeHours(punches, day, scheduled, worked));
    else if (scheduled > worked)
        m_presence.HorasAusencia->setAsCurrency(scheduled - worked);
    m_presence.Post();
    // Shown in edit, for the user to save (and the checks to run) or cancel.
    m_presence.Edit();
    // The value does not change, but this is the only field written since the row went back into
    // edit.
    m_presence.HorasJornada->setAsCurrency(m_presence.HorasJornada->AsCurrency());
}

} // namespace talvo::hr
