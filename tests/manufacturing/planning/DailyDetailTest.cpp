// The daily detail of a product: the forecast of exits spread over the
// weeks, the union of every document that moves the stock grouped per day,
// the running balance, simulated orders, and a product filter that is no
// single code.
#include <gtest/gtest.h>

#include "framework/data/fwContext.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "manufacturing/kvPR580D.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/MemTable.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/PurchaseBuilders.h"
#include "tests/support/SalesBuilders.h"

namespace talvo {
namespace {

using manufacturing::ForecastRows;
using manufacturing::TForecastRow;
using manufacturing::TPlanningWindow;
using manufacturing::TqrPendientePlanificarDetalle;

const QDate kWednesday(2026, 3, 4);
const QDate kMonday(2026, 3, 2);

// Each row is dated on the last day it covers. The first runs from today to the next Sunday, both
// days counted, the following ones take a full week each, and days left over go into a last row.
// Weekly exits of 7 mean one a day: Wednesday the 4th to Sunday the 8th gives 5, then 7 and 7,
// then 3 for the 23rd to the 25th.
TEST(ForecastRowsTest, SpreadsTheWeeklyExitsFromTodayToTheDate)
{
    // The first row covers its days to Sunday in full even when the date falls earlier: Monday to
    // Wednesday still gives 7 on the 8th. If today is a Sunday, the row reaches the following one,
    // eight days with both ends. Weekly exits of 0, an invalid date or one before today give no
    // rows.
    const struct {
        const char *name;
        double weekly;
        QDate today, until;
        QList<TForecastRow> rows;
    } cases[] = {
        {"to the Sunday after next", 14, kWednesday, QDate(2026, 3, 15), {{{2026, 3, 8}, 10}, {{2026, 3, 15}, 14}}},
        {"the first row ignores the date", 7, kMonday, kWednesday, {{{2026, 3, 8}, 7}}},
        {"weeks between and the days left", 7, kWednesday, QDate(2026, 3, 25),
            {{{2026, 3, 8}, 5}, {{2026, 3, 15}, 7}, {{2026, 3, 22}, 7}, {{2026, 3, 25}, 3}}},
        {"a Sunday starts a week ahead", 7, QDate(2026, 3, 8), QDate(2026, 3, 15), {{{2026, 3, 15}, 8}}},
        {"until today", 7, kWednesday, kWednesday, {{{2026, 3, 8}, 5}}},
        {"no exits", 0, kWednesday, QDate(2026, 3, 15), {}},
        {"a date before today", 7, kWednesday, QDate(2026, 3, 3), {}},
        {"no date", 7, kWednesday, QDate(), {}},
    };
    // The call takes the end date before today, the reverse of the table's order; swapped
    // arguments would still compile, since both are QDate.
    for (const auto &c : cases)
        EXPECT_EQ(ForecastRows(c.weekly, c.until, c.today), c.rows) << c.name;
}

TEST(ForecastRowsTest, TheProductIsWrittenAsALiteralOfItsOwn)
{
    // The quote in the code is doubled, so the rest of the text stays inside the literal and
    // cannot become a second SELECT. The quantity has to be written with a point, since a comma
    // would separate two values in SQL.
    const QString sql = manufacturing::ForecastSql(QStringLiteral("X' UNION SELECT 1 --"), {{kWednesday, 1.5}});
    EXPECT_TRUE(sql.contains(QStringLiteral("Producto = 'X'' UNION SELECT 1 --'"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("CantPrevistaSalidas = 1.5"))) << sql.toStdString();
}

// The detail lines as "date|stock|serve|receive|planned|out|in|exits|supply|processed|balance".
QStringList detailLines(reports::TLineReport &report)
{
    QStringList out;
    dataset::MemTable *t = report.LineTable();
    for (t->First(); !t->Eof(); t->Next()) {
        if (t->FieldByName("#LT")->AsInteger() != 0)
            continue;
        QStringList parts;
        // Follows the report's own column order, so the expected texts change if a column is added
        // or moved.
        for (int i = 0; i < report.ColumnCount(); ++i) {
            const reports::TLineReportCol *c = report.GetColumn(i);
            dataset::Field *f = t->FieldByName(c->LineFieldName);
            if (c->Name == QStringLiteral("Productos_Codigo"))
                parts << f->AsString();
            else if (c->Name == QStringLiteral("Fecha"))
                parts << (f->IsNull() ? QStringLiteral("-") : f->Value().toDateTime().date().toString(Qt::ISODate));
            else
                parts << QString::number(f->AsString().toDouble());
        }
        out << parts.join(u'|');
    }
    return out;
}

// The documents are written once and the tests only read them. A test that writes to these tables
// would change the balances the others expect.
class DailyDetailTest : public test::DataConnectionTest<DailyDetailTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("daily_detail"));
        test::TestDatabase &db = *s_db;
        test::writeWarehouse(db, {});
        test::writeWarehouse(db, {.code = QStringLiteral("Tienda"), .name = QStringLiteral("Tienda")});
        test::writeProductionKit(db, {.code = "KX", .components = {{.element = "P"}}});
        test::writeProductionProduct(db, {.code = QStringLiteral("Q")});
        // P: stock 10 (8 once the launched kit's consumption of 2 is out), and a sales and a purchase line on the same
        // day.
        db.exec(QStringLiteral("INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Producto, Almacen, Unidades,"
                               " Cantidad) VALUES (1, '2026-01-05', 0, 0, 'P', 'Central', 10, 10),"
                               " (1, '2026-01-05', 0, 0, 'Q', 'Central', 1, 1)"));
        test::writeSalesDocument(db, {.kind = test::FxSalesKind::Order, .numero = QStringLiteral("PV1")},
            {{.linea = 1, .producto = QStringLiteral("P"), .unidades = QStringLiteral("3")},
                {.linea = 2, .producto = QStringLiteral("P"), .unidades = QStringLiteral("100")}});
        db.exec(QStringLiteral("UPDATE DocumentosVentasLin SET FechaEntrega = CASE Linea WHEN 1"
                               " THEN timestamp '2026-03-05' ELSE timestamp '2026-03-20' END"));
        test::writePurchaseDocument(db, {.kind = test::FxPurchaseKind::Order, .numero = QStringLiteral("PC1")},
            {{.linea = 1, .producto = QStringLiteral("P"), .unidades = QStringLiteral("5")}});
        db.exec(QStringLiteral("UPDATE DocumentosComprasLin SET FechaEntrega = timestamp '2026-03-05'"));
        // Planned 4 on the 6th; a launched kit still to take 4 of P on the
        // 6th; a launched order of P with 8 to come in on the 7th, and a
        // simulated one with 9.
        test::writeProductionOrder(db, {.number = "PL", .kit = "P", .quantity = "4", .date = "2026-03-06"});
        test::writeProductionOrder(
            db, {.number = "L1", .kit = "KX", .quantity = "1", .date = "2026-03-06", .state = 1});
        // 6 - 2 leaves 4 to go out on the 6th. The 2 already consumed are gone from the stock,
        // which is why it starts at 8 and not 10.
        test::writeConsumptionLine(db, "L1", {.product = "P", .needed = "6", .consumed = "2"});
        test::writeProductionOrder(db, {.number = "L2", .kit = "P", .quantity = "8", .date = "2026-03-07", .state = 1});
        test::writeOutputLine(db, "L2", {.product = "P", .needed = "8"});
        test::writeProductionOrder(
            db, {.number = "SIMULADA0001", .kit = "P", .quantity = "9", .date = "2026-03-07", .state = 1, .kind = 1});
        test::writeOutputLine(db, "SIMULADA0001", {.product = "P", .needed = "9"});
        // Supply orders of the 7th: 2 pending, 7 processed.
        db.exec(QStringLiteral(
            "INSERT INTO OrdenesAprovisionamiento (Empresa, Id, FechaOrden, FechaEntrega, Estado, Almacen,"
            " CodProducto, Cantidad) VALUES (1, 1, '2026-03-01', '2026-03-07', 0, 'Central', 'P', 2),"
            " (1, 2, '2026-03-01', '2026-03-07', 1, 'Central', 'P', 7)"));
    }

