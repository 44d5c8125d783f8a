#pragma once

#include <QThread>

#include <atomic>
#include <functional>

namespace talvo::test {

// Waits until another session waits on a row lock (`lockWaiters` counts
// them) or the other session is done; generous, as the other session only
// has to reach the lock.
inline void waitForLockWaiter(const std::function<int()> &lockWaiters, const std::atomic<bool> &done)
{
    for (int i = 0; i < 1200 && !done; ++i) {
        if (lockWaiters() > 0)
            return;
        QThread::msleep(50);
    }
}

// The statement that counts the sessions of the current database waiting
// on a lock.
inline constexpr const char *kLockWaitersQuery
    = "SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND datname = current_database()";

} // namespace talvo::test
