// The punch windows offscreen: the menu's entries open, the clock confirms
// on F4 (not "Guardar y Cerrar"), "En Curso" stands on the operator who
// punched, the anomaly lists at the server's time, the anomaly choice kept
// per user, a new punch refused without the right, and the totals of an
// order's punch summary.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QStatusBar>

#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/util/fwClass.h"
#include "framework/forms/ui/fwModules.h"
#include "shell/core/SessionState.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/PersonnelBuilders.h"
#include "tests/support/WorkshopBuilders.h"
#include "tests/support/WorkshopFindBuilders.h"
#include "tests/support/WorkshopPunchBuilders.h"
#include "workorders/PunchCard.h"
#include "workorders/PunchClock.h"
#include "workorders/dmOT.h"
#include "workorders/kvOT048.h"
#include "workorders/qmOT.h"
#include "workorders/ui/WorkordersArea.h"
#include "workorders/ui/kvOT002M.h"
#include "workorders/ui/kvOT044.h"
#include "workorders/ui/kvOT045.h"
#include "workorders/ui/kvOT048.h"

namespace talvo::workorders {
namespace {

// Fixture for the punch windows. The suite shares one database, and each test starts from emptied
// personnel and workshop tables with operators 1 to 3 written again. A test opens a window by its
// class name, drives it through its own fields and actions, then compares the stored punches or
// the window's dataset. Message boxes are collected in boxes, so a refusal or an unexpected
// question shows up as text instead of blocking the run.
class PunchWindowsTest : public test::AreaWindowTest<PunchWindowsTest, RegisterArea> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("workorders_punch_windows")); }
    void SetUp() override
    {
        AreaWindowTest::SetUp();
        // The Spanish format is what makes "3,00" in the totals and the day-first "03/03/2026"
        // typed into the card valid in the tests below.
        setFormatSettings(FormatSettings::spanish());
        test::clearPersonnel(*s_db);
        test::clearWorkshop(*s_db);
        // Each code is written twice, as an employee and as a workshop operator.
        // InProgressStandsOnTheOperator counts on exactly these three rows, in code order.
        for (const auto &[code, alias] : {std::pair {1, "Ana"}, std::pair {2, "Berta"}, std::pair {3, "Carlos"}}) {
            test::writeEmployee(*s_db, {.code = code, .name = QLatin1String(alias), .alias = QLatin1String(alias)});
            test::writeWorkshopOperator(*s_db, {.employee = code, .alias = QLatin1String(alias)});
        }
    }
    // Runs the report and returns its rows as text. The marker row keeps a report that was never
    // produced apart from one that is merely empty: AnomalyLists would turn it into "<no
    // report>|", which matches no expected list.
    static QStringList run(reports::TfwQueryLineReport &report)
    {
        report.Run();
        if (!report.LineReport())
            return {QStringLiteral("<no report>")};
        return test::screenRows(*report.LineReport());
    }

    test::ScreenViewer m_viewer;
};

// Opens each entry by its class name, so "OT045" becomes "TkvOT045". An OT code and a PR code can
// share one caption, as OT045 and PR560 do with "Fichador".
TEST_F(PunchWindowsTest, MenuEntriesOpen)
{
    const struct {
        const char *code;
        const char *caption;
    } entries[] = {
        {"OT045", "Fichador"},
        {"OT048", "Histórico de Marcajes"},
        {"OT049", "Incidencias Marcajes"},
        {"PR560", "Fichador"},
        {"PR561", "Incidencias Marcajes"},
        {"PR563", "Histórico de Marcajes"},
    };
    for (const auto &e : entries) {
        const QString className = QStringLiteral("Tkv") + QLatin1String(e.code);
        QPointer<TfwModuleForm> w = open<TfwModuleForm>(className);
        ASSERT_FALSE(w.isNull()) << e.code;
        // The captions hold accented letters as UTF-8 bytes; reading them as Latin-1 would turn
        // the "ó" of "Histórico" into two characters and the comparison would fail.
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(e.caption)) << e.code;
        w->Free();
    }
    // These classes are only looked up in the registry, not opened. Some need a context first:
    // TkvOT002M and TkvOT002MR are opened with an order further down.
    for (const char *name : {"TkvOT046", "TkvPR560M", "TkvOT044", "TkvPR564", "TkvOT048D", "TkvOT049A", "TkvPR561A",
             "TkvOT002M", "TkvOT002MR"})
        EXPECT_TRUE(IsModuleClassRegistered(QLatin1String(name))) << name;
}

