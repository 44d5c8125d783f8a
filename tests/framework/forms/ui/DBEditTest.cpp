/*
 * Drives data-aware edits, labels, memos and images with key, mouse and focus events over
 * in-memory tables, then checks both the widget and the field behind it. For the DBEditTest cases,
 * SetUp makes a table of two records, a data source and five edits, and a test picks an edit by
 * its index. A test usually changes the annex of a field, calls BindFieldAnnex so that the edit
 * takes the change in, acts on the edit and compares field value, shown text and data set state.
 * Typing puts the data set into Edit before the field has the new value, so many tests end with
 * Cancel. Menus and counters local to a test are unhooked from the annex, and changed user rights
 * put back, before the test ends.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTimer>
#include <QMenu>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwLookUpList.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModuleDBForm.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwLookUpListPopup.h"
#include "framework/util/fwServices.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/DatabaseError.h"
#include "platform/dataset/core/MemTable.h"
#include "tests/framework/forms/ui/DataSheetTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

using namespace talvo;
using dataset::FieldType;
using talvo::test::pressKey;
using talvo::test::typeText;

namespace {

// Not owned: it points at a table on the stack of the test that drops the list, which sets it
// before the list opens and clears it before the table goes. OpenList dereferences it unchecked,
// so a test that really opens a list must set it first; one that looks only at the arrow button
// can leave it null.
dataset::MemTable *g_provincias = nullptr;

// A lookup list over an in-memory table of provinces, made from its class.
class TluProvinciasPrueba : public TfwLookUpList {
    Q_OBJECT
public:
    // Qt can make an object from a meta-object only through an invokable constructor, and the
    // annex and the list registry are given nothing but the staticMetaObject of this class.
    Q_INVOKABLE explicit TluProvinciasPrueba(QObject *owner = nullptr)
        : TfwLookUpList(owner)
    {
    }
    void PrepareList() override
    {
        // The base runs first so that the three settings below are applied on top of whatever it
        // prepares.
        TfwLookUpList::PrepareList();
        SetListDataSet(g_provincias);
        // The key is what ends in the edited field and the list field is what the user reads:
        // picking "Ourense" stores "OU".
        SetKeyField(QStringLiteral("Codigo"));
        SetListField(QStringLiteral("Nombre"));
    }
    bool OpenList() override
    {
        g_provincias->Open();
        return true;
    }
};

// A lookup window that answers with a fixed key and records what it was given.
class TkvFxBuscaNota : public TfwModuleForm {
public:
    using TfwModuleForm::TfwModuleForm;
    // Static because the tests never hold the form: it is made by its registered name and closes
    // itself. The values outlive a test, so the count is compared with one taken beforehand and
    // not with a fixed number.
    static inline QVariant givenKey;
    static inline QString givenMode;
    static inline int opened = 0;
    // Plays the user's part: it notes the key and mode handed over in the link, leaves an answer
    // there and arranges its own closing.
    void PrepareShow() override
    {
        ++opened;
        givenKey = Link()->KeyValue;
        givenMode = Link()->Mode();
        Link()->ResultValue = QStringLiteral("elegida");
        // The closing waits for the event loop, so it happens after PrepareShow has returned and
        // the form is up. Without it the opening would wait for a user. With the form as context,
        // the timer dies if the form goes first.
        QTimer::singleShot(0, this, [this] { CloseWithResult(mrOk); });
    }
};

// A data card over a small table, with one edit on its name.
class TkvFichaPrueba : public TfwModuleDBForm {
public:
    using TfwModuleDBForm::TfwModuleDBForm;
    // Builds the data and the edit when the form is created. The table belongs to the form and the
    // edit to its client area, so the test frees neither.
    void mfOnCreate() override
    {
        table = new dataset::MemTable(this);
        table->addFieldDef(QStringLiteral("Nombre"), dataset::FieldType::String, 40);
        table->CreateTable();
        for (int i = 1; i <= 3; ++i) {
            table->Append();
            table->FieldByName(QStringLiteral("Nombre"))->setValue(QStringLiteral("Cliente %1").arg(i));
            table->Post();
        }
        // The appends leave the cursor on the last record; the expected record numbers of the page
        // key test count from record 1.
        table->First();
        DataSets()->Add(table);
        // The edit below binds to MainSource, so the main data set is set before the edit looks
        // for its field.
        SetMainDataSet(table);
        auto *l = new QVBoxLayout(ClientArea());
        edit = new TfwDBEdit(ClientArea());
        edit->SetDataSource(MainSource());
        edit->SetDataField(QStringLiteral("Nombre"));
        l->addWidget(edit);
    }
    // Plain pointers for the test to reach into the form; they are valid until the form is freed.
    dataset::MemTable *table = nullptr;
    TfwDBEdit *edit = nullptr;
};

// A card with one edit per field of a document.
class DBEditTest : public ::testing::Test {
protected:
    // Sets up one field for each behaviour: an enumeration, a field editable only while inserting,
    // a date, a text with a window button and a read-only field. The annexes are filled before the
    // edits are bound, so the first binding already finds them.
    void SetUp() override
    {
        tipo = add<TfwSmallintField>("Tipo", FieldType::Smallint);
        numero = add<TfwStringField>("Numero", FieldType::String, 10);
        fecha = add<TfwDateTimeField>("Fecha", FieldType::DateTime);
        notas = add<TfwStringField>("Notas", FieldType::String, 40);
        fijo = add<TfwStringField>("Fijo", FieldType::String, 10);
        // GetEnumItems hands out the list itself, so assigning to the result replaces the items in
        // the annex, and clear() on it later removes them.
        FieldAnnexOf(tipo)->GetEnumItems() = QStringList {"Venta", "Compra"};
        FieldAnnexOf(numero)->EditRestriction = TfwEditRestriction::WhileInserting;
        FieldAnnexOf(notas)->TextEditorButton = true;
        // Set on the field itself and not in its annex: the edit then reports isReadOnly, which it
        // does not do for a mere edit restriction.
        fijo->setReadOnly(true);
        t.CreateTable();
        // Both records get 1 in Tipo and "nota" in Notas and differ in Numero, so a test can tell
        // them apart by N1 and N2. Fecha and Fijo stay null.
        for (const char *n : {"N1", "N2"}) {
            t.Append();
            tipo->setValue(1);
            numero->setAsString(QString::fromUtf8(n));
            notas->setAsString(QStringLiteral("nota"));
            t.Post();
        }
        // Tests rely on starting at N1, while the loop ends on N2.
        t.First();
        source.setDataSet(&t);
        auto *layout = new QVBoxLayout(&card);
        // This order gives the indexes used throughout: 0 Tipo, 1 Numero, 2 Fecha, 3 Notas, 4
        // Fijo. It is also the order in which Enter and the arrow keys move the focus, so a new
        // edit in the middle would break both.
        for (const char *name : {"Tipo", "Numero", "Fecha", "Notas", "Fijo"}) {
            auto *e = new TfwDBEdit(&card);
            // The object name matters: it is the text an edit shows while it has no field, such as
            // "edNumero".
            e->setObjectName(QStringLiteral("ed") + QString::fromUtf8(name));
            e->SetDataSource(&source);
            e->SetDataField(QString::fromUtf8(name));
            layout->addWidget(e);
            edits << e;
        }
        card.show();
        // Focus goes only to a widget of the active window, so without activation and the settling
        // after it the hasFocus checks could fail.
        card.activateWindow();
        test::settle();
    }
    // Makes a field object of the wanted class and a table column of the same name, tied together
    // by that name. Size stays 0 for types that need none. SetUp calls it before CreateTable, so
    // that the columns are defined by then.
    template<class F> F *add(const char *name, FieldType type, int size = 0)
    {
        auto *f = new F(&owner);
        f->setFieldName(QString::fromUtf8(name));
        f->setDataSet(&t);
        t.addFieldDef(QString::fromUtf8(name), type, size);
        return f;
    }
    // Moves the focus and lets the pending events run, so that the edit being left has written its
    // text and the new one is ready before the test goes on.
    void focus(TfwDBEdit *e)
    {
        e->setFocus();
        test::settle();
    }

    talvo::test::ScratchErrorLog m_log;
    TfwScriptedMessages messages;
    // Members are destroyed in reverse order: the card goes first with its edits, then the source,
    // the table and last this owner with the field objects. Moving the card above the source or
    // the table would leave edits bound to something already gone.
    QObject owner;
    dataset::MemTable t;
    dataset::DataSource source;
    QWidget card;
    QList<TfwDBEdit *> edits;
    // Kept as the base type, so a call special to one class needs a cast, as SetEnumText does on
    // tipo.
    dataset::Field *tipo, *numero, *fecha, *notas, *fijo;
};

} // namespace

// Reads the button layout of the five edits as SetUp left them, then changes two annexes and binds
// again, and last closes the table.
TEST_F(DBEditTest, TheAnnexGivesTheButtonsAndAnUnmodifiableFieldMakesTheEditReadOnly)
{
    struct Case {
        int edit;
        bool arrow, ellipsis;
        // Width in pixels taken at the right of the edit: 0 without buttons and 14 for one button.
        int area;
        bool date, textWindow, readOnly;
    };
    const Case cases[] = {
        {0, true, false, 14, false, false, false}, // enumeration
        {1, false, false, 0, false, false, false}, // restriction only
        {2, false, true, 14, true, false, false}, // date: calendar
        {3, false, true, 14, false, true, false}, // text window
        {4, false, false, 0, false, false, true}, // read-only field
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.edit);
        TfwDBEdit *e = edits[c.edit];
        EXPECT_EQ(e->Buttons().arrow, c.arrow);
        EXPECT_EQ(e->Buttons().ellipsis, c.ellipsis);
        EXPECT_EQ(e->Buttons().areaWidth, c.area);
        EXPECT_EQ(e->IsDateField(), c.date);
        EXPECT_EQ(e->IsTextWindowField(), c.textWindow);
        EXPECT_EQ(e->isReadOnly(), c.readOnly);
    }
    EXPECT_EQ(edits[0]->Items(), (QStringList {"Venta", "Compra"}));

    // A button event beside the list makes two buttons; a popup menu alone a corner.
    FieldAnnexOf(tipo)->OnButtonClick = [](TfwFieldAnnex &) {};
    QMenu menu;
    FieldAnnexOf(fecha)->PopupMenu = &menu;
    FieldAnnexOf(fecha)->OnButtonClick = nullptr;
    for (TfwDBEdit *e : edits)
        e->BindFieldAnnex();
    // Two buttons share 26 pixels, not twice 14.
    EXPECT_EQ(edits[0]->Buttons().areaWidth, 26);
    EXPECT_EQ(edits[0]->Buttons().count, 2);
    EXPECT_EQ(edits[2]->Buttons().cornerSign, true);
    EXPECT_EQ(edits[2]->Buttons().ellipsis, true); // the date still gets its calendar
    // The menu is local to this test, so the annex must let go of it before it is destroyed.
    FieldAnnexOf(fecha)->PopupMenu = nullptr;

    // Closing the data set unbinds everything; the edit then shows its name.
    t.Close();
    EXPECT_EQ(edits[4]->Buttons().areaWidth, 0);
    // The field itself is still read-only here; the edit drops the state because it is no longer
    // bound to it.
    EXPECT_FALSE(edits[4]->isReadOnly());
    EXPECT_EQ(edits[1]->text(), QStringLiteral("edNumero"));
}

TEST_F(DBEditTest, AnEditNamingNoFieldShowsItsNameAndIsTheFocusedDataAwareControl)
{
    auto *e = new TfwDBEdit(&card);
    e->SetDataSource(&source);
    // The table has no column of this name. That is not an error: the edit stays unbound, with a
    // null BoundField and its own name as text.
    e->SetDataField(QStringLiteral("NoExiste"));
    e->setObjectName(QStringLiteral("edNada"));
    EXPECT_EQ(e->text(), QStringLiteral("edNada"));
    EXPECT_EQ(e->BoundField(), nullptr);
    EXPECT_TRUE(e->inputMask().isEmpty());
    // The cast gives the address of the interface part of the edit, which is what
    // DataAwareControlOf returns and need not equal the address of the widget.
    EXPECT_EQ(DataAwareControlOf(edits[1]), static_cast<IfwDataAwareControl *>(edits[1]));
    EXPECT_EQ(ControlDataSet(edits[1]), &t);
}

TEST_F(DBEditTest, ShowsTheFieldAndFollowsTheRecord)
{
    EXPECT_EQ(edits[1]->text(), QStringLiteral("N1"));
    // Nothing is called on the edit: the move in the data set alone has to reach it through the
    // data source.
    t.Next();
    EXPECT_EQ(edits[1]->text(), QStringLiteral("N2"));
}

TEST_F(DBEditTest, EnterWritesTheTextAndMovesOnAsTab)
{
    focus(edits[3]);
    edits[3]->selectAll();
    typeText(edits[3], QStringLiteral("otra"));
    // The first typed character already puts the data set into Edit, but the field keeps "nota"
    // until the text is written, here by Enter.
    EXPECT_EQ(t.State(), dataset::DataSetState::Edit);
    EXPECT_EQ(notas->AsString(), QStringLiteral("nota"));
    pressKey(edits[3], Qt::Key_Return);
    test::settle();
    EXPECT_EQ(notas->AsString(), QStringLiteral("otra"));
    EXPECT_TRUE(edits[4]->hasFocus());
}

// Uses the date and text edits, next to each other in the order of the card: Down goes from 2 to 3
// and Up back to 2.
TEST_F(DBEditTest, ArrowKeysMoveBetweenControlsUnlessTurnedOff)
{
    focus(edits[2]);
    pressKey(edits[2], Qt::Key_Down);
    test::settle();
    EXPECT_TRUE(edits[3]->hasFocus());
    pressKey(edits[3], Qt::Key_Up);
    test::settle();
    EXPECT_TRUE(edits[2]->hasFocus());
    // The switch belongs to the single edit; with it off, Down leaves the focus where it is.
    edits[2]->ArrowKeysMove = false;
    pressKey(edits[2], Qt::Key_Down);
    test::settle();
    EXPECT_TRUE(edits[2]->hasFocus());
}

TEST_F(DBEditTest, AFieldEditableOnlyWhileInsertingRefusesTypingAndDeleteOnAnExistingRecord)
{
    TfwDBEdit *e = edits[1];
    focus(e);
    // With the caret in front of "N1", an accepted Delete would take the "N", so an unchanged text
    // shows the refusal.
    e->setCursorPosition(0);
    typeText(e, QStringLiteral("x"));
    pressKey(e, Qt::Key_Delete);
    pressKey(e, Qt::Key_Backspace);
    EXPECT_EQ(e->text(), QStringLiteral("N1"));
    // The refusal comes before the data set is touched: a refused key must not leave the record in
    // Edit.
    EXPECT_EQ(t.State(), dataset::DataSetState::Browse);

    // The same edit now stands on a record being inserted and takes the keys. The restriction is
    // checked against the state at the time, without a new binding.
    t.Append();
    test::settle();
    typeText(e, QStringLiteral("N3"));
    EXPECT_EQ(e->text(), QStringLiteral("N3"));
    pressKey(e, Qt::Key_Return);
    EXPECT_EQ(numero->AsString(), QStringLiteral("N3"));
    // The new record was never posted, so Cancel drops it whole.
    t.Cancel();
}

TEST_F(DBEditTest, AFailedWriteOnExitSelectsAllKeepsTheFocusAndReportsTheError)
{
    // The hook sees the new value through the field and throws to reject it. It is not taken off
    // again, since the fixture makes new fields for each test.
    notas->OnValidate = [](dataset::Field &f) {
        if (f.AsString() == QStringLiteral("mal"))
            throw dataset::DatabaseError(QStringLiteral("Valor no válido"));
    };
    TfwDBEdit *e = edits[3];
    focus(e);
    e->selectAll();
    typeText(e, QStringLiteral("mal"));
    // Asking for the focus elsewhere makes the edit write "mal". The write fails, so the focus
    // comes back with the text selected, ready to be typed over, and the field keeps "nota".
    edits[4]->setFocus();
    test::settle();
    EXPECT_TRUE(e->hasFocus());
    EXPECT_EQ(e->selectedText(), QStringLiteral("mal"));
    EXPECT_EQ(notas->AsString(), QStringLiteral("nota"));
    EXPECT_TRUE(messages.texts().join(u'\n').contains(QStringLiteral("Valor no válido")));

    // Escape drops the pending text.
    pressKey(e, Qt::Key_Escape);
    EXPECT_EQ(e->text(), QStringLiteral("nota"));
    // Typing had put the data set into Edit; Escape restored only the text.
    t.Cancel();
}

TEST_F(DBEditTest, DoubleClickPicksTheNextItemAndWrapsToTheFirst)
{
    // The field holds "nota" and the first step gives "Otra", so the current item is found without
    // regard to case. From there it goes on to "Ultima" and wraps round to "Nota".
    FieldAnnexOf(notas)->GetEnumItems() = QStringList {"Nota", "Otra", "Ultima"};
    TfwDBEdit *e = edits[3];
    e->BindFieldAnnex();
    for (const char *expected : {"Otra", "Ultima", "Nota"}) {
        // Calls the step itself, so no mouse event or position plays a part.
        e->SelectNextItem();
        EXPECT_EQ(notas->AsString(), QString::fromUtf8(expected));
        EXPECT_EQ(e->text(), QString::fromUtf8(expected));
    }
    // A text that is no item picks nothing.
    notas->setAsString(QStringLiteral("libre"));
    e->SelectNextItem();
    EXPECT_EQ(notas->AsString(), QStringLiteral("libre"));
    FieldAnnexOf(notas)->GetEnumItems().clear();
    t.Cancel();
}

// Tries three ways to open the module: Ctrl+Enter, F2 and the button. The first is made as a user
// who is refused, the other two with the group ADMIN.
TEST_F(DBEditTest, TheLookupModuleOpensOnlyPastThePermissionCheckAndWritesItsChoice)
{
    RegisterModuleClass<TkvFxBuscaNota>(QStringLiteral("TkvFxBuscaNota"));
    FieldAnnexOf(notas)->EditModule = QStringLiteral("TkvFxBuscaNota");
    edits[3]->BindFieldAnnex();
    EXPECT_TRUE(edits[3]->Buttons().ellipsis);
    EXPECT_EQ(edits[3]->LookupModule(), QStringLiteral("TkvFxBuscaNota"));
    QMainWindow *main = test::ShowTestMainWindow(QSize(800, 600));

    // A user whose group may not open the module gets the refusal, and nothing opens.
    CurrentUserRights().groupName = QStringLiteral("VENTAS");
    // Answers any code with an entry of that same code, so the check finds the module in the
    // catalogue without a database and the group VENTAS meets a refusal.
    SetModuleCatalogueLookup([](const QString &code) -> std::optional<TfwCatalogueEntry> {
        return TfwCatalogueEntry {code, QStringLiteral("Busca"), false};
    });
    // The counter is static and keeps its value between tests, so later checks count from here.
    const int opened = TkvFxBuscaNota::opened;
    focus(edits[3]);
    pressKey(edits[3], Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(TkvFxBuscaNota::opened, opened);
    // One message shows that Ctrl+Enter did reach the check; without it, an ignored key would look
    // the same as a refusal.
    EXPECT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(notas->AsString(), QStringLiteral("nota"));
    // The flag must be down after a refusal as well as after a finished window.
    EXPECT_FALSE(edits[3]->PopupRunning());
    // The lookup is shared by the whole program, so it is removed as soon as the refusal has been
    // checked.
    SetModuleCatalogueLookup(nullptr);

    CurrentUserRights().groupName = QStringLiteral("ADMIN");
    pressKey(edits[3], Qt::Key_F2);
    EXPECT_EQ(TkvFxBuscaNota::opened, opened + 1);
    // F2 has already written "elegida". Cancel brings "nota" back, and so the second opening is
    // given the key "nota" and its answer is again a visible change.
    t.Cancel();
    edits[3]->ButtonClick();
    EXPECT_EQ(TkvFxBuscaNota::opened, opened + 2);
    EXPECT_EQ(TkvFxBuscaNota::givenMode, QStringLiteral("LOOKUP"));
    EXPECT_EQ(TkvFxBuscaNota::givenKey, QVariant(QStringLiteral("nota")));
    EXPECT_EQ(notas->AsString(), QStringLiteral("elegida"));
    EXPECT_EQ(edits[3]->text(), QStringLiteral("elegida"));
    // The rights are global, so a later test would otherwise run as ADMIN.
    CurrentUserRights() = TfwUserRights();
    FieldAnnexOf(notas)->EditModule.clear();
    t.Cancel();
    test::CloseTestMainWindow(main);
}

// Puts a value text and a label on the same field: the first shows what the field holds, the
// second how the field is called.
TEST_F(DBEditTest, TextsAndFieldLabelsFollowTheirFieldAndShowTheirNameUnbound)
{
    numero->setDisplayLabel(QStringLiteral("Número"));
    TfwDBText text(&card);
    text.setObjectName(QStringLiteral("txNumero"));
    TfwDBFieldLabel label(&card);
    label.setObjectName(QStringLiteral("lbNumero"));
    // Neither has a data source yet, so setting the object name is enough to change the text.
    EXPECT_EQ(text.text(), QStringLiteral("txNumero"));
    EXPECT_EQ(label.text(), QStringLiteral("lbNumero"));
    // The label is also a TfwDBText, so both are bound through the base class.
    for (TfwDBText *c : {static_cast<TfwDBText *>(&text), static_cast<TfwDBText *>(&label)}) {
        c->SetDataSource(&source);
        c->SetDataField(QStringLiteral("Numero"));
    }
    EXPECT_EQ(text.text(), QStringLiteral("N1"));
    // The display label of the field with a colon added by the control; SetShowColon(false) gives
    // it back bare.
    EXPECT_EQ(label.text(), QStringLiteral("Número:"));
    label.SetShowColon(false);
    EXPECT_EQ(label.text(), QStringLiteral("Número"));
    t.Next();
    EXPECT_EQ(text.text(), QStringLiteral("N2"));
    t.Edit();
    numero->setAsString(QStringLiteral("N7"));
    // The value is not posted yet: the text follows the field during the edit and not just the
    // stored record.
    EXPECT_EQ(text.text(), QStringLiteral("N7"));
    t.Cancel();
    t.Close();
    EXPECT_EQ(text.text(), QStringLiteral("txNumero"));
    EXPECT_EQ(label.text(), QStringLiteral("lbNumero"));
}

// Needs a whole card opened as a module, because the page keys move the main record of the form
// around the edit. It therefore stands outside the fixture and sets up its own log, messages, main
// window and rights.
TEST(DBEditCard, PageKeysMoveTheCardsMainRecordAndSelectTheText)
{
    talvo::test::ScratchErrorLog log;
    TfwScriptedMessages messages;
    RegisterModuleClass<TkvFichaPrueba>(QStringLiteral("TkvFichaPrueba"));
    QMainWindow *main = test::ShowTestMainWindow(QSize(800, 600));
    CurrentUserRights().groupName = QStringLiteral("ADMIN");
    // The cast is unchecked and holds because the name was registered for this very class just
    // above.
    auto *form = static_cast<TkvFichaPrueba *>(OpenModule(QStringLiteral("TkvFichaPrueba")));
    ASSERT_NE(form, nullptr);
    test::settle();
    TfwDBEdit *e = form->edit;
    e->setFocus();
    test::settle();
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        int recNo;
    };
    // The cases form a chain, each starting where the one before ended: record 1 goes to 2, 3, 2,
    // 1 and 3. Changing their order changes the expected numbers.
    const Case cases[] = {
        {Qt::Key_PageDown, Qt::NoModifier, 2},
        {Qt::Key_PageDown, Qt::AltModifier, 3},
        {Qt::Key_PageUp, Qt::NoModifier, 2},
        {Qt::Key_Home, Qt::ControlModifier, 1},
        {Qt::Key_End, Qt::AltModifier, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        pressKey(e, c.key, c.mods);
        EXPECT_EQ(form->table->RecNo(), c.recNo);
        EXPECT_EQ(e->text(), QStringLiteral("Cliente %1").arg(c.recNo));
        // After a move the whole text is selected, so typing replaces the value of the new record.
        EXPECT_EQ(e->selectedText(), e->text());
    }
    // A plain Home stays a caret key.
    pressKey(e, Qt::Key_Home);
    EXPECT_EQ(form->table->RecNo(), 3);
    EXPECT_EQ(e->cursorPosition(), 0);
    // The edit's typed text goes into its record before the move.
    e->selectAll();
    typeText(e, QStringLiteral("Otro"));
    pressKey(e, Qt::Key_PageUp);
    EXPECT_EQ(form->table->RecNo(), 2);
    // PageUp went from record 3 to 2, so the table returns to the last record to see what was
    // written there.
    form->table->Last();
    EXPECT_EQ(form->table->FieldByName(QStringLiteral("Nombre"))->AsString(), QStringLiteral("Otro"));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    // The form goes before the rights are reset and the main window closes.
    form->Free();
    CurrentUserRights() = TfwUserRights();
    test::CloseTestMainWindow(main);
}

// Covers F2 on an edit with a button event, then F2 and F3 on one without any button.
TEST_F(DBEditTest, F2RunsTheButtonEventOrPutsTheCaretAtTheEndAndF3ClearsTheSelection)
{
    int clicks = 0;
    // The field is read-only, yet F2 still runs its event: a read-only edit keeps its button.
    FieldAnnexOf(fijo)->OnButtonClick = [&clicks](TfwFieldAnnex &) { ++clicks; };
    edits[4]->BindFieldAnnex();
    focus(edits[4]);
    pressKey(edits[4], Qt::Key_F2);
    EXPECT_EQ(clicks, 1);
    FieldAnnexOf(fijo)->OnButtonClick = nullptr;

    TfwDBEdit *e = edits[1];
    focus(e);
    e->setCursorPosition(0);
    pressKey(e, Qt::Key_F2);
    // "N1" has two characters, so the end is position 2. F3 below leaves the caret there too.
    EXPECT_EQ(e->cursorPosition(), 2);
    e->selectAll();
    pressKey(e, Qt::Key_F3);
    EXPECT_FALSE(e->hasSelectedText());
    EXPECT_EQ(e->cursorPosition(), 2);
}

TEST_F(DBEditTest, CtrlSpaceAndDoubleClickRunTheMenusDefaultItemAndTheSpaceIsDropped)
{
    QMenu menu;
    int runs = 0;
    QAction *other = menu.addAction(QStringLiteral("Otra"));
    QAction *def = menu.addAction(QStringLiteral("Por defecto"));
    QObject::connect(def, &QAction::triggered, [&runs] { ++runs; });
    // Adds 100 so that running the wrong item cannot be mistaken for running the right one more
    // than once.
    QObject::connect(other, &QAction::triggered, [&runs] { runs += 100; });
    menu.setDefaultAction(def);
    FieldAnnexOf(notas)->PopupMenu = &menu;
    TfwDBEdit *e = edits[3];
    e->BindFieldAnnex();
    focus(e);
    // With the caret at the end and nothing selected, a space that got through would show as "nota
    // ".
    e->end(false);
    pressKey(e, Qt::Key_Space, Qt::ControlModifier);
    // The plain space right after Ctrl+Space has to be swallowed by the edit; it must neither
    // change the text nor run the item again.
    pressKey(e, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(e->text(), QStringLiteral("nota"));
    // The point (5, 5) lies in the text, away from the buttons at the right, where a double click
    // would be ignored.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), e->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(e, &dbl);
    EXPECT_EQ(runs, 2);
    // A disabled default item does not run.
    def->setEnabled(false);
    e->ClickDefaultMenuItem();
    EXPECT_EQ(runs, 2);
    FieldAnnexOf(notas)->PopupMenu = nullptr;
    t.Cancel();
}

TEST_F(DBEditTest, TheDateButtonOpensTheCalendarOnTodayAndWritesThePickedDateUnderTheRestriction)
{
    const QDate today(2026, 12, 17);
    // Fixes the day the calendar starts on, so the check does not depend on the clock.
    ReplaceService(
        &TfwServices::gridEditorToday, [today] { return today; }, "gridEditorToday");
    QDate shown;
    QObject testScope;
    // ButtonClick does not return while the calendar is open, so the answer is queued beforehand
    // and runs in the event loop of the dialog. If no calendar is up, nothing is done and shown
    // stays an invalid date, which fails the check. testScope drops a timer still pending when the
    // test ends.
    QTimer::singleShot(0, &testScope, [&] {
        if (auto *picker = qobject_cast<TfwPickDateForm *>(QApplication::activeModalWidget())) {
            shown = picker->GetDate();
            picker->SetDate(QDate(2026, 3, 5));
            picker->accept();
        }
    });
    edits[2]->ButtonClick();
    // Fecha is null in both records, so the calendar has no date of its own and opens on today.
    EXPECT_EQ(shown, today);
    EXPECT_EQ(fecha->AsDateTime().date(), QDate(2026, 3, 5));
    EXPECT_FALSE(edits[2]->PopupRunning());

    // Under a restriction that forbids the change, the picked date is not written.
    t.Cancel();
    // Changed without a new BindFieldAnnex: the restriction is read from the annex when the date
    // is about to be written.
    FieldAnnexOf(fecha)->EditRestriction = TfwEditRestriction::Never;
    QTimer::singleShot(0, &testScope, [&] {
        if (auto *picker = qobject_cast<TfwPickDateForm *>(QApplication::activeModalWidget())) {
            picker->SetDate(QDate(2026, 4, 1));
            picker->accept();
        }
    });
    edits[2]->PickDate();
    EXPECT_TRUE(fecha->IsNull());
    FieldAnnexOf(fecha)->EditRestriction = TfwEditRestriction::Always;
    ReplaceService(&TfwServices::gridEditorToday, {}, "gridEditorToday");
}

// Checks first the size of the open list, then what a choice stores, and last the ways out that
// store nothing.
TEST_F(DBEditTest, TheListOfChoicesIsTwelveRowsHighAtMostAndStoresTheIndexOrTheText)
{
    struct Case {
        int items;
        int height;
    };
    // A row takes 11 pixels and the frame 4: three items give 3 * 11 + 4 = 37, and thirty are cut
    // to twelve rows, 12 * 11 + 4 = 136.
    for (const Case &c : {Case {30, 136}, Case {3, 37}}) {
        SCOPED_TRACE(c.items);
        QStringList items;
        for (int i = 0; i < c.items; ++i)
            items << QStringLiteral("Elemento %1").arg(i);
        FieldAnnexOf(notas)->GetEnumItems() = items;
        edits[3]->BindFieldAnnex();
        edits[3]->DropDown();
        ASSERT_NE(edits[3]->ItemList(), nullptr);
        EXPECT_TRUE(edits[3]->DroppedDown());
        EXPECT_EQ(edits[3]->ItemList()->height(), c.height);
        EXPECT_GE(edits[3]->ItemList()->width(), edits[3]->width());
        // False means closing without taking the current row. The list widget is kept and only
        // hidden, so it can still be asked afterwards.
        edits[3]->CloseUp(false);
        EXPECT_FALSE(edits[3]->ItemList()->isVisible());
    }
    FieldAnnexOf(notas)->GetEnumItems() = QStringList {"Nota", "Otra"};
    edits[3]->BindFieldAnnex();
    // The value 1 reads "Compra", so the leading bar only opens the list and makes no empty item
    // 0: Venta is 0 and Compra is 1.
    static_cast<TfwSmallintField *>(tipo)->SetEnumText(QStringLiteral("|Venta|Compra"));
    // Setting the source again makes the edit read its field anew and show the text just given.
    edits[0]->SetDataSource(&source);
    EXPECT_EQ(edits[0]->text(), QStringLiteral("Compra"));

    // A smallint field stores the index, a string field the text.
    struct Pick {
        int edit;
        QVariant stored;
    };
    // Edit 0 starts on row 1 (Compra) and Up leads to row 0, stored as the number 0. Edit 3 holds
    // "nota", starts on row 0 and Down leads to row 1, stored as "Otra".
    for (const Pick &p : {Pick {0, QVariant(0)}, Pick {3, QVariant(QStringLiteral("Otra"))}}) {
        SCOPED_TRACE(p.edit);
        TfwDBEdit *e = edits[p.edit];
        focus(e);
        pressKey(e, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(e->DroppedDown());
        // The list starts on the shown item and the arrows move it.
        EXPECT_EQ(e->ItemList()->currentRow(), p.edit == 0 ? 1 : 0);
        pressKey(e, p.edit == 0 ? Qt::Key_Up : Qt::Key_Down);
        pressKey(e, Qt::Key_Return);
        EXPECT_FALSE(e->DroppedDown());
        dataset::Field *f = e->BoundField();
        EXPECT_EQ(f->Value(), p.stored);
        EXPECT_EQ(e->selectedText(), e->text());
    }
    // Escape closes without writing; typing searches the list.
    TfwDBEdit *e = edits[3];
    // On an edit with a list F2 drops the list, although this one also has the button of the text
    // window.
    pressKey(e, Qt::Key_F2);
    ASSERT_TRUE(e->DroppedDown());
    typeText(e, QStringLiteral("n"));
    // The list opened on "Otra", row 1; typing "n" moves it to "Nota", row 0, again without regard
    // to case.
    EXPECT_EQ(e->ItemList()->currentRow(), 0);
    pressKey(e, Qt::Key_Escape);
    EXPECT_FALSE(e->DroppedDown());
    EXPECT_EQ(notas->AsString(), QStringLiteral("Otra"));
    FieldAnnexOf(notas)->GetEnumItems().clear();
    t.Cancel();
}

TEST_F(DBEditTest, AListUnderRestrictionTwoWritesNothingOnAnExistingRecord)
{
    // Numero carries the WhileInserting restriction from SetUp. The list may still be opened and
    // moved through, but neither choosing N9 nor stepping to the next item may change the field or
    // leave Browse.
    FieldAnnexOf(numero)->GetEnumItems() = QStringList {"N1", "N9"};
    TfwDBEdit *e = edits[1];
    e->BindFieldAnnex();
    focus(e);
    pressKey(e, Qt::Key_F2);
    pressKey(e, Qt::Key_Down);
    pressKey(e, Qt::Key_Return);
    e->SelectNextItem();
    EXPECT_EQ(numero->AsString(), QStringLiteral("N1"));
    EXPECT_EQ(t.State(), dataset::DataSetState::Browse);
    FieldAnnexOf(numero)->GetEnumItems().clear();
}

TEST_F(DBEditTest, AnEditNearTheBottomOfTheScreenDropsItsListAbove)
{
    const QRect screen = card.screen()->availableGeometry();
    // Leaves about ten pixels under the card, too few for a list of eight items to drop below the
    // last edit.
    card.move(screen.left() + 10, screen.bottom() - card.height() - 10);
    test::settle();
    TfwDBEdit *e = edits[4]; // the last edit, near the bottom
    FieldAnnexOf(fijo)->GetEnumItems() = QStringList {"A", "B", "C", "D", "E", "F", "G", "H"};
    // Lifts the read-only state from SetUp, so the edit is an ordinary one with a list.
    fijo->setReadOnly(false);
    e->BindFieldAnnex();
    e->DropDown();
    const QPoint at = e->mapToGlobal(QPoint(0, 0));
    ASSERT_TRUE(e->ItemList()->isVisible());
    // The list sits right on top of the edit: its height is taken off the top of the edit.
    EXPECT_EQ(e->ItemList()->pos(), QPoint(at.x(), at.y() - e->ItemList()->height()));
    e->CloseUp(false);

    card.move(screen.left() + 10, screen.top() + 10);
    test::settle();
    e->DropDown();
    const QPoint below = e->mapToGlobal(QPoint(0, 0));
    // Below, the list starts on the last pixel row of the edit, so the two frames share one line.
    EXPECT_EQ(e->ItemList()->pos(), QPoint(below.x(), below.y() + e->height() - 1));
    e->CloseUp(false);
    FieldAnnexOf(fijo)->GetEnumItems().clear();
}

// Follows one lookup list from its class to the stored key: the edit makes the list, a mouse press
// drops it, typing searches it and Enter writes the key.
TEST_F(DBEditTest, ALookupListClassDropsFromTheEditAndWritesThePickedKey)
{
    dataset::MemTable provinces;
    provinces.addFieldDef(QStringLiteral("Codigo"), FieldType::String, 5);
    provinces.addFieldDef(QStringLiteral("Nombre"), FieldType::String, 30);
    provinces.CreateTable();
    for (auto [code, name] : {std::pair {"LU", "Lugo"}, {"MA", "Málaga"}, {"OU", "Ourense"}}) {
        provinces.Append();
        provinces.FieldByName(QStringLiteral("Codigo"))->setAsString(QString::fromUtf8(code));
        provinces.FieldByName(QStringLiteral("Nombre"))->setAsString(QString::fromUtf8(name));
        provinces.Post();
    }
    // Must be set before the press below, since the list reads the pointer when it is prepared and
    // opened.
    g_provincias = &provinces;
    FieldAnnexOf(notas)->LookupListClass = &TluProvinciasPrueba::staticMetaObject;
    TfwDBEdit *e = edits[3];
    e->BindFieldAnnex();
    EXPECT_TRUE(e->Buttons().arrow);
    EXPECT_TRUE(e->Buttons().ellipsis); // the text window's
    focus(e);
    // A press on the arrow button drops the list.
    const QPoint arrow = e->ArrowButtonRect().center();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(arrow), e->mapToGlobal(QPointF(arrow)), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(e, &press);
    TfwLookUpListPopup *popup = e->LookupPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(e->DroppedDown());
    EXPECT_EQ(popup->List()->parent(), e) << "a list made from its class belongs to the edit";
    typeText(e, QStringLiteral("ou"));
    // The keys go to the edit and not to the popup, and the edit passes them on. "ou" finds the
    // row of "OU", so the search ignores case.
    EXPECT_EQ(popup->List()->KeyValue(), QVariant(QStringLiteral("OU")));
    pressKey(e, Qt::Key_Return);
    EXPECT_FALSE(popup->isVisible());
    // The field and the edit get the key "OU" and not the name "Ourense".
    EXPECT_EQ(notas->AsString(), QStringLiteral("OU"));
    EXPECT_EQ(e->text(), QStringLiteral("OU"));

    // Losing the focus closes the list without writing.
    pressKey(e, Qt::Key_F2);
    ASSERT_TRUE(e->DroppedDown());
    // Moves to another row first, so that a choice taken by mistake on losing the focus would
    // change the field.
    pressKey(e, Qt::Key_Down);
    edits[4]->setFocus();
    test::settle();
    EXPECT_FALSE(e->DroppedDown());
    EXPECT_EQ(notas->AsString(), QStringLiteral("OU"));
    // The class is taken off and the edit bound again while the table still exists; only then is
    // the pointer cleared, and the table goes at the end of the test.
    FieldAnnexOf(notas)->LookupListClass = nullptr;
    e->BindFieldAnnex();
    g_provincias = nullptr;
    t.Cancel();
}

// A list of another area is named by text and found in the list registry;
// an unregistered name offers no list.
TEST_F(DBEditTest, ALookupListNamedByTextIsFoundInTheRegistry)
{
    TfwDBEdit *e = edits[3];
    FieldAnnexOf(notas)->LookupListClassName = QStringLiteral("TluProvinciasSinRegistrar");
    e->BindFieldAnnex();
    EXPECT_FALSE(e->Buttons().arrow);
    // The registry name need not be the name of the class: the same class is found here under
    // another one.
    RegisterLookUpListClass(QStringLiteral("TluProvinciasPorNombre"), &TluProvinciasPrueba::staticMetaObject);
    FieldAnnexOf(notas)->LookupListClassName = QStringLiteral("TluProvinciasPorNombre");
    e->BindFieldAnnex();
    EXPECT_TRUE(e->Buttons().arrow);
    // With no name left the arrow goes again, so it depends on the annex as last bound and not on
    // a list found earlier.
    FieldAnnexOf(notas)->LookupListClassName.clear();
    e->BindFieldAnnex();
    EXPECT_FALSE(e->Buttons().arrow);
}

TEST_F(DBEditTest, TheEllipsisRunsOnReleaseOverItAndTheCornerSignPopsTheMenuBelow)
{
    int clicks = 0;
    FieldAnnexOf(notas)->OnButtonClick = [&clicks](TfwFieldAnnex &) { ++clicks; };
    TfwDBEdit *e = edits[3];
    e->BindFieldAnnex();
    const QPoint on = e->EllipsisButtonRect().center();
    // The last argument is the set of buttons still held after the event, so a release passes
    // NoButton while a press and a drag pass LeftButton.
    const auto mouse = [e](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent ev(type, QPointF(at), e->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(e, &ev);
    };
    mouse(QEvent::MouseButtonPress, on, Qt::LeftButton);
    EXPECT_TRUE(e->EllipsisPressed());
    // Released away from the button: nothing runs.
    mouse(QEvent::MouseMove, QPoint(2, 2), Qt::LeftButton);
    // Leaving the button with the mouse held lifts it, and the release then counts for nothing.
    // The event runs on release, so the user can still change their mind.
    EXPECT_FALSE(e->EllipsisPressed());
    mouse(QEvent::MouseButtonRelease, QPoint(2, 2), Qt::NoButton);
    EXPECT_EQ(clicks, 0);
    mouse(QEvent::MouseButtonPress, on, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, on, Qt::NoButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(e->EllipsisPressed());
    // A double click on the button is ignored.
    mouse(QEvent::MouseButtonDblClick, on, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    FieldAnnexOf(notas)->OnButtonClick = nullptr;

    QMenu menu;
    menu.addAction(QStringLiteral("Una"));
    FieldAnnexOf(fijo)->PopupMenu = &menu;
    edits[4]->BindFieldAnnex();
    // A menu without any other button takes just 5 pixels for the corner sign.
    EXPECT_EQ(edits[4]->Buttons().areaWidth, 5);
    mouse(QEvent::MouseButtonPress, on, Qt::LeftButton); // away from edit 4: no effect there
    // Two pixels from the right edge and near the top, inside the five-pixel strip of the corner
    // sign.
    const QPoint corner(edits[4]->width() - 2, 3);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(corner), edits[4]->mapToGlobal(QPointF(corner)), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edits[4], &press);
    test::settle();
    EXPECT_TRUE(menu.isVisible());
    // The menu opens on the last pixel row of the edit, as the dropped lists do.
    EXPECT_EQ(menu.pos().y(), edits[4]->mapToGlobal(QPoint(0, edits[4]->height() - 1)).y());
    menu.hide();
    // The menu is local, so the annex lets go of it while it still exists.
    FieldAnnexOf(fijo)->PopupMenu = nullptr;
    t.Cancel();
}

TEST_F(DBEditTest, TheFrameAndButtonsArePaintedOverTheEdit)
{
    FieldAnnexOf(notas)->GetEnumItems() = QStringList {"Nota"};
    TfwDBEdit *e = edits[3];
    e->BindFieldAnnex(); // list and text window: two buttons
    ASSERT_EQ(e->Buttons().count, 2);
    EXPECT_EQ(e->ArrowButtonRect().width() + e->EllipsisButtonRect().width(), 26);
    // QRect::right() is the last column inside the rectangle, hence width - 1: the ellipsis
    // touches the right edge and the arrow stands to its left.
    EXPECT_EQ(e->EllipsisButtonRect().right(), e->width() - 1);
    const QImage image = e->grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0), TfwDBEdit::FrameColor());
    EXPECT_EQ(image.pixelColor(e->width() / 2, e->height() - 1), TfwDBEdit::FrameColor());
    const QRect arrow = e->ArrowButtonRect();
    // One pixel in from the corner, past the edge of the button and clear of the arrow drawn in
    // the middle.
    EXPECT_EQ(image.pixelColor(arrow.left() + 1, arrow.top() + 1), QApplication::palette().color(QPalette::Button));
    // A frame of kind 6 is a dotted bottom line on the button face.
    e->SetBorderKind(6);
    const QImage dotted = e->grab().toImage();
    // Pixel 1 of the bottom row is painted and pixel 2 is not, which tells a dotted line from a
    // solid one. The unpainted corner shows that there is no line at the top.
    EXPECT_EQ(dotted.pixelColor(1, e->height() - 1), TfwDBEdit::FrameColor());
    EXPECT_NE(dotted.pixelColor(2, e->height() - 1), TfwDBEdit::FrameColor());
    EXPECT_NE(dotted.pixelColor(0, 0), TfwDBEdit::FrameColor());
    FieldAnnexOf(notas)->GetEnumItems().clear();
}

TEST_F(DBEditTest, TheFocusedEditIsPaleYellowAndAColourSetByTheProgramReturnsOutsideTheFocus)
{
    const QColor paleYellow(255, 255, 196);
    edits[1]->SetColor(Qt::cyan);
    // The edit does not have the focus, so the colour shows at once.
    EXPECT_EQ(edits[1]->palette().color(QPalette::Base), QColor(Qt::cyan));
    focus(edits[1]);
    EXPECT_EQ(edits[1]->palette().color(QPalette::Base), paleYellow);
    // Set while focused, the colour waits for the focus to go.
    edits[1]->SetColor(Qt::green);
    // The focus colour wins over the new one, but green is remembered and has replaced cyan when
    // the focus goes.
    EXPECT_EQ(edits[1]->palette().color(QPalette::Base), paleYellow);
    focus(edits[2]);
    EXPECT_EQ(edits[1]->palette().color(QPalette::Base), QColor(Qt::green));
}

TEST(DBEditMargins, TheTextMarginGrowsWithTheFontSizeAndStyle)
{
    struct Case {
        int points;
        bool bold;
        int margin;
    };
    // Regular type gives 2 at 8 points and then 3, 4 and 5 at 9, 13 and 17 points; bold adds one,
    // as the two cases at 8 points show.
    const Case cases[] = {{8, false, 2}, {8, true, 3}, {9, false, 3}, {13, false, 4}, {17, false, 5}, {21, true, 7}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.points);
        QFont f;
        f.setPointSize(c.points);
        f.setBold(c.bold);
        EXPECT_EQ(TfwDBEdit::TextMargin(f), c.margin);
    }
    // A single border keeps the whole client area for the text.
    TfwDBEdit edit;
    edit.SetBorderKind(5);
    EXPECT_EQ(edit.textMargins(), QMargins());
    edit.SetBorderKind(2);
    // The left margin is twice the text margin of the font in use, so it is derived here and not
    // written as a number that would change with the default font.
    EXPECT_EQ(edit.textMargins().left(), 2 * TfwDBEdit::TextMargin(edit.font()));
}

TEST_F(DBEditTest, APressOnAnotherControlClosesTheListWithoutAChoice)
{
    FieldAnnexOf(notas)->GetEnumItems() = QStringList {"Nota", "Otra"};
    TfwDBEdit *e = edits[3];
    e->BindFieldAnnex();
    focus(e);
    e->DropDown();
    ASSERT_TRUE(e->DroppedDown());
    // Makes "Otra" the current row, so that closing with a choice would show in the field.
    e->ItemList()->setCurrentRow(1);
    // A press inside the list keeps it.
    QMouseEvent inList(QEvent::MouseButtonPress, QPointF(2, 2), e->ItemList()->viewport()->mapToGlobal(QPointF(2, 2)),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(e->ItemList()->viewport(), &inList);
    EXPECT_TRUE(e->DroppedDown());
    QWidget other(&card);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), other.mapToGlobal(QPointF(1, 1)), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    // Sent to a plain widget that takes no focus, so the list has to close because of the press
    // itself and not because the edit lost the focus.
    QApplication::sendEvent(&other, &press);
    EXPECT_FALSE(e->DroppedDown());
    EXPECT_EQ(notas->AsString(), QStringLiteral("nota"));
    FieldAnnexOf(notas)->GetEnumItems().clear();
}

// In multi-line mode the text is edited in a widget of its own inside the edit, so the keys go to
// that widget while text and focus are also checked on the edit.
TEST_F(DBEditTest, AMultiLineEditMovesOnWithEnterUnlessItWantsReturns)
{
    TfwDBEdit *e = edits[3];
    e->SetMultiLine(true);
    TfwDBEditLines *lines = e->LinesEditor();
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->toPlainText(), QStringLiteral("nota"));
    focus(e);
    // Giving the focus to the edit passes it on to the lines editor.
    EXPECT_TRUE(lines->hasFocus());
    lines->moveCursor(QTextCursor::End);
    // Ctrl+Enter inserts a line break.
    pressKey(lines, Qt::Key_Return, Qt::ControlModifier);
    typeText(lines, QStringLiteral("dos"));
    EXPECT_EQ(e->EditText(), QStringLiteral("nota\ndos"));
    // Up moves within the text until the first line.
    pressKey(lines, Qt::Key_Up);
    EXPECT_TRUE(lines->hasFocus());
    // Enter without WantReturns writes and moves on.
    pressKey(lines, Qt::Key_Return);
    test::settle();
    // The line break is kept in the field as a single LF.
    EXPECT_EQ(notas->AsString(), QStringLiteral("nota\ndos"));
    EXPECT_TRUE(edits[4]->hasFocus());
    // Back in, with WantReturns Enter inserts the line break.
    e->WantReturns = true;
    focus(e);
    lines->moveCursor(QTextCursor::End);
    pressKey(lines, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(e->EditText(), QStringLiteral("nota\ndos\n"));
    EXPECT_TRUE(lines->hasFocus());
    // Down on the last line moves on.
    pressKey(lines, Qt::Key_Down);
    test::settle();
    EXPECT_TRUE(edits[4]->hasFocus());
    t.Cancel();

    // Under restriction 2 the text area refuses typing on an existing record.
    edits[1]->SetMultiLine(true);
    focus(edits[1]);
    typeText(edits[1]->LinesEditor(), QStringLiteral("x"));
    pressKey(edits[1]->LinesEditor(), Qt::Key_Delete);
    EXPECT_EQ(edits[1]->EditText(), QStringLiteral("N1"));
}

TEST_F(DBEditTest, TheKeypadPointIsTheDecimalSeparatorOnNumbersAndFormatShowsOutsideTheFocus)
{
    // Spanish settings give the decimal comma and the day-month-year dates expected below.
    setFormatSettings(FormatSettings::spanish());
    TfwDBEdit *e = edits[0];
    // Without its list the edit shows the number 1 itself and takes typed characters as a number.
    FieldAnnexOf(tipo)->GetEnumItems().clear();
    e->BindFieldAnnex();
    focus(e);
    e->end(false);
    pressKey(e, Qt::Key_Period, Qt::KeypadModifier, QStringLiteral("."));
    // The key carries a point, and the edit turns it into the comma because the field is a number
    // and the key comes from the keypad.
    EXPECT_EQ(e->text(), QStringLiteral("1,"));
    pressKey(e, Qt::Key_Escape);
    // On a text field the keypad point stays a point.
    focus(edits[3]);
    edits[3]->end(false);
    pressKey(edits[3], Qt::Key_Period, Qt::KeypadModifier, QStringLiteral("."));
    EXPECT_EQ(edits[3]->text(), QStringLiteral("nota."));
    pressKey(edits[3], Qt::Key_Escape);
    EXPECT_EQ(e->text(), QStringLiteral("1"));

    e->SetFormat(QStringLiteral("0.00"));
    // The point in the format stands for the decimal separator of the settings, so 1 is shown as
    // "1,00". The focus is on the text edit here, and so the format applies.
    EXPECT_EQ(e->text(), QStringLiteral("1,00"));
    edits[2]->SetFormat(QStringLiteral("yyyy"));
    t.Edit();
    fecha->setValue(QDateTime(QDate(2026, 3, 5), QTime()));
    EXPECT_EQ(edits[2]->text(), QStringLiteral("2026"));
    focus(edits[2]);
    // With the focus the edit shows the whole date and not just the year, so that the user edits
    // the full value.
    EXPECT_EQ(edits[2]->text(), QStringLiteral("05-03-2026"));
    // A mask of the edit replaces the field's.
    edits[1]->SetMask(QStringLiteral("L0;1;_"));
    EXPECT_FALSE(edits[1]->inputMask().isEmpty());
    t.Cancel();
}

TEST_F(DBEditTest, MemosAndImagesFollowTheirFieldAndAreTheFocusedDataAwareControl)
{
    TfwDBMemo memo(&card);
    memo.setObjectName(QStringLiteral("mmNotas"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("mmNotas"));
    memo.SetDataSource(&source);
    memo.SetDataField(QStringLiteral("Notas"));
    memo.show();
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("nota"));
    memo.setFocus();
    test::settle();
    EXPECT_EQ(ControlDataSet(DataAwareControlOf(&memo)), &t);
    memo.moveCursor(QTextCursor::End);
    pressKey(&memo, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    typeText(&memo, QStringLiteral("mas"));
    EXPECT_EQ(t.State(), dataset::DataSetState::Edit);
    // Leaving the memo is what writes its text to the field.
    edits[1]->setFocus();
    test::settle();
    // Stored line breaks are CR LF.
    EXPECT_EQ(notas->AsString(), QStringLiteral("nota\r\nmas"));
    t.Next();
    // This "nota" is that of the second record; the first now has two lines.
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("nota"));
    // A field that cannot change gives a read-only memo.
    memo.SetDataField(QStringLiteral("Fijo"));
    EXPECT_TRUE(memo.isReadOnly());

    dataset::MemTable pictures;
    pictures.addFieldDef(QStringLiteral("Foto"), FieldType::Blob);
    pictures.CreateTable();
    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    // One record with a real picture and one with bytes that are no picture, to see both outcomes.
    for (const QByteArray &bytes : {png, QByteArray("no es una imagen")}) {
        pictures.Append();
        pictures.FieldByName(QStringLiteral("Foto"))->setValue(bytes);
        pictures.Post();
    }
    pictures.First();
    dataset::DataSource pictureSource;
    pictureSource.setDataSet(&pictures);
    TfwDBImage image(&card);
    image.SetDataSource(&pictureSource);
    image.SetDataField(QStringLiteral("Foto"));
    ASSERT_TRUE(image.HasPicture());
    EXPECT_EQ(image.Picture().size(), QSize(4, 3));
    EXPECT_EQ(ControlDataSet(&image), &pictures);
    pictures.Next();
    // Bytes that cannot be read as an image count as no picture, without an error, and the picture
    // of the previous record does not stay.
    EXPECT_FALSE(image.HasPicture());
    t.Cancel();
}

TEST_F(DBEditTest, MemoKeysKeepTheAnnexRestrictionAndEscapeBringsTheFieldBack)
{
    TfwDBMemo memo(&card);
    memo.SetDataSource(&source);
    memo.show();
    memo.setFocus();
    test::settle();

    // A field only editable while inserting: typing, Enter and pasting change nothing.
    memo.SetDataField(QStringLiteral("Numero"));
    // The restriction of the annex does not make the memo read-only, unlike a read-only field;
    // each change has to be refused as it comes.
    EXPECT_FALSE(memo.isReadOnly());
    memo.moveCursor(QTextCursor::End);
    typeText(&memo, QStringLiteral("x"));
    pressKey(&memo, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::clipboard()->setText(QStringLiteral("pegado"));
    // Calls paste directly, so a refusal made only while handling keys would not be enough.
    memo.paste();
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("N1"));
    EXPECT_FALSE(memo.Modified());
    EXPECT_EQ(t.State(), dataset::DataSetState::Browse);

    // Escape over a change brings the field's text back and is consumed;
    // with nothing to undo it goes on to the window.
    memo.SetDataField(QStringLiteral("Notas"));
    memo.moveCursor(QTextCursor::End);
    typeText(&memo, QStringLiteral("!"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("nota!"));
    // pressKey tells whether the key was consumed. A consumed Escape stays in the memo, while the
    // second one, with nothing to undo, is left for the window.
    EXPECT_TRUE(pressKey(&memo, Qt::Key_Escape));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("nota"));
    EXPECT_FALSE(memo.Modified());
    EXPECT_FALSE(pressKey(&memo, Qt::Key_Escape));

    // Without WantReturns Enter is the window's: no line break, no change.
    memo.WantReturns = false;
    memo.moveCursor(QTextCursor::End);
    EXPECT_FALSE(pressKey(&memo, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("nota"));
    EXPECT_FALSE(memo.Modified());
    t.Cancel();
}

#include "DBEditTest.moc"
