#pragma once

#include <QList>
#include <QString>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#include "framework/data/fwSession.h"

namespace talvo::test {

// `sessions` sessions of their own (an S made from the session's values,
// each in a thread) that, once all are open, create `each` rows with
// S::create(), which answers the number given. The numbers
// must be 1 to sessions x each, each once, and no session may fail.
template<class S> void expectNumbersOnceFromSessionsAtOnce(int sessions, int each)
{
    const TfwSessionValues values = talvo::Session().Snapshot();
    std::vector<QList<int>> numbers(static_cast<size_t>(sessions));
    std::vector<QString> errors(static_cast<size_t>(sessions));
    std::atomic<int> ready {0};
    std::vector<std::thread> threads;
    for (int s = 0; s < sessions; ++s) {
        threads.emplace_back([s, sessions, each, &values, &numbers, &errors, &ready] {
            std::unique_ptr<S> mine;
            try {
                mine = std::make_unique<S>(values);
            } catch (const std::exception &e) {
                errors[size_t(s)] = QString::fromUtf8(e.what());
            }
            ++ready;
            while (ready < sessions)
                QThread::msleep(1);
            if (!mine)
                return;
            try {
                for (int i = 0; i < each; ++i)
                    numbers[size_t(s)] << mine->create();
            } catch (const std::exception &e) {
                errors[size_t(s)] = QString::fromUtf8(e.what());
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    QList<int> all;
    for (int s = 0; s < sessions; ++s) {
        EXPECT_EQ(errors[size_t(s)], QString()) << "session " << s;
        all << numbers[size_t(s)];
    }
    std::sort(all.begin(), all.end());
    QList<int> expected;
    for (int n = 1; n <= sessions * each; ++n)
        expected << n;
    EXPECT_EQ(all, expected);
}

} // namespace talvo::test
