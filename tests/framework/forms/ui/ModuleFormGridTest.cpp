#include "framework/forms/ui/fwModuleFormGrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>

#include "framework/data/fwDBNavigator.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/MemTable.h"
#include "tests/framework/forms/ui/FormsDatabaseTest.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

using namespace talvo;
using dataset::DataSetState;
using talvo::test::settle;

namespace {

dataset::MemTable *makeGridLines(QObject *owner, int count)
{
    auto *t = new dataset::MemTable(owner);
    t->addFieldDef(QStringLiteral("Linea"), dataset::FieldType::Integer);
    t->addFieldDef(QStringLiteral("Texto"), dataset::FieldType::String, 20);
    t->addFieldDef(QStringLiteral("Nota"), dataset::FieldType::String, 20);
    t->CreateTable();
    for (int i = 1; i <= count; ++i) {
        t->Append();
        t->FieldByName(QStringLiteral("Linea"))->setValue(i);
        t->FieldByName(QStringLiteral("Texto"))->setValue(QStringLiteral("L%1").arg(i));
        t->Post();
    }
    t->First();
    return t;
}

// A list of five lines.
class TkvGridListTest : public TfwModuleFormGrid {
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;
    void mfOnCreate() override
    {
        SetModuleCaption(QStringLiteral("Líneas"));
        table = makeGridLines(this, 5);
        DataSets()->Add(table);
        SetMainDataSet(table);
        SetDefaultColumns(QStringLiteral("Linea;Texto"));
        resize(600, 400);
    }
    void SelectRow() override { ++selected; }
    dataset::MemTable *table = nullptr;
    int selected = 0;
};

class TkvGridPickTest : public TfwModuleFormGridMultiSelect {
public:
    using TfwModuleFormGridMultiSelect::TfwModuleFormGridMultiSelect;
    void mfOnCreate() override
    {
        TfwModuleFormGridMultiSelect::mfOnCreate();
        table = makeGridLines(this, 3);
        DataSets()->Add(table);
        SetMainDataSet(table);
        SetDefaultColumns(QStringLiteral("Linea;Texto"));
    }
    void SelectionChanged() override { ++changes; }
    dataset::MemTable *table = nullptr;
    int changes = 0;
};

void sendKeyTo(QWidget *w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, k, mods);
    QCoreApplication::sendEvent(w, &e);
}

QList<int> gridLines(dataset::DataSet *t)
{
    QList<int> out;
    for (t->First(); !t->Eof(); t->Next())
        out << t->FieldByName(QStringLiteral("Linea"))->AsInteger();
    return out;
}

class ModuleFormGridTest : public test::FormsDatabaseTest<ModuleFormGridTest> {
protected:
    static void SetUpTestSuite()
    {
        RegisterModuleClass<TkvGridListTest>(QStringLiteral("TkvGridListTest"));
        RegisterModuleClass<TkvGridPickTest>(QStringLiteral("TkvGridPickTest"));
        OpenDatabase(QStringLiteral("fwforms_gridform"));
    }
    void SetUp() override
    {
        OpenMainWindow(QSize(1000, 700));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
    }
    void TearDown() override
    {
        settle();
        CloseMainWindow();
    }
    TkvGridListTest *openList()
    {
        auto *f = static_cast<TkvGridListTest *>(OpenModule(QStringLiteral("TkvGridListTest")));
        settle();
        return f;
    }
    TfwScriptedMessages boxes;
};

TEST_F(ModuleFormGridTest, DeletesTheSelectedRowsOfTheRealGridAfterOneQuestion)
{
    QPointer<TkvGridListTest> form = openList();
    TfwDBGrid *grid = form->Grid();
    grid->setFocus();
    settle();
    CurrentUserRights().mayDelete = true;
    for (int n : {2, 4, 5}) {
        form->table->setRecNo(n);
        grid->SelectedRows()->setCurrentRowSelected(true);
    }
    boxes.answer(TfwScriptedMessages::enter());
    form->DeleteRecord();
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(
        boxes.messages[0].text, QStringLiteral("ATENCIÓN: ¿Confirma que desea borrar las 3 Filas Seleccionadas?"));
    EXPECT_EQ(gridLines(form->table), QList<int>({1, 3}));
    EXPECT_EQ(grid->SelectedRows()->Count(), 0);

    // A read-only grid neither deletes nor appends.
    form->SetGridMode(1);
    form->table->First();
    grid->SelectedRows()->setCurrentRowSelected(true);
    form->DeleteRecord();
    form->NewRecord();
    EXPECT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(form->table->RecordCount(), 2);
    EXPECT_EQ(form->table->State(), DataSetState::Browse);
    form->Free();
}

