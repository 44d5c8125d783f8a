/*
 * Tests the in-place editor that data sheets and grids place over a cell, along with its buttons,
 * the lists and calendars it opens, and the picker windows. Two fixtures over in-memory tables
 * cover the two hosts: a sheet with three nodes and a grid with five fields. Modal dialogs block
 * the call that opens them, so a test first queues an action with whenModal and then presses the
 * button. Lookup lists and module windows are created by the framework, so the test classes
 * exchange data with the tests through statics and a global pointer. Services, hooks and user
 * rights are global too and are reset after use.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwLookUpList.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/util/fwServices.h"
#include "platform/dataset/core/DataSource.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwLookUpListPopup.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "platform/core/FormatDateTime.h"
#include "platform/dataset/core/MemTable.h"
#include "tests/framework/forms/ui/DataSheetTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/support/DeferredSteps.h"

using namespace talvo;
using dataset::FieldType;
using talvo::test::pressKey;
using talvo::test::SheetEditor;

namespace {

// The table that lists made from the class below read. It has to be set before such a list is
// opened and points at a table owned by a test, so it is cleared when that test ends.
dataset::MemTable *g_cities = nullptr;

// A lookup list over an in-memory table of cities, made by class name.
class TluCiudadesPrueba : public TfwLookUpList {
    Q_OBJECT
public:
    // Has to be invokable: Qt's meta-object system can create an object from its class description
    // just through constructors marked this way.
    Q_INVOKABLE explicit TluCiudadesPrueba(QObject *owner = nullptr)
        : TfwLookUpList(owner)
    {
    }
    // Binds the list to the table: Codigo is the value handed back on a choice and Nombre the text
    // that is shown.
    void PrepareList() override
    {
        TfwLookUpList::PrepareList();
        SetListDataSet(g_cities);
        SetKeyField(QStringLiteral("Codigo"));
        SetListField(QStringLiteral("Nombre"));
    }
    bool OpenList() override
    {
        g_cities->Open();
        return true;
    }
};

// A lookup window that hands back two keys at once and records what it was given.
class TkvFxBuscaDos : public TfwModuleForm {
public:
    using TfwModuleForm::TfwModuleForm;
    // Static because the framework creates the window, so the test has no instance to ask; the
    // values are still there after the window has closed.
    static inline QVariant givenKey;
    static inline QString givenMode;
    static inline int opened = 0;
    void PrepareShow() override
    {
        // The refusal check compares this count before and after, which shows that no window was
        // prepared at all.
        ++opened;
        givenKey = Link()->KeyValue;
        givenMode = Link()->Mode();
        Link()->ResultValue = QVariantList {QStringLiteral("a"), QStringLiteral("b")};
        // Closing waits for the next turn of the event loop because the window is still being
        // prepared here. With the window as context, the call is dropped if it goes away first.
        QTimer::singleShot(0, this, [this] { CloseWithResult(mrOk); });
    }
};

// Runs `action` on the modal dialog of class T once it shows.
template<class T> [[nodiscard]] test::DeferredContext whenModal(std::function<void(T *)> action)
{
    // The timer fires inside the dialog's own event loop, so this must be called before the dialog
    // opens. If the active modal widget is missing or of another type, the action is skipped. The
    // timer belongs to the returned context: the caller keeps it until the dialog is done, since
    // letting go of it cancels the step, and with it the action's references to locals.
    test::DeferredContext context = test::NewDeferredContext();
    QTimer::singleShot(0, context.get(), [action] {
        if (auto *d = qobject_cast<T *>(QApplication::activeModalWidget()))
            action(d);
    });
    return context;
}

class GridEditorSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cities.addFieldDef(QStringLiteral("Codigo"), dataset::FieldType::String, 5);
        cities.addFieldDef(QStringLiteral("Nombre"), dataset::FieldType::String, 30);
        cities.CreateTable();
        for (const auto &[code, name] : {std::pair {"VG", "Vigo"}, {"LU", "Lugo"}, {"OR", "Ourense"}}) {
            cities.Append();
            cities.FindField(QStringLiteral("Codigo"))->setAsString(QString::fromUtf8(code));
            cities.FindField(QStringLiteral("Nombre"))->setAsString(QString::fromUtf8(name));
            cities.Post();
        }
        // Set before the sheet exists, so any list the sheet's editor creates finds its table.
        g_cities = &cities;
        RegisterLookUpListClass(QStringLiteral("TluCiudadesPrueba"), &TluCiudadesPrueba::staticMetaObject);

        auto *layout = new QVBoxLayout(&host);
        sheet = new TfwDataSheet(&host);
        layout->addWidget(sheet);
        sheet->BeginUpdate();
        // The three nodes cover three ways to get a button: a lookup list class, a date type and a
        // module to search in.
        ciudad = sheet->AddNode(QStringLiteral("Ciudad"), QStringLiteral("Ciudad"), ntString);
        ciudad->LookupClass = QStringLiteral("TluCiudadesPrueba");
        fecha = sheet->AddNode(QStringLiteral("Fecha"), QStringLiteral("Fecha"), ntDate);
        cliente = sheet->AddNode(QStringLiteral("Cliente"), QStringLiteral("Cliente"), ntString);
        cliente->EditModule = QStringLiteral("FClientesWeb");
        sheet->EndUpdate();
        host.resize(400, 200);
        host.show();
        // The editor is placed over a visible cell, so the window has to be shown and laid out
        // before a node is selected.
        talvo::test::settle();
    }
    void TearDown() override
    {
        // Some tests replace the clock with a function of their own; it is reset here for those
        // that do and does no harm to the rest.
        ReplaceService(&TfwServices::gridEditorToday, {}, "gridEditorToday");
        g_cities = nullptr;
    }
    // Searches again on each call instead of keeping a pointer, so a test gets the editor that
    // exists now; null when there is none.
    TfwDBGridInplaceEdit *editor() const { return sheet->findChild<TfwDBGridInplaceEdit *>(); }

    talvo::test::ScratchErrorLog m_log;
    TfwScriptedMessages messages;
    dataset::MemTable cities;
    // Declared after the table, so the window and its sheet are destroyed before the table their
    // lists read.
    QWidget host;
    TfwDataSheet *sheet = nullptr;
    TfwDataSheetNode *ciudad = nullptr, *fecha = nullptr, *cliente = nullptr;
};

} // namespace

TEST_F(GridEditorSheetTest, NodeKindsGiveTheirButtons)
{
    sheet->SelectNode(ciudad);
    EXPECT_TRUE(editor()->HasListButton());
    EXPECT_FALSE(editor()->HasEllipsisButton());
    sheet->SelectNode(fecha); // a date without a hook gets the calendar
    EXPECT_FALSE(editor()->HasListButton());
    EXPECT_EQ(editor()->Buttons().action, TfwEllipsisAction::Calendar);
    sheet->SelectNode(cliente);
    EXPECT_EQ(editor()->Buttons().action, TfwEllipsisAction::LookupModule);
    // One button takes one button's width from the text.
    EXPECT_EQ(editor()->Buttons().areaWidth, EditorButtonWidth);
}

TEST_F(GridEditorSheetTest, ALookupClassListDropsFromTheEditorAndPicksTheKey)
{
    sheet->SelectNode(ciudad);
    QLineEdit *line = SheetEditor(*sheet);
    // Alt+Down is the keyboard way to drop the list, the same as pressing the list button.
    pressKey(line, Qt::Key_Down, Qt::AltModifier);
    TfwLookUpListPopup *popup = editor()->LookupPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(popup->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(popup->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    // The second condition allows for a platform where the test window isn't activated and no
    // widget has the focus.
    EXPECT_TRUE(line->hasFocus() || !QApplication::focusWidget()) << "the editor keeps the focus";
    // Keys typed in the editor search the list.
    talvo::test::typeText(line, QStringLiteral("lu"));
    // The typed "lu" finds LU, so the search ignores case.
    EXPECT_EQ(popup->List()->KeyValue(), QVariant(QStringLiteral("LU")));
    pressKey(line, Qt::Key_Return);
    EXPECT_FALSE(popup->isVisible());
    // Enter writes the key, LU, not the name Lugo that the list shows.
    EXPECT_EQ(ciudad->GetValue(), QVariant(QStringLiteral("LU")));
}

TEST_F(GridEditorSheetTest, ANodesLookupListIsFilteredByTheNodesValue)
{
    // The value is set before the node is selected and the list dropped, so that the list can
    // start from it.
    ciudad->SetValue(QStringLiteral("OR"));
    sheet->SelectNode(ciudad);
    QLineEdit *line = SheetEditor(*sheet);
    pressKey(line, Qt::Key_Down, Qt::AltModifier);
    TfwLookUpListPopup *popup = editor()->LookupPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->List()->GetFilterValue(), QVariant(QStringLiteral("OR")));
    pressKey(line, Qt::Key_Escape);
    EXPECT_FALSE(popup->isVisible());
    // Escape closes the list without choosing, so the value the node had is kept.
    EXPECT_EQ(ciudad->GetValue(), QVariant(QStringLiteral("OR")));
}

TEST_F(GridEditorSheetTest, TheCalendarOpensOnTodayForAnUnreadableTextAndWritesThePickedDate)
{
    const QDate today(2026, 12, 17);
    // A fixed day keeps the check independent of the date on which the test runs.
    ReplaceService(
        &TfwServices::gridEditorToday, [today] { return today; }, "gridEditorToday");
    sheet->SelectNode(fecha);
    QDate shown;
    // Queued ahead of the click below, which returns when the picker has been closed.
    const test::DeferredContext answering = whenModal<TfwPickDateForm>([&](TfwPickDateForm *picker) {
        shown = picker->GetDate();
        picker->SetDate(QDate(2026, 3, 5));
        picker->accept();
    });
    editor()->findChild<QToolButton *>(QStringLiteral("ellipsisButton"))->click();
    // The node holds no date yet, so the picker starts on the replaced "today".
    EXPECT_EQ(shown, today);
    EXPECT_EQ(SheetEditor(*sheet)->text(), QStringLiteral("05-03-2026"));

    // A readable text opens the calendar on it; Cancel changes nothing.
    const test::DeferredContext cancelling = whenModal<TfwPickDateForm>([&](TfwPickDateForm *picker) {
        shown = picker->GetDate();
        picker->reject();
    });
    // The direct call takes the same path as the button that was clicked above.
    editor()->ButtonClick();
    EXPECT_EQ(shown, QDate(2026, 3, 5));
    EXPECT_EQ(SheetEditor(*sheet)->text(), QStringLiteral("05-03-2026"));
}

TEST_F(GridEditorSheetTest, ACustomerLookupWithoutTheGenericFindWindowSaysSo)
{
    sheet->SelectNode(cliente);
    // F2 presses the ellipsis button. "FClientesWeb" isn't registered in this test, so the editor
    // reports the name instead of opening a window.
    pressKey(SheetEditor(*sheet), Qt::Key_F2);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("FClientesWeb")));
    // The flag must be down again after a failed lookup; it marks a popup in progress, and the
    // editor's exits count as such while it is up.
    EXPECT_FALSE(editor()->PopupRunning());
}

TEST_F(GridEditorSheetTest, ALookupModuleReturningTwoKeysWritesThemJoinedAndAppendsAfterAnOperator)
{
    RegisterModuleClass<TkvFxBuscaDos>(QStringLiteral("TkvFxBuscaDos"));
    QMainWindow *main = test::ShowTestMainWindow(QSize(800, 600));
    // Opening a module depends on the user's group; this one is let through, while "VENTAS" is
    // refused further down.
    CurrentUserRights().groupName = QStringLiteral("ADMIN");
    cliente->EditModule = QStringLiteral("TkvFxBuscaDos");
    struct Case {
        QString before;
        QVariant key;
        QString after;
    };
    // The window hands back the keys a and b, written as "a;b". An empty text is passed to it as a
    // null key. Text that ends in an operator, "x|", is kept and continued to "x|a;b", whereas a
    // finished value such as "Otro" is replaced.
    const Case cases[] = {
        {QString(), QVariant(), "a;b"},
        {"x|", QStringLiteral("x|"), "x|a;b"},
        {"Otro", QStringLiteral("Otro"), "a;b"},
    };
    for (const Case &c : cases) {
        sheet->SelectNode(cliente);
        cliente->SetValue(c.before);
        // The value was changed behind the editor's back after the node was selected, so the
        // editor has to reload it before it can pass it on.
        sheet->RefreshEditor();
        editor()->ButtonClick();
        EXPECT_EQ(TkvFxBuscaDos::givenMode, QStringLiteral("LOOKUP"));
        EXPECT_EQ(TkvFxBuscaDos::givenKey, c.key) << c.before.toStdString();
        EXPECT_EQ(cliente->GetValue(), QVariant(c.after)) << c.before.toStdString();
        EXPECT_FALSE(editor()->PopupRunning());
    }
    // Checked before the refusal below, which adds a message of its own.
    EXPECT_TRUE(messages.texts().isEmpty());

    // A user whose group may not open the module gets the refusal, and nothing opens.
    const int opened = TkvFxBuscaDos::opened;
    CurrentUserRights().groupName = QStringLiteral("VENTAS");
    SetModuleCatalogueLookup([](const QString &code) -> std::optional<TfwCatalogueEntry> {
        return TfwCatalogueEntry {code, QStringLiteral("Busca"), false};
    });
    sheet->SelectNode(cliente);
    pressKey(SheetEditor(*sheet), Qt::Key_F2);
    EXPECT_EQ(TkvFxBuscaDos::opened, opened);
    EXPECT_EQ(messages.texts().size(), 1);
    SetModuleCatalogueLookup(nullptr);
    // Rights, like the catalogue lookup, are global: what stays set here would change what later
    // tests may open.
    CurrentUserRights() = TfwUserRights();
    test::CloseTestMainWindow(main);
}

TEST_F(GridEditorSheetTest, TheSheetsRangeCalendarReplacesTheTextOfADateFilter)
{
    // A hook on the node takes precedence over the calendar that a date node has by itself, as the
    // action checked below shows.
    fecha->OnButtonClick = [this](TfwDataSheetNode *) { sheet->PickDate(); };
    fecha->SetText(QStringLiteral("05-03-2026"));
    sheet->SelectNode(fecha);
    EXPECT_EQ(editor()->Buttons().action, TfwEllipsisAction::ButtonEvent);
    QString shownFrom, shownTo;
    const test::DeferredContext answering = whenModal<TfwPickDateRangeForm>([&](TfwPickDateRangeForm *picker) {
        shownFrom = picker->FromEdit()->text();
        shownTo = picker->ToEdit()->text();
        picker->ToEdit()->setText(QStringLiteral("31-03-2026"));
        picker->accept();
    });
    editor()->ButtonClick();
    EXPECT_EQ(shownFrom, QStringLiteral("05-03-2026"));
    // A single date is read as a range that begins and ends on that day.
    EXPECT_EQ(shownTo, QStringLiteral("05-03-2026"));
    EXPECT_EQ(SheetEditor(*sheet)->text(), QStringLiteral("05-03-2026..31-03-2026"));
    // The picked range stands in the editor as an edit not yet written to the node.
    EXPECT_TRUE(sheet->EditPending());
}

namespace {

// A list whose creation notes whether the hourglass was showing.
class TluRelojPrueba : public TluCiudadesPrueba {
    Q_OBJECT
public:
    // Set by the constructor, because that is the moment under test: the cursor has already
    // changed back when DropDown returns. The test clears it first.
    static inline bool hourglassAtCreation = false;
    Q_INVOKABLE explicit TluRelojPrueba(QObject *owner = nullptr)
        : TluCiudadesPrueba(owner)
    {
        hourglassAtCreation = IsHourglassCursor();
    }
};

// Lines of a document in a framework grid, with annexed fields.
class GridEditorGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order of these calls gives the column numbers used with editAt: 0 Tipo, 1 Estado, 2
        // Numero, 3 Fecha, 4 Fijo.
        tipo = add<TfwSmallintField>("Tipo", FieldType::Smallint);
        estado = add<TfwStringField>("Estado", FieldType::String, 10);
        numero = add<TfwStringField>("Numero", FieldType::String, 10);
        fecha = add<TfwDateTimeField>("Fecha", FieldType::DateTime);
        fijo = add<TfwStringField>("Fijo", FieldType::String, 10);
        FieldAnnexOf(tipo)->GetEnumItems() = QStringList {"Venta", "Compra", "Traspaso"};
        FieldAnnexOf(estado)->GetEnumItems() = QStringList {"Abierto", "Cerrado"};
        // The field can be typed into while its row is new and is refused afterwards, unlike fijo,
        // which is read-only in both cases.
        FieldAnnexOf(numero)->EditRestriction = TfwEditRestriction::WhileInserting;
        fijo->setReadOnly(true);
        t.CreateTable();
        // A single posted row is enough for editAt, which works on row 0. Fecha and Fijo stay null
        // in it.
        t.Append();
        tipo->setValue(0);
        estado->setAsString(QStringLiteral("Abierto"));
        numero->setAsString(QStringLiteral("N1"));
        t.Post();
        source.setDataSet(&t);
        panel.resize(600, 300);
        panel.CreateGrid();
        panel.SetDataSource(&source);
        ApplyDefaultColumns(QString(), panel.Grid());
        panel.show();
        test::settle();
    }
    // Creates the field object and the matching table definition together, under the same name.
    // All calls have to come before CreateTable, which builds the table from the definitions.
    template<class F> F *add(const char *name, FieldType type, int size = 0)
    {
        auto *f = new F(&owner);
        f->setFieldName(QString::fromUtf8(name));
        f->setDataSet(&t);
        t.addFieldDef(QString::fromUtf8(name), type, size);
        return f;
    }
    // Opens the editor on the first row and returns it, or null if the cell gets none. The event
    // loop is settled so that the editor is in place. An editor already open keeps its old buttons
    // and mask, so tests close it or set up the field first.
    TfwDBGridInplaceEdit *editAt(int column)
    {
        TfwDBGrid *g = panel.Grid();
        g->setCurrentIndex(g->model()->index(0, column));
        g->ShowEditor();
        test::settle();
        return qobject_cast<TfwDBGridInplaceEdit *>(g->InplaceEditor());
    }
    // Chooses an item as a click would: CloseUp(true) accepts the current row, while false would
    // discard it. A failed ASSERT leaves just this helper, and the caller's checks then fail on
    // the unchanged value.
    void pick(TfwDBGridInplaceEdit *e, int item)
    {
        e->DropDown();
        ASSERT_TRUE(e->ItemList() && e->ItemList()->isVisible());
        e->ItemList()->setCurrentRow(item);
        e->CloseUp(true);
    }

    talvo::test::ScratchErrorLog m_log;
    TfwScriptedMessages messages;
    // Owns the field objects. Being declared before the table, it is destroyed after it; the panel
    // at the end of the list goes first of all.
    QObject owner;
    dataset::MemTable t;
    dataset::DataSource source;
    TfwGridPanel panel;
    dataset::Field *tipo, *estado, *numero, *fecha, *fijo;
};

} // namespace

TEST_F(GridEditorGridTest, CellsGetTheirAnnexesButtonsAndListChoicesWriteIndexOrText)
{
    TfwDBGridInplaceEdit *e = editAt(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->BoundField(), tipo);
    EXPECT_TRUE(e->HasListButton());
    // Item 2 is "Traspaso", but the numeric field stores its position in the list, 2, counted from
    // zero.
    pick(e, 2);
    EXPECT_EQ(tipo->Value(), QVariant(2)) << "a smallint takes the item's index";

    e = editAt(1);
    ASSERT_NE(e, nullptr);
    pick(e, 1);
    EXPECT_EQ(estado->Value(), QVariant(QStringLiteral("Cerrado"))) << "a text takes the item's text";

    // Enter with no item chosen writes an empty value.
    e->DropDown();
    // Row -1 means no current item in a QListWidget.
    e->ItemList()->setCurrentRow(-1);
    pressKey(e->LineEdit(), Qt::Key_Return);
    EXPECT_EQ(estado->Value(), QVariant(QString()));
    // The choice is written as an empty text, which is a value: the field is not set to null.
    EXPECT_FALSE(estado->IsNull());

    e = editAt(3);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Buttons().action, TfwEllipsisAction::Calendar);
}

TEST_F(GridEditorGridTest, AFieldEditableOnlyWhileInsertingRefusesTypingDeleteAndChoicesWhileEditing)
{
    TfwDBGridInplaceEdit *e = editAt(2);
    ASSERT_NE(e, nullptr);
    t.Edit();
    QLineEdit *line = e->LineEdit();
    // setText bypasses the key handling, so it puts a known text in the line without meeting the
    // restriction.
    line->setText(QStringLiteral("N1"));
    line->setCursorPosition(0);
    talvo::test::typeText(line, QStringLiteral("x"));
    pressKey(line, Qt::Key_Delete);
    EXPECT_EQ(line->text(), QStringLiteral("N1"));
    // The restriction also holds for values applied by code, as a list or a lookup does, not just
    // for keys.
    e->ApplyValue(QStringLiteral("N9"));
    EXPECT_EQ(numero->AsString(), QStringLiteral("N1"));
    t.Cancel();

    t.Append();
    e = editAt(2);
    ASSERT_NE(e, nullptr);
    // The same field now takes typed text, which ties the refusal above to the row's state and not
    // to the field itself.
    e->LineEdit()->clear();
    talvo::test::typeText(e->LineEdit(), QStringLiteral("N2"));
    EXPECT_EQ(e->LineEdit()->text(), QStringLiteral("N2"));
    t.Cancel();
}

TEST_F(GridEditorGridTest, AReadOnlyFieldRefusesTyping)
{
    // The grid opens no editor on it; one already open refuses the keys.
    EXPECT_EQ(editAt(4), nullptr);
    fijo->setReadOnly(false);
    TfwDBGridInplaceEdit *e = editAt(4);
    ASSERT_NE(e, nullptr);
    fijo->setReadOnly(true);
    QLineEdit *line = e->LineEdit();
    const QString before = line->text();
    talvo::test::typeText(line, QStringLiteral("abc"));
    pressKey(line, Qt::Key_Backspace);
    EXPECT_EQ(line->text(), before);
    // Refused keys must not start an edit either, otherwise the row would be left in edit state
    // without a change.
    EXPECT_EQ(t.State(), dataset::DataSetState::Browse);
}

TEST_F(GridEditorGridTest, F8CopiesTheValueOfTheRowAboveAndNothingOnTheFirstRow)
{
    TfwDBGridInplaceEdit *e = editAt(1);
    ASSERT_NE(e, nullptr);
    pressKey(e->LineEdit(), Qt::Key_F8);
    // There is no row above the first one, so the key must neither change the value nor start an
    // edit.
    EXPECT_EQ(t.State(), dataset::DataSetState::Browse);
    EXPECT_EQ(estado->AsString(), QStringLiteral("Abierto"));

    panel.Grid()->CloseEditor();
    t.Append();
    // Estado is left unset in the new row, so the text found in it later can have come just from
    // the row above.
    numero->setAsString(QStringLiteral("N2"));
    t.Post();
    TfwDBGrid *g = panel.Grid();
    // Written out because editAt goes to row 0 and this check needs the second one.
    g->setCurrentIndex(g->model()->index(1, 1));
    g->ShowEditor();
    test::settle();
    e = qobject_cast<TfwDBGridInplaceEdit *>(g->InplaceEditor());
    ASSERT_NE(e, nullptr);
    pressKey(e->LineEdit(), Qt::Key_F8);
    EXPECT_EQ(estado->AsString(), QStringLiteral("Abierto"));
    // The copied value has to appear in the open editor as well as in the field; an old text left
    // there would be written back on leaving the cell.
    EXPECT_EQ(e->LineEdit()->text(), QStringLiteral("Abierto"));
}

// Leaving the grid writes the editor's text to its field; the calendar
// opened from the editor is no leaving, so an unreadable text is not written
// then (it would only raise an error behind the calendar).
TEST_F(GridEditorGridTest, TheGridIgnoresItsEditorsExitWhileTheCalendarRuns)
{
    // This fixture has no TearDown, so the test puts the service back itself at its end.
    ReplaceService(
        &TfwServices::gridEditorToday, [] { return QDate(2026, 12, 17); }, "gridEditorToday");
    panel.activateWindow();
    test::settle();
    TfwDBGridInplaceEdit *e = editAt(3);
    ASSERT_NE(e, nullptr);
    e->LineEdit()->setFocus();
    test::settle();
    // "xx" is no date, so writing it to the field would raise an error. That makes a wrongly
    // handled exit show up as a message box.
    talvo::test::typeText(e->LineEdit(), QStringLiteral("xx"));
    ASSERT_EQ(t.State(), dataset::DataSetState::Edit);

    // Starts at -1 so that the 0 checked later also proves that the action ran.
    int boxesDuring = -1;
    bool editorDuring = false;
    const test::DeferredContext answering = whenModal<TfwPickDateForm>([&](TfwPickDateForm *picker) {
        // Moves the focus from the editor to the picker, which is what the grid could take for
        // leaving the cell.
        picker->activateWindow();
        picker->setFocus();
        test::settle();
        boxesDuring = int(messages.messages.size());
        // The editor must be the same object while the picker is open, as the picked date is
        // handed back through it.
        editorDuring = panel.Grid()->InplaceEditor() == e;
        picker->SetDate(QDate(2026, 3, 5));
        picker->accept();
    });
    e->PickDate();
    EXPECT_EQ(boxesDuring, 0) << messages.texts().join(u'\n').toStdString();
    EXPECT_TRUE(editorDuring);
    EXPECT_EQ(fecha->AsDateTime().date(), QDate(2026, 3, 5));

    // A real exit writes the typed text.
    panel.activateWindow();
    test::settle();
    e->LineEdit()->setFocus();
    e->LineEdit()->setText(QStringLiteral("06-03-2026"));
    // Any other widget will do to take the focus away; being a child of the panel, it is in the
    // same window.
    QLineEdit elsewhere(&panel);
    elsewhere.show();
    elsewhere.setFocus();
    test::settle();
    EXPECT_EQ(fecha->AsDateTime().date(), QDate(2026, 3, 6));

    // An unreadable text on leaving is refused with a box, not thrown through Qt.
    e->LineEdit()->setFocus();
    e->LineEdit()->setText(QStringLiteral("yy"));
    elsewhere.setFocus();
    test::settle();
    EXPECT_FALSE(messages.messages.isEmpty());
    // The refused text leaves the date from the previous exit in the field.
    EXPECT_EQ(fecha->AsDateTime().date(), QDate(2026, 3, 6));
    ReplaceService(&TfwServices::gridEditorToday, {}, "gridEditorToday");
    // The row is still being edited and the last text was refused, so the edit is dropped before
    // the fixture is taken down.
    t.Cancel();
}

TEST_F(GridEditorGridTest, LongTextsOpenTheTextWindowHookAndMasksReadInQtsSyntax)
{
    // Set before the editor is opened, which works out its buttons for the field it is placed on.
    FieldAnnexOf(numero)->TextEditorButton = true;
    dataset::Field *zoomed = nullptr;
    SetZoomTextHook([&](dataset::Field *f) { zoomed = f; });
    TfwDBGridInplaceEdit *e = editAt(2);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Buttons().action, TfwEllipsisAction::TextWindow);
    e->ButtonClick();
    EXPECT_EQ(zoomed, numero);
    // The hook is global and captures a local variable, so it is removed before that variable
    // ends.
    SetZoomTextHook(nullptr);

    // The new mask needs a new editor.
    panel.Grid()->CloseEditor();
    fecha->setEditMask(QStringLiteral("00/00/0000;1;_"));
    e = editAt(3);
    ASSERT_NE(e, nullptr);
    // The three parts become two: the middle "1" has no counterpart, and "_" stays as the blank
    // character. "0" turns into "9", since in a Qt mask "9" demands a digit and "0" merely permits
    // one, and the slash becomes the date separator, "-".
    EXPECT_EQ(e->LineEdit()->inputMask(), QStringLiteral("99-99-9999;_"));
}

// A column with an ellipsis hands the click to whoever set the grid's hook.
TEST_F(GridEditorGridTest, AnEllipsisColumnsButtonRunsTheGridsHook)
{
    TfwDBGrid *g = panel.Grid();
    // Puts a button on "Numero", a field that has none of its own, so the action can come just
    // from the column.
    g->ColumnAt(2)->setButtonStyle(TColumn::cbsEllipsis);
    int clicks = 0;
    g->OnEditButtonClick = [&] { ++clicks; };
    TfwDBGridInplaceEdit *e = editAt(2);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Buttons().action, TfwEllipsisAction::ColumnEvent);
    e->ButtonClick();
    EXPECT_EQ(clicks, 1);
    // Without a hook the click does nothing.
    g->OnEditButtonClick = nullptr;
    e->ButtonClick();
    EXPECT_EQ(clicks, 1);
}

// A cell that may not be changed opens no editor, unless its column has a
// button: then the editor opens to reach the button and refuses typing.
TEST_F(GridEditorGridTest, AButtonColumnOverAReadOnlyFieldStillReachesItsButton)
{
    TfwDBGrid *g = panel.Grid();
    // The same cell without a button, to show that the button alone makes the difference below.
    EXPECT_EQ(editAt(4), nullptr);
    g->ColumnAt(4)->setButtonStyle(TColumn::cbsEllipsis);
    int clicks = 0;
    g->OnEditButtonClick = [&] { ++clicks; };
    TfwDBGridInplaceEdit *e = editAt(4);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->HasEllipsisButton());
    e->ButtonClick();
    EXPECT_EQ(clicks, 1);
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(e->LineEdit(), &typed);
    EXPECT_EQ(e->LineEdit()->text(), QString());
    g->CloseEditor();
    EXPECT_EQ(t.State(), dataset::DataSetState::Browse);
    // The read-only field began as null; neither the refused key nor closing the editor may turn
    // that into an empty text.
    EXPECT_TRUE(fijo->IsNull());
    g->OnEditButtonClick = nullptr;
}

// A field whose annex has a button event (a calculated total opening a
// window, say) reaches its button though it may not be changed, and what the
// button raises is shown, not thrown through the event loop.
TEST_F(GridEditorGridTest, AFieldsButtonEventIsReachedOnAReadOnlyCellAndItsErrorShown)
{
    int clicks = 0;
    FieldAnnexOf(fijo)->OnButtonClick = [&clicks](TfwFieldAnnex &) {
        ++clicks;
        // The exception leaves the handler inside a key event, where Qt cannot pass it on, so it
        // has to be caught by the editor and shown. The single text in the message list proves
        // that.
        throw EfwDCError(QStringLiteral("Guarde la línea antes"));
    };
    TfwDBGridInplaceEdit *e = editAt(4);
    ASSERT_NE(e, nullptr) << "the button's cell opens its editor";
    EXPECT_TRUE(e->HasEllipsisButton());
    // Sent through the event system and not by calling ButtonClick, because the error has to be
    // caught on that path.
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QCoreApplication::sendEvent(e->LineEdit(), &f2);
    test::settle();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(messages.texts(), QStringList {QStringLiteral("Guarde la línea antes")});
    panel.Grid()->CloseEditor();
    FieldAnnexOf(fijo)->OnButtonClick = nullptr;
}

TEST_F(GridEditorGridTest, TheHourglassShowsWhileTheEditorCreatesAList)
{
    RegisterLookUpListClass(QStringLiteral("TluRelojPrueba"), &TluRelojPrueba::staticMetaObject);
    dataset::MemTable cities;
    cities.addFieldDef(QStringLiteral("Codigo"), dataset::FieldType::String, 5);
    cities.addFieldDef(QStringLiteral("Nombre"), dataset::FieldType::String, 30);
    cities.CreateTable();
    g_cities = &cities;
    // SetUp gave this field fixed items; they are removed so that the drop-down is built from the
    // list class.
    FieldAnnexOf(estado)->GetEnumItems().clear();
    FieldAnnexOf(estado)->LookupListClass = &TluRelojPrueba::staticMetaObject;
    TluRelojPrueba::hourglassAtCreation = false;
    TfwDBGridInplaceEdit *e = editAt(1);
    ASSERT_NE(e, nullptr);
    e->DropDown();
    EXPECT_TRUE(TluRelojPrueba::hourglassAtCreation);
    // The cursor must be back to normal once the list is shown, as the user now has to choose from
    // it.
    EXPECT_FALSE(IsHourglassCursor());
    e->CloseUp(false);
    // Points at a local table, and this fixture doesn't clear it.
    g_cities = nullptr;
}

TEST(DropDownWindow, NeverTakesTheFocusAndGoesAboveAndLeftAtTheScreensEdges)
{
    QLineEdit edit;
    edit.resize(100, 20);
    const QRect screen = edit.screen()->availableGeometry();
    // Near the lower right corner the popup of 200 by 120 fits neither below the editor nor to the
    // right of its left edge.
    edit.move(screen.right() - 60, screen.bottom() - 30);
    edit.show();
    test::settle();
    QWidget popup;
    MakeDropDownWindow(&popup);
    popup.resize(200, 120);
    ShowDropDown(&popup, &edit);
    test::settle();
    // The editor's real position is read after showing it, as the window system may place it
    // differently from what was asked.
    const QPoint editorAt = edit.mapToGlobal(QPoint(0, 0));
    // The right edges line up: the editor's x plus its width of 100, less the popup's 200, gives x
    // - 100. Upwards it moves by its own height, so its lower edge meets the editor's top.
    EXPECT_EQ(popup.pos(), QPoint(editorAt.x() - 100, editorAt.y() - 120));
    EXPECT_TRUE(popup.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(popup.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(popup.focusPolicy(), Qt::NoFocus);

    edit.move(screen.left() + 10, screen.top() + 10);
    test::settle();
    ShowDropDown(&popup, &edit);
    const QPoint below = edit.mapToGlobal(QPoint(0, 0));
    // With room on the screen the popup hangs from the left edge. It starts at 19, not at the
    // editor's height of 20, so the two overlap by one pixel.
    EXPECT_EQ(popup.pos(), QPoint(below.x(), below.y() + 19));
}

TEST(Pickers, RangePickerShowsAndReturnsRangeTexts)
{
    // The day passed in stands for today, so relative ranges can be checked: "last month" seen
    // from 17 December 2026 is 1 to 30 November.
    TfwPickDateRangeForm picker(nullptr, QDate(2026, 12, 17));
    picker.SetRangeText(QStringLiteral("Mes pasado"));
    EXPECT_EQ(picker.FromEdit()->text(), QStringLiteral("01-11-2026"));
    EXPECT_EQ(picker.ToEdit()->text(), QStringLiteral("30-11-2026"));
    EXPECT_EQ(picker.ToCalendar()->selectedDate(), QDate(2026, 11, 30));

    TfwPickDateRangeForm open(nullptr, QDate(2026, 12, 17));
    open.SetRangeText(QStringLiteral("05-03-2026.."));
    // An open end stays an empty field and is not filled with today or with the start date.
    EXPECT_EQ(open.ToEdit()->text(), QString());
    open.ToEdit()->setText(QStringLiteral("01-03-2026"));
    // An end before the start is returned as typed: the picker neither swaps the dates nor refuses
    // them.
    EXPECT_EQ(open.GetRangeText(), QStringLiteral("05-03-2026..01-03-2026"));
}

TEST(Pickers, TypedDatePickerTakesTheDateShortcuts)
{
    TfwPickDate2Form picker;
    picker.SetDate(QDate(2026, 3, 5));
    EXPECT_EQ(picker.DateEdit()->text(), QStringLiteral("05-03-2026"));
    picker.DateEdit()->setText(QStringLiteral("h"));
    // The shortcut "h" is turned into a date by this call, not while typing. It gives the real
    // current day, so the check uses the system date.
    picker.Reformat();
    EXPECT_EQ(picker.GetDate(), QDate::currentDate());
    picker.DropDown()->setDate(QDate(2026, 1, 2));
    // A date chosen in the drop-down replaces the text, here the one the shortcut left.
    EXPECT_EQ(picker.DateEdit()->text(), QStringLiteral("02-01-2026"));
    picker.DateEdit()->setText(QStringLiteral("no es fecha"));
    // Text that is no date raises an error, so the caller can't take it for an empty date.
    EXPECT_ANY_THROW(picker.GetDate());
}

TEST(Pickers, GoToRecordIsRegisteredByNameAndReturnsTheTrimmedKey)
{
    // Registration is explicit: the form can be found by its class name after this call.
    InstallGotoRecordForm();
    EXPECT_TRUE(IsModuleClassRegistered(QStringLiteral("TfwFormGotoRecord")));
    auto *form = new TfwFormGotoRecord;
    form->SetRecordID(QStringLiteral("A-12"));
    EXPECT_EQ(form->RecordEdit()->text(), QStringLiteral("A-12"));
    form->RecordEdit()->setText(QStringLiteral("  B-7 "));
    // Spaces around the key are cut when it is read, so a pasted "  B-7 " still finds its record.
    EXPECT_EQ(form->GetRecordID(), QStringLiteral("B-7"));
    delete form;
}

TEST(Pickers, NamePromptRefusesABlankNameWithItsMessage)
{
    TfwScriptedMessages messages;
    TfwFormDlgAskName prompt;
    // Three spaces count as blank, so the check can't be a plain test for an empty text.
    prompt.NewName = QStringLiteral("   ");
    const test::DeferredContext answering = whenModal<TfwFormDlgAskName>([](TfwFormDlgAskName *d) {
        d->accept(); // refused: stays open
        // The dialog is still there after the refused accept, so the same action can correct the
        // name and accept again. One message in total shows that the second attempt passed.
        d->NameEdit()->setText(QStringLiteral("Vista 1"));
        d->accept();
    });
    // Runs the dialog until the action above has closed it, then leaves the accepted text in
    // NewName.
    EXPECT_TRUE(prompt.Execute());
    EXPECT_EQ(prompt.NewName, QStringLiteral("Vista 1"));
    EXPECT_EQ(messages.texts(), QStringList {QStringLiteral("El Nombre no puede quedarse en blanco")});
}

#include "GridEditorTest.moc"
