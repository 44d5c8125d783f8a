// The terminal windows offscreen at 1280x800 over fake time clocks: the
// terminal list with its clock commands and masked password, the picker,
// the punch reception, the users' transfer, the automatic reception with
// its log, and the punch file import and export.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QDeadlineTimer>
#include <QTimer>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwErrorLog.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSecretColumn.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/queries/fwModuleQueryWizard.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/SecretBox.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "hr/AutomaticReception.h"
#include "hr/PunchReception.h"
#include "hr/TimeClock.h"
#include "hr/dmPersonal.h"
#include "hr/ui/HrArea.h"
#include "hr/ui/kvPE002.h"
#include "hr/ui/kvPE300.h"
#include "hr/ui/kvPE401.h"
#include "hr/ui/kvPE402.h"
#include "hr/ui/kvPE405.h"
#include "platform/core/FormatDateTime.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/SessionState.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/FakeTimeClock.h"
#include "tests/support/PersonnelBuilders.h"

namespace talvo::hr {
namespace {

// Runs the terminal windows against simulated clocks and compares the stored rows, the message
// boxes and what is left on the clocks. A test that needs devices declares a fake network, whose
// clocks are found by address, and writes terminal rows with the same addresses, so a window
// reaches a clock through its row. The wizards go through tick(), which runs the query and marks
// rows, and then ProcessSelected(). The fixture replaces process-wide settings, namely the secret
// keys, the error log path and the window opener, and puts them back or clears them after each
// test.
const QString kClockA = QStringLiteral("10.0.0.1");
const QString kClockB = QStringLiteral("10.0.0.2");

class TerminalWindowsTest : public test::AreaWindowTest<TerminalWindowsTest, RegisterArea> {
protected:
    using Base = test::AreaWindowTest<TerminalWindowsTest, RegisterArea>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("hr_terminal_ui")); }
    void SetUp() override
    {
        Base::SetUp();
        ASSERT_TRUE(m_files.isValid());
        test::clearPersonnel(*s_db);
        // The key is copied into a local so that the lambda holds its own value and not a pointer
        // to the fixture. The setter returns the previous keys, which TearDown puts back.
        const QByteArray key = m_key;
        m_keys = SetSecretColumnKeys([key] { return QList<QByteArray> {key}; });
        SetErrorLogPath(m_files.filePath(QStringLiteral("state/TALVO.LOG")));
        test::writeWorkWeek(*s_db);
        // The setter returns the opener it replaces, so passing null is the way to get hold of the
        // current one before the program's own is installed.
        m_previousOpener = SetModuleWindowOpener(nullptr);
        InstallModuleWindowOpener();
    }
    void TearDown() override
    {
        // These settings belong to the process and not to the fixture. Left in place, they would
        // reach the tests that run next.
        SetModuleWindowOpener(m_previousOpener);
        SetErrorLogPath(QString());
        SetSecretColumnKeys(m_keys);
        Base::TearDown();
    }
    QString file(const QString &name) const { return m_files.filePath(name); }
    static QString logFile() { return TReceptionLog::DefaultPath(); }
    static QStringList logLines()
    {
        QFile f(logFile());
        // A log that cannot be opened, for instance because nothing was written yet, reads as no
        // lines.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Drops the first two tab-separated columns and keeps the rest, later tabs included: "a,
        // b, c, d" in four columns becomes "c, d". A line with fewer than three columns becomes
        // empty.
        for (QString &line : lines)
            line = line.section(u'\t', 2);
        return lines;
    }
    // The wizard's result, then the rows whose codes are given ticked in that order.
    static void tick(TfwModuleQueryWizard *w, const QList<int> &codes)
    {
        // Going back to the filters first lets the same wizard be ticked again after a run. The
        // click then runs the query, and settle() lets the events it queued finish before the rows
        // are read.
        w->ShowFiltersPage();
        w->NextButton()->click();
        test::settle();
        TfwQuery *rows = w->RunMaker()->GetQuery();
        ASSERT_TRUE(rows && rows->Active());
        for (const int code : codes) {
            // Each search starts from the first row, so the codes may come in an order other than
            // the query's, as in {2, 1}.
            rows->First();
            while (!rows->Eof() && rows->FieldByName(QStringLiteral("Codigo"))->AsInteger() != code)
                rows->Next();
            // The assertion leaves this helper but not the calling test, which goes on with fewer
            // rows ticked. The code is printed to tell which one was missing.
            ASSERT_FALSE(rows->Eof()) << code;
            w->ToggleRow();
        }
    }
    static QStringList listed(TfwModuleQueryWizard *w)
    {
        QStringList codes;
        // This is the wizard's own result query, and the walk leaves it at its end. Code that
        // depends on the current row has to position it again afterwards.
        TfwQuery *rows = w->RunMaker()->GetQuery();
        for (rows->First(); !rows->Eof(); rows->Next())
            codes << rows->FieldByName(QStringLiteral("Codigo"))->AsString();
        return codes;
    }
    static QStringList incidenceTexts(TfwModuleQueryWizard *w)
    {
        QStringList texts;
        for (int i = 0; i < w->Incidences()->Count(); ++i)
            texts << w->Incidences()->Items(i)->Text;
        return texts;
    }
    // The shown window of the class (the reception's log, the report).
    template<class W> static QPointer<W> shownWindow()
    {
        // Goes through all living widgets, hidden ones included, in no fixed order, and takes the
        // first of the class. With two windows of one class alive the result would be either, so
        // tests free or close theirs. The cast needs W to carry Q_OBJECT.
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *w = qobject_cast<W *>(widget))
                return w;
        return nullptr;
    }
    // Ana (1), with terminal number 1, and Luis (2) with 12.
    void twoEmployees()
    {
        test::writeEmployee(*s_db, {.code = 1, .name = QStringLiteral("Ana"), .schedule = QStringLiteral("GEN")});
        // The terminal number differs from the employee code on purpose: a punch by user 12 must
        // end up under employee 2, which shows that the number was looked up and not stored as it
        // came.
        test::writeEmployee(
            *s_db, {.code = 2, .name = QStringLiteral("Luis"), .terminalId = 12, .schedule = QStringLiteral("GEN")});
    }
    static test::FakeTimeClockPunch punchAt(int user, const char *when)
    {
        return {.user = user, .at = QDateTime::fromString(QString::fromLatin1(when), Qt::ISODate)};
    }

    // The fixture is built anew for each test, so the folder is too, and it is deleted with its
    // contents at the end.
    QTemporaryDir m_files;
    QByteArray m_key = NewSecretKey();
    TfwSecretColumnKeys m_keys;
    TfwModuleWindowOpener m_previousOpener;
};

