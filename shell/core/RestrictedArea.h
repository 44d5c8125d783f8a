#pragma once

#include <QString>
#include <functional>

namespace talvo {

class TfwConnection;

// Whether the logged-in user holds the restricted-area right (the session's
// rights, or what the reader of the shell's services says in their place).
bool CurrentUserHoldsRestrictedAreaRight();

// Goes on at once when the current user holds the right. Otherwise a holder
// of the right must authorise it through the authoriser the shell's windows
// put in the shell's services (the "Acceso a Area Restringida" dialog); a
// refusal, or no authoriser at all, aborts silently (EAbort).
void RequireRestrictedAreaAccess();

// The refusal of the confirmation gate for a user without the right.
QString NoRestrictedAreaRightText(const QString &login);

// A typed password against a stored user password: a hash, or a value
// scrambled earlier with the user's key; a plain stored value never matches.
bool UserPasswordMatches(const QString &typed, const QString &stored, int userId);

// A user with this login exists, the password is theirs and they hold the
// right. Looked up on `connection`.
bool RestrictedAreaCredentialsOk(TfwConnection &connection, const QString &login, const QString &password);

} // namespace talvo
