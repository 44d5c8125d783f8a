#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "tests/support/DeferredSteps.h"

namespace talvo::test {

// Answers the modal module windows of class W as they come up, one step
// each, in order; a step closes its window. Keep the context while the
// windows may show.
template<class W> DeferredContext answerModals(std::vector<std::function<void(W *)>> steps)
{
    DeferredContext context = NewDeferredContext();
    auto queue = std::make_shared<std::vector<std::function<void(W *)>>>(std::move(steps));
    auto seen = std::make_shared<QList<QPointer<W>>>();
    auto *poll = new QTimer(context.get());
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, context.get(), [poll, queue, seen] {
        for (QWidget *widget : QApplication::allWidgets()) {
            auto *w = qobject_cast<W *>(widget);
            if (!w || !w->Shown() || !w->ModalLoop() || seen->contains(w))
                continue;
            seen->append(w);
            if (queue->empty()) {
                poll->stop();
                return;
            }
            const auto step = queue->front();
            queue->erase(queue->begin());
            step(w);
            return;
        }
    });
    poll->start();
    return context;
}

// Runs `step` on the first shown top-level dialog of class D (a plain
// QDialog, not a module window), once.
template<class D> DeferredContext answerDialog(std::function<void(D *)> step)
{
    DeferredContext context = NewDeferredContext();
    auto *poll = new QTimer(context.get());
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, context.get(), [poll, step] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<D *>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            poll->stop();
            step(dialog);
            return;
        }
    });
    poll->start();
    return context;
}

} // namespace talvo::test