// ---- the terminal list

TEST_F(TerminalWindowsTest, TheListMasksThePasswordAndSealsWhatIsTyped)
{
    test::writeTerminal(*s_db, {.code = 1, .address = kClockA});
    auto *w = open<TkvPE401>(QStringLiteral("TkvPE401"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Terminales"));
    TdcRHTerminales *t = w->Terminals();
    ASSERT_FALSE(t->DataSet()->IsEmpty());
    t->Edit();
    SetSecretColumnText(*t->Contrasenya, QStringLiteral("4321"));
    t->Post();
    EXPECT_EQ(t->Contrasenya->DisplayText(), QString::fromLatin1(SecretColumnMask));
    // Read from the table by the helper, because the field itself displays a mask.
    const QString stored = test::storedTerminalPassword(*s_db, 1);
    EXPECT_FALSE(stored.contains(QStringLiteral("4321")));
    // The check before would also pass for an empty column. The prefix shows that a sealed value
    // was really stored.
    EXPECT_TRUE(stored.startsWith(QStringLiteral("enc1:"))) << stored.toStdString();

    // Typed in the grid, the password is not shown either.
    TfwDBGrid *grid = w->Grid();
    // Stays -1 if no grid column shows the password field, and the assertion below then stops the
    // test before a wrong column is typed into.
    int column = -1;
    for (int i = 0; i < grid->ColumnCount(); ++i)
        if (grid->ColumnField(grid->ColumnAt(i)) == t->Contrasenya)
            column = i;
    ASSERT_GE(column, 0);
    grid->setFocus();
    grid->SetSelectedIndex(column);
    // The key is sent straight to the grid, as if the user began typing on the selected cell. That
    // brings up the in-place editor whose echo mode is checked.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_9, Qt::NoModifier, QStringLiteral("9"));
    QCoreApplication::sendEvent(grid, &typed);
    test::settle();
    QLineEdit *editor = test::InplaceLine(grid->InplaceEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->echoMode(), QLineEdit::Password);
    t->Cancel();
}

// No fake network is declared here, so the windows find no device layer. Each device action must
// stop with the one common text.
TEST_F(TerminalWindowsTest, WithoutADeviceLayerTheSdkAndTheClockSayWhatIsMissing)
{
    test::writeTerminal(*s_db, {.code = 1, .address = kClockA});
    auto *w = open<TkvPE401>(QStringLiteral("TkvPE401"));
    // Returns the text of the stop, or an empty string if the action went through, which then
    // fails the comparison. An exception of another type is not caught and fails the test.
    const auto stopText = [](const std::function<void()> &action) {
        try {
            action();
        } catch (const MessageError &e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(stopText([w] { w->ShowSDKVersion(); }), NoTimeClockText());
    EXPECT_FALSE(NoTimeClockText().contains(QStringLiteral("Regsvr32")));
    w->ShowRegisterHelp();
    ASSERT_EQ(boxes.texts().size(), 1);
    // The help comes as a message box while the version check stops with an exception, which is
    // why one box is counted after both calls.
    EXPECT_FALSE(boxes.texts().first().contains(QStringLiteral("Regsvr32")));
    EXPECT_EQ(stopText([w] { w->CheckTerminalTime(); }), NoTimeClockText());

    // The reception stops with the same text and stores nothing.
    auto *reception = open<TkvPE402>(QStringLiteral("TkvPE402"));
    // A terminal is ticked so that the missing device layer stops the process, not an empty
    // selection.
    tick(reception, {1});
    EXPECT_EQ(stopText([reception] { reception->ProcessSelected(); }), NoTimeClockText());
    EXPECT_TRUE(test::punchRows(*s_db).isEmpty());
}

TEST_F(TerminalWindowsTest, TheVersionAndTheClockOfATerminal)
{
    test::FakeTimeClockNetwork network;
    test::FakeTimeClockTerminal &clock = network.terminal(kClockA);
    // A fixed time far in the past tells the two outcomes apart without knowing the present
    // second: equal means the clock was left alone, later means it was set.
    const QDateTime old = QDateTime(QDate(2020, 1, 1), QTime(8, 0, 0));
    clock.clock = old;
    test::writeTerminal(*s_db, {.code = 1, .address = kClockA, .description = QStringLiteral("Entrada")});
    test::writeTerminal(*s_db, {.code = 2, .address = kClockB, .active = false});
    auto *w = open<TkvPE401>(QStringLiteral("TkvPE401"));
    w->ShowSDKVersion();
    EXPECT_EQ(boxes.texts().value(0), QStringLiteral("Versión SDK: Ver 6.2.4.1"));

    // Kept: the first option, also when the dialog is cancelled.
    for (const TfwScriptedMessages::Answer &answer : {TfwScriptedMessages::option(0), TfwScriptedMessages::cancel()}) {
        boxes.answer(answer);
        w->CheckTerminalTime();
        EXPECT_EQ(clock.clock, old);
    }
    // Two requests show that the question came up both times, so the clock kept its time because
    // of the answers and not because the check was skipped.
    ASSERT_EQ(boxes.optionRequests.size(), 2);
    // The text names the terminal by its description and gives the time read from the device. Just
    // the start is compared.
    EXPECT_TRUE(boxes.optionRequests.first().message.startsWith(
        QStringLiteral("La Hora en el Terminal de Entrada es ") + DateTimeToStr(old)));
    boxes.answer(TfwScriptedMessages::option(1));
    w->CheckTerminalTime();
    EXPECT_GT(clock.clock, old);
    EXPECT_TRUE(boxes.texts().last().startsWith(QStringLiteral("La Hora ha sido Sincronizada: ")));

    // The inactive terminal is refused before the device is reached.
    ASSERT_TRUE(w->Terminals()->DataSet()->Locate(QStringLiteral("Codigo"), 2));
    // The command works on the current row of the list, hence the Locate before it.
    EXPECT_THROW(w->CheckTerminalTime(), EStop);
}

TEST_F(TerminalWindowsTest, SynchronisingAllSkipsInactiveAndAddresslessTerminals)
{
    test::FakeTimeClockNetwork network;
    const QDateTime old = QDateTime(QDate(2020, 1, 1), QTime(8, 0, 0));
    // The empty address gets a clock as well. If the terminal without an address were synchronised
    // after all, that clock would move and the last comparison of clocks would fail.
    for (const QString &address : {kClockA, kClockB, QString()})
        network.terminal(address).clock = old;
    test::writeTerminal(*s_db, {.code = 1, .address = kClockA});
    test::writeTerminal(*s_db, {.code = 2, .address = kClockB, .active = false});
    test::writeTerminal(*s_db, {.code = 3, .address = QString()});
    auto *w = open<TkvPE401>(QStringLiteral("TkvPE401"));
    boxes.answer(TfwScriptedMessages::result(mrNo));
    w->SyncAllTerminals();
    // After No even the active terminal keeps its time, so the question comes before the first
    // clock is set.
    EXPECT_EQ(network.terminal(kClockA).clock, old);
    boxes.answer(TfwScriptedMessages::result(mrYes));
    w->SyncAllTerminals();
    EXPECT_GT(network.terminal(kClockA).clock, old);
    EXPECT_EQ(network.terminal(kClockB).clock, old);
    EXPECT_EQ(network.terminal(QString()).clock, old);
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("La Hora ha sido Sincronizada."));
}

// ---- the picker

TEST_F(TerminalWindowsTest, ThePickerSearchesActiveTerminalsAndReturnsTheCodes)
{
    // The codes are picked to tell matching rules apart: 12, 120 and 1200 begin with 12, while 212
    // merely contains it.
    for (const int code : {1, 3, 7, 12, 120, 1200, 212})
        test::writeTerminal(*s_db, {.code = code, .description = QStringLiteral("Nave ") + QString::number(code)});
    test::writeTerminal(*s_db, {.code = 20, .description = QStringLiteral("Planta de la baja")});
    test::writeTerminal(*s_db, {.code = 21, .description = QStringLiteral("Baja planta")});
    // Begins with 12 like the expected codes, so it would turn up in the first case if inactive
    // terminals were searched.
    test::writeTerminal(*s_db, {.code = 125, .active = false});
    const auto codes = [](TkvPE401M *w) {
        QStringList out;
        TfwQuery *rows = w->RunMaker()->QueryData();
        for (rows->First(); !rows->Eof(); rows->Next())
            out << rows->FieldByName(QStringLiteral("Codigo"))->AsString();
        // Sorted as text, so the order of the rows does not matter. The expected lists follow the
        // same order: 12, 120, 1200, 212.
        out.sort();
        return out;
    };
    struct Case {
        const char *text;
        QStringList codes;
    };
    // A number alone is matched against the start of the code, so 212 is not found. Words are
    // looked for in the description in the order typed, with other text allowed between: "planta
    // baja" finds "Planta de la baja" but not "Baja planta", and "nave 12" also finds "Nave 212".
    // The last text holds a quote and SQL, and must simply match nothing.
    const Case cases[] = {
        {"12", {"12", "120", "1200"}},
        {"planta baja", {"20"}},
        {"nave 12", {"12", "120", "1200", "212"}},
        {"'; DROP TABLE RHTerminales; --", {}},
    };
    for (const Case &c : cases) {
        QPointer<TkvPE401M> w = open<TkvPE401M>(QStringLiteral("TkvPE401M"));
        EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Seleccionar Terminales"));
        w->SetSimpleMode(true);
        w->SearchEdit()->setText(QString::fromUtf8(c.text));
        w->Search();
        EXPECT_EQ(codes(w), c.codes) << c.text;
        w->Free();
    }

    QPointer<TkvPE401M> w = open<TkvPE401M>(QStringLiteral("TkvPE401M"));
    w->SetSimpleMode(true);
    w->SearchEdit()->setText(QStringLiteral("nave"));
    w->Search();
    // Nothing is marked yet, so confirming must leave the picker open without a result. The events
    // are settled before the pointer is tested, so that a deletion still queued would show.
    w->Confirm();
    test::settle();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->Link()->ResultValue.isNull());
    TfwQuery *rows = w->RunMaker()->QueryData();
    // Marking acts on the query's current row, so the rows are walked and the wanted ones marked
    // in passing.
    for (rows->First(); !rows->Eof(); rows->Next())
        if (QStringList {"1", "3", "7"}.contains(rows->FieldByName(QStringLiteral("Codigo"))->AsString()))
            w->Grid()->SelectedRows()->setCurrentRowSelected(true);
    w->Confirm();
    // The codes are joined with a bar, the form in which the sending window's Terminal option
    // takes several terminals.
    EXPECT_EQ(w->Link()->ResultValue.toString(), QStringLiteral("1|3|7"));
    EXPECT_EQ(w->ModalResult(), mrOk);
}

// ---- the punch reception

// The presence report a later area brings, as the reception opens it.
class FakePresenceReport final : public TfwModuleQueryWizard {
    Q_OBJECT
public:
    using TfwModuleQueryWizard::TfwModuleQueryWizard;
    // Static, so the values outlive the window and can be read after it has been shown and freed.
    inline static QStringList seen;

protected:
    void mfOnCreate() override { SetModuleCaption(QStringLiteral("Presencia")); }
    void showEvent(QShowEvent *event) override
    {
        TfwModuleQueryWizard::showEvent(event);
        // Cleared at each showing, so the list describes the last one. Filters without an
        // expression are left out, and the two properties come after the filters, which fixes the
        // order the test expects.
        seen.clear();
        TfwFieldFilters *filters = GetPresetFilters();
        for (int i = 0; i < filters->Count(); ++i)
            if (!filters->GetItem(i)->Expression.isEmpty())
                seen << filters->GetItem(i)->FieldName + u'=' + filters->GetItem(i)->Expression;
        seen << QStringLiteral("Periodo=") + property("Periodo").toString();
        seen << QStringLiteral("SoloIncidencias=") + property("SoloIncidencias").toString();
    }
};

TEST_F(TerminalWindowsTest, ReceptionFromTwoTerminalsThenThePresenceReport)
{
    twoEmployees();
    test::FakeTimeClockNetwork network;
    // Asking for the clock is enough to create it. It can be reached but holds no punches.
    network.terminal(kClockA);
    test::FakeTimeClockTerminal &b = network.terminal(kClockB);
    // User 12 is employee 2. The first punch carries 30 seconds, and its stored time is 0900, so
    // the seconds are dropped.
    b.punches = {punchAt(1, "2026-03-02T09:00:30"), punchAt(1, "2026-03-02T13:00:00"),
        punchAt(12, "2026-03-03T08:00:00"), punchAt(12, "2026-03-03T17:30:00")};
    test::writeTerminal(*s_db, {.code = 1, .address = kClockA});
    test::writeTerminal(*s_db, {.code = 2, .address = kClockB});
    // Inactive, so it must be missing from the list checked after ticking.
    test::writeTerminal(*s_db, {.code = 3, .address = QStringLiteral("10.0.0.3"), .active = false});

    // A guarded pointer, because the window closes itself after a reception that brought punches
    // and is checked to be gone.
    QPointer<TkvPE402> w = open<TkvPE402>(QStringLiteral("TkvPE402"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Recepción de Marcajes"));
    tick(w, {1, 2});
    EXPECT_EQ(listed(w), (QStringList {QStringLiteral("1"), QStringLiteral("2")}));
    w->ProcessSelected();
    // The figure after the time alternates 0 and 1 through an employee's day, and the next one, 2,
    // is the terminal the punches came from.
    EXPECT_EQ(test::punchRows(*s_db),
        (QStringList {QStringLiteral("1 2026-03-02 0900 0 2 1 0"), QStringLiteral("1 2026-03-02 1300 1 2 1 0"),
            QStringLiteral("2 2026-03-03 0800 0 2 1 0"), QStringLiteral("2 2026-03-03 1730 1 2 1 0")}));
    // The hours lie between the two punches of the day: 09:00 to 13:00 gives 4.00, and 08:00 to
    // 17:30 gives 9.50.
    EXPECT_EQ(test::presenceHoursRows(*s_db),
        (QStringList {QStringLiteral("1 2026-03-02 4.00"), QStringLiteral("2 2026-03-03 9.50")}));
    EXPECT_TRUE(b.punches.isEmpty());
    // The clock that gave nothing is not cleared, while the other one has been emptied.
    EXPECT_EQ(network.terminal(kClockA).clears, 0);
    // The presence report opens on the received period, incidences only.
    test::settle();
    EXPECT_FALSE(w);
    QPointer<TkvPE302> report = shownWindow<TkvPE302>();
    ASSERT_TRUE(report);
    const auto option = [&](const char *name) {
        return report->Report()->Options()->FindField(QLatin1String(name))->GetValue().toString();
    };
    // The period runs from the earliest to the latest day received, here 2 to 3 March.
    EXPECT_EQ(
        option("PeriodoActual"), DateToStr(QDate(2026, 3, 2)) + QStringLiteral("..") + DateToStr(QDate(2026, 3, 3)));
    EXPECT_EQ(option("SoloIncidencias"), QStringLiteral("true"));
    EXPECT_EQ(option("SoloTotales"), QStringLiteral("false"));
    report->Free();
    test::settle();

    // Again: nothing new.
    w = open<TkvPE402>(QStringLiteral("TkvPE402"));
    tick(w, {2, 1});
    w->ProcessSelected();
    EXPECT_EQ(boxes.texts().last(), NoNewPunchesText());
    EXPECT_EQ(test::punchRows(*s_db).size(), 4);
    // Without new punches no report opens and the window stays.
    EXPECT_TRUE(w);
    w->Free();

    // Once the program has the report, it opens on the received period,
    // which ends yesterday: today is left out when it is not the start.
    const QDate today = QDate::currentDate();
    const QDateTime yesterday(today.addDays(-1), QTime(9, 0));
    // One minute past midnight puts today's punch in the past at practically any hour the test
    // runs, while still giving the reception a punch of today to leave out of the period.
    network.terminal(kClockA).punches
        = {{.user = 1, .at = yesterday}, {.user = 1, .at = QDateTime(today, QTime(0, 1))}};
    // Takes over the name under which the reception opens its report. The registration holds for
    // the whole process, so the area is registered again at the end.
    RegisterModuleClass<FakePresenceReport>(QStringLiteral("TkvPE302"));
    w = open<TkvPE402>(QStringLiteral("TkvPE402"));
    tick(w, {1});
    w->ProcessSelected();
    test::settle();
    const QString day = DateToStr(yesterday.date());
    EXPECT_EQ(FakePresenceReport::seen,
        (QStringList {QStringLiteral("ControlMarcajes=Si"), QStringLiteral("Estatus=Activo"),
            QStringLiteral("Periodo=") + day + QStringLiteral("..") + day, QStringLiteral("SoloIncidencias=true")}));
    if (QPointer<FakePresenceReport> report = shownWindow<FakePresenceReport>())
        report->Free();
    // The area's own report again, for the tests after this one.
    RegisterArea();
}

TEST_F(TerminalWindowsTest, AnUnknownUserGivenUpLeavesItsPunchesOnTheTerminal)
{
    twoEmployees();
    test::FakeTimeClockNetwork network;
    test::FakeTimeClockTerminal &a = network.terminal(kClockA);
    a.punches = {punchAt(1, "2026-03-02T09:00:00"), punchAt(99, "2026-03-02T09:05:00")};
    test::writeTerminal(*s_db, {.code = 1, .address = kClockA});
    auto *w = open<TkvPE402>(QStringLiteral("TkvPE402"));
    // The employee card comes up for user 99 and is closed unsaved.
    boxes.answer(TfwScriptedMessages::option(0));
    // The answer is set up before the run, because the card opens modally inside
    // ProcessSelected(). Cancelling the record before closing leaves user 99 without an employee.
    const auto cards = test::answerModals<TkvPE002>({[](TkvPE002 *card) {
        card->Employees()->Cancel();
        card->close();
    }});
    tick(w, {1});
    w->ProcessSelected();
    test::settle();
    // The punch of the known user is stored even though the other one was given up.
    EXPECT_EQ(test::punchRows(*s_db), QStringList {QStringLiteral("1 2026-03-02 0900 0 1 1 0")});
    EXPECT_EQ(a.clears, 0);
    // Both punches stay, the stored one too, as the clock is not cleared while one of its users is
    // unresolved.
    EXPECT_EQ(a.punches.size(), 2);
}

// ---- users and fingerprints

TEST_F(TerminalWindowsTest, UsersReceivedFromOneTerminalAndSentToOthers)
{
    twoEmployees();
    test::FakeTimeClockNetwork network;
    test::FakeTimeClockTerminal &a = network.terminal(kClockA);
    test::FakeTimeClockTerminal &b = network.terminal(kClockB);
    // User 1 is Ana's terminal number. The two templates sit under 2 and 7, numbers that must
    // survive the way into the database and out to another terminal.
    a.users[1] = {.password = QStringLiteral("1234"),
        .card = QStringLiteral("77"),
        .templates = {{2, QStringLiteral("T2")}, {7, QStringLiteral("T7")}}};
    test::writeTerminal(*s_db, {.code = 1, .address = kClockA});
    test::writeTerminal(*s_db, {.code = 2, .address = kClockB});

    auto *receive = open<TkvPE403>(QStringLiteral("TkvPE403"));
    EXPECT_EQ(receive->ModuleCaption(), QStringLiteral("Recepción Usuarios/Huellas"));
    receive->Options()->FindField(QStringLiteral("Terminal"))->SetValue(1);
    tick(receive, {1});
    receive->ProcessSelected();
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("Recepción Finalizada."));
    EXPECT_EQ(test::fingerprintRows(*s_db), (QStringList {QStringLiteral("1 2 T2"), QStringLiteral("1 7 T7")}));
    // The wizard is back on its filters after the run, ready for a second selection.
    EXPECT_EQ(receive->CurrentPage(), TfwWizardPage::Filters);
    // Luis (12) is not on the terminal: kept, with the warning.
    tick(receive, {2});
    receive->ProcessSelected();
    ASSERT_EQ(incidenceTexts(receive).size(), 1);
    EXPECT_TRUE(incidenceTexts(receive).first().startsWith(QStringLiteral("El Empleado: ")));

    // Sent to the terminals the picker gives, 4 not existing.
    auto *send = open<TkvPE404>(QStringLiteral("TkvPE404"));
    EXPECT_EQ(send->ModuleCaption(), QStringLiteral("Envio de Usuarios/Huellas"));
    {
        const auto picker = test::answerModals<TkvPE401M>({[](TkvPE401M *p) {
            p->SetSimpleMode(true);
            p->Search();
            // Marks whichever row is current after a search without text. Which one comes first is
            // not fixed, so the check below accepts either code.
            p->Grid()->SelectedRows()->setCurrentRowSelected(true);
            p->Confirm();
        }});
        send->ChooseTerminals();
    }
    const QString chosen = send->Options()->FindField(QStringLiteral("Terminal"))->GetValue().toString();
    EXPECT_TRUE(chosen == QStringLiteral("1") || chosen == QStringLiteral("2")) << chosen.toStdString();
    // Replaces the picker's choice to put a known terminal beside one that does not exist.
    send->Options()->FindField(QStringLiteral("Terminal"))->SetValue(QStringLiteral("2|4"));
    tick(send, {1});
    send->ProcessSelected();
    EXPECT_EQ(incidenceTexts(send), QStringList {QStringLiteral("No Existe el Terminal: 4")});
    // The missing terminal is reported and terminal 2 still receives the user, so one bad code
    // does not stop the sending.
    EXPECT_EQ(b.users[1].templates.keys(), (QList<int> {2, 7}));
    EXPECT_EQ(b.users[1].password, QStringLiteral("1234"));

    // Name, PIN and card only: what the terminal has stays.
    b.users[1].templates[9] = QStringLiteral("T9");
    // The template under 9 was put on the terminal by hand and is unknown to the database. It must
    // still be there after this sending, together with 2 and 7.
    send->Options()->FindField(QStringLiteral("Enviar"))->SetValue(1);
    send->Options()->FindField(QStringLiteral("Terminal"))->SetValue(QStringLiteral("2"));
    tick(send, {1});
    send->ProcessSelected();
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("Envio Finalizado."));
    EXPECT_EQ(b.users[1].templates.keys(), (QList<int> {2, 7, 9}));
}

// ---- automatic reception

TEST_F(TerminalWindowsTest, ManualModeRunsOneCycleAndTheScreenKeepsTheLogSize)
{
    twoEmployees();
    test::FakeTimeClockNetwork network;
    network.terminal(kClockA).punches = {punchAt(1, "2026-03-02T09:00:00")};
    test::writeTerminal(*s_db, {.code = 1, .address = kClockA});
    QPointer<TkvPE405L> w = open<TkvPE405L>(QStringLiteral("TkvPE405L"));
    // The 0 is manual mode and the 3 the number of lines the screen keeps. The cycle has run by
    // the time Start() returns, as the count below shows without events being processed.
    w->Start(0, 5, 3, QString());
    EXPECT_FALSE(w->Automatic());
    EXPECT_FALSE(w->Timer()->isActive());
    EXPECT_EQ(w->Cycles(), 1);
    EXPECT_EQ(test::punchRows(*s_db), QStringList {QStringLiteral("1 2026-03-02 0900 0 1 1 0")});
    w->Log(QStringLiteral("uno"));
    w->Log(QStringLiteral("dos"));
    w->Log(QStringLiteral("tres"));
    EXPECT_EQ(w->Rows()->RecordCount(), 3);
    w->Rows()->First();
    // The lines of the cycle itself have been pushed off the screen by the three logged after it.
    // The file, read next, still has them from the first on.
    EXPECT_EQ(w->Rows()->FieldByName(QStringLiteral("Actividad"))->AsString(), QStringLiteral("uno"));
    const QStringList lines = logLines();
    EXPECT_EQ(lines.first(), QStringLiteral("Proceso iniciado. Los parámetros suministrados han sido:"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Recogiendo marcajes de los terminales...")));
    EXPECT_EQ(lines.mid(lines.size() - 3), (QStringList {"uno", "dos", "tres"}));
    // Masks out the read bits of the group and of others and expects none set, so the log is
    // readable by neither.
    EXPECT_EQ(QFile::permissions(logFile()) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    // Manual mode closes without a question.
    EXPECT_TRUE(w->CloseModule());
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'\n').toStdString();
}

TEST_F(TerminalWindowsTest, AutomaticModeAsksNobodyAndAsksBeforeClosing)
{
    twoEmployees();
    test::FakeTimeClockNetwork network;
    test::FakeTimeClockTerminal &a = network.terminal(kClockA);
    a.punches = {punchAt(1, "2026-03-02T09:00:00"), punchAt(99, "2026-03-02T09:05:00")};
    // Starts as true so that the check below fails if the hook is never called.
    bool auditingWhileStarting = true;
    // Called after the clock is read, in the middle of the first cycle, which is the one place
    // where the setting can be seen while the start is still running.
    a.afterRead = [&auditingWhileStarting](test::FakeTimeClockTerminal &) { auditingWhileStarting = AuditDataChanges; };
    test::writeTerminal(*s_db, {.code = 1, .address = kClockA});
    AuditDataChanges = true;
    auto *options = open<TkvPE405>(QStringLiteral("TkvPE405"));
    EXPECT_EQ(options->btnStart()->text(), QStringLiteral("Seguir >"));
    options->DataSheet()->FindNode(QStringLiteral("Modo"))->SetValue(1);
    options->DataSheet()->FindNode(QStringLiteral("Intervalo"))->SetValue(5);
    options->Execute();
    EXPECT_FALSE(auditingWhileStarting);
    // Auditing was turned on above to show that the start switches it off and then restores the
    // value found. The next line turns it off again for the other tests.
    EXPECT_TRUE(AuditDataChanges);
    AuditDataChanges = false;

    QPointer<TkvPE405L> w = shownWindow<TkvPE405L>();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->Automatic());
    EXPECT_TRUE(w->Timer()->isActive());
    // The option is in minutes and the timer in milliseconds: 5 minutes are 300000.
    EXPECT_EQ(w->Timer()->interval(), 5 * 60000);
    // Nothing was asked about user 99: its punches stay on the terminal.
    EXPECT_TRUE(boxes.messages.isEmpty());
    EXPECT_EQ(boxes.unanswered, 0);
    EXPECT_EQ(a.clears, 0);
    // With nobody to ask, the unknown user goes into the log.
    EXPECT_TRUE(logLines().join(u'\n').contains(QStringLiteral("99")));

    // The timer runs the next cycles: made to tick at once, it runs one.
    w->Timer()->start(0);
    // Ends as soon as a second cycle has run, or after 60 seconds so that a timer that never fires
    // fails the test and does not hang it.
    for (QDeadlineTimer deadline(60000); w->Cycles() < 2 && !deadline.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    w->Timer()->stop();
    // More than two are allowed, since the timer can tick again before it is stopped.
    EXPECT_GE(w->Cycles(), 2);

    boxes.answer(TfwScriptedMessages::result(mrNo));
    EXPECT_FALSE(w->CloseModule());
    EXPECT_EQ(boxes.texts().value(0), CloseAutomaticReceptionQuestion());
    boxes.answer(TfwScriptedMessages::result(mrYes));
    EXPECT_TRUE(w->CloseModule());
    EXPECT_EQ(logLines().last(), QStringLiteral("El proceso ha sido cancelado"));
}

TEST_F(TerminalWindowsTest, StartedUnattendedTheStoredAutomaticModeStartsAtOnce)
{
    // An empty network is enough: it supplies the device layer, and no terminal is written for the
    // cycle to read.
    test::FakeTimeClockNetwork network;
    auto *first = open<TkvPE405>(QStringLiteral("TkvPE405"));
    first->DataSheet()->FindNode(QStringLiteral("Modo"))->SetValue(1);
    // This window is there to store mode 1 and is then freed. The second one must find the mode by
    // itself.
    first->SaveUserData();
    first->Free();
    // Set before the second window opens, because the unattended start is decided as that window
    // comes up.
    State().SetServiceMode(true);
    auto *options = open<TkvPE405>(QStringLiteral("TkvPE405"));
    const auto started = [] { return !shownWindow<TkvPE405L>().isNull(); };
    // The start is queued after the window shows.
    for (QDeadlineTimer deadline(60000); !started() && !deadline.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_TRUE(started()) << boxes.texts().join(u'\n').toStdString() << " mode "
                           << options->DataSheet()->FindNode(QStringLiteral("Modo"))->AsInteger();
    // The state is shared by the whole process, so it is reset before the remaining checks.
    State().SetServiceMode(false);
    EXPECT_TRUE(options->isMinimized());
    // Automatic mode asks before closing, so the Yes has to be waiting when the log window is
    // closed.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    if (QPointer<TkvPE405L> log = shownWindow<TkvPE405L>())
        log->CloseModule();
}

// ---- import and export

TEST_F(TerminalWindowsTest, ExportedPunchesImportBackUnchanged)
{
    twoEmployees();
    test::writePunch(*s_db, {.employee = 1, .date = QStringLiteral("2026-03-02"), .time = QStringLiteral("0900")});
    test::writePunch(
        *s_db, {.employee = 1, .date = QStringLiteral("2026-03-02"), .time = QStringLiteral("1300"), .operation = 1});
    const QStringList before = test::punchRows(*s_db);
    const QString target = file(QStringLiteral("marcajes.txt"));

    QPointer<TkvPE502> w = open<TkvPE502>(QStringLiteral("TkvPE502"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Exportar Marcajes"));
    w->Options()->FindField(QStringLiteral("FicheroDestino"))->SetValue(target);
    w->ShowFiltersPage();
    w->NextButton()->click();
    test::settle();
    w->SelectAll();
    w->ProcessSelected();
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("Fichero Generado: ") + target);
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(written.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The header and the two punches.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("ID Usuario Terminal\t")));
    // Stored as 0900, written to the file as 09:00.
    EXPECT_TRUE(lines.at(1).contains(QStringLiteral("\t09:00\t")));

    auto *import = open<TkvPE501>(QStringLiteral("TkvPE501"));
    EXPECT_EQ(import->ModuleCaption(), QStringLiteral("Importación de Marcajes"));
    import->DataSheet()->FindNode(QStringLiteral("Fichero"))->SetValue(target);
    import->Execute();
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("Importación Finalizada"));
    // The punches were not deleted before the import, so equal rows show that those already stored
    // are neither doubled nor changed.
    EXPECT_EQ(test::punchRows(*s_db), before);
}

TEST_F(TerminalWindowsTest, TheVendorFileWithEachDateSeparator)
{
    twoEmployees();
    for (const char *separator : {"-", "/", "."}) {
        // Each separator must store the punch by itself. Without clearing, the row from the round
        // before would satisfy the check. The employees are written again, since user 12 must be
        // found.
        test::clearPersonnel(*s_db);
        twoEmployees();
        const QString name = file(QStringLiteral("attlog.dat"));
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QString sep = QLatin1String(separator);
        // User 12 at 08:01:30 on 2 May 2023, to be stored for employee 2 at 0801 whichever
        // separator is used.
        f.write((QStringLiteral("12\t2023") + sep + QStringLiteral("05") + sep
            + QStringLiteral("02 08:01:30\t1\t0\t1\t0\r\n"))
                    .toUtf8());
        // Closed before the import so that the line is on disk and not in the buffer.
        f.close();
        auto *w = open<TkvPE501>(QStringLiteral("TkvPE501"));
        // The format is chosen before the file, because the dialog's filter depends on it.
        w->DataSheet()->FindNode(QStringLiteral("FormatoFichero"))->SetValue(1);
        // The file dialog offers the vendor's files.
        boxes.answer(TfwScriptedMessages::file(name));
        w->ChooseFile();
        EXPECT_TRUE(boxes.fileRequests.last().filter.startsWith(QStringLiteral("Archivos de Datos ZK (*.dat)")));
        w->Execute();
        EXPECT_EQ(test::punchRows(*s_db), QStringList {QStringLiteral("2 2023-05-02 0801 0 1 1 0")}) << separator;
    }
}

TEST_F(TerminalWindowsTest, AFileThatCannotBeReadStoresNothing)
{
    auto *w = open<TkvPE501>(QStringLiteral("TkvPE501"));
    w->DataSheet()->FindNode(QStringLiteral("Fichero"))->SetValue(file(QStringLiteral("no-existe.txt")));
    EXPECT_THROW(w->Execute(), EStop);
    EXPECT_TRUE(test::punchRows(*s_db).isEmpty());
    // The window stays open after the stop, so another file can be chosen.
    EXPECT_TRUE(w->isVisible());
}

} // namespace
} // namespace talvo::hr

#include "TerminalWindowsTest.moc"
