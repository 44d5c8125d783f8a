// The planning calendar and its day list offscreen: one grouped statement a
// repaint, the salesman a restricted user may choose, the date picker and
// the day's activities by type.
#include <QTabBar>
#include <QTimer>

#include "customers/CRMPlanning.h"
#include "customers/dmCRM.h"
#include "customers/qmCRM.h"
#include "customers/ui/kvCRM003.h"
#include "customers/ui/kvCRM021.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDebug.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/ui/fwCalendar.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/customers/ui/CustomerWindowTest.h"
#include "tests/support/data/ConnectionBuilders.h"
#include "tests/support/CRMBuilders.h"
#include "tests/support/DeferredSteps.h"

namespace talvo {
namespace {

// Drives the planning calendar, the date choice it offers to the activity card, and the list of a
// single day. The fixture leaves two activity types, OFERTAR and VENDER, and no activities, so
// counts and tabs follow from what a test writes. Statements are counted through the shared trace,
// which a test switches on when it wants to measure and TearDown switches off. Windows that open
// from within a call are operated by a step queued before that call.
class CRMPlanningWindowTest : public test::CustomerWindowTest<CRMPlanningWindowTest> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("customers_crm021_ui")); }
    void SetUp() override
    {
        test::CustomerWindowTest<CRMPlanningWindowTest>::SetUp();
        s_db->clearTables({QStringLiteral("CRMActividades"), QStringLiteral("CRMTiposActividadResultados"),
            QStringLiteral("CRMTiposActividad")});
        for (const char *type : {"OFERTAR", "VENDER"})
            test::writeCRMTypeWithResult(*s_db, QLatin1String(type), QStringLiteral("FIN"), QString(), 0);
    }
    void TearDown() override
    {
        // The trace is shared by the whole program, and switching it off here also covers a test
        // that stops early at a failed assertion.
        fwTrace()->SetActive(false);
        test::CustomerWindowTest<CRMPlanningWindowTest>::TearDown();
    }
    void restrictTo(const QString &salesman)
    {
        UserSessionRights rights = State().UserRights();
        rights.crmUser = salesman;
        rights.crmActivities = true;
        State().SetUserRights(rights);
    }
    // The count runs on while the trace is active: reading it does not reset it, so a second
    // repaint takes it from 1 to 2.
    static int groupedStatements() { return test::tracedCRMDayCountStatements(); }
};

TEST_F(CRMPlanningWindowTest, AMonthIsDrawnFromOneGroupedStatement)
{
    const QDate today = QDate::currentDate();
    // For V1 today this makes three pending OFERTAR, one pending VENDER and two finished ones. The
    // activity of V2 would show up in the counts if the salesman filter failed.
    for (int i = 0; i < 3; ++i)
        test::writeCRMActivity(*s_db, {.tipo = QStringLiteral("OFERTAR"), .inicio = today});
    test::writeCRMActivity(*s_db, {.tipo = QStringLiteral("VENDER"), .inicio = today});
    test::writeCRMActivity(*s_db, {.tipo = QStringLiteral("OFERTAR"), .estado = 1, .inicio = today});
    test::writeCRMActivity(*s_db, {.tipo = QStringLiteral("VENDER"), .estado = 1, .inicio = today});
    test::writeCRMActivity(*s_db, {.vendedor = QStringLiteral("V2"), .inicio = today});

    restrictTo(QStringLiteral("V1"));
    auto *w = open<TkvCRM021>(QStringLiteral("TkvCRM021"));
    EXPECT_EQ(w->SalesmanFilter(), QStringLiteral("V1"));
    // The refresh comes before the trace is switched on, so its own statements stay out of the
    // count.
    w->RefreshData();
    fwTrace()->SetActive(true);
    // Each repaint asks once, from its first cell; the other cells of the
    // month come from those rows.
    w->Calendar()->grab();
    EXPECT_EQ(groupedStatements(), 1);
    // Asks for the cell of today directly. The count still being 1 afterwards shows that it was
    // answered from the rows already loaded.
    const TCRMDayCell cell = CRMDayCell(*w->Days(), w->SalesmanFilter(), QString(), today, today);
    // Pending activities are given by type, a line for each, while the finished ones are added up
    // over the types: 1 OFERTAR + 1 VENDER = 2.
    EXPECT_EQ(cell.pending, QStringLiteral("3: OFERTAR\r\n1: VENDER"));
    EXPECT_EQ(cell.finished, QStringLiteral("2: Finalizadas"));
    EXPECT_EQ(cell.dayNumber, QColor(0, 0, 128));
    EXPECT_EQ(groupedStatements(), 1);
    w->Calendar()->grab();
    EXPECT_EQ(groupedStatements(), 2);

    // Another salesman is refused; the filter stays.
    TfwDataSheetNode *salesman = w->OptionsSheet()->FindNode(QStringLiteral("Vendedor"));
    ASSERT_NE(salesman, nullptr);
    EXPECT_ANY_THROW(salesman->SetText(QStringLiteral("V2")));
    EXPECT_EQ(w->SalesmanFilter(), QStringLiteral("V1"));
    // The own code is accepted in another case and the filter keeps it as typed.
    salesman->SetText(QStringLiteral("v1"));
    EXPECT_EQ(w->SalesmanFilter(), QStringLiteral("v1"));
    w->Free();
}

