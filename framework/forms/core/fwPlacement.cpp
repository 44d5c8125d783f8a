/*
 * Works out where a window opens, from stored bounds, a sibling or the free space, and whether its
 * place is stored afterwards.
 */
#include "framework/forms/core/fwPlacement.h"

#include <QStringList>

#include "framework/util/fwUtils.h"

namespace talvo {

QRect ApplyFormBoundsText(const QString &text, const QRect &bounds)
{
    if (text.trimmed().isEmpty())
        return bounds;
    return FormBoundsFromText(text.trimmed());
}

QPoint QuarterPlacement(const QSize &client, const QSize &window)
{
    // A 600 wide window in a 1000 wide client starts at 100. In a 400 wide client the result is
    // -50, its right edge at 550 passes 400, and 6 is used.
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
    // The loop runs backwards without stopping, so the match with the lowest index is written last
    // and wins.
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
    // A window that was not moved or resized since it was shown has nothing new to store.
    return d.current != d.shown;
}

} // namespace talvo
