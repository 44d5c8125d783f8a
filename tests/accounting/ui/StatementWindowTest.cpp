// The account statement window offscreen: opening on an account or a line,
// the header and its message bar, loading more lines, the customer and
// supplier restriction, ticking from the window.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QToolButton>

#include "accounting/AccountStatement.h"
#include "accounting/LedgerTicking.h"
#include "accounting/ui/AccountingArea.h"
#include "accounting/ui/kvLDG531.h"
#include "accounting/ui/kvLDG531P2.h"
#include "accounting/ui/kvLDG531T.h"
#include "accounting/ui/kvLDG533.h"
#include "accounting/dmLDGTemporal.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwUserStore.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"
#include "tests/masterdata/ui/MasterDataWindowTest.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "framework/util/fwExecut.h"
#include "framework/util/fwModuleOpener.h"
#include "reports/ReportEngine.h"
#include "reports/ui/ReportEngineProgressForm.h"
#include "tests/support/DeferredSteps.h"
#include "tests/support/PdfTools.h"
#include "tests/support/Workbook.h"
#include "tests/support/CustomerModuleBuilders.h"
#include "tests/support/StatementBuilders.h"

namespace talvo {
namespace {

// Runs a step that is expected to be refused and gives back the text of its MessageError. A step
// that raises nothing gives an empty string, so comparing with the expected text fails the test.
// Other exception types pass through.
QString statementRaised(const std::function<void()> &step)
{
    try {
        step();
    } catch (const MessageError &e) {
        return e.message();
    }
    return QString();
}

// Fixture for the statement tests: the database is opened once for the suite, while the ledger,
// the company, the chart and the fiscal years 2023 and 2024 are written afresh before each test.
// The windows read what the tests store through entry(), so entries must be written before a
// window loads its account.
class StatementWindowTest : public test::MasterDataWindowTest<StatementWindowTest> {
protected:
    static void SetUpTestSuite()
    {
        accounting::RegisterArea();
        OpenDatabase(QStringLiteral("ldg_statement_window"));
    }
    void SetUp() override
    {
        test::MasterDataWindowTest<StatementWindowTest>::SetUp();
        // The database outlives a single test, and the tests reuse the same years, entry numbers
        // and accounts, so the rows of the previous test have to go first.
        s_db->clearTables({QStringLiteral("LDGAsientosLin"), QStringLiteral("LDGAsientosCab"),
            QStringLiteral("LDGEjercicios"), QStringLiteral("LDGCuentas")});
        test::writeCompany(*s_db, {});
        // The settings are read again after the company row is written; the window would otherwise
        // work with those loaded earlier.
        ReloadCompanySettings(m_conn.get());
        test::writeSmallChart(*s_db);
        test::writeFiscalYear(*s_db, {.year = 2023, .state = 1});
        test::writeFiscalYear(*s_db, {.year = 2024});
        // Every test begins with default rights; a test that needs the restricted area grants it
        // itself.
        State().SetUserRights(UserSessionRights());
    }
    void TearDown() override
    {
        // The session state is shared by the tests, so rights granted in one are taken back here,
        // even when an assertion ended it early.
        State().SetUserRights(UserSessionRights());
        test::MasterDataWindowTest<StatementWindowTest>::TearDown();
    }
    // Writes one entry dated in March of its year, with the entry number as the day: entry(2024,
    // 2, ...) is dated 2 March 2024. The number must therefore lie between 1 and 31, and within a
    // year a higher number is also a later date.
    void entry(int year, int number, std::vector<test::FxEntryLine> lines)
    {
        test::writeJournalEntry(
            *s_db, {.year = year, .number = number, .date = QDate(year, 3, number), .lines = std::move(lines)});
    }
    // Counts the ledger lines in the view. The year prompt is a row of the view too, but it has no
    // Numero and is left out. The walk moves the cursor to the end, so a caller must position the
    // view again before reading a row.
    static int lineRows(TkvLDG531 &w)
    {
        int n = 0;
        TfwMemoryDataSet *v = w.LinesView();
        for (v->First(); !v->Eof(); v->Next())
            if (!v->FieldByName(QStringLiteral("Numero"))->IsNull())
                ++n;
        return n;
    }
};

TEST_F(StatementWindowTest, OpensOnAnAccountWithItsHeaderAndLines)
{
    entry(2023, 1, {{"43000001", "D", "50"}});
    entry(2024, 1, {{"43000001", "D", "100"}, {"57200001", "H", "100"}});
    entry(2024, 2, {{"43000001", "H", "30"}});
    // The QPointer turns null when the window is destroyed, which lets the tests check both that
    // it opened and that it went away.
    QPointer<TkvLDG531> w = open<TkvLDG531>(QStringLiteral("TkvLDG531"), QStringLiteral("43000001"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Account(), QStringLiteral("43000001"));
    EXPECT_EQ(w->Header()->Texto[1]->AsString(), QStringLiteral("Cuenta 43000001"));
    // 100 debit less 30 credit in 2024; the 50 of 2023 is not part of this balance.
    EXPECT_EQ(w->Header()->Money[2]->AsCurrency(), Currency::fromInt(70));
    EXPECT_EQ(lineRows(*w), 2);
    // Oldest first in the view, the newest last and on its balance.
    TfwMemoryDataSet *v = w->LinesView();
    v->First();
    EXPECT_EQ(v->FieldByName(QStringLiteral("Concepto"))->AsString(), StatementYearPromptConcept(2023));
    v->Last();
    EXPECT_EQ(v->FieldByName(QStringLiteral("Saldo"))->AsCurrency(), Currency::fromInt(70));
    EXPECT_TRUE(w->MessageText().isEmpty());

    // One step back brings in the line of 2023, so the count goes from 2 to 3 and the first row is
    // now a real line of that year instead of its prompt.
    w->LoadMoreLines();
    EXPECT_EQ(lineRows(*w), 3);
    v->First();
    EXPECT_EQ(v->FieldByName(QStringLiteral("Ejercicio"))->AsInteger(), 2023);

    // The dot is filled with zeros up to the eight digits of a sub-account: 572.1 becomes
    // 57200001. A bare 430 has no dot, stays a group code and is refused below.
    w->SetAccount(QStringLiteral("572.1"));
    EXPECT_EQ(w->Account(), QStringLiteral("57200001"));
    EXPECT_EQ(lineRows(*w), 1);
    EXPECT_EQ(
        statementRaised([&] { w->SetAccount(QStringLiteral("430")); }), QStringLiteral("Debe indicar una Subcuenta"));
    w->Free();
}

TEST_F(StatementWindowTest, OpensOnOneLine)
{
    entry(2024, 1, {{"57200001", "D", "1"}, {"57200001", "D", "2"}});
    entry(2024, 2, {{"57200001", "D", "3"}});
    QPointer<TkvLDG531> w
        = open<TkvLDG531>(QStringLiteral("TkvLDG531"), QVariantList {QStringLiteral("57200001"), 2024, 1, 2});
    ASSERT_TRUE(w);
    EXPECT_EQ(w->LinesView()->FieldByName(QStringLiteral("Linea"))->AsInteger(), 2);
    EXPECT_EQ(w->LinesView()->FieldByName(QStringLiteral("Numero"))->AsInteger(), 1);
    w->Free();
}

TEST_F(StatementWindowTest, CustomerSupplierVariantKeepsToItsAccount)
{
    entry(2024, 1, {{"43000001", "D", "100"}, {"43000002", "H", "100"}});
    // The same window class under another module name, which holds it to the account it was opened
    // on. Stepping to the next account and naming another customer are both refused for lack of
    // rights, while a bank account gets its own message because its group is neither customers nor
    // suppliers.
    QPointer<TkvLDG531> w = open<TkvLDG531>(QStringLiteral("TkvLDG531D"), QStringLiteral("43000001"));
    ASSERT_TRUE(w);
    EXPECT_EQ(lineRows(*w), 1);
    const QString refused = QStringLiteral("No tiene permisos para realizar esta acción");
    EXPECT_EQ(statementRaised([&] { w->NavigateRecord(2); }), refused);
    EXPECT_EQ(statementRaised([&] { w->SetAccount(QStringLiteral("43000002")); }), refused);
    EXPECT_EQ(statementRaised([&] { w->SetAccount(QStringLiteral("57200001")); }),
        QStringLiteral("La Cuenta a consultar no pertence a ningun grupo previsto para Clientes o Proveedores"));
    // After three refusals the statement still shows the account it had.
    EXPECT_EQ(w->Account(), QStringLiteral("43000001"));

    UserSessionRights rights;
    rights.restrictedAreaAccess = true;
    // The rights change while the window is open and the next call already follows them, so they
    // must be looked up at each move and not kept from the opening.
    State().SetUserRights(rights);
    w->NavigateRecord(2);
    EXPECT_EQ(w->Account(), QStringLiteral("43000002"));
    w->Free();
}

TEST_F(StatementWindowTest, TickingFromTheWindowFollowsTheTotals)
{
    entry(2024, 1, {{"57200001", "D", "100"}, {"57200001", "H", "100"}});
    QPointer<TkvLDG531> w = open<TkvLDG531>(QStringLiteral("TkvLDG531"), QStringLiteral("57200001"));
    ASSERT_TRUE(w);
    w->SetTickingMode(true);
    // The NP counts are those of the lines not yet ticked: one debit here, before anything is
    // toggled.
    EXPECT_EQ(w->TickTotals().DebeCountNP, 1);
    // ToggleTick works on the current row, so the cursor is put on the last line, the credit of
    // 100.
    w->LinesView()->Last();
    w->ToggleTick();
    EXPECT_EQ(w->TickTotals().HaberCount, 1);
    // Each string from lineTicks starts with the tick flag and a bar. A ticked line has more text
    // after the bar, which is cut off here; an unticked one is exactly 0 and the bar, as compared
    // in full below.
    EXPECT_EQ(test::lineTicks(*s_db, QStringLiteral("57200001")).at(1).left(2), QStringLiteral("1|"));
    // The cursor is placed again so that the second toggle hits the same line wherever the first
    // one, or the reading of the totals, left it.
    w->LinesView()->Last();
    w->ToggleTick();
    EXPECT_EQ(test::lineTicks(*s_db, QStringLiteral("57200001")), (QStringList {"0|", "0|"}));
    EXPECT_EQ(w->TickTotals().HaberCount, 0);
    w->Free();
}

TEST_F(StatementWindowTest, ConciliarTicksTheLinesChosenInTheGrid)
{
    entry(2024, 1, {{"57200001", "D", "100"}, {"57200001", "H", "100"}, {"57200001", "D", "5"}});
    QPointer<TkvLDG531> w = open<TkvLDG531>(QStringLiteral("TkvLDG531"), QStringLiteral("57200001"));
    ASSERT_TRUE(w);
    ASSERT_NE(w->Grid(), nullptr);
    TfwBookmarkList *selected = w->Grid()->SelectedRows();
    ASSERT_NE(selected, nullptr);
    TfwMemoryDataSet *v = w->LinesView();
    // One line only: told how to choose two, nothing ticked.
    boxes.answer(TfwScriptedMessages::enter());
    // Nothing has been chosen in the grid yet, so the call ends in the notice, whose answer had to
    // be queued beforehand.
    w->ReconcileSelected();
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.texts(), QStringList {ReconcileTwoLinesText()});
    EXPECT_EQ(boxes.messages.front().caption, QStringLiteral("CONCILIACIÓN"));
    for (v->First(); !v->Eof(); v->Next())
        if (v->FieldByName(QStringLiteral("Linea"))->AsInteger() != 3)
            selected->setCurrentRowSelected(true);
    w->ReconcileSelected();
    const QStringList ticks = test::lineTicks(*s_db, QStringLiteral("57200001"));
    ASSERT_EQ(ticks.size(), 3);
    EXPECT_TRUE(ticks[0].startsWith(QStringLiteral("1|")));
    EXPECT_TRUE(ticks[1].startsWith(QStringLiteral("1|")));
    EXPECT_EQ(ticks[2], QStringLiteral("0|"));
    // The selection is emptied after reconciling, so a second call would not act on the same rows
    // again.
    EXPECT_EQ(selected->Count(), 0);
    w->Free();
}

TEST_F(StatementWindowTest, BulkTickReloadsTheLines)
{
    entry(2024, 1, {{"57200001", "D", "100"}, {"57200001", "H", "40"}});
    QPointer<TkvLDG531> w = open<TkvLDG531>(QStringLiteral("TkvLDG531"), QStringLiteral("57200001"));
    ASSERT_TRUE(w);
    w->SetTickingMode(true);
    // The two answers are used in order: first the date up to which lines are ticked, then the
    // confirmation. The date lies after the entry of 1 March, so both lines fall within it.
    boxes.answer({TfwScriptedMessages::text(QStringLiteral("31-12-2024")), TfwScriptedMessages::result(mrYes)});
    w->BulkTick(true);
    TfwMemoryDataSet *v = w->LinesView();
    int ticked = 0;
    // Punteo is 1 on a ticked line, so the sum over the view is the number of ticked lines.
    // Reading it from the view and not from the database shows that the rows were loaded again.
    for (v->First(); !v->Eof(); v->Next())
        ticked += v->FieldByName(QStringLiteral("Punteo"))->AsInteger();
    EXPECT_EQ(ticked, 2);
    EXPECT_EQ(w->TickTotals().DebeCount + w->TickTotals().HaberCount, 2);
    w->Free();
}

TEST_F(StatementWindowTest, TickingWindowShowsTheTotalsAndEndsTickingWhenClosed)
{
    entry(2023, 1, {{"57200001", "D", "7"}});
    entry(2024, 1, {{"57200001", "D", "100"}, {"57200001", "H", "40"}});
    QPointer<TkvLDG531> w = open<TkvLDG531>(QStringLiteral("TkvLDG531"), QStringLiteral("57200001"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->TickingWindow(), nullptr);
    w->SetTickingMode(true);
    // Held weakly, because the ticking window is destroyed later in the test while the statement
    // stays.
    QPointer<TkvLDG531Punteo> t = w->TickingWindow();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->ModuleCaption(), QStringLiteral("Puntear Extracto"));
    // Unticked lines of every year; the current balance is the open years'.
    EXPECT_EQ(t->LabelText(QStringLiteral("lblDebeCountNP")), QStringLiteral("2"));
    // The debits not ticked are 7 of 2023 and 100 of 2024, which makes the count of 2 above. Their
    // balance with the credit is 7 + 100 - 40 = 67, while the current balance leaves 2023 out: 100
    // - 40 = 60.
    EXPECT_EQ(t->LabelText(QStringLiteral("lblSaldoNP")), QStringLiteral("67,00"));
    EXPECT_EQ(t->LabelText(QStringLiteral("lblSaldoActual")), QStringLiteral("60,00"));
    EXPECT_EQ(t->LabelText(QStringLiteral("lblDebeCount")), QStringLiteral("0"));
    // The grid has its tick column while ticking.
    bool tickColumn = false;
    for (int i = 0; i < w->Grid()->ColumnCount(); ++i)
        tickColumn = tickColumn || w->Grid()->ColumnAt(i)->FieldName() == QLatin1String("Punteo");
    EXPECT_TRUE(tickColumn);

    // Each tick moves one line between the two blocks.
    TfwMemoryDataSet *v = w->LinesView();
    v->Last();
    ASSERT_EQ(v->FieldByName(QStringLiteral("Haber"))->AsCurrency(), Currency::fromInt(40));
    w->ToggleTick();
    EXPECT_EQ(t->LabelText(QStringLiteral("lblHaberCount")), QStringLiteral("1"));
    EXPECT_EQ(t->LabelText(QStringLiteral("lblSaldo")), QStringLiteral("-40,00"));
    // The ticked balance less the current one: -40 - 60 = -100. With the credit ticked, no
    // unticked credit is left, hence the 0 in the other block.
    EXPECT_EQ(t->LabelText(QStringLiteral("lblSaldoDiferencia")), QStringLiteral("-100,00"));
    EXPECT_EQ(t->LabelText(QStringLiteral("lblHaberCountNP")), QStringLiteral("0"));

    // The options run the statement's filter; "Terminar" leaves ticking.
    t->ChooseFilter(1);
    // The rows are counted one by one because lineRows would leave out the year prompt, which the
    // filter keeps.
    int shown = 0;
    for (v->First(); !v->Eof(); v->Next())
        ++shown;
    EXPECT_EQ(shown, 2); // the ticked line and the year prompt
    t->FinishButton()->click();
    // A closed window is deleted through a posted event. No event loop is running here, so the
    // deletion is carried out by hand before the pointers are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w->TickingMode());
    EXPECT_FALSE(t);
    EXPECT_EQ(w->TickingWindow(), nullptr);

    // Closing the statement closes its ticking window.
    w->SetTickingMode(true);
    t = w->TickingWindow();
    ASSERT_TRUE(t);
    // Ticking was switched on again above, so this close has to take down two windows; both
    // pointers must be null after the posted deletions.
    w->CloseModule();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(t);
    EXPECT_FALSE(w);
}

TEST_F(StatementWindowTest, GridKeysMoveBetweenAccountsAndEscEmptiesOrCloses)
{
    entry(2024, 1, {{"43000001", "D", "10"}, {"43000002", "H", "10"}});
    // Opened without a key on purpose: Esc acts differently in a window that was opened on an
    // account, as the second half of the test shows.
    QPointer<TkvLDG531> w = open<TkvLDG531>(QStringLiteral("TkvLDG531"));
    ASSERT_TRUE(w);
    w->SetAccount(QStringLiteral("43000001"));
    // Sends the key straight to the grid, so the test does not depend on which window the platform
    // holds active.
    const auto press = [&](int key, const QString &text) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w->Grid(), &event);
    };
    press(Qt::Key_Plus, QStringLiteral("+"));
    EXPECT_EQ(w->Account(), QStringLiteral("43000002"));
    press(Qt::Key_Minus, QStringLiteral("-"));
    EXPECT_EQ(w->Account(), QStringLiteral("43000001"));
    // The current row is coloured only while the grid has the focus.
    QFocusEvent out(QEvent::FocusOut);
    // The focus events are sent directly too, leaving first and entering afterwards, so both
    // colours are seen whatever the focus was before.
    QApplication::sendEvent(w->Grid(), &out);
    EXPECT_EQ(w->Grid()->CurrentRowColor, colors::clWhite);
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(w->Grid(), &in);
    EXPECT_EQ(w->Grid()->CurrentRowColor, TColor(0xC4FFFF));
    // Opened without an account: Esc empties it and the window stays.
    press(Qt::Key_Escape, QString());
    EXPECT_TRUE(w->Account().isEmpty());
    ASSERT_TRUE(w);
    w->Free();

