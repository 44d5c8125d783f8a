#pragma once

#include <QApplication>

namespace talvo::test {

// Lets queued events and deferred deletions of windows run.
inline void settle()
{
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace talvo::test
