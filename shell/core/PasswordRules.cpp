/*
 * Holds the messages and decisions behind the password dialog, the login loop, temporary blocks
 * and password expiry, without a screen of its own. RunLoginLoop drives the steps its caller
 * supplies, counts the attempts and speaks through `ask`; the remaining functions keep no state
 * and work from their arguments or a setting. Settings that are missing, not numeric or out of
 * range fall back to built-in defaults, so callers get a usable number.
 */
#include "shell/core/PasswordRules.h"

#include <cmath>
#include <cstdlib>

#include <QSettings>

namespace talvo {

QString OldPasswordWrongText()
{
    return QStringLiteral("La antigua contraseña es incorrecta");
}

QString ConfirmationMismatchText()
{
    return QStringLiteral("La nueva contraseña no coincide con la de confirmación");
}

QString PasswordTooWeakText(int requiredPercent)
{
    return QStringLiteral("La Contraseña introducida no cumple con los mínimos de fortaleza requerida del ")
        + QString::number(requiredPercent) + QStringLiteral("%\r\n\r\n")
        + QStringLiteral("Para que una contraseña sea más fuerte debe contener una combinación de números, letras "
                         "(mayúsculas y minúsculas) que sea lo suficiente larga y que también contenga caracteres "
                         "especiales o de puntación.")
        + QStringLiteral("\r\n\r\nNOTA: No se permiten contraseñas simples del tipo: 1234, passw, ...");
}

QString EmptyPasswordText()
{
    return QStringLiteral("La nueva contraseña no puede estar vacía");
}

QString PasswordTooShortText(int minimumLength)
{
    return QStringLiteral("La nueva contraseña debe tener al menos %1 caracteres").arg(minimumLength);
}

int MinimumPasswordLength(const QSettings *settings)
{
    const QLatin1String key("Security/MinimumPasswordLength");
    const QVariant value = settings ? settings->value(key) : QSettings().value(key);
    bool ok = false;
    const int n = value.toInt(&ok);
    // Both ends are included: 80 is kept, while 0, 81 and text that is no number give 8.
    return ok && n >= 1 && n <= 80 ? n : DefaultMinimumPasswordLength;
}

QString NewEqualsOldText()
{
    return QStringLiteral("La nueva contraseña no puede ser igual a la antigua");
}

int PasswordStrengthBarWidth(int score, int panelWidth, bool empty)
{
    if (empty)
        return 0;
    // The score is a percentage of the width inside the borders: score 45 in a panel of 202 gives
    // 90. The bar stays inside the borders for scores up to 100.
    const int width = int(std::lround(double(score) * double(panelWidth - 2) / 100.0));
    // A very low score still shows a visible bar: score 2 in the same panel works out at 4 and is
    // raised to 10.
    return width < 10 ? 10 : width;
}

int EffectiveMaxLoginAttempts(int policyValue)
{
    return policyValue < 1 ? DefaultMaxLoginAttempts : policyValue;
}

QString WrongLoginText()
{
    return QStringLiteral("Usuario o contraseña incorrectos");
}

QString TwoAttemptsLeftText()
{
    return QStringLiteral("Solo le quedan dos intentos para acceder");
}

QString LastAttemptText()
{
    return QStringLiteral("ATENCIÓN: Le queda un solo intento para acceder. Si falla el usuario quedara bloqueado");
}

QString UserBlockedByAttemptsText()
{
    return QStringLiteral("El usuario ha quedado bloqueado porque ha superado el número máximo de intentos "
                          "fallidos para acceder al sistema. Pongase en contacto con el administrador para "
                          "desbloquerar-lo");
}

QString ForcedPasswordChangeText()
{
    return QStringLiteral(
        "Por motivos de seguridad, por favor introduzca una NUEVA contraseña para acceder a la aplicación");
}

QString UserBlockedText(const QString &login)
{
    return QStringLiteral("Usuario Bloqueado: ") + login;
}

QString UserBlockedText(const QString &login, const QDateTime &until)
{
    // An invalid time stands for a block without an end, so the text names none. BlockEnd returns
    // such a time for groups other than the administrators'.
    if (!until.isValid())
        return UserBlockedText(login);
    QDateTime shown = until;
    const QTime t = until.time();
    // Goes to the next full minute, then drops the milliseconds: 14:34:20.500 becomes 14:35:00,
    // and 14:35:00.000 stays as it is. The date is taken from the rounded value too, so 23:59:30
    // shows the next day at 00:00.
    if (t.second() != 0 || t.msec() != 0)
        shown = until.addSecs(60 - t.second()).addMSecs(-t.msec());
    return UserBlockedText(login)
        + QStringLiteral(" (hasta el %1 a las %2)")
              .arg(shown.toString(QStringLiteral("dd/MM/yyyy")), shown.toString(QStringLiteral("HH:mm")));
}

QString MissingUserText(const QString &identifier)
{
    return QStringLiteral("Error Usuario Inexistente: ") + identifier;
}

QString ServiceLoginFailedText()
{
    return QStringLiteral("No Existe Usuario \"Servicio\" o la Contraseña es Incorrecta");
}

QString ChangePasswordUnavailableText()
{
    return QStringLiteral("Opción no disponible en esta versión. Para cambiarla vaya a la Lista de Usuarios");
}

QString PasswordChangedAuditComment(const QString &login)
{
    return QStringLiteral("Cambio de Contraseña del usuario: ") + login;
}

TLoginLoopSteps::~TLoginLoopSteps() = default;

// Every return, and the rethrow of a refused login, is preceded by one call of LoginWindowDone; a
// new way out of the loop has to keep to that.
TLoginLoopResult RunLoginLoop(TLoginLoopSteps &steps, QString &login, const TfwAsk &ask)
{
    const int maxAttempts = EffectiveMaxLoginAttempts(steps.MaxLoginAttempts());
    QString password;
    for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
        // With a limit of 5 the warnings come before attempts 4 and 5. With a limit of 1 only the
        // last-attempt warning appears, before the first question.
        if (attempt == maxAttempts - 1)
            Tell(ask, TwoAttemptsLeftText(), TfwRuleLook::Information);
        else if (attempt == maxAttempts)
            Tell(ask, LastAttemptText());
        // Only the password is cleared; the login keeps what was typed and is proposed again in
        // the next round.
        password.clear();
        if (!steps.AskLogin(login, password)) {
            steps.LoginWindowDone();
            return TLoginLoopResult::Cancelled;
        }
        bool accepted = false;
        try {
            accepted = steps.ConnectAndLogin(login, password, false);
        } catch (...) {
            // A login refused for good (a blocked user) ends the loop.
            steps.LoginWindowDone();
            throw;
        }
        if (accepted) {
            steps.LoginWindowDone();
            return TLoginLoopResult::LoggedIn;
        }
        // Asked before the failure is counted against the user: a server that could not be reached
        // on the last attempt would otherwise lead to the block below.
        if (steps.GaveUp()) {
            steps.LoginWindowDone();
            return TLoginLoopResult::Cancelled;
        }
        // Another attempt follows: the user learns why this one failed.
        if (attempt < maxAttempts)
            Tell(ask, WrongLoginText());
    }
    // Reached only when all attempts have failed. The window goes first, then the extra call with
    // `blockUser` on asks the steps to block the last typed login; its return value is not used.
    // If it throws, the exception reaches the caller and the blocked message is not shown.
    steps.LoginWindowDone();
    steps.ConnectAndLogin(login, password, true);
    TfwRuleNotes blocked;
    AskNote(ask, blocked.Refuse(UserBlockedByAttemptsText()));
    return TLoginLoopResult::Blocked;
}

} // namespace talvo

