/*
 * Reads, checks, describes and saves the login policy and the audit switches. The session's values
 * are the working copy: SessionSecurityPolicy takes a snapshot of them, SecurityPolicyChangeText
 * compares that snapshot with the wanted policy, and SaveSecurityPolicy puts the new values into
 * the session, writes the audit entry and then the database. Range checking is a separate step,
 * CheckSecurityPolicy, which saving does not call, so it has to run before.
 */
#include "shell/admin/SecurityParameters.h"

#include "framework/data/fwAudit.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "shell/core/dmUsuarios.h"

namespace talvo {

namespace {

QString boolText(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// Ties a column name to the policy member it limits. The member pointer lets one loop check every
// numeric setting, and the name is used only to find the caption for the message.
struct Range {
    const char *column;
    int TSecurityPolicy::*value;
    int low;
    int high;
};

// Both limits are allowed values. The array order decides which setting is reported when several
// are out of range.
const Range kRanges[] = {
    {"MaxNumberLoginAttempts", &TSecurityPolicy::MaxNumberLoginAttempts, 3, 12},
    {"PasswordStrengthPercentage", &TSecurityPolicy::PasswordStrengthPercentage, 0, 99},
    {"PolicyDaysofChangingPassword", &TSecurityPolicy::PolicyDaysofChangingPassword, 30, 365},
};

} // namespace

QString SecurityPolicyCaption(const QString &column)
{
    static const std::pair<const char *, const char *> captions[] = {
        {"PasswordRequired", "Uso obligatorio de Contraseñas"},
        {"MaxNumberLoginAttempts", "Nº Máximo de Intentos Fallidos"},
        {"PasswordStrengthPercentage", "% Fortaleza Contraseña"},
        {"PolicyDaysofChangingPassword", "Días Caducidad de la Contraseña"},
        {"AuditAccessToModules", "Registrar Acceso a Módulos"},
        {"AuditDataChanges", "Registrar Cambios Datos en Tablas"},
    };
    for (const auto &[name, caption] : captions)
        if (column == QLatin1String(name))
            return QString::fromUtf8(caption);
    // A column without a caption shows its own name; the comparison is case-sensitive.
    return column;
}

TSecurityPolicy SessionSecurityPolicy()
{
    const TfwSessionValues &v = Session().Values();
    // The values are matched to the members of TSecurityPolicy by position, so this list must
    // follow the order of the struct. The two audit switches are both bool: swapping them would
    // still compile.
    return {v.PasswordRequired, v.MaxNumberLoginAttempts, v.PasswordStrengthPercentage, v.PolicyDaysofChangingPassword,
        v.AuditDataChanges, v.AuditAccessToModules};
}

void CheckSecurityPolicy(const TSecurityPolicy &policy)
{
    for (const Range &r : kRanges) {
        // With 2 login attempts, the limits 3 and 12 raise "Nº Máximo de Intentos Fallidos: Los
        // valores permitidos van de 3 a 12".
        const int value = policy.*(r.value);
        if (value < r.low || value > r.high)
            throw EStop(SecurityPolicyCaption(QLatin1String(r.column))
                + QStringLiteral(": Los valores permitidos van de %1 a %2").arg(r.low).arg(r.high));
    }
}

QString SecurityPolicyChangeText(const TSecurityPolicy &previous, const TSecurityPolicy &policy)
{
    QString text;
    // Notes the old value only, since the new one is in the policy itself. Attempts going from 5
    // to 3 add "Nº Máximo de Intentos Fallidos=5;", and equal policies give an empty text, which
    // SaveSecurityPolicy takes as "nothing to save".
    auto add = [&text](const char *column, const QString &before, bool changed) {
        if (changed)
            text += SecurityPolicyCaption(QLatin1String(column)) + u'=' + before + u';';
    };
    // In the order the policy is stored.
    add("PasswordRequired", boolText(previous.PasswordRequired), previous.PasswordRequired != policy.PasswordRequired);
    add("MaxNumberLoginAttempts", QString::number(previous.MaxNumberLoginAttempts),
        previous.MaxNumberLoginAttempts != policy.MaxNumberLoginAttempts);
    add("PasswordStrengthPercentage", QString::number(previous.PasswordStrengthPercentage),
        previous.PasswordStrengthPercentage != policy.PasswordStrengthPercentage);
    add("PolicyDaysofChangingPassword", QString::number(previous.PolicyDaysofChangingPassword),
        previous.PolicyDaysofChangingPassword != policy.PolicyDaysofChangingPassword);
    add("AuditDataChanges", boolText(previous.AuditDataChanges), previous.AuditDataChanges != policy.AuditDataChanges);
    add("AuditAccessToModules", boolText(previous.AuditAccessToModules),
        previous.AuditAccessToModules != policy.AuditAccessToModules);
    return text;
}

bool SaveSecurityPolicy(TfwConnection *connection, const TSecurityPolicy &policy)
{
    // Must be computed before the session is edited, because the previous values come from the
    // session.
    const QString changes = SecurityPolicyChangeText(SessionSecurityPolicy(), policy);
    try {
        if (!changes.isEmpty()) {
            {
                TfwSessionValues &v = Session().EditValues("security policy");
                v.PasswordRequired = policy.PasswordRequired;
                // The session holds 16-bit numbers; values within the checked ranges (365 at most)
                // fit.
                v.MaxNumberLoginAttempts = qint16(policy.MaxNumberLoginAttempts);
                v.PasswordStrengthPercentage = qint16(policy.PasswordStrengthPercentage);
                v.PolicyDaysofChangingPassword = qint16(policy.PolicyDaysofChangingPassword);
                v.AuditDataChanges = policy.AuditDataChanges;
                v.AuditAccessToModules = policy.AuditAccessToModules;
            }
            // A session without an audit writer saves the policy all the same, just without an
            // entry.
            if (TAuditComponent *audit = Session().AuditWriter())
                audit->WriteEntry(-1, qint16(Session().Values().CurrentUserId), true, changes, QString(),
                    QStringLiteral("ParametrosGenerales"), TAuditComponent::Update);
            // Receives the connection but not the policy, so the session must already hold the new
            // values here.
            WriteSecurityPolicy(connection);
        }
    } catch (...) {
        // The session was changed before the write, so it is reloaded before the error goes on to
        // the caller.
        ReadSecurityPolicy(connection);
        throw;
    }
    ReadSecurityPolicy(connection);
    return !changes.isEmpty();
}

QString SecurityPolicyWarningText()
{
    return QStringLiteral("ATENCIÓN: Para que los cambios sean aplicados a los otros usuarios que estan conectados, "
                          "debera pedirles que salgan y vuelvan a entrar a la aplicación");
}

} // namespace talvo
