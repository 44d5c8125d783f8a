// The journal-entry card, its duplicate dialog, the entry search and the
// model entries' windows offscreen.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "accounting/EntryEditing.h"
#include "accounting/dmLDGAsientos.h"
#include "accounting/dmLDGModelos.h"
#include "accounting/ui/AccountingArea.h"
#include "accounting/ui/kvLDG513.h"
#include "accounting/ui/kvLDG520.h"
#include "accounting/ui/kvLDG521.h"
#include "accounting/ui/kvLDG521D.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/SessionState.h"
#include "tests/masterdata/ui/MasterDataWindowTest.h"
#include "tests/support/DeferredSteps.h"
#include "tests/support/LedgerBuilders.h"

namespace talvo {
namespace {

// The first live window of the class (modal dialogs included).
template<class T> T *liveWindow()
{
    // allWidgets() also lists hidden widgets and in no set order, so the result is only definite
    // while a single T exists. DuplicateOpensACardThatAsksOnClosing has two cards open at once and
    // searches for the second one itself.
    for (QWidget *w : QApplication::allWidgets())
        if (auto *found = qobject_cast<T *>(w))
            return found;
    return nullptr;
}

// Fixture for the entry windows. Each test starts with fiscal year 2024 and two entries: number 4,
// balanced at 80 debit and 80 credit, and number 2, without lines. The expected numbers, totals
// and search rows in the tests rest on exactly these.
class EntryWindowsTest : public test::MasterDataWindowTest<EntryWindowsTest> {
protected:
    static void SetUpTestSuite()
    {
        // Runs once for the suite, before any test asks for a window by its class name.
        accounting::RegisterArea();
        OpenDatabase(QStringLiteral("ldg_entry_windows"));
    }
    void SetUp() override
    {
        test::MasterDataWindowTest<EntryWindowsTest>::SetUp();
        test::writeSmallChart(*s_db);
        test::writeFiscalYear(*s_db, {.year = 2024});
        // The database is opened once for the suite, so entries of an earlier test would still be
        // there. Exact lists such as "2", "4" need the journal emptied first.
        test::clearJournalEntries(*s_db);
        test::FxJournalEntry entry;
        entry.number = 4;
        entry.lines
            = {{.account = QStringLiteral("43000001"), .sign = QStringLiteral("D"), .amount = QStringLiteral("80")},
                {.account = QStringLiteral("57200001"), .sign = QStringLiteral("H"), .amount = QStringLiteral("80")}};
        test::writeJournalEntry(*s_db, entry);
        // Written after entry 4 although its number is lower, so a list that shows 2 first is not
        // simply in the order of writing.
        test::FxJournalEntry older;
        older.number = 2;
        test::writeJournalEntry(*s_db, older);
    }
    void TearDown() override
    {
        // The rights sit in the session state, which outlives the test. Without this reset the
        // last case of CommandsFollowTheEntryStateAndTheRight would leave its right granted to the
        // tests that follow.
        talvo::State().SetUserRights({});
        test::MasterDataWindowTest<EntryWindowsTest>::TearDown();
    }
};

TEST_F(EntryWindowsTest, CardOpensAnEntryWithItsLines)
{
    // The key is year, entry number and line number. The line may be left out, as other tests here
    // do with {2024, 4}.
    QPointer<TkvLDG521> w = open<TkvLDG521>(QStringLiteral("TkvLDG521"), QVariantList {2024, 4, 2});
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Asiento"));
    EXPECT_EQ(w->Editor()->Cab->Numero->AsInteger(), 4);
    EXPECT_EQ(w->Editor()->Lin->DataSet()->RecordCount(), 2);
    EXPECT_EQ(w->Editor()->Lin->Linea->AsInteger(), 2); // the line of the key
    // Only the D line counts towards the debit total: 80, not the 160 of both lines together.
    EXPECT_EQ(w->Editor()->Variables.TotalDebe, Currency::fromInt(80));
    w->close();
}

TEST_F(EntryWindowsTest, CardWithoutAKeyStartsANewDraft)
{
    QPointer<TkvLDG521> w = open<TkvLDG521>(QStringLiteral("TkvLDG521"));
    ASSERT_FALSE(w.isNull());
    // Insert state means that the header row has not been posted yet, which is why closing can
    // drop it without deleting anything.
    EXPECT_EQ(w->Editor()->Cab->DataSet()->State(), dataset::DataSetState::Insert);
    EXPECT_EQ(w->Editor()->Cab->Tipo->AsInteger(), 1);
    EXPECT_EQ(w->Editor()->Lin->DataSet()->RecordCount(), 0);
    w->close();
    // Closing drops the unsaved entry.
    EXPECT_EQ(test::journalEntryNumbers(*s_db), (QStringList {"2", "4"}));
}

TEST_F(EntryWindowsTest, CommandsFollowTheEntryStateAndTheRight)
{
    // State 0 makes entry 6 a draft, as opposed to entry 4, which counts as being in the journal.
    test::FxJournalEntry draft;
    draft.number = 6;
    draft.state = 0;
    test::writeJournalEntry(*s_db, draft);
    // Going back to draft takes both conditions: entry 4 with the right has it, entry 4 without
    // the right does not, and neither does draft 6, even with the right. The journal commands are
    // on for the draft and off for entry 4, whatever its right.
    const struct {
        int number;
        bool right;
        bool journalCommands; // Pasar al Diario, Insertar Linea...
        bool toDraft;
    } cases[] = {
        {6, true, true, false},
        {4, false, false, false},
        {4, true, false, true},
    };
    for (const auto &c : cases) {
        // The rights are set before the card is opened, so each case gets a new card under its own
        // rights.
        UserSessionRights rights;
        rights.restrictedAreaAccess = c.right;
        talvo::State().SetUserRights(rights);
        QPointer<TkvLDG521> w = open<TkvLDG521>(QStringLiteral("TkvLDG521"), QVariantList {2024, c.number});
        ASSERT_FALSE(w.isNull());
        for (const char *name : {"DiarioItem", "DiarioNuevoItem", "InsertarLineaItem", "VerFacturaItem"})
            EXPECT_EQ(w->Command(QString::fromLatin1(name))->isEnabled(), c.journalCommands) << c.number << name;
        EXPECT_EQ(w->Command(QStringLiteral("BorradorItem"))->isEnabled(), c.toDraft) << c.number << c.right;
        EXPECT_FALSE(w->Command(QStringLiteral("CancelarEfectoItem"))->isEnabled());
        EXPECT_EQ(w->Command(QStringLiteral("DiarioNuevoItem"))->shortcut(), QKeySequence(QStringLiteral("F4")));
        // The card need not have this action, so the pointer is tested before its shortcut is
        // looked at.
        if (w->actSaveAndClose) {
            EXPECT_TRUE(w->actSaveAndClose->shortcut().isEmpty());
        }
        w->close();
    }
}

TEST_F(EntryWindowsTest, DuplicateOpensACardThatAsksOnClosing)
{
    // The copy goes into this second year. Its counter stands at 8, so the copy must get number 9.
    test::writeFiscalYear(*s_db, {.year = 2025, .entryCounter = 8});
    QPointer<TkvLDG521> w = open<TkvLDG521>(QStringLiteral("TkvLDG521"), QVariantList {2024, 4});
    ASSERT_FALSE(w.isNull());
    const test::DeferredContext answering = test::NewDeferredContext();
    // DuplicateEntry does not return until its dialog is closed, so the answer has to be queued
    // beforehand. The timer fires inside the dialog's own event loop. Qt drops the call if the
    // context object is destroyed first.
    QTimer::singleShot(0, answering.get(), [] {
        TkvLDG521D *dialog = liveWindow<TkvLDG521D>();
        if (!dialog)
            return;
        // The new date decides the fiscal year of the copy: 1 March 2025 puts it in 2025, although
        // the original belongs to 2024.
        dialog->SetNuevaFecha(QDate(2025, 3, 1));
        dialog->SetNuevoImporte(Currency::fromInt(200));
        dialog->CloseWithResult(mrOk);
    });
    w->DuplicateEntry();
    // Each item reads line|account|sign|amount. The new amount replaces the 80 on both lines, so
    // the copy still balances at 200.
    EXPECT_EQ(test::journalEntryLines(*s_db, 2025, 9), (QStringList {"1|43000001|D|200.00", "2|57200001|H|200.00"}));

    // The copy opens in a second card of the same class. The original is excluded by its address,
    // as a search by class alone could return either of them.
    QPointer<TkvLDG521> copy;
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *card = qobject_cast<TkvLDG521 *>(widget); card && card != w.data())
            copy = card;
    ASSERT_FALSE(copy.isNull());
    EXPECT_TRUE(copy->FromDuplicate);
    EXPECT_EQ(copy->Editor()->Cab->Numero->AsInteger(), 9);
    // The answer is queued before close() because closing a duplicated entry puts the question
    // while close() is still running. With No the entry stays a draft, which the second message
    // tells the user.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    copy->close();
    EXPECT_EQ(boxes.texts(),
        (QStringList {QStringLiteral("¿Desea pasar el asiento al Diario?"),
            QStringLiteral("El asiento se ha guardado en el borrador!")}));
    w->close();
}

TEST_F(EntryWindowsTest, SearchFindsByLineFieldsAndReturnsTheKey)
{
    // The search is created without being shown, because it has to run through ShowModuleModal to
    // give back a result. It is held by a plain pointer, so the test frees it at the end.
    auto *w = static_cast<TkvLDG520 *>(CreateModule(QStringLiteral("TkvLDG520")));
    const test::DeferredContext choosing = test::NewDeferredContext();
    QStringList shown;
    // Runs inside the event loop of ShowModuleModal further down. That call returns only after
    // this has closed the window, so shown is filled by the time it is compared.
    QTimer::singleShot(0, choosing.get(), [guard = QPointer<TkvLDG520>(w), &shown] {
        if (!guard)
            return;
        guard->RunQuery();
        TfwQuery *q = guard->RunMaker()->GetQuery();
        for (q->First(); !q->Eof(); q->Next())
            shown << q->FieldByName(QStringLiteral("Numero"))->AsString() + u'/'
                    + q->FieldByName(QStringLiteral("Linea"))->AsString() + u'/'
                    + q->FieldByName(QStringLiteral("Titulo"))->AsString();
        q->Last();
        guard->RowChosen();
        // If choosing the row did not close the search, it is cancelled here. ShowModuleModal then
        // returns and the test fails on the result instead of waiting for ever.
        if (guard->ModalResult() != mrOk)
            guard->CloseWithResult(mrCancel);
    });
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Buscar Asientos"));
    EXPECT_EQ(w->ShowModuleModal(), mrOk);
    // The entry without lines shows once, with empty line columns.
    EXPECT_EQ(shown, (QStringList {"2//", "4/1/Cuenta 43000001", "4/2/Cuenta 57200001"}));
    // The result has the same year, entry, line form that the card takes as its key.
    EXPECT_EQ(w->Link()->ResultValue.toList(), (QVariantList {2024, 4, 2}));
    w->Free();
}

TEST_F(EntryWindowsTest, ModelListCountsLinesAndTheLinesWindowNumbersThem)
{
    // Model 2 is written before model 1, yet the list must show Venta (1) ahead of Compra (2): it
    // goes by the number, not by the order of writing.
    test::writeModelEntries(*s_db,
        {{2, QStringLiteral("Compra")},
            {1, QStringLiteral("Venta"),
                {{.line = 10000, .account = QStringLiteral("43"), .sign = 1},
                    {.line = 20000, .account = QStringLiteral("70000001"), .sign = 2}}}});
    QPointer<TkvLDG513> m = open<TkvLDG513>(QStringLiteral("TkvLDG513"));
    ASSERT_FALSE(m.isNull());
    EXPECT_EQ(m->ModuleCaption(), QStringLiteral("Asientos Modelo  (Tabla común para todas las empresas)"));
    EXPECT_EQ(
        test::ColumnValues(m->Models()->DataSet(), QStringLiteral("Descripcion")), (QStringList {"Venta", "Compra"}));
    EXPECT_EQ(
        test::ColumnValues(m->Models()->DataSet(), QStringLiteral("CALLineas")).first(), QStringLiteral("2 Líneas"));
    m->close();

    // The key of the lines window is the number of the model, here 1 (Venta).
    QPointer<TkvLDG513L> l = open<TkvLDG513L>(QStringLiteral("TkvLDG513L"), QVariantList {1});
    ASSERT_FALSE(l.isNull());
    EXPECT_EQ(l->ModuleCaption(), QStringLiteral("Lineas Asiento Modelo"));
    TdcLDGModelosAsientoLin *lines = l->Lines();
    EXPECT_EQ(lines->DataSet()->RecordCount(), 2);
    lines->DataSet()->Last();
    // An appended line is numbered 10000 after the last one: 20000 + 10000 = 30000. The gaps leave
    // room for later insertions.
    lines->DataSet()->Append();
    EXPECT_EQ(lines->Linea->AsInteger(), 30000);
    // The dot is filled with zeros up to eight digits: 57, five zeros and 1 give 57000001.
    lines->Cuenta->setText(QStringLiteral("57.1"));
    EXPECT_EQ(lines->Cuenta->AsString(), QStringLiteral("57000001"));
    // Without a dot the text is stored as typed. A model line may therefore hold a short account
    // such as 57, like the 43 of its first line.
    lines->Cuenta->setText(QStringLiteral("57"));
    EXPECT_EQ(lines->Cuenta->AsString(), QStringLiteral("57"));
    lines->Signo->setAsInteger(2);
    lines->DataSet()->Post();
    // Before the second line: halfway between the first two.
    lines->DataSet()->First();
    lines->DataSet()->Next();
    l->InsertLineBefore();
    EXPECT_EQ(lines->Linea->AsInteger(), 15000);
    EXPECT_EQ(
        test::modelLines(*s_db, 1), (QStringList {"10000|43|1|", "15000||0|", "20000|70000001|2|", "30000|57|2|"}));
    l->close();
}

TEST_F(EntryWindowsTest, ModelListExportsAndImportsAfterConfirming)
{
    test::writeModelEntries(*s_db,
        {{1, QStringLiteral("Venta"),
            {{.line = 10000, .account = QStringLiteral("43"), .sign = 1, .formula = QStringLiteral("FraTotal")}}}});
    const QString file = m_dir.filePath(QStringLiteral("modelos.txt"));
    QPointer<TkvLDG513> m = open<TkvLDG513>(QStringLiteral("TkvLDG513"));
    ASSERT_FALSE(m.isNull());
    // The file name is queued first, because ExportModels asks for it while it runs.
    boxes.answer(TfwScriptedMessages::file(file));
    m->ExportModels();
    // An assertion rather than an expectation, as first() on an empty list is not allowed.
    ASSERT_EQ(boxes.fileRequests.size(), 1);
    EXPECT_EQ(boxes.fileRequests.first().defaultExt, QStringLiteral("txt"));
    EXPECT_EQ(boxes.fileRequests.first().filter, QStringLiteral("(*.txt)|*.txt"));

    // With the table emptied, whatever the list shows after an import can only have come from the
    // file.
    test::writeModelEntries(*s_db, {});
    // Answered No: nothing is imported, the list is read again.
    boxes.answer({TfwScriptedMessages::file(file), TfwScriptedMessages::result(mrNo)});
    m->ImportModels();
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("¿Confirma la Importación?"));
    EXPECT_EQ(m->Models()->DataSet()->RecordCount(), 0);
    boxes.answer({TfwScriptedMessages::file(file), TfwScriptedMessages::result(mrYes)});
    m->ImportModels();
    EXPECT_EQ(test::ColumnValues(m->Models()->DataSet(), QStringLiteral("Descripcion")), QStringList {"Venta"});
    // The formula has to survive the way out to the file and back, along with line, account and
    // sign.
    EXPECT_EQ(test::modelLines(*s_db, 1), QStringList {"10000|43|1|FraTotal"});
    m->close();
}