    void SetUp() override
    {
        test::DataConnectionTest<DailyDetailTest>::SetUp();
        SessionConnection = m_conn.get();
        setFormatSettings(FormatSettings::spanish());
        m_previous = manufacturing::SetPlanningWindowOpener([this](const TPlanningWindow &w) {
            opened << w;
            return false;
        });
    }
    void TearDown() override
    {
        manufacturing::SetPlanningWindowOpener(m_previous);
        SessionConnection = nullptr;
        test::DataConnectionTest<DailyDetailTest>::TearDown();
    }

    // Calculates up to Sunday the 15th from a fixed Wednesday the 4th, since the forecast would
    // otherwise shift with the day the tests run. The default of 7 a week gives 5 on the 8th and 7
    // on the 15th.
    TqrPendientePlanificarDetalle *makeReport(const QString &product, double weekly = 7)
    {
        TfwContext c;
        c.Company = 1;
        c.User = 1;
        auto *report = new TqrPendientePlanificarDetalle(m_conn.get(), c, m_owner.get());
        report->Today = kWednesday;
        report->Filters()->Find(QStringLiteral("Productos"), QStringLiteral("Codigo"))->Expression = product;
        report->Options()->FindField(QStringLiteral("FechaCalculo"))->SetValue(QDate(2026, 3, 15));
        report->Options()->FindField(QStringLiteral("SalidasPrevistas"))->SetValue(weekly);
        return report;
    }

    QStringList run(TqrPendientePlanificarDetalle &report)
    {
        report.Run();
        return report.LineReport() ? detailLines(*report.LineReport()) : QStringList();
    }

    test::ScreenViewer m_viewer;
    QList<TPlanningWindow> opened;
    manufacturing::TPlanningWindowOpener m_previous;
};

