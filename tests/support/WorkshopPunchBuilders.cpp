/*
 * Prepares task types, production orders and punches for the punch tests, and reads the punches
 * back as one text per row. The setters change or add rows of one company, and readWorkshopPunches
 * then shows the state of OTMarcajes after the code under test has run. Punch times are reckoned
 * from the server's clock, not the client's, so the two clocks need not agree.
 */
#include "tests/support/WorkshopPunchBuilders.h"

#include <QVariant>

#include "tests/support/FixtureTables.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {
} // namespace

// Updates an existing task type; a code the company does not have changes nothing and gives no
// error here.
void setWorkshopTaskTypeAsksOrder(TestDatabase &db, const QString &code, int pedirOT, int company)
{
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("UPDATE OTTareasTipos SET PedirOT = ? WHERE Empresa = ? AND Codigo = ?"),
        {pedirOT, company, code});
}

void writePunchProductionOrder(TestDatabase &db, const FxPunchProductionOrder &order, int company)
{
    // The order's row has to exist first: the UPDATE below adds the texts, project and task type
    // to it and would match nothing otherwise.
    writeProductionOrder(db, {.company = company, .number = order.number, .state = order.state});
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("UPDATE OrdenesProduccionCab SET DescripcionConjunto = ?, Descripcion = ?, Comentario = ?,"
                       " Proyecto = ?, TipoTareaMarcaje = ? WHERE Empresa = ? AND Numero = ?"),
        {TextOrNull(order.kitDescription), TextOrNull(order.description), TextOrNull(order.comment),
            TextOrNull(order.project), TextOrNull(order.taskType), company, order.number});
}

QStringList readWorkshopPunches(TestDatabase &db, int company)
{
    // NULL columns become '' so that one missing value does not turn the whole row into NULL.
    // Hours keep four decimals and a leading zero, so 0.25 reads "0.2500". An open punch of type
    // MEC with Modo 0 and its other optional columns NULL ends in "MEC|||||0".
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT Operario || '|' || to_char(FechaInicio, 'YYYY-MM-DD HH24:MI:SS') || '|' ||"
                       " COALESCE(to_char(FechaFin, 'YYYY-MM-DD HH24:MI:SS'), '') || '|' || COALESCE(OT, '') || '|' ||"
                       " COALESCE(OP, '') || '|' || COALESCE(Proyecto, '') || '|' || COALESCE(Tarea::text, '') ||"
                       " '|' || COALESCE(TipoTarea, '') || '|' || COALESCE(DescripcionTarea, '') || '|' ||"
                       " COALESCE(Operacion, '') || '|' || COALESCE(TipoOperacion, '') || '|' ||"
                       " COALESCE(to_char(Horas, 'FM999990.0000'), '') || '|' || COALESCE(Modo::text, '')"
                       " FROM OTMarcajes WHERE Empresa = ? ORDER BY Operario, FechaInicio"),
        {company});
}

void writeWorkshopPunchAgo(TestDatabase &db, int employee, double startHoursAgo, double hours, int company)
{
    // The start `s` is computed once in the subquery, cut to whole seconds, so the end lies
    // exactly `hours` after it. With the server at 12:00:00, a start 3 hours ago and 1.5 hours
    // give 09:00:00 to 10:30:00 and Horas 1.5; with -1 hours both FechaFin and Horas are NULL.
    // `hours` is bound four times because each question mark takes its own value.
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral(
            "INSERT INTO OTMarcajes (Empresa, Operario, FechaInicio, FechaFin, TipoTarea, Horas, Modo,"
            " Creado, Actualizado) SELECT CAST(? AS integer), CAST(? AS integer), s, CASE WHEN CAST(? AS float8) < 0"
            " THEN NULL ELSE s + CAST(? AS float8) * interval '1 hour' END, 'MEC', CASE WHEN CAST(? AS"
            " float8) < 0 THEN NULL ELSE CAST(? AS numeric) END, 0, now(), now() FROM (SELECT"
            " date_trunc('second', localtimestamp) - CAST(? AS float8) * interval '1 hour' AS s) AS t"),
        {company, employee, hours, hours, hours, hours, startHoursAgo});
}

} // namespace talvo::test