    QPointer<TkvLDG531> opened = open<TkvLDG531>(QStringLiteral("TkvLDG531"), QStringLiteral("43000001"));
    ASSERT_TRUE(opened);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // This window was opened on 43000001, so the same key closes it instead of emptying the
    // account.
    QApplication::sendEvent(opened->Grid(), &esc);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(opened);
}

TEST_F(StatementWindowTest, OpenItemsShowTheLoadedLinesOfUnsettledDocuments)
{
    // The invoice of F0 lies in a closed year the statement has not loaded.
    entry(2023, 1, {{"43000001", "D", "80", "F0"}});
    entry(2024, 1, {{"43000001", "D", "121", "F1"}, {"43000001", "D", "121", "F2"}});
    entry(2024, 2, {{"43000001", "H", "121", "F1"}, {"43000001", "H", "100", "F2"}, {"43000001", "H", "80", "F0"}});
    QPointer<TkvLDG531> w = open<TkvLDG531>(QStringLiteral("TkvLDG531"), QStringLiteral("43000001"));
    ASSERT_TRUE(w);
    // Owner of the timer callback below. Qt drops the callback once its context object is gone, so
    // it cannot run later on local variables that no longer exist.
    const test::DeferredContext reading = test::NewDeferredContext();
    QStringList open;
    QStringList all;
    QString caption;
    // ShowOpenItems does not return until its dialog is closed. The reading is therefore queued
    // before the call and runs inside the dialog's own event loop.
    QTimer::singleShot(0, reading.get(), [&open, &all, &caption] {
        TkvLDG533 *items = nullptr;
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *candidate = qobject_cast<TkvLDG533 *>(widget))
                items = candidate;
        // Without the dialog the lists stay empty and the size checks after the call fail.
        if (!items)
            return;
        caption = items->windowTitle();
        // A null amount and a zero one both give an empty text, so a debit of 121 without credit
        // on F2 reads F2:121/ and a credit of 100 reads F2:/100.
        const auto amount = [](TfwMemoryDataSet *t, const char *name) {
            const dataset::Field *f = t->FieldByName(QLatin1String(name));
            return f->IsNull() || f->AsCurrency() == Currency() ? QString() : f->AsCurrency().toString(0);
        };
        const auto rows = [items, amount] {
            QStringList out;
            TfwMemoryDataSet *t = items->Shown();
            for (t->First(); !t->Eof(); t->Next())
                out << t->FieldByName(QStringLiteral("Documento"))->AsString().trimmed() + u':' + amount(t, "Debe")
                        + u'/' + amount(t, "Haber");
            return out;
        };
        items->SetOrder(1);
        open = rows();
        // Turning the filter off brings back the settled documents too, so this list has to be
        // read after the one of open items.
        items->SetFilter(false);
        all = rows();
        // Ends the dialog and lets ShowOpenItems return; the test would wait for ever without it.
        items->CloseWithResult(mrCancel);
    });
    w->ShowOpenItems();
    EXPECT_TRUE(caption.contains(QStringLiteral("Documentos Vivos"))) << caption.toStdString();
    // By amount: the part-paid F2 with both lines, F0's payment alone.
    EXPECT_EQ(open.size(), 3) << open.join(u' ').toStdString() << "/" << all.join(u' ').toStdString();
    EXPECT_TRUE(open.contains(QStringLiteral("F0:/80")));
    EXPECT_TRUE(open.contains(QStringLiteral("F2:121/")));
    EXPECT_TRUE(open.contains(QStringLiteral("F2:/100")));
    // Every loaded line and the year prompt, by document.
    EXPECT_EQ(all.size(), 6);
    EXPECT_TRUE(all.first().startsWith(u':'));
    w->Free();
}

