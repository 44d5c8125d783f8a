/*
 * Drives a tile board with mouse events sent directly to it and checks which tile is shown,
 * clicked, highlighted and painted. Most tests build the board through a helper that sizes it for
 * a given number of cells and collects the captions of clicked tiles. Cells fill row by row, so
 * the tile in a cell has the index row * columns + column. The board reacts to the release of the
 * button, so a test clicks without sending a press.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include "reports/ui/GridMenu.h"

using namespace talvo::reports;

namespace {

// Qt expects a move to name no button, and a release to name the button let go but not list it
// among those still held.
void sendMouse(QWidget *w, QEvent::Type type, QPoint at)
{
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)),
        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A board of `cols` × `rows` cells of 90 × 40 holding `tiles` tiles "T0", "T1"...
struct Board {
    // The 10 and 5 spare pixels are too few for another cell and leave a strip at the right and
    // bottom: two columns make 190 pixels, and 190 / 90 is still 2. The click handler captures
    // this, so a Board must stay where it was built.
    Board(int cols, int rows, int tiles)
    {
        board.SetTileWidth(90);
        board.SetTileHeight(40);
        for (int i = 0; i < tiles; ++i)
            board.Tiles().Add().Caption = QStringLiteral("T%1").arg(i);
        board.resize(cols * 90 + 10, rows * 40 + 5);
        board.OnTileClick = [this](TTileBoard &, TTile &tile) { clicked << tile.Caption; };
    }
    QPoint centre(int col, int row) const { return board.CellRect(col, row).center(); }
    // Caption of the first highlighted tile, or an empty string when there is none.
    QString hot()
    {
        for (int i = 0; i < board.Tiles().Count(); ++i)
            if (board.Tiles().Items(i).Hot)
                return board.Tiles().Items(i).Caption;
        return QString();
    }
    TTileBoard board;
    QStringList clicked;
};

TEST(TileBoard, CellsFollowTheSizeAndShowTilesRowByRow)
{
    struct Case {
        int cols, rows, tiles;
        QStringList shown; // cell by cell, "" for an empty cell
    } cases[] = {
        {1, 4, 3, {"T0", "T1", "T2", ""}}, // one column lists top to bottom
        {2, 2, 4, {"T0", "T1", "T2", "T3"}}, // exactly full
        {2, 2, 5, {"T0", "T1", "", ""}}, // more tiles than cells: the last two cells stay empty
        {3, 1, 9, {"T0", "", ""}},
        {2, 1, 3, {"", ""}},
    };
    // When the tiles outnumber the cells, two fewer tiles than cells are shown. The last three
    // cases give 4 - 2 = 2, 3 - 2 = 1 and 2 - 2 = 0 tiles.
    for (const Case &c : cases) {
        Board b(c.cols, c.rows, c.tiles);
        EXPECT_EQ(b.board.ColCount(), c.cols);
        EXPECT_EQ(b.board.RowCount(), c.rows);
        QStringList shown;
        for (int row = 0; row < c.rows; ++row)
            for (int col = 0; col < c.cols; ++col) {
                TTile *t = b.board.ShownTileAt(col, row);
                // A null QString compares equal to "", so empty cells match the expected lists.
                shown << (t ? t->Caption : QString());
            }
        EXPECT_EQ(shown, c.shown) << c.cols << "x" << c.rows << " " << c.tiles;
    }
}

TEST(TileBoard, TileAtRefusesNegativeCellsAndCellsPastTheTiles)
{
    // Three tiles on two columns: cell (0, 1) has index 1 * 2 + 0 = 2, the last tile, and (1, 1)
    // has index 3, one past it.
    Board b(2, 2, 3);
    EXPECT_EQ(b.board.TileAt(-1, -1), nullptr);
    EXPECT_EQ(b.board.TileAt(1, 1), nullptr);
    ASSERT_NE(b.board.TileAt(0, 1), nullptr);
    EXPECT_EQ(b.board.TileAt(0, 1)->Caption, QStringLiteral("T2"));
}

TEST(TileBoard, ClicksReachOnlyShownTiles)
{
    struct Case {
        int cols, rows, tiles;
        QPoint cell;
        QString clicked; // "" nothing
    } cases[] = {
        {2, 2, 3, {0, 1}, "T2"}, {2, 2, 3, {1, 1}, ""}, // below the last tile
        {2, 2, 5, {1, 1}, ""}, // an empty cell of a full board runs no hidden tile
        {2, 2, 5, {1, 0}, "T1"}, {2, 2, 3, {2, 0}, ""}, // the strip right of the cells
    };
    for (const Case &c : cases) {
        Board b(c.cols, c.rows, c.tiles);
        // Highlighted beforehand, so a click on nothing can be seen to leave the highlight alone.
        b.board.Tiles().Items(0).Hot = true;
        sendMouse(&b.board, QEvent::MouseButtonRelease, b.centre(c.cell.x(), c.cell.y()));
        EXPECT_EQ(b.clicked.join(','), c.clicked) << c.cell.x() << "," << c.cell.y() << " of " << c.tiles;
        // A click on nothing keeps the hot tile; a click makes the clicked tile hot.
        EXPECT_EQ(b.hot(), c.clicked.isEmpty() ? QStringLiteral("T0") : c.clicked);
    }
}

TEST(TileBoard, HotTrackingRepaintsOnlyWhenTheHotTileChanges)
{
    Board b(2, 2, 4);
    // Repaints are counted from here. The first move highlights T0 and adds one, and the two small
    // moves stay inside the same 90 × 40 cell and add none. Going on to T1 adds a single repaint,
    // although two tiles change.
    const int start = b.board.RepaintCount();
    sendMouse(&b.board, QEvent::MouseMove, b.centre(0, 0));
    sendMouse(&b.board, QEvent::MouseMove, b.centre(0, 0) + QPoint(5, 3));
    sendMouse(&b.board, QEvent::MouseMove, b.centre(0, 0) - QPoint(7, 2));
    EXPECT_EQ(b.board.RepaintCount(), start + 1);
    EXPECT_EQ(b.hot(), QStringLiteral("T0"));
    sendMouse(&b.board, QEvent::MouseMove, b.centre(1, 0));
    EXPECT_EQ(b.board.RepaintCount(), start + 2);
    EXPECT_EQ(b.hot(), QStringLiteral("T1"));

    // A click keeps its tile highlighted until the mouse leaves.
    sendMouse(&b.board, QEvent::MouseButtonRelease, b.centre(1, 1));
    EXPECT_EQ(b.hot(), QStringLiteral("T3"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&b.board, &leave);
    EXPECT_EQ(b.hot(), QString());
}

TEST(TileBoard, AHandlerMayDeleteTheBoard)
{
    // On the heap because the click handler deletes it. The board must not touch its own members
    // after the handler returns, and neither the test nor sendMouse uses it again.
    auto *board = new TTileBoard;
    board->SetTileWidth(90);
    board->SetTileHeight(40);
    board->Tiles().Add().Caption = QStringLiteral("Cerrar");
    board->resize(90, 40);
    bool ran = false;
    board->OnTileClick = [&](TTileBoard &b, TTile &) {
        ran = true;
        delete &b;
    };
    // The middle of the single 90 × 40 cell.
    sendMouse(board, QEvent::MouseButtonRelease, QPoint(45, 20));
    EXPECT_TRUE(ran);
}

TEST(TileBoard, PaintsHotTilesInTheirColour)
{
    Board b(1, 2, 2);
    b.board.SetColor(QColor(0xEE, 0xEE, 0xEE));
    b.board.SetTileColor(QColor(0xEE, 0xEE, 0xEE));
    // With one column, tile 1 sits in cell (0, 1), the lower one.
    TTile &second = b.board.Tiles().Items(1);
    second.Caption.clear();
    second.Description = QStringLiteral("Sin título");
    second.HotColor = QColor(0xDD, 0xDD, 0xDD);
    second.Hot = true;
    const QImage image = b.board.grab().toImage();
    const QRect cell = b.board.CellRect(0, 1);
    // Samples the same spot in both cells, 10 pixels in and 6 down. The lower one must show its
    // hot colour, and the upper one, which isn't hot, the normal tile colour.
    EXPECT_EQ(QColor(image.pixel(cell.left() + 10, cell.top() + 6)), QColor(0xDD, 0xDD, 0xDD));
    EXPECT_EQ(QColor(image.pixel(10, 6)), QColor(0xEE, 0xEE, 0xEE));
}

} // namespace
