/*
 * Writes accounting data for tests, from single fiscal years, accounts, entries and centres up to
 * a complete two-year ledger, and reads parts of it back as strings. Most writers delete rows and
 * insert them again, though how much they delete differs: some replace one key, others empty a
 * company's rows or a whole table. The complete ledger is assembled from the smaller writers, so
 * its order matters: old rows are cleared, then chart, years and entries are written, and centre
 * data is added last. Amounts travel as text and are converted by the database, which keeps
 * decimals exact.
 */
#include "tests/support/LedgerBuilders.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <utility>

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// Any value other than Journals selects LDGTablaLibre1, so a new kind of table needs its own case
// here.
QString codeTableName(FxCodeTable table)
{
    return table == FxCodeTable::Journals ? QStringLiteral("LDGDiarios") : QStringLiteral("LDGTablaLibre1");
}

} // namespace

// Replaces the row of one company and year and leaves that year's entries alone. The entry counter
// is stored as given and is not worked out from existing entries, so the caller must keep the two
// in step.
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
    // An invalid date stands for the calendar year: year 2024 without dates runs from 2024-01-01
    // to 2024-12-31. Each end falls back on its own, so a year may give just one of them.
    q.addBindValue(year.opening.isValid() ? year.opening : QDate(year.year, 1, 1));
    q.addBindValue(year.closing.isValid() ? year.closing : QDate(year.year, 12, 31));
    q.addBindValue(year.entryCounter);
    testsupport::RunQuery(q);
}

// Every eight-digit account comes with its one, two, three and four-digit parents, as 4, 40, 400
// and 4000 for 40000001. The list is in text order, the order accountCodes reads in, so the two
// can be compared directly.
QStringList smallChartCodes()
{
    return {QStringLiteral("4"), QStringLiteral("40"), QStringLiteral("400"), QStringLiteral("4000"),
        QStringLiteral("40000001"), QStringLiteral("43"), QStringLiteral("430"), QStringLiteral("4300"),
        QStringLiteral("43000001"), QStringLiteral("43000002"), QStringLiteral("5"), QStringLiteral("57"),
        QStringLiteral("572"), QStringLiteral("5720"), QStringLiteral("57200001")};
}

// Removes the company's whole chart first, including accounts added by writeAccounts. Extra
// accounts must therefore be written after this call.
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

// Replaces just the accounts listed and keeps the rest of the chart, unlike writeSmallChart. If a
// key appears twice in the list, the later one wins.
void writeAccounts(TestDatabase &db, const std::vector<FxAccount> &accounts)
{
    QSqlQuery q(db.connection());
    // Empty text is stored as NULL, so a test can create an account without title, NIF, trade name
    // or free text by leaving the field empty.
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

// A missing account and an account whose title is NULL both give an empty string. Use accountCodes
// to tell whether the account exists.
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

// Models carry no company, so this empties both tables and leaves exactly the models passed in; an
// empty list just clears them. Lines are deleted before headers, so that no line is left without
// its header in between.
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
            // Importe holds a formula as text here, not an amount, so it is bound without a
            // numeric cast.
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

// The columns come parted by semicolons and are pasted into the SELECT, since names cannot be
// bound as values: "A;B" becomes "A, B". Cells come out in the order asked for, rows by Codigo.
QStringList storedAssets(TestDatabase &db, const QString &columns, int company)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT %1 FROM LDGInmovilizado WHERE Empresa = %2 ORDER BY Codigo")
            .arg(columns.split(u';').join(QStringLiteral(", ")))
            .arg(company));
}

// Clears the entries of all the company's years but leaves the years and their entry counters as
// they were.
void clearJournalEntries(TestDatabase &db, int company)
{
    QSqlQuery q(db.connection());
    for (const char *table : {"LDGAsientosLin", "LDGAsientosCab"}) {
        q.prepare(QStringLiteral("DELETE FROM %1 WHERE Empresa = ?").arg(QLatin1String(table)));
        q.addBindValue(company);
        testsupport::RunQuery(q);
    }
}

