#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

#include "tests/support/DeferredSteps.h"

namespace talvo::test {

// Offers every visible widget to `take` from the event loop (every 25 ms)
// until it takes one (returns true), so a test can act on a window that a
// modal call opens; after a generous while whatever is modal is closed, so
// the test never hangs. The step lives as long as the returned context.
inline DeferredContext whenShown(std::function<bool(QWidget *)> take)
{
    DeferredContext context = NewDeferredContext();
    auto *poll = new QTimer(context.get());
    auto ticks = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, context.get(), [poll, ticks, take] {
        if (++*ticks > 2400) {
            poll->stop();
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
            return;
        }
        for (QWidget *widget : QApplication::allWidgets())
            if (widget->isVisible() && take(widget)) {
                poll->stop();
                return;
            }
    });
    poll->start(25);
    return context;
}

// The same for the first visible window of class W.
template<class W> DeferredContext whenShown(std::function<void(W *)> act)
{
    return whenShown([act](QWidget *widget) {
        auto *w = qobject_cast<W *>(widget);
        if (w)
            act(w);
        return w != nullptr;
    });
}

} // namespace talvo::test
