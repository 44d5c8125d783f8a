// The planning calendar's cells, navigation and caption.
#include <gtest/gtest.h>

#include "framework/data/fwDB.h"
#include "manufacturing/ProductionCalendar.h"
#include "manufacturing/kvStockProduccion.h"
#include "masterdata/dmAlmacenes.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductionBuilders.h"

namespace talvo {
namespace {

// Stores five orders on one day and checks the calendar cell made of them: its total, text and
// colours. The cell tests go through cell(), which expands a warehouse choice, runs the day query
// on the test's connection and hands both to ProductionDayCell with a date and a chosen today. The
// orders are written once for the suite and no test changes them. The navigation test calls plain
// functions and needs no database.
const QDate kPlanDay(2031, 3, 12);

class ProductionCalendarTest : public test::DataConnectionTest<ProductionCalendarTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("production_calendar"));
        for (const char *code : {"A1", "A2"})
            test::writeWarehouse(*s_db, {.code = QString::fromLatin1(code), .group = QStringLiteral("NORTE")});
        test::writeWarehouse(*s_db, {.code = QStringLiteral("B1"), .group = QStringLiteral("SUR")});
        test::writeProductionKit(*s_db, {.code = QStringLiteral("K")});
        // The quantities show which orders were added: A1 and A2 give 2 + 3.5 = 5.5 and B1 brings
        // that to 12.5, while counting the closed OP4 (state 2) or the simulated OP5 (kind 1)
        // would lift the 2 of A1 to 102 or 52.
        const struct {
            const char *number;
            const char *warehouse;
            const char *quantity;
            int state;
            int kind;
        } orders[] = {{"OP1", "A1", "2", 0, 0}, {"OP2", "A2", "3.5", 1, 0}, {"OP3", "B1", "7", 0, 0},
            {"OP4", "A1", "100", 2, 0}, {"OP5", "A1", "50", 0, 1}};
        for (const auto &o : orders)
            test::writeProductionOrder(*s_db,
                {.number = QString::fromLatin1(o.number),
                    .kit = QStringLiteral("K"),
                    .warehouse = QString::fromLatin1(o.warehouse),
                    .quantity = QString::fromLatin1(o.quantity),
                    .date = kPlanDay.toString(Qt::ISODate),
                    .state = o.state,
                    .kind = o.kind});
    }

    void SetUp() override
    {
        test::DataConnectionTest<ProductionCalendarTest>::SetUp();
        // The warehouse choices read the program's connection.
        SessionConnection = m_conn.get();
    }
    void TearDown() override
    {
        // Cleared before the base TearDown, so the global does not outlive the connection it
        // points to.
        SessionConnection = nullptr;
        test::DataConnectionTest<ProductionCalendarTest>::TearDown();
    }

    // The default today lies before kPlanDay, so a test that ignores colours gets the cell of a
    // coming day.
    TProductionDayCell cell(const QString &choice, const QDate &date, const QDate &today = QDate(2031, 1, 1))
    {
        TqpBuscarPlanificacionesDia days(nullptr, m_conn.get(), 1);
        return ProductionDayCell(days, ExpandWarehouseChoice(1, choice), date, today);
    }
};

// Open orders of the chosen warehouses add up; closed and simulated ones do
// not count.
TEST_F(ProductionCalendarTest, DayTotalAddsTheOrdersOfTheChosenWarehouses)
{
    // The total is text with a decimal comma, though the order was stored with 3.5. An empty
    // choice takes in the three warehouses.
    const struct {
        const char *choice;
        const char *total;
    } cases[] = {{"Grupo: NORTE", "5,5"}, {"A1", "2"}, {"Grupo: SUR", "7"}, {"", "12,5"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.choice);
        EXPECT_EQ(cell(QString::fromLatin1(c.choice), kPlanDay).Total, QString::fromLatin1(c.total));
    }
}

TEST_F(ProductionCalendarTest, CellTextIsTheDayOfThePlanningQuery)
{
    TqpBuscarPlanificacionesDia days(nullptr, m_conn.get(), 1);
    days.Open(QString(), kPlanDay);
    double total = 0;
    QString text;
    days.GetDay(kPlanDay, total, text);
    // Without this, two empty texts would compare equal below and prove nothing.
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(cell(QString(), kPlanDay).Text, text);
}

TEST_F(ProductionCalendarTest, DayWithoutKitsHasNoTotal)
{
    const TProductionDayCell empty = cell(QString(), kPlanDay.addDays(1));
    EXPECT_TRUE(empty.Total.isEmpty());
    EXPECT_TRUE(empty.Text.isEmpty());
}

TEST_F(ProductionCalendarTest, PastAndTodayCellsAreColoured)
{
    // An invalid QColor means the cell sets no colour: a past day leaves its number uncoloured,
    // and the day after today has no background.
    const QDate today = kPlanDay;
    const TProductionDayCell past = cell(QString(), today.addDays(-1), today);
    EXPECT_EQ(past.Background, QColor(225, 225, 240));
    EXPECT_FALSE(past.DayNumber.isValid());
    const TProductionDayCell now = cell(QString(), today, today);
    EXPECT_EQ(now.Background, QColor(255, 255, 128));
    EXPECT_EQ(now.DayNumber, QColor(0, 0, 128));
    EXPECT_FALSE(cell(QString(), today.addDays(1), today).Background.isValid());
}

TEST(ProductionCalendarRules, NavigationMovesWithinTheYearOrByMonth)
{
    // Starting on the 31st forces the clamp to a shorter month: one month back is 30 June, one
    // month on is 31 August. Moves 0 and 3 go to the first and last day of the year.
    const QDate from(2024, 7, 31);
    EXPECT_EQ(ProductionCalendarMove(from, 0), QDate(2024, 1, 1));
    EXPECT_EQ(ProductionCalendarMove(from, 1), QDate(2024, 6, 30));
    EXPECT_EQ(ProductionCalendarMove(from, 2), QDate(2024, 8, 31));
    EXPECT_EQ(ProductionCalendarMove(from, 3), QDate(2024, 12, 31));
    EXPECT_EQ(ProductionCalendarCaption(QStringLiteral("Grupo: NORTE")),
        QStringLiteral("Calendario Planificación Producción: Grupo: NORTE"));
}

} // namespace
} // namespace talvo