TEST_F(StatementWindowTest, WindowStaysOpenWhileItsLinesLoad)
{
    // Just over 5000 lines, enough for exactly one progress message before the final call that
    // clears the text.
    test::writeManyLines(*s_db, {.count = 5002});
    QPointer<TkvLDG531> w = open<TkvLDG531>(QStringLiteral("TkvLDG531"));
    ASSERT_TRUE(w);
    // The window's own callback is kept and called first from the replacement, so the window shows
    // its progress as usual while the test listens.
    const std::function<void(const QString &)> shown = w->Statement()->OnProgress;
    ASSERT_TRUE(shown);
    QStringList progress;
    bool closable = true;
    // Asked to close while the lines are coming in (the last call, once
    // loaded, only clears the text).
    w->Statement()->OnProgress = [&](const QString &text) {
        shown(text);
        progress << text;
        if (text.isEmpty())
            return;
        // CanClose is asked in the middle of the load, and the close that follows must have no
        // effect: the window is still in use further up the call stack.
        closable = w->CanClose();
        w->CloseModule();
    };
    w->SetAccount(QStringLiteral("57200001"));
    EXPECT_EQ(progress, QStringList({QStringLiteral("Cargando Apuntes: 5000"), QString()}));
    EXPECT_FALSE(closable);
    // Had the close been accepted, its posted deletion would be carried out here and the window
    // would be gone at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(w);
    EXPECT_EQ(lineRows(*w), 5002);
    EXPECT_TRUE(w->CanClose());
    w->Free();
}

