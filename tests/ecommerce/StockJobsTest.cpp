// The stock jobs and the installation's tariff export between the program's
// database and the private shop server: the published figure of each
// product, the figures left alone, the shop going away midway; the stock
// taken over as one regularisation journal, a run without differences and a
// refused line; the prices of the special export and its switch.
#include <QDateTime>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ecommerce/YlosConnection.h"
#include "ecommerce/ylosImportarStocks.h"
#include "ecommerce/ylosSyncStocks.h"
#include "ecommerce/ylosSyncTarifasEspeciales.h"
#include "framework/data/fwRegist.h"
#include "framework/data/fwTransaction.h"
#include "platform/core/MessageError.h"
#include "platform/sql/Translator.h"
#include "shell/core/CompanyParameters.h"
#include "tests/ecommerce/SyncTransactions.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductBuilders.h"
#include "tests/support/shop/ShopBuilders.h"
#include "tests/support/shop/ShopServer.h"
#include "tests/support/shop/YlosStockBuilders.h"

namespace talvo::ecommerce {
namespace {

using test::ShopRows;
using test::TShopServer;

// The server database, the connection under test and the row helpers all use this name, so the
// tests read back the rows the jobs wrote.
const QString kStocksShopDb = QStringLiteral("existencias");
// Each article starts with this stamp, and the tests compare it after a run to see that changing a
// figure or a price leaves TS as it was.
const QDateTime kShopStamp(QDate(2024, 5, 2), QTime(8, 30, 0));

// The text of the error `step` raises; empty when it raises none.
QString raisedBy(const std::function<void()> &step)
{
    // Only MessageError is caught; any other exception passes through and fails the test. An error
    // whose message is empty would look the same as no error.
    try {
        step();
    } catch (const MessageError &e) {
        return e.message();
    }
    return {};
}

// Fixture with the program's database on one side and a shop server database on the other. A test
// fills both, adjusts `settings`, runs a job and reads the rows back. GoogleTest builds a new
// fixture object for each test, so the settings, log and hook start fresh, while the program
// database and the server are shared and have to be reset in SetUp.
class StockJobsTest : public test::DataConnectionTest<StockJobsTest> {
protected:
    using Base = test::DataConnectionTest<StockJobsTest>;
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ecommerce_stocks")); }

    void SetUp() override
    {
        // The base goes first because the later steps use the program connection.
        Base::SetUp();
        // The counter starts at A000000, so one completed import leaves A000001 and an import
        // taken back leaves A000000. The import tests read exactly these two values.
        s_db->exec(QStringLiteral("DELETE FROM Productos; DELETE FROM ProductosTarifas; DELETE FROM Empresa;"
                                  " DELETE FROM Almacenes; DELETE FROM Contadores;"
                                  " INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado,"
                                  " Incremento, Activo) VALUES (1, 14, 1, '2020-01-01', 'A000000', 1, 1)"));
        test::clearStockFigures(*s_db);
        // The 21 percent turns a price of 10 into 12.1 and a tariff of 5 into 6.05 in the tariff
        // test.
        test::writeVatTypes(*s_db, {{QStringLiteral("GENERAL"), QStringLiteral("21"), QStringLiteral("0")}});
        test::FxMasterCompany company;
        company.parameters = {QStringLiteral("PermiteSalidaStockNegativo=-1")};
        test::writeCompany(*s_db, company);
        for (const char *warehouse : {"Central", "A2"})
            test::writeWarehouse(*s_db, {.code = QLatin1String(warehouse)});
        // Has to follow writeCompany, or the company parameter just written would not be among the
        // settings loaded.
        ReloadCompanySettings(m_conn.get());
        // The server is one instance for the whole process and may still be running from an
        // earlier test, so it is started only when it is down.
        if (!TShopServer::Instance().Running())
            TShopServer::Instance().Start();
        TShopServer::Instance().CreateShopDatabase(kStocksShopDb);
        m_shop = std::make_unique<TYlosConnection>(TYlosConnectionParams {kStocksShopDb, QStringLiteral("tienda"),
            QLatin1String(test::kShopUser), QLatin1String(test::kShopPassword)});
        m_shop->Connect();
        // The warehouse the stock jobs work on. A2 exists so that tests can place figures there
        // that must not count.
        settings.PedidosAlmacenTalvo = QStringLiteral("Central");
    }
    void TearDown() override
    {
        // The shop connection goes before the base closes its side, and the company settings are
        // cleared so that they do not reach the next test.
        m_shop.reset();
        ClearCompanySettings();
        Base::TearDown();
    }