// Replaces one entry as a whole, so lines of a longer earlier version do not survive. Nothing here
// checks that debit and credit balance or that the month fits the date; both are stored as given,
// which lets a test write irregular entries.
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
    // Lines are numbered 1, 2, 3 in list order. Callers refer to these numbers later, as
    // writeFixtureLedger does when it assigns centres.
    int line = 0;
    for (const FxEntryLine &l : entry.lines) {
        // The amount arrives as text and is cast by the database, so "50.5" becomes 50.5000
        // without passing through a binary floating point value.
        q.prepare(QStringLiteral("INSERT INTO LDGAsientosLin (Empresa, Ejercicio, Numero, Linea, Cuenta, Signo, "
                                 "Importe, Documento, Modelo, ModeloLinea, Concepto, FacturaLibro, FacturaNumero) "
                                 "VALUES (?, ?, ?, ?, ?, ?, CAST(? AS numeric(19,4)), ?, ?, ?, ?, ?, ?)"));
        // Zero means no reference for the model, model line, invoice book and invoice number, and
        // is stored as NULL. A real reference numbered 0 cannot be written this way.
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

// Empties both tables for all companies.
void clearCodeTables(TestDatabase &db)
{
    db.exec(QStringLiteral("DELETE FROM LDGDiarios; DELETE FROM LDGTablaLibre1"));
}

// Inserts without deleting, so rows left under the same keys have to be removed first, for
// instance with clearCodeTables.
void writeCodeRows(TestDatabase &db, FxCodeTable table, const std::vector<FxCodeRow> &rows)
{
    QSqlQuery q(db.connection());
    for (const FxCodeRow &row : rows) {
        q.prepare(
            QStringLiteral("INSERT INTO %1 (Empresa, Codigo, Descripcion) VALUES (?, ?, ?)").arg(codeTableName(table)));
        q.addBindValue(row.company);
        // Journal codes are bound as numbers and the other table's as text. "01" is therefore
        // stored as 1 in the journals but keeps its zero in the other table, and text that is not
        // a number becomes journal 0.
        q.addBindValue(table == FxCodeTable::Journals ? QVariant(row.code.toInt()) : QVariant(row.code));
        q.addBindValue(row.description);
        testsupport::RunQuery(q);
    }
}

// Reads the rows of all companies, so the company is the first cell and a test can see that other
// companies' rows were left alone.
QStringList readCodeRows(TestDatabase &db, FxCodeTable table, bool withDescription)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Empresa, Codigo%1 FROM %2 ORDER BY Empresa, Codigo")
            .arg(withDescription ? QStringLiteral(", Descripcion") : QString(), codeTableName(table)));
}

void writeCentres(TestDatabase &db, const std::vector<FxCentre> &centres)
{
    QSqlQuery q(db.connection());
    for (const FxCentre &c : centres) {
        q.prepare(QStringLiteral("DELETE FROM LDGCentros WHERE Empresa = ? AND Codigo = ?"));
        q.addBindValue(c.company);
        q.addBindValue(c.code);
        testsupport::RunQuery(q);
        q.prepare(QStringLiteral(
            "INSERT INTO LDGCentros (Empresa, Codigo, Descripcion, Tipo, Estatus, Formula) VALUES (?, ?, ?, ?, ?, ?)"));
        // The values follow the column list one by one. An empty formula is bound as a null that
        // still carries the string type, so the column gets NULL rather than empty text.
        for (const QVariant &v :
            {QVariant(c.company), QVariant(c.code), QVariant(c.description), QVariant(c.type), QVariant(c.status),
                c.formula.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(c.formula)})
            q.addBindValue(v);
        testsupport::RunQuery(q);
    }
}

// Replaces one pair of indirect and direct centre at a time. Other shares of the same indirect
// centre stay, and the sum of the percentages is not checked.
void writeCentreShares(TestDatabase &db, const std::vector<FxCentreShare> &shares)
{
    QSqlQuery q(db.connection());
    for (const FxCentreShare &s : shares) {
        q.prepare(QStringLiteral(
            "DELETE FROM LDGCentrosIndirectosReparto WHERE Empresa = ? AND CentroIndirecto = ? AND CentroDirecto = ?"));
        q.addBindValue(s.company);
        q.addBindValue(s.indirect);
        q.addBindValue(s.direct);
        testsupport::RunQuery(q);
        q.prepare(QStringLiteral("INSERT INTO LDGCentrosIndirectosReparto (Empresa, CentroIndirecto, CentroDirecto, "
                                 "PorcentajeReparto) VALUES (?, ?, ?, CAST(? AS numeric))"));
        q.addBindValue(s.company);
        q.addBindValue(s.indirect);
        q.addBindValue(s.direct);
        q.addBindValue(s.percent);
        testsupport::RunQuery(q);
    }
}

