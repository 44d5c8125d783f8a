/*
 * Inserts absence, presence and overtime price rows from plain structs, adjusts a schedule's
 * margin and reads presence days back as texts. Each function sends one statement through the
 * QueryRows helpers, with values listed in placeholder order. Nothing is cleared first, and the
 * employee or schedule a row refers to isn't created here.
 */
#include "tests/support/PresenceBuilders.h"

#include <QVariant>

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// Empty text, null or not, becomes a NULL that still has the string type, so '' is never stored
// for a reason or comment.
QVariant presenceText(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

} // namespace

void writeAbsenceReason(TestDatabase &db, const FxAbsenceReason &r)
{
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("INSERT INTO RHMotivosAusencia (Empresa, Codigo, Descripcion, Tipo) VALUES (?, ?, ?, ?)"),
        {r.company, r.code, r.description, r.kind});
}

void writePresenceDay(TestDatabase &db, const FxPresenceDay &d)
{
    // Hours travel as texts and are cast in SQL, which avoids a detour through double; "7.5" is
    // accepted, "7,5" makes the statement fail. FaltasPuntualidad is fixed at 0 and Creado is the
    // database's clock.
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("INSERT INTO RHPresencia (Empresa, Empleado, Fecha, Tipo, HorasJornada, HorasReales,"
                       " HorasAusencia, HorasExtras, MotivoAusencia, Comentario, FaltasPuntualidad, Creado)"
                       " VALUES (?, ?, CAST(? AS timestamp), ?, CAST(? AS NUMERIC), CAST(? AS NUMERIC),"
                       " CAST(? AS NUMERIC), CAST(? AS NUMERIC), ?, ?, 0, now())"),
        {d.company, d.employee, d.date, d.kind, d.scheduled, d.present, d.absent, d.overtime, presenceText(d.reason),
            presenceText(d.comment)});
}

void writeOvertimePrices(TestDatabase &db, const FxOvertimePrices &p)
{
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("INSERT INTO RHEmpleadosConfidenciales (Empresa, Empleado, PrecioHoraExtra,"
                       " PrecioHoraExtraLaboralFestivo, PrecioHoraExtraNoLaboral) VALUES (?, ?, CAST(? AS NUMERIC),"
                       " CAST(? AS NUMERIC), CAST(? AS NUMERIC))"),
        {p.company, p.employee, p.ordinary, p.workingHoliday, p.nonWorking});
}

void setScheduleEntryMargin(TestDatabase &db, const QString &schedule, int minutes, int company)
{
    // Minutes come first because they fill the SET placeholder. An unknown schedule changes no row
    // and raises no error.
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("UPDATE RHHorariosCab SET MargenEntrada = ? WHERE Empresa = ? AND Codigo = ?"),
        {minutes, company, schedule});
}

QStringList presenceRows(TestDatabase &db)
{
    // Rounding to two decimals hides the columns' own scale, and coalesce turns NULL texts into
    // empty cells. A default FxPresenceDay reads as "1|2026-03-02|0|8.00|8.00|0.00|0.00||".
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Empleado, to_char(Fecha, 'YYYY-MM-DD'), Tipo, round(HorasJornada, 2)::text,"
                       " round(HorasReales, 2)::text, round(HorasAusencia, 2)::text, round(HorasExtras, 2)::text,"
                       " coalesce(MotivoAusencia, ''), coalesce(Comentario, '') FROM RHPresencia"
                       " WHERE Empresa = 1 ORDER BY Empleado, Fecha"));
}

} // namespace talvo::test
