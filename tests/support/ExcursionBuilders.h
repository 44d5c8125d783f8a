#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace talvo::test {

class TestDatabase;

// Builders and readers of the excursion-sales rows (schema travia) and the
// small chart their journal entries post to; the rows on any connection to
// the database (a test's or a walk's).

// The accounts of the fixture tours and guides, with their groups: VAT
// 47700000, income 70500001 (adult), 70500002 (child), 70500003 (infant),
// units in 30000001..3, units out 31000001..3, stock 32000001..3 and
// purchases 60000001..3 (adult, child, infant); the guide's 43000001 comes
// from the small chart (writeSmallChart).
void writeExcursionChart(TestDatabase &db, int company = 1);

struct FxGuide {
    int company = 1;
    QString name = QStringLiteral("PEDRO");
    QString account = QStringLiteral("43000001");
    QString centre = QStringLiteral("C1");
};
void writeGuide(const QSqlDatabase &db, const FxGuide &guide);

struct FxTour {
    int company = 1;
    QString name = QStringLiteral("SAFARI");
    QString vat = QStringLiteral("10");
    int regime = 0; // VATRegime: 0 General, 1 Agencias de Viaje
    QString vatAccount = QStringLiteral("47700000"); // empty: NULL
    bool controlUnits = false; // with the unit, stock and purchase accounts of the chart
    QString costAdult = QStringLiteral("0");
    QString costChild = QStringLiteral("0");
    QString priceAdult = QStringLiteral("0");
    QString priceChild = QStringLiteral("0");
    QString priceInfant = QStringLiteral("0");
};
void writeTour(const QSqlDatabase &db, const FxTour &tour);

// One imported sale as the deletion finds it; gives its Id.
struct FxExcursionSale {
    int company = 1;
    QString zReport = QStringLiteral("Z1");
    int entryYear = 0;
    int entryNumber = 0;
};
qint64 writeExcursionSale(const QSqlDatabase &db, const FxExcursionSale &sale);

// Empties the three tables and the VAT records (issued and received).
void clearExcursions(const QSqlDatabase &db);
// A database as one made before the excursion tables: without their schema.
void dropExcursionSchema(const QSqlDatabase &db);
// The sales' `columns` ("ZReport, Adult") as "a|b" rows, by Id.
QStringList excursionSales(const QSqlDatabase &db, const QString &columns);
// The entries of origin document "TRAVIA" as "Numero|debit|credit" with two
// decimals, by number.
QStringList excursionEntryTotals(const QSqlDatabase &db);
// An entry's lines as "Cuenta|Signo|Importe|Centro|Documento" in line order
// (two decimals, "-" for NULL).
QStringList excursionEntryLines(const QSqlDatabase &db, int year, int number);
// The issued-invoice VAT records as "Documento|Tipo|Naturaleza|Base|CuotaIVA" by
// document.
QStringList excursionVatRecords(const QSqlDatabase &db);

} // namespace talvo::test
