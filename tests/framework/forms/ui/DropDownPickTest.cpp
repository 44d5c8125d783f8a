#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "framework/data/fwFields.h"
#include "framework/data/fwLookUpList.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwLookUpListPopup.h"
#include "framework/forms/ui/fwPickers.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/MemTable.h"
#include "tests/framework/forms/ui/DataSheetTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/support/DeferredSteps.h"

// Every drop-down of the editors (a lookup list, a list of choices) takes
// the row the user picks, by mouse and by keyboard, on a card's edit and on
// a grid's in-place editor alike; Escape closes it and changes nothing.

using namespace talvo;
using dataset::FieldType;
using talvo::test::pressKey;

namespace {

dataset::MemTable *g_pickProvinces = nullptr;

class TluProvinciasPick : public TfwLookUpList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluProvinciasPick(QObject *owner = nullptr)
        : TfwLookUpList(owner)
    {
    }
    void PrepareList() override
    {
        TfwLookUpList::PrepareList();
        SetListDataSet(g_pickProvinces);
        SetKeyField(QStringLiteral("Codigo"));
        SetListField(QStringLiteral("Codigo;Nombre"));
    }
    // A memory table keeps no rows once closed: the list fills it each time.
    bool OpenList() override
    {
        g_pickProvinces->Open();
        for (auto [code, name] : {std::pair {"LU", "Lugo"}, {"MA", "Málaga"}, {"OU", "Ourense"}}) {
            g_pickProvinces->Append();
            g_pickProvinces->FieldByName(QStringLiteral("Codigo"))->setAsString(QString::fromUtf8(code));
            g_pickProvinces->FieldByName(QStringLiteral("Nombre"))->setAsString(QString::fromUtf8(name));
            g_pickProvinces->Post();
        }
        g_pickProvinces->First();
        return true;
    }
};

void sendPickMouse(QWidget *w, QEvent::Type type, const QPoint &at)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

enum class Gesture { Click, DoubleClick, DownReturn, UpReturn, DownEscape };

struct PickCase {
    const char *name;
    Gesture gesture;
    int row; // the row clicked
    const char *province; // what the lookup field holds afterwards
    const char *state; // what the list of choices writes
};

// Both fields start on the middle row (MA, "Cerrado").
const PickCase kPickCases[] = {
    {"click", Gesture::Click, 2, "OU", "Anulado"},
    {"double click", Gesture::DoubleClick, 0, "LU", "Abierto"},
    {"Down and Return", Gesture::DownReturn, -1, "OU", "Anulado"},
    {"Up and Return", Gesture::UpReturn, -1, "LU", "Abierto"},
    {"Escape", Gesture::DownEscape, -1, "MA", "Cerrado"},
};

// What a gesture needs of an editor: where keys go, what is dropped down.
struct PickTarget {
    QWidget *keys;
    std::function<bool()> droppedDown;
    std::function<QAbstractItemView *()> list;
};

// Drops the list with Alt+Down and picks as the case says.
void runGesture(const PickTarget &target, const PickCase &c)
{
    pressKey(target.keys, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(target.droppedDown());
    QAbstractItemView *view = target.list();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible());
    switch (c.gesture) {
    case Gesture::Click:
    case Gesture::DoubleClick: {
        const QPoint at = view->visualRect(view->model()->index(c.row, 0)).center();
        sendPickMouse(view->viewport(), QEvent::MouseButtonPress, at);
        sendPickMouse(view->viewport(), QEvent::MouseButtonRelease, at);
        if (c.gesture == Gesture::DoubleClick) {
            sendPickMouse(view->viewport(), QEvent::MouseButtonDblClick, at);
            sendPickMouse(view->viewport(), QEvent::MouseButtonRelease, at);
        }
        break;
    }
    case Gesture::DownReturn:
        pressKey(target.keys, Qt::Key_Down);
        pressKey(target.keys, Qt::Key_Return);
        break;
    case Gesture::UpReturn:
        pressKey(target.keys, Qt::Key_Up);
        pressKey(target.keys, Qt::Key_Return);
        break;
    case Gesture::DownEscape:
        pressKey(target.keys, Qt::Key_Down);
        pressKey(target.keys, Qt::Key_Escape);
        break;
    }
    EXPECT_FALSE(target.droppedDown());
    EXPECT_FALSE(view->isVisible());
}

class DropDownPickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        provinces.addFieldDef(QStringLiteral("Codigo"), FieldType::String, 5);
        provinces.addFieldDef(QStringLiteral("Nombre"), FieldType::String, 30);
        provinces.CreateTable();
        provinces.Close();
        g_pickProvinces = &provinces;

        province = add("Provincia", 5);
        state = add("Estado", 10);
        day = new TfwDateTimeField(&owner);
        day->setFieldName(QStringLiteral("Dia"));
        day->setDataSet(&t);
        t.addFieldDef(QStringLiteral("Dia"), FieldType::DateTime);
        FieldAnnexOf(province)->LookupListClass = &TluProvinciasPick::staticMetaObject;
        FieldAnnexOf(state)->GetEnumItems() = QStringList {"Abierto", "Cerrado", "Anulado"};
        t.CreateTable();
        t.Append();
        t.Post();
        source.setDataSet(&t);
    }
    void TearDown() override { g_pickProvinces = nullptr; }
    TfwStringField *add(const char *name, int size)
    {
        auto *f = new TfwStringField(&owner);
        f->setFieldName(QString::fromUtf8(name));
        f->setDataSet(&t);
        t.addFieldDef(QString::fromUtf8(name), FieldType::String, size);
        return f;
    }
    void startValues()
    {
        t.Edit();
        province->setAsString(QStringLiteral("MA"));
        state->setAsString(QStringLiteral("Cerrado"));
        day->setAsDateTime(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        t.Post();
    }

    talvo::test::ScratchErrorLog m_log;
    TfwScriptedMessages messages;
    QObject owner;
    dataset::MemTable provinces;
    dataset::MemTable t;
    dataset::DataSource source;
    TfwStringField *province = nullptr;
    TfwStringField *state = nullptr;
    TfwDateTimeField *day = nullptr;
};

} // namespace

TEST_F(DropDownPickTest, ACardEditTakesThePickedRowOfItsLookupListAndItsChoices)
{
    QWidget card;
    auto *layout = new QVBoxLayout(&card);
    auto edit = [&](const char *field) {
        auto *e = new TfwDBEdit(&card);
        e->SetDataSource(&source);
        e->SetDataField(QString::fromUtf8(field));
        layout->addWidget(e);
        return e;
    };
    TfwDBEdit *provinceEdit = edit("Provincia");
    TfwDBEdit *stateEdit = edit("Estado");
    card.resize(300, 120);
    card.show();
    card.activateWindow();
    test::settle();

    for (const PickCase &c : kPickCases) {
        SCOPED_TRACE(c.name);
        startValues();
        provinceEdit->setFocus();
        test::settle();
        runGesture({provinceEdit, [&] { return provinceEdit->DroppedDown(); },
                       [&]() -> QAbstractItemView * {
                           return provinceEdit->LookupPopup() ? provinceEdit->LookupPopup()->View() : nullptr;
                       }},
            c);
        EXPECT_EQ(province->AsString(), QString::fromUtf8(c.province));
        EXPECT_EQ(provinceEdit->text(), QString::fromUtf8(c.province));

        stateEdit->setFocus();
        test::settle();
        runGesture({stateEdit, [&] { return stateEdit->DroppedDown(); }, [&] { return stateEdit->ItemList(); }}, c);
        EXPECT_EQ(state->AsString(), QString::fromUtf8(c.state));
        t.Cancel();
    }
}

