#include "framework/forms/core/fwPlacement.h"

#include <QStringList>
#include <algorithm>

namespace talvo {

QRect ApplyFormBoundsText(const QString &text, const QRect &bounds)
{
    const QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return bounds;
    auto number = [&](int i) { return i < parts.size() ? parts[i].toInt() : 0; };
    const int left = std::max(0, number(0));
    int top = bounds.top();
    int width = 10;
    int height = 10;
    if (parts.size() > 1)
        top = std::max(0, number(1));
    if (parts.size() > 2)
        width = std::max(10, number(2));
    if (parts.size() > 3)
        height = std::max(10, number(3));
    if (parts.size() > 1 && height <= 50)
        height = 60;
    return QRect(left, top, width, height);
}

QString FormBoundsText(const QRect &bounds)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(std::max(0, bounds.left()))
        .arg(std::max(0, bounds.top()))
        .arg(bounds.width())
        .arg(bounds.height());
}

QPoint QuarterPlacement(const QSize &client, const QSize &window)
{
    int left = (client.width() - window.width()) / 4;
    int top = (client.height() - window.height()) / 4;
    if (left + window.width() > client.width())
        left = 6;
    if (top + window.height() > client.height())
        top = 6;
    return QPoint(left, top);
}

std::optional<QPoint> CascadePlacement(const QString &className, const QList<TfwSibling> &siblings)
{
    if (className == QLatin1String("TfwModuleLReportPreview"))
        return std::nullopt;
    std::optional<QPoint> place;
    for (qsizetype i = siblings.size() - 1; i >= 0; --i) {
        const TfwSibling &s = siblings[i];
        if (s.className == className && s.normalState)
            place = s.topLeft + QPoint(20, 20);
    }
    return place;
}

bool ShouldSavePosition(const TfwSaveDecision &d)
{
    if (d.embedded || !d.normalState || d.cascaded)
        return false;
    if (d.shown.left() == 0 && d.shown.top() == 0 && d.shown.width() == 0 && d.shown.height() == 0)
        return false;
    return d.current != d.shown;
}

} // namespace talvo
