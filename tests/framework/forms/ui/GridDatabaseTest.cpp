/*
 * Drives a grid bound to a real table through key, mouse and wheel events and checks what reaches
 * the data set, the clipboard, the selection and the line report. The suite creates three rows
 * once; SetUp opens a new data set on them and shows the grid inside a host window that counts the
 * Escape keys reaching it. Events are sent synchronously, so a test can check the result on the
 * next line, settling the event loop where an editor opens or closes. A test that writes rows has
 * to remove them, because the following tests count on the same three.
 */
#include "framework/forms/ui/fwGrids.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>

#include "framework/data/fwSession.h"
#include "framework/forms/core/fwGridRules.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/util/fwServices.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"
#include "framework/util/fwException.h"
#include "platform/dataset/sql/SqlDataSet.h"
#include "tests/framework/forms/ui/FormsDatabaseTest.h"
#include "tests/support/QueryRows.h"
#include "tests/support/FixtureTables.h"
#include "tests/support/data/FixtureComponents.h"

using namespace talvo;
using dataset::FieldType;

namespace {

// Sends a key press without a release and returns once it has been handled. The text matters for
// typed characters: an editor takes its input from the event's text, not from the key code.
void sendGridKey(QWidget *w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = QString())
{
    QKeyEvent e(QEvent::KeyPress, k, mods, text);
    QCoreApplication::sendEvent(w, &e);
}

// Clicks a title by its zero-based header section. The point lies in the middle of the section,
// away from the edges where a header starts a resize, and both press and release are needed to
// make a click.
void clickTitle(TfwCustomDBGrid *grid, int column)
{
    QHeaderView *h = grid->horizontalHeader();
    const QPoint p(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
    const QPoint g = h->viewport()->mapToGlobal(p);
    QMouseEvent press(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(h->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(h->viewport(), &release);
}

// The window around a grid: counts the Escape keys the grid lets through.
class EscapeHost : public QWidget {
public:
    // Goes up when Escape is left unhandled by the focused child and Qt passes it on to the
    // parent.
    int escapes = 0;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Escape)
            ++escapes;
    }
};

// Records what a grid hands to its line report.
class RecordingLineReport : public IfwGridLineReport {
public:
    // The setters just store their arguments; the two font setters ignore theirs, so fonts are not
    // covered by the printing test.
    void SetDataSource(dataset::DataSource *s) override { source = s; }
    void SetFont(const QFont &) override { }
    void SetFontTitleCols(const QFont &) override { }
    void SetReportTitle(const QString &t) override { title = t; }
    void AddTitle(const TitleLine &line) override { titles << line; }
    void AddColumn(const Column &column) override { columns << column; }
    void SetDataFilter(std::function<bool(dataset::DataSet &)> f) override { filter = std::move(f); }
    void Execute() override { ++*executed; }

    dataset::DataSource *source = nullptr;
    QString title;
    QList<TitleLine> titles;
    QList<Column> columns;
    std::function<bool(dataset::DataSet &)> filter;
    // Must point at the test's counter before Execute runs, which increments through it. The count
    // lives in the test and so doesn't depend on the report's lifetime.
    int *executed = nullptr;
};

class GridDatabaseTest : public test::FormsDatabaseTest<GridDatabaseTest> {
protected:
    // The rows go in as Codigo 3, 1, 2 and their values cover the edge cases: an amount of zero
    // and a null one, a date at midnight, one with a time and a null one, and names whose order
    // depends on accents and case.
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("grids"));
        test::createGridRows(*s_db,
            {{3, QStringLiteral("Carmen"), QStringLiteral("1234.5"), QStringLiteral("2024-03-01 10:00:00"), 0},
                {1, QStringLiteral("Álvaro"), QStringLiteral("0"), QStringLiteral("2024-01-15 00:00:00"), 1},
                {2, QStringLiteral("beatriz"), QString(), QString(), 2}});
    }
    void SetUp() override
    {
        // The expected texts rely on these settings: comma for decimals, point for thousands, and
        // dates such as 15-01-2024.
        setFormatSettings(FormatSettings::spanish());
        ds = OpenFxRejilla(s_session, &host);
        source.setDataSet(ds);
        panel = new TfwGridPanel(&host);
        panel->resize(700, 300);
        panel->CreateGrid();
        panel->SetDataSource(&source);
        host.resize(700, 300);
        // The grid is shown and settled before the columns are applied, so the header positions
        // and cell rectangles used for clicks are real ones.
        host.show();
        test::settle();
        ApplyDefaultColumns(QString(), grid());
    }
    TfwDBGrid *grid() { return panel->Grid(); }
    // Reads the data set's current record, which shows where a key or click has moved the cursor.
    int codigo() { return ds->FieldByName(QStringLiteral("Codigo"))->AsInteger(); }
    // Lists the rows from top to bottom by the text of the first column, so it needs Codigo to be
    // shown there.
    QList<int> order()
    {
        QList<int> out;
        for (int r = 0; r < grid()->model()->rowCount(); ++r)
            out << grid()->model()->index(r, 0).data().toInt();
        return out;
    }
    // The unit of default widths: a column for n characters is n times this plus 14 pixels.
    int zero() { return QFontMetrics(grid()->CellFont(nullptr)).horizontalAdvance(QLatin1Char('0')); }