TEST_F(EntryWindowsTest, ExpressionEditorInsertsAndChecks)
{
    auto *e = static_cast<TLDG513E *>(CreateModule(QStringLiteral("TLDG513E")));
    EXPECT_EQ(e->ModuleCaption(), QStringLiteral("Generador de Expresiones"));
    EXPECT_EQ(e->Groups()->count(), 5);
    EXPECT_EQ(e->Groups()->item(0)->text(), QStringLiteral("Variables Asiento"));
    // The three parts depend on each other: the chosen group fills the names, and the chosen name
    // fills the description. The rows are therefore selected in this order.
    e->Groups()->setCurrentRow(0);
    EXPECT_GT(e->Names()->count(), 0);
    e->Names()->setCurrentRow(0);
    EXPECT_FALSE(e->Description()->text().isEmpty());

    e->SetFormula(QStringLiteral("AstDebeAstHaber"));
    QTextCursor cursor = e->Expression()->textCursor();
    // AstDebe has seven letters, so position 7 lies exactly between the two names.
    cursor.setPosition(7);
    // textCursor() returns a copy, so the moved cursor takes effect only when it is set back on
    // the editor.
    e->Expression()->setTextCursor(cursor);
    e->InsertText(QStringLiteral("+"));
    EXPECT_EQ(e->Formula(), QStringLiteral("AstDebe + AstHaber"));
    // The operator is put in with a space on either side. Position 9 is just behind the plus sign:
    // seven letters, one space and the sign itself; the second space follows the cursor.
    EXPECT_EQ(e->Expression()->textCursor().position(), 9);

    // Checked with every variable 0: a division by a base fails.
    e->SetFormula(QStringLiteral("5 / FraTotalBases"));
    EXPECT_FALSE(e->Accept());
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().startsWith(QStringLiteral("Error indefinido.")))
        << boxes.texts().first().toStdString();
    // A refused formula leaves the modal result unset, so the editor is not closed and the text
    // can be corrected.
    EXPECT_EQ(e->ModalResult(), mrNone);
    e->Free();
}

