/*
 * Writes, amends and reads back ledger rows through plain SQL on the test connection. The set
 * functions are UPDATEs by key, so the entry, year or account has to be written first: one that
 * matches no row changes nothing and reports no failure. The write functions, except the one for
 * bank links, delete the row of the same key before inserting, so a test can repeat them. The
 * readers flatten rows into short strings in a fixed order, ready to compare with a QStringList.
 * An SQL error is reported with ADD_FAILURE, which marks the test as failed but lets it run on.
 */
#include "tests/support/LedgerBuildersChecks.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>
#include <initializer_list>

#include "tests/support/FixtureTables.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// Runs `sql` with its positional values; a failure fails the test.
void checksRunWith(TestDatabase &db, const QString &sql, std::initializer_list<QVariant> values)
{
    // Values are bound in list order, so each list below has to follow the order of the question
    // marks in its statement, WHERE values last.
    QSqlQuery q(db.connection());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString() << "\n" << sql.toStdString();
}

// An invalid date, such as a default QDate(), becomes a null that still carries the date type, so
// the column ends as NULL.
QVariant checksDateOrNull(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate));
}

} // namespace

// Overwrites all four columns on each call, so a field left at its default clears what was stored
// before. With only centre "A01" given, Centro becomes A01 while CuentaError, FacturaLibro and
// FacturaNumero become NULL. Set everything a line needs in a single call.
void setLineDetail(TestDatabase &db, const FxLineDetail &d)
{
    checksRunWith(db,
        QStringLiteral("UPDATE LDGAsientosLin SET Centro = ?, CuentaError = ?, FacturaLibro = ?, FacturaNumero = ? "
                       "WHERE Empresa = ? AND Ejercicio = ? AND Numero = ? AND Linea = ?"),
        {TextOrNull(d.centre), TextOrNull(d.accountError),
            d.invoiceBook ? QVariant(d.invoiceBook) : QVariant(QMetaType(QMetaType::Int)),
            d.invoiceNumber ? QVariant(d.invoiceNumber) : QVariant(QMetaType(QMetaType::Int)), d.company, d.year,
            d.number, d.line});
}

// Changes Fecha alone. The entry keeps its Ejercicio and Mes, so a date in another month does not
// move it to that month.
void setEntryDateTime(TestDatabase &db, int company, int year, int number, const QDateTime &when)
{
    checksRunWith(db,
        QStringLiteral("UPDATE LDGAsientosCab SET Fecha = ? WHERE Empresa = ? AND Ejercicio = ? AND Numero = ?"),
        {when, company, year, number});
}

void setEntryOriginDocument(TestDatabase &db, int company, int year, int number, const QString &document)
{
    checksRunWith(db,
        QStringLiteral(
            "UPDATE LDGAsientosCab SET OrigenDocumento = ? WHERE Empresa = ? AND Ejercicio = ? AND Numero = ?"),
        {TextOrNull(document), company, year, number});
}

void setFiscalYearProtectedDate(TestDatabase &db, int company, int year, const QDate &date)
{
    checksRunWith(db, QStringLiteral("UPDATE LDGEjercicios SET FechaProtegido = ? WHERE Empresa = ? AND Ejercicio = ?"),
        {checksDateOrNull(date), company, year});
}

void setAccountLockDate(TestDatabase &db, int company, const QString &account, const QDate &date)
{
    checksRunWith(db, QStringLiteral("UPDATE LDGCuentas SET FechaBloqueo = ? WHERE Empresa = ? AND Cuenta = ?"),
        {checksDateOrNull(date), company, account});
}

// Only the title is given and the remaining columns start from their defaults. A lock date stored
// earlier goes with the deleted row, so call setAccountLockDate after this.
void writeAccount(TestDatabase &db, int company, const QString &code, const QString &title)
{
    checksRunWith(db, QStringLiteral("DELETE FROM LDGCuentas WHERE Empresa = ? AND Cuenta = ?"), {company, code});
    checksRunWith(db, QStringLiteral("INSERT INTO LDGCuentas (Empresa, Cuenta, Titulo) VALUES (?, ?, ?)"),
        {company, code, title});
}

void writeCentre(TestDatabase &db, int company, const QString &code)
{
    checksRunWith(db, QStringLiteral("DELETE FROM LDGCentros WHERE Empresa = ? AND Codigo = ?"), {company, code});
    // Tipo and Estatus are left to the column defaults; code A01 gets the description "Centro
    // A01".
    checksRunWith(db, QStringLiteral("INSERT INTO LDGCentros (Empresa, Codigo, Descripcion) VALUES (?, ?, ?)"),
        {company, code, QString(QStringLiteral("Centro ") + code)});
}

QStringList entryStates(TestDatabase &db, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("SELECT Ejercicio, Numero, Estado FROM LDGAsientosCab WHERE Empresa = ? "
                             "ORDER BY Ejercicio, Numero"));
    q.addBindValue(company);
    QStringList out;
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
    // After a failed exec there is no row to step to, so the result is an empty list. Entry 15 of
    // 2024 with Estado 1 gives "2024/15:1".
    while (q.next())
        out << QStringLiteral("%1/%2:%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toInt());
    return out;
}

// Deletes nothing beforehand, so each call asks for one more row. The creation time and the
// operator are fixed filling.
void writeBankLink(TestDatabase &db, int company, int operation, int year, int number, int line)
{
    checksRunWith(db,
        QStringLiteral("INSERT INTO BancosMovimientosConciliacion (Empresa, NumOperacion, AsientoEjercicio, "
                       "AsientoNumero, AsientoLinea, FechaCreado, Operador) VALUES (?, ?, ?, ?, ?, now(), 1)"),
        {company, operation, year, number, line});
}