// The card's edit bound to a field of the header record.
TfwDBEdit *headerEdit(TkvLDG531 &w, const char *field)
{
    // The search covers nested controls as well and takes the first edit bound to the field; null
    // means that the design has none.
    for (auto *edit : w.DesignPanel()->findChildren<TfwDBEdit *>())
        if (edit->DataField() == QLatin1String(field))
            return edit;
    return nullptr;
}

// Gives the field names in the order of the grid's columns, so comparing two lists checks the
// order as well as the choice of columns.
QStringList columnNames(TfwDBGrid *grid)
{
    QStringList names;
    for (int i = 0; i < grid->ColumnCount(); ++i)
        names << grid->ColumnAt(i)->FieldName();
    return names;
}

TEST_F(StatementWindowTest, CardBindsTheHeaderFieldsAndTheLinesGrid)
{
    entry(2024, 1, {{"43000001", "D", "100"}, {"57200001", "H", "100"}});
    entry(2024, 2, {{"43000001", "H", "30"}});
    QPointer<TkvLDG531> w = open<TkvLDG531>(QStringLiteral("TkvLDG531"), QStringLiteral("43000001"));
    ASSERT_TRUE(w);
    // Each case names a header field, the text its edit should show and whether the user may type
    // in it. Debit 100, credit 30 and balance 70 come from the two entries; the account code is
    // the one field open to typing.
    const struct {
        const char *field;
        const char *shown;
        bool typed;
    } cases[] = {{"Texto1", "43000001", true}, {"Texto2", "Cuenta 43000001", false}, {"Money1", "100,00", false},
        {"Money2", "30,00", false}, {"Money3", "70,00", false}, {"Money4", "", false}};
    for (const auto &c : cases) {
        TfwDBEdit *edit = headerEdit(*w, c.field);
        ASSERT_NE(edit, nullptr) << c.field;
        ASSERT_NE(edit->DataSource(), nullptr) << c.field;
        EXPECT_EQ(edit->DataSource()->dataSet(), w->Header()->DataSet()) << c.field;
        EXPECT_EQ(edit->text().trimmed(), QLatin1String(c.shown)) << c.field;
        EXPECT_EQ(edit->isReadOnly(), !c.typed) << c.field;
    }
    ASSERT_NE(w->Grid(), nullptr);
    EXPECT_EQ(w->Grid()->DataSet(), w->LinesView());
    // Opened on an account, its lines have the focus.
    EXPECT_EQ(w->focusWidget(), w->Grid());
    EXPECT_EQ(columnNames(w->Grid()),
        QStringList({"Fecha", "Numero", "Concepto", "Documento", "Debe", "Haber", "Saldo", "Punteo"}));

    // A code typed into the account field loads its statement.
    TfwDBEdit *account = headerEdit(*w, "Texto1");
    account->setFocus();
    account->selectAll();
    QTest::keyClicks(account, QStringLiteral("572.1"));
    // Hands the typed text over to the field at once, without having to move the focus away. The
    // account 57200001 has a single credit of 100, hence the balance of -100,00.
    account->UpdateRecord();
    EXPECT_EQ(w->Account(), QStringLiteral("57200001"));
    EXPECT_EQ(headerEdit(*w, "Money3")->text().trimmed(), QStringLiteral("-100,00"));
    EXPECT_EQ(lineRows(*w), 1);

    // A group code or a title opens the sub-account search on it, modal;
    // the chosen one is shown, a cancelled search changes nothing.
    QStringList opened;
    QVariant chosen = QStringLiteral("43000002");
    // The replacement opener notes the class, the key and the modal flag, and returns the prepared
    // value as if the user had chosen it. No search window is shown.
    const TfwModuleWindowOpener previous
        = SetModuleWindowOpener([&](const QString &className, const QVariant &key, bool modal) {
              opened << className + u'|' + key.toString() + (modal ? QStringLiteral("|modal") : QString());
              return chosen;
          });
    // Puts the previous opener back even if an assertion leaves the test early; the replacement
    // refers to local variables and must not outlive them.
    const auto restore = qScopeGuard([&previous] { SetModuleWindowOpener(previous); });
    // SetAccount refuses 430 with a message, whereas the same code typed by the user leads to the
    // search and then to the account chosen there.
    w->TypedAccount(QStringLiteral("430"));
    EXPECT_EQ(w->Account(), QStringLiteral("43000002"));
    // An invalid value stands for a cancelled search, so the account shown must stay as it was.
    chosen = QVariant();
    w->TypedAccount(QStringLiteral("Cuenta"));
    EXPECT_EQ(w->Account(), QStringLiteral("43000002"));
    // The field's button searches on the account shown.
    w->SearchAccount();
    EXPECT_EQ(opened, QStringList({"TkvLDG512C|430|modal", "TkvLDG512C|Cuenta|modal", "TkvLDG512C|43000002|modal"}));
    // Blank empties the statement.
    w->TypedAccount(QStringLiteral("  "));
    EXPECT_TRUE(w->Account().isEmpty());
    EXPECT_EQ(lineRows(*w), 0);
    w->Free();

    // Opened empty, the account is typed first; Esc in the grid empties it
    // and goes back there.
    QPointer<TkvLDG531> empty = open<TkvLDG531>(QStringLiteral("TkvLDG531"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->focusWidget(), headerEdit(*empty, "Texto1"));
    empty->SetAccount(QStringLiteral("43000001"));
    empty->Grid()->setFocus();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(empty->Grid(), &esc);
    EXPECT_TRUE(empty->Account().isEmpty());
    EXPECT_EQ(empty->focusWidget(), headerEdit(*empty, "Texto1"));
    empty->Free();
}

TEST_F(StatementWindowTest, DesignWithoutTheLinesGridStillShowsTheStatement)
{
    entry(2024, 1, {{"57200001", "D", "100"}, {"57200001", "H", "30"}});
    // A reduced design with the balance field alone. Both variants below share it and differ in
    // the grid part.
    const QString header = QStringLiteral("    object fwDBEdit1: TfwDBEdit\r\n"
                                          "      DataSource = DSLDGTemporal\r\n"
                                          "      DataField = 'Money3'\r\n"
                                          "    end\r\n");
    const struct {
        const char *name;
        QString grid;
    } designs[] = {{"no grid", QString()},
        {"a grid of the header",
            QStringLiteral("    object GridPanel: TfwGridPanel\r\n"
                           "      Top = 40\r\n"
                           "      DataSource = DSLDGTemporal\r\n"
                           "    end\r\n")}};
    // The second design does have a grid, but it is bound to the header's data source. It does not
    // count as the lines grid, so Grid() must be null in both cases.
    for (const auto &d : designs) {
        SCOPED_TRACE(d.name);
        test::clearModuleDesigns(*s_db);
        test::writeModuleDesign(*s_db, QStringLiteral("TkvLDG531"), QStringLiteral("Form"), 1,
            QStringLiteral("object TkvLDG531_Form: TfwDesignDBForm\r\n"
                           "  object DesignerArea: TPanel\r\n"
                           "    Align = alClient\r\n")
                + header + d.grid + QStringLiteral("  end\r\nend\r\n"));
        QPointer<TkvLDG531> w = open<TkvLDG531>(QStringLiteral("TkvLDG531"), QStringLiteral("57200001"));
        ASSERT_TRUE(w);
        EXPECT_EQ(w->Grid(), nullptr);
        ASSERT_NE(headerEdit(*w, "Money3"), nullptr);
        EXPECT_EQ(headerEdit(*w, "Money3")->text().trimmed(), QStringLiteral("70,00"));
        EXPECT_EQ(lineRows(*w), 2);
        // Nothing to print the grid's columns from; open items need none.
        const auto enabled = [&](const char *name) {
            // An action that cannot be found counts as disabled.
            auto *action = w->findChild<QAction *>(QLatin1String(name));
            return action && action->isEnabled();
        };
        EXPECT_FALSE(enabled("ImprimirItem"));
        EXPECT_FALSE(enabled("ExportarExcelItem"));
        EXPECT_TRUE(enabled("DocumentosVivosItem"));
        bool dialog = false;
        // The callback would receive the dialog before it runs; that it is not called shows that
        // printing stops before any dialog is made.
        w->PrintStatement(false, [&dialog](TkvLDG531P2 &) { dialog = true; });
        EXPECT_FALSE(dialog);
        // No rows can be chosen: the two-lines notice.
        boxes.answer(TfwScriptedMessages::enter());
        w->ReconcileSelected();
        EXPECT_EQ(boxes.texts(), QStringList {ReconcileTwoLinesText()});
        // The notices are compared as a whole list, so the one of this pass must not remain for
        // the next.
        boxes.messages.clear();
        // Ticking still works on the current line.
        w->SetTickingMode(true);
        ASSERT_NE(w->TickingWindow(), nullptr);
        w->LinesView()->Last();
        w->ToggleTick();
        EXPECT_EQ(w->TickTotals().HaberCount, 1);
        // Takes the tick back, so the next design starts from unticked lines.
        w->ToggleTick();
        w->Find();
        w->CloseModule();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w);
    }
    // The later tests need the standard design again.
    test::clearModuleDesigns(*s_db);
}

