/*
 * Puts a framework grid over an in-memory table of five rows and checks that the two stay in step.
 * The fixture links table, data source and panel, and shows the panel before a test body runs.
 * Tests then act from one side, through table calls, grid calls or hand-built Qt events, and read
 * the result from the other side. Where the outcome may depend on pending events, they call
 * test::settle() first. Edits are cancelled or written back when later checks in the same test
 * need the starting values.
 */
#include "framework/forms/ui/fwGrids.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

#include "framework/forms/core/fwGridRules.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

using namespace talvo;
using dataset::FieldType;

namespace {

// Sends a press with no release and no text, so it suits arrows and Enter; tests that type a
// character build their own event. sendEvent is synchronous: the widget's handler has run by the
// time this returns.
void gridKey(QWidget *w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, k, mods);
    QCoreApplication::sendEvent(w, &e);
}

// A memory table of numbered lines shown in a framework grid.
class GridMemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setFormatSettings(FormatSettings::spanish());
        t.addFieldDef(QStringLiteral("Linea"), FieldType::Integer);
        t.addFieldDef(QStringLiteral("Texto"), FieldType::String, 20);
        t.CreateTable();
        // Record number, Linea and the digit in Texto agree: record 3 holds 3 and "t3". Many
        // checks below rely on this to tell which row they are on.
        for (int i = 1; i <= 5; ++i) {
            t.Append();
            t.FieldByName(QStringLiteral("Linea"))->setValue(i);
            t.FieldByName(QStringLiteral("Texto"))->setAsString(QStringLiteral("t%1").arg(i));
            t.Post();
        }
        // The loop leaves the cursor on the last row appended, so it is moved back for tests to
        // start on record 1.
        t.First();
        source.setDataSet(&t);
        panel.resize(500, 300);
        panel.CreateGrid();
        panel.SetDataSource(&source);
        panel.show();
        test::settle();
    }
    TfwDBGrid *grid() { return panel.Grid(); }
    int line() { return t.FieldByName(QStringLiteral("Linea"))->AsInteger(); }

    // Members are destroyed in reverse order, so the panel goes before the source and the table it
    // points to. Keep the table declared first.
    dataset::MemTable t;
    dataset::DataSource source;
    TfwGridPanel panel;
    TfwScriptedMessages boxes;
};

TEST_F(GridMemTest, ShowsTheDataSetAndFollowsTheCurrentRowBothWays)
{
    // A fresh grid holds one empty column (no layout); defaults give every field.
    ASSERT_EQ(grid()->Columns().count(), 1);
    ApplyDefaultColumns(QString(), grid());
    ASSERT_EQ(grid()->ColumnCount(), 2);
    EXPECT_EQ(grid()->model()->rowCount(), 5);
    EXPECT_EQ(grid()->model()->index(2, 1).data().toString(), QStringLiteral("t3"));

    t.setRecNo(4);
    test::settle();
    EXPECT_EQ(grid()->currentIndex().row(), 3);

    grid()->setCurrentIndex(grid()->model()->index(1, 0));
    EXPECT_EQ(line(), 2);
}

TEST_F(GridMemTest, ColumnMaskWinsOverTheFieldMaskAndAssignLeavesFormatAndMask)
{
    // The layout string names fields in column order, separated by semicolons, so Texto is column
    // 1 here.
    ApplyDefaultColumns(QStringLiteral("Linea;Texto"), grid());
    TColumn *texto = grid()->ColumnAt(1);
    t.FieldByName(QStringLiteral("Texto"))->setEditMask(QStringLiteral("LL;1;_"));
    EXPECT_EQ(grid()->GetEditMask(texto), QStringLiteral("LL;1;_"));
    texto->Mask = QStringLiteral("000 000 000");
    EXPECT_EQ(grid()->GetEditMask(texto), QStringLiteral("000 000 000"));
    // An empty column mask counts as none, and the field's own mask applies again at the next
    // call.
    texto->Mask.clear();
    EXPECT_EQ(grid()->GetEditMask(texto), QStringLiteral("LL;1;_"));

    TColumn source;
    source.setFieldName(QStringLiteral("Texto"));
    source.setWidth(40);
    source.Format = QStringLiteral("#,##0");
    source.Mask = QStringLiteral("000");
    TColumn copy;
    // Format starts with a value of its own so that an overwrite would show. The width of 40
    // proves that Assign did copy something.
    copy.Format = QStringLiteral("keep");
    copy.Assign(source);
    EXPECT_EQ(copy.Width(), 40);
    EXPECT_EQ(copy.Format, QStringLiteral("keep"));
    EXPECT_EQ(copy.Mask, QString());
}

