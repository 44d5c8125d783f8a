/*
 * Sets up journal lines in LDGAsientosLin, changes the tick of one line and reads an account's
 * ticks back as text. Lines are written under a company, year and entry number; setLineTick finds
 * one by that key plus its line number, while lineTicks gathers by company and account across
 * entries. Values are bound by position, so a bind list has to follow the placeholders of its
 * statement.
 */
#include "tests/support/StatementBuilders.h"

#include <QSqlQuery>
#include <QVariant>

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

void writeManyLines(TestDatabase &db, const FxManyLines &l)
{
    QSqlQuery q(db.connection());
    // Rows already under this key go first, lines before header, so a second call replaces the
    // entry instead of adding to it.
    for (const char *table : {"LDGAsientosLin", "LDGAsientosCab"}) {
        q.prepare(QStringLiteral("DELETE FROM %1 WHERE Empresa = ? AND Ejercicio = ? AND Numero = ?")
                      .arg(QLatin1String(table)));
        q.addBindValue(l.company);
        q.addBindValue(l.year);
        q.addBindValue(l.number);
        testsupport::RunQuery(q);
    }
    q.prepare(QStringLiteral("INSERT INTO LDGAsientosCab (Empresa, Ejercicio, Numero, Estado, Tipo, Fecha, Mes) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (const QVariant &v : {QVariant(l.company), QVariant(l.year), QVariant(l.number), QVariant(l.state),
             QVariant(l.type), QVariant(l.date), QVariant(l.month)})
        q.addBindValue(v);
    testsupport::RunQuery(q);
    q.prepare(QStringLiteral(
        "INSERT INTO LDGAsientosLin (Empresa, Ejercicio, Numero, Linea, Cuenta, Signo, Importe, Documento) "
        "SELECT ?, ?, ?, n, ?, CASE WHEN n % 2 = 1 THEN 'D' ELSE 'H' END, "
        "CASE WHEN n % 2 = 1 THEN n ELSE n / 2 END, 'D' || (n / 3) FROM generate_series(1, ?) n"));
    for (const QVariant &v :
        {QVariant(l.company), QVariant(l.year), QVariant(l.number), QVariant(l.account), QVariant(l.count)})
        q.addBindValue(v);
    testsupport::RunQuery(q);
}

void setLineTick(TestDatabase &db, int company, int year, int number, int line, int punteo, const QDate &fechaValor)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("UPDATE LDGAsientosLin SET Punteo = ?, FechaValor = ? WHERE Empresa = ? AND "
                             "Ejercicio = ? AND Numero = ? AND Linea = ?"));
    // The SET values come before the key, as in the statement. An invalid date becomes a null that
    // still has the date type.
    for (const QVariant &v :
        {QVariant(punteo), fechaValor.isValid() ? QVariant(fechaValor) : QVariant(QMetaType(QMetaType::QDate)),
            QVariant(company), QVariant(year), QVariant(number), QVariant(line)})
        q.addBindValue(v);
    testsupport::RunQuery(q);
}

QStringList lineTicks(TestDatabase &db, const QString &account, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("SELECT Punteo, COALESCE(to_char(FechaValor, 'YYYY-MM-DD'), '') FROM LDGAsientosLin "
                             "WHERE Empresa = ? AND Cuenta = ? ORDER BY Ejercicio, Numero, Linea"));
    q.addBindValue(company);
    q.addBindValue(account);
    testsupport::RunQuery(q);
    QStringList out;
    while (q.next())
        out << q.value(0).toString() + u'|' + q.value(1).toString();
    return out;
}

} // namespace talvo::test
