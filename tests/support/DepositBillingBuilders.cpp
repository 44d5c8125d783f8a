/*
 * Reads back the delivery notes and the note numbers left on deposit lines, and can make the
 * database fail the update of one chosen line. That failure comes from a trigger, which belongs to
 * the database and not to the calling object, so a test that sets it must lift it before other
 * code updates that line.
 */
#include "tests/support/DepositBillingBuilders.h"

#include <QVariant>

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

void clearDepositNotes(TestDatabase &db)
{
    db.clearTables(
        {QStringLiteral("AlbaranesVentasLin"), QStringLiteral("AlbaranesVentasCab"), QStringLiteral("Contadores")});
}

QStringList depositNotes(TestDatabase &db)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Numero, Serie, VenCliente, to_char(Fecha, 'YYYY-MM-DD'), COALESCE(SuReferencia, ''),"
                       " COALESCE(NumPedido, ''), COALESCE(Vendedor, ''), COALESCE(LibreTexto2, ''),"
                       " COALESCE(Almacen, ''), COALESCE(Centro, '') FROM AlbaranesVentasCab ORDER BY Numero"));
}

// Rounding to four places also fixes the number of decimals, so 2.5 reads "2.5000" and can be
// compared as text.
QStringList depositNoteLines(TestDatabase &db, const QString &note)
{
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral(
            "SELECT Linea, COALESCE(Producto, ''), COALESCE(Descripcion, ''),"
            " CAST(ROUND(COALESCE(Cantidad, 0), 4) AS text), CAST(ROUND(COALESCE(PrecioVenta, 0), 4) AS text),"
            " COALESCE(Almacen, '') FROM AlbaranesVentasLin WHERE Numero = ? ORDER BY Linea"),
        {note});
}

// The deposit is found by number alone: lines of two companies with the same number would come
// back together.
QStringList depositLineNotes(TestDatabase &db, const QString &number)
{
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT Linea, COALESCE(Albaran, '') FROM DepositoAlmacenLin WHERE Numero = ? ORDER BY Linea"),
        {number});
}

void refuseDepositLineUpdate(TestDatabase &db, const QString &number, int linea)
{
    // A function body takes no bound values, so the number is written into it as a literal, its
    // quotes doubled: O'1 becomes O''1.
    QString literal = number;
    literal.replace(u'\'', QStringLiteral("''"));
    // The exception makes the whole UPDATE statement fail, while other lines pass unchanged
    // through RETURN NEW. There is one function under a fixed name, so a second call moves the
    // refusal to the new line instead of adding one.
    db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION fx_deposit_line_refusal() RETURNS trigger AS $$ BEGIN"
                           " IF NEW.Numero = '%1' AND NEW.Linea = %2 THEN RAISE EXCEPTION 'fallo de prueba'; END IF;"
                           " RETURN NEW; END $$ LANGUAGE plpgsql")
                .arg(literal)
                .arg(linea));
    // The function has to exist before the trigger that names it, and an earlier trigger is
    // dropped because creating one of the same name again would fail.
    db.exec(QStringLiteral("DROP TRIGGER IF EXISTS fx_deposit_line_refusal ON DepositoAlmacenLin;"
                           " CREATE TRIGGER fx_deposit_line_refusal BEFORE UPDATE ON DepositoAlmacenLin FOR EACH ROW"
                           " EXECUTE FUNCTION fx_deposit_line_refusal()"));
}

void liftDepositLineRefusal(TestDatabase &db)
{
    // The function stays behind, but nothing calls it without the trigger. IF EXISTS lets this run
    // when no refusal was set.
    db.exec(QStringLiteral("DROP TRIGGER IF EXISTS fx_deposit_line_refusal ON DepositoAlmacenLin"));
}

} // namespace talvo::test