QStringList bankLinks(TestDatabase &db, int company)
{
    QSqlQuery q(db.connection());
    // ORDER BY 1, 2, 3, 4 names the selected columns by position: operation, year, number, line.
    // Changing the SELECT list changes the order too.
    q.prepare(QStringLiteral("SELECT NumOperacion, AsientoEjercicio, AsientoNumero, AsientoLinea FROM "
                             "BancosMovimientosConciliacion WHERE Empresa = ? ORDER BY 1, 2, 3, 4"));
    q.addBindValue(company);
    QStringList out;
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
    while (q.next())
        out << QStringLiteral("%1:%2/%3/%4")
                   .arg(q.value(0).toInt())
                   .arg(q.value(1).toInt())
                   .arg(q.value(2).toInt())
                   .arg(q.value(3).toInt());
    return out;
}

// The key is company, year, book and number; the one date fills both Fecha and FechaEmision. By
// the codes in the headers, Libro is one less than the FacturaLibro of a journal line: an issued
// record has book 1 here, and its line has invoiceBook 2.
void writeVatRecord(TestDatabase &db, const FxVatRecord &r)
{
    checksRunWith(db,
        QStringLiteral("DELETE FROM LDGFacturasCab WHERE Empresa = ? AND Ejercicio = ? AND Libro = ? AND Numero = ?"),
        {r.company, r.year, r.book, r.number});
    checksRunWith(db,
        QStringLiteral(
            "INSERT INTO LDGFacturasCab (Empresa, Ejercicio, Libro, Numero, Fecha, FechaEmision, Documento, "
            "Cuenta, SII_Estado, SII_CSV, Nombre, SII_TS_Presentacion) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {r.company, r.year, r.book, r.number, r.date, r.date, r.document, r.account, r.siiState, TextOrNull(r.csv),
            TextOrNull(r.name), checksDateOrNull(r.submittedOn)});
}

// The key serves as code or number in all five tables, so a second call with the same key replaces
// the earlier rows. Use another key to have two accounts held at once.
void writeAccountHolders(TestDatabase &db, const FxAccountHolders &h)
{
    const QString name = QStringLiteral("Titular %1").arg(h.key);
    // Customers and suppliers take the same statements. A table name cannot be a bound value, so
    // it is put into the text with arg().
    for (const char *table : {"Clientes", "Proveedores"}) {
        checksRunWith(db, QStringLiteral("DELETE FROM %1 WHERE Empresa = ? AND Codigo = ?").arg(QLatin1String(table)),
            {h.company, h.key});
        checksRunWith(db,
            QStringLiteral("INSERT INTO %1 (Empresa, Codigo, Nombre, CuentaContable) VALUES (?, ?, ?, ?)")
                .arg(QLatin1String(table)),
            {h.company, h.key, name, h.account});
    }
    // The bank's code is bound as text, unlike the numeric key of the other tables.
    checksRunWith(
        db, QStringLiteral("DELETE FROM Bancos WHERE Empresa = ? AND Codigo = ?"), {h.company, QString::number(h.key)});
    checksRunWith(db, QStringLiteral("INSERT INTO Bancos (Empresa, Codigo, CuentaContable) VALUES (?, ?, ?)"),
        {h.company, QString::number(h.key), h.account});
    checksRunWith(
        db, QStringLiteral("DELETE FROM LDGInmovilizado WHERE Empresa = ? AND Codigo = ?"), {h.company, h.key});
    // One asset row names the account three times, and accountReferences reports each of those
    // columns separately.
    checksRunWith(db,
        QStringLiteral("INSERT INTO LDGInmovilizado (Empresa, Codigo, Nombre, FechaCompra, CuentaInmovilizado, "
                       "CuentaAcumulado, CuentaDotacion) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {h.company, h.key, name, h.billDate, h.account, h.account, h.account});
    checksRunWith(db, QStringLiteral("DELETE FROM Efectos WHERE Empresa = ? AND Numero = ?"), {h.company, h.key});
    checksRunWith(db, QStringLiteral("INSERT INTO Efectos (Empresa, Numero, Cuenta, FechaFra) VALUES (?, ?, ?, ?)"),
        {h.company, h.key, h.account, h.billDate});
}

QStringList accountReferences(TestDatabase &db, int company, const QString &account)
{
    // The order of this table is the order of the result, so moving a pair changes the lists that
    // tests compare. After one writeAccountHolders call for an account used nowhere else, seven of
    // the nine pairs are reported, each with "=1".
    static const char *const columns[][2] = {{"LDGAsientosLin", "Cuenta"}, {"LDGFacturasCab", "Cuenta"},
        {"LDGInmovilizado", "CuentaInmovilizado"}, {"LDGInmovilizado", "CuentaAcumulado"},
        {"LDGInmovilizado", "CuentaDotacion"}, {"Clientes", "CuentaContable"}, {"Proveedores", "CuentaContable"},
        {"Bancos", "CuentaContable"}, {"Efectos", "Cuenta"}};
    QStringList out;
    for (const auto &c : columns) {
        QSqlQuery q(db.connection());
        q.prepare(QStringLiteral("SELECT count(*) FROM %1 WHERE Empresa = ? AND %2 = ?")
                      .arg(QLatin1String(c[0]), QLatin1String(c[1])));
        q.addBindValue(company);
        q.addBindValue(account);
        // A failing query leaves its column out of the result and fails the test, while the other
        // columns are still counted.
        if (!q.exec() || !q.next()) {
            ADD_FAILURE() << q.lastError().text().toStdString();
            continue;
        }
        if (const int n = q.value(0).toInt())
            out << QStringLiteral("%1.%2=%3").arg(QLatin1String(c[0]), QLatin1String(c[1])).arg(n);
    }
    return out;
}

} // namespace talvo::test
