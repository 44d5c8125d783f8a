#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "tests/support/DeferredSteps.h"

namespace talvo::test {

// Runs `step` once a visible widget of class W shows: a modal window the
// code under test waits on (a module window shown modally in the main
// window's area, a dialog). The step runs once; the context keeps the poll.
template<class W> DeferredContext WhenWidgetShows(std::function<void(W &)> step)
{
    DeferredContext context = NewDeferredContext();
    auto *timer = new QTimer(context.get());
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, context.get(), [timer, step = std::move(step)] {
        for (QWidget *w : QApplication::allWidgets())
            if (auto *found = qobject_cast<W *>(w); found && found->isVisible()) {
                timer->stop();
                step(*found);
                return;
            }
    });
    timer->start();
    return context;
}

} // namespace talvo::test