TEST_F(GridMemTest, LooksTitleHeightsAndCurrentRowColours)
{
    ApplyDefaultColumns(QStringLiteral("Linea;Texto"), grid());
    EXPECT_TRUE(grid()->IsClassicLook());
    EXPECT_EQ(grid()->horizontalHeader()->height(), 40); // 24 / 3 * 5
    grid()->SetOptions(grid()->Options() & ~dgRowLines);
    EXPECT_FALSE(grid()->IsClassicLook());
    EXPECT_EQ(grid()->horizontalHeader()->height(), 48);
    // The row lines come back because the colour checks below need the classic look.
    grid()->SetOptions(grid()->Options() | dgRowLines);

    const QColor columnColour(0x11, 0x22, 0x33);
    grid()->ColumnAt(1)->setColor(TColor::fromRgb(0x11, 0x22, 0x33));
    grid()->CurrentRowColor = TColor::fromRgb(0xFF, 0xFF, 0xC4);
    t.setRecNo(2);
    test::settle();
    // Paints the viewport afresh at each call, so a changed option shows without settling.
    // visualRect is in viewport coordinates, which match the image's, and the sample sits near the
    // bottom right corner of the cell, inside its border and clear of short left-aligned text.
    const auto pixel = [&](int row) {
        QImage img(grid()->viewport()->size(), QImage::Format_ARGB32);
        img.fill(Qt::black);
        grid()->viewport()->render(&img);
        const QRect r = grid()->visualRect(grid()->model()->index(row, 1));
        return img.pixelColor(r.right() - 4, r.bottom() - 3);
    };
    // An editable classic grid that always shows its editor keeps the column colour.
    EXPECT_TRUE(grid()->HasOption(dgAlwaysShowEditor));
    EXPECT_EQ(pixel(1), columnColour);
    grid()->SetOptions(grid()->Options() & ~dgAlwaysShowEditor);
    EXPECT_EQ(pixel(1), QColor(0xFF, 0xFF, 0xC4));
    EXPECT_EQ(pixel(0), columnColour);
    // A selected row takes the highlight colours whatever its column colour.
    t.setRecNo(1);
    // Selection works on the current row, so the cursor goes to record 1, selects it and moves
    // off. Model row 0 is then selected without being current, which keeps the current row colour
    // out of the check.
    grid()->SelectedRows()->setCurrentRowSelected(true);
    t.setRecNo(2);
    EXPECT_EQ(pixel(0), GridQColor(colors::clHighlight));
}

TEST_F(GridMemTest, F8CopiesTheValueOfTheRowAbove)
{
    ApplyDefaultColumns(QStringLiteral("Linea;Texto"), grid());
    t.setRecNo(3);
    // Column 1 is Texto, so record 3 takes "t2" from record 2. The value is left unposted, with
    // the table in Edit, until Cancel returns it to Browse for the next check.
    grid()->SetSelectedIndex(1);
    CopyValueFromPriorRow(grid());
    EXPECT_EQ(t.State(), dataset::DataSetState::Edit);
    EXPECT_EQ(t.FieldByName(QStringLiteral("Texto"))->AsString(), QStringLiteral("t2"));
    t.Cancel();
    t.First(); // the first row has nothing above it
    CopyValueFromPriorRow(grid());
    EXPECT_EQ(t.State(), dataset::DataSetState::Browse);
    grid()->SetReadOnly(true);
    t.setRecNo(3);
    CopyValueFromPriorRow(grid());
    EXPECT_EQ(t.State(), dataset::DataSetState::Browse);
}

TEST_F(GridMemTest, AnInsertedRowOpensTheEditorAndShiftArrowsSelect)
{
    ApplyDefaultColumns(QStringLiteral("Linea;Texto"), grid());
    grid()->setFocus();
    t.Append();
    test::settle();
    EXPECT_TRUE(grid()->EditorMode());
    t.Cancel();
    test::settle();
    grid()->CloseEditor();
    t.First();
    gridKey(grid(), Qt::Key_Down, Qt::ShiftModifier);
    gridKey(grid(), Qt::Key_Down, Qt::ShiftModifier);
    // The starting row counts: two shifted Downs from record 1 select records 1, 2 and 3. The
    // cursor is then on record 3, so the plain Up ends on 2.
    EXPECT_EQ(grid()->SelectedRows()->Count(), 3);
    gridKey(grid(), Qt::Key_Up); // a plain move empties the selection
    EXPECT_EQ(grid()->SelectedRows()->Count(), 0);
    EXPECT_EQ(line(), 2);
}