// A new entry selects the text of the edit box in focus, so that typing
// replaces the default shown there.
TEST_F(EntryWindowsTest, NewEntrySelectsTheFocusedText)
{
    QPointer<TkvLDG521> w = open<TkvLDG521>(QStringLiteral("TkvLDG521"), QVariantList {2024, 4});
    ASSERT_FALSE(w.isNull());
    // The date box is found by the field it shows. All boxes are deselected on the way, so a
    // selection seen later must come from the new entry.
    TfwDBEdit *date = nullptr;
    for (TfwDBEdit *edit : w->findChildren<TfwDBEdit *>()) {
        edit->deselect();
        if (edit->DataField().compare(QLatin1String("Fecha"), Qt::CaseInsensitive) == 0)
            date = edit;
    }
    ASSERT_NE(date, nullptr);
    // Focus has to be in the box before the command runs, since the selection goes to the box in
    // focus at that time.
    date->setFocus();
    w->Editor()->Remembered.Fecha = QDate(2024, 3, 5); // the date a new entry gets
    w->Command(QStringLiteral("NuevoAsientoItem"))->trigger();
    EXPECT_EQ(w->Editor()->Cab->DataSet()->State(), dataset::DataSetState::Insert);
    QCoreApplication::processEvents(); // the selection follows the values shown
    // Asked of the window instead of the application, because focusWidget() also answers when the
    // window is not the active one. The box is looked up again rather than assumed to be the date.
    auto *focused = qobject_cast<TfwDBEdit *>(w->focusWidget());
    ASSERT_NE(focused, nullptr);
    // An empty box would pass the next check without proof, as its selected text is empty too.
    EXPECT_FALSE(focused->text().isEmpty()) << focused->DataField().toStdString();
    EXPECT_EQ(focused->selectedText(), focused->text()) << focused->DataField().toStdString();
    EXPECT_EQ(date->text(), QStringLiteral("05-03-2024"));
    w->close();
}

