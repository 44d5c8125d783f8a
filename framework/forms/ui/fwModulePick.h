#pragma once

#include <QString>
#include <QVariant>

namespace talvo {

// Shows the window of `className` modally, placed on `key` (its primary
// key), and answers the key the user chose there; an invalid value when the
// window was closed without choosing.
QVariant PickModuleKey(const QString &className, const QVariant &key);

} // namespace talvo
