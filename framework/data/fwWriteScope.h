#pragma once

#include <QList>
#include <QVariant>
#include <functional>

// How a data component's row reaches the database: a wrapper around the
// statement of one posted or deleted row, run after every event and check of
// the post or delete, so that what must be written with the row (a
// document's header with its first line, the lines before their header's
// delete) goes in one transaction, and a failure undoes all of it at once.
namespace talvo {

class TfwDataComponent;

enum class TfwWriteKind { Insert, Update, Delete };

// `values` are the row's values in field order (an insert may still change
// them: a key known only now); `write` writes the row and must be called
// once, inside the wrapper's transaction.
using TfwWriteScope
    = std::function<void(TfwWriteKind kind, QList<QVariant> &values, const std::function<void()> &write)>;

// Sets the component's wrapper; an empty one removes it. It goes with the
// component.
void SetWriteScope(TfwDataComponent &component, TfwWriteScope scope);

} // namespace talvo
