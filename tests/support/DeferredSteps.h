#pragma once

#include <QObject>

#include <memory>

namespace talvo::test {

// A step a test defers to the event loop (a single-shot timer, a poll for a
// window to show) runs with a context object that dies with what the step
// uses: once the context is gone, a step that has not run is dropped instead
// of reading the dead locals of a finished scope during a later case or test.
// Within one scope the context is a local `QObject`; a helper that defers a
// step for its caller returns the context, which the caller keeps while the
// step may run:
//     const DeferredContext answering = pressOnModal({Qt::Key_Return});
using DeferredContext = std::unique_ptr<QObject>;

inline DeferredContext NewDeferredContext()
{
    return std::make_unique<QObject>();
}

} // namespace talvo::test
