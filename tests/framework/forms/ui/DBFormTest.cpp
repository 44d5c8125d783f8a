/*
 * Tests the maintenance window base class over in-memory tables, so that edits, deletions and
 * focus can be followed without reading rows from a database. A sample window with three customers
 * is opened for each test, and a scripted box object answers its questions and records their
 * texts. A fake grid with its own table stands beside the customers when a test needs a second
 * data set, and keyboard focus then decides which of the two the record commands work on. Closing
 * a window destroys it only after events run, so some tests look at its table between the two
 * moments.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/data/fwDBNavigator.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/core/fwUserStore.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwDataAware.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModuleDBForm.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/DatabaseError.h"
#include "platform/dataset/core/MemTable.h"
#include "platform/sql/SqlSession.h"
#include "tests/support/TestDatabase.h"
#include "tests/framework/forms/ui/FormsDatabaseTest.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

using namespace talvo;
using dataset::DataSetEvent;
using dataset::DataSetState;
using talvo::test::settle;

namespace {

// A sample maintenance window over a customer table.
class TkvDBTest : public TfwModuleDBForm {
public:
    using TfwModuleDBForm::TfwModuleDBForm;
    void mfOnCreate() override
    {
        SetModuleCaption(QStringLiteral("Clientes"));
        table = new dataset::MemTable(this);
        table->addFieldDef(QStringLiteral("Codigo"), dataset::FieldType::Integer);
        table->addFieldDef(QStringLiteral("Nombre"), dataset::FieldType::String, 40);
        table->CreateTable();
        // Gives the rows 1 "Cliente 1" to 3 "Cliente 3", whose names and count the tests expect.
        for (int i = 1; i <= 3; ++i) {
            table->Append();
            table->FieldByName(QStringLiteral("Codigo"))->setValue(i);
            table->FieldByName(QStringLiteral("Nombre"))->setValue(QStringLiteral("Cliente %1").arg(i));
            table->Post();
        }
        // Appending leaves the cursor on the third row; the caption and edit tests start from
        // "Cliente 1".
        table->First();
        DataSets()->Add(table);
        SetMainDataSet(table);
        SetCaptionFields(QStringLiteral("Nombre"));
        auto *l = new QVBoxLayout(ClientArea());
        // Not tied to any data set, so focus here stands for a control that has no say in which
        // data set is active.
        edit = new QLineEdit(ClientArea());
        l->addWidget(edit);
        l->addStretch(1);
        resize(520, 360);
    }
    // With the flag set, the question text goes back empty, which the form takes as a refusal: no
    // box is shown and no row deleted.
    void GetDeleteConfirmation(dataset::DataSet *, QString &text) override
    {
        if (emptyConfirmation)
            text.clear();
    }
    // Loading and reloading only count their calls. The rows are already there from mfOnCreate, so
    // a refresh leaves the table as it was.
    void ReloadData() override { ++reloads; }
    void LoadData() override { ++loads; }
    dataset::MemTable *table = nullptr;
    QLineEdit *edit = nullptr;
    bool emptyConfirmation = false;
    int reloads = 0;
    int loads = 0;
};

// Stands in for the window's line grid: its own data set, a multi-selection
// and an editor that the form must close before it acts.
class FakeGrid : public QLineEdit, public IfwDataGridControl {
public:
    // The selection is bound to the given data set for good, while the source can be pointed
    // elsewhere later, as the focus test does when it sets it to null.
    FakeGrid(dataset::DataSet *ds, QWidget *parent)
        : QLineEdit(parent)
        , source(new dataset::DataSource(this))
        , selection(ds)
    {
        source->setDataSet(ds);
    }
    dataset::DataSource *ControlDataSource() const override { return source; }
    void CloseEditor() override { ++editorClosed; }
    bool GridReadOnly() const override { return readOnly; }
    // The interface asks for a changeable list from a const method, hence the cast. The form needs
    // it changeable because a deletion also empties the selection.
    TfwBookmarkList *SelectedRows() const override { return const_cast<TfwBookmarkList *>(&selection); }

    dataset::DataSource *source;
    TfwBookmarkList selection;
    bool readOnly = false;
    int editorClosed = 0;
};

// Numbers the lines from 1, so a line's number equals its record position until something is
// deleted. The cursor is left on the last line, and the table belongs to the given owner.
dataset::MemTable *makeLines(QObject *owner, int count)
{
    auto *t = new dataset::MemTable(owner);
    t->addFieldDef(QStringLiteral("Linea"), dataset::FieldType::Integer);
    t->CreateTable();
    for (int i = 1; i <= count; ++i) {
        t->Append();
        t->FieldByName(QStringLiteral("Linea"))->setValue(i);
        t->Post();
    }
    return t;
}

// Walks the whole table and leaves the cursor at the end, so a caller that needs a current row has
// to move back afterwards.
QList<int> lineNumbers(dataset::DataSet *t)
{
    QList<int> out;
    for (t->First(); !t->Eof(); t->Next())
        out << t->FieldByName(QStringLiteral("Linea"))->AsInteger();
    return out;
}

// Opens the sample window anew for each test, with the user in the ADMIN group. The class is
// registered once, before the first OpenModule asks for it by name.
class DBFormTest : public test::FormsDatabaseTest<DBFormTest> {
protected:
    static void SetUpTestSuite()
    {
        RegisterModuleClass<TkvDBTest>(QStringLiteral("TkvDBTest"));
        OpenDatabase(QStringLiteral("fwforms_dbform"));
    }
    void SetUp() override
    {
        OpenMainWindow(QSize(1000, 700));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        form = static_cast<TkvDBTest *>(OpenModule(QStringLiteral("TkvDBTest")));
        settle();
    }
    // A test may have closed the window already, which leaves the pointer null. Otherwise Free
    // removes it without going through CloseModule, and events run before the main window goes.
    void TearDown() override
    {
        if (form)
            form->Free();
        settle();
        CloseMainWindow();
    }
    // Changes the current row without posting it, which is what the form regards as a pending
    // change.
    void editName(const QString &name)
    {
        form->table->Edit();
        form->table->FieldByName(QStringLiteral("Nombre"))->setValue(name);
    }
    QString name() const { return form->table->FieldByName(QStringLiteral("Nombre"))->AsString(); }

    QPointer<TkvDBTest> form;
    TfwScriptedMessages boxes;
};

} // namespace

TEST_F(DBFormTest, FirstShowingLoadsDataOnceAndCaptionFollowsTheRow)
{
    // Counted after SetUp has let events run: showing the window must have loaded the data exactly
    // once.
    EXPECT_EQ(form->loads, 1);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Clientes - Cliente 1"));
    form->table->Next();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Clientes - Cliente 2"));
    form->table->Close();
    // The test asks for the caption explicitly here, after closing the table, instead of relying
    // on a row change to bring it up to date.
    form->UpdateCaption();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ClientesSin Título"));
}

TEST_F(DBFormTest, ClosingWithPendingEditsAsks)
{
    editName(QStringLiteral("Cambiado"));
    boxes.answer(TfwScriptedMessages::result(mrCancel));
    EXPECT_FALSE(form->CloseModule());
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages[0].text, QStringLiteral("¿Desea guardar los cambios pendientes?"));
    EXPECT_EQ(boxes.messages[0].buttons, MsgButtons({mbYes, mbNo, mbCancel}));
    EXPECT_EQ(boxes.messages[0].caption, QStringLiteral("Clientes"));
    EXPECT_EQ(form->table->State(), DataSetState::Edit);

    boxes.answer(TfwScriptedMessages::enter()); // Yes is the default: save
    // Kept in a local so that the event can be set on the table itself. The counter it fills is
    // needed because the window's table is gone after settle() and its row can no longer be read.
    dataset::MemTable *table = form->table;
    int posted = 0;
    table->setEvent(DataSetEvent::AfterPost, [&](dataset::DataSet &) { ++posted; });
    EXPECT_TRUE(form->CloseModule());
    // Checked before events run: the post must be complete when CloseModule returns.
    EXPECT_EQ(posted, 1);
    settle();
    EXPECT_TRUE(form.isNull());
}

TEST_F(DBFormTest, AnswerNoDiscardsTheEdits)
{
    editName(QStringLiteral("Cambiado"));
    boxes.answer(TfwScriptedMessages::result(mrNo));
    // The table belongs to the window and lives until events run. There must be no settle()
    // between the close and the checks below, or they would read a destroyed table.
    dataset::MemTable *table = form->table;
    EXPECT_TRUE(form->CloseModule());
    EXPECT_EQ(table->State(), DataSetState::Browse);
    EXPECT_EQ(table->FieldByName(QStringLiteral("Nombre"))->AsString(), QStringLiteral("Cliente 1"));
}

TEST_F(DBFormTest, UntouchedEditClosesWithoutAsking)
{
    // Enters the Edit state but changes no value, so there is nothing to ask about.
    form->table->Edit();
    EXPECT_TRUE(form->CloseModule());
    EXPECT_TRUE(boxes.messages.isEmpty());
}

TEST_F(DBFormTest, FailedSaveShowsTheReasonAndOffersToCloseAnyway)
{
    // Makes every post fail, and with the error that stands for a row no longer found. The form
    // turns that error into the text about changes made elsewhere.
    form->table->setEvent(DataSetEvent::BeforePost, [](dataset::DataSet &) { throw dataset::RowNotLocatedError(); });
    editName(QStringLiteral("Cambiado"));
    // One answer for each box in turn: yes to saving, Esc on the explanation, no to closing
    // anyway. The last one is what keeps the window open.
    boxes.answer(
        {TfwScriptedMessages::result(mrYes), TfwScriptedMessages::escape(), TfwScriptedMessages::result(mrNo)});
    EXPECT_FALSE(form->CloseModule());
    ASSERT_EQ(boxes.messages.size(), 3);
    EXPECT_TRUE(boxes.messages[1].text.startsWith(
        QStringLiteral("No es posible guardar los cambios porque los datos de esta ventana han sido previamente "
                       "modificados por otra Tarea, Usuario o Ventana.")));
    EXPECT_EQ(boxes.messages[1].type, mtError);
    EXPECT_EQ(boxes.messages[2].text,
        QStringLiteral("Imposible guardar los cambios ahora.\r\n\r\nSi cierra la ventana ahora, se perderán los "
                       "cambios que realizó. ¿Desea cerrar la ventana de todas formas?"));
    EXPECT_EQ(form->table->State(), DataSetState::Edit); // the edit is still there to retry

    // The handler is still set, so saving fails again. This time Enter accepts the offer to close,
    // as Yes is its default, and the window closes with the edit lost.
    boxes.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::escape(), TfwScriptedMessages::enter()});
    EXPECT_TRUE(form->CloseModule());
}

// Goes through the conditions for a deletion one at a time: the right, the answer, a question text
// that is not empty, and an edit mode that allows it. Only the round that passes them all removes
// a row, taking the count from 3 to 2.
TEST_F(DBFormTest, DeleteNeedsTheRightAndAsksWithNoAsDefault)
{
    const int rows = form->table->RecordCount();
    CurrentUserRights().mayDelete = false;
    // Refused before any question: the single box is the refusal, and no answer was queued for it.
    form->DeleteRecord();
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages[0].text, QStringLiteral("No tiene permiso para realizar esta acción"));
    EXPECT_EQ(form->table->RecordCount(), rows);

    CurrentUserRights().mayDelete = true;
    boxes.answer(TfwScriptedMessages::enter());
    form->DeleteRecord();
    ASSERT_EQ(boxes.messages.size(), 2);
    EXPECT_EQ(boxes.messages[1].text, QStringLiteral("¿Borrar?"));
    EXPECT_EQ(boxes.messages[1].type, mtWarning);
    EXPECT_EQ(boxes.messages[1].caption, QStringLiteral("Clientes"));
    EXPECT_TRUE(boxes.messages[1].beep);
    EXPECT_EQ(form->table->RecordCount(), rows); // Enter answers No

    boxes.answer(TfwScriptedMessages::result(mrYes));
    form->DeleteRecord();
    EXPECT_EQ(form->table->RecordCount(), rows - 1);

    form->emptyConfirmation = true;
    form->DeleteRecord();
    // Still three boxes, so the empty text stopped the deletion without asking; the row count
    // below confirms that nothing went.
    EXPECT_EQ(boxes.messages.size(), 3);
    EXPECT_EQ(form->table->RecordCount(), rows - 1);

    // The question text is restored in the next line, so the edit mode alone must now hold back
    // the box.
    form->SetEditMode(1);
    form->emptyConfirmation = false;
    form->DeleteRecord();
    EXPECT_EQ(boxes.messages.size(), 3);
}

TEST_F(DBFormTest, FocusedDataControlDecidesTheActiveDataSet)
{
    dataset::MemTable *lines = makeLines(form, 3);
    auto *grid = new FakeGrid(lines, form->ClientArea());
    grid->show();
    form->edit->setFocus();
    // Focus changes arrive through events, so the active data set is asked for only after they
    // have run.
    settle();
    EXPECT_EQ(form->GetActiveDataSet(), form->table); // a plain control: the main data set

    grid->setFocus();
    settle();
    ASSERT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(form->GetActiveDataSet(), lines);
    // A lower bound only: the editor may be closed more than once, but it must be closed at least
    // once before the form works on the grid's data.
    EXPECT_GE(grid->editorClosed, 1);

    // The command must reach the lines and leave the customers alone, so the states of both tables
    // are checked.
    form->ModifyRecord();
    EXPECT_EQ(lines->State(), DataSetState::Edit);
    EXPECT_EQ(form->table->State(), DataSetState::Browse);
    // Back to Browse, so that the state checked after the next command can only come from that
    // command.
    lines->Cancel();

    grid->readOnly = true; // a read-only grid appends nothing
    form->NewRecord();
    EXPECT_EQ(lines->RecordCount(), 3);
    EXPECT_EQ(lines->State(), DataSetState::Browse);
    grid->readOnly = false;
    form->NewRecord();
    EXPECT_EQ(lines->State(), DataSetState::Insert);
    lines->Cancel();

    grid->source->setDataSet(nullptr); // no data set behind the control
    // The grid still has the focus, but with no data set behind it the form falls back to its main
    // one.
    EXPECT_EQ(form->GetActiveDataSet(), form->table);

    // A data sheet counts through its source, also while its editor has the focus.
    auto *source = new dataset::DataSource(form);
    source->setDataSet(lines);
    auto *sheet = new TfwDataSheet(form->ClientArea());
    sheet->SetDataSource(source);
    sheet->AddNode(QStringLiteral("Línea"), QStringLiteral("Linea"), ntInteger);
    sheet->show();
    sheet->setFocus();
    settle();
    // The sheet may pass the focus on to its editor, so the test requires some focused widget
    // without saying which.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(form->GetActiveDataSet(), lines);
}

TEST_F(DBFormTest, SelectedGridRowsAreDeletedAfterOneQuestion)
{
    dataset::MemTable *lines = makeLines(form, 5);
    auto *grid = new FakeGrid(lines, form->ClientArea());
    grid->show();
    grid->setFocus();
    settle();
    ASSERT_EQ(QApplication::focusWidget(), grid);
    CurrentUserRights().mayDelete = true;
    for (int n : {2, 4, 5}) {
        lines->setRecNo(n);
        grid->selection.setCurrentRowSelected(true);
    }

    // Unlike the question for a single row, this one has Yes as its default, so the No has to be
    // given explicitly.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    form->DeleteRecord();
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(
        boxes.messages[0].text, QStringLiteral("ATENCIÓN: ¿Confirma que desea borrar las 3 Filas Seleccionadas?"));
    EXPECT_EQ(boxes.messages[0].type, mtWarning);
    EXPECT_EQ(lines->RecordCount(), 5); // No deletes nothing and never falls back to the single row

    boxes.answer(TfwScriptedMessages::enter()); // Yes is the default
    form->DeleteRecord();
    ASSERT_EQ(boxes.messages.size(), 2);
    EXPECT_EQ(lineNumbers(lines), QList<int>({1, 3}));
    EXPECT_EQ(grid->selection.Count(), 0);
    // The flag must be down again once the rows are gone and the selection emptied.
    EXPECT_FALSE(form->Deleting());
    EXPECT_EQ(form->table->RecordCount(), 3); // the main data set is untouched

    grid->readOnly = true;
    // lineNumbers left the cursor at the end of the table; a current row is needed before it can
    // be selected.
    lines->First();
    grid->selection.setCurrentRowSelected(true);
    form->DeleteRecord();
    // A read-only grid stops the deletion before the question, even with a row selected and the
    // right granted.
    EXPECT_EQ(boxes.messages.size(), 2);
    EXPECT_EQ(lines->RecordCount(), 2);
}

TEST_F(DBFormTest, RefreshWaitsForPendingEditsUnlessReadOnly)
{
    editName(QStringLiteral("Cambiado"));
    // With an edit pending the refresh is refused: a box says why and ReloadData is not called.
    form->RefreshData();
    EXPECT_EQ(form->reloads, 0);
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages[0].text,
        QStringLiteral("Para poder Refrescar los datos, es necesario guardar o cancelar "
                       "los cambios pendientes. "));
    // The edit is still pending, yet in this mode it no longer holds the refresh back, and the
    // count of reloads goes from 0 to 1.
    form->SetEditMode(1);
    RunModuleCommand(form, 4);
    EXPECT_EQ(form->reloads, 1);
    EXPECT_FALSE(form->Refreshing());
}

// Follows three presses of Esc. The first is answered No and keeps the edit, the second drops it
// but still does not close, and only the third, with nothing pending, allows closing.
TEST_F(DBFormTest, EscAsksBeforeDroppingChanges)
{
    editName(QStringLiteral("Cambiado"));
    boxes.answer(TfwScriptedMessages::result(mrNo));
    EXPECT_FALSE(form->CanCloseOnEscape());
    EXPECT_EQ(form->table->State(), DataSetState::Edit);
    boxes.answer(TfwScriptedMessages::enter());
    // Changes dropped; a child window that is not modal stays open.
    EXPECT_FALSE(form->CanCloseOnEscape());
    EXPECT_EQ(form->table->State(), DataSetState::Browse);
    EXPECT_EQ(name(), QStringLiteral("Cliente 1"));
    EXPECT_EQ(boxes.messages.last().text, QStringLiteral("¿Cancelar Cambios?"));
    EXPECT_TRUE(form->CanCloseOnEscape());
}

TEST_F(DBFormTest, EditModeSwitchesTheEditActions)
{
    EXPECT_TRUE(form->actNew->isEnabled());
    EXPECT_TRUE(form->actSaveAndClose->isEnabled());
    EXPECT_FALSE(form->actZoom->isEnabled());
    EXPECT_TRUE(form->actProperties->isEnabled());
    // The modes are set one after the other on the same window, so the checks for mode 2 run on a
    // form already switched to mode 1.
    form->SetEditMode(1);
    EXPECT_FALSE(form->actNew->isEnabled());
    EXPECT_FALSE(form->actDelete->isEnabled());
    form->SetEditMode(2);
    EXPECT_FALSE(form->actNew->isEnabled());
    EXPECT_EQ(form->actGoTo->text(), QStringLiteral("Ir a... "));
    EXPECT_EQ(form->actFind->text(), QStringLiteral("Buscar... "));
    EXPECT_FALSE(form->actReplace->isVisible());
}

// The argument is the number of lines under the header. 0 asks about the header alone, 1 uses the
// singular, and 4 uses the plural with the number in the text.
TEST_F(DBFormTest, DocumentDeleteTexts)
{
    EXPECT_EQ(TfwModuleDBForm::HeaderDeleteConfirmText(0), QStringLiteral("¿Borrar la Cabecera?"));
    EXPECT_EQ(TfwModuleDBForm::HeaderDeleteConfirmText(1),
        QStringLiteral("¿Borrar Cabecera y Línea?\r\n\r\nATENCIÓN: Si confirma la orden borrará la cabecera con "
                       "su línea."));
    EXPECT_EQ(TfwModuleDBForm::HeaderDeleteConfirmText(4),
        QStringLiteral("¿Borrar Cabecera y Líneas?\r\n\r\nATENCIÓN: Si confirma la orden borrará la cabecera "
                       "con sus 4 líneas."));
}

TEST_F(DBFormTest, SampleWindowRendersWithItsBottomToolBar)
{
    QStringList captions;
    // Buttons without text are passed over. Comparing the whole list means that one more captioned
    // button would fail the test too.
    for (QToolButton *b : form->ToolBar()->findChildren<QToolButton *>())
        if (!b->text().isEmpty())
            captions << b->text();
    EXPECT_EQ(captions, QStringList {QStringLiteral(" &Módulo ")}); // the record menu stays hidden
    EXPECT_FALSE(form->BottomBar()->isHidden());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath(QStringLiteral("TkvDBTest.png"));
    const QPixmap shot = form->SubWindow()->grab();
    ASSERT_TRUE(shot.save(png));
    const QImage image(png);
    // Holds when one widget unit is one image pixel; on a scaled display the grabbed image would
    // be larger than the window.
    EXPECT_EQ(image.size(), form->SubWindow()->size());
    // 520 is the width the sample window asks for in mfOnCreate; the sub-window frame can only add
    // to it.
    EXPECT_GE(image.width(), 520);
    // The bottom bar is painted in its grey.
    const QPoint inBar = form->BottomBar()->mapTo(form->SubWindow(), QPoint(2, form->BottomBar()->height() / 2));
    // The point was mapped to the sub-window because the image covers all of it. PNG keeps colours
    // without loss, so an exact comparison works.
    EXPECT_EQ(image.pixelColor(inBar), QColor(0xDD, 0xDD, 0xDD));
}

TEST_F(DBFormTest, PrintWindowPrintsItsImageUnlessTheSetupIsCancelled)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ventana.pdf"));
    bool cancel = true;
    // The callback reads the flag through a reference on each call, so the same setup acts as
    // cancelled the first time and returns a printer the second. Returning null is how it reports
    // a cancelled setup.
    TfwModuleForm::SetPrinterSetup([&](QWidget *) -> std::unique_ptr<QPrinter> {
        if (cancel)
            return nullptr;
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return printer;
    });
    form->actPrintWindow->trigger();
    // A cancelled setup must not leave even an empty file behind.
    EXPECT_FALSE(QFileInfo::exists(pdf));
    cancel = false;
    form->actPrintWindow->trigger();
    // The setup is shared by all module windows and refers to locals of this test, so it is
    // removed before they go out of scope.
    TfwModuleForm::SetPrinterSetup({});
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Image objects in a PDF are marked by this name in readable text, so a search through the raw
    // bytes finds them.
    EXPECT_TRUE(bytes.contains("/Image")) << "the window's image is on the page";
}