TEST_F(GridMemTest, CornerAndTitleMenusPopUpAndNoteTheColumn)
{
    ApplyDefaultColumns(QStringLiteral("Linea;Texto"), grid());
    // Qt has no accessor for a table view's corner button, so it is found by type among the grid's
    // children.
    auto *corner = grid()->findChild<QAbstractButton *>();
    ASSERT_NE(corner, nullptr);
    // A value other than 0 beforehand makes sure that the 0 below was written by the press.
    grid()->MenuColumn = 5;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), corner->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(corner, &press);
    EXPECT_EQ(grid()->MenuColumn, 0);
    EXPECT_TRUE(panel.ViewMenu()->isVisible());
    panel.ViewMenu()->hide();

    QHeaderView *h = grid()->horizontalHeader();
    // A point 5 pixels into section 1, at mid-height. The header is a scroll area, so mouse events
    // go to its viewport.
    const QPoint p(h->sectionViewportPosition(1) + 5, h->height() / 2);
    QMouseEvent right(
        QEvent::MouseButtonPress, p, h->viewport()->mapToGlobal(p), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(h->viewport(), &right);
    EXPECT_EQ(grid()->MenuColumn, 2); // the indicator counts
    EXPECT_TRUE(panel.TitleMenu()->isVisible());
    // Memory tables sort from the menu too.
    panel.SortDescending();
    // After the descending sort, the first row is the one that used to be last.
    t.First();
    EXPECT_EQ(t.FieldByName(QStringLiteral("Texto"))->AsString(), QStringLiteral("t5"));
    panel.TitleMenu()->hide();
}