    // Destroyed after the source, as members go in reverse order. The panel is created with the
    // host as its parent and is freed with it.
    EscapeHost host;
    dataset::SqlDataSet *ds = nullptr;
    dataset::DataSource source;
    TfwGridPanel *panel = nullptr;
    TfwScriptedMessages boxes;
};

TEST_F(GridDatabaseTest, DefaultWidthsAreCappedAndIgnoreTheTitle)
{
    // Asks for 20 characters, yet the case below expects 12: the field's own display width doesn't
    // lift the cap.
    ds->FieldByName(QStringLiteral("Importe"))->setDisplayWidth(20);
    ds->FieldByName(QStringLiteral("Nombre Largo"))
        ->setDisplayLabel(QStringLiteral("Un título muy largo para una columna"));
    // This title has 31 characters against the 11 the column gets, so a width that took titles
    // into account would fail the check.
    ds->FieldByName(QStringLiteral("Codigo"))->setDisplayLabel(QStringLiteral("Un título larguísimo sin medida"));
    struct Case {
        const char *field;
        int chars;
    } cases[] = {{"Codigo", 11}, {"Nombre Largo", 50}, {"Importe", 12}, {"Fecha", 12}, {"Estado", 6}};
    for (const Case &c : cases) {
        TColumn col;
        col.setFieldName(QString::fromUtf8(c.field));
        EXPECT_EQ(grid()->DefaultWidth(&col), c.chars * zero() + 14) << c.field;
    }
    // A column with no field has nothing to measure and falls back to a fixed 64 pixels, whatever
    // the font.
    TColumn none;
    EXPECT_EQ(grid()->DefaultWidth(&none), 64);
    // The default columns take the same widths.
    ApplyDefaultColumns(QStringLiteral("Codigo;Nombre Largo;NoExiste"), grid());
    ASSERT_EQ(grid()->ColumnCount(), 3);
    EXPECT_EQ(grid()->columnWidth(0), 11 * zero() + 14);
    EXPECT_EQ(grid()->columnWidth(1), 50 * zero() + 14);
    EXPECT_EQ(grid()->ColumnAt(1)->Title()->Alignment(), TColumnTitle::taLeftJustify);
    EXPECT_EQ(grid()->ColumnAt(0)->Title()->Alignment(), TColumnTitle::taRightJustify);
    EXPECT_EQ(grid()->ColumnAt(2)->FieldName(), QStringLiteral("NoExiste")); // a column without a field stays
}