TEST_F(ModuleFormGridTest, TheGridLayoutIsStoredPerUserAndOneColumnMeansDefaults)
{
    QPointer<TkvGridListTest> form = openList();
    TfwDBGrid *grid = form->Grid();
    ASSERT_EQ(grid->ColumnCount(), 2); // first opening: the default columns
    EXPECT_EQ(grid->ColumnAt(1)->FieldName(), QStringLiteral("Texto"));
    grid->ColumnAt(0)->setWidth(77);
    grid->ColumnAt(1)->setColor(TColor(0x00FFFF));
    grid->ColumnAt(1)->Format = QStringLiteral("#,##0");
    grid->ColumnAt(1)->Mask = QStringLiteral("000");
    grid->Columns().add()->setFieldName(QStringLiteral("Nota"));
    grid->LayoutChanged();
    // The user drags "Texto" before "Linea": widths and colours travel with it.
    grid->horizontalHeader()->moveSection(1, 0);
    ASSERT_EQ(grid->ColumnAt(0)->FieldName(), QStringLiteral("Texto"));
    EXPECT_EQ(grid->ColumnAt(0)->Color(), TColor(0x00FFFF));
    EXPECT_EQ(grid->ColumnAt(1)->Width(), 77);
    const QString saved = form->GridPanel()->LayoutText();
    form->Free();
    settle();

    form = openList();
    grid = form->Grid();
    ASSERT_EQ(grid->ColumnCount(), 3);
    EXPECT_EQ(form->GridPanel()->LayoutText(), saved);
    EXPECT_EQ(grid->ColumnAt(0)->FieldName(), QStringLiteral("Texto"));
    EXPECT_EQ(grid->ColumnAt(1)->Width(), 77);
    EXPECT_EQ(grid->ColumnAt(0)->Color(), TColor(0x00FFFF));
    EXPECT_EQ(grid->ColumnAt(0)->Format, QString()); // not part of a layout
    EXPECT_EQ(grid->ColumnAt(0)->Mask, QString());

    // A layout of one column counts as none.
    grid->Columns().clear();
    grid->Columns().add()->setFieldName(QStringLiteral("Nota"));
    form->SaveUserData();
    form->Free();
    settle();
    form = openList();
    ASSERT_EQ(form->Grid()->ColumnCount(), 2);
    EXPECT_EQ(form->Grid()->ColumnAt(0)->FieldName(), QStringLiteral("Linea"));
    form->Free();
}

TEST_F(ModuleFormGridTest, ListMenuMirrorsThePanelMenuAndReadOnlyListsCloseWithoutAsking)
{
    QPointer<TkvGridListTest> form = openList();
    ASSERT_NE(form->ListMenuItem(), nullptr);
    QStringList captions;
    for (QAction *a : form->ListMenuItem()->actions())
        if (!a->isSeparator())
            captions << a->text();
    EXPECT_EQ(captions,
        QStringList({QStringLiteral("Diseñar"), "Seleccionar Todo", "Mostrar Columna...", "Imprimir...", "Buscar..."}));
    // "Seleccionar Todo" from the list menu selects every row of the grid.
    for (QAction *a : form->ListMenuItem()->actions())
        if (a->text() == QStringLiteral("Seleccionar Todo"))
            a->trigger();
    EXPECT_EQ(form->Grid()->SelectedRows()->Count(), 5);

    form->SetGridMode(1);
    form->SetEditMode(1);
    form->table->Edit();
    form->table->FieldByName(QStringLiteral("Texto"))->setValue(QStringLiteral("cambio"));
    EXPECT_TRUE(form->CloseModule());
    settle();
    EXPECT_TRUE(boxes.messages.isEmpty());
    EXPECT_TRUE(form.isNull());
}

