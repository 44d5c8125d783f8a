#include "framework/forms/ui/fwRoundedTile.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

namespace talvo {

void PaintRoundedTile(QPainter &painter, const QRect &tile, const TRoundedTileLook &look, const QString &caption,
    const QString &subCaption, const QPixmap *image)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(look.Border);
    painter.setBrush(look.Fill);
    painter.drawRoundedRect(tile, look.Radius, look.Radius);
    painter.setRenderHint(QPainter::Antialiasing, false);

    if (image && !image->isNull()) {
        const QRect area = tile.adjusted(4, 4, -4, -4);
        QSize size = image->size();
        if (size.width() > area.width() || size.height() > area.height())
            size.scale(area.size(), Qt::KeepAspectRatio);
        QRect target(QPoint(0, 0), size);
        target.moveCenter(area.center());
        painter.drawPixmap(target, *image);
    }

    const QRect text = tile.marginsRemoved(look.TextMargins);
    const int flags = Qt::AlignHCenter | Qt::TextWordWrap;
    painter.setPen(look.CaptionColor);
    painter.setFont(look.CaptionFont);
    if (!subCaption.isEmpty()) {
        QRect area = text;
        area.setBottom(text.bottom() - 15);
        painter.drawText(area, flags | Qt::AlignTop, caption);
        QRect band = text;
        band.setTop(text.bottom() - 14);
        painter.setFont(look.SubCaptionFont);
        painter.setPen(look.SubCaptionColor);
        const QString shown = QFontMetrics(look.SubCaptionFont).elidedText(subCaption, Qt::ElideRight, band.width());
        painter.drawText(band, Qt::AlignCenter | Qt::TextSingleLine, shown);
    } else if (!caption.isEmpty()) {
        const QRect needed = painter.boundingRect(text, flags, caption);
        QRect area = text;
        area.setTop(text.top() + qMax(0, (text.height() - needed.height()) / 2));
        painter.drawText(area, flags | Qt::AlignTop, caption);
    }
    painter.restore();
}

} // namespace talvo