TEST_F(GridDatabaseTest, TitleClicksSortReadOnlyGridsAscendingDescendingAscending)
{
    // Titles sort on click just while the grid is read-only; the editable case has its own test.
    grid()->SetReadOnly(true);
    clickTitle(grid(), 1); // "Nombre Largo": the bracketed name
    EXPECT_EQ(ds->Sort(), QStringLiteral("[Nombre Largo] ASC"));
    // The order is Álvaro, beatriz, Carmen, so sorting ignores case and files the accented letter
    // under A. A comparison by character code would give Carmen, beatriz, Álvaro, that is 3, 2, 1.
    EXPECT_EQ(order(), QList<int>({1, 2, 3}));
    EXPECT_EQ(grid()->SortOrder(), 1);
    clickTitle(grid(), 1);
    EXPECT_EQ(ds->Sort(), QStringLiteral("[Nombre Largo] DESC"));
    EXPECT_EQ(order(), QList<int>({3, 2, 1}));
    clickTitle(grid(), 1);
    EXPECT_EQ(ds->Sort(), QStringLiteral("[Nombre Largo] ASC"));
    clickTitle(grid(), 2); // another column starts ascending
    EXPECT_EQ(ds->Sort(), QStringLiteral("Importe ASC"));
    // The amounts in this order are null, 0 and 1234.5.
    EXPECT_EQ(order(), QList<int>({2, 1, 3})); // null first
    EXPECT_TRUE(boxes.messages.isEmpty());

    // A calculated column shows the box and sorts nothing.
    clickTitle(grid(), 5);
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages[0].text, QStringLiteral("No es posible ordenar campos Calculados."));
    EXPECT_EQ(boxes.messages[0].type, mtInformation);
    // The refused click leaves the former sort standing instead of clearing it.
    EXPECT_EQ(ds->Sort(), QStringLiteral("Importe ASC"));

    // Reopening the data set forgets the sort column.
    ds->Close();
    // The grid's sort column and direction are tied to the open data set, so a reopened one must
    // not show a mark for a sort it no longer has.
    ds->Open();
    EXPECT_EQ(grid()->SortColumn(), nullptr);
    EXPECT_EQ(grid()->SortOrder(), 0);
}

TEST_F(GridDatabaseTest, EditableGridsSortOnlyFromTheTitleMenu)
{
    ASSERT_FALSE(grid()->ReadOnly());
    clickTitle(grid(), 1);
    EXPECT_EQ(ds->Sort(), QString());
    // MenuColumn starts at 1 for the first data column, so 2 means ColumnAt(1).
    grid()->MenuColumn = 2; // "Nombre Largo" right-clicked (the indicator counts)
    panel->SortDescending();
    EXPECT_EQ(ds->Sort(), QStringLiteral("[Nombre Largo] DESC"));
    // Switching TitleSort off blocks the menu commands too: the ascending request that follows
    // leaves the descending sort as it was.
    grid()->TitleSort = false;
    panel->SortAscending();
    EXPECT_EQ(ds->Sort(), QStringLiteral("[Nombre Largo] DESC"));
}

TEST_F(GridDatabaseTest, CtrlCCopiesTheSelectedRowsOfTheVisibleColumns)
{
    // A known text on the clipboard makes a copy of nothing visible: had the key written even an
    // empty text, this one would be gone.
    QApplication::clipboard()->setText(QStringLiteral("antes"));
    sendGridKey(grid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("antes")); // nothing selected: nothing copied

    grid()->ColumnAt(0)->setVisible(false); // only visible columns
    grid()->LayoutChanged();
    // The rows are selected in the order 3, 1 but copied in the order of the data set, so the
    // expected text has Álvaro before Carmen.
    for (int recNo : {3, 1}) {
        ds->setRecNo(recNo);
        grid()->SelectedRows()->setCurrentRowSelected(true);
    }
    sendGridKey(grid(), Qt::Key_C, Qt::ControlModifier);
    // Each line, the header included, ends with a tab before its line break. Values are written
    // plainer than on screen: zero as "0" where the cell shows a blank, and 1234,5 where it shows
    // 1.234,50. A time of midnight is left out.
    const QString expected = QStringLiteral("Nombre Largo\tImporte\tFecha\tEstado\tDoble\t\r\n"
                                            "Álvaro\t0\t15-01-2024\t1\t2\t\r\n"
                                            "Carmen\t1234,5\t01-03-2024 10:00:00\t0\t6\t\r\n");
    EXPECT_EQ(QApplication::clipboard()->text(), expected);
    // The selection loop ended on record 1, so standing on Codigo 3 shows that the copy itself
    // moved the cursor along the selected rows.
    EXPECT_EQ(codigo(), 3); // the data set stays on the last selected row
}