    // Builds a new job on each call from the fixture's current state, so `settings` must be
    // changed before the call. The job holds raw pointers to both connections and its callbacks
    // capture the fixture, so it must not outlive the test; the tests use it as a temporary.
    template<class Job> std::unique_ptr<Job> job()
    {
        auto j = std::make_unique<Job>(nullptr,
            TylosSyncSetup {
                .platform = m_shop.get(), .program = m_conn.get(), .context = SessionContext(), .settings = settings});
        // Both errors and plain notices are kept, marked E or I, so a test that expects an empty
        // log rejects either kind.
        j->OnLog = [this](TylosSyncBase &, const QString &text, bool error) {
            log << (error ? QStringLiteral("E ") : QStringLiteral("I ")) + text;
        };
        // The text is stored before the hook runs, and the hook runs inside the job's own call.
        // This is what lets a test act at an exact point of a run, such as stopping the server
        // when P2 is announced.
        j->OnStatus = [this](TylosSyncBase &, const QString &text, bool) {
            statuses << text;
            if (onStatus)
                onStatus(text);
        };
        return j;
    }

    void product(const QString &code, const QString &standardCost = QStringLiteral("0"),
        const QString &lastCost = QStringLiteral("0"), const QString &price = QStringLiteral("0"))
    {
        test::FxProduct p;
        p.code = code;
        p.name = QStringLiteral("Nombre ") + code;
        p.standardCost = standardCost;
        p.lastCost = lastCost;
        p.salesPrice = price;
        test::writeProduct(*s_db, p);
    }
    // `stock` is a QVariant so that a test can insert NULL. The prices 1 and 5 are not zero, so an
    // export that writes 0 can be told from one that leaves the article alone.
    static void article(const QString &code, const QVariant &stock, const char *erpSync = "Y")
    {
        test::InsertShopRow(kStocksShopDb, QStringLiteral("ARTICULO"),
            {{QStringLiteral("CODART"), code}, {QStringLiteral("STOCK"), stock}, {QStringLiteral("TS"), kShopStamp},
                {QStringLiteral("ERP_SYNC"), QLatin1String(erpSync)}, {QStringLiteral("PREVENA"), 1.0},
                {QStringLiteral("PREVENC"), 5.0}});
    }
    static QVariantMap shopArticle(const QString &code)
    {
        // With no matching row, value(0) gives an empty map whose figures read as 0, so an
        // expected 0 alone does not prove that the article exists.
        return ShopRows(kStocksShopDb, QStringLiteral("ARTICULO"), QStringLiteral("CODART = ?"), {code}).value(0);
    }

    // Tests that expect a failed run to leave nothing behind go through this wrapper, since
    // without it the writes made before the error would have no transaction around them to be
    // undone.
    void inTransactions(const std::function<void()> &run) { test::InSyncTransactions(*m_conn, *m_shop, run); }