// F4 is the clock's "Confirmar"; the confirmation writes the punch at the
// clock's time and leaves a new entry.
TEST_F(PunchWindowsTest, ClockConfirmsOnF4)
{
    // The type is written first because the punch read back carries its description, "Limpieza",
    // beside the code "LIM".
    test::writeWorkshopTaskType(*s_db, QStringLiteral("LIM"), QStringLiteral("Limpieza"));
    auto *w = open<TkvOT045>(QStringLiteral("TkvOT045"));
    ASSERT_NE(w, nullptr);
    QAction *confirm = nullptr;
    // The action is found by its visible text, so a changed caption ends the test at the null
    // check below.
    for (QAction *a : w->Actions())
        if (a->text() == QLatin1String("Confirmar"))
            confirm = a;
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->shortcut(), QKeySequence(Qt::Key_F4));
    ASSERT_NE(w->actSaveAndClose, nullptr);
    // Two enabled actions with the same shortcut in one window are ambiguous to Qt, and the key
    // would then trigger neither.
    EXPECT_NE(w->actSaveAndClose->shortcut(), QKeySequence(Qt::Key_F4));
    const QDateTime now(QDate(2026, 3, 2), QTime(8, 0));
    // A fixed time replaces the clock's source, which makes the expected start exact. The lambda
    // holds its own copy of the time.
    w->Clock()->Now = [now] { return now; };
    kvOT045::TdsMarcajes &e = *w->WorkOrderClock()->EntryRow();
    e.Operario->setValue(1);
    e.TipoTarea->setValue(QStringLiteral("LIM"));
    confirm->trigger();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    // Exactly one row is expected. The start is the fixed 08:00:00, the column after it is empty
    // because the punch has no end yet, and the order is empty because none was entered.
    EXPECT_EQ(test::readWorkshopPunches(*s_db), QStringList({"1|2026-03-02 08:00:00||||||LIM|Limpieza||||1"}));
    EXPECT_TRUE(e.Operario->IsNull());
    w->Free();
}

// "En Curso" stands on the operator who punched; one it does not list
// leaves it on the last row.
TEST_F(PunchWindowsTest, InProgressStandsOnTheOperator)
{
    auto *w = open<TkvOT046>(QStringLiteral("TkvOT046"));
    ASSERT_NE(w, nullptr);
    dataset::DataSet *ds = w->Status()->DataSet();
    // No punch is written in this test, so the three rows show that operators appear here even
    // without one.
    ASSERT_EQ(ds->RecordCount(), 3);
    const auto current = [ds] { return ds->FieldByName(QStringLiteral("Empleado"))->AsInteger(); };
    // The cases run in this order on one window. Operator 1 leaves the cursor on the first row, so
    // 9, which is not listed, ending on row 3 proves a move to the last row rather than a cursor
    // left where it was.
    const struct {
        int operario;
        int row;
    } cases[] = {{2, 2}, {1, 1}, {9, 3}, {-1, 3}};
    for (const auto &c : cases) {
        w->RefreshAndLocate(c.operario);
        EXPECT_EQ(current(), c.row) << c.operario;
    }
    w->Free();
}

