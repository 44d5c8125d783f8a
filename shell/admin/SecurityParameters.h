#pragma once

#include <QString>

// The login policy and the audit switches of "Configuración General":
// range checks, the change text of the locked audit entry, saving.
namespace talvo {

class TfwConnection;

struct TSecurityPolicy {
    bool PasswordRequired = false;
    int MaxNumberLoginAttempts = 5;
    int PasswordStrengthPercentage = 80;
    int PolicyDaysofChangingPassword = 60;
    bool AuditDataChanges = false;
    bool AuditAccessToModules = false;
};

// The node captions of the window, by column name.
QString SecurityPolicyCaption(const QString &column);

TSecurityPolicy SessionSecurityPolicy();
// Raises EStop (caption + ": Los valores permitidos van de a a b") for the
// first value out of range.
void CheckSecurityPolicy(const TSecurityPolicy &policy);
// caption + "=" + previous value + ";" for each value that differs from `previous`.
QString SecurityPolicyChangeText(const TSecurityPolicy &previous, const TSecurityPolicy &policy);

// With changes: the session takes the values, a locked audit entry names the
// previous ones and _Properties is updated. In every case the session is
// reloaded from _Properties afterwards, so a failed write leaves the session
// as the database is. True when anything changed.
bool SaveSecurityPolicy(TfwConnection *connection, const TSecurityPolicy &policy);

QString SecurityPolicyWarningText();

} // namespace talvo
