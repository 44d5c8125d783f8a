#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QPixmap;

namespace talvo::reports {

class TTileBoard;

// One action on the board.
class TTile final {
public:
    QString Caption;
    QString Description;
    QColor HotColor;
    bool Hot = false;
    QString Tag;
    // A picture drawn centred on the tile; not owned.
    const QPixmap *Image = nullptr;
    // -1 (an invalid colour) keeps the font's colour.
    QColor FontColor;
    QColor HotFontColor;
    std::function<void(QObject *sender)> OnClick;
    QPointer<QObject> MenuItem;
};

class TTilesCollection final {
public:
    explicit TTilesCollection(TTileBoard *board)
        : Board(board)
    {
    }
    // A new tile whose hot colour is the board's tile colour.
    TTile &Add();
    void ClearHot();
    void Clear() { m_tiles.clear(); }
    int Count() const { return int(m_tiles.size()); }
    TTile &Items(int i) const { return *m_tiles[std::size_t(i)]; }
    TTileBoard *Board;

private:
    std::vector<std::unique_ptr<TTile>> m_tiles;
};

// Actions as a grid of large rounded tiles, filled row by row. The tile
// under the mouse is highlighted; a click reports the tile to the owner.
// With more tiles than cells, the last two cells stay empty.
class TTileBoard final : public QWidget {
    Q_OBJECT
public:
    explicit TTileBoard(QWidget *parent = nullptr);
    ~TTileBoard() override;

    // The cell size; takes effect at the next resize.
    int TileWidth() const { return m_tileWidth; }
    void SetTileWidth(int w) { m_tileWidth = qMax(1, w); }
    int TileHeight() const { return m_tileHeight; }
    void SetTileHeight(int h) { m_tileHeight = qMax(1, h); }
    QColor TileColor() const { return m_tileColor; }
    void SetTileColor(const QColor &c);
    // The background between and around the tiles.
    QColor Color() const { return m_color; }
    void SetColor(const QColor &c);
    QFont &TitleFont() { return m_titleFont; }
    QFont &DescriptionFont() { return m_descriptionFont; }
    QColor DescriptionColor = QColor(0x80, 0x80, 0x80);
    TTilesCollection &Tiles() { return *m_tiles; }

    int ColCount() const
    {
        syncLayout();
        return m_cols;
    }
    int RowCount() const
    {
        syncLayout();
        return m_rows;
    }
    // The tile of a cell, or none (negative cell, past the tiles).
    TTile *TileAt(int col, int row) const;
    // The tile a cell shows: none for the two last cells of a full board.
    TTile *ShownTileAt(int col, int row) const;
    // The cell at a point; false outside the cells.
    bool CellAt(QPoint pos, int &col, int &row) const;
    QRect CellRect(int col, int row) const;

    std::function<void(TTileBoard &, TTile &)> OnTileClick;
    // Repaints asked for by hot tracking and clicks.
    int RepaintCount() const { return m_repaints; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // The cells follow the board's size; a hidden board gets its resize
    // event only when shown, so the size is also checked where cells are used.
    void syncLayout() const;
    void drawTile(QPainter &painter, const QRect &cell, TTile &tile) const;
    void repaintBoard();

    std::unique_ptr<TTilesCollection> m_tiles;
    int m_tileWidth = 90;
    int m_tileHeight = 90;
    QColor m_tileColor = QColor(249, 249, 249);
    QColor m_color = Qt::white;
    QFont m_titleFont;
    QFont m_descriptionFont;
    mutable int m_cols = 0;
    mutable int m_rows = 0;
    mutable QSize m_laidOut;
    int m_repaints = 0;
};

} // namespace talvo::reports
