/*
 * Writes the excursion rows that a test needs and reads results back as lists of text rows. The
 * writers fill the chart, guides, tours and sales, and the readers return sales, journal totals,
 * entry lines and VAT records for comparison. Apart from the chart, which goes through
 * writeAccounts, the statements pass through one local helper that picks between plain and bound
 * execution. Nothing is cached between calls, so what a reader returns depends only on what the
 * database holds.
 */
#include "tests/support/ExcursionBuilders.h"

#include <QSet>
#include <vector>

#include "tests/support/LedgerBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// An invalid QVariant is bound as NULL. Null and empty texts both end up there, so an empty string
// cannot be written through this helper.
QVariant orNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QStringList run(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    // A statement without values runs unprepared (the server prepares no DDL).
    if (values.isEmpty())
        return testsupport::QueryRows(db, sql);
    // The last argument is the text shown for a NULL, which keeps a row's "a|b" positions
    // readable.
    return testsupport::QueryRowsWith(db, sql, values, QStringLiteral("-"));
}

// The units, stock and purchase accounts of a kind (0 adult, 1 child, 2 infant).
QString unitAccount(const char *group, int kind)
{
    // Group, four zeros and kind + 1: "300" with kind 1 gives "30000002". A kind above 8 would
    // make the code longer than eight digits.
    return QLatin1String(group) + QStringLiteral("0000") + QString::number(kind + 1);
}

} // namespace

void writeExcursionChart(TestDatabase &db, int company)
{
    // One VAT account and five groups of three kinds make 16 postable accounts.
    QStringList codes = {QStringLiteral("47700000")};
    for (int kind = 0; kind < 3; ++kind)
        for (const char *group : {"705", "300", "310", "320", "600"})
            codes << unitAccount(group, kind);
    // Codes share prefixes, and a group must be written only once. 70500001 adds 7, 70, 705 and
    // 7050; 70500002 then adds none, while 31000001 adds just 31, 310 and 3100 because 3 is
    // already there.
    QSet<QString> groups;
    std::vector<FxAccount> accounts;
    for (const QString &code : codes) {
        // Groups have one to four digits and are queued from short to long ahead of the account
        // itself, so a parent precedes its children in the list.
        for (int length = 1; length <= 4; ++length) {
            const QString group = code.left(length);
            if (!groups.contains(group)) {
                groups.insert(group);
                accounts.push_back({.company = company, .code = group, .title = QStringLiteral("Grupo ") + group});
            }
        }
        accounts.push_back({.company = company, .code = code, .title = QStringLiteral("Cuenta ") + code});
    }
    writeAccounts(db, accounts);
}

void writeGuide(const QSqlDatabase &db, const FxGuide &guide)
{
    // The guide's code is the fixed "G1"; tests tell guides apart by name and account. An empty
    // centre is stored as NULL.
    run(db,
        QStringLiteral(
            "INSERT INTO travia.Guides (Empresa, Name, Code, Account, AccountCenter) VALUES (?, ?, ?, ?, ?)"),
        {guide.company, guide.name, QStringLiteral("G1"), guide.account, orNull(guide.centre)});
}

void writeTour(const QSqlDatabase &db, const FxTour &tour)
{
    // Values are bound by position: these nine, then twelve unit accounts, then five prices must
    // follow the column list of the INSERT exactly. A new column needs its value at the same place
    // in both.
    QVariantList values = {tour.company, tour.name, QStringLiteral("70500001"), QStringLiteral("70500002"),
        QStringLiteral("70500003"), tour.vat, tour.regime, orNull(tour.vatAccount), tour.controlUnits ? 1 : 0};
    // The group is the outer loop because the columns run adult, child, infant within units in,
    // units out, stock and purchases. Without control of units the same twelve places are still
    // filled, with NULL, so the later values do not shift.
    for (const char *group : {"300", "310", "320", "600"})
        for (int kind = 0; kind < 3; ++kind)
            values << (tour.controlUnits ? QVariant(unitAccount(group, kind)) : QVariant());
    // Prices travel as text and are cast to numeric by the statement, so a decimal such as "12.35"
    // never passes through a binary double.
    values << tour.costAdult << tour.costChild << tour.priceAdult << tour.priceChild << tour.priceInfant;
    run(db,
        QStringLiteral(
            "INSERT INTO travia.Tours (Empresa, Name, AccountAdult, AccountChild, AccountInfant, VAT, VATRegime, "
            "VATAccount, ControlUnits, AccountAdultUnitsIn, AccountChildUnitsIn, AccountInfantUnitsIn, "
            "AccountAdultUnitsOut, AccountChildUnitsOut, AccountInfantUnitsOut, AccountAdultStock, AccountChildStock, "
            "AccountInfantStock, AccountAdultPurchases, AccountChildPurchases, AccountInfantPurchases, CostPriceAdult, "
            "CostPriceChild, SalesPriceAdult, SalesPriceChild, SalesPriceInfant) VALUES (?, ?, ?, ?, ?, CAST(? AS "
            "numeric), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, CAST(? AS numeric), CAST(? AS numeric), CAST(? AS "
            "numeric), CAST(? AS numeric), CAST(? AS numeric))"),
        values);
}

