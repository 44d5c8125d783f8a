/*
 * Simulates time clock terminals in memory, behind the same device interface that the real ones
 * use. A test arranges a terminal by address; code that asks the installed factory for a device
 * then gets one that looks up that address on Connect and works directly on the terminal's data.
 * Changes made by either side are therefore seen at once by the other. The network object and its
 * devices share one state, and device calls made without a connection fail or do nothing.
 */
#include "tests/support/FakeTimeClock.h"

namespace talvo::test {

// Held by shared pointer from the network object, the factory and each device, so a device that
// outlives the network still has its terminals. Adding an address does not move the others, which
// keeps a connected device's pointer valid.
struct FakeTimeClockNetwork::State {
    QMap<QString, FakeTimeClockTerminal> terminals;
    QString version;
};

namespace {

class FakeTimeClockDevice : public ITimeClockDevice {
public:
    explicit FakeTimeClockDevice(std::shared_ptr<FakeTimeClockNetwork::State> network)
        : m_network(std::move(network))
    {
    }

    bool Connect(const QString &address, int) override
    {
        auto it = m_network->terminals.find(address);
        // An address that no test arranged fails just like a terminal told to refuse: both give
        // error -1.
        if (it == m_network->terminals.end() || it->failing.contains(QStringLiteral("connect"))) {
            m_lastError = -1;
            return false;
        }
        m_terminal = &*it;
        return true;
    }
    void Disconnect() override { m_terminal = nullptr; }
    // While connected the terminal's own arranged code is given; otherwise the one left by a
    // failed Connect, or 0 if there was none.
    int LastError() override { return m_terminal ? m_terminal->errorCode : m_lastError; }
    QString Version() override { return m_network->version; }

