#pragma once

#include <QString>

namespace talvo {

// Rules of the password dialog and of the login loop that need no screen.

// Texts of the password dialog's checks on OK.
QString OldPasswordWrongText();
QString ConfirmationMismatchText();
QString PasswordTooWeakText(int requiredPercent);
QString NewEqualsOldText();
// A password that must be set refuses an empty one.
QString EmptyPasswordText();

// Failed checks of the old password after which the dialog gives up.
constexpr int MaxWrongOldPasswords = 6;

// Width of the strength bar in a panel of the given width (one pixel of
// border on each side): 0 without a password, else at least 10.
int PasswordStrengthBarWidth(int score, int panelWidth, bool empty);

// The login loop's limit: the policy's value, or the built-in 5 when the
// database holds a value below 1 (an empty column would otherwise block the
// last login without asking).
constexpr int DefaultMaxLoginAttempts = 5;
int EffectiveMaxLoginAttempts(int policyValue);

// A refused login (without saying which of the two was wrong).
QString WrongLoginText();
QString TwoAttemptsLeftText();
QString LastAttemptText();
QString UserBlockedByAttemptsText();
QString ForcedPasswordChangeText();
QString UserBlockedText(const QString &login);
QString MissingUserText(const QString &identifier);
QString ServiceLoginFailedText();
QString ChangePasswordUnavailableText();
QString PasswordChangedAuditComment(const QString &login);

// The login loop's steps, so the loop runs with the real start-up or a test.
class TLoginLoopSteps {
public:
    virtual ~TLoginLoopSteps();
    virtual int MaxLoginAttempts() = 0;
    // Asks login and password (the password comes in empty); false on cancel.
    virtual bool AskLogin(QString &login, QString &password) = 0;
    virtual bool ConnectAndLogin(const QString &login, const QString &password, bool blockUser) = 0;
    // The login window is no longer needed.
    virtual void LoginWindowDone() { }
    // The last ConnectAndLogin failed for want of a server or database the
    // user gave up on, not for the login: the loop ends without blocking.
    virtual bool GaveUp() { return false; }
};

enum class TLoginLoopResult { LoggedIn, Cancelled, Blocked };

// Asks at most the limit's number of logins, warning before the last two; when
// every attempt fails the last typed login is blocked and the user told so.
// `login` comes in as the proposed login and leaves as the last one typed.
TLoginLoopResult RunLoginLoop(TLoginLoopSteps &steps, QString &login);

} // namespace talvo

#include <QDateTime>

namespace talvo {

// A password that expires must be changed once its last change is more than
// `policyDays` whole days away from today (either way); never changed counts
// as expired.
bool PasswordExpired(bool expires, const QDateTime &lastChange, int policyDays, const QDate &today);

} // namespace talvo