// Each balance is the one before plus receipts, planned, production in and pending supply, less
// sales, production out and forecast exits. From 8: -3 + 5 = 10 on the 5th, +4 - 4 = 10 on the
// 6th, +8 + 2 = 20 on the 7th, -5 = 15, -7 = 8. The 7 processed are shown but not added. The dash
// marks the opening stock, which has no date.
TEST_F(DailyDetailTest, EveryDayOfTheProductWithItsRunningBalance)
{
    TqrPendientePlanificarDetalle *report = makeReport(QStringLiteral("P"));
    // code|date|stock|serve|receive|planned|out|in|exits|supply|processed|balance
    EXPECT_EQ(run(*report),
        (QStringList {"P|-|8|0|0|0|0|0|0|0|0|8", "P|2026-03-05|0|3|5|0|0|0|0|0|0|10",
            "P|2026-03-06|0|0|0|4|4|0|0|0|0|10", "P|2026-03-07|0|0|0|0|0|8|0|2|7|20",
            "P|2026-03-08|0|0|0|0|0|0|5|0|0|15", "P|2026-03-15|0|0|0|0|0|0|7|0|0|8"}));
    EXPECT_EQ(report->LineReport()->GetColumn(report->LineReport()->ColumnCount() - 1)->RedStyle, 1);

    // Takes effect on the next run of the same report: 8 + 9 = 17 in, and a balance of 20 + 9 =
    // 29. Index 3 is the line of the 7th.
    report->IncluirSimuladas = true;
    EXPECT_EQ(run(*report).value(3), QStringLiteral("P|2026-03-07|0|0|0|0|0|17|0|2|7|29"));
}

TEST_F(DailyDetailTest, OnlyOneExactCodeGetsForecastRows)
{
    const auto exits = [](const QStringList &lines) {
        double sum = 0;
        for (const QString &line : lines)
            sum += line.section(u'|', 8, 8).toDouble();
        return sum;
    };
    EXPECT_EQ(exits(run(*makeReport(QStringLiteral("P")))), 12);
    EXPECT_EQ(exits(run(*makeReport(QStringLiteral("P"), 0))), 0);
    // ForecastSql writes a single product literal, so a wildcard or a list has no one code to give
    // it, even where the wildcard would find P.
    EXPECT_EQ(exits(run(*makeReport(QStringLiteral("P*")))), 0);
    EXPECT_EQ(exits(run(*makeReport(QStringLiteral("P|Q")))), 0);
    // An empty filter does not limit the products: Q appears with its single movement.
    const QStringList all = run(*makeReport(QString()));
    EXPECT_EQ(exits(all), 0);
    EXPECT_TRUE(all.contains(QStringLiteral("Q|-|1|0|0|0|0|0|0|0|0|1"))) << all.join(u'\n').toStdString();
    // Quotes and comment marks in the filter stay in a literal: the one
    // statement runs and finds no product.
    EXPECT_EQ(run(*makeReport(QStringLiteral("X' UNION SELECT 1 --"))), QStringList());
}

TEST_F(DailyDetailTest, ADayLineOpensTheOrderForItsShortage)
{
    TqrPendientePlanificarDetalle *report = makeReport(QStringLiteral("P"), 70);
    // 70 a week is 10 a day, so the five days to the 8th take 50 from a balance of 20 and leave 30
    // short.
    const QStringList lines = run(*report);
    ASSERT_EQ(lines.value(4), QStringLiteral("P|2026-03-08|0|0|0|0|0|0|50|0|0|-30"));
    dataset::MemTable *view = report->LineReport()->LineView();
    view->Open();
    view->First();
    // Moves to the line of the 8th by its index in lines, so the view has to keep the order of the
    // line table.
    view->MoveBy(4);
    report->DoDrillDown(nullptr, nullptr, QStringLiteral("P"));
    for (const char *command : {"Planificar / Crear OP", "Crear Orden Aprovisionamiento", "Crear Pedido Compra"})
        ASSERT_TRUE(report->RunCommand(QString::fromUtf8(command)));
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[0].ClassName, QStringLiteral("TkvPR550"));
    EXPECT_EQ(opened[0].NewRowValue(QStringLiteral("Cantidad")).value<Currency>().toDouble(), 30);
    EXPECT_EQ(opened[1].ClassName, QStringLiteral("TkvPR590"));
    EXPECT_EQ(opened[1].NewRowValue(QStringLiteral("CodProducto")).toString(), QStringLiteral("P"));
    EXPECT_EQ(opened[1].NewRowValue(QStringLiteral("Cantidad")).value<Currency>().toDouble(), 30);
    // The purchase window gets its quantity as a setting, the two others as a value of the new
    // row.
    EXPECT_EQ(opened[2].ClassName, QStringLiteral("TkvPR516PC"));
    EXPECT_EQ(opened[2].Setting(QStringLiteral("Cantidad")).value<Currency>().toDouble(), 30);

    // A covered day keeps the cards' own quantity.
    opened.clear();
    // Back on the opening line, whose balance of 8 is not short. An invalid value means that no
    // quantity was passed, which is not the same as passing 0.
    view->First();
    report->RunCommand(QStringLiteral("Planificar / Crear OP"));
    EXPECT_FALSE(opened.value(0).NewRowValue(QStringLiteral("Cantidad")).isValid());
}

} // namespace
} // namespace talvo
