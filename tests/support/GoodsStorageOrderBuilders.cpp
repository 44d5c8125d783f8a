/*
 * Sets the figures of a production order's header and reads the header and its dependent rows back
 * as single texts. The order must have been written before, since setStorageOrderFigures only
 * updates columns. Each reader keeps the first row of its query, so a missing order reads as empty
 * text, except in storageOrderLeftovers, which counts and so still answers.
 */
#include "tests/support/GoodsStorageOrderBuilders.h"

#include <QVariant>

#include "tests/support/FixtureTables.h"
#include "tests/support/GoodsStorageBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// Serves reads and writes alike; writeSalesNoteInState ignores the rows it returns.
QStringList orderWrite(TestDatabase &db, const QString &sql, const QVariantList &values)
{
    return testsupport::QueryRowsWith(db.connection(), sql, values);
}

} // namespace

// Overwrites all five columns on every call, so a field left at its default replaces the stored
// value, and an empty note clears Albaran. The order is looked up in company 1, the default of
// setStorageOrderColumns.
void setStorageOrderFigures(TestDatabase &db, const QString &number, const FxStorageOrderFigures &f)
{
    setStorageOrderColumns(db, number,
        {{QStringLiteral("PesoNeto"), f.net}, {QStringLiteral("Horas"), f.hours},
            {QStringLiteral("PorcToleranciaMin"), f.toleranceMin},
            {QStringLiteral("PorcToleranciaMax"), f.toleranceMax}, {QStringLiteral("Albaran"), TextOrNull(f.note)}});
}

// NULL reads as 0 or as empty text where COALESCE is used, so those columns do not tell "not set"
// from zero.
QString storageOrderRow(TestDatabase &db, const QString &number)
{
    return orderWrite(db,
        QStringLiteral("SELECT Estado, Resultado, COALESCE(PorcMerma, 0), COALESCE(Albaran, ''), COALESCE(Partida, ''),"
                       " COALESCE(PesoNeto, 0), COALESCE(Horas, 0) FROM MFSOrdenesProduccionCab"
                       " WHERE Empresa = 1 AND Numero = ?"),
        {number})
        .value(0);
}

// Two inputs, one result and their three movements read "2 1 0 0 3"; an order with nothing left
// reads "0 0 0 0 0". Origen 2 and 3 keep out entries and exits that share the number. Placeholders
// are positional, hence the number bound five times.
QString storageOrderLeftovers(TestDatabase &db, const QString &number)
{
    return orderWrite(db,
        QStringLiteral("SELECT (SELECT COUNT(*) FROM MFSOrdenesProduccionLin WHERE Numero = ?) || ' ' ||"
                       " (SELECT COUNT(*) FROM MFSOrdenesProduccionResultado WHERE Numero = ?) || ' ' ||"
                       " (SELECT COUNT(*) FROM MFSOrdenesProduccionHoras WHERE Numero = ?) || ' ' ||"
                       " (SELECT COUNT(*) FROM MFSOrdenesProduccionProductosAFacturar WHERE Numero = ?) || ' ' ||"
                       " (SELECT COUNT(*) FROM MFSMovimientos WHERE Origen IN (2, 3) AND Documento = ?)"),
        {number, number, number, number, number})
        .value(0);
}

QString storageOrderHourColumns(TestDatabase &db, const QString &number)
{
    return orderWrite(db,
        QStringLiteral("SELECT COALESCE(Horas, 0), COALESCE(to_char(FechaInicio, 'YYYY-MM-DD'), ''),"
                       " COALESCE(to_char(FechaFin, 'YYYY-MM-DD'), '') FROM MFSOrdenesProduccionCab"
                       " WHERE Empresa = 1 AND Numero = ?"),
        {number})
        .value(0);
}

// The CASE has no ELSE, so the operator is NULL when the date is not set, even if LibreEntero1
// holds a value.
QString storageOrderSpecialChange(TestDatabase &db, const QString &number)
{
    return orderWrite(db,
        QStringLiteral(
            "SELECT Estado, CASE WHEN LibreFecha1 IS NOT NULL THEN LibreEntero1 END, COALESCE(Comentario, '')"
            " FROM MFSOrdenesProduccionCab WHERE Empresa = 1 AND Numero = ?"),
        {number})
        .value(0);
}

// Writes the header alone, with no lines.
void writeSalesNoteInState(TestDatabase &db, const QString &number, int state)
{
    orderWrite(db,
        QStringLiteral("INSERT INTO AlbaranesVentasCab (Empresa, Numero, Serie, Fecha, Estado) VALUES (1, ?, 1,"
                       " now(), ?)"),
        {number, state});
}

} // namespace talvo::test
