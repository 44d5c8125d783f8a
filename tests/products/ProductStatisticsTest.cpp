// A product's units sold per month of a year from the sales delivery notes,
// and the last dates of its movements by origin.
#include <QDate>
#include <QDateTime>
#include <QMap>

#include "products/ProductStatistics.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/SalesBuilders.h"

namespace talvo {
namespace {

// Every test starts without delivery notes or movements and writes its own, so the totals depend
// only on the rows seen in the test.
class ProductStatisticsTest : public test::DataConnectionTest<ProductStatisticsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("products_statistics")); }
    void SetUp() override
    {
        test::DataConnectionTest<ProductStatisticsTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM AlbaranesVentasLin; DELETE FROM AlbaranesVentasCab;"
                                  " DELETE FROM Movimientos"));
    }
    // Static, as it needs only the shared database. The company is part of what identifies a note:
    // the first test uses the number A1 in both company 1 and company 2.
    static void note(int company, const char *numero, QDate fecha, QList<test::FxSalesLine> lines)
    {
        test::FxSalesHeader header;
        header.company = company;
        header.numero = QString::fromLatin1(numero);
        header.fecha = fecha;
        test::writeSalesDocument(*s_db, header, lines);
    }
    // Units are given as text to keep their four decimals exact, down to 0.0001.
    static test::FxSalesLine line(int linea, const char *product, const char *units)
    {
        test::FxSalesLine l;
        l.linea = linea;
        l.producto = QString::fromLatin1(product);
        l.unidades = QString::fromLatin1(units);
        return l;
    }
};

// A month adds up every line of the product, returns included: January 2026 is 4 - 1.25 = 2.75.
// The two lines of the December note make 2.5 + 1 = 3.5 and stay in 2025, a day before the new
// year.
TEST_F(ProductStatisticsTest, UnitsSoldPerMonthOfTheYear)
{
    // Two lines of P1 in one note, a line of another product, a note of
    // another company and notes on both sides of the new year.
    note(1, "A1", QDate(2025, 12, 31), {line(1, "P1", "2.5"), line(2, "P1", "1"), line(3, "P2", "7")});
    note(1, "A2", QDate(2026, 1, 1), {line(1, "P1", "4")});
    note(1, "A3", QDate(2026, 1, 20), {line(1, "P1", "-1.25")});
    // The product is written in lower case here, yet the units are expected under P1, so the match
    // must ignore case. The 100 units of company 2 in the same month must not be added.
    note(1, "A4", QDate(2026, 6, 3), {line(1, "p1", "0.0001")});
    note(2, "A1", QDate(2026, 6, 3), {line(1, "P1", "100")});
    const struct {
        const char *product;
        int year;
        // Looking up a month that is missing from the map gives "0.0000", so every one of the
        // twelve months is checked, not just those with sales.
        QMap<int, const char *> months; // the months not listed sell 0
        const char *total;
    } cases[] = {
        {"P1", 2025, {{12, "3.5000"}}, "3.5000"},
        {"P1", 2026, {{1, "2.7500"}, {6, "0.0001"}}, "2.7501"},
        {"P2", 2025, {{12, "7.0000"}}, "7.0000"},
        {"P2", 2026, {}, "0.0000"},
        {"NADA", 2026, {}, "0.0000"},
        {"", 2026, {}, "0.0000"},
    };
    TProductStatisticsQueries queries(m_owner.get(), m_conn.get());
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.product) + " " + std::to_string(c.year));
        const TProductYearSales sales = queries.YearSales(1, QString::fromLatin1(c.product), c.year);
        EXPECT_EQ(sales.year, c.year);
        // Months run from 1 to 12 while the array starts at 0, hence the month - 1.
        for (int month = 1; month <= 12; ++month)
            EXPECT_EQ(sales.months[month - 1].toString(), QString::fromLatin1(c.months.value(month, "0.0000")))
                << "month " << month;
        // The total is checked apart from the months: for P1 in 2026 it is 2.75 + 0.0001 = 2.7501.
        EXPECT_EQ(sales.total.toString(), QString::fromLatin1(c.total));
    }
}

// Origin 4 feeds the last purchase and origin 5 the last sale, while the last movement takes any
// origin. VENDIDO shows the difference: its stock adjustment of 10 August is later than its sale
// of 9 July. The sale of COMPRADO in company 2 must not give it a sale date.
TEST_F(ProductStatisticsTest, LastDatesByOrigin)
{
    s_db->exec(QStringLiteral(
        "INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Producto, Almacen, Unidades) VALUES"
        " (1, '2026-03-01', 0, 4, 'COMPRADO', 'Central', 5), (1, '2026-05-02', 0, 4, 'COMPRADO', 'Central', 1),"
        " (1, '2026-04-01', 0, 4, 'VENDIDO', 'Central', 5), (1, '2026-07-09', 1, 5, 'VENDIDO', 'Central', 2),"
        " (1, '2026-08-10', 0, 1, 'VENDIDO', 'Central', 1), (2, '2026-12-01', 1, 5, 'COMPRADO', 'Central', 1)"));
    const struct {
        const char *product;
        const char *movement, *purchase, *sale; // empty: no date
    } cases[] = {
        {"COMPRADO", "2026-05-02", "2026-05-02", ""},
        {"VENDIDO", "2026-08-10", "2026-04-01", "2026-07-09"},
        {"NADA", "", "", ""},
    };
    // An invalid date becomes a null text, which Qt compares as equal to the empty text in the
    // table, so "no date" needs no branch of its own.
    const auto day
        = [](const QDateTime &d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(); };
    TProductStatisticsQueries queries(m_owner.get(), m_conn.get());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.product);
        const TProductLastDates dates = queries.LastDates(1, QString::fromLatin1(c.product));
        EXPECT_EQ(day(dates.lastMovement), QString::fromLatin1(c.movement));
        EXPECT_EQ(day(dates.lastPurchase), QString::fromLatin1(c.purchase));
        EXPECT_EQ(day(dates.lastSale), QString::fromLatin1(c.sale));
    }
}

} // namespace
} // namespace talvo