// ---- the lines grid driven by the keyboard

// Keys reach the grid's open in-place editor when there is one, else the grid.
QWidget *keyTarget(TfwDBGrid *grid)
{
    // The in-place editor is either a line edit itself or a widget with one inside. The keys must
    // go to the line edit in both cases; with any other editor they go to the grid.
    if (QWidget *editor = grid->InplaceEditor()) {
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            return line;
        if (auto *line = editor->findChild<QLineEdit *>())
            return line;
    }
    return grid;
}

void typeInto(TfwDBGrid *grid, const QString &text)
{
    // The target is looked up again for every character, because the first key may open the editor
    // that the next ones belong to. toLatin1() gives 0 for characters outside Latin-1, so the text
    // has to stay within it.
    for (const QChar c : text)
        QTest::keyClick(keyTarget(grid), c.toLatin1());
}

void press(TfwDBGrid *grid, Qt::Key key)
{
    QTest::keyClick(keyTarget(grid), key);
}

QString selectedFieldName(TfwDBGrid *grid)
{
    dataset::Field *field = grid->SelectedField();
    // No selected column gives an empty name, so a comparison fails in the ordinary way instead of
    // reading through a null pointer.
    return field ? field->FieldName() : QString();
}

// Fixture for the lines grid. It keeps the card in m_card, so that TearDown can close it even when
// a test stops halfway, and it replaces the account search with one that records what was
// searched.
class EntryGridTest : public EntryWindowsTest {
protected:
    // A draft entry 6 with a debit and a credit line, open in its card with
    // a new line appended by Down on the last row.
    TkvLDG521 *openDraftWithNewLine(const QString &debit, const QString &credit)
    {
        test::FxJournalEntry draft;
        draft.number = 6;
        draft.state = 0;
        draft.lines = {{.account = QStringLiteral("43000001"), .sign = QStringLiteral("D"), .amount = debit},
            {.account = QStringLiteral("57200001"), .sign = QStringLiteral("H"), .amount = credit}};
        test::writeJournalEntry(*s_db, draft);
        m_card = open<TkvLDG521>(QStringLiteral("TkvLDG521"), QVariantList {2024, 6});
        // The fatal assertions of GoogleTest work only in functions returning void, so a failed
        // opening is passed on as null and each caller asserts it.
        if (m_card.isNull())
            return nullptr;
        TpcEdicionAsientos *e = m_card->Editor();
        // Takes the place of the search window: the text is noted and the prepared answer returned
        // at once. An empty searchAnswer stands for a search the user cancelled.
        e->SearchSubaccount = [this](const QString &text) {
            searches << text;
            return searchAnswer;
        };
        TfwDBGrid *grid = m_card->LinesGrid();
        grid->setFocus();
        e->Lin->DataSet()->Last();
        press(grid, Qt::Key_Down);
        return m_card;
    }
    void TearDown() override
    {
        // The QPointer is null when the card has been destroyed, or when the test opened one on
        // its own, as JournalEntryRefusesTheSignKeys does. A card still there holds a draft, and
        // closing it asks a question; hence the No.
        if (m_card) {
            boxes.answer(TfwScriptedMessages::result(mrNo));
            m_card->close();
        }
        EntryWindowsTest::TearDown();
    }
    QPointer<TkvLDG521> m_card;
    QStringList searches;
    std::optional<QString> searchAnswer;
};

