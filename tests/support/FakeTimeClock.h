#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/timeclock/TimeClockDevice.h"

namespace talvo::test {

struct FakeTimeClockUser {
    QString name = {};
    QString password = {}; // PIN
    int privilege = 0;
    bool enabled = true;
    QString card = {};
    QMap<int, QString> templates = {}; // finger 0 to 9
};

struct FakeTimeClockPunch {
    int user = 1;
    QDateTime at = {};
    int verification = 1;
    int inOut = 0;
    int workCode = 0;
};

// One terminal on the fake network, as the tests arrange and inspect it.
struct FakeTimeClockTerminal {
    QMap<int, FakeTimeClockUser> users = {};
    QList<FakeTimeClockPunch> punches = {};
    QDateTime clock = {};
    bool textUserNumbers = true;
    QString fingerprintVersion = QStringLiteral("10");
    // Operations that fail: "connect", "read", "gettime", "settime",
    // "writeuser", "writetemplate".
    QSet<QString> failing = {};
    // Run once, after the next read of the punches (before anything clears them).
    std::function<void(FakeTimeClockTerminal &)> afterRead = {};
    int clears = 0;
    int deletes = 0;
    int errorCode = 0;
};

// Installs a device factory whose devices reach the terminals by address;
// the previous factory comes back on destruction.
class FakeTimeClockNetwork {
public:
    FakeTimeClockNetwork();
    ~FakeTimeClockNetwork();
    FakeTimeClockNetwork(const FakeTimeClockNetwork &) = delete;
    FakeTimeClockNetwork &operator=(const FakeTimeClockNetwork &) = delete;

    FakeTimeClockTerminal &terminal(const QString &address);
    // What every device answers for its version.
    QString versionText = QStringLiteral("Ver 6.2.4.1");

    struct State;

private:
    std::shared_ptr<State> m_state;
    TTimeClockFactory m_previous;
};

} // namespace talvo::test
