#include "tests/support/LedgerBuilders.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

QString codeTableName(FxCodeTable table)
{
    return table == FxCodeTable::Journals ? QStringLiteral("LDGDiarios") : QStringLiteral("LDGTablaLibre1");
}

} // namespace

void writeFiscalYear(TestDatabase &db, const FxFiscalYear &year)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM LDGEjercicios WHERE Empresa = ? AND Ejercicio = ?"));
    q.addBindValue(year.company);
    q.addBindValue(year.year);
    testsupport::RunQuery(q);
    q.prepare(QStringLiteral("INSERT INTO LDGEjercicios (Empresa, Ejercicio, Estado, FechaApertura, FechaCierre, "
                             "ContadorAsientos) VALUES (?, ?, ?, ?, ?, ?)"));
    q.addBindValue(year.company);
    q.addBindValue(year.year);
    q.addBindValue(year.state);
    q.addBindValue(year.opening.isValid() ? year.opening : QDate(year.year, 1, 1));
    q.addBindValue(year.closing.isValid() ? year.closing : QDate(year.year, 12, 31));
    q.addBindValue(year.entryCounter);
    testsupport::RunQuery(q);
}

QStringList smallChartCodes()
{
    return {QStringLiteral("4"), QStringLiteral("40"), QStringLiteral("400"), QStringLiteral("4000"),
        QStringLiteral("40000001"), QStringLiteral("43"), QStringLiteral("430"), QStringLiteral("4300"),
        QStringLiteral("43000001"), QStringLiteral("43000002"), QStringLiteral("5"), QStringLiteral("57"),
        QStringLiteral("572"), QStringLiteral("5720"), QStringLiteral("57200001")};
}

void writeSmallChart(TestDatabase &db, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM LDGCuentas WHERE Empresa = ?"));
    q.addBindValue(company);
    testsupport::RunQuery(q);
    for (const QString &code : smallChartCodes()) {
        q.prepare(QStringLiteral("INSERT INTO LDGCuentas (Empresa, Cuenta, Titulo) VALUES (?, ?, ?)"));
        q.addBindValue(company);
        q.addBindValue(code);
        q.addBindValue(QString(QStringLiteral("Cuenta ") + code));
        testsupport::RunQuery(q);
    }
}

void writeAccounts(TestDatabase &db, const std::vector<FxAccount> &accounts)
{
    QSqlQuery q(db.connection());
    const auto orNull = [](const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); };
    for (const FxAccount &a : accounts) {
        q.prepare(QStringLiteral("DELETE FROM LDGCuentas WHERE Empresa = ? AND Cuenta = ?"));
        q.addBindValue(a.company);
        q.addBindValue(a.code);
        testsupport::RunQuery(q);
        q.prepare(QStringLiteral("INSERT INTO LDGCuentas (Empresa, Cuenta, Titulo, Estatus, NIF, NombreComercial, "
                                 "LibreTexto1) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (const QVariant &v : {QVariant(a.company), QVariant(a.code), orNull(a.title), QVariant(a.status),
                 orNull(a.nif), orNull(a.tradeName), orNull(a.freeText1)})
            q.addBindValue(v);
        testsupport::RunQuery(q);
    }
}

QStringList accountCodes(TestDatabase &db, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("SELECT Cuenta FROM LDGCuentas WHERE Empresa = ? ORDER BY Cuenta"));
    q.addBindValue(company);
    testsupport::RunQuery(q);
    QStringList codes;
    while (q.next())
        codes << q.value(0).toString().trimmed();
    return codes;
}

QString accountTitle(TestDatabase &db, const QString &code, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("SELECT Titulo FROM LDGCuentas WHERE Empresa = ? AND Cuenta = ?"));
    q.addBindValue(company);
    q.addBindValue(code);
    testsupport::RunQuery(q);
    return q.next() ? q.value(0).toString() : QString();
}

QStringList journalEntryNumbers(TestDatabase &db, int year, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("SELECT Numero FROM LDGAsientosCab WHERE Empresa = ? AND Ejercicio = ? ORDER BY Numero"));
    q.addBindValue(company);
    q.addBindValue(year);
    testsupport::RunQuery(q);
    QStringList numbers;
    while (q.next())
        numbers << q.value(0).toString();
    return numbers;
}

void writeModelEntries(TestDatabase &db, const std::vector<FxModelEntry> &models)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM LDGModelosAsientoLin"));
    testsupport::RunQuery(q);
    q.prepare(QStringLiteral("DELETE FROM LDGModelosAsientoCab"));
    testsupport::RunQuery(q);
    for (const FxModelEntry &m : models) {
        q.prepare(QStringLiteral("INSERT INTO LDGModelosAsientoCab (Codigo, Descripcion) VALUES (?, ?)"));
        q.addBindValue(m.code);
        q.addBindValue(m.description);
        testsupport::RunQuery(q);
        for (const FxModelLine &l : m.lines) {
            q.prepare(QStringLiteral("INSERT INTO LDGModelosAsientoLin (Codigo, Linea, Descripcion, Cuenta, Signo, "
                                     "Importe, LibroFras, TipoIVA, Cartera, Condicion) VALUES (?, ?, ?, ?, ?, ?, ?, "
                                     "?, ?, ?)"));
            q.addBindValue(m.code);
            q.addBindValue(l.line);
            q.addBindValue(l.description);
            q.addBindValue(l.account);
            q.addBindValue(l.sign);
            q.addBindValue(l.formula);
            q.addBindValue(l.book);
            q.addBindValue(l.vatKind);
            q.addBindValue(l.portfolio);
            q.addBindValue(l.condition);
            testsupport::RunQuery(q);
        }
    }
}