TEST_F(EntryGridTest, AccountCellTexts)
{
    TkvLDG521 *w = openDraftWithNewLine(QStringLiteral("150"), QStringLiteral("100"));
    ASSERT_NE(w, nullptr);
    TpcEdicionAsientos *e = w->Editor();
    TfwDBGrid *grid = w->LinesGrid();
    ASSERT_EQ(e->Lin->State(), dataset::DataSetState::Insert);
    EXPECT_EQ(e->Lin->Linea->AsInteger(), 10002); // the last line + 10000
    EXPECT_EQ(selectedFieldName(grid), QStringLiteral("Cuenta"));
    // The cases build on each other and must stay in this order. "43.1" gives a full account
    // without a search, "." repeats it, "43" goes to the search and takes its answer 57200001, and
    // the cancelled search for "40" leaves that same account standing.
    const struct {
        const char *typed;
        std::optional<QString> answer;
        const char *stored;
        QStringList searched;
    } cases[] = {
        {"43.1", std::nullopt, "43000001", {}}, {".", std::nullopt, "43000001", {}}, // the last account typed
        {"43", QStringLiteral("57200001"), "57200001", {QStringLiteral("43")}},
        {"40", std::nullopt, "57200001", {QStringLiteral("40")}}, // a cancelled search changes nothing
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        searches.clear();
        searchAnswer = c.answer;
        // Tab has moved the cursor out of the account column in the case before, so the column is
        // selected anew.
        grid->SetSelectedField(e->Lin->Cuenta);
        grid->ShowEditor();
        // The cell already holds the account of the previous case; uncleared, the typed text would
        // mix with it.
        if (auto *line = qobject_cast<QLineEdit *>(keyTarget(grid)))
            line->clear();
        typeInto(grid, QString::fromLatin1(c.typed));
        press(grid, Qt::Key_Tab);
        EXPECT_EQ(e->Lin->Cuenta->AsString(), QString::fromLatin1(c.stored));
        EXPECT_EQ(searches, c.searched);
    }
    // Enter on the empty account cell of the next line repeats the account
    // and the amount typed last.
    grid->SetSelectedField(e->Lin->Signo);
    typeInto(grid, QStringLiteral("H"));
    // The sign key moves the cursor on by itself; no Tab is pressed here.
    EXPECT_EQ(selectedFieldName(grid), QStringLiteral("CALHaber")); // the debit column is skipped
    typeInto(grid, QStringLiteral("30"));
    press(grid, Qt::Key_Tab);
    EXPECT_EQ(e->Lin->Importe->AsCurrency(), Currency::fromInt(30));
    e->PostLine();
    e->Lin->DataSet()->Last();
    press(grid, Qt::Key_Down);
    ASSERT_EQ(e->Lin->State(), dataset::DataSetState::Insert);
    // The line posted before has number 10002, so the next is 10002 + 10000 = 20002.
    EXPECT_EQ(e->Lin->Linea->AsInteger(), 20002);
    press(grid, Qt::Key_Return);
    EXPECT_EQ(e->Lin->Cuenta->AsString(), QStringLiteral("57200001"));
    EXPECT_EQ(e->Lin->Importe->AsCurrency(), Currency::fromInt(30));
    EXPECT_EQ(selectedFieldName(grid), QStringLiteral("Signo"));
}

