/*
 * Draws a few small pictures in code, keeps them as pixmaps and hands them out by method or by
 * name. They are painted once in the constructor, so the application object must exist before this
 * one is made.
 */
#include "framework/forms/ui/ETalvoImagenes.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPen>
#include <QRect>

namespace talvo {

namespace {

QPixmap drawnCheckBox(bool ticked)
{
    QPixmap picture(12, 12);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setPen(Qt::gray);
    // A one-pixel pen draws the right and bottom edges at 0 + 11, the last pixel of the 12; a size
    // of 12 would put them outside.
    p.drawRect(0, 0, 11, 11);
    if (ticked) {
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(3, 6, 5, 8);
        p.drawLine(5, 8, 9, 3);
    }
    return picture;
}

QPixmap drawnTick()
{
    QPixmap picture(12, 12);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 128, 0), 2));
    p.drawLine(2, 6, 5, 9);
    p.drawLine(5, 9, 10, 2);
    return picture;
}

QPixmap drawnDash()
{
    QPixmap picture(12, 12);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(2, 6, 10, 6);
    return picture;
}

} // namespace

TFrmETalvoImagenes::TFrmETalvoImagenes(QObject *owner)
    : QObject(owner)
    , m_checkOn(drawnCheckBox(true))
    , m_checkOff(drawnCheckBox(false))
    , m_tick(drawnTick())
    , m_dash(drawnDash())
{
    setObjectName(QStringLiteral("FrmETalvoImagenes"));
}

QPixmap TFrmETalvoImagenes::Image1() const
{
    // Asked for on each call, so a window icon set later is still picked up.
    const QIcon icon = QApplication::windowIcon();
    return icon.isNull() ? QPixmap() : icon.pixmap(32, 32);
}

QPixmap TFrmETalvoImagenes::Picture(const QString &name) const
{
    if (name == QLatin1String("Image1"))
        return Image1();
    if (name == QLatin1String("imgCheckOn"))
        return imgCheckOn();
    if (name == QLatin1String("imgCheckOff"))
        return imgCheckOff();
    if (name == QLatin1String("ImgChek"))
        return ImgChek();
    if (name == QLatin1String("IcoDash"))
        return IcoDash();
    // Names match by exact case; an unknown one gives a null pixmap.
    return QPixmap();
}

void TFrmETalvoImagenes::DrawCheck(QPainter &painter, const QRect &cell, bool ticked) const
{
    const QPixmap &picture = ticked ? imgCheckOn() : imgCheckOff();
    // Centres the 12-pixel picture: a cell 20 wide starting at 5 draws at 5 + 4 = 9.
    painter.drawPixmap(cell.left() + (cell.width() - 12) / 2, cell.top() + (cell.height() - 12) / 2, picture);
}

} // namespace talvo