// The anomaly lists at the server's time: open punches, and punches of 8 or
// 4 hours and more, the open ones counted by their running time.
TEST_F(PunchWindowsTest, AnomalyLists)
{
    // Starts are hours before now, so the outcome does not depend on when the test runs. Each
    // operator gets one open and one closed punch, with lengths on different sides of the 4 and 8
    // hour limits.
    const struct {
        int employee;
        double startHoursAgo;
        double hours; // negative: open
    } punches[] = {
        {1, 9, -1}, // open 9 h
        {2, 5, -1}, // open 5 h
        {3, 1, -1}, // open 1 h
        {1, 30, 10}, // closed, 10 h
        {2, 30, 6}, // closed, 6 h
        {3, 30, 2}, // closed, 2 h
    };
    for (const auto &p : punches)
        test::writeWorkshopPunchAgo(*s_db, p.employee, p.startHoursAgo, p.hours);
    // Choice 0 keeps the three open punches. Choice 1 keeps 8 hours and more: operator 1's open 9
    // and closed 10. Choice 2 lowers the limit to 4 and adds operator 2's open 5 and closed 6;
    // operator 3's 1 and 2 hours stay out.
    const struct {
        int choice;
        // The part after the bar is "x" when the punch has an end and empty while it is still
        // open.
        QStringList rows; // Operario|open
    } cases[] = {
        {0, {"1|", "2|", "3|"}},
        {1, {"1|x", "1|"}},
        {2, {"1|x", "1|", "2|x", "2|"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.choice);
        // A new report for each choice, so the filters of the previous one do not add up with its
        // own.
        kvOT048::TqrOT report(m_conn.get(), SessionContext());
        // The order of these two columns matters: the loop below reads the operator from cell 0
        // and the end from cell 1.
        test::setViewColumns(report, {QStringLiteral("OTMarcajes.Operario"), QStringLiteral("OTMarcajes.FechaFin")});
        // Sorting by operator and then start fixes the sequence of the rows: for operator 1 the
        // closed punch of 30 hours ago, "1|x", comes before the open one of 9 hours ago, "1|".
        report.GetOrder().Add(QStringLiteral("OTMarcajes"), QStringLiteral("Operario"));
        report.GetOrder().Add(QStringLiteral("OTMarcajes"), QStringLiteral("FechaInicio"));
        for (const TPunchReportFilter &f : PunchAnomalyFilters(c.choice))
            report.Filters()->Add(f.Table, f.Field)->Expression = f.Expression;
        QStringList shown;
        for (const QString &row : run(report)) {
            if (row.startsWith(QLatin1String("B:")))
                continue;
            const QStringList cells = row.split(u'|');
            // The end is reduced to a mark because its actual value changes with the time of the
            // run.
            shown << cells.value(0) + u'|' + (cells.value(1).isEmpty() ? QString() : QStringLiteral("x"));
        }
        EXPECT_EQ(shown, c.rows);
    }
}

// The anomaly choice is kept per user: the next opening offers it again,
// and "Seguir >" opens the list with the choice's filters.
TEST_F(PunchWindowsTest, AnomalyChoiceIsRemembered)
{
    auto *w = open<TkvOT049>(QStringLiteral("TkvOT049"));
    ASSERT_NE(w, nullptr);
    // Holds only while no choice has been kept for this user. MenuEntriesOpen opens the same
    // window but frees it without executing it.
    EXPECT_EQ(w->Choice(), 0);
    w->SetChoice(2);
    // Executing stands for "Seguir >" and is the step that keeps the choice. The window is not
    // used afterwards; the value is read from a second one.
    w->Execute();
    test::settle();
    auto *again = open<TkvOT049>(QStringLiteral("TkvOT049"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Choice(), 2);
    again->Free();
}

// Without the restricted-area right the punch card refuses a new punch.
TEST_F(PunchWindowsTest, NewPunchNeedsTheRestrictedAreaRight)
{
    // The rights live in the session state, outside the window, so a test that depends on them
    // sets them before creating the card.
    UserSessionRights rights;
    rights.restrictedAreaAccess = false;
    talvo::State().SetUserRights(rights);
    // The card is created and shown in two steps because NewPunch and PresetOT have to be in place
    // before ShowModule runs.
    auto *card = qobject_cast<TkvOT044 *>(CreateModule(QStringLiteral("TkvOT044")));
    ASSERT_NE(card, nullptr);
    card->NewPunch = true;
    card->PresetOT = QStringLiteral("A1");
    card->ShowModule();
    test::settle();
    EXPECT_TRUE(boxes.texts().contains(TpcOT044::NoRightText)) << boxes.texts().join(u'\n').toStdString();
    EXPECT_TRUE(test::readWorkshopPunches(*s_db).isEmpty());
    card->Free();
}

// The summary's totals: punched hours over the operation hours.
TEST_F(PunchWindowsTest, SummaryTotals)
{
    // The operation hours come from the line's quantity, 2, and the punched hours from the punch's
    // 3 (08:00 to 11:00). The difference is punched minus operations: 3 - 2 = 1,00.
    test::writeWorkOrder(*s_db,
        {.number = QStringLiteral("A1"), .lines = {{.line = 10000, .quantity = QStringLiteral("2"), .task = 1}}});
    test::writeWorkshopPunch(*s_db,
        {.employee = 1,
            .start = QStringLiteral("2026-03-02 08:00:00"),
            .end = QStringLiteral("2026-03-02 11:00:00"),
            .order = QStringLiteral("A1"),
            .task = 1,
            .taskType = QStringLiteral("MEC"),
            .hours = QStringLiteral("3")});
    // The window takes the pair that identifies an order, here 2 and "A1"; the builders address
    // orders by the same pair.
    auto *w = open<TkvOT002MR>(QStringLiteral("TkvOT002MR"), QVariantList {2, QStringLiteral("A1")});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->TotalsBar()->currentMessage(),
        QStringLiteral("Total Horas Marcajes: 3,00   |    Total Horas Operaciones: 2,00   |    Diferencia: 1,00"));
    EXPECT_EQ(w->Summary()->DataSet()->RecordCount(), 1);
    w->Free();
}

// "Nuevo" of an order's punch list opens the punch card on a new punch of
// the order; on return the list shows it and stands on the punch that was
// current before.
TEST_F(PunchWindowsTest, NewPunchFromTheOrderList)
{
    // The right is granted explicitly, since without it the card refuses the new punch, as
    // NewPunchNeedsTheRestrictedAreaRight shows.
    UserSessionRights rights;
    rights.restrictedAreaAccess = true;
    talvo::State().SetUserRights(rights);
    test::writeWorkOrder(*s_db, {.number = QStringLiteral("A1")});
    // This punch belongs to operator 2 and the new one to operator 1, so the operator alone tells
    // which row the list stands on afterwards.
    test::writeWorkshopPunch(*s_db,
        {.employee = 2,
            .start = QStringLiteral("2026-03-02 08:00:00"),
            .end = QStringLiteral("2026-03-02 09:00:00"),
            .order = QStringLiteral("A1"),
            .taskType = QStringLiteral("MEC"),
            .hours = QStringLiteral("1")});
    auto *w = open<TkvOT002M>(QStringLiteral("TkvOT002M"), QVariantList {2, QStringLiteral("A1")});
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Punches()->DataSet()->RecordCount(), 1);
    QString presetOrder;
    // The answer is set up before EditPunch because that call does not return until the card
    // closes; the lambda fills the card in meanwhile. It writes to presetOrder by reference, so
    // that variable is declared first.
    const test::DeferredContext answering = test::answerModals<TkvOT044>({[&presetOrder](TkvOT044 *card) {
        TdcOTMarcajes &p = *card->Card()->Punches();
        // Read before anything is entered, so the value can only come from the preset. If the card
        // never opened, it would stay empty and the check below would fail.
        presetOrder = p.OT->AsString();
        p.Operario->setValue(1);
        p.TipoTarea->setValue(QStringLiteral("MEC"));
        // The text is what the masked field holds with only the hour typed; the blank minutes and
        // seconds are stored as zero, giving 10:00:00.
        p.FechaInicio->setText(QStringLiteral("03/03/2026 10:  :  "));
        // Only the start and the hours are entered. The end is derived from them: 10:00 plus 2.5
        // hours gives the 12:30:00 expected below.
        p.Horas->setAsCurrency(Currency::parse(QStringLiteral("2.5")));
        p.Post();
        card->CloseWithResult(mrOk);
    }});
    w->EditPunch(true);
    EXPECT_EQ(presetOrder, QStringLiteral("A1"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(w->Punches()->DataSet()->RecordCount(), 2);
    EXPECT_EQ(w->Punches()->Operario->AsInteger(), 2) << "back on the punch that was current";
    EXPECT_EQ(test::readWorkshopPunches(*s_db).value(0),
        QStringLiteral("1|2026-03-03 10:00:00|2026-03-03 12:30:00|A1||||MEC||||2.5000|0"));
    w->Free();
}

// "Histórico" of the clock opens the order history on the entry order's
// file, else on its registration, else without either.
TEST_F(PunchWindowsTest, OrderHistoryOfTheEntry)
{
    test::writeWorkOrder(*s_db, {.number = QStringLiteral("A1"), .file = QStringLiteral("E1")});
    test::writeWorkOrder(*s_db, {.number = QStringLiteral("A2")});
    test::setWorkOrderColumns(
        *s_db, 2, QStringLiteral("A2"), {{QStringLiteral("Matricula"), QStringLiteral("1234ABC")}});
    const struct {
        const char *order;
        const char *filters; // Id|Matricula
    } cases[] = {{"A1", "E1|"}, {"A2", "|1234ABC"}, {"", "|"}};
    auto *w = open<TkvOT045>(QStringLiteral("TkvOT045"));
    ASSERT_NE(w, nullptr);
    kvOT045::TdsMarcajes &e = *w->WorkOrderClock()->EntryRow();
    for (const auto &c : cases) {
        // Drops the order entered by the previous case; the last case relies on this, as it sets
        // no order itself.
        w->CancelEntry();
        e.Operario->setValue(1);
        if (*c.order)
            e.OT->setValue(QLatin1String(c.order));
        w->ShowOrderHistory();
        QString shown = QStringLiteral("<none>");
        QPointer<TfwModuleForm> history;
        // The clock opens the history itself and hands back no pointer, so the window is searched
        // by class name below the top-level widgets.
        for (QWidget *top : QApplication::topLevelWidgets())
            for (auto *form : top->findChildren<TfwModuleForm *>())
                if (form->ClassName() == QLatin1String("TkvOT025H"))
                    history = form;
        if (history) {
            const TfwFieldFilters *presets = PresetFiltersOf(history);
            QStringList values;
            // Only the presets on OTExpedientes count, and they are joined in their own order, so
            // the expected text also fixes the file before the registration.
            for (int i = 0; presets && i < presets->Count(); ++i)
                if (presets->GetItem(i)->TableName == QLatin1String("OTExpedientes"))
                    values << presets->GetItem(i)->Expression;
            shown = values.join(u'|');
            // The history is freed before the next case; otherwise the search could find this one
            // again and report its old filters.
            history->Free();
            test::settle();
        }
        EXPECT_EQ(shown, QLatin1String(c.filters)) << c.order;
    }
    w->Free();
}

} // namespace
} // namespace talvo::workorders