// The statement's grid layout of the session user, as stored.
void storeGrid(const QString &text)
{
    TfwModuleUserStore store(FormsStoreSession(), QStringLiteral("TkvLDG531"), CurrentUserId);
    store.Load();
    store.WriteObjectText(QStringLiteral("Grid"), text);
}

TEST_F(StatementWindowTest, UsersGridLayoutIsKeptAndAnUnreadableOneIsPassedOver)
{
    entry(2024, 1, {{"57200001", "D", "100"}});
    // A layout as the statement's list window stored it.
    TfwGridPanel former;
    // The panel is named DBGrid, whereas storeGrid files its layout under Grid: the statement has
    // to accept it all the same.
    former.setObjectName(QStringLiteral("DBGrid"));
    former.CreateGrid();
    ApplyDefaultColumns(QStringLiteral("Fecha;Concepto;Saldo"), former.Grid());
    // The readable layout gives its own three columns; the broken text must not stop the window
    // from opening and leaves the eight standard columns.
    const struct {
        const char *name;
        QString stored;
        QStringList columns;
    } cases[] = {{"stored by the list window", former.LayoutText(), {"Fecha", "Concepto", "Saldo"}},
        {"unreadable", QStringLiteral("object x: {"),
            {"Fecha", "Numero", "Concepto", "Documento", "Debe", "Haber", "Saldo", "Punteo"}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        storeGrid(c.stored);
        QPointer<TkvLDG531> w = open<TkvLDG531>(QStringLiteral("TkvLDG531"), QStringLiteral("57200001"));
        ASSERT_TRUE(w);
        ASSERT_NE(w->Grid(), nullptr);
        EXPECT_EQ(columnNames(w->Grid()), c.columns);
        w->Free();
    }
    // A change of the user's is stored for the next opening.
    QPointer<TkvLDG531> w = open<TkvLDG531>(QStringLiteral("TkvLDG531"), QStringLiteral("57200001"));
    ASSERT_TRUE(w);
    ApplyDefaultColumns(QStringLiteral("Concepto;Debe"), w->Grid());
    // The new columns are not stored by the test itself. Freeing the window has to do it, and the
    // next opening reads them back.
    w->Free();
    w = open<TkvLDG531>(QStringLiteral("TkvLDG531"), QStringLiteral("57200001"));
    ASSERT_TRUE(w);
    EXPECT_EQ(columnNames(w->Grid()), QStringList({"Concepto", "Debe"}));
    w->Free();
    storeGrid(QString());
}

// The desktop that would open the files the printouts write.
class RecordingDesktop final : public TfwDesktop {
public:
    // Notes the local path and reports success without opening anything, so a test can see which
    // files would have been shown to the user.
    bool OpenUrl(const QUrl &url) override
    {
        opened << url.toLocalFile();
        return true;
    }
    QStringList opened;
};

// Fixture for the printouts, with three entries on the bank account and a desktop that records
// instead of opening. print() drives the whole path: it opens the statement, fills in the period
// dialog, lets it write the file and returns the file's path for the test to read.
class StatementPrintTest : public StatementWindowTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it clears the ledger; entries written before it
        // would be lost.
        StatementWindowTest::SetUp();
        reports::InstallReportEngineWindows();
        m_previousDesktop = SetDesktop(&desktop);
        // 100 D on 1 March, 30 H on 2 March (ticked), 50 D on 3 March.
        entry(2024, 1, {{"57200001", "D", "100"}});
        // The running balance over the three entries is 100, then 70, then 120. The printouts are
        // checked against these numbers.
        entry(2024, 2, {{"57200001", "H", "30"}});
        entry(2024, 3, {{"57200001", "D", "50"}});
        test::setLineTick(*s_db, 1, 2024, 2, 1, 1, QDate(2024, 3, 9));
    }
    void TearDown() override
    {
        // The recording desktop is a member of this fixture, so it must be replaced before the
        // fixture is destroyed.
        SetDesktop(m_previousDesktop);
        StatementWindowTest::TearDown();
    }
    // Prints the statement of the bank through the period dialog to `file`.
    QString print(
        reports::TLineReportOutput output, const QString &name, const QString &period, QString *defaultPeriod = nullptr)
    {
        QPointer<TkvLDG531> w = open<TkvLDG531>(QStringLiteral("TkvLDG531"), QStringLiteral("57200001"));
        EXPECT_TRUE(w);
        const QString file = dir.filePath(name);
        // The user's layout: a concept narrow enough for the page.
        TfwDBGrid *grid = w->Grid();
        // The columns are made the grid's own before one of them is resized by the loop below.
        grid->MaterializeColumns();
        for (int i = 0; i < grid->ColumnCount(); ++i)
            if (grid->ColumnAt(i)->FieldName() == QLatin1String("Concepto"))
                grid->ColumnAt(i)->setWidth(150);
        const test::DeferredContext printing = test::NewDeferredContext();
        // The callback gets the dialog before it runs. The proposed period is read first, because
        // SetPeriod below overwrites it.
        w->PrintStatement(output == reports::TLineReportOutput::roXLS, [&](TkvLDG531P2 &dialog) {
            if (defaultPeriod)
                *defaultPeriod = dialog.Period();
            caption = dialog.ModuleCaption();
            dialog.SetOutputKind(output);
            dialog.SetFileName(file);
            dialog.SetPeriod(period);
            // Execute waits until the callback has returned and the dialog is running. The weak
            // pointer covers a dialog that has gone by then, and the context object drops the call
            // once print() has ended.
            QTimer::singleShot(0, printing.get(), [d = QPointer<TkvLDG531P2>(&dialog)] {
                if (d)
                    d->Execute();
            });
        });
        w->Free();
        return file;
    }

    RecordingDesktop desktop;
    // The printed files live in this directory and are removed with it, so each must be read
    // within its test.
    QTemporaryDir dir;
    QString caption;
    TfwDesktop *m_previousDesktop = nullptr;
};

