/*
 * Shows a collection of tiles as a grid of equal cells, with paging and a click handler.
 * syncLayout derives columns and rows from the widget's size, and the methods that depend on them
 * call it first. Painting and clicks both ask CellAt what a cell holds, so a click hits what was
 * drawn. The board owns the collection, which points back to the board to take its colour and to
 * reset the page.
 */
#include "pos/ui/TileBoard.h"

#include "framework/forms/ui/fwRoundedTile.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

namespace talvo::pos {

TTile &TTilesCollection::AddTile()
{
    auto tile = std::make_unique<TTile>();
    if (m_board)
        tile->SetColor(m_board->BoardColor());
    // Tiles are held by pointer, so the returned reference survives later additions and ends only
    // with Clear.
    m_tiles.push_back(std::move(tile));
    return *m_tiles.back();
}

void TTilesCollection::ClearSelection()
{
    for (auto &t : m_tiles)
        t->SetSelected(false);
}

void TTilesCollection::Clear()
{
    m_tiles.clear();
    // The new generation tells mouseReleaseEvent that the tile pointer it holds is gone.
    ++m_generation;
    // A page past the new tiles would leave the board blank with no way back.
    if (m_board) {
        m_board->m_pageIndex = 0;
        m_board->update();
    }
}

TTileBoard::TTileBoard(QWidget *parent)
    : QWidget(parent)
    , m_tiles(std::make_unique<TTilesCollection>(this))
    , m_gridColor(palette().color(QPalette::Window))
    , m_captionFont(QStringLiteral("Verdana"), 8)
    , m_subCaptionFont(QStringLiteral("Verdana"), 8)
{
    setFocusPolicy(Qt::NoFocus);
    // Qt does not erase the background with this attribute, so paintEvent has to fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TTileBoard::~TTileBoard()
{
    // The collection is destroyed only after this body, so it must not reach back to the board.
    m_tiles->m_board = nullptr;
}

void TTileBoard::SetTileWidth(int w)
{
    // At least 1, because the layout and the hit test divide by it.
    m_tileWidth = qMax(1, w);
    relayout();
}

void TTileBoard::SetTileHeight(int h)
{
    m_tileHeight = qMax(1, h);
    relayout();
}

void TTileBoard::SetGridColor(const QColor &c)
{
    m_gridColor = c;
    update();
}

// Tiles already added keep the colour they got in AddTile; empty cells, page cells and later tiles
// follow the new one.
void TTileBoard::SetBoardColor(const QColor &c)
{
    m_boardColor = c;
    update();
}

void TTileBoard::SetCaptionColor(const QColor &c)
{
    m_captionColor = c;
    update();
}

void TTileBoard::SetSubCaptionColor(const QColor &c)
{
    m_subCaptionColor = c;
    update();
}

void TTileBoard::syncLayout() const
{
    if (m_laidOut == size())
        return;
    m_laidOut = size();
    // Whole cells only: a width of 500 with tiles of 120 gives 4 columns and leaves 20 pixels
    // unused.
    m_cols = width() / m_tileWidth;
    m_rows = height() / m_tileHeight;
    m_pageIndex = 0;
}

void TTileBoard::relayout()
{
    // An invalid size never equals the widget's, so syncLayout recomputes even when only the tile
    // size changed. This also returns to the first page.
    m_laidOut = QSize();
    syncLayout();
    update();
}

void TTileBoard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

int TTileBoard::ColCount() const
{
    syncLayout();
    return m_cols;
}

int TTileBoard::RowCount() const
{
    syncLayout();
    return m_rows;
}

int TTileBoard::PageIndex() const
{
    syncLayout();
    return m_pageIndex;
}

int TTileBoard::TilesPerPage() const
{
    syncLayout();
    // A board of one or two cells has only page cells.
    return qMax(0, m_cols * m_rows - 2);
}

int TTileBoard::PageCount() const
{
    const int perPage = TilesPerPage();
    if (perPage == 0)
        return 0;
    // Rounds up: 25 tiles at 10 a page give (25 + 9) / 10 = 3 pages.
    return (m_tiles->Count() + perPage - 1) / perPage;
}

bool TTileBoard::Paging() const
{
    syncLayout();
    // Compares with all the cells, not with TilesPerPage: on a 4 by 3 board 12 tiles fit without
    // page cells, though PageCount gives 2, and the 13th starts paging.
    return m_tiles->Count() > m_cols * m_rows;
}

TTile *TTileBoard::TileAt(int col, int row) const
{
    if (col < 0 && row < 0)
        return nullptr;
    syncLayout();
    // On a 4 by 3 board, page index 1, column 2, row 1 gives 10 + 2 + 4 = 16.
    const int index = TilesPerPage() * m_pageIndex + col + row * m_cols;
    if (index < 0 || index >= m_tiles->Count())
        return nullptr;
    return &m_tiles->Items(index);
}

TTileCell TTileBoard::CellAt(int col, int row) const
{
    syncLayout();
    TTileCell cell;
    const int cells = m_cols * m_rows;
    const int index = col + row * m_cols;
    if (Paging() && index >= cells - 2) {
        if (index == cells - 1) {
            cell.Navigation = 1;
            if (m_pageIndex < PageCount() - 1) {
                cell.Image = ImageNext;
                cell.Caption = ImageNext ? QString() : QStringLiteral(">");
                // Page numbers are shown from 1: on page index 0 this reads "2", and on index 1
                // the prior cell reads "1".
                cell.SubCaption = QString::number(m_pageIndex + 2);
            }
        } else {
            cell.Navigation = -1;
            if (m_pageIndex > 0) {
                cell.Image = ImagePrior;
                cell.Caption = ImagePrior ? QString() : QStringLiteral("<");
                cell.SubCaption = QString::number(m_pageIndex);
            }
        }
        return cell;
    }
    cell.Tile = Paging() ? TileAt(col, row) : (index < m_tiles->Count() ? &m_tiles->Items(index) : nullptr);
    if (cell.Tile) {
        cell.Caption = cell.Tile->Caption;
        cell.SubCaption = cell.Tile->SubCaption;
        cell.Image = cell.Tile->Image;
    }
    return cell;
}

bool TTileBoard::CellFromPoint(QPoint pos, int &col, int &row) const
{
    if (pos.x() < 0 || pos.y() < 0)
        return false;
    syncLayout();
    col = pos.x() / m_tileWidth;
    row = pos.y() / m_tileHeight;
    // False for the unused strip at the right and bottom edges, which belongs to no cell.
    return col < m_cols && row < m_rows;
}

QRect TTileBoard::CellRect(int col, int row) const
{
    return QRect(col * m_tileWidth, row * m_tileHeight, m_tileWidth, m_tileHeight);
}

void TTileBoard::ClearSelection()
{
    m_tiles->ClearSelection();
    update();
}

void TTileBoard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_gridColor);
    syncLayout();
    TRoundedTileLook look;
    look.Radius = 6;
    look.CaptionFont = m_captionFont;
    look.SubCaptionFont = m_subCaptionFont;
    look.SubCaptionColor = m_subCaptionColor;
    look.TextMargins = QMargins(4, 4, 4, 4);
    for (int row = 0; row < m_rows; ++row)
        for (int col = 0; col < m_cols; ++col) {
            const TTileCell cell = CellAt(col, row);
            look.Fill = m_boardColor;
            look.CaptionColor = m_captionColor;
            if (const TTile *tile = cell.Tile) {
                const bool selected = tile->IsSelected();
                look.Fill = selected ? tile->SelectedColor : tile->Color;
                const QColor &own = selected ? tile->SelectedFontColor : tile->FontColor;
                // An invalid font colour means the tile has none of its own, and the board's
                // caption colour stays.
                if (own.isValid())
                    look.CaptionColor = own;
            }
            look.Border = look.Fill;
            PaintRoundedTile(
                painter, CellRect(col, row).adjusted(3, 3, -3, -3), look, cell.Caption, cell.SubCaption, cell.Image);
        }
}

void TTileBoard::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    int col = 0, row = 0;
    if (!CellFromPoint(event->position().toPoint(), col, row))
        return;
    // Never stops a page cell, since paging implies more tiles than cells.
    if (col + row * m_cols >= m_tiles->Count())
        return;
    const TTileCell cell = CellAt(col, row);
    // A page cell only turns pages, even where there is no page to turn to.
    if (cell.Navigation != 0) {
        if (cell.Navigation > 0 && m_pageIndex < PageCount() - 1)
            ++m_pageIndex;
        else if (cell.Navigation < 0 && m_pageIndex >= 1)
            --m_pageIndex;
        update();
        return;
    }
    TTile *tile = cell.Tile;
    if (!tile)
        return;
    m_tiles->ClearSelection();
    // The handler may close the window that holds the board, or rebuild its tiles.
    const QPointer<TTileBoard> self(this);
    const int generation = m_tiles->Generation();
    if (OnTileClick)
        OnTileClick(*this, *tile);
    // The board is tested first, since m_tiles goes with it. Marking the tile only now means the
    // handler runs with the old selection cleared and the new one not yet set.
    if (!self || m_tiles->Generation() != generation)
        return;
    tile->SetSelected(true);
    update();
}

} // namespace talvo::pos