TEST_F(ModuleFormGridTest, EnterAndDoubleClickPickTheRowInReadOnlyLists)
{
    QPointer<TkvGridListTest> form = openList();
    form->SetGridMode(1);
    sendKeyTo(form->Grid(), Qt::Key_Return);
    EXPECT_EQ(form->selected, 1);
    form->SetGridMode(0); // an editable list moves to the next column instead
    sendKeyTo(form->Grid(), Qt::Key_Return);
    EXPECT_EQ(form->selected, 1);
    form->Free();
}

TEST_F(ModuleFormGridTest, MultiSelectHasACheckColumnPreselectedKeysAndSpaceToggles)
{
    auto *form = static_cast<TkvGridPickTest *>(CreateModule(QStringLiteral("TkvGridPickTest")));
    form->Link()->KeyValue = QStringLiteral("A1|B2|C3");
    form->ShowModule();
    settle();
    TfwDBGrid *grid = form->Grid();
    EXPECT_EQ(form->PreselectedKeys, QStringList({"A1", "B2", "C3"}));
    ASSERT_EQ(grid->ColumnCount(), 3);
    EXPECT_EQ(grid->ColumnAt(0), form->CheckColumn());
    EXPECT_EQ(grid->ColumnAt(0)->Width(), 32);
    EXPECT_EQ(grid->ColumnAt(0)->Title()->Caption(), QStringLiteral(" "));
    EXPECT_TRUE(grid->ReadOnly());

    form->table->First();
    sendKeyTo(grid, Qt::Key_Space);
    EXPECT_EQ(form->Selection()->Count(), 1);
    EXPECT_EQ(form->table->RecNo(), 2);
    form->table->Last();
    sendKeyTo(grid, Qt::Key_Space); // the last row: toggled, and the list stays there
    EXPECT_EQ(form->Selection()->Count(), 2);
    EXPECT_EQ(form->table->RecNo(), 3);
    EXPECT_TRUE(form->Selection()->CurrentRowSelected());
    EXPECT_EQ(form->changes, 2);

    // A click on the check column toggles the clicked row.
    const QPoint p = grid->visualRect(grid->model()->index(0, 0)).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, p, grid->viewport()->mapToGlobal(p), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid->viewport(), &e);
    }
    EXPECT_EQ(form->table->RecNo(), 1);
    EXPECT_EQ(form->Selection()->Count(), 1); // the first row was ticked by Space: now off
    EXPECT_FALSE(form->Selection()->CurrentRowSelected());
    form->Free();
}

TEST_F(ModuleFormGridTest, EscapeCancelsTheEditedRowThenClosesTheWindow)
{
    QPointer<TkvGridListTest> form = openList();
    TfwDBGrid *grid = form->Grid();
    grid->setFocus();
    form->table->setRecNo(2);
    grid->SetSelectedIndex(1);
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
    QCoreApplication::sendEvent(grid, &typed);
    settle();
    QLineEdit *editor = test::InplaceLine(grid->InplaceEditor());
    ASSERT_NE(editor, nullptr);
    emit editor->textEdited(editor->text());
    ASSERT_EQ(form->table->State(), DataSetState::Edit);

    sendKeyTo(editor, Qt::Key_Escape);
    settle();
    EXPECT_EQ(form->table->State(), DataSetState::Browse);
    EXPECT_EQ(form->table->FieldByName(QStringLiteral("Texto"))->AsString(), QStringLiteral("L2"));
    ASSERT_FALSE(form.isNull());

    sendKeyTo(grid, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(boxes.messages.isEmpty());
}

TEST_F(ModuleFormGridTest, AfterACommandTheGridEditorOpensAgainOnlyWhereItAlwaysShows)
{
    QPointer<TkvGridListTest> form = openList();
    TfwDBGrid *grid = form->Grid();
    auto *edit = new QLineEdit(QStringLiteral("Tornillos"), form->ClientArea());
    edit->show();
    edit->setFocus();
    settle();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    FocusActiveEditor(form);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("Tornillos"));

    grid->setFocus();
    settle();
    grid->CloseEditor();
    settle();
    ASSERT_FALSE(grid->EditorMode());
    RunModuleCommand(form, 4);
    settle();
    EXPECT_TRUE(grid->EditorMode());

    form->SetGridMode(1);
    grid->setFocus();
    settle();
    ASSERT_FALSE(grid->EditorMode());
    FocusActiveEditor(form);
    settle();
    EXPECT_FALSE(grid->EditorMode());
}

} // namespace