QStringList modelLines(TestDatabase &db, int code)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("SELECT Linea, COALESCE(Cuenta, ''), COALESCE(Signo, 0), COALESCE(Importe, '') FROM "
                             "LDGModelosAsientoLin WHERE Codigo = ? ORDER BY Linea"));
    q.addBindValue(code);
    testsupport::RunQuery(q);
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1|%2|%3|%4")
                    .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString());
    return rows;
}

void clearJournalEntries(TestDatabase &db, int company)
{
    QSqlQuery q(db.connection());
    for (const char *table : {"LDGAsientosLin", "LDGAsientosCab"}) {
        q.prepare(QStringLiteral("DELETE FROM %1 WHERE Empresa = ?").arg(QLatin1String(table)));
        q.addBindValue(company);
        testsupport::RunQuery(q);
    }
}

void writeJournalEntry(TestDatabase &db, const FxJournalEntry &entry)
{
    QSqlQuery q(db.connection());
    for (const char *table : {"LDGAsientosLin", "LDGAsientosCab"}) {
        q.prepare(QStringLiteral("DELETE FROM %1 WHERE Empresa = ? AND Ejercicio = ? AND Numero = ?")
                      .arg(QLatin1String(table)));
        q.addBindValue(entry.company);
        q.addBindValue(entry.year);
        q.addBindValue(entry.number);
        testsupport::RunQuery(q);
    }
    q.prepare(QStringLiteral("INSERT INTO LDGAsientosCab (Empresa, Ejercicio, Numero, Estado, Tipo, Fecha, Mes) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (const QVariant &v : {QVariant(entry.company), QVariant(entry.year), QVariant(entry.number),
             QVariant(entry.state), QVariant(entry.type), QVariant(entry.date), QVariant(entry.month)})
        q.addBindValue(v);
    testsupport::RunQuery(q);
    int line = 0;
    for (const FxEntryLine &l : entry.lines) {
        q.prepare(QStringLiteral("INSERT INTO LDGAsientosLin (Empresa, Ejercicio, Numero, Linea, Cuenta, Signo, "
                                 "Importe, Documento, Modelo, ModeloLinea, Concepto, FacturaLibro, FacturaNumero) "
                                 "VALUES (?, ?, ?, ?, ?, ?, CAST(? AS numeric(19,4)), ?, ?, ?, ?, ?, ?)"));
        const auto orNull = [](int n) { return n == 0 ? QVariant() : QVariant(n); };
        for (const QVariant &v : {QVariant(entry.company), QVariant(entry.year), QVariant(entry.number),
                 QVariant(++line), QVariant(l.account), QVariant(l.sign), QVariant(l.amount),
                 l.document.isEmpty() ? QVariant() : QVariant(l.document), orNull(l.model), orNull(l.modelLine),
                 l.conceptText.isEmpty() ? QVariant() : QVariant(l.conceptText), orNull(l.invoiceBook),
                 orNull(l.invoiceNumber)})
            q.addBindValue(v);
        testsupport::RunQuery(q);
    }
}

QStringList journalEntryLines(TestDatabase &db, int year, int number, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral(
        "SELECT Linea, COALESCE(Cuenta, ''), COALESCE(Signo, ''), CAST(CAST(Importe AS numeric(19,2)) AS text) "
        "FROM LDGAsientosLin WHERE Empresa = ? AND Ejercicio = ? AND Numero = ? "
        "ORDER BY Linea"));
    q.addBindValue(company);
    q.addBindValue(year);
    q.addBindValue(number);
    testsupport::RunQuery(q);
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1|%2|%3|%4")
                    .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString());
    return rows;
}

void clearCodeTables(TestDatabase &db)
{
    db.exec(QStringLiteral("DELETE FROM LDGDiarios; DELETE FROM LDGTablaLibre1"));
}

void writeCodeRows(TestDatabase &db, FxCodeTable table, const std::vector<FxCodeRow> &rows)
{
    QSqlQuery q(db.connection());
    for (const FxCodeRow &row : rows) {
        q.prepare(
            QStringLiteral("INSERT INTO %1 (Empresa, Codigo, Descripcion) VALUES (?, ?, ?)").arg(codeTableName(table)));
        q.addBindValue(row.company);
        q.addBindValue(table == FxCodeTable::Journals ? QVariant(row.code.toInt()) : QVariant(row.code));
        q.addBindValue(row.description);
        testsupport::RunQuery(q);
    }
}

QStringList readCodeRows(TestDatabase &db, FxCodeTable table, bool withDescription)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Empresa, Codigo%1 FROM %2 ORDER BY Empresa, Codigo")
            .arg(withDescription ? QStringLiteral(", Descripcion") : QString(), codeTableName(table)));
}

} // namespace talvo::test
