#include "shell/core/RestrictedArea.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "shell/core/PasswordHash.h"
#include "shell/core/PasswordScrambler.h"
#include "shell/core/SessionState.h"
#include "shell/core/ShellServices.h"

namespace talvo {

void RequireRestrictedAreaAccess()
{
    if (CurrentUserHoldsRestrictedAreaRight())
        return;
    const TRestrictedAreaAuthoriser authorise = ShellServices::Get(&TShellServices::restrictedAreaAuthoriser);
    if (!authorise || !authorise())
        Abort();
}

bool CurrentUserHoldsRestrictedAreaRight()
{
    const std::function<bool()> reader = ShellServices::Get(&TShellServices::restrictedAreaRightReader);
    return reader ? reader() : State().UserRights().restrictedAreaAccess;
}

QString NoRestrictedAreaRightText(const QString &login)
{
    return QStringLiteral("El usuario ") + login
        + QStringLiteral(" no tiene activado el permiso para acceder en areas restringidas");
}

bool UserPasswordMatches(const QString &typed, const QString &stored, int userId)
{
    if (IsPasswordHash(stored))
        return VerifyPasswordHash(typed, stored);
    // Values scrambled before hashing compare as they always did, exactly.
    return IsScrambledText(stored) && ScrambleText(typed, UserPasswordKey(userId)) == stored;
}

bool RestrictedAreaCredentialsOk(TfwConnection &connection, const QString &login, const QString &password)
{
    TfwQuery q;
    q.SetDBConnection(&connection);
    q.SetSQLText(
        QStringLiteral("SELECT Id, Password, AccesoAreasRestingidas FROM Usuarios WHERE Login = :Login ORDER BY Id"));
    q.ParamByName(QStringLiteral("Login"))->setValue(login);
    q.Open();
    if (q.Eof()) {
        SpendPasswordHashTime(password);
        return false;
    }
    const int id = q.FieldByName(QStringLiteral("Id"))->AsInteger();
    const QString stored = q.FieldByName(QStringLiteral("Password"))->AsString();
    const bool holdsRight = q.FieldByName(QStringLiteral("AccesoAreasRestingidas"))->AsInteger() == 1;
    return UserPasswordMatches(password, stored, id) && holdsRight;
}

} // namespace talvo