TEST_F(GridMemTest, ResizingAColumnByHandStoresItsWidthAndReportsTheLayout)
{
    ApplyDefaultColumns(QStringLiteral("Linea;Texto"), grid());
    int changes = 0;
    grid()->OnLayoutChanged = [&] { ++changes; };
    QHeaderView *h = grid()->horizontalHeader();
    const int before = h->sectionSize(0);
    // The last pixel of section 0 lies within the header's grip zone, so a press here starts a
    // resize rather than a click on the title.
    const QPoint border(h->sectionViewportPosition(0) + before - 1, h->height() / 2);
    const QPoint to = border + QPoint(30, 0);
    QMouseEvent press(QEvent::MouseButtonPress, border, h->viewport()->mapToGlobal(border), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(h->viewport(), &press);
    // A move is caused by no button, but the left one must be listed as held or the header sees no
    // drag. The release below is the reverse: left as the cause, none still held.
    QMouseEvent move(
        QEvent::MouseMove, to, h->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(h->viewport(), &move);
    QMouseEvent release(
        QEvent::MouseButtonRelease, to, h->viewport()->mapToGlobal(to), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(h->viewport(), &release);
    EXPECT_EQ(grid()->ColumnAt(0)->Width(), before + 30);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(t.Sort(), QString()); // a resize is no title click
}

TEST(GridTitles, LongCaptionsWrapAtBlanksOrEndInAnEllipsis)
{
    const QFontMetrics fm(QApplication::font());
    // Measured from the font in use, so that "Nombre" fits with 2 pixels to spare and the longer
    // captions don't, whatever font the machine has.
    const int narrow = fm.horizontalAdvance(QStringLiteral("Nombre")) + 2;
    bool wrap = false;
    EXPECT_EQ(
        TfwCustomDBGrid::TitleTextFor(fm, narrow, TColumnTitle::taLeftJustify, QStringLiteral("Nombre Cliente"), &wrap),
        QStringLiteral("Nombre Cliente"));
    EXPECT_TRUE(wrap);
    EXPECT_EQ(
        TfwCustomDBGrid::TitleTextFor(fm, 500, TColumnTitle::taLeftJustify, QStringLiteral("Nombre Cliente"), &wrap),
        QStringLiteral("Nombre Cliente"));
    EXPECT_FALSE(wrap);
    // With no blank to break at, the caption can't wrap and is shortened to end in the single
    // character U+2026.
    const QString cut = TfwCustomDBGrid::TitleTextFor(
        fm, narrow, TColumnTitle::taLeftJustify, QStringLiteral("NombreDelClienteHabitual"), &wrap);
    EXPECT_FALSE(wrap);
    EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
    // Right-aligned or centred captions are never cut.
    EXPECT_EQ(TfwCustomDBGrid::TitleTextFor(
                  fm, narrow, TColumnTitle::taRightJustify, QStringLiteral("NombreDelClienteHabitual"), &wrap),
        QStringLiteral("NombreDelClienteHabitual"));
}

TEST_F(GridMemTest, EnterInTheEditorWritesTheTextAndMovesToTheNextColumn)
{
    // Texto comes first here so that Enter has a next column to move to.
    ApplyDefaultColumns(QStringLiteral("Texto;Linea"), grid());
    grid()->setFocus();
    t.setRecNo(2);
    grid()->SetSelectedIndex(0);
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(grid(), &typed);
    test::settle();
    QLineEdit *editor = test::InplaceLine(grid()->InplaceEditor());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("nuevo"));
    // setText doesn't emit textEdited, which Qt keeps for changes made by the user, so the signal
    // is sent by hand.
    emit editor->textEdited(editor->text());
    gridKey(editor, Qt::Key_Return);
    test::settle();
    EXPECT_EQ(t.FieldByName(QStringLiteral("Texto"))->AsString(), QStringLiteral("nuevo"));
    EXPECT_EQ(grid()->SelectedIndex(), 1);
    EXPECT_EQ(line(), 2);
    // Enter changes column, not row, so the new text is in the field but not yet posted.
    EXPECT_EQ(t.State(), dataset::DataSetState::Edit);
    t.Cancel();
}

} // namespace

namespace {

// An editor open when a row is appended writes its typed text into the row
// it was typed in, and never into a data set that stopped editing.
TEST_F(GridMemTest, AppendingWithTheEditorOpenRaisesNoErrorAndKeepsTheTypedText)
{
    struct Case {
        const char *name;
        bool typed;
        bool byKey; // Down on the last row, else the data set's Append from code
    };
    const Case cases[] = {
        {"Down, nothing typed", false, true},
        {"Down, text typed", true, true},
        {"Append from code, nothing typed", false, false},
        {"Append from code, text typed", true, false},
    };
    ApplyDefaultColumns(QStringLiteral("Texto;Linea"), grid());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case so that a message found below belongs to this one.
        boxes.messages.clear();
        grid()->setFocus();
        t.Last();
        test::settle();
        grid()->SetSelectedIndex(0);
        grid()->ShowEditor();
        test::settle();
        QLineEdit *editor = test::InplaceLine(grid()->InplaceEditor());
        ASSERT_NE(editor, nullptr);
        if (c.typed) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QCoreApplication::sendEvent(editor, &key);
            // The typed key must put the table in Edit before the text is replaced, since the case
            // is about a row with a pending change.
            ASSERT_EQ(t.State(), dataset::DataSetState::Edit);
            editor->setText(QStringLiteral("escrito"));
            emit editor->textEdited(editor->text());
        }
        const int before = t.RecordCount();
        if (c.byKey)
            gridKey(editor, Qt::Key_Down);
        else
            t.Append();
        test::settle();
        EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.texts().join(u'\n').toStdString();
        EXPECT_EQ(t.State(), dataset::DataSetState::Insert);
        t.Cancel();
        test::settle();
        // Cancel drops the appended row, so the count is back to what it was. The typed text is
        // still found in the last row, which shows it was stored there before the new row began.
        EXPECT_EQ(t.RecordCount(), before);
        t.Last();
        EXPECT_EQ(t.FieldByName(QStringLiteral("Texto"))->AsString(),
            c.typed ? QStringLiteral("escrito") : QStringLiteral("t5"));
        grid()->CloseEditor();
        if (t.State() != dataset::DataSetState::Browse)
            t.Cancel();
        // The cases share one table, so the last row gets "t5" back for the next pass. The editor
        // is closed and any open edit cancelled first, so that this starts from Browse.
        t.Edit();
        t.FieldByName(QStringLiteral("Texto"))->setAsString(QStringLiteral("t5"));
        t.Post();
    }
}

} // namespace
