/*
 * Writes and reads back bank-statement lines and their reconciliation pairs with plain SQL on a
 * test database. Statements go through one helper that turns an SQL error into a test failure, and
 * the readers share another that flattens each row to text joined by bars, so tests can compare
 * whole lists.
 */
#include "tests/support/BankStatementBuilders.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// The failure is not fatal, so callers carry on and must cope with a query that has no rows.
void runStatement(QSqlQuery &q)
{
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
}

// NULL becomes an empty text. The column count must match the SELECT, and the order is up to its
// ORDER BY.
QStringList rows(TestDatabase &db, const QString &text, int columns)
{
    QSqlQuery q(db.connection());
    q.prepare(text);
    runStatement(q);
    QStringList result;
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < columns; ++i)
            values << q.value(i).toString();
        result << values.join(u'|');
    }
    return result;
}

} // namespace

int writeStatementLine(TestDatabase &db, const FxStatementLine &line)
{
    // An invalid QVariant is bound as NULL.
    const auto orNull = [](const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); };
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral(
        "INSERT INTO BancosMovimientos (Empresa, Banco, FechaOperacion, FechaValorOperacion, CodConceptoComun, "
        "CodConceptoPropio, SignoOperacion, ImporteOperacion, ConceptoOperacion, FechaCreado, FechaModificado, "
        "Operador) VALUES (?, ?, ?, ?, ?, ?, ?, CAST(? AS numeric(19,4)), ?, now(), now(), 1) RETURNING NumOperacion"));
    // Placeholders are positional, so this order must follow the column list; the date is bound
    // twice, for operation and value date.
    q.addBindValue(line.company);
    q.addBindValue(orNull(line.bank));
    q.addBindValue(line.date.isValid() ? QVariant(line.date) : QVariant());
    q.addBindValue(line.date.isValid() ? QVariant(line.date) : QVariant());
    q.addBindValue(orNull(line.commonCode));
    q.addBindValue(orNull(line.ownCode));
    q.addBindValue(orNull(line.sign));
    q.addBindValue(line.amount);
    q.addBindValue(orNull(line.conceptText));
    runStatement(q);
    // Gives 0 when the insert failed.
    return q.next() ? q.value(0).toInt() : 0;
}

void clearStatementLines(TestDatabase &db)
{
    // Pairs go first, as they refer to the lines by number.
    db.exec(QStringLiteral("DELETE FROM BancosMovimientosConciliacion; DELETE FROM BancosMovimientos"));
}

void writeReconciliationPair(TestDatabase &db, int numOperacion, int year, int number, int line, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO BancosMovimientosConciliacion (Empresa, NumOperacion, AsientoEjercicio, "
                             "AsientoNumero, AsientoLinea, FechaCreado, Operador) VALUES (?, ?, ?, ?, ?, now(), 1)"));
    // Company leads here although it is the last parameter.
    for (const int v : {company, numOperacion, year, number, line})
        q.addBindValue(v);
    runStatement(q);
}

QStringList reconciliationPairs(TestDatabase &db)
{
    return rows(db,
        QStringLiteral("SELECT NumOperacion, AsientoEjercicio, AsientoNumero, AsientoLinea FROM "
                       "BancosMovimientosConciliacion ORDER BY 1, 2, 3, 4"),
        4);
}

QStringList statementLineNumbers(TestDatabase &db)
{
    return rows(db, QStringLiteral("SELECT NumOperacion FROM BancosMovimientos ORDER BY 1"), 1);
}

QStringList statementLines(TestDatabase &db)
{
    // Two decimals are forced, so 100.5 reads as 100.50.
    return rows(db,
        QStringLiteral("SELECT Banco, to_char(FechaOperacion, 'YYYY-MM-DD'), SignoOperacion, "
                       "to_char(ImporteOperacion, 'FM999999990.00'), COALESCE(ConceptoOperacion, '') "
                       "FROM BancosMovimientos ORDER BY NumOperacion"),
        5);
}

} // namespace talvo::test