    TYlosLinkSettings settings;
    std::unique_ptr<TYlosConnection> m_shop;
    QStringList log;
    QStringList statuses;
    // Empty unless a test sets it; the status callback checks that before calling.
    std::function<void(const QString &)> onStatus;
};

// ---- stock publication

TEST(PublishedStock, RoundsEachFigureHalfToEvenBeforeTheSum)
{
    // Each figure is rounded by itself, with ties going to the even number: 2.5 gives 2, 3.5 gives
    // 4 and -2.5 gives -2. The case 4, 0.5, 1.5 shows why the order matters: 4 - 0 + 2 is 6, while
    // rounding after the sum would give 5.
    const struct {
        double stock, toServe, toReceive;
        int withPending, stockOnly;
    } cases[] = {
        {10, 3, 5, 12, 10},
        {2.5, 0, 0, 2, 2},
        {3.5, 0, 0, 4, 4},
        {-3, 0, 0, -3, -3},
        {4, 0.5, 1.5, 6, 4},
        {-2.5, 0, 0, -2, -2},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(PublishedStock(c.stock, c.toServe, c.toReceive, false), c.withPending) << c.stock;
        EXPECT_EQ(PublishedStock(c.stock, c.toServe, c.toReceive, true), c.stockOnly) << c.stock;
    }
}

TEST_F(StockJobsTest, PublishesTheChangedFiguresAndKeepsTheShopsStamp)
{
    // code, stock in Central, to serve, to receive, published off, on.
    const struct {
        // `off` and `on` are the figures expected with StockYlosSinPendientes false and true. P1
        // gives 10 - 3 + 5 = 12 with pending units and 10 without them.
        const char *code, *stock, *toServe, *toReceive;
        int off, on;
    } cases[] = {
        {"P1", "10", "3", "5", 12, 10},
        {"P2", "2.5", "0", "0", 2, 2},
        {"P3", "3.5", "0", "0", 4, 4},
        {"P4", "-3", "0", "0", -3, -3},
    };
    for (const auto &c : cases) {
        const QString code = QLatin1String(c.code);
        product(code);
        test::writeStockUnits(*s_db, code, QStringLiteral("Central"), QLatin1String(c.stock));
        // The flag selects the kind of pending units: true for units to serve, false for units to
        // receive.
        test::writePendingUnits(*s_db, true, code, QStringLiteral("Central"), QLatin1String(c.toServe));
        test::writePendingUnits(*s_db, false, code, QStringLiteral("Central"), QLatin1String(c.toReceive));
        // 100 differs from all the expected figures, so the first pass has to change each of these
        // articles.
        article(code, 100);
    }
    // Figures of another warehouse never count.
    test::writeStockUnits(*s_db, QStringLiteral("P1"), QStringLiteral("A2"), QStringLiteral("40"));
    // If A2 were counted, P1 would publish 10 + 40 - 3 - 7 + 5 = 45 instead of 12.
    test::writePendingUnits(*s_db, true, QStringLiteral("P1"), QStringLiteral("A2"), QStringLiteral("7"));
    // Pending units kept per attribute count together.
    product(QStringLiteral("P5"));
    // 10 in stock less 2 and 3 to serve gives 5. Reading only one of the two attribute rows would
    // give 8 or 7.
    test::writeStockUnits(*s_db, QStringLiteral("P5"), QStringLiteral("Central"), QStringLiteral("10"));
    test::writePendingUnits(
        *s_db, true, QStringLiteral("P5"), QStringLiteral("Central"), QStringLiteral("2"), QStringLiteral("ROJO"));
    test::writePendingUnits(
        *s_db, true, QStringLiteral("P5"), QStringLiteral("Central"), QStringLiteral("3"), QStringLiteral("AZUL"));
    // The shop's stock is NULL here, and such an article must still receive its figure.
    article(QStringLiteral("P5"), QVariant());
    // Left alone: an unchanged figure, a product without stock warnings, an
    // article not synchronised, an article the program does not have.
    product(QStringLiteral("SAME"));
    test::writeStockUnits(*s_db, QStringLiteral("SAME"), QStringLiteral("Central"), QStringLiteral("4"));
    article(QStringLiteral("SAME"), 4);
    product(QStringLiteral("NOWARN"));
    // The product helper has no argument for this column, so it is changed directly after the
    // product is written.
    s_db->exec(QStringLiteral("UPDATE Productos SET AvisaFaltaStock = 0 WHERE Codigo = 'NOWARN'"));
    article(QStringLiteral("NOWARN"), 100);
    product(QStringLiteral("NOSYNC"));
    article(QStringLiteral("NOSYNC"), 100, "N");
    article(QStringLiteral("SHOPONLY"), 100);

    // The shop rows are not reset between the passes: the second starts from the figures the first
    // published, so P1 goes from 100 to 12 and then to 10, while P2 stays at 2.
    for (const bool stockOnly : {false, true}) {
        settings.StockYlosSinPendientes = stockOnly;
        statuses.clear();
        inTransactions([&] { job<TylosSyncStocks>()->SendChanges(0, QDateTime()); });
        for (const auto &c : cases) {
            const QVariantMap row = shopArticle(QLatin1String(c.code));
            EXPECT_EQ(row.value(QStringLiteral("STOCK")).toInt(), stockOnly ? c.on : c.off) << c.code << stockOnly;
            EXPECT_EQ(row.value(QStringLiteral("TS")).toDateTime(), kShopStamp) << c.code;
        }
        EXPECT_EQ(shopArticle(QStringLiteral("P5")).value(QStringLiteral("STOCK")).toInt(), stockOnly ? 10 : 5);
        // The status texts are checked as well as the values, because rewriting SAME with its own
        // 4 would not show in the STOCK column.
        for (const char *alone : {"SAME", "NOWARN", "NOSYNC", "SHOPONLY"})
            EXPECT_FALSE(statuses.contains(
                QStringLiteral("Modificando registro: %1 de Articulo en ylos").arg(QLatin1String(alone))))
                << alone;
        EXPECT_EQ(shopArticle(QStringLiteral("SAME")).value(QStringLiteral("STOCK")).toInt(), 4);
        for (const char *untouched : {"NOWARN", "NOSYNC", "SHOPONLY"})
            EXPECT_EQ(shopArticle(QLatin1String(untouched)).value(QStringLiteral("STOCK")).toInt(), 100) << untouched;
    }
    EXPECT_TRUE(log.isEmpty()) << log.join(u'\n').toStdString();
    // A second run finds every figure as it is.
    statuses.clear();
    // `settings` still has the value of the last pass, so this run computes the same figures the
    // shop already holds. With the other value P1 would change again.
    inTransactions([&] { job<TylosSyncStocks>()->SendChanges(0, QDateTime()); });
    EXPECT_TRUE(statuses.filter(QStringLiteral("Modificando registro")).isEmpty())
        << statuses.join(u'\n').toStdString();
}

TEST_F(StockJobsTest, TheStatementRunsAsTranslatedWithTheWarehouseAsALiteral)
{
    product(QStringLiteral("P1"));
    // The apostrophe in the warehouse name must reach the database as part of the name, or the
    // statement would not match these rows.
    test::writeStockUnits(*s_db, QStringLiteral("P1"), QStringLiteral("O'Brien"), QStringLiteral("6"));
    test::writePendingUnits(*s_db, false, QStringLiteral("P1"), QStringLiteral("O'Brien"), QStringLiteral("1"));
    test::writeStockUnits(*s_db, QStringLiteral("P1"), QStringLiteral("Central"), QStringLiteral("9"));
    // The second name has the form of a condition that holds for every row. Taken as a plain
    // literal it matches no warehouse, so all three figures must come back NULL.
    for (const QString &warehouse : {QStringLiteral("O'Brien"), QStringLiteral("x' OR '1' = '1")}) {
        const QStringList lines = TdcProductosStocksSync::StocksStatement(1, warehouse);
        ASSERT_EQ(lines.size(), 16);
        QSqlQuery q(s_db->connection());
        const QString pg = sql::translate(lines.join(u'\n')).sql;
        ASSERT_TRUE(q.exec(pg)) << pg.toStdString();
        ASSERT_TRUE(q.next());
        // A summary without rows gives NULL ("-").
        QStringList figures;
        for (const char *column : {"Stock", "StockPdtServir", "StockPdtRecibir"}) {
            const QVariant value = q.value(QLatin1String(column));
            figures << (value.isNull() ? QStringLiteral("-") : QString::number(value.toDouble()));
        }
        // For O'Brien there are 6 in stock, no rows to serve and 1 to receive. Central's 9 must
        // not appear.
        EXPECT_EQ(figures.join(u'|'), warehouse == u"O'Brien" ? QStringLiteral("6|-|1") : QStringLiteral("-|-|-"))
            << warehouse.toStdString();
        // The statement gives exactly one row, even for a warehouse that matches nothing.
        EXPECT_FALSE(q.next());
    }
}

TEST_F(StockJobsTest, AnEmptyWarehouseStopsBeforeAnythingIsWritten)
{
    product(QStringLiteral("P1"));
    article(QStringLiteral("P1"), 100);
    // A name of blanks only counts as no warehouse.
    settings.PedidosAlmacenTalvo = QStringLiteral("  ");
    // Run without the transaction wrapper, so the 100 read afterwards means that nothing was
    // written, not that a write was undone.
    EXPECT_EQ(raisedBy([&] { job<TylosSyncStocks>()->SendChanges(2, QDateTime()); }),
        QStringLiteral("Para sincronizar stocks debe indicar un Almacen"));
    EXPECT_EQ(shopArticle(QStringLiteral("P1")).value(QStringLiteral("STOCK")).toInt(), 100);
}

TEST_F(StockJobsTest, AShopLostMidwayLeavesNoStockOfTheRun)
{
    for (const char *code : {"P1", "P2"}) {
        product(QLatin1String(code));
        test::writeStockUnits(*s_db, QLatin1String(code), QStringLiteral("Central"), QStringLiteral("3"));
        article(QLatin1String(code), 100);
    }
    // Stops the server when P2 is announced. The run has then begun its changes but not finished
    // them, and no article may keep the new figure of 3.
    onStatus = [](const QString &text) {
        if (text.startsWith(QStringLiteral("Modificando registro: P2")))
            TShopServer::Instance().Stop();
    };
    // The wrapper sits inside raisedBy so that the error leaves the transactions first and is
    // caught only afterwards.
    EXPECT_FALSE(
        raisedBy([&] { inTransactions([&] { job<TylosSyncStocks>()->SendChanges(2, QDateTime()); }); }).isEmpty());
    onStatus = nullptr;
    // The server has to be up again before the articles can be read. The expected 100 also relies
    // on the shop's rows surviving the stop.
    TShopServer::Instance().Start();
    for (const char *code : {"P1", "P2"})
        EXPECT_EQ(shopArticle(QLatin1String(code)).value(QStringLiteral("STOCK")).toInt(), 100) << code;
}

// ---- stock import

TEST_F(StockJobsTest, ImportsTheShopsStockAsOneRegularisationJournal)
{
    // code, shop stock, program stock in Central, standard and last cost.
    const struct {
        // E1 and E2 have negative shop stock, which is taken over as 0. E3 goes down, E4 goes up
        // and E5 is equal. The two costs show the choice made for the line: E2 has both and takes
        // the standard cost, 3, while E1 and E3 have a standard cost of 0 and take the last cost.
        const char *code;
        int shop;
        const char *program, *standardCost, *lastCost;
    } cases[] = {
        {"E1", -3, "0", "0", "2.5"},
        {"E2", -3, "5", "3", "9"},
        {"E3", 7, "10", "0", "1"},
        {"E4", 7, "4.5", "1.25", "0"},
        {"E5", 4, "4", "0", "0"},
    };
    for (const auto &c : cases) {
        product(QLatin1String(c.code), QLatin1String(c.standardCost), QLatin1String(c.lastCost));
        // E1 gets no stock row at all, which must work the same as a stock of 0.
        if (QLatin1String(c.program) != u"0")
            test::writeStockUnits(*s_db, QLatin1String(c.code), QStringLiteral("Central"), QLatin1String(c.program));
        article(QLatin1String(c.code), c.shop);
    }
    // If A2 were added in, E3 would start from 60 and its line would not show 10 units going to 7.
    test::writeStockUnits(*s_db, QStringLiteral("E3"), QStringLiteral("A2"), QStringLiteral("50"));
    product(QStringLiteral("NOSYNC"));
    article(QStringLiteral("NOSYNC"), 8, "N");
    article(QStringLiteral("SHOPONLY"), 8);
    // A code of 21 characters with no product behind it; like SHOPONLY, it must give no line.
    article(QStringLiteral("C23456789012345678901"), 8);

    inTransactions([&] { job<TylosImportarStocks>()->ReceiveAll(); });

    EXPECT_EQ(test::stockJournalHeaders(*s_db), QStringList {"1|1000001|1|IMPORTACIÓN STOCK DE YLOS|Central"});
    // E1 has a line although nothing moves: -3 differs from 0, but the figure taken over is 0. E2
    // goes from 5 to 0, a movement of 5, and E4 from 4.5 to 7, a movement of 2.5. The sixth field
    // is 1 where stock goes down and 0 otherwise. E5 is equal and has no line, so the numbering
    // ends at 4.
    EXPECT_EQ(test::stockJournalLines(*s_db),
        QStringList({"1|E1|Nombre E1|0|0|0|0|0|Central|2.5", "2|E2|Nombre E2|5|0|1|5|5|Central|3",
            "3|E3|Nombre E3|10|7|1|3|3|Central|1", "4|E4|Nombre E4|4.5|7|0|2.5|2.5|Central|1.25"}));
    EXPECT_EQ(test::regularisationCounter(*s_db), "A000001");
    // The lines moved the stock of Central to the shop's figures, and only it.
    const struct {
        const char *code, *stock;
    } after[] = {{"E1", "0"}, {"E2", "0"}, {"E3", "7"}, {"E4", "7"}, {"E5", "4"}};
    for (const auto &a : after)
        EXPECT_EQ(test::stockUnits(*s_db, QLatin1String(a.code), QStringLiteral("Central")), a.stock) << a.code;
    EXPECT_EQ(test::stockUnits(*s_db, QStringLiteral("E3"), QStringLiteral("A2")), "50");
    // The import changes only the program's side; the shop keeps its own figure.
    EXPECT_EQ(shopArticle(QStringLiteral("E3")).value(QStringLiteral("STOCK")).toInt(), 7);
}

TEST_F(StockJobsTest, ARunWithoutDifferencesStillWritesANumberedHeader)
{
    product(QStringLiteral("E1"));
    test::writeStockUnits(*s_db, QStringLiteral("E1"), QStringLiteral("Central"), QStringLiteral("2"));
    article(QStringLiteral("E1"), 2);
    inTransactions([&] { job<TylosImportarStocks>()->ReceiveAll(); });
    // The header is the same as that of a run with lines, and it uses up a number too, so the
    // counter below moves to A000001.
    EXPECT_EQ(test::stockJournalHeaders(*s_db), QStringList {"1|1000001|1|IMPORTACIÓN STOCK DE YLOS|Central"});
    EXPECT_TRUE(test::stockJournalLines(*s_db).isEmpty());
    EXPECT_EQ(test::regularisationCounter(*s_db), "A000001");
}

TEST_F(StockJobsTest, ARefusedLineTakesHeaderLinesAndNumberBack)
{
    // E1 is a valid product with a cost of 2, there to show that its line is taken back together
    // with the refused one.
    product(QStringLiteral("E1"), QStringLiteral("0"), QStringLiteral("2"));
    // The standard cost of -1 is not zero, so it is the cost chosen for the line, and that
    // negative value is what gets the line refused.
    product(QStringLiteral("E2"), QStringLiteral("-1"));
    article(QStringLiteral("E1"), 5);
    article(QStringLiteral("E2"), 5);
    const QString text = raisedBy([&] { inTransactions([&] { job<TylosImportarStocks>()->ReceiveAll(); }); });
    EXPECT_TRUE(text.contains(QStringLiteral("No puede ser Negativo"))) << text.toStdString();
    EXPECT_TRUE(test::stockJournalHeaders(*s_db).isEmpty());
    EXPECT_TRUE(test::stockJournalLines(*s_db).isEmpty());
    // The number goes back with the header, so a failed import leaves no gap in the numbering.
    EXPECT_EQ(test::regularisationCounter(*s_db), "A000000");
    EXPECT_EQ(test::stockUnits(*s_db, QStringLiteral("E1"), QStringLiteral("Central")), "0");
}

// ---- the installation's tariff export

TEST_F(StockJobsTest, TheSpecialExportSendsPricesOfTheArticlesTheProgramHas)
{
    settings.Tarifas[0] = QStringLiteral("T1"); // PREVENB
    settings.Tarifas[1] = QString(); // PREVENC: no tariff
    settings.Tarifas[2] = QStringLiteral("T3"); // PREVEND: no row for the product
    product(QStringLiteral("S1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("10"));
    // Another company's row is never read; of two rows the first written is sent.
    test::writeProductTariff(*s_db, QStringLiteral("S1"), QStringLiteral("T1"), QStringLiteral("70"), 2);
    test::writeProductTariff(*s_db, QStringLiteral("S1"), QStringLiteral("T1"), QStringLiteral("5"));
    test::writeProductTariff(*s_db, QStringLiteral("S1"), QStringLiteral("T1"), QStringLiteral("8"));
    article(QStringLiteral("S1"), 1);
    article(QStringLiteral("SHOPONLY"), 1);
    const struct {
        bool withVat;
        // `a` is the product's sales price in PREVENA and `b` the T1 tariff in PREVENB: 10 and 5
        // without VAT, 12.1 and 6.05 with the 21 percent added.
        double a, b;
    } cases[] = {{true, 12.1, 6.05}, {false, 10, 5}};
    for (const auto &c : cases) {
        settings.TarifasYlosConIVAIncluido = c.withVat;
        statuses.clear();
        inTransactions([&] { job<TylosSyncTarifasEspeciales>()->SendAll(); });
        const QVariantMap row = shopArticle(QStringLiteral("S1"));
        EXPECT_DOUBLE_EQ(row.value(QStringLiteral("PREVENA")).toDouble(), c.a) << c.withVat;
        EXPECT_DOUBLE_EQ(row.value(QStringLiteral("PREVENB")).toDouble(), c.b) << c.withVat;
        // The article started with 5 here, so 0 shows that a column without a tariff is
        // overwritten and not skipped.
        EXPECT_EQ(row.value(QStringLiteral("PREVENC")).toDouble(), 0);
        EXPECT_EQ(row.value(QStringLiteral("PREVEND")).toDouble(), 0);
        EXPECT_EQ(row.value(QStringLiteral("TS")).toDateTime(), kShopStamp);
        // The status names the row located last: none before S1.
        EXPECT_EQ(statuses.filter(QStringLiteral("Modificada Tarifa")),
            QStringList({"Modificada Tarifa en ylos: ", "Modificada Tarifa en ylos: S1"}));
    }
    const QVariantMap other = shopArticle(QStringLiteral("SHOPONLY"));
    EXPECT_EQ(other.value(QStringLiteral("PREVENA")).toDouble(), 1);
    EXPECT_EQ(other.value(QStringLiteral("PREVENC")).toDouble(), 5);
    EXPECT_TRUE(log.isEmpty()) << log.join(u'\n').toStdString();
    // SendAll passes over an article the program does not have, but asking for that same article
    // by its code raises an error.
    EXPECT_FALSE(raisedBy([&] { job<TylosSyncTarifasEspeciales>()->SendOne(QStringLiteral("SHOPONLY")); }).isEmpty());
}

TEST(ExportacionTarifasStocksEspecial, IsOffUnlessTheInstallationSetsIt)
{
    QTemporaryDir dir;
    // The storage file is static state shared by all registry objects, so the key is read from and
    // written to a temporary file for the rest of the test.
    TfwApplicationRegistry::SetStorageFile(dir.filePath(QStringLiteral("registry.ini")));
    const QString key = QStringLiteral("\\Software\\TALVO\\TALVOSQL\\Pruebas");
    // With no value stored yet, the switch reads as off.
    EXPECT_FALSE(ExportacionTarifasStocksEspecial(key));
    TfwApplicationRegistry(key).WriteInteger(QStringLiteral("ExportacionTarifasStocksEspecial"), 1);
    EXPECT_TRUE(ExportacionTarifasStocksEspecial(key));
    // A stored 0 must also read as off, so it is the value that decides and not its presence.
    TfwApplicationRegistry(key).WriteInteger(QStringLiteral("ExportacionTarifasStocksEspecial"), 0);
    EXPECT_FALSE(ExportacionTarifasStocksEspecial(key));
    // Clears the static path before `dir` goes out of scope and deletes the folder, so later code
    // in the process does not point at a file that is gone.
    TfwApplicationRegistry::SetStorageFile(QString());
}

} // namespace
} // namespace talvo::ecommerce
