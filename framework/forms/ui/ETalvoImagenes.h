#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>

class QPainter;
class QRect;

namespace talvo {

// The program's shared pictures, held by one hidden object: the program's
// icon `Image1`, the 12 x 12 check boxes `imgCheckOn` (ticked) and
// `imgCheckOff`, the tick `ImgChek` and the dash `IcoDash`. Created with an
// owner and freed with it.
class TFrmETalvoImagenes final : public QObject {
    Q_OBJECT
public:
    explicit TFrmETalvoImagenes(QObject *owner = nullptr);

    // The application's window icon at 32 x 32; null when the program has none.
    QPixmap Image1() const;
    const QPixmap &imgCheckOn() const { return m_checkOn; }
    const QPixmap &imgCheckOff() const { return m_checkOff; }
    const QPixmap &ImgChek() const { return m_tick; }
    const QPixmap &IcoDash() const { return m_dash; }
    // By the picture's name; null for a name it does not hold.
    QPixmap Picture(const QString &name) const;

    // Draws the check box of `ticked` centred in `cell`, as the check
    // columns of lists do.
    void DrawCheck(QPainter &painter, const QRect &cell, bool ticked) const;

private:
    QPixmap m_checkOn;
    QPixmap m_checkOff;
    QPixmap m_tick;
    QPixmap m_dash;
};

} // namespace talvo