// The first click of a double click picks and closes the list; the rest of
// it falls where the list was and must not reach the control under it (an
// edit with choices would step its value). A click elsewhere right after
// the pick is the user's next click: it reaches its control.
TEST_F(DropDownPickTest, TheRestOfADoubleClickThatPickedReachesNoOtherControl)
{
    QWidget card;
    auto *layout = new QVBoxLayout(&card);
    auto *provinceEdit = new TfwDBEdit(&card);
    provinceEdit->SetDataSource(&source);
    provinceEdit->SetDataField(QStringLiteral("Provincia"));
    auto *stateEdit = new TfwDBEdit(&card);
    stateEdit->SetDataSource(&source);
    stateEdit->SetDataField(QStringLiteral("Estado"));
    layout->addWidget(provinceEdit);
    layout->addWidget(stateEdit);
    card.show();
    card.activateWindow();
    test::settle();
    startValues();
    // The rest of the double click, at the screen point of its first click.
    const auto doubleClickRest = [](QWidget *w, const QPoint &global) {
        const QPoint at = w->mapFromGlobal(global);
        sendPickMouse(w, QEvent::MouseButtonPress, at);
        sendPickMouse(w, QEvent::MouseButtonDblClick, at);
        sendPickMouse(w, QEvent::MouseButtonRelease, at);
    };
    // Picks the first row of the edit's list with a click; where it was.
    const auto pickFirst = [](TfwDBEdit *e, bool itemList) {
        e->setFocus();
        test::settle();
        pressKey(e, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView *view = itemList ? static_cast<QAbstractItemView *>(e->ItemList()) : e->LookupPopup()->View();
        const QPoint at = view->visualRect(view->model()->index(0, 0)).center();
        sendPickMouse(view->viewport(), QEvent::MouseButtonPress, at);
        sendPickMouse(view->viewport(), QEvent::MouseButtonRelease, at);
        return view->viewport()->mapToGlobal(at);
    };
    for (bool itemList : {false, true}) {
        SCOPED_TRACE(itemList ? "list of choices" : "lookup list");
        TfwDBEdit *e = itemList ? stateEdit : provinceEdit;
        const QPoint picked = pickFirst(e, itemList);
        ASSERT_FALSE(e->DroppedDown());
        // The rest lands on the edit of choices (under the lookup list) or
        // on the other edit.
        doubleClickRest(itemList ? provinceEdit : stateEdit, picked);
        EXPECT_EQ(province->AsString(), QStringLiteral("LU"));
        EXPECT_EQ(state->AsString(), itemList ? QStringLiteral("Abierto") : QStringLiteral("Cerrado"));
        EXPECT_FALSE(provinceEdit->DroppedDown());
        EXPECT_FALSE(stateEdit->DroppedDown());
    }
    // A double click of its own still steps the choice.
    pressKey(stateEdit, Qt::Key_End);
    doubleClickRest(stateEdit, stateEdit->mapToGlobal(stateEdit->rect().center()));
    EXPECT_EQ(state->AsString(), QStringLiteral("Cerrado"));
    t.Cancel();

    // Picked from a lookup list, then at once a double click on the edit of
    // choices above it, outside where the list was: it steps the choice.
    card.hide();
    QWidget other;
    auto *otherLayout = new QVBoxLayout(&other);
    auto *choices = new TfwDBEdit(&other);
    choices->SetDataSource(&source);
    choices->SetDataField(QStringLiteral("Estado"));
    auto *lookup = new TfwDBEdit(&other);
    lookup->SetDataSource(&source);
    lookup->SetDataField(QStringLiteral("Provincia"));
    otherLayout->addWidget(choices);
    otherLayout->addWidget(lookup);
    other.show();
    other.activateWindow();
    test::settle();
    startValues();
    pickFirst(lookup, false);
    EXPECT_EQ(province->AsString(), QStringLiteral("LU"));
    const QWidget *list = lookup->LookupPopup();
    const int distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    const QRect where
        = QRect(list->mapToGlobal(QPoint(0, 0)), list->size()).adjusted(-distance, -distance, distance, distance);
    const QPoint elsewhere = choices->mapToGlobal(choices->rect().center());
    ASSERT_FALSE(where.contains(elsewhere));
    doubleClickRest(choices, elsewhere);
    EXPECT_EQ(state->AsString(), QStringLiteral("Anulado"));
    t.Cancel();
}

TEST_F(DropDownPickTest, AGridsInplaceEditorTakesThePickedRowOfItsLookupListAndItsChoices)
{
    TfwGridPanel panel;
    panel.resize(500, 200);
    panel.CreateGrid();
    panel.SetDataSource(&source);
    ApplyDefaultColumns(QStringLiteral("Provincia;Estado"), panel.Grid());
    panel.show();
    test::settle();
    TfwDBGrid *grid = panel.Grid();
    auto editorAt = [&](int column) {
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, column));
        grid->ShowEditor();
        test::settle();
        return qobject_cast<TfwDBGridInplaceEdit *>(grid->InplaceEditor());
    };

    for (const PickCase &c : kPickCases) {
        SCOPED_TRACE(c.name);
        startValues();
        TfwDBGridInplaceEdit *e = editorAt(0);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->BoundField(), province);
        runGesture({e->LineEdit(), [e] { return e->DroppedDown(); },
                       [e]() -> QAbstractItemView * { return e->LookupPopup() ? e->LookupPopup()->View() : nullptr; }},
            c);
        EXPECT_EQ(province->AsString(), QString::fromUtf8(c.province));
        EXPECT_EQ(e->text(), QString::fromUtf8(c.province));

        e = editorAt(1);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->BoundField(), state);
        runGesture({e->LineEdit(), [e] { return e->DroppedDown(); }, [e] { return e->ItemList(); }}, c);
        EXPECT_EQ(state->AsString(), QString::fromUtf8(c.state));
        grid->CloseEditor();
        t.Cancel();
    }
}

