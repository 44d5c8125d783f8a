#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

// Where a module window goes when it is shown, and when its place is worth storing.
namespace talvo {

// The bounds a stored "left top width height" text gives (the framework's
// form-bounds rules); `bounds` unchanged for an empty text.
QRect ApplyFormBoundsText(const QString &text, const QRect &bounds);

// A quarter of the free space from the top-left corner of the parent's
// client area, or 6 on a side where the window does not fit.
QPoint QuarterPlacement(const QSize &client, const QSize &window);

// Another window of the class, in the parent's list of children.
struct TfwSibling {
    QString className;
    QPoint topLeft;
    bool normalState = true;
};
// Cascading over the windows of the same class: the first in the list (the
// most recently active) decides; none when no sibling of the class is in
// the normal state.
std::optional<QPoint> CascadePlacement(const QString &className, const QList<TfwSibling> &siblings);

struct TfwSaveDecision {
    bool embedded = false;
    bool normalState = true;
    bool cascaded = false;
    QRect shown; // bounds when first placed (all 0: never placed)
    QRect current;
};
bool ShouldSavePosition(const TfwSaveDecision &d);

} // namespace talvo