TEST_F(EntryGridTest, BalanceKeyInTheSignColumn)
{
    // The new line takes what is missing on the lighter side. Debit 150 against credit 100 needs
    // 50 on H, the reverse needs 50 on D, and a balanced entry gets a D line of 0.
    const struct {
        const char *debit;
        const char *credit;
        const char *line; // Linea|Cuenta|Signo|Importe of the new line
    } cases[] = {
        {"150", "100", "10002|40000001|H|50.00"},
        {"100", "150", "10002|40000001|D|50.00"},
        {"100", "100", "10002|40000001|D|0.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        TkvLDG521 *w = openDraftWithNewLine(QString::fromLatin1(c.debit), QString::fromLatin1(c.credit));
        ASSERT_NE(w, nullptr);
        TpcEdicionAsientos *e = w->Editor();
        TfwDBGrid *grid = w->LinesGrid();
        typeInto(grid, QStringLiteral("40000001"));
        press(grid, Qt::Key_Tab);
        ASSERT_EQ(selectedFieldName(grid), QStringLiteral("Signo"));
        typeInto(grid, QStringLiteral("c"));
        // Read from the database, so the key must also have posted the line. value(2) is the third
        // line and gives an empty text if there is none, which fails the comparison without a
        // crash.
        EXPECT_EQ(test::journalEntryLines(*s_db, 2024, 6).value(2), QString::fromLatin1(c.line));
        EXPECT_EQ(e->Variables.Diferencia, Currency());
        // The cursor went down: a new line follows the balanced one.
        EXPECT_EQ(e->Lin->State(), dataset::DataSetState::Insert);
        EXPECT_EQ(e->Lin->Linea->AsInteger(), 20002);
        // Each round writes draft 6 anew, so the card is closed, its question answered with No,
        // and the journal cleared before the next one.
        boxes.answer(TfwScriptedMessages::result(mrNo));
        w->close();
        test::clearJournalEntries(*s_db);
    }
}

TEST_F(EntryGridTest, DebitTypedOnACreditLine)
{
    TkvLDG521 *w = openDraftWithNewLine(QStringLiteral("100"), QStringLiteral("100"));
    ASSERT_NE(w, nullptr);
    TpcEdicionAsientos *e = w->Editor();
    TfwDBGrid *grid = w->LinesGrid();
    press(grid, Qt::Key_Escape); // the new line goes
    e->Lin->DataSet()->Last(); // the credit line of 100
    ASSERT_EQ(e->Lin->Signo->AsString(), QStringLiteral("H"));
    grid->SetSelectedField(e->Lin->CALDebe);
    EXPECT_EQ(e->Lin->CALDebe->DisplayText(), QString());
    // Typing in the debit column turns the whole line: the sign changes from H to D and the credit
    // column empties, while the amount stays 100.
    typeInto(grid, QStringLiteral("100"));
    press(grid, Qt::Key_Tab);
    EXPECT_EQ(e->Lin->Signo->AsString(), QStringLiteral("D"));
    EXPECT_EQ(e->Lin->Importe->AsCurrency(), Currency::fromInt(100));
    EXPECT_EQ(e->Lin->CALHaber->DisplayText(), QString());
    EXPECT_EQ(e->Lin->CALDebe->DisplayText(), QStringLiteral("100,00"));
    // The turned line joins the first one on the debit side: 100 + 100 = 200.
    EXPECT_EQ(e->Variables.TotalDebe, Currency::fromInt(200));
    // The credit column of a debit line is skipped.
    EXPECT_EQ(selectedFieldName(grid), QStringLiteral("Concepto"));
    // "." in the concept repeats the concept typed last.
    e->Remembered.Concepto = QStringLiteral("Cobro factura");
    typeInto(grid, QStringLiteral("."));
    press(grid, Qt::Key_Tab);
    EXPECT_EQ(e->Lin->Concepto->AsString(), QStringLiteral("Cobro factura"));
}

// The account typed into a new line names it and gives it its concept; a
// code missing from the chart is refused and the cell stays empty.
TEST_F(EntryGridTest, TypedAccountNamesTheLine)
{
    TkvLDG521 *w = openDraftWithNewLine(QStringLiteral("100"), QStringLiteral("100"));
    ASSERT_NE(w, nullptr);
    TpcEdicionAsientos *e = w->Editor();
    TfwDBGrid *grid = w->LinesGrid();
    ASSERT_EQ(e->Lin->State(), dataset::DataSetState::Insert);
    // Spelled out this is 43000009, an account the small chart does not hold. The message must
    // name the full code, not the short form typed.
    typeInto(grid, QStringLiteral("43.9"));
    press(grid, Qt::Key_Tab);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().contains(QStringLiteral("43000009"))) << boxes.texts().first().toStdString();
    EXPECT_TRUE(e->Lin->Cuenta->AsString().isEmpty());

    grid->SetSelectedField(e->Lin->Cuenta);
    grid->ShowEditor();
    if (auto *line = qobject_cast<QLineEdit *>(keyTarget(grid)))
        line->clear();
    typeInto(grid, QStringLiteral("43.1"));
    press(grid, Qt::Key_Tab);
    EXPECT_EQ(e->Lin->Cuenta->AsString(), QStringLiteral("43000001"));
    EXPECT_EQ(e->Variables.CuentaTitulo, QStringLiteral("Cuenta 43000001"));
    EXPECT_EQ(e->Lin->Concepto->AsString(), QStringLiteral("Cuenta 43000001")); // the entry balances
    // The draft itself has 100 on the debit side of this account. Only the 80 of entry 4 appear,
    // so lines of a draft are not counted in the account's totals.
    EXPECT_EQ(e->Variables.CuentaDebe, Currency::fromInt(80)); // entry 4 is in the journal
}