qint64 writeExcursionSale(const QSqlDatabase &db, const FxExcursionSale &sale)
{
    // Guide 'PEDRO' and tour 'SAFARI' are fixed and equal the default names of FxGuide and FxTour,
    // so a sale matches those rows only while a test keeps the defaults.
    const QStringList id = run(db,
        QStringLiteral("INSERT INTO travia.Sales (Empresa, Guide, ZReport, ZrDate, SalesDate, TourDate, OnlineVoucher, "
                       "TourName, AccountingEntryYear, AccountingEntryNo) VALUES (?, 'PEDRO', ?, '2024-03-15', "
                       "'2024-03-15', '2024-03-16', 'V1', 'SAFARI', ?, ?) RETURNING Id"),
        {sale.company, sale.zReport, sale.entryYear, sale.entryNumber});
    // RETURNING yields one row with the new Id. If no row came back, value(0) is an empty text and
    // the result is 0.
    return id.value(0).toLongLong();
}

void clearExcursions(const QSqlDatabase &db)
{
    // Rows of every company go, not just the default one. The VAT lines are deleted before the
    // invoice headers they join to. No statement here names the journal tables, which
    // excursionEntryTotals reads.
    run(db, QStringLiteral("DELETE FROM travia.Sales"));
    run(db, QStringLiteral("DELETE FROM travia.Tours"));
    run(db, QStringLiteral("DELETE FROM travia.Guides"));
    run(db, QStringLiteral("DELETE FROM LDGFacturasIVA"));
    run(db, QStringLiteral("DELETE FROM LDGFacturasCab"));
}

void dropExcursionSchema(const QSqlDatabase &db)
{
    // CASCADE takes the tables along with the schema. Afterwards the functions here that name
    // travia have nothing to work on until the schema is made again.
    run(db, QStringLiteral("DROP SCHEMA travia CASCADE"));
}

QStringList excursionSales(const QSqlDatabase &db, const QString &columns)
{
    // The column list is spliced in as SQL, so it may hold expressions as well as names. Ordering
    // by Id makes the rows come in a fixed order.
    return run(db, QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM travia.Sales ORDER BY Id"));
}

QStringList excursionEntryTotals(const QSqlDatabase &db)
{
    // Signo 'D' lines add to the debit and 'H' lines to the credit, so a balanced entry 7 of 110
    // reads "7|110.00|110.00". The mask has room for four integer digits; 10000 or more comes out
    // as # signs. Grouping is by number alone, across companies and years, and an entry without
    // lines is left out by the join.
    return run(db,
        QStringLiteral("SELECT h.Numero, to_char(SUM(CASE WHEN l.Signo = 'D' THEN l.Importe ELSE 0 END), 'FM9990.00'), "
                       "to_char(SUM(CASE WHEN l.Signo = 'H' THEN l.Importe ELSE 0 END), 'FM9990.00') "
                       "FROM LDGAsientosCab h JOIN LDGAsientosLin l USING (Empresa, Ejercicio, Numero) "
                       "WHERE h.OrigenDocumento = 'TRAVIA' GROUP BY h.Numero ORDER BY h.Numero"));
}

QStringList excursionEntryLines(const QSqlDatabase &db, int year, int number)
{
    return run(db,
        QStringLiteral("SELECT Cuenta, Signo, to_char(Importe, 'FM9990.00'), Centro, Documento FROM LDGAsientosLin "
                       "WHERE Ejercicio = ? AND Numero = ? ORDER BY Linea"),
        {year, number});
}

QStringList excursionVatRecords(const QSqlDatabase &db)
{
    // Each VAT line gives a row, so an invoice with two rates appears twice. A NULL Naturaleza is
    // shown as 0, and Libro 1 limits the result to issued invoices.
    return run(db,
        QStringLiteral("SELECT c.Documento, c.Tipo, coalesce(c.Naturaleza, 0), to_char(i.Base, 'FM9990.00'), "
                       "to_char(i.CuotaIVA, 'FM9990.00') FROM LDGFacturasCab c JOIN LDGFacturasIVA i USING (Empresa, "
                       "Ejercicio, Libro, Numero) WHERE c.Libro = 1 ORDER BY c.Documento"));
}

} // namespace talvo::test
