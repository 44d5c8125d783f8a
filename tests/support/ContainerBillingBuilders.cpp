/*
 * Reads back what container invoicing has stored, as text rows that a test can compare with a
 * literal list. Each function sends one SELECT through the QueryRows helpers and keeps no state,
 * and each sorts its rows so that the result is stable. Only containerBillingDetail filters by
 * Empresa; the other readers return matching rows of every company.
 */
#include "tests/support/ContainerBillingBuilders.h"

#include <QVariant>

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

QStringList containerBillingDetail(TestDatabase &db, int number, int company)
{
    // Quantities are rounded to four decimals and cast to text, so 2.5 reads as "2.5000" whatever
    // the column's scale. The inner cast to numeric is there because PostgreSQL has a two-argument
    // ROUND for numeric only. A NULL Bultos, Dias, Precio or Importe reads as "0.0000", while a
    // NULL product or date reads as empty text.
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT Linea, Motivo, Calculo, COALESCE(Producto, ''), COALESCE(Zona, 0),"
                       " CAST(ROUND(CAST(COALESCE(Bultos, 0) AS numeric), 4) AS text),"
                       " CAST(ROUND(CAST(COALESCE(Dias, 0) AS numeric), 4) AS text),"
                       " CAST(ROUND(CAST(COALESCE(Precio, 0) AS numeric), 4) AS text),"
                       " CAST(ROUND(COALESCE(Importe, 0), 4) AS text),"
                       " COALESCE(to_char(DesdeFechaDeposito, 'YYYY-MM-DD'), ''),"
                       " COALESCE(to_char(HastaFechaDeposito, 'YYYY-MM-DD'), ''), COALESCE(LineaMovimiento, 0),"
                       " COALESCE(Albaran, '') FROM GDAFacturacion WHERE Empresa = ? AND Numero = ? ORDER BY Linea"),
        {company, number});
}

QStringList containerNotes(TestDatabase &db)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Numero, VenCliente, COALESCE(VinculoOrigen, 0), COALESCE(VinculoDocumento, '')"
                       " FROM AlbaranesVentasCab ORDER BY Numero"));
}

QStringList containerNoteLines(TestDatabase &db, const QString &note)
{
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT COALESCE(Descripcion, ''), CAST(ROUND(COALESCE(Cantidad, 0), 4) AS text),"
                       " CAST(ROUND(COALESCE(PrecioVenta, 0), 4) AS text), COALESCE(GrupoContable, ''),"
                       " COALESCE(VinculoOrigen, 0) FROM AlbaranesVentasLin WHERE Numero = ? ORDER BY Linea"),
        {note});
}

QStringList counterValues(TestDatabase &db)
{
    // A counter whose UltimoUsado is NULL still gives a row, with the last field empty.
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Codigo, Serie, COALESCE(UltimoUsado, '') FROM Contadores ORDER BY Codigo, Serie"));
}

QStringList containerMovementInvoiced(TestDatabase &db, int number)
{
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT Linea, COALESCE(Facturado, 0) FROM GDAMovimientos WHERE Numero = ? ORDER BY Linea"),
        {number});
}

QStringList containerInspectionInvoiced(TestDatabase &db, int number)
{
    // Inspections are told apart by Fecha here, not by a line number. The text stops at the
    // minute, though sorting uses the full timestamp.
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT to_char(Fecha, 'YYYY-MM-DD HH24:MI'), COALESCE(Facturado, 0) FROM GDAInspecciones"
                       " WHERE Numero = ? ORDER BY Fecha"),
        {number});
}

} // namespace talvo::test