// The calendar of a date field is a dialog of its own: a double click on a
// day or Return on the day the arrows moved to picks it, Escape keeps the date.
TEST_F(DropDownPickTest, TheCalendarOfADateEditPicksByDoubleClickAndByKeysAndEscapeKeepsTheDate)
{
    QWidget card;
    auto *layout = new QVBoxLayout(&card);
    auto *e = new TfwDBEdit(&card);
    e->SetDataSource(&source);
    e->SetDataField(QStringLiteral("Dia"));
    layout->addWidget(e);
    card.show();
    test::settle();
    ASSERT_TRUE(e->IsDateField());

    struct CalendarCase {
        const char *name;
        std::function<void(QCalendarWidget *)> act;
        QDate expected;
    };
    const CalendarCase cases[] = {
        {"double click",
            [](QCalendarWidget *calendar) {
                auto *view = calendar->findChild<QTableView *>();
                ASSERT_NE(view, nullptr);
                // The 10th is selected; the cell to its right is the 11th.
                const QModelIndex ten = view->currentIndex();
                const QPoint at = view->visualRect(ten.sibling(ten.row(), ten.column() + 1)).center();
                sendPickMouse(view->viewport(), QEvent::MouseButtonPress, at);
                sendPickMouse(view->viewport(), QEvent::MouseButtonRelease, at);
                sendPickMouse(view->viewport(), QEvent::MouseButtonDblClick, at);
                sendPickMouse(view->viewport(), QEvent::MouseButtonRelease, at);
            },
            QDate(2026, 3, 11)},
        {"Down and Return",
            [](QCalendarWidget *calendar) {
                auto *view = calendar->findChild<QTableView *>();
                ASSERT_NE(view, nullptr);
                pressKey(view, Qt::Key_Down);
                pressKey(view, Qt::Key_Return);
            },
            QDate(2026, 3, 17)},
        {"Escape",
            [](QCalendarWidget *calendar) {
                auto *view = calendar->findChild<QTableView *>();
                ASSERT_NE(view, nullptr);
                pressKey(view, Qt::Key_Down);
                pressKey(view, Qt::Key_Escape);
            },
            QDate(2026, 3, 10)},
    };
    for (const CalendarCase &c : cases) {
        SCOPED_TRACE(c.name);
        startValues();
        const test::DeferredContext answering = test::NewDeferredContext();
        const auto shown = std::make_shared<bool>(false);
        QTimer::singleShot(0, answering.get(), [shown, act = c.act] {
            if (auto *picker = qobject_cast<TfwPickDateForm *>(QApplication::activeModalWidget())) {
                *shown = true;
                act(picker->Calendar());
                // A gesture that did not close it must not hang the test.
                if (picker->isVisible())
                    picker->done(QDialog::Rejected + 2);
            }
        });
        e->PickDate();
        EXPECT_TRUE(*shown);
        EXPECT_EQ(day->AsDateTime().date(), c.expected);
        t.Cancel();
    }
}

#include "DropDownPickTest.moc"