TEST_F(CRMPlanningWindowTest, RecordCommandsJumpWithinTheYear)
{
    auto *w = open<TkvCRM021>(QStringLiteral("TkvCRM021"));
    w->SetCalendarDate(QDate(2026, 5, 14));
    // The order of the cases matters, as each command starts from the date the one before left.
    // From 14 May, 0 goes to 1 January, 2 one month on to 1 February, 3 to 31 December, and 1 one
    // month back to 1 November, on its first day and not the 30th.
    const struct {
        int command;
        QDate expected;
    } cases[] = {{0, QDate(2026, 1, 1)}, {2, QDate(2026, 2, 1)}, {3, QDate(2026, 12, 31)}, {1, QDate(2026, 11, 1)}};
    for (const auto &c : cases) {
        // The record commands take four successive numbers from 7, so the table holds just the
        // offset.
        w->ExecuteCommand(7 + c.command);
        EXPECT_EQ(w->SelectedDate(), c.expected) << c.command;
    }
    w->Free();
}

TEST_F(CRMPlanningWindowTest, CalendarPicksTheCardsDate)
{
    auto *card = open<TkvCRM003>(QStringLiteral("TkvCRM003"));
    card->PrepareNewActivity({.vendedor = QStringLiteral("V1")});
    // A day other than today, so a calendar that merely handed back its starting date would fail.
    const QDate chosen = QDate::currentDate().addDays(9);
    const test::DeferredContext picking = test::NewDeferredContext();
    // Has to be queued before PickDate: the step runs once the calendar has its event loop, finds
    // that window and chooses the day in it.
    QTimer::singleShot(0, picking.get(), [chosen] {
        for (QWidget *top : QApplication::topLevelWidgets())
            for (auto *calendar : top->findChildren<TkvCRM021 *>()) {
                calendar->SetCalendarDate(chosen);
                calendar->DayChosen(chosen);
            }
    });
    card->PickDate(card->Activities()->FechaProximoContacto);
    EXPECT_EQ(card->Activities()->FechaProximoContacto->AsDateTime().date(), chosen);
    // The new activity was never saved; cancelling drops it before the card is freed.
    card->Activities()->Cancel();
    card->Free();
}

TEST_F(CRMPlanningWindowTest, DayListShowsTheDayByTypeTab)
{
    const QDate day(2026, 4, 8);
    // The later activity is written first, so a list in order of writing would show the two the
    // wrong way round. Hours are numbers of the form 900 for 09:00 and 1600 for 16:00.
    const int late
        = test::writeCRMActivity(*s_db, {.tipo = QStringLiteral("VENDER"), .inicio = day, .horaInicio = 1600});
    const int early
        = test::writeCRMActivity(*s_db, {.tipo = QStringLiteral("OFERTAR"), .inicio = day, .horaInicio = 900});
    test::writeCRMActivity(*s_db, {.tipo = QStringLiteral("OFERTAR"), .inicio = day.addDays(1)});
    test::writeCRMActivity(*s_db, {.vendedor = QStringLiteral("V2"), .inicio = day});

    auto *list = new TkvCRM021A();
    list->AfterConstruction();
    // Day and salesman are set before the list is shown, so its first query already has both.
    list->SetDay(day);
    list->SetSalesman(QStringLiteral("V1"));
    list->ShowModule();
    test::settle();
    EXPECT_EQ(list->ModuleCaption(), CRMDayListCaption(day, QStringLiteral("V1")));
    const QStringList tabs {list->Tabs()->tabText(0), list->Tabs()->tabText(1), list->Tabs()->tabText(2)};
    EXPECT_EQ(tabs, (QStringList {QStringLiteral(" Todas "), QStringLiteral("OFERTAR"), QStringLiteral("VENDER")}));
    // Returns the numbers in the list's own order, unsorted on purpose of the check by start hour.
    // Reading leaves the dataset at its end.
    const auto numbers = [list] {
        QList<int> n;
        dataset::DataSet *rows = list->Maker()->QueryData();
        if (!rows->Active())
            return n;
        for (rows->First(); !rows->Eof(); rows->Next())
            n << rows->FieldByName(QStringLiteral("Numero"))->AsInteger();
        return n;
    };
    EXPECT_EQ(numbers(), (QList<int> {early, late})) << "by start hour";
    // The call above ran to the end of the rows, so the cursor must return to the early activity
    // before its hour is read.
    list->Maker()->QueryData()->First();
    EXPECT_EQ(
        list->Maker()->QueryData()->FieldByName(QStringLiteral("HoraInicio"))->DisplayText(), QStringLiteral("09:00"));
    // Tab 0 holds the activities of every type and the types follow it, so index 2 is VENDER.
    list->Tabs()->setCurrentIndex(2);
    EXPECT_EQ(list->SelectedType(), QStringLiteral("VENDER"));
    EXPECT_EQ(numbers(), QList<int> {late});
    list->Tabs()->setCurrentIndex(0);
    EXPECT_EQ(numbers(), (QList<int> {early, late}));
    list->Free();
}

} // namespace
} // namespace talvo
