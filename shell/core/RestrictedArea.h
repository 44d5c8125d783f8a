#pragma once

#include <QString>
#include <functional>

namespace talvo {

class TfwConnection;

// Whether the logged-in user holds the restricted-area right (the session's
// rights, or what a reader installed in their place says).
bool CurrentUserHoldsRestrictedAreaRight();
void SetRestrictedAreaRightReader(std::function<bool()> reader);

// Goes on at once when the current user holds the right. Otherwise a holder
// of the right must authorise it through the authoriser the shell's windows
// install (the "Acceso a Area Restringida" dialog); a refusal, or no
// authoriser at all, aborts silently (EAbort).
void RequireRestrictedAreaAccess();
// True when a holder of the right authorised the step.
using TRestrictedAreaAuthoriser = std::function<bool()>;
// Returns the previous one.
TRestrictedAreaAuthoriser SetRestrictedAreaAuthoriser(TRestrictedAreaAuthoriser authoriser);

// The refusal of the confirmation gate for a user without the right.
QString NoRestrictedAreaRightText(const QString &login);

// A typed password against a stored user password: a hash, or a value
// scrambled earlier with the user's key; a plain stored value never matches.
bool UserPasswordMatches(const QString &typed, const QString &stored, int userId);

// A user with this login exists, the password is theirs and they hold the
// right. Looked up on `connection`.
bool RestrictedAreaCredentialsOk(TfwConnection &connection, const QString &login, const QString &password);

} // namespace talvo