namespace talvo {

int AdministratorBlockMinutes(const QSettings *settings)
{
    const QLatin1String key("Security/AdministratorBlockMinutes");
    const QVariant value = settings ? settings->value(key) : QSettings().value(key);
    bool ok = false;
    const int n = value.toInt(&ok);
    // Only a lower limit applies here, so a long block such as 1440 minutes is taken as given.
    return ok && n >= 1 ? n : DefaultAdministratorBlockMinutes;
}

QDateTime BlockEnd(bool administratorsGroup, const QDateTime &blockedAt, int minutes)
{
    if (!administratorsGroup || !blockedAt.isValid())
        return {};
    // Widened before multiplying, since a large setting times 60 would overflow an int.
    return blockedAt.addSecs(qint64(minutes) * 60);
}

bool PasswordExpired(bool expires, const QDateTime &lastChange, int policyDays, const QDate &today)
{
    if (!expires)
        return false;
    // This comes after the test of `expires`, so a password that does not expire may lack a change
    // date.
    if (!lastChange.isValid())
        return true;
    // Whole dates are compared, so the time of day plays no part: with a policy of 90, a change 90
    // days ago is still valid and one 91 days ago has expired. The absolute value makes a change
    // date far in the future, as after a wrongly set clock, count as expired too.
    return std::abs(lastChange.date().daysTo(today)) > policyDays;
}

} // namespace talvo
