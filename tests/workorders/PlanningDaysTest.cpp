// The planning calendar's day figures on PostgreSQL: the centre's planned
// operators (Planificar, the employee's centre compared without case), the
// capacity from each one's attendance or schedule, the centre's days not
// worked and holidays, today's colours and the appointments per order type.
#include <gtest/gtest.h>

#include <QDate>

#include "framework/data/fwDB.h"
#include "platform/core/FormatSettings.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PersonnelBuilders.h"
#include "tests/support/PresenceBuilders.h"
#include "tests/support/WorkshopBuilders.h"
#include "tests/support/WorkshopFindBuilders.h"
#include "tests/support/WorkshopPlanningBuilders.h"
#include "workorders/kvOT008.h"

namespace talvo::workorders {
namespace {

// The dates are fixed, and kMonday is also passed to Day as today, so no result depends on the
// clock. kHoliday has to match the date SetUp gives writeHoliday; kMonday has to match the two
// attendance rows.
const QDate kMonday(2026, 3, 2);
const QDate kHoliday(2026, 3, 3);
const QDate kSaturday(2026, 3, 7);

// The database is opened once for the suite and its company written then; the workshop and
// personnel rows are cleared and written again before each test, so a test may add rows without
// affecting the next. Rows go in through s_db, while the calendar under test reads through m_conn.
class PlanningDaysTest : public test::DataConnectionTest<PlanningDaysTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("workorder_planning"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
    }
    // The base runs first because ReloadCompanySettings needs m_conn. The clears come before the
    // writes, so the rows below are the same at the start of each test.
    void SetUp() override
    {
        test::DataConnectionTest<PlanningDaysTest>::SetUp();
        setFormatSettings(FormatSettings::spanish());
        ReloadCompanySettings(m_conn.get());
        test::clearWorkshop(*s_db);
        test::clearPersonnel(*s_db);
        test::writeWorkWeek(*s_db);
        test::writePlanningCentre(*s_db, QStringLiteral("TALLER"), QStringLiteral("GEN"));
        test::writeHoliday(
            *s_db, {.date = QStringLiteral("2026-03-03"), .description = QStringLiteral("Fiesta Local")});
        // 1 present but absent all day, 2 without attendance, 3 on a centre
        // written in lower case with two hours absent; 4 not planned, 5 in
        // another centre.
        const struct {
            // Codes 1, 2 and 3 are what TALLER must count. Code 5 is the single operator that
            // ACentreChangeReadsItsOperatorsAgain expects in OTRO.
            int code;
            const char *centre;
            int planned;
        } operators[] = {{1, "TALLER", 1}, {2, "TALLER", 1}, {3, "taller", 1}, {4, "TALLER", 0}, {5, "OTRO", 1}};
        for (const auto &o : operators) {
            test::writeEmployee(*s_db,
                {.code = o.code,
                    .name = QStringLiteral("Op%1").arg(o.code),
                    .schedule = QStringLiteral("GEN"),
                    .centre = QString::fromLatin1(o.centre)});
            test::writePlanningOperator(*s_db, o.code, o.planned);
        }
        // Absent for the full 8 hours, operator 1 has none left and drops out of Monday's count as
        // well as its hours.
        test::writePresenceDay(
            *s_db, {.employee = 1, .date = QStringLiteral("2026-03-02"), .absent = QStringLiteral("8")});
        test::writePresenceDay(
            *s_db, {.employee = 3, .date = QStringLiteral("2026-03-02"), .absent = QStringLiteral("2")});
    }
    // The company settings are shared state that SetUp reloads, so they are cleared again after
    // each test.
    void TearDown() override
    {
        test::DataConnectionTest<PlanningDaysTest>::TearDown();
        ClearCompanySettings();
    }
    // Stores an order of clase 0, then sets its planned day, centre and type by that same number.
    // Each call in a test therefore needs its own number.
    void appointment(const QString &numero, const QString &type, const QString &day, int estado = 0,
        const QString &centre = QStringLiteral("TALLER"))
    {
        test::writeWorkOrder(*s_db, {.clase = 0, .number = numero, .state = estado});
        test::setWorkOrderColumns(*s_db, 0, numero,
            {{QStringLiteral("FechaPrevista"), day}, {QStringLiteral("Centro"), centre},
                {QStringLiteral("TipoOT"), type}});
    }
    // The object is handed m_owner as its owner, so tests use the pointer without deleting it.
    TOTPlanningDays *days()
    {
        auto *d = new TOTPlanningDays(m_owner.get(), m_conn.get(), SessionContext());
        d->SetCentre(QStringLiteral("TALLER"));
        return d;
    }
};

TEST_F(PlanningDaysTest, CapacityCountsTheCentresPlannedOperators)
{
    TOTPlanningDays *d = days();
    EXPECT_EQ(d->PlannedOperators(), 3) << "1, 2 and 3";
    // Each operator's full day is 8 hours, as Wednesday shows: 3 x 8 = 24. On Monday operator 2
    // has no attendance and counts the scheduled 8, operator 3 has 8 - 2 = 6 and operator 1 has 0,
    // giving 2 operators and 14 hours.
    struct Case {
        const char *name;
        QDate day;
        int count;
        const char *hours;
        const char *text;
    } cases[] = {
        {"attendance and schedule", kMonday, 2, "14", " 2 (14h)"},
        {"a working day without attendance", QDate(2026, 3, 4), 3, "24", " 3 (24h)"},
        {"a holiday", kHoliday, 0, "0", ""},
        {"a weekend", kSaturday, 0, "0", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects -1, so a count that Capacity left unset would fail even on the days that
        // expect 0.
        int count = -1;
        Currency hours;
        d->Capacity(c.day, count, hours);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(hours, Currency::parse(QString::fromLatin1(c.hours)));
        // The cell's text begins with a space, and is empty rather than " 0 (0h)" when nobody is
        // available.
        EXPECT_EQ(d->Day(c.day, kMonday).Capacity, QString::fromLatin1(c.text));
    }
}

TEST_F(PlanningDaysTest, TheDayCellsShowTheCentresDays)
{
    // C1 and C2 make the two MEC. C3, in state 1, still counts as the one CHA; C4 is dropped for
    // its state 2 and C5 for its centre.
    appointment(QStringLiteral("C1"), QStringLiteral("MEC"), QStringLiteral("2026-03-04"));
    appointment(QStringLiteral("C2"), QStringLiteral("MEC"), QStringLiteral("2026-03-04"));
    appointment(QStringLiteral("C3"), QStringLiteral("CHA"), QStringLiteral("2026-03-04"), 1);
    appointment(QStringLiteral("C4"), QStringLiteral("CHA"), QStringLiteral("2026-03-04"), 2);
    appointment(QStringLiteral("C5"), QStringLiteral("MEC"), QStringLiteral("2026-03-04"), 0, QStringLiteral("OTRO"));
    TOTPlanningDays *d = days();

    const TOTPlanningDay before = d->Day(QDate(2026, 3, 1), kMonday);
    EXPECT_FALSE(before.Working) << "a past day";
    EXPECT_EQ(before.Fill, TOTPlanningDays::NotWorkedFill);

    const TOTPlanningDay today = d->Day(kMonday, kMonday);
    EXPECT_TRUE(today.Working);
    EXPECT_EQ(today.DayColor, TOTPlanningDays::TodayColor);
    EXPECT_EQ(today.Fill, TOTPlanningDays::TodayFill);

    const TOTPlanningDay holiday = d->Day(kHoliday, kMonday);
    EXPECT_FALSE(holiday.Working);
    EXPECT_TRUE(holiday.NotWorked);
    EXPECT_EQ(holiday.DayColor, QColor(Qt::red));
    EXPECT_EQ(holiday.Holiday, QStringLiteral("Fiesta Local"));

    // The types come out in alphabetical order, CHA before MEC although MEC was written first,
    // with a line break between them and none at the end.
    const TOTPlanningDay busy = d->Day(QDate(2026, 3, 4), kMonday);
    EXPECT_EQ(busy.Appointments, QStringLiteral("1: CHA\r\n2: MEC"))
        << "the annulled one and the other centre's left out";
    // An invalid QColor means the day has no colour of its own: it is neither today nor a day not
    // worked.
    EXPECT_FALSE(busy.DayColor.isValid());
    EXPECT_FALSE(busy.Fill.isValid());
    EXPECT_TRUE(d->Day(QDate(2026, 3, 5), kMonday).Appointments.isEmpty());

    // A holiday that falls on today keeps today's colours.
    const TOTPlanningDay holidayToday = d->Day(kHoliday, kHoliday);
    EXPECT_EQ(holidayToday.DayColor, TOTPlanningDays::TodayColor);
    EXPECT_EQ(holidayToday.Fill, TOTPlanningDays::TodayFill);
}

// Another centre's operators and appointments once the calendar moves there.
TEST_F(PlanningDaysTest, ACentreChangeReadsItsOperatorsAgain)
{
    TOTPlanningDays *d = days();
    // The same object changes centre, so nothing kept for TALLER may show up in the figures that
    // follow.
    d->SetCentre(QStringLiteral("OTRO"));
    EXPECT_EQ(d->PlannedOperators(), 1);
    d->SetCentre(QStringLiteral("NINGUNO"));
    EXPECT_EQ(d->PlannedOperators(), 0);
    // The same Wednesday gives 24 hours in TALLER, so here it is the centre and not the date that
    // makes it a day not worked. SetUp calls writePlanningCentre for TALLER alone.
    EXPECT_TRUE(d->Day(QDate(2026, 3, 4), kMonday).NotWorked) << "a centre without a workshop schedule";
    EXPECT_TRUE(d->Day(QDate(2026, 3, 4), kMonday).Capacity.isEmpty());
}

} // namespace
} // namespace talvo::workorders