    bool ReadAllPunches(int) override
    {
        if (!m_terminal || m_terminal->failing.contains(QStringLiteral("read")))
            return false;
        // The punches are copied before the hook runs. With two punches stored and a hook that
        // adds a third, this read delivers two, yet a later ClearPunches removes all three: the
        // case of someone punching between read and clear.
        m_buffer = m_terminal->punches;
        m_next = 0;
        if (m_terminal->afterRead) {
            // The hook is taken out and the member emptied before the call, so it runs once, and a
            // hook may set a new afterRead for the next read without losing it.
            auto hook = std::move(m_terminal->afterRead);
            m_terminal->afterRead = nullptr;
            hook(*m_terminal);
        }
        return true;
    }
    bool UsesTextUserNumbers(int) override { return m_terminal && m_terminal->textUserNumbers; }
    bool NextPunchText(int machine, TTimeClockRecord &record) override
    {
        // Both readers advance the same position in the buffer, so mixing them skips nothing and
        // repeats nothing. User 7 comes out here as UserText "7" with User 0.
        if (!NextPunchInteger(machine, record))
            return false;
        record.UserText = QString::number(record.User);
        record.User = 0;
        return true;
    }
    bool NextPunchInteger(int, TTimeClockRecord &record) override
    {
        // Also the answer before any read, when the buffer is empty.
        if (m_next >= m_buffer.size())
            return false;
        const FakeTimeClockPunch &p = m_buffer.at(m_next++);
        record.User = p.user;
        record.Verification = p.verification;
        record.InOut = p.inOut;
        record.Year = p.at.date().year();
        record.Month = p.at.date().month();
        record.Day = p.at.date().day();
        record.Hour = p.at.time().hour();
        record.Minute = p.at.time().minute();
        record.Second = p.at.time().second();
        record.WorkCode = p.workCode;
        return true;
    }
    void ClearPunches(int) override
    {
        if (!m_terminal)
            return;
        // Only the terminal's list is emptied. Punches already read stay in the buffer and can
        // still be fetched.
        m_terminal->punches.clear();
        // Counts calls, even when there was nothing to clear.
        ++m_terminal->clears;
    }
    bool GetTime(int, QDateTime &time) override
    {
        if (!m_terminal || m_terminal->failing.contains(QStringLiteral("gettime")))
            return false;
        // The arranged clock stands still; only a test or SetTimeToNow changes it.
        time = m_terminal->clock;
        return true;
    }
    bool SetTimeToNow(int) override
    {
        if (!m_terminal || m_terminal->failing.contains(QStringLiteral("settime")))
            return false;
        m_terminal->clock = QDateTime::currentDateTime();
        return true;
    }
    std::optional<QString> Parameter(int, const QString &name) override
    {
        // A null version means the terminal does not answer the parameter, whereas an empty but
        // non-null one is returned as it is.
        if (!m_terminal || name != QStringLiteral("~ZKFPVersion") || m_terminal->fingerprintVersion.isNull())
            return std::nullopt;
        return m_terminal->fingerprintVersion;
    }
    bool ReadUserText(int machine, const QString &user, TTimeClockUser &out) override
    {
        // A text that is not a number converts to 0 and so looks up user 0.
        return ReadUserInteger(machine, user.toInt(), out);
    }
    bool ReadUserInteger(int, int user, TTimeClockUser &out) override
    {
        // Reset first, so that after a failed read LastUserCard fails too instead of giving the
        // previous user's card.
        m_lastUser = nullptr;
        if (!m_terminal || !m_terminal->users.contains(user))
            return false;
        m_lastUser = &m_terminal->users[user];
        out.Name = m_lastUser->name;
        out.Password = m_lastUser->password;
        out.Privilege = m_lastUser->privilege;
        out.Enabled = m_lastUser->enabled;
        return true;
    }
    bool LastUserCard(QString &card) override
    {
        if (!m_lastUser)
            return false;
        // A user without a card is reported as "0", not as an empty text.
        card = m_lastUser->card.isEmpty() ? QStringLiteral("0") : m_lastUser->card;
        return true;
    }
    bool ReadTemplate9(int, int user, int finger, QString &templ) override { return readTemplate(user, finger, templ); }
    bool ReadTemplate10(int, const QString &user, int finger, QString &templ) override
    {
        return readTemplate(user.toInt(), finger, templ);
    }
    void DeleteUser(int, const QString &user, int what) override
    {
        // Only the value 13 removes a user here; any other leaves the terminal as it was. The
        // counter rises only if the user existed.
        if (!m_terminal || what != 13)
            return;
        if (m_terminal->users.remove(user.toInt()) > 0)
            ++m_terminal->deletes;
    }
    void RefreshData(int) override { }
    void BeginBatch(int, int) override { }
    void CommitBatch(int) override { }
    void CancelBatch(int) override { }
    // Kept until the next user write, which uses it up.
    void SetCardForNextWrite(const QString &card) override { m_card = card; }
    bool WriteUserText(int machine, const QString &user, const QString &name, const QString &password, int privilege,
        bool enabled) override
    {
        return WriteUserInteger(machine, user.toInt(), name, password, privilege, enabled);
    }
    bool WriteUserInteger(
        int, int user, const QString &name, const QString &password, int privilege, bool enabled) override
    {
        // Taken before the checks, so a write that fails also spends the card and it cannot end up
        // on the next user.
        const QString card = std::exchange(m_card, QString());
        if (!m_terminal || m_terminal->failing.contains(QStringLiteral("writeuser")))
            return false;
        // Creates the user if the number is new. For an existing one the templates stay, and so
        // does the card unless a new one was set.
        FakeTimeClockUser &u = m_terminal->users[user];
        u.name = name;
        u.password = password;
        u.privilege = privilege;
        u.enabled = enabled;
        if (!card.isEmpty())
            u.card = card;
        return true;
    }
    bool WriteTemplate9(int, int user, int finger, const QString &templ) override
    {
        return writeTemplate(user, finger, templ);
    }
    bool WriteTemplate10(int, const QString &user, int finger, int, const QString &templ) override
    {
        return writeTemplate(user.toInt(), finger, templ);
    }

private:
    bool readTemplate(int user, int finger, QString &templ)
    {
        if (!m_terminal || !m_terminal->users.contains(user) || !m_terminal->users[user].templates.contains(finger))
            return false;
        templ = m_terminal->users[user].templates.value(finger);
        return true;
    }
    bool writeTemplate(int user, int finger, const QString &templ)
    {
        // A template needs its user, so the user has to be written first; this never creates one.
        if (!m_terminal || !m_terminal->users.contains(user)
            || m_terminal->failing.contains(QStringLiteral("writetemplate")))
            return false;
        m_terminal->users[user].templates[finger] = templ;
        return true;
    }

    std::shared_ptr<FakeTimeClockNetwork::State> m_network;
    // Points into the shared state; null means not connected.
    FakeTimeClockTerminal *m_terminal = nullptr;
    FakeTimeClockUser *m_lastUser = nullptr;
    QList<FakeTimeClockPunch> m_buffer;
    qsizetype m_next = 0;
    QString m_card;
    int m_lastError = 0;
};

} // namespace

FakeTimeClockNetwork::FakeTimeClockNetwork()
    : m_state(std::make_shared<State>())
{
    // The factory captures the state and not this object, so it holds no pointer to the network
    // itself.
    std::shared_ptr<State> state = m_state;
    m_previous = SetTimeClockFactory(
        [state]() -> std::unique_ptr<ITimeClockDevice> { return std::make_unique<FakeTimeClockDevice>(state); });
}

FakeTimeClockNetwork::~FakeTimeClockNetwork()
{
    // Puts back whatever was installed before, so nested networks must end in the reverse order of
    // their creation.
    SetTimeClockFactory(std::move(m_previous));
}

FakeTimeClockTerminal &FakeTimeClockNetwork::terminal(const QString &address)
{
    // The version reaches the devices only here: after changing versionText, call terminal() again
    // for it to take effect.
    m_state->version = versionText;
    // The first request for an address creates its terminal with default values, which is what
    // makes Connect succeed for it.
    return m_state->terminals[address];
}

} // namespace talvo::test