// I01 is the centre whose cost writeFixtureLedger shares out, over A01 and A02. A03 and B01 take
// no part in that, which gives tests centres without a share.
std::vector<FxCentre> fixtureCentres(int company)
{
    return {{company, QStringLiteral("A01"), QStringLiteral("Almacén")},
        {company, QStringLiteral("A02"), QStringLiteral("Administración")},
        {company, QStringLiteral("A03"), QStringLiteral("Taller")},
        {company, QStringLiteral("B01"), QStringLiteral("Tienda cerrada"), 0, 1},
        {company, QStringLiteral("I01"), QStringLiteral("Gastos generales"), 1}};
}

// The amounts depend on each other: each closing entry cancels the balances left by the entries
// before it, and the 2025 opening entry carries over those of 2024. Changing one amount means
// working out the later closing and opening entries again.
std::vector<FxJournalEntry> fixtureLedgerEntries(int company)
{
    const auto s = [](const char *text) { return QString::fromLatin1(text); };
    const auto line = [&s](const char *account, const char *sign, const QString &amount) {
        return FxEntryLine {s(account), s(sign), amount};
    };
    std::vector<FxJournalEntry> entries;
    // 2024, a calendar fiscal year.
    entries.push_back({company, kFixtureYear, 1, QDate(2024, 1, 1), 1, 0, 0,
        {line("57200001", "D", s("1000")), line("40000001", "H", s("1000"))}});
    // Numbers 2 to 13, one a month for 10 times the month: 10 in January, 120 in December. They
    // add up to 780, debited to 43000001 and credited to 57200001.
    for (int m = 1; m <= 12; ++m)
        entries.push_back({company, kFixtureYear, m + 1, QDate(2024, m, 15), 1, 1, m,
            {line("43000001", "D", QString::number(10 * m)), line("57200001", "H", QString::number(10 * m))}});
    entries.push_back({company, kFixtureYear, 14, QDate(2024, 5, 20), 1, 1, 5,
        {line("43000002", "D", s("50.5")), line("40000001", "H", s("50.5"))}});
    // Closes 2024 under month 13. Account 57200001 has 1000 less 780, so 220; 40000001 owes 1000
    // plus 50.5, so 1050.5. The three credits, 220, 780 and 50.5, add up to that same 1050.5.
    entries.push_back({company, kFixtureYear, 15, QDate(2024, 12, 31), 1, 2, 13,
        {line("40000001", "D", s("1050.5")), line("57200001", "H", s("220")), line("43000001", "H", s("780")),
            line("43000002", "H", s("50.5"))}});
    // This entry and the next differ from the ordinary ones by the 0 after the date, and the
    // closing amounts above leave them out. The odd 999 makes it plain when a total has counted
    // them.
    entries.push_back({company, kFixtureYear, 16, QDate(2024, 5, 25), 0, 1, 5,
        {line("43000001", "D", s("999")), line("57200001", "H", s("999"))}});
    entries.push_back({company, kFixtureYear, 17, QDate(2024, 12, 20), 0, 1, 12,
        {line("43000001", "D", s("999")), line("57200001", "H", s("999"))}});
    // 2025, opening in July 2025.
    entries.push_back({company, kFixtureJulyYear, 1, QDate(2025, 7, 1), 1, 0, 0,
        {line("57200001", "D", s("220")), line("43000001", "D", s("780")), line("43000002", "D", s("50.5")),
            line("40000001", "H", s("1050.5"))}});
    // Months count from the opening of the fiscal year, not of the calendar: July is 1, December
    // 6, January 7 and June 12.
    entries.push_back({company, kFixtureJulyYear, 2, QDate(2025, 7, 15), 1, 1, 1,
        {line("43000002", "D", s("25")), line("57200001", "H", s("25"))}});
    entries.push_back({company, kFixtureJulyYear, 3, QDate(2025, 12, 15), 1, 1, 6,
        {line("40000001", "D", s("100")), line("57200001", "H", s("100"))}});
    entries.push_back({company, kFixtureJulyYear, 4, QDate(2026, 1, 15), 1, 1, 7,
        {line("57200001", "D", s("300")), line("43000001", "H", s("300"))}});
    entries.push_back({company, kFixtureJulyYear, 5, QDate(2026, 6, 15), 1, 1, 12,
        {line("43000001", "D", s("40")), line("57200001", "H", s("40"))}});
    // Closes the July year. Account 57200001 goes 220 - 25 - 100 + 300 - 40 = 355, 43000001 goes
    // 780 - 300 + 40 = 520, 43000002 goes 50.5 + 25 = 75.5, and 40000001 goes 1050.5 - 100 =
    // 950.5, the sum of the other three.
    entries.push_back({company, kFixtureJulyYear, 6, QDate(2026, 6, 30), 1, 2, 13,
        {line("40000001", "D", s("950.5")), line("57200001", "H", s("355")), line("43000001", "H", s("520")),
            line("43000002", "H", s("75.5"))}});
    // The counterpart of the 999 entries for the July year: its 777 is not part of the closing
    // amounts either.
    entries.push_back({company, kFixtureJulyYear, 7, QDate(2026, 1, 20), 0, 1, 7,
        {line("43000001", "D", s("777")), line("57200001", "H", s("777"))}});
    return entries;
}

