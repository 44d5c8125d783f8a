#pragma once

#include <QString>
#include <QtGlobal>

// Process-wide session values: the shell writes them (start-up, server
// dialog, login, company change), everything else reads them. Only the user
// interface thread writes them; background threads only read.
namespace talvo {

inline int CurrentCompany = 1;
inline QString CurrentCompanyName;
inline int CurrentUserId = 0;
inline QString CurrentUserName;
inline QString ApplicationTitle;

// Server, database and login of every connection opened from now on.
inline QString DBServerName; // empty: the embedded server
inline QString DBName = QStringLiteral("TALVO");
inline QString DBUserId; // empty: the operating-system user
// Handed to the server only while connecting; never logged, traced or shown.
inline QString DBPassword;

// Columns of the one row of _Properties.
inline bool AuditDataChanges = false;
inline bool AuditAccessToModules = false;
inline bool PasswordRequired = false;
inline qint16 PolicyDaysofChangingPassword = 60;
inline qint16 PasswordStrengthPercentage = 80;
inline qint16 MaxNumberLoginAttempts = 5;

// The installation's default database password: a setting of the
// installation ("DefaultDBPassword" under `installationKey`), empty when the
// installation sets none. The shell puts it into DBPassword before reading
// the stored one.
QString InstallationDefaultDBPassword(const QString &installationKey);

} // namespace talvo
