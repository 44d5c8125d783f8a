#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QRect>
#include <QString>

class QPainter;
class QPixmap;

namespace talvo {

// How one rounded tile of a touch board is painted.
struct TRoundedTileLook {
    QColor Fill;
    QColor Border;
    int Radius = 3;
    QFont CaptionFont;
    QColor CaptionColor;
    QFont SubCaptionFont;
    QColor SubCaptionColor;
    // The caption's inset inside the tile.
    QMargins TextMargins;
};

// Paints a rounded tile over `tile`: the background, a picture centred 4
// pixels inside (scaled down when larger), the caption word-wrapped and
// centred and, when given, a second line in the bottom 15 pixels cut with an
// ellipsis. Without a second line the caption is centred vertically.
void PaintRoundedTile(QPainter &painter, const QRect &tile, const TRoundedTileLook &look, const QString &caption,
    const QString &subCaption, const QPixmap *image);

} // namespace talvo