// With the lines sorted by the user, a new line still follows the last one
// by number, and the grid's sort goes.
TEST_F(EntryGridTest, SortedLinesGetTheNewLineAfterTheLast)
{
    TkvLDG521 *w = openDraftWithNewLine(QStringLiteral("100"), QStringLiteral("100"));
    ASSERT_NE(w, nullptr);
    TpcEdicionAsientos *e = w->Editor();
    TfwDBGrid *grid = w->LinesGrid();
    press(grid, Qt::Key_Escape); // the new line goes
    TColumn *account = nullptr;
    // The column is found through its field, so the test does not depend on the order of the
    // columns.
    for (int i = 0; i < grid->ColumnCount(); ++i)
        if (grid->ColumnField(grid->ColumnAt(i)) == e->Lin->Cuenta)
            account = grid->ColumnAt(i);
    ASSERT_NE(account, nullptr);
    grid->Sort(account, 2); // 57200001 (line 2) first
    ASSERT_EQ(grid->SortColumn(), account);
    e->Lin->DataSet()->Last();
    ASSERT_EQ(e->Lin->Linea->AsInteger(), 1);
    press(grid, Qt::Key_Down);
    ASSERT_EQ(e->Lin->State(), dataset::DataSetState::Insert);
    EXPECT_EQ(e->Lin->Linea->AsInteger(), 10002);
    EXPECT_EQ(grid->SortColumn(), nullptr);
    // The sort has to go from the data set as well as from the grid, or the lines would keep the
    // user's order with no column marked for it.
    EXPECT_TRUE(e->Lin->DataSet()->Sort().isEmpty());
}

