// The login loop: warnings before the last two attempts, blocking of the last
// typed login only, cancel blocking nobody, the limit's fallback.
#include <QStringList>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "platform/core/MessageError.h"
#include "shell/core/PasswordRules.h"

#include <gtest/gtest.h>

namespace {

using talvo::TfwScriptedMessages;
using talvo::TLoginLoopResult;

// Answers the login window from a script and records what the loop did; a
// message box shown while the login window is asked is recorded in order.
class ScriptedLogin final : public talvo::TLoginLoopSteps {
public:
    // One scripted answer for the login window. With cancel set the password is never used, and
    // the login serves just to label the event.
    struct Typed {
        QString login, password;
        bool cancel = false;
    };
    int maxAttempts = 3;
    QList<Typed> typed;
    QString acceptedLogin = QStringLiteral("ana");
    QString acceptedPassword = QStringLiteral("Buena#1");
    // Must be set before the loop runs, because AskLogin reads it without a null check. It has to
    // be the same object that receives the loop's boxes, or no box reaches events.
    TfwScriptedMessages *messages = nullptr;

    // One ordered log of boxes, asks and the closing of the window, so a single list comparison
    // checks their relative order as well as their presence.
    QStringList events;
    QStringList blocked;
    int asked = 0;

    int MaxLoginAttempts() override { return maxAttempts; }
    bool AskLogin(QString &login, QString &password) override
    {
        // Boxes are logged late, at the next ask: mid() skips those already logged and takes the
        // new ones. A box shown after the last ask therefore never enters events, which is why the
        // tests look for the blocked message in the message list instead.
        for (const QString &text : messages->texts().mid(m_seenMessages))
            events << QStringLiteral("box:") + text.left(10);
        m_seenMessages = int(messages->texts().size());
        // The loop has to hand over an empty password at every ask, also after a refused attempt.
        EXPECT_TRUE(password.isEmpty());
        // A script that has run out acts like a cancel but logs no "ask:" event, so a loop that
        // asks too often ends instead of reading past the list.
        if (asked >= typed.size())
            return false;
        const Typed t = typed[asked++];
        events << QStringLiteral("ask:") + t.login;
        if (t.cancel)
            return false;
        login = t.login;
        password = t.password;
        return true;
    }
    // Called in two modes: with blockUser false it checks the credentials, with true it records
    // the block and returns false whatever the password.
    bool ConnectAndLogin(const QString &login, const QString &password, bool blockUser) override
    {
        if (blockUser) {
            // Only an existing login can be blocked.
            if (login == acceptedLogin || login == QStringLiteral("luis"))
                blocked << login;
            return false;
        }
        return login == acceptedLogin && password == acceptedPassword;
    }
    void LoginWindowDone() override { events << QStringLiteral("done"); }

private:
    int m_seenMessages = 0;
};

// Cut to ten characters exactly as AskLogin does; change both lengths together or no box will
// match. The wrong login text, for example, becomes "box:Usuario o ".
const QString kTwoLeft = QStringLiteral("box:") + talvo::TwoAttemptsLeftText().left(10);
const QString kLastOne = QStringLiteral("box:") + talvo::LastAttemptText().left(10);
const QString kWrong = QStringLiteral("box:") + talvo::WrongLoginText().left(10);

TEST(LoginLoopTest, Table)
{
    using T = ScriptedLogin::Typed;
    struct Case {
        const char *name;
        int maxAttempts;
        QList<T> typed;
        TLoginLoopResult result;
        QStringList events;
        QStringList blocked;
    };
    const T wrongAna {QStringLiteral("ana"), QStringLiteral("mala")};
    const T wrongLuis {QStringLiteral("luis"), QStringLiteral("mala")};
    const T ghost {QStringLiteral("nadie"), QStringLiteral("x")};
    const T right {QStringLiteral("ana"), QStringLiteral("Buena#1")};
    // The empty login makes this answer log a bare "ask:", which is what askCancel expects.
    const T cancel {QString(), QString(), true};
    const QString askAna = QStringLiteral("ask:ana"), askLuis = QStringLiteral("ask:luis"),
                  askGhost = QStringLiteral("ask:nadie"), askCancel = QStringLiteral("ask:");
    // The two-left box comes once limit minus two attempts have failed. With limit 3 that is after
    // the first refusal, with the fallback of 5 after the third, and with limit 2 before the first
    // ask, so that row starts with a box.
    const Case cases[] = {
        {"3: right at once", 3, {right}, TLoginLoopResult::LoggedIn, {askAna, "done"}, {}},
        {"3: right at the third", 3, {wrongAna, wrongAna, right}, TLoginLoopResult::LoggedIn,
            {askAna, kWrong, kTwoLeft, askAna, kWrong, kLastOne, askAna, "done"}, {}},
        {"3: all wrong, last typed blocked", 3, {wrongAna, wrongAna, wrongLuis}, TLoginLoopResult::Blocked,
            {askAna, kWrong, kTwoLeft, askAna, kWrong, kLastOne, askLuis, "done"}, {"luis"}},
        {"3: last typed does not exist", 3, {wrongAna, wrongLuis, ghost}, TLoginLoopResult::Blocked,
            {askAna, kWrong, kTwoLeft, askLuis, kWrong, kLastOne, askGhost, "done"}, {}},
        {"3: cancel blocks nobody", 3, {wrongAna, wrongAna, cancel}, TLoginLoopResult::Cancelled,
            {askAna, kWrong, kTwoLeft, askAna, kWrong, kLastOne, askCancel, "done"}, {}},
        {"2: both messages", 2, {wrongAna, wrongAna}, TLoginLoopResult::Blocked,
            {kTwoLeft, askAna, kWrong, kLastOne, askAna, "done"}, {"ana"}},
        {"0 counts as 5", 0, {wrongAna, wrongAna, wrongAna, wrongAna, wrongAna}, TLoginLoopResult::Blocked,
            {askAna, kWrong, askAna, kWrong, askAna, kWrong, kTwoLeft, askAna, kWrong, kLastOne, askAna, "done"},
            {"ana"}},
        {"negative counts as 5", -1, {wrongAna, wrongAna, wrongAna, right}, TLoginLoopResult::LoggedIn,
            {askAna, kWrong, askAna, kWrong, askAna, kWrong, kTwoLeft, askAna, "done"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TfwScriptedMessages messages;
        ScriptedLogin steps;
        steps.messages = &messages;
        steps.maxAttempts = c.maxAttempts;
        steps.typed = c.typed;
        QString login = QStringLiteral("ana");
        EXPECT_EQ(talvo::RunLoginLoop(steps, login, talvo::WindowAsk()), c.result);
        EXPECT_EQ(steps.events, c.events);
        EXPECT_EQ(steps.blocked, c.blocked);
        const QStringList texts = messages.texts();
        // Checked in both directions: the text must appear when the result is Blocked and must be
        // absent after a login or a cancel.
        EXPECT_EQ(texts.contains(talvo::UserBlockedByAttemptsText()), c.result == TLoginLoopResult::Blocked);
        if (c.result == TLoginLoopResult::Blocked) {
            EXPECT_EQ(messages.messages.last().type, talvo::mtError);
        }
    }
}

// Limit 2 with two wrong answers gives every kind of box in one run: two left, wrong login, last
// attempt, blocked. The final refusal adds no wrong login box, hence four and not five.
TEST(LoginLoopTest, MessageKinds)
{
    TfwScriptedMessages messages;
    ScriptedLogin steps;
    steps.messages = &messages;
    steps.maxAttempts = 2;
    steps.typed = {{QStringLiteral("ana"), QStringLiteral("mala")}, {QStringLiteral("ana"), QStringLiteral("mala")}};
    QString login;
    talvo::RunLoginLoop(steps, login, talvo::WindowAsk());
    // ASSERT rather than EXPECT, since the indexing below needs all four entries.
    ASSERT_EQ(messages.messages.size(), 4);
    EXPECT_EQ(messages.messages[0].type, talvo::mtInformation);
    EXPECT_EQ(messages.messages[0].text, talvo::TwoAttemptsLeftText());
    // A refused attempt says so, without telling which of the two was wrong.
    EXPECT_EQ(messages.messages[1].type, talvo::mtWarning);
    // Spelled out instead of calling the text function, so a change of wording fails here.
    EXPECT_EQ(messages.messages[1].text, QStringLiteral("Usuario o contraseña incorrectos"));
    EXPECT_EQ(messages.messages[2].type, talvo::mtWarning);
    EXPECT_EQ(messages.messages[2].text,
        QStringLiteral("ATENCIÓN: Le queda un solo intento para acceder. Si falla el usuario quedara bloqueado"));
    EXPECT_EQ(messages.messages[3].type, talvo::mtError);
}

// A login refused for good (a blocked user) ends the loop with its error and
// the login window gone; nobody is blocked by the loop.
TEST(LoginLoopTest, ARefusalForGoodEndsTheLoop)
{
    class Refusing final : public talvo::TLoginLoopSteps {
    public:
        int MaxLoginAttempts() override { return 3; }
        bool AskLogin(QString &login, QString &password) override
        {
            login = QStringLiteral("ana");
            password = QStringLiteral("Buena#1");
            return true;
        }
        bool ConnectAndLogin(const QString &, const QString &, bool blockUser) override
        {
            // Counted before the throw, otherwise a blocking call would leave no trace.
            blockCalls += blockUser ? 1 : 0;
            throw talvo::MessageError(talvo::UserBlockedText(QStringLiteral("ana")));
        }
        void LoginWindowDone() override { ++done; }
        int done = 0;
        int blockCalls = 0;
    } steps;
    TfwScriptedMessages messages;
    QString login;
    EXPECT_THROW(talvo::RunLoginLoop(steps, login, talvo::WindowAsk()), talvo::MessageError);
    // The window must be closed exactly once even though the exception leaves the loop.
    EXPECT_EQ(steps.done, 1);
    EXPECT_EQ(steps.blockCalls, 0);
    // The loop shows no box of its own here; the caller gets the error as the exception.
    EXPECT_TRUE(messages.texts().isEmpty());
}

} // namespace
