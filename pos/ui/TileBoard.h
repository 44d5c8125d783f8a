#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPixmap;

namespace talvo::pos {

class TTileBoard;

// One touch button of a board.
class TTile final {
public:
    QString Caption;
    // One line in the bottom strip of the tile.
    QString SubCaption;
    QColor Color;
    QColor SelectedColor;
    // Bit 0 is the selection.
    std::uint8_t Selected = 0;
    // What the owner knows the tile by (product code, group, action...).
    QString Key;
    // Drawn centred on the tile; not owned.
    const QPixmap *Image = nullptr;
    // An invalid colour keeps the board's caption colour.
    QColor FontColor;
    QColor SelectedFontColor;
    // A number for the owner (units of a product button).
    double Value = 0;

    bool IsSelected() const { return (Selected & 1) != 0; }
    void SetSelected(bool on) { Selected = std::uint8_t(on ? (Selected | 1) : (Selected & ~1)); }
    // The same colour selected or not.
    void SetColor(const QColor &c) { Color = SelectedColor = c; }
};

// The ordered tiles of one board.
class TTilesCollection final {
public:
    explicit TTilesCollection(TTileBoard *board)
        : m_board(board)
    {
    }
    // A new tile in the board's colour.
    TTile &AddTile();
    void ClearSelection();
    // Removes every tile; the board goes back to its first page.
    void Clear();
    int Count() const { return int(m_tiles.size()); }
    TTile &Items(int i) const { return *m_tiles[std::size_t(i)]; }
    TTileBoard *Board() const { return m_board; }
    // Changes whenever tiles are removed, so a click can tell its tile is gone.
    int Generation() const { return m_generation; }

private:
    friend class TTileBoard;
    TTileBoard *m_board;
    std::vector<std::unique_ptr<TTile>> m_tiles;
    int m_generation = 0;
};

// What one cell of the board shows.
struct TTileCell {
    // The tile of the cell; none for an empty or a navigation cell.
    TTile *Tile = nullptr;
    // -1 previous page, 1 next page, 0 neither.
    int Navigation = 0;
    QString Caption;
    QString SubCaption;
    const QPixmap *Image = nullptr;
};

// The point of sale's touch board: tiles laid out row by row in as many
// columns and rows as whole cells fit; with more tiles than cells the last
// two cells turn the pages ("<" and ">" with the page number).
class TTileBoard final : public QWidget {
    Q_OBJECT
public:
    explicit TTileBoard(QWidget *parent = nullptr);
    ~TTileBoard() override;

    TTilesCollection &Tiles() { return *m_tiles; }

    int TileWidth() const { return m_tileWidth; }
    void SetTileWidth(int w);
    int TileHeight() const { return m_tileHeight; }
    void SetTileHeight(int h);
    // The colour around the cells.
    QColor GridColor() const { return m_gridColor; }
    void SetGridColor(const QColor &c);
    // The colour of empty cells and of new tiles.
    QColor BoardColor() const { return m_boardColor; }
    void SetBoardColor(const QColor &c);
    QFont &CaptionFont() { return m_captionFont; }
    QFont &SubCaptionFont() { return m_subCaptionFont; }
    // The board's caption colour, used by tiles without their own.
    QColor CaptionColor() const { return m_captionColor; }
    void SetCaptionColor(const QColor &c);
    QColor SubCaptionColor() const { return m_subCaptionColor; }
    void SetSubCaptionColor(const QColor &c);
    // Pictures of the page cells; not owned. Without one the cell shows a sign.
    const QPixmap *ImagePrior = nullptr;
    const QPixmap *ImageNext = nullptr;

    int ColCount() const;
    int RowCount() const;
    int PageIndex() const;
    // Cells less the two page cells; never below 0.
    int TilesPerPage() const;
    int PageCount() const;
    // Whether there are more tiles than cells.
    bool Paging() const;
    // The tile of a cell on the current page, or none.
    TTile *TileAt(int col, int row) const;
    TTileCell CellAt(int col, int row) const;
    // The cell under a point; false outside the cells.
    bool CellFromPoint(QPoint pos, int &col, int &row) const;
    QRect CellRect(int col, int row) const;

    void ClearSelection();
    // Repaints after the owner changed tiles.
    void Refresh() { update(); }

    std::function<void(TTileBoard &, TTile &)> OnTileClick;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    friend class TTilesCollection;
    // The cells follow the board's size; a hidden board gets its resize event
    // only when shown, so the size is also checked wherever cells are used.
    void syncLayout() const;
    void relayout();

    std::unique_ptr<TTilesCollection> m_tiles;
    int m_tileWidth = 90;
    int m_tileHeight = 90;
    QColor m_gridColor;
    QColor m_boardColor = QColor(0xF9, 0xF9, 0xF9);
    QFont m_captionFont;
    QFont m_subCaptionFont;
    QColor m_captionColor = Qt::black;
    QColor m_subCaptionColor = QColor(0x80, 0x80, 0x80);
    mutable int m_cols = 0;
    mutable int m_rows = 0;
    mutable int m_pageIndex = 0;
    mutable QSize m_laidOut;
};

} // namespace talvo::pos