TEST_F(EntryGridTest, JournalEntryRefusesTheSignKeys)
{
    QPointer<TkvLDG521> w = open<TkvLDG521>(QStringLiteral("TkvLDG521"), QVariantList {2024, 4});
    ASSERT_FALSE(w.isNull());
    TfwDBGrid *grid = w->LinesGrid();
    grid->setFocus();
    grid->SetSelectedField(w->Editor()->Lin->Signo);
    // On a draft this key would turn the line to H. Here the sign must stay D and the data set in
    // Browse, so not even an edit is begun.
    typeInto(grid, QStringLiteral("h"));
    EXPECT_EQ(w->Editor()->Lin->Signo->AsString(), QStringLiteral("D"));
    EXPECT_EQ(w->Editor()->Lin->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(test::journalEntryLines(*s_db, 2024, 4).value(0), QStringLiteral("1|43000001|D|80.00"));
    w->close();
}

TEST_F(EntryGridTest, LinesMenuRepeatsTheGridsPopupMenu)
{
    TkvLDG521 *w = openDraftWithNewLine(QStringLiteral("100"), QStringLiteral("100"));
    ASSERT_NE(w, nullptr);
    auto *gridMenu = w->findChild<QMenu *>(QStringLiteral("MenuLineas"));
    ASSERT_NE(gridMenu, nullptr);
    QStringList gridItems;
    for (QAction *a : gridMenu->actions())
        gridItems << a->text();
    EXPECT_EQ(gridItems, (QStringList {"Ficha", "Extracto", "Cartera"}));
    EXPECT_EQ(gridMenu->defaultAction()->text(), QStringLiteral("Extracto"));
    QStringList copied;
    // The copies in the window's own menu are recognised by the ending of their object names, and
    // must have the same texts in the same order.
    for (QAction *a : w->Actions())
        if (a->objectName().endsWith(QStringLiteral("LineaItemCopia")))
            copied << a->text();
    EXPECT_EQ(copied, gridItems);
    // The copy runs the grid item: "Ficha" of a line without account opens nothing.
    w->Editor()->Lin->Cuenta->Clear();
    w->Command(QStringLiteral("FichaLineaItemCopia"))->trigger();
    EXPECT_TRUE(boxes.messages.isEmpty());
}

} // namespace
} // namespace talvo