TEST_F(GridDatabaseTest, TheWheelNeverAppendsAndKeepsTheSelection)
{
    // The last record is the critical place, as moving further down from it with the Down key
    // appends a row in an editable grid.
    ds->Last();
    grid()->SelectedRows()->setCurrentRowSelected(true);
    const QPoint c = grid()->viewport()->rect().center();
    // A vertical angle delta of -120 is one notch of the wheel towards the user.
    QWheelEvent down(c, grid()->viewport()->mapToGlobal(c), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(grid()->viewport(), &down);
    EXPECT_EQ(ds->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(ds->RecordCount(), 3);
    // Checked so that the append isn't avoided by leaving the grid read-only.
    EXPECT_FALSE(grid()->ReadOnly());
    QWheelEvent up(c, grid()->viewport()->mapToGlobal(c), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(grid()->viewport(), &up);
    // One notch up goes from record 3 to record 1, so the wheel moves by more than one row.
    EXPECT_EQ(ds->RecNo(), 1);
    // Moving the cursor by wheel leaves the row selected above in the selection.
    EXPECT_EQ(grid()->SelectedRows()->Count(), 1);
}

TEST_F(GridDatabaseTest, EscapeCancelsAnEditedRowThenReachesTheWindow)
{
    grid()->setFocus();
    ds->First();
    grid()->SetSelectedIndex(1);
    // A printable key on a cell opens its editor with that character.
    sendGridKey(grid(), Qt::Key_X, Qt::NoModifier, QStringLiteral("X"));
    test::settle();
    QLineEdit *editor = test::InplaceLine(grid()->InplaceEditor());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Nuevo"));
    // QLineEdit emits textEdited for user input but not for setText, so the signal is raised by
    // hand; it is what puts the data set into edit state.
    emit editor->textEdited(editor->text());
    EXPECT_EQ(ds->State(), dataset::DataSetState::Edit);

    sendGridKey(editor, Qt::Key_Escape);
    test::settle();
    EXPECT_EQ(ds->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Nombre Largo"))->AsString(), QStringLiteral("Álvaro"));
    // The first Escape was used up by cancelling the edit. Had it reached the window as well, a
    // window that closes on Escape would be lost together with the edit.
    EXPECT_EQ(host.escapes, 0);

    sendGridKey(grid(), Qt::Key_Escape);
    EXPECT_EQ(host.escapes, 1);
}

TEST_F(GridDatabaseTest, APlainClickEmptiesTheSelectionCtrlClickToggles)
{
    // Clicks in column 1 of a zero-based row; the modifiers are set on both events, as a real Ctrl
    // click would have them.
    const auto click = [&](int row, Qt::KeyboardModifiers mods) {
        const QRect r = grid()->visualRect(grid()->model()->index(row, 1));
        const QPoint p = r.center();
        QMouseEvent press(
            QEvent::MouseButtonPress, p, grid()->viewport()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, mods);
        QCoreApplication::sendEvent(grid()->viewport(), &press);
        QMouseEvent release(
            QEvent::MouseButtonRelease, p, grid()->viewport()->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, mods);
        QCoreApplication::sendEvent(grid()->viewport(), &release);
    };
    grid()->SetReadOnly(true);
    click(0, Qt::ControlModifier);
    click(2, Qt::ControlModifier);
    EXPECT_EQ(grid()->SelectedRows()->Count(), 2);
    EXPECT_EQ(codigo(), 3);
    click(1, Qt::NoModifier);
    // The click clears the selection and still moves the cursor to its own row, Codigo 2, which
    // does not become selected.
    EXPECT_EQ(grid()->SelectedRows()->Count(), 0);
    EXPECT_EQ(codigo(), 2);
    // With this set a plain click acts on the selection too: the first click on the row adds it
    // and the second takes it out.
    grid()->ToggleSelectOnClick = true;
    click(1, Qt::NoModifier);
    EXPECT_EQ(grid()->SelectedRows()->Count(), 1);
    click(1, Qt::NoModifier);
    EXPECT_EQ(grid()->SelectedRows()->Count(), 0);
}

TEST_F(GridDatabaseTest, DownOnTheLastRowAppendsAndGoesToTheFirstColumn)
{
    grid()->setFocus();
    ds->Last();
    // Starting from the third column makes the jump to the first one visible.
    grid()->SetSelectedIndex(2);
    sendGridKey(grid(), Qt::Key_Down);
    EXPECT_EQ(ds->State(), dataset::DataSetState::Insert);
    EXPECT_EQ(grid()->SelectedIndex(), 0);
    ds->Cancel();
    // The same key in a read-only grid has to leave the data set browsing on its last row.
    grid()->SetReadOnly(true);
    ds->Last();
    sendGridKey(grid(), Qt::Key_Down);
    EXPECT_EQ(ds->State(), dataset::DataSetState::Browse);
}

// Down on the row being entered: untouched, it stays for typing; typed
// into, it is written and the next one begun, so the next line typed never
// lands on the one before.
TEST_F(GridDatabaseTest, DownOnTheRowBeingEnteredWritesItAndBeginsTheNext)
{
    grid()->setFocus();
    ds->Last();
    sendGridKey(grid(), Qt::Key_Down);
    ASSERT_EQ(ds->State(), dataset::DataSetState::Insert);
    sendGridKey(grid(), Qt::Key_Down);
    EXPECT_EQ(ds->State(), dataset::DataSetState::Insert);
    // The second Down arrived with nothing entered, so no empty row was written and the insert is
    // still the same one.
    EXPECT_FALSE(ds->Modified());
    ds->FieldByName(QStringLiteral("Codigo"))->setAsInteger(9);
    ds->FieldByName(QStringLiteral("nombre largo"))->setAsString(QStringLiteral("Dolores"));
    sendGridKey(grid(), Qt::Key_Down);
    EXPECT_EQ(ds->State(), dataset::DataSetState::Insert);
    // An empty Codigo shows that this is a new row: the one holding 9 has been posted. Cancelling
    // drops just the new row, and the query then finds the posted one.
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("Codigo"))->IsNull());
    ds->Cancel();
    EXPECT_EQ(testsupport::QueryRows(
                  s_db->connection(), QStringLiteral("SELECT \"nombre largo\" FROM fx_rejilla WHERE Codigo = 9")),
        QStringList {QStringLiteral("Dolores")});
    // The database serves the whole suite, so the extra row would break the record count and row
    // positions in other tests.
    s_db->exec(QStringLiteral("DELETE FROM fx_rejilla WHERE Codigo = 9"));
}

TEST_F(GridDatabaseTest, PrintingHandsTheCompanyCaptionTitleLinesAndColumnsToTheLineReport)
{
    // The session and the report factory are global; both are put back straight after printing,
    // before any check that could leave the test early.
    const TfwSessionValues saved = Session().Values();
    Session().EditValues("test").CurrentCompany = 7;
    Session().EditValues("test").CurrentCompanyName = QStringLiteral("Talleres Ruiz");
    host.setWindowTitle(QStringLiteral("Listado de pruebas"));
    RecordingLineReport *report = nullptr;
    int executed = 0;
    const TfwGridReportFactory old = ReplaceService(
        &TfwServices::gridReportFactory,
        [&] {
            auto r = std::make_unique<RecordingLineReport>();
            r->executed = &executed;
            report = r.get();
            return r;
        },
        "gridReportFactory");
    ApplyDefaultColumns(QStringLiteral("Codigo;Nombre Largo;Estado;SinCampo"), grid());
    grid()->ColumnAt(1)->setColor(TColor(0x00FFFF));
    grid()->ColumnAt(0)->Title()->setColor(TColor(0x0000FF));
    // The hook runs before the title lines are handed over, so a line added here comes out third,
    // after the company and the window's title.
    panel->OnBeforePrint = [&] { panel->TitleLines() << QStringLiteral("Desde el 1"); };
    panel->PrintGrid();
    ReplaceService(&TfwServices::gridReportFactory, old, "gridReportFactory");
    Session().SetValues(saved);

    ASSERT_NE(report, nullptr);
    EXPECT_EQ(executed, 1);
    EXPECT_EQ(report->source, &source);
    EXPECT_EQ(report->title, QStringLiteral("Listado de pruebas"));
    ASSERT_EQ(report->titles.size(), 3);
    EXPECT_EQ(report->titles[0].caption, QStringLiteral("7 - Talleres Ruiz"));
    EXPECT_TRUE(report->titles[0].companyLine);
    EXPECT_EQ(report->titles[1].caption, QStringLiteral("Listado de pruebas"));
    EXPECT_EQ(report->titles[2].caption, QStringLiteral("Desde el 1"));
    ASSERT_EQ(report->columns.size(), 3); // the column without a field is not printed
    EXPECT_EQ(report->columns[0].fieldName, QStringLiteral("Codigo"));
    EXPECT_EQ(report->columns[0].color, colors::clWhite); // default colour prints white
    EXPECT_TRUE(report->columns[0].titleColorSet);
    EXPECT_EQ(report->columns[1].name, QStringLiteral("Nombre Largo"));
    EXPECT_EQ(report->columns[1].color, TColor(0x00FFFF));
    // The flag separates a title colour set on the column from the default one: the first column
    // has it and this one doesn't.
    EXPECT_FALSE(report->columns[1].titleColorSet);
    EXPECT_EQ(report->columns[1].width, grid()->ColumnWidth(grid()->ColumnAt(1)));
    // The stored number in "Estado" is printed as a word, so the report receives the list of texts
    // along with the column.
    EXPECT_EQ(report->columns[2].items, QStringList({"Alta", "Baja", "Anulada"}));
    EXPECT_EQ(report->columns[0].alignment, TColumnTitle::taRightJustify);

    // Without a report engine the command says so instead of printing nothing.
    EXPECT_THROW(panel->PrintGrid(), EfwException);
}

TEST_F(GridDatabaseTest, ColumnsMenuNeedsTheRightAndHideDropsTheColumn)
{
    panel->AllowColumns = false;
    try {
        panel->ShowColumns();
        // Reached just when no exception came; FAIL also ends the test there.
        FAIL() << "no exception";
    } catch (const EfwException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("No tiene permisos para esta acción"));
    }
    panel->AllowColumns = true;
    int changes = 0;
    grid()->OnLayoutChanged = [&] { ++changes; };
    grid()->MenuColumn = 2; // "Nombre Largo"
    panel->HideColumn();
    // Six columns less the hidden one: it leaves the list altogether instead of staying with its
    // visible flag off. The next column, "Importe", therefore moves up to index 1, and the layout
    // hook has fired once.
    ASSERT_EQ(grid()->Columns().count(), 5);
    EXPECT_EQ(grid()->ColumnAt(1)->FieldName(), QStringLiteral("Importe"));
    EXPECT_EQ(changes, 1);
}

TEST_F(GridDatabaseTest, CellTextsFollowTheColumnFormatAndTheMoneyDefault)
{
    ds->First(); // Codigo 1: Importe 0, Fecha 15-01-2024
    // Finds the column by field name and reads the text the model shows. A name that isn't in the
    // grid gives "?", so it can't be mistaken for an empty cell.
    auto text = [&](int row, const char *field) {
        for (int c = 0; c < grid()->ColumnCount(); ++c)
            if (grid()->ColumnAt(c)->FieldName() == QString::fromUtf8(field))
                return grid()->model()->index(row, c).data().toString();
        return QStringLiteral("?");
    };
    EXPECT_EQ(text(0, "Importe"), QStringLiteral(" ")); // zero shows as a blank
    EXPECT_EQ(text(2, "Importe"), QStringLiteral("1.234,50")); // the currency's decimals
    EXPECT_EQ(text(1, "Importe"), QString()); // null
    // In these formats the comma, point and slash are placeholders; the characters shown come from
    // the Spanish settings. So 1234.5 becomes 1.234,500 and January 2024 becomes 2024-01.
    grid()->ColumnAt(2)->Format = QStringLiteral("#,##0.000");
    grid()->ColumnAt(3)->Format = QStringLiteral("yyyy/mm");
    EXPECT_EQ(text(2, "Importe"), QStringLiteral("1.234,500"));
    EXPECT_EQ(text(1, "Importe"), QString()); // an empty value shows nothing
    EXPECT_EQ(text(0, "Fecha"), QStringLiteral("2024-01"));
}

} // namespace
