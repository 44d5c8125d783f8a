#pragma once

#include <QString>
#include <QVariant>
#include <functional>

namespace talvo {

// Logic libraries (data components, processes) open windows of the window
// layer through this hook without linking it: the window layer installs the
// opener at start, tests install a recording double.
using TfwModuleWindowOpener = std::function<QVariant(const QString &className, const QVariant &key, bool modal)>;

// Installs `opener`; returns the one installed before.
TfwModuleWindowOpener SetModuleWindowOpener(TfwModuleWindowOpener opener);

// Opens a window of `className` showing `key` (null: none). Modal: waits until
// it closes and returns its result key (null when it gave none). Without an
// installed opener nothing opens and the result is null.
QVariant OpenModuleWindow(const QString &className, const QVariant &key = QVariant(), bool modal = false);

// A window's key as it is handed over: one value, or the list of a composite
// key's values. The key's first value, and all of its values as a list.
inline QVariant FirstKeyValue(const QVariant &key)
{
    return key.typeId() == QMetaType::QVariantList ? key.toList().value(0) : key;
}
inline QVariantList KeyValues(const QVariant &key)
{
    return key.typeId() == QMetaType::QVariantList ? key.toList() : QVariantList {key};
}

} // namespace talvo
