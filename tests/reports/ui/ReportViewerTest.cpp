/*
 * Runs reports over small in-memory sales tables into a shown viewer, then checks the grid inside
 * it. The fixture's run() sets the callback that hands the report to the viewer, executes the
 * report and lets pending events through, so a test sets up its report before run() and inspects
 * the grid after it. Keyboard and mouse use is imitated by sending events straight to the widgets.
 * Painting is checked by grabbing the viewer as an image and searching the pixels of single cells.
 * Dataset records count from 1 and grid rows from 0, so record 2 is row 1.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>

#include "../LineReportTestSupport.h"
#include "reports/ui/ReportEngineViewer.h"

using namespace talvo;
using namespace talvo::reports;
using talvo::reports::test::SalesTable;

namespace {

// Amounts are i - 3, so the first rows are -3, -2, -1 and 0. Client names repeat after seven rows
// and carry a blank on both sides, which the drill-down test expects to be trimmed from its keys.
// The first half is Norte, the rest Sur.
QList<QStringList> salesRows(int count)
{
    QList<QStringList> rows;
    for (int i = 0; i < count; ++i)
        rows << QStringList {i < count / 2 ? QStringLiteral("Norte") : QStringLiteral("Sur"),
            QStringLiteral(" cli%1 ").arg(i % 7), QString::number(i - 3)};
    return rows;
}

// A shown viewer the report attaches to when its screen run starts.
class ReportViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        viewer = std::make_unique<TLineReportViewer>();
        viewer->resize(700, 420);
        viewer->show();
    }
    // The reports are locals of the test bodies, so they are already destroyed when the viewer
    // goes here. The viewer has to cope with outliving its report.
    void TearDown() override
    {
        viewer.reset();
        QApplication::processEvents();
    }
    void attach(TCustomLineReport &report)
    {
        // The viewer gets a plain pointer and the test keeps the report. The link is made when the
        // report calls back during Execute, not when attach() returns.
        report.OnShowViewer = [this](TCustomLineReport &r) { viewer->SetReport(&r); };
    }
    void run(TCustomLineReport &report)
    {
        attach(report);
        report.Execute();
        // Handling events can post new ones, so a second pass picks up what the first one left
        // behind.
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // Five plain columns over the sales rows, each 60 wide.
    static void plainColumns(SalesTable &data, TCustomLineReport &report)
    {
        report.SetDataSource(&data.source);
        report.CloseDataSetAtEnd = false;
        // Three fields spread over five columns, which leaves enough of them to lock some and
        // still scroll the others.
        for (const char *name : {"Zona", "Cliente", "Importe", "Zona", "Cliente"}) {
            TLineReportCol &c = report.AddColumn();
            c.SetFieldName(QString::fromLatin1(name));
            c.SetWidth(60);
        }
    }
    TLineReportGrid *grid() const { return viewer->Grid(); }
    std::unique_ptr<TLineReportViewer> viewer;
};

TEST_F(ReportViewerTest, TheGridStartsBelowTheTitles)
{
    SalesTable data(salesRows(4));
    TLineReport report;
    plainColumns(data, report);
    TLineReportTitle &title = report.AddTitle();
    title.Caption = QStringLiteral("Ventas por zona");
    title.SetFont(QFont(QStringLiteral("DejaVu Sans"), 14));
    // The hidden title must take up no room: the grid's top below counts the height of one title
    // line, not two.
    TLineReportTitle &hidden = report.AddTitle();
    hidden.Caption = QStringLiteral("oculto");
    hidden.Visible = false;
    run(report);
    const int h = QFontMetrics(title.Font()).height();
    EXPECT_EQ(grid()->y(), viewer->TopMargin() + h + 3);
    EXPECT_EQ(grid()->height(), viewer->height() - grid()->y());
    // The row header is as wide as the left margin, so the first column starts at that margin. The
    // tests that work out handle positions build on this.
    EXPECT_EQ(grid()->verticalHeader()->width(), viewer->LeftMargin());
}

TEST_F(ReportViewerTest, LinesAppearAfterTheThirtyFirstAndAllAtTheEnd)
{
    SalesTable data(salesRows(80));
    TLineReport report;
    plainColumns(data, report);
    // Stays -1 if the grid has no dataset during the run, and the lower bound below then fails.
    // Otherwise it keeps the number of the first row at which the filter found the grid bound.
    int firstBoundAt = -1;
    int row = 0;
    report.OnDataFilter = [&](TCustomLineReport &, bool &) {
        ++row;
        if (firstBoundAt < 0 && grid()->DataSet())
            firstBoundAt = row;
    };
    run(report);
    EXPECT_GE(firstBoundAt, 30);
    EXPECT_LE(firstBoundAt, 33);
    EXPECT_EQ(grid()->model()->rowCount(), 81) << "80 lines and the closing blank one";
    EXPECT_TRUE(viewer->GeneratingLabel()->text().isEmpty());
    ASSERT_EQ(grid()->ColumnCount(), 5);
    EXPECT_EQ(grid()->columnWidth(0), 60);
}

TEST_F(ReportViewerTest, DroppingTheHandleLocksTheColumnsUpToThatEdge)
{
    SalesTable data(salesRows(10));
    TLineReport report;
    plainColumns(data, report);
    run(report);
    // Right edge of a column in the viewer's coordinates. With a left margin m and columns of 60,
    // edge(0) is m + 60 and edge(2) is m + 180.
    const auto edge = [&](int column) {
        return viewer->LeftMargin() + grid()->columnViewportPosition(column) + grid()->columnWidth(column);
    };
    // A drop inside a column locks up to that column's right edge: edge(2) - 25 is m + 155, within
    // the third column (m + 120 to m + 180), so three are locked. A drop at the margin, left of it
    // or beyond the last column locks none.
    struct Case {
        int x;
        int fixed;
    } cases[] = {
        {edge(2), 3},
        {edge(2) - 25, 3},
        {edge(0) - 30, 1},
        {viewer->LeftMargin(), 0},
        {2, 0},
        {edge(4) + 11, 0},
    };
    for (const Case &c : cases) {
        viewer->DropLockHandle(c.x);
        EXPECT_EQ(grid()->FixedCols(), c.fixed) << c.x;
    }
    // Locked columns stay while the others scroll by whole columns.
    viewer->DropLockHandle(edge(1));
    ASSERT_EQ(grid()->FixedCols(), 2);
    grid()->setFocus();
    // Two presses scroll columns 2 and 3 away, the first two that aren't locked. Column 4 is then
    // the leftmost of the scrolling ones, and a third press has nowhere to go.
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(grid(), &right);
    QApplication::sendEvent(grid(), &right);
    EXPECT_FALSE(grid()->isColumnHidden(0));
    EXPECT_FALSE(grid()->isColumnHidden(1));
    EXPECT_TRUE(grid()->isColumnHidden(2));
    EXPECT_TRUE(grid()->isColumnHidden(3));
    EXPECT_FALSE(grid()->isColumnHidden(4));
    QApplication::sendEvent(grid(), &right); // not past the last column
    EXPECT_EQ(grid()->LeftCol(), 4);
    // A double click on the strip unlocks them.
    QWidget *strip = viewer->findChild<QWidget *>(QStringLiteral("TopStrip"));
    ASSERT_TRUE(strip);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(40, 5), strip->mapToGlobal(QPointF(40, 5)), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &dbl);
    EXPECT_EQ(grid()->FixedCols(), 0);
    EXPECT_EQ(viewer->LockColumnsHandle()->x(), 5);
    // Unlocking also brings back a column that had been scrolled out of view.
    EXPECT_FALSE(grid()->isColumnHidden(2));

    // The same with the mouse: the handle follows it and snaps where it is let go.
    QLabel *handle = viewer->LockColumnsHandle();
    // Takes x in the coordinates of the handle's parent and turns it into a point on the handle.
    // This is worked out again on each call because the handle moves during the drag. With the
    // handle resting at 5, a press at 8 lands 3 pixels inside it.
    const auto mouse = [&](QEvent::Type type, int stripX, Qt::MouseButtons buttons) {
        const QPointF local(stripX - handle->x(), 3);
        QMouseEvent e(type, local, handle->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(handle, &e);
    };
    mouse(QEvent::MouseButtonPress, 8, Qt::LeftButton);
    mouse(QEvent::MouseMove, 100, Qt::LeftButton);
    // The middle of the handle follows the mouse, not its left side, so half the width is added
    // before comparing.
    EXPECT_EQ(handle->x() + handle->width() / 2, 100);
    mouse(QEvent::MouseMove, edge(2), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, edge(2), Qt::NoButton);
    EXPECT_EQ(grid()->FixedCols(), 3);
    EXPECT_EQ(handle->x() + handle->width() / 2, edge(2));
}

TEST_F(ReportViewerTest, ARegenerationLandsOnTheRequestedRecordAndRow)
{
    SalesTable data(salesRows(200));
    TLineReport report;
    plainColumns(data, report);
    // Record 120 is row 119. Five rows are to stay visible above it, so the top row is 119 - 5 =
    // 114. The request is used up by the run: ViewerRecNo is back at -1 afterwards.
    report.ViewerRecNo = 120;
    report.ViewerRowOffset = 5;
    run(report);
    EXPECT_EQ(grid()->CurrentRow(), 119);
    EXPECT_EQ(grid()->rowAt(0), 114);
    EXPECT_EQ(report.ViewerRecNo, -1);
}

TEST_F(ReportViewerTest, EnterDrillsDownWithTheTrimmedKeyFields)
{
    SalesTable data(salesRows(6));
    TLineReport report;
    data.bindGrouped(report, true, false);
    report.DrillDownSettings.Enabled = true;
    report.DrillDownSettings.Fields = QStringLiteral("Zona;Cliente");
    QList<QVariant> keys;
    QList<TLineReportBand *> bands;
    report.OnDrillDown = [&](TCustomLineReport &, TLineReportCol *, TLineReportBand *band, const QVariant &key) {
        keys << key;
        bands << band;
    };
    run(report);
    ASSERT_TRUE(grid()->AllowDrillDown);
    // Row 0 is the zone heading, row 1 the first detail line.
    ASSERT_EQ(grid()->RowKind(1), int(TLineKind::Detail));
    // Record 2 is row 1, the first detail line. Enter drills down on the current record, so this
    // has to come before the key event.
    grid()->DataSet()->setRecNo(2);
    grid()->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(grid(), &enter);
    ASSERT_EQ(keys.size(), 1);
    // The key is a list in the order given in Fields, and " cli0 " has lost its blanks. The band
    // is null because the key was pressed on a detail line.
    EXPECT_EQ(keys.first(), QVariant(QVariantList {QStringLiteral("Norte"), QStringLiteral("cli0")}));
    EXPECT_EQ(bands.first(), nullptr);

    // Blank rows and bands that allow no drill-down do nothing.
    const int last = grid()->model()->rowCount() - 1;
    EXPECT_EQ(grid()->RowKind(last), int(TLineKind::Blank));
    EXPECT_FALSE(grid()->DrillDownAt(0, last));
    EXPECT_EQ(grid()->RowKind(0), int(TLineKind::Band));
    EXPECT_FALSE(grid()->DrillDownAt(0, 0));
    // The count is unchanged, so the two refused calls did not reach the handler.
    EXPECT_EQ(keys.size(), 1);
    // Changed after the run and obeyed at once: the band's permission is looked up when drilling
    // down, without generating the report again.
    report.Bands(0).AllowDrillDown = true;
    EXPECT_TRUE(grid()->DrillDownAt(0, 0));
    ASSERT_EQ(bands.size(), 2);
    EXPECT_EQ(bands.last(), &report.Bands(0));
}

TEST_F(ReportViewerTest, TotalsOnlyHasNoDrillDown)
{
    SalesTable data(salesRows(6));
    TLineReport report;
    data.bindGrouped(report, true, false);
    report.DrillDownSettings.Enabled = true;
    report.DrillDownSettings.Fields = QStringLiteral("Zona");
    // Drill-down is enabled and has a field and a handler, so the refusal checked below comes from
    // this setting.
    report.TotalsOnly = true;
    report.OnDrillDown = [](TCustomLineReport &, TLineReportCol *, TLineReportBand *, const QVariant &) {};
    run(report);
    EXPECT_FALSE(grid()->AllowDrillDown);
}

TEST_F(ReportViewerTest, AGroupedReportPaintsBandsAcrossAndNegativeTotalsRed)
{
    // The north zone sums to -3 + -2 + -1 = -6.
    SalesTable data({{"Norte", "a", "-3"}, {"Norte", "b", "-2"}, {"Norte", "c", "-1"}, {"Sur", "d", "4"}});
    TLineReport report;
    data.bindGrouped(report, true, false);
    report.Columns(2).RedStyle = 1;
    report.Columns(2).SetAlignment(TAlignment::taRightJustify);
    report.AddTitle().Caption = QStringLiteral("Ventas");
    run(report);
    ASSERT_EQ(grid()->FirstSummaryColumn, 2);
    // Moves the current row to a detail line, away from rows 0 and 4, whose pixels are examined
    // below.
    grid()->DataSet()->setRecNo(2);
    QApplication::processEvents();
    const QImage image = viewer->grab().toImage();
    // The picture is left in the temp folder after the test, and the next run writes over it.
    const QString file = QDir::temp().filePath(QStringLiteral("talvo-viewer-grouped.png"));
    ASSERT_TRUE(image.save(file));
    ASSERT_FALSE(QImage(file).isNull());

    // Row 4 is the north footer: its total is red; row 0's heading reaches past the first column.
    const auto redIn = [&](QRect cell) {
        cell.translate(grid()->viewport()->mapTo(viewer.get(), QPoint(0, 0)));
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                    return true;
            }
        return false;
    };
    // Counts a pixel as ink when it is darker than middle grey. Red text passes too, since the
    // lightness of pure red is (255 + 0) / 2, or 127.
    const auto inkIn = [&](QRect cell) {
        cell.translate(grid()->viewport()->mapTo(viewer.get(), QPoint(0, 0)));
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (image.pixelColor(x, y).lightness() < 128)
                    return true;
        return false;
    };
    const QRect footerTotal = grid()->visualRect(grid()->model()->index(4, 2));
    const QRect southTotal = grid()->visualRect(grid()->model()->index(9, 2));
    ASSERT_EQ(grid()->RowKind(4), int(TLineKind::Band));
    EXPECT_TRUE(redIn(footerTotal));
    EXPECT_FALSE(redIn(southTotal));
    const QRect heading = grid()->visualRect(grid()->model()->index(0, 0));
    EXPECT_TRUE(inkIn(heading));
    // The footer's long dotted text runs on into the second column.
    EXPECT_TRUE(inkIn(grid()->visualRect(grid()->model()->index(4, 1))));
}

TEST_F(ReportViewerTest, BandTextsPaintInTheirOwnColour)
{
    SalesTable data({{"Norte", "a", "3"}, {"Sur", "b", "4"}});
    TLineReport report;
    data.bindGrouped(report, false, false);
    // Bands(0) is the heading, which ends up in row 0. The detail line and the footer keep their
    // colour and serve as the counter-check.
    report.Bands(0).FontColor = QColor(0, 0, 0x80);
    run(report);
    ASSERT_EQ(grid()->RowKind(0), int(TLineKind::Band));
    ASSERT_EQ(grid()->RowKind(1), int(TLineKind::Detail));
    ASSERT_EQ(grid()->RowKind(2), int(TLineKind::Band));
    const QImage image = viewer->grab().toImage();
    // Compares blue with the other two channels instead of asking for exact navy. Black, grey and
    // white have equal channels and never match, while smoothed text still does: navy mixed half
    // with white is about (127, 127, 191), a difference of 64.
    const auto blueIn = [&](QRect cell) {
        cell.translate(grid()->viewport()->mapTo(viewer.get(), QPoint(0, 0)));
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.blue() - c.red() > 40 && c.blue() - c.green() > 40)
                    return true;
            }
        return false;
    };
    // The heading is navy; the footer below keeps the default black.
    EXPECT_TRUE(blueIn(grid()->visualRect(grid()->model()->index(0, 0))));
    EXPECT_FALSE(blueIn(grid()->visualRect(grid()->model()->index(1, 0))));
    EXPECT_FALSE(blueIn(grid()->visualRect(grid()->model()->index(2, 0))));
}

} // namespace

namespace {

TEST_F(ReportViewerTest, UserResizingAndMovingColumnsReachTheReport)
{
    SalesTable data(salesRows(6));
    TLineReport report;
    data.bindGrouped(report, true, false);
    // A known starting width, so that the check after the drag can tell a real change from the
    // width the column had before.
    for (int i = 0; i < report.ColumnsCount(); ++i)
        report.Columns(i).SetWidth(60);
    int resized = 0;
    // Set before the run. The drag may report more than one change, so the check asks for at least
    // one call.
    viewer->OnColumnsResized = [&](TLineCustomReportViewer &) { ++resized; };
    run(report);
    ASSERT_EQ(grid()->FirstSummaryColumn, 2);

    // Drag the right edge of the first title 30 pixels to the right.
    QWidget *titles = grid()->horizontalHeader()->viewport();
    // The last pixel inside the first title, close enough to the border for the header to start a
    // resize instead of a click or a move.
    const int edge = grid()->columnViewportPosition(0) + grid()->columnWidth(0) - 1;
    const int y = grid()->horizontalHeader()->height() / 2;
    const auto mouse = [&](QEvent::Type type, int x, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(x, y), titles->mapToGlobal(QPointF(x, y)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(titles, &e);
    };
    mouse(QEvent::MouseButtonPress, edge, Qt::LeftButton);
    mouse(QEvent::MouseMove, edge + 30, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, edge + 30, Qt::NoButton);
    EXPECT_GE(resized, 1);
    EXPECT_EQ(report.GetColumn(0)->Width(), grid()->columnWidth(0));
    EXPECT_GT(report.GetColumn(0)->Width(), 60);

    // Moving the amount column first moves it in the report too.
    viewer->DropLockHandle(viewer->LeftMargin() + grid()->columnWidth(0));
    ASSERT_EQ(grid()->FixedCols(), 1);
    grid()->horizontalHeader()->moveSection(2, 0);
    EXPECT_EQ(report.GetColumn(0)->FieldName(), QStringLiteral("Importe"));
    EXPECT_EQ(grid()->FixedCols(), 0);
    EXPECT_EQ(viewer->LockColumnsHandle()->x(), 5);
}

} // namespace
