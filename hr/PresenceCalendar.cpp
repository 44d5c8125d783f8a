/*
 * Decides how a day looks in the presence calendar and records an absence for many employees at
 * once. ReadPresenceDay fetches a stored day, and PresenceDayCell combines it with the schedule
 * into colours and text without touching the database. TMassAbsenceWriter reads each day's
 * schedule, turns the chosen hours entry into an amount through MassAbsenceHours, and writes the
 * rows in one transaction. The entry is a position in MassAbsenceHoursItems, so the list and the
 * calculation must change together.
 */
#include "hr/PresenceCalendar.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwUtilsDates.h"
#include "hr/dmPersonal.h"
#include "platform/core/Color.h"

namespace talvo::hr {

namespace {

// So 0x0000FF is red and 0xFF0000 is blue.
QColor pcColor(int windowsValue)
{
    // Windows colour values hold blue, green and red from the high byte down.
    return QColor(windowsValue & 0xFF, (windowsValue >> 8) & 0xFF, (windowsValue >> 16) & 0xFF);
}

// Reading and writing both build the date key here, so a stored day is found again under the same
// value.
QDateTime pcMidnight(const QDate &day)
{
    return QDateTime(day, QTime(0, 0));
}

} // namespace

TPresenceDayCell PresenceDayCell(
    const THorariosDia &day, const std::optional<TPresenceDayRow> &row, const QDate &date, const QDate &today)
{
    TPresenceDayCell cell;
    const bool nonWorking = day.Tipo == dkNoLaboral;
    if (nonWorking)
        cell.dayNumber = pcColor(kPresenceNonWorkingNumber);
    // A stored row takes precedence over the schedule, and its number turns black even on a
    // non-working day. Future days are tested first and not judged by hours. Otherwise 8 scheduled
    // hours with 6 present and 2 absent are complete, while 5 and 2 fall short. Without a row,
    // only past working days are marked short; today stays plain.
    if (row) {
        cell.dayNumber = QColor(Qt::black);
        if (date > today)
            cell.background = pcColor(kPresenceFuture);
        else if (row->scheduled <= row->present + row->absent)
            cell.background = pcColor(kPresenceComplete);
        else
            cell.background = pcColor(kPresenceShort);
        cell.text = QString(row->reason + u' ' + row->comment).trimmed();
    } else if (!nonWorking && date < today) {
        cell.background = pcColor(kPresenceShort);
    }
    cell.holiday = day.DescripcionFiesta;
    if (nonWorking)
        cell.holidayColor = pcColor(kPresenceNonWorkingNumber);
    return cell;
}

// No row gives nullopt, which PresenceDayCell treats differently from a row with zero hours.
std::optional<TPresenceDayRow> ReadPresenceDay(TdcRHPresencia &presence, int employee, const QDate &date)
{
    if (!presence.SelectByPK(QVariantList {employee, pcMidnight(date)}))
        return std::nullopt;
    return TPresenceDayRow {.scheduled = presence.HorasJornada->AsCurrency(),
        .present = presence.HorasReales->AsCurrency(),
        .absent = presence.HorasAusencia->AsCurrency(),
        .reason = presence.MotivoAusencia->AsString(),
        .comment = presence.Comentario->AsString()};
}

QStringList MassAbsenceHoursItems()
{
    QStringList items {QStringLiteral("Jornada Completa"), QStringLiteral("1ª Jornada"), QStringLiteral("2ª Jornada")};
    for (int i = 3; i <= 16; ++i) {
        // Entry 3 is "0:30 Horas", entry 4 "1:00 Horas" and entry 16 "7:00 Horas".
        const int halves = i - 2;
        items << QStringLiteral("%1:%2 Horas")
                     .arg(halves / 2)
                     .arg(halves % 2 ? QStringLiteral("30") : QStringLiteral("00"));
    }
    return items;
}

Currency MassAbsenceHours(int item, const THorariosDia &day)
{
    Currency hours;
    // Entries 1 and 2 give zero when that shift has no end time. From 3 on, each step is half an
    // hour: entry 5 gives 3 halves, or 1.5, matching its text "1:30 Horas".
    if (item <= 0)
        hours = day.TotalHoras;
    else if (item == 1)
        hours = IsEmptyTime(day.HoraSalida1) ? Currency() : HoursBetween(day.HoraEntrada1, day.HoraSalida1);
    else if (item == 2)
        hours = IsEmptyTime(day.HoraSalida2) ? Currency() : HoursBetween(day.HoraEntrada2, day.HoraSalida2);
    else
        hours = Currency::fromRaw(Currency::Scale / 2) * (item - 2);
    // A day never loses more hours than it has.
    return hours > day.TotalHoras ? day.TotalHoras : hours;
}

TMassAbsenceWriter::TMassAbsenceWriter(TfwConnection *connection, const TfwContext &context)
    : m_connection(connection)
    , m_context(context)
{
}

TMassAbsenceWriter::~TMassAbsenceWriter() = default;

void TMassAbsenceWriter::Apply(const QList<int> &employees, const TMassAbsenceChange &change)
{
    QObject owner;
    auto *staff = TfwDataComponent::Create<TdcRHEmpleados>(&owner, QStringLiteral("Staff"), m_connection, m_context);
    auto *presence
        = TfwDataComponent::Create<TdcRHPresencia>(&owner, QStringLiteral("Presence"), m_connection, m_context);
    TqpGetHorarios days(&owner, m_connection, m_context);
    TfwTransaction transaction(*m_connection);
    for (const int employee : employees) {
        staff->SelectByPKOrRaise(employee);
        if (task)
            task(staff->Alias->AsString());
        // Both ends are included. If `from` is after `to` no day is written, though task and step
        // are still called for each employee.
        for (QDate date = change.from; date <= change.to; date = date.addDays(1)) {
            THorariosDia day;
            days.GetDay(employee, day, date);
            // Days without a schedule and those of other types are passed over, so a range across
            // a weekend adds no absence to non-working days.
            if (!day.Encontrado || (day.Tipo != dkLaboral && day.Tipo != dkLaboralFestivo))
                continue;
            const Currency hours = MassAbsenceHours(change.hours, day);
            // An existing row keeps its scheduled and present hours; only reason, absent hours and
            // comment change. A new row splits the day: 8 scheduled hours and 2 absent leave 6
            // present.
            if (presence->SelectByPK(QVariantList {employee, pcMidnight(date)})) {
                presence->Edit();
                presence->MotivoAusencia->setAsString(change.reason);
                presence->HorasAusencia->setAsCurrency(hours);
            } else {
                presence->Append();
                presence->Empleado->setAsInteger(employee);
                presence->Fecha->setAsDateTime(pcMidnight(date));
                presence->HorasJornada->setAsCurrency(day.TotalHoras);
                if (day.Tipo == dkLaboralFestivo)
                    presence->Tipo->setAsInteger(dkLaboralFestivo);
                presence->HorasReales->setAsCurrency(day.TotalHoras - hours);
                presence->MotivoAusencia->setAsString(change.reason);
                presence->SplitHours();
            }
            // The comment is replaced in either case, so an empty one erases what an existing row
            // held.
            if (change.comment.isEmpty())
                presence->Comentario->Clear();
            else
                presence->Comentario->setAsString(change.comment);
            presence->Post();
        }
        if (step)
            step();
    }
    transaction.Commit();
}

} // namespace talvo::hr
