#pragma once

#include <QDateTime>
#include <QString>

#include "framework/data/fwRuleNotes.h"

class QSettings;

namespace talvo {

// Rules of the password dialog and of the login loop that need no screen.

// Texts of the password dialog's checks on OK.
QString OldPasswordWrongText();
QString ConfirmationMismatchText();
QString PasswordTooWeakText(int requiredPercent);
QString NewEqualsOldText();
// A password that must be set refuses an empty one, and one shorter than
// the installation's minimum.
QString EmptyPasswordText();
QString PasswordTooShortText(int minimumLength);

// The installation's minimum length of a password that must be set (the
// first administrator's first one, a forced change, a required password):
// the setting "Security/MinimumPasswordLength", 8 when absent or outside 1
// to 80 (the dialog's own limit). Read from `settings` when given.
constexpr int DefaultMinimumPasswordLength = 8;
int MinimumPasswordLength(const QSettings *settings = nullptr);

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
// The same for a block that ends by itself: "... (hasta el 03/05/2026 a las 14:35)",
// the minute rounded up so that the block is over at the time given.
QString UserBlockedText(const QString &login, const QDateTime &until);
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
// The warnings and the block are told through `ask` (the window's).
TLoginLoopResult RunLoginLoop(TLoginLoopSteps &steps, QString &login, const TfwAsk &ask);

} // namespace talvo

namespace talvo {

// Failed logins block a login. A login of the administrators' group is
// blocked only for a while, so that the only administrator cannot lock the
// company out for good: the setting "Security/AdministratorBlockMinutes",
// 15 when absent or below 1. Read from `settings` when given.
constexpr int DefaultAdministratorBlockMinutes = 15;
int AdministratorBlockMinutes(const QSettings *settings = nullptr);
// When a block set at `blockedAt` ends by itself: `minutes` later for the
// administrators' group; never (an invalid time) for any other group or a
// block that kept no time.
QDateTime BlockEnd(bool administratorsGroup, const QDateTime &blockedAt, int minutes);

// A password that expires must be changed once its last change is more than
// `policyDays` whole days away from today (either way); never changed counts
// as expired.
bool PasswordExpired(bool expires, const QDateTime &lastChange, int policyDays, const QDate &today);

} // namespace talvo
