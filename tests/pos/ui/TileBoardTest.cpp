/*
 * Drives a tile board with synthetic mouse releases and reads back what its cells show, which page
 * is up, which tiles are selected and which keys reached the click handler. A small wrapper fills
 * the board, sizes it and records the clicks. The board's size gives columns and rows of 90
 * pixels, and when the tiles do not all fit, the last two cells turn the pages. A click on a tile
 * clears the selection, runs the handler and then selects that tile, unless the handler has
 * removed it. Painting is checked on a grabbed image.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include "pos/ui/TileBoard.h"

using namespace talvo::pos;

namespace {

// Sends only the release, which is what the board acts on. sendEvent is synchronous, so the
// handler has finished on return; nothing here touches the board afterwards, because a handler may
// have deleted it.
void click(TTileBoard &board, QPoint at)
{
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(at), board.mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::NoButton,
        Qt::NoModifier);
    QApplication::sendEvent(&board, &e);
}

// A board of 90 × 90 cells sized `w` × `h` holding `tiles` tiles "T0", "T1"...
// that records the keys its handler sees.
struct Board {
    Board(int w, int h, int tiles)
    {
        for (int i = 0; i < tiles; ++i) {
            TTile &t = board.Tiles().AddTile();
            t.Caption = QStringLiteral("T%1").arg(i);
            t.Key = t.Caption;
        }
        board.resize(w, h);
        // The handler captures this, so a Board has to stay where it was built.
        board.OnTileClick = [this](TTileBoard &, TTile &tile) { clicked << tile.Key; };
    }
    // Clicks the cell of index `cell` in reading order.
    void clickCell(int cell)
    {
        // A board narrower than a tile has no columns; qMax keeps the division valid. With three
        // columns, cell 5 is column 2, row 1.
        const int cols = qMax(1, board.ColCount());
        click(board, board.CellRect(cell % cols, cell / cols).center());
    }
    // What each cell shows: a tile's caption, a page sign with its page
    // number ("<1", ">2"), "" for a blank cell.
    QStringList shown() const
    {
        QStringList out;
        for (int row = 0; row < board.RowCount(); ++row)
            for (int col = 0; col < board.ColCount(); ++col) {
                const TTileCell c = board.CellAt(col, row);
                out << c.Caption + c.SubCaption;
            }
        return out;
    }
    // The keys of the selected tiles in tile order, joined by commas; empty when none is selected.
    QString selected()
    {
        QStringList keys;
        for (int i = 0; i < board.Tiles().Count(); ++i)
            if (board.Tiles().Items(i).IsSelected())
                keys << board.Tiles().Items(i).Key;
        return keys.join(',');
    }
    TTileBoard board;
    QStringList clicked;
};

TEST(PosTileBoard, CellsAndPagesFollowTheSize)
{
    // 300 × 190 gives 3 × 2 = 6 cells, four of them for tiles when two are kept for paging. Six
    // tiles still fit without page cells, so Paging is false although PageCount, at four a page,
    // says 2. With seven, the last two cells become "previous" and "next". Boards of one or two
    // cells have none left for tiles, hence 0 per page and 0 pages.
    struct Case {
        int w, h, tiles;
        int cols, rows, perPage, pages;
        bool paging;
        QStringList shown;
    } cases[] = {
        {300, 190, 6, 3, 2, 4, 2, false, {"T0", "T1", "T2", "T3", "T4", "T5"}},
        {300, 190, 7, 3, 2, 4, 2, true, {"T0", "T1", "T2", "T3", "", ">2"}},
        {300, 190, 2, 3, 2, 4, 1, false, {"T0", "T1", "", "", "", ""}},
        {89, 300, 5, 0, 3, 0, 0, true, {}}, // narrower than a tile: no cells
        {90, 90, 3, 1, 1, 0, 0, true, {""}}, // one cell: a page cell with nowhere to go
        {180, 90, 3, 2, 1, 0, 0, true, {"", ""}},
    };
    for (const Case &c : cases) {
        Board b(c.w, c.h, c.tiles);
        const auto what = testing::Message() << c.w << "x" << c.h << " with " << c.tiles;
        EXPECT_EQ(b.board.ColCount(), c.cols) << what;
        EXPECT_EQ(b.board.RowCount(), c.rows) << what;
        EXPECT_EQ(b.board.TilesPerPage(), c.perPage) << what;
        EXPECT_EQ(b.board.PageCount(), c.pages) << what;
        EXPECT_EQ(b.board.Paging(), c.paging) << what;
        EXPECT_EQ(b.shown(), c.shown) << what;
    }
}

TEST(PosTileBoard, PageCellsTurnPagesAndRaiseNothing)
{
    // Page 0 holds T0 to T3 and page 1 holds T4 to T6. Cell 4 is "previous" and cell 5 "next".
    Board b(300, 190, 7);
    b.clickCell(4); // "previous" on page 0 is blank
    EXPECT_EQ(b.board.PageIndex(), 0);
    b.clickCell(5);
    EXPECT_EQ(b.board.PageIndex(), 1);
    EXPECT_EQ(b.shown(), QStringList({"T4", "T5", "T6", "", "<1", ""}));
    b.clickCell(5); // "next" on the last page is blank
    EXPECT_EQ(b.board.PageIndex(), 1);
    // A cell below the number of tiles whose tile on this page is past the last.
    b.clickCell(3);
    EXPECT_TRUE(b.clicked.isEmpty());
    EXPECT_EQ(b.board.TileAt(0, 1), nullptr);
    // Tile 1 * 4 + 1 = 5.
    b.clickCell(1);
    EXPECT_EQ(b.clicked, QStringList({"T5"}));
    b.clickCell(4);
    EXPECT_EQ(b.board.PageIndex(), 0);
    // Still a single key: turning the page did not reach the handler.
    EXPECT_EQ(b.clicked, QStringList({"T5"}));
    EXPECT_EQ(b.board.TileAt(-1, -1), nullptr);
}

TEST(PosTileBoard, AResizeGoesBackToTheFirstPage)
{
    Board b(300, 190, 9);
    b.clickCell(5);
    ASSERT_EQ(b.board.PageIndex(), 1);
    // One pixel taller leaves the grid at 3 × 2, so it is the resize itself that returns to page
    // 0, not a change in the number of cells.
    b.board.resize(300, 191);
    EXPECT_EQ(b.board.PageIndex(), 0);
    EXPECT_EQ(b.board.CellAt(0, 0).Caption, QStringLiteral("T0"));

    // New tiles start on the first page too, or a shorter list would show nothing.
    b.clickCell(5);
    ASSERT_EQ(b.board.PageIndex(), 1);
    b.board.Tiles().Clear();
    b.board.Tiles().AddTile().Caption = QStringLiteral("Solo");
    EXPECT_EQ(b.board.PageIndex(), 0);
    EXPECT_EQ(b.board.CellAt(0, 0).Caption, QStringLiteral("Solo"));
}

TEST(PosTileBoard, BoardsOfOneOrTwoCellsRaiseNoEventOnAPageCell)
{
    // Sizes of one or two cells, some with spare pixels. The three tiles outnumber the cells in
    // each, so paging is on throughout.
    const QSize sizes[] = {{90, 90}, {180, 90}, {90, 180}, {100, 95}, {185, 99}};
    Board b(90, 90, 3);
    // The same board goes through the sizes three times, so anything left over from one size would
    // show in the next.
    for (int round = 0; round < 3; ++round)
        for (const QSize &s : sizes) {
            b.board.resize(s);
            // On a one-cell board, cell 1 is column 0, row 1, outside the grid; that click must do
            // nothing either.
            for (int cell = 0; cell < 2; ++cell) {
                b.clickCell(cell);
                b.clickCell(cell);
            }
            EXPECT_EQ(b.board.PageIndex(), 0) << s.width() << "x" << s.height();
        }
    EXPECT_TRUE(b.clicked.isEmpty()) << b.clicked.join(',').toStdString();
    EXPECT_EQ(b.selected(), QString());
}

TEST(PosTileBoard, TheHandlerSeesEveryTileUnselectedThenTheClickedOneIsSelected)
{
    Board b(300, 190, 6);
    b.board.Tiles().Items(0).SetSelected(true);
    b.board.Tiles().Items(4).SetSelected(true);
    // A value that selected() cannot return here, so the empty text expected below also proves
    // that the handler ran.
    QString seen = QStringLiteral("not run");
    b.board.OnTileClick = [&](TTileBoard &board, TTile &) {
        seen = b.selected();
        board.ClearSelection(); // overridden for the clicked tile
    };
    b.clickCell(2);
    EXPECT_EQ(seen, QString());
    EXPECT_EQ(b.selected(), QStringLiteral("T2"));
    // A selection bit lives in bit 0 only.
    TTile &t = b.board.Tiles().Items(1);
    // 0x82 has bit 0 clear, so the tile is not selected although the byte is not zero.
    // ClearSelection must leave the other bits alone.
    t.Selected = 0x82;
    EXPECT_FALSE(t.IsSelected());
    b.board.ClearSelection();
    EXPECT_EQ(t.Selected, 0x82);
    EXPECT_EQ(b.selected(), QString());
}

TEST(PosTileBoard, AHandlerMayRebuildTheTilesOrDeleteTheBoard)
{
    Board b(300, 190, 3);
    // The tile passed in is destroyed during the call, so the board cannot use that reference once
    // the handler returns.
    b.board.OnTileClick = [](TTileBoard &board, TTile &) {
        board.Tiles().Clear();
        board.Tiles().AddTile().Caption = QStringLiteral("Nuevo");
    };
    b.clickCell(0);
    ASSERT_EQ(b.board.Tiles().Count(), 1);
    // The new tile has the index of the one clicked, yet it is not selected: the selection does
    // not pass to whatever now stands there.
    EXPECT_FALSE(b.board.Tiles().Items(0).IsSelected());

    // Made with new because its handler deletes it; the Board wrapper holds its board as a member
    // and could not be used.
    auto *board = new TTileBoard;
    board->Tiles().AddTile().Caption = QStringLiteral("Cerrar");
    board->resize(90, 90);
    bool ran = false;
    board->OnTileClick = [&ran](TTileBoard &self, TTile &) {
        // Set before the delete, since the board's OnTileClick goes away with the board.
        ran = true;
        delete &self;
    };
    click(*board, QPoint(45, 45));
    EXPECT_TRUE(ran);
}

TEST(PosTileBoard, NewTilesTakeTheBoardColourAndNoFontColour)
{
    TTileBoard board;
    // Comes before AddTile, because a tile takes the board's colour at the moment it is added.
    board.SetBoardColor(QColor(0x11, 0x22, 0x33));
    const TTile &t = board.Tiles().AddTile();
    EXPECT_EQ(t.Color, QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(t.SelectedColor, QColor(0x11, 0x22, 0x33));
    // An invalid font colour means that the tile has none of its own; its caption is then painted
    // in the board's caption colour.
    EXPECT_FALSE(t.FontColor.isValid());
    EXPECT_FALSE(t.SelectedFontColor.isValid());
}

// Counts exact matches only, so the blended pixels at the edges of smoothed letters are left out.
// QRect's right and bottom are inclusive, hence the <=.
int countColour(const QImage &image, const QRect &area, QRgb colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

TEST(PosTileBoard, PaintsTilesInTheirColoursAndCaptionsInTheBoardsWithoutOne)
{
    const QRgb boardText = qRgb(0xC0, 0x10, 0x10), ownText = qRgb(0x10, 0x10, 0xC0);
    Board b(270, 90, 0);
    b.board.SetGridColor(Qt::white);
    b.board.SetBoardColor(QColor(0xEE, 0xEE, 0xEE));
    b.board.SetCaptionColor(QColor(boardText));
    // Large and bold, so the strokes are wide enough to contain pixels of the pure text colour.
    b.board.CaptionFont().setPointSize(28);
    b.board.CaptionFont().setBold(true);
    TTile &plain = b.board.Tiles().AddTile();
    plain.Caption = QStringLiteral("MW");
    TTile &own = b.board.Tiles().AddTile();
    own.Caption = QStringLiteral("MW");
    own.FontColor = QColor(ownText);
    // Has no caption, so the pixel at its centre is the fill, which must be SelectedColor and not
    // Color.
    TTile &selected = b.board.Tiles().AddTile();
    selected.Color = QColor(0xAA, 0xAA, 0xAA);
    selected.SelectedColor = QColor(0x3C, 0xB2, 0x62);
    selected.SetSelected(true);

    // grab renders the widget into a pixmap without showing it on screen.
    const QImage image = b.board.grab().toImage();
    // Seven pixels less on each side keep the cell's margin out of the count.
    const QRect first = b.board.CellRect(0, 0).adjusted(7, 7, -7, -7);
    const QRect second = b.board.CellRect(1, 0).adjusted(7, 7, -7, -7);
    EXPECT_GT(countColour(image, first, boardText), 0);
    EXPECT_EQ(countColour(image, first, ownText), 0);
    EXPECT_GT(countColour(image, second, ownText), 0);
    EXPECT_EQ(countColour(image, second, boardText), 0);
    EXPECT_EQ(QColor(image.pixel(b.board.CellRect(2, 0).center())), QColor(0x3C, 0xB2, 0x62));
    // The cell's margin shows the grid colour.
    EXPECT_EQ(QColor(image.pixel(1, 1)), QColor(Qt::white));
}

} // namespace
