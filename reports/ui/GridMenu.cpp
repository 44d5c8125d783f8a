/*
 * Draws a board of clickable tiles and tracks which one is highlighted. Tiles fill the cells row
 * by row, and the number of columns and rows follows from the widget's size, worked out again when
 * that changes. Painting and mouse handling both find tiles through ShownTileAt, so a tile that is
 * not drawn cannot be highlighted or clicked. Moving, clicking and leaving clear the old highlight
 * before asking for a repaint.
 */
#include "reports/ui/GridMenu.h"

#include "framework/forms/ui/fwRoundedTile.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <cmath>

namespace talvo::reports {

TTile &TTilesCollection::Add()
{
    // The tile copies the board's colour as it is now; a later SetTileColor does not change the
    // HotColor of existing tiles. Each tile has its own allocation, so the returned reference
    // survives further additions.
    auto tile = std::make_unique<TTile>();
    if (Board)
        tile->HotColor = Board->TileColor();
    m_tiles.push_back(std::move(tile));
    return *m_tiles.back();
}

void TTilesCollection::ClearHot()
{
    for (auto &t : m_tiles)
        t->Hot = false;
}

TTileBoard::TTileBoard(QWidget *parent)
    : QWidget(parent)
    , m_tiles(std::make_unique<TTilesCollection>(this))
    , m_titleFont(QStringLiteral("Verdana"), 8)
    , m_descriptionFont(QStringLiteral("Verdana"), 8)
{
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, Qt sends move events only while a button is held, and hovering would
    // highlight nothing.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent has to fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TTileBoard::~TTileBoard()
{
    m_tiles->Board = nullptr;
}

void TTileBoard::SetTileColor(const QColor &c)
{
    m_tileColor = c;
    update();
}

void TTileBoard::SetColor(const QColor &c)
{
    m_color = c;
    update();
}

void TTileBoard::syncLayout() const
{
    // The cache depends on the widget's size alone, so a change of tile width or height must also
    // reset m_laidOut, as resizeEvent does. Division drops partial cells: with tiles 200 wide, a
    // board of 650 has 3 columns and a bare strip of 50 pixels.
    if (m_laidOut == size())
        return;
    m_laidOut = size();
    m_cols = width() / m_tileWidth;
    m_rows = height() / m_tileHeight;
}

void TTileBoard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_laidOut = QSize();
    syncLayout();
    update();
}

TTile *TTileBoard::TileAt(int col, int row) const
{
    if (col < 0 && row < 0)
        return nullptr;
    syncLayout();
    // Row by row: with 4 columns, column 1 of row 2 is index 9.
    const int index = row * m_cols + col;
    if (index < 0 || index >= m_tiles->Count())
        return nullptr;
    return &m_tiles->Items(index);
}

TTile *TTileBoard::ShownTileAt(int col, int row) const
{
    syncLayout();
    const int cells = m_cols * m_rows;
    // When the tiles do not all fit, the last two cells stay empty. With 12 cells and 15 tiles,
    // indexes 0 to 9 are shown and 10 and 11 are blank; with exactly 12 tiles all are shown.
    if (cells < m_tiles->Count() && row * m_cols + col >= cells - 2)
        return nullptr;
    return TileAt(col, row);
}

bool TTileBoard::CellAt(QPoint pos, int &col, int &row) const
{
    if (pos.x() < 0 || pos.y() < 0)
        return false;
    syncLayout();
    col = pos.x() / m_tileWidth;
    row = pos.y() / m_tileHeight;
    // False for the strips right of and below the last whole cell; col and row are then already
    // set and must not be used.
    return col < m_cols && row < m_rows;
}

QRect TTileBoard::CellRect(int col, int row) const
{
    return QRect(col * m_tileWidth, row * m_tileHeight, m_tileWidth, m_tileHeight);
}

void TTileBoard::repaintBoard()
{
    // Counts the repaints asked for by mouse handling; colour changes and resizes call update()
    // directly and are not counted.
    ++m_repaints;
    update();
}

void TTileBoard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
    syncLayout();
    for (int row = 0; row < m_rows; ++row)
        for (int col = 0; col < m_cols; ++col)
            if (TTile *tile = ShownTileAt(col, row))
                drawTile(painter, CellRect(col, row), *tile);
}

void TTileBoard::drawTile(QPainter &painter, const QRect &cell, TTile &tile) const
{
    // The inset of 2 leaves 4 pixels between neighbouring tiles and room for the line below.
    const QRect r = cell.adjusted(2, 2, -2, -2);
    TRoundedTileLook look;
    look.Border = m_tileColor;
    look.Fill = tile.Hot ? tile.HotColor : m_tileColor;
    look.Radius = 3;
    look.CaptionFont = m_titleFont;
    look.CaptionColor = palette().color(QPalette::WindowText);
    const QColor &own = tile.Hot ? tile.HotFontColor : tile.FontColor;
    // An invalid colour means the tile has none of its own, and the palette's text colour stays.
    if (own.isValid())
        look.CaptionColor = own;
    look.SubCaptionFont = m_descriptionFont;
    look.SubCaptionColor = DescriptionColor;
    look.TextMargins = QMargins(6, 0, 6, 0);

    // A grey line under the tile, lighter towards its ends.
    if (!tile.Caption.isEmpty()) {
        const int length = r.width() - 8;
        const int y = r.bottom() + 2;
        const int x0 = r.left() + 4;
        const int middle = length / 2;
        painter.save();
        for (int i = 0; i < length; ++i) {
            const int k = std::abs(i - middle);
            // Grey runs from 215 in the middle to 235 at the ends: for a length of 100, the first
            // pixel has k = 50, which adds 20.
            const int v = qMin(255, 215 + int(std::ceil(k * 40.0 / qMax(1, length))));
            painter.setPen(QColor(v, v, v));
            painter.drawPoint(x0 + i, y);
        }
        painter.restore();
    }
    PaintRoundedTile(painter, r, look, tile.Caption, tile.Description, tile.Image);
}

void TTileBoard::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    int col = 0, row = 0;
    if (!CellAt(event->position().toPoint(), col, row))
        return;
    TTile *tile = ShownTileAt(col, row);
    // A tile already highlighted needs no repaint on every move. Over an empty cell the previous
    // tile stays highlighted until the mouse reaches another tile or leaves.
    if (!tile || tile->Hot)
        return;
    m_tiles->ClearHot();
    tile->Hot = true;
    repaintBoard();
}

void TTileBoard::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    int col = 0, row = 0;
    if (!CellAt(event->position().toPoint(), col, row))
        return;
    // The empty cells of a full board hold no action.
    TTile *tile = ShownTileAt(col, row);
    if (!tile)
        return;
    // The index is kept because the tile pointer may be dangling once the handler returns.
    const int index = row * m_cols + col;
    m_tiles->ClearHot();
    // The handler may close the window that holds the board, or rebuild its tiles.
    const QPointer<TTileBoard> self(this);
    if (OnTileClick)
        OnTileClick(*this, *tile);
    if (!self || index >= m_tiles->Count())
        return;
    // Highlights whichever tile now has that index, which may be a new one if the handler rebuilt
    // the board.
    m_tiles->Items(index).Hot = true;
    repaintBoard();
}

void TTileBoard::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_tiles->ClearHot();
    repaintBoard();
}

} // namespace talvo::reports