TEST_F(StatementPrintTest, PdfFramesThePeriodWithThePreviousBalanceAndTotals)
{
    QString period;
    // The period starts on 2 March and has no end. The 100 of 1 March thus becomes the previous
    // balance, and the lines of 2 and 3 March make up the totals.
    const QString file = print(
        reports::TLineReportOutput::roPDF, QStringLiteral("extracto.pdf"), QStringLiteral("02-03-2024.."), &period);
    // The first row is the prompt of the closed year: no first date.
    EXPECT_EQ(period, QStringLiteral("..03-03-2024"));
    EXPECT_EQ(caption, QStringLiteral("Imprimir Extracto"));
    const QString text = testsupport::pdfText(file);
    const QStringList lines = text.split(u'\n');
    // Finds the first line with the given text and reduces its runs of spaces to one, since the
    // gaps between columns in the extracted text are not fixed. No match gives an empty string,
    // which fails the checks.
    const auto lineWith = [&](const QString &part) {
        for (const QString &l : lines)
            if (l.contains(part))
                return l.simplified();
        return QString();
    };
    EXPECT_TRUE(lineWith(QStringLiteral("SALDO ANTERIOR .......")).endsWith(QStringLiteral("100,00")))
        << text.toStdString();
    // The totals cover the period alone: 50 debit and 30 credit, without the 100 that came before.
    EXPECT_TRUE(lineWith(QStringLiteral("TOTAL .......")).contains(QStringLiteral("50,00 30,00")))
        << text.toStdString();
    // The period's lines with their balances; the first line lies before it.
    EXPECT_TRUE(lineWith(QStringLiteral("02-03-2024")).endsWith(QStringLiteral("70,00 ·"))) << text.toStdString();
    EXPECT_TRUE(lineWith(QStringLiteral("03-03-2024")).endsWith(QStringLiteral("120,00"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("01-03-2024"))) << text.toStdString();
}

TEST_F(StatementPrintTest, PeriodAfterTheLastLinePrintsTheFramingLinesAlone)
{
    // All three entries lie before 1 April, so the previous balance is 100 - 30 + 50 = 120 and no
    // line falls within the period.
    const QString file = print(
        reports::TLineReportOutput::roPDF, QStringLiteral("vacio.pdf"), QStringLiteral("01-04-2024..30-04-2024"));
    const QString text = testsupport::pdfText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("SALDO ANTERIOR .......")));
    EXPECT_TRUE(text.contains(QStringLiteral("120,00")));
    EXPECT_TRUE(text.contains(QStringLiteral("TOTAL .......")));
    for (const char *day : {"01-03-2024", "02-03-2024", "03-03-2024"})
        EXPECT_FALSE(text.contains(QLatin1String(day))) << day;
}