// Starts by removing the company's entries, years, shares and centres, and writeSmallChart then
// replaces its chart. Whatever a test adds to these tables must be written after this call, and
// calling it again restores the same ledger.
void writeFixtureLedger(TestDatabase &db, int company)
{
    QSqlQuery q(db.connection());
    for (const char *table :
        {"LDGAsientosLin", "LDGAsientosCab", "LDGEjercicios", "LDGCentrosIndirectosReparto", "LDGCentros"}) {
        q.prepare(QStringLiteral("DELETE FROM %1 WHERE Empresa = ?").arg(QLatin1String(table)));
        q.addBindValue(company);
        testsupport::RunQuery(q);
    }
    writeSmallChart(db, company);
    // The counter is one past the highest entry number: 18 after 17 entries here, and 8 after 7 in
    // the July year. Adding an entry to fixtureLedgerEntries means raising it as well.
    writeFiscalYear(db, {.company = company, .year = kFixtureYear, .entryCounter = 18});
    writeFiscalYear(db,
        {.company = company,
            .year = kFixtureJulyYear,
            .opening = QDate(2025, 7, 1),
            .closing = QDate(2026, 6, 30),
            .entryCounter = 8});
    for (const FxJournalEntry &entry : fixtureLedgerEntries(company))
        writeJournalEntry(db, entry);
    // writeJournalEntry does not set Centro, so the centres are filled in once entry 14 exists.
    // Its debit line of 50.5 goes to A01 and its credit line to A02; the fixture's other lines get
    // no centre.
    for (const auto &[lineNumber, centre] : {std::pair {1, "A01"}, std::pair {2, "A02"}}) {
        q.prepare(QStringLiteral(
            "UPDATE LDGAsientosLin SET Centro = ? WHERE Empresa = ? AND Ejercicio = ? AND Numero = 14 AND Linea = ?"));
        q.addBindValue(QString::fromLatin1(centre));
        q.addBindValue(company);
        q.addBindValue(kFixtureYear);
        q.addBindValue(lineNumber);
        testsupport::RunQuery(q);
    }
    writeCentres(db, fixtureCentres(company));
    // I01 is split 60 to 40, which makes 100 in all. A plain INSERT is enough because the
    // company's shares were deleted at the start.
    for (const auto &[direct, share] : {std::pair {"A01", "60"}, std::pair {"A02", "40"}}) {
        q.prepare(QStringLiteral("INSERT INTO LDGCentrosIndirectosReparto (Empresa, CentroIndirecto, CentroDirecto, "
                                 "PorcentajeReparto) VALUES (?, 'I01', ?, CAST(? AS numeric(19,4)))"));
        q.addBindValue(company);
        q.addBindValue(QString::fromLatin1(direct));
        q.addBindValue(QString::fromLatin1(share));
        testsupport::RunQuery(q);
    }
}

// Statements are keyed by code alone, with no company, so one written here is common to all
// companies.
void writeFinancialStatement(TestDatabase &db, const FxFinancialStatement &statement)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM LDGInformesCab WHERE Codigo = ?"));
    q.addBindValue(statement.code);
    testsupport::RunQuery(q);
    q.prepare(QStringLiteral("INSERT INTO LDGInformesCab (Codigo, Nombre, FechaCreado, Actualizado) VALUES (?, ?, "
                             "localtimestamp, localtimestamp)"));
    q.addBindValue(statement.code);
    q.addBindValue(statement.name);
    testsupport::RunQuery(q);
    for (const FxFinancialStatementLine &l : statement.lines) {
        q.prepare(QStringLiteral("INSERT INTO LDGInformesLin (Codigo, Linea, TextoI, FormulaI, ImprimirI, TextoD, "
                                 "FormulaD, ImprimirD, EstiloLetra) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        q.addBindValue(statement.code);
        q.addBindValue(l.line);
        q.addBindValue(l.textI);
        q.addBindValue(l.formulaI);
        q.addBindValue(l.printI);
        q.addBindValue(l.textD);
        q.addBindValue(l.formulaD);
        q.addBindValue(l.printD);
        q.addBindValue(l.style);
        testsupport::RunQuery(q);
    }
}

} // namespace talvo::test
