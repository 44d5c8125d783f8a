// Numbers of stock documents and a product's ledger with its running stock.
#include <QSqlQuery>

#include "framework/util/fwException.h"
#include "stock/StockDocuments.h"
#include "tests/framework/data/DataTestSupport.h"

namespace talvo {
namespace {

// Checks the helpers that turn counter texts into integers and back, the key that selects a
// ledger, and the ledger's running stock. The first two need no database. The ledger test reads
// movements seeded once for the suite, takes the rows from ReadStockLedger, and compares their
// stock with sums that the server works out on its own.
TEST(StockDocumentNumbers, CounterTextsBecomeNumbersAndBack)
{
    struct Case {
        const char *text;
        int numero;
        const char *shown;
    };
    // The letter counts millions: A is 1 and Z is 26, so Z999999 becomes 26 x 1000000 + 999999 =
    // 26999999. Going back pads a lettered number to six digits, so A12 returns as A000012.
    // Numbers below one million have no letter and return without leading zeros, so the text is
    // not always the one that went in.
    for (const Case &c : {Case {"A000001", 1000001, "A000001"}, Case {"B000001", 2000001, "B000001"},
             Case {"Z999999", 26999999, "Z999999"}, Case {"A12", 1000012, "A000012"}, Case {"57", 57, "57"},
             Case {"000123", 123, "123"}}) {
        EXPECT_EQ(StockDocumentNumber(QString::fromLatin1(c.text)), c.numero) << c.text;
        EXPECT_EQ(StockDocumentNumberText(c.numero), QString::fromLatin1(c.shown)) << c.numero;
    }
    // A seventh digit would run into the next series; two letters or none
    // with no digits have no integer.
    for (const char *bad : {"A1000000", "AB000001", "", "A"})
        EXPECT_THROW(StockDocumentNumber(QString::fromLatin1(bad)), EfwException) << bad;
    EXPECT_EQ(StockJournalCounterCode(0), 13);
    EXPECT_EQ(StockJournalCounterCode(1), 14);
}

TEST(StockLedgerKey, KeysOfTheOpeners)
{
    // A list of two gives product and warehouse. The lot stays empty and the expiry date invalid,
    // and both then mean no restriction.
    const TStockLedgerKey two = TStockLedgerKey::FromVariant(QVariantList {"P1", "A1"});
    EXPECT_EQ(two.Producto, "P1");
    EXPECT_EQ(two.Almacen, "A1");
    EXPECT_TRUE(two.Lote.isEmpty());
    EXPECT_FALSE(two.FechaCaducidad.isValid());

    const TStockLedgerKey four
        = TStockLedgerKey::FromVariant(QVariantList {"P1", "A1", "L7", QDateTime(QDate(2025, 3, 1), QTime(0, 0))});
    EXPECT_EQ(four.Lote, "L7");
    EXPECT_EQ(four.FechaCaducidad, QDate(2025, 3, 1));
    // The fourth value may be a date or a plain 0, so it cannot be converted blindly: 0 must give
    // an invalid date and not some day in the calendar.
    EXPECT_FALSE(TStockLedgerKey::FromVariant(QVariantList {"P1", "A1", "L7", 0}).FechaCaducidad.isValid())
        << "an expiry of 0 is none";
    // A single value that is not a list is taken as the product alone.
    EXPECT_EQ(TStockLedgerKey::FromVariant(QStringLiteral("P9")).Producto, "P9");
}

// The tests only read, so the movements are written once for the suite. Type 0 adds units and type
// 1 takes them away. Each lot has a single expiry date in this data, which stockOn relies on
// because it filters by lot and not by expiry.
class StockLedgerTest : public test::DataConnectionTest<StockLedgerTest> {
protected:
    static void SetUpTestSuite()
    {
        // Movement numbers deliberately out of date order; other products,
        // warehouses and companies must stay out.
        OpenDatabase(QStringLiteral("stock_ledger"),
            QStringLiteral(
                "INSERT INTO Movimientos (Empresa, Numero, Fecha, Tipo, Origen, Producto, Almacen, NumeroSerie,"
                " FechaCaducidad, Unidades) VALUES"
                " (1, 10, '2024-01-05', 1, 5, 'P1', 'A1', 'L1', '2025-01-01', 4),"
                " (1, 11, '2024-01-01', 0, 4, 'P1', 'A1', 'L1', '2025-01-01', 10),"
                " (1, 12, '2024-01-03', 0, 4, 'P1', 'A1', 'L2', '2025-06-01', 2.5),"
                " (1, 3, '2024-01-05', 0, 1, 'P1', 'A1', 'L2', '2025-06-01', 1),"
                " (1, 14, '2024-01-07', 1, 2, 'P1', 'A1', 'L1', '2025-01-01', 7),"
                " (1, 15, '2024-01-02', 0, 4, 'P1', 'A2', 'L1', '2025-01-01', 100),"
                " (1, 16, '2024-01-02', 0, 4, 'P2', 'A1', '', NULL, 100),"
                " (2, 17, '2024-01-02', 0, 4, 'P1', 'A1', 'L1', '2025-01-01', 100)"));
    }
    // The stock at the end of the day, summed by the server (the key's
    // values are the test's own constants).
    Currency stockOn(const QDate &day, const TStockLedgerKey &key)
    {
        // The upper limit is the start of the next day and is excluded, so movements at any hour
        // of the day count. An empty lot in the key matches every lot. The sum comes back as text
        // and is parsed into Currency, which avoids rounding through a double.
        QSqlQuery q(s_db->connection());
        const QString sql = QStringLiteral(
            "SELECT COALESCE(SUM(CASE Tipo WHEN 0 THEN Unidades ELSE -Unidades END), 0)::text FROM Movimientos"
            " WHERE Empresa = 1 AND Producto = '%1' AND Almacen = '%2' AND ('%3' = '' OR NumeroSerie = '%3')"
            " AND Fecha < '%4'")
                                .arg(key.Producto, key.Almacen, key.Lote, day.addDays(1).toString(Qt::ISODate));
        EXPECT_TRUE(q.exec(sql) && q.next()) << sql.toStdString();
        return Currency::parse(q.value(0).toString());
    }
};

TEST_F(StockLedgerTest, RunningStockIsTheStockOfEachDate)
{
    struct Case {
        QVariant key;
        QList<int> numbers;
    };
    // Without a lot the movements run 10, 12.5, 13.5, 9.5 and 2.5 in stock. With lot L1 alone they
    // run 10, 6 and -1, so a running stock below zero must come through unchanged. The third key
    // has a lot but 0 as its expiry, and must still find both movements of L2.
    for (const Case &c : {Case {QVariantList {"P1", "A1"}, {11, 12, 3, 10, 14}},
             Case {QVariantList {"P1", "A1", "L1", QDateTime(QDate(2025, 1, 1), QTime(0, 0))}, {11, 10, 14}},
             Case {QVariantList {"P1", "A1", "L2", 0}, {12, 3}}}) {
        const TStockLedgerKey key = TStockLedgerKey::FromVariant(c.key);
        const QList<TStockLedgerRow> rows = ReadStockLedger(*m_conn, 1, key);
        QList<int> numbers;
        for (const TStockLedgerRow &r : rows)
            numbers << r.Numero;
        EXPECT_EQ(numbers, c.numbers) << key.Lote.toStdString();
        // The last row of each date holds that date's stock.
        for (int i = 0; i < rows.size(); ++i) {
            // A row followed by another of the same date holds a stock from the middle of the day.
            // On 5 January movement 3 gives 13.5 and movement 10 then gives 9.5, and only the
            // latter equals the server's sum for that day.
            if (i + 1 < rows.size() && rows.at(i + 1).Fecha.date() == rows.at(i).Fecha.date())
                continue;
            EXPECT_EQ(rows.at(i).Stock, stockOn(rows.at(i).Fecha.date(), key))
                << key.Lote.toStdString() << " on " << rows.at(i).Fecha.toString().toStdString();
        }
    }
    const QList<TStockLedgerRow> all
        = ReadStockLedger(*m_conn, 1, TStockLedgerKey::FromVariant(QVariantList {"P1", "A1"}));
    // ASSERT ends the test if the count is wrong, since last() and at(3) below need the rows to
    // exist.
    ASSERT_EQ(all.size(), 5);
    EXPECT_EQ(all.last().Stock, Currency::parse(QStringLiteral("2.5")));
    // Row 3 is movement 10, an exit of 4. It lowers the stock, but its units are shown as
    // positive.
    EXPECT_EQ(all.at(3).Unidades, Currency::parse(QStringLiteral("4"))) << "exits keep their stored units";
}

} // namespace
} // namespace talvo