TEST_F(StatementPrintTest, SpreadsheetHoldsTheSameCellsAndIsOpened)
{
    const QString file
        = print(reports::TLineReportOutput::roXLS, QStringLiteral("extracto.xlsx"), QStringLiteral("02-03-2024.."));
    EXPECT_EQ(caption, QStringLiteral("Exportar Extracto a Excel"));
    // The finished workbook is handed to the desktop once, under the very path that was given to
    // the dialog.
    EXPECT_EQ(desktop.opened, QStringList {file});
    const QJsonObject sheet
        = testsupport::readWorkbook(file).value(QStringLiteral("sheets")).toArray().at(0).toObject();
    // The values of each row, texts trimmed and numbers as they are.
    QStringList rows;
    for (const QJsonValue &r : sheet.value(QStringLiteral("rows")).toArray()) {
        QStringList cells;
        for (const QJsonValue &c : r.toObject().value(QStringLiteral("cells")).toArray()) {
            // A filled cell is an array with its value in second place; anything else counts as
            // empty but still takes its position, so the bars keep matching the columns.
            const QJsonValue v = c.isArray() ? c.toArray().at(1) : QJsonValue();
            // Numbers are written without forced decimals, so a balance of 100 reads 100 and not
            // 100,00 as in the PDF.
            cells << (v.isDouble() ? QString::number(v.toDouble()) : v.toString().trimmed());
        }
        rows << cells.join(u'|');
    }
    const auto rowWith = [&](const QString &part) {
        for (const QString &r : rows)
            if (r.contains(part))
                return r;
        return QString();
    };
    // Columns: Fecha, Numero, Concepto, Documento, Debe, Haber, Saldo, Punteo.
    EXPECT_EQ(rowWith(QStringLiteral("SALDO ANTERIOR")), QStringLiteral("||SALDO ANTERIOR .......||||100|"))
        << rows.join(u'\n').toStdString();
    EXPECT_EQ(rowWith(QStringLiteral("TOTAL .......")), QStringLiteral("||TOTAL .......||50|30||"));
    // The ticked line is found by its credit of 30 and balance of 70; the dot in the last column
    // is its tick mark.
    EXPECT_TRUE(rowWith(QStringLiteral("|30|70|")).endsWith(QStringLiteral("|·")));
    // On an ordinary line the side without an amount holds a real zero, unlike the empty cells of
    // the framing rows.
    EXPECT_FALSE(rowWith(QStringLiteral("|50|0|120")).isEmpty()) << rows.join(u'\n').toStdString();
}

} // namespace
} // namespace talvo
