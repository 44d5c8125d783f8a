/*
 * Runs its statements on the TfwConnection the caller passes in, so they see and join that
 * connection's open transaction and session settings. The count of traced statements instead reads
 * the lines fwTrace() has gathered and touches no database.
 */
#include "tests/support/data/ConnectionBuilders.h"

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDebug.h"
#include "platform/dataset/core/Field.h"

namespace talvo::test {

void writeReconciliationPairOn(TfwConnection &connection, int numOperacion, int year, int number, int line)
{
    TfwQuery insert;
    insert.SetDBConnection(&connection);
    insert.SetSQLText(QStringLiteral("INSERT INTO BancosMovimientosConciliacion (Empresa, NumOperacion, "
                                     "AsientoEjercicio, AsientoNumero, AsientoLinea, FechaCreado, Operador) "
                                     "VALUES (1, %1, %2, %3, %4, GETDATE(), 1)")
                          .arg(numOperacion)
                          .arg(year)
                          .arg(number)
                          .arg(line));
    insert.ExecSQL();
}

int tracedCRMDayCountStatements()
{
    int n = 0;
    // Matching the start of the line counts a statement once, by its text, and passes over the
    // line with its time. A change in the column list of that SELECT must be repeated here.
    for (const QString &line : fwTrace()->Lines())
        if (line.startsWith(QStringLiteral("SELECT FechaInicio, Tipo, Estado")))
            ++n;
    return n;
}

} // namespace talvo::test

namespace talvo::test {

int connectionWeekOfDate(TfwConnection &connection, int year, int month, int day)
{
    TfwQuery q;
    q.SetDBConnection(&connection);
    // Style 102 reads yyyy.mm.dd whatever the session's date format, hence the zero padding: 2024,
    // 3, 5 becomes '2024.03.05'.
    q.SetSQLText(QStringLiteral("SELECT DATEPART(wk, CONVERT(DATETIME, '%1.%2.%3', 102)) AS Semana")
                     .arg(year, 4, 10, QLatin1Char('0'))
                     .arg(month, 2, 10, QLatin1Char('0'))
                     .arg(day, 2, 10, QLatin1Char('0')));
    q.Open();
    return q.FieldByName(QStringLiteral("Semana"))->AsInteger();
}

} // namespace talvo::test
