// The login steps of the main window: the login loop, the login check, the
// checks and rights once the user is known, the own password change, the
// logout entry.
#include <QApplication>
#include <QDate>
#include <QMdiArea>
#include <QScopeGuard>
#include <QStatusBar>

#include "framework/data/fwAudit.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwPasswordStrength.h"
#include "platform/dataset/core/DatabaseError.h"
#include "platform/sql/SqlSession.h"
#include "shell/app/TkvMainForm.h"
#include "shell/core/PasswordHash.h"
#include "shell/core/PasswordRules.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/RestrictedArea.h"
#include "shell/core/SessionState.h"
#include "shell/core/dmAudit.h"
#include "shell/core/dmUsuarios.h"
#include "shell/ui/TSplashForm.h"
#include "shell/ui/TfrmPassword.h"

using namespace talvo;

namespace {

// The service user's password is a secret setting of the installation: the
// keyring, else enciphered in the owner-only settings file.
QString serviceUserPassword()
{
    return ReadStoredPassword(InstallationKey() + QStringLiteral("/ServiceUserPassword"), OperatingSystemUser());
}

} // namespace

// Login entries go through the session's one writer, bound to the session
// connection; made here only when the start-up has not made it yet.
TAuditComponent &TkvMainForm::AuditWriter()
{
    if (!Session().AuditWriter())
        CreateAuditComponent();
    TAuditComponent &audit = *Session().AuditWriter();
    if (!audit.Connection() && Session().Connection())
        audit.SetConnection(&Session().Connection()->ADOConnection());
    return audit;
}

namespace {

void writeLoginAudit(int userId, const QString &comment, const QString &tableName)
{
    TkvMainForm::AuditWriter().WriteEntry(
        -1, qint16(userId), true, comment, QString(), tableName, TAuditComponent::Insert);
}

// A column of the user row the older schema lacks: named in the statement
// (SQLSTATE 42703) or absent from the row read.
bool isMissingColumn(const std::exception &e)
{
    if (dynamic_cast<const dataset::MissingColumnError *>(&e))
        return true;
    const auto *error = dynamic_cast<const sql::SqlError *>(&e);
    return error && error->sqlState() == QLatin1String("42703");
}

// The user's complete row; raises the missing-user error when it is gone.
template<class T> std::unique_ptr<T> selectUser(TfwConnection &connection, int userId)
{
    // The users are shared by the companies: the context names none.
    std::unique_ptr<T> user(TfwDataComponent::Create<T>(nullptr, QString(), &connection, TfwContext {}));
    if (!user->SelectByPK(userId))
        throw MessageError(MissingUserText(QString::number(userId)));
    return user;
}

// Rights loaded: an empty centre means the default one.
void completeRights(TfwConnection &connection, const QString &group)
{
    if (State().UserCentre().isEmpty())
        State().SetUserCentre(SessionState::DefaultCentre());
    LoadModulePermissions(&connection, group);
}

// Run the login loop through the main window's own steps.
class MainFormLoginSteps final : public TLoginLoopSteps {
public:
    MainFormLoginSteps(std::function<bool(QString &, QString &)> ask,
        std::function<bool(const QString &, const QString &, bool)> connect, std::function<bool()> gaveUp)
        : m_ask(std::move(ask))
        , m_connect(std::move(connect))
        , m_gaveUp(std::move(gaveUp))
    {
    }
    bool GaveUp() override { return m_gaveUp(); }
    int MaxLoginAttempts() override { return Session().Values().MaxNumberLoginAttempts; }
    bool AskLogin(QString &login, QString &password) override { return m_ask(login, password); }
    bool ConnectAndLogin(const QString &login, const QString &password, bool blockUser) override
    {
        return m_connect(login, password, blockUser);
    }
    void LoginWindowDone() override { delete Splash(); }

private:
    std::function<bool(QString &, QString &)> m_ask;
    std::function<bool(const QString &, const QString &, bool)> m_connect;
    std::function<bool()> m_gaveUp;
};

} // namespace

bool TkvMainForm::LoginLoop()
{
    if (State().ServiceMode()) {
        if (ConnectAndLogin(QStringLiteral("Servicio"), serviceUserPassword(), false)) {
            delete Splash();
            return true;
        }
        AppendErrorLog(ServiceLoginFailedText());
        close();
        return false;
    }
    AuditLogout();
    MainFormLoginSteps steps([this](QString &login, QString &password) { return AskLogin(login, password); },
        [this](const QString &login, const QString &password, bool block) {
            return ConnectAndLogin(login, password, block);
        },
        [this] { return m_connectGaveUp; });
    QString login = State().LastLogin();
    return RunLoginLoop(steps, login, WindowAsk()) == TLoginLoopResult::LoggedIn;
}

bool TkvMainForm::AskLogin(QString &login, QString &password)
{
    TSplashForm *splash = Splash();
    if (!splash) {
        splash = new TSplashForm(this);
        SetSplash(splash);
    }
    splash->ShowStatus(serverDisplayName());
    return splash->AskLogin(login, password);
}

bool TkvMainForm::CheckLoginOnConnection(const QString &login, const QString &password)
{
    // No company is open before the login.
    auto *users = TfwDataComponent::Create<TdcUsuariosLogin>(nullptr, QString(), m_connection.get(), TfwContext {});
    std::unique_ptr<TdcUsuariosLogin> owner(users);
    bool scrambled = false;
    const bool accepted = users->CheckLogin(login, password, &scrambled);
    m_scrambledPasswords = scrambled;
    // A blocked user's right password is still a refused login: audited as
    // such, and stopped before the company opens. An administrator's block
    // whose time is over is lifted by the check.
    if (accepted) {
        const TUserBlock block
            = CurrentUserBlock(m_connection.get(), users->ID->AsInteger(), AdministratorBlockMinutes());
        if (block.blocked) {
            const QString storedLogin = users->Login->AsString();
            if (scrambled)
                writeLoginAudit(-1, login, QStringLiteral("Login Denegado"));
            throw MessageError(UserBlockedText(storedLogin, block.until));
        }
    }
    if (accepted) {
        const int id = users->ID->AsInteger();
        const QString storedLogin = users->Login->AsString();
        if (scrambled) {
            writeLoginAudit(id, login, QStringLiteral("Login"));
            m_loginAudited = true;
        }
        Session().Set(&TfwSessionValues::CurrentUserName, users->Nombre->AsString(), "CurrentUserName");
        Session().Set(&TfwSessionValues::CurrentUserId, id, "CurrentUserId");
        m_userLogin = storedLogin;
        m_userGroup = users->Grupo->AsString();
        TfwUserRights rights = Session().Values().CurrentUserRights;
        rights.groupName = m_userGroup;
        Session().Set(&TfwSessionValues::CurrentUserRights, rights, "CurrentUserRights");
        // Only what the checks after login need is kept of the typed password.
        TPasswordStrength strength;
        strength.WeakWords << storedLogin << users->Nombre->AsString();
        m_loginPasswordScore = strength.Score(password);
        m_loginPasswordEmpty = password.trimmed().isEmpty();
        if (storedLogin != State().LastLogin()) {
            State().SetLastLogin(storedLogin);
            TfwApplicationRegistry(InstallationKey()).WriteString(QStringLiteral("UsuarioActivo"), storedLogin);
        }
    } else if (scrambled) {
        writeLoginAudit(-1, login, QStringLiteral("Login Denegado"));
    }
    owner.reset();
    QApplication::processEvents();
    return accepted;
}

void TkvMainForm::LoadUserRights()
{
    if (!CheckUserAndLoadRights())
        LoadBasicRights();
    SetNotificationPending(false);
    StartCRMTimer();
}

bool TkvMainForm::CheckUserAndLoadRights()
{
    const int userId = Session().Values().CurrentUserId;
    std::unique_ptr<TdcUsuarios2> user;
    try {
        user = selectUser<TdcUsuarios2>(*m_connection, userId);
    } catch (const std::exception &e) {
        // Only an older schema without the newer columns may take the
        // fallback without the blocking and password checks.
        if (isMissingColumn(e))
            return false;
        throw;
    }
    m_fullUserRecord = true;
    if (user->Estatus->AsInteger() != 0) {
        const TUserBlock block = CurrentUserBlock(m_connection.get(), userId, AdministratorBlockMinutes());
        if (block.blocked)
            throw MessageError(UserBlockedText(user->Login->AsString(), block.until));
        user->SelectByPK(userId);
    }

    const TfwSessionValues &policy = Session().Values();
    auto forceChange = [&] {
        ShowWarning(ForcedPasswordChangeText());
        m_passwordChangeForced = true;
        const auto notForced = qScopeGuard([this] { m_passwordChangeForced = false; });
        if (!ChangePassword(*m_connection))
            Abort();
        if (!user->SelectByPK(userId))
            throw EfwDCRecordNotFound::forKey({userId}, QStringLiteral("Usuarios"));
        m_loginPasswordEmpty = user->Password->AsString().isEmpty();
    };
    const QDateTime lastChange
        = user->UltimoCambioPassword->IsNull() ? QDateTime() : user->UltimoCambioPassword->AsDateTime();
    if (PasswordExpired(user->CaducaPassword->AsInteger() == 1, lastChange, policy.PolicyDaysofChangingPassword,
            QDate::currentDate()))
        forceChange();
    // A first administrator without a password may log in only to set one.
    const bool emptyAdmin = IsAdminGroup(user->Grupo->AsString()) && user->Password->AsString().isEmpty();
    if (policy.PasswordRequired || emptyAdmin) {
        if (m_loginPasswordEmpty || user->Password->AsString().isEmpty())
            forceChange();
        else if (policy.PasswordStrengthPercentage != 0 && m_loginPasswordScore < policy.PasswordStrengthPercentage)
            forceChange();
    }
    LoadSessionRights(user.get());
    completeRights(*m_connection, user->Grupo->AsString());
    return true;
}

void TkvMainForm::LoadBasicRights()
{
    TfwConnection connection;
    connection.Open();
    {
        const auto user = selectUser<TdcUsuarios>(connection, Session().Values().CurrentUserId);
        const QString group = user->Grupo->AsString();
        TfwUserRights &rights = CurrentUserRights();
        rights.groupName = group;
        rights.mayDesign = user->PermisoDisenyar->AsInteger() == 1;
        rights.mayDelete = user->PermisoBorrar->AsInteger() == 1;
        State().SetUserCentre(user->Centro->AsString());
        UserSessionRights userRights;
        userRights.restrictedAreaAccess = user->AccesoAreasRestingidas->AsInteger() == 1;
        userRights.isAdmin = IsAdminGroup(group);
        userRights.mayChangePrices = user->PermisoCambiarPrecios->AsInteger() == 1;
        userRights.mayChangeCentre = user->PermisoCambioCentro->AsInteger() == 1;
        State().SetUserRights(userRights);
        completeRights(connection, group);
    }
    connection.Close();
}

bool TkvMainForm::RunOwnPasswordDialog(bool hasPassword, QString &newPassword)
{
    const TfwSessionValues &values = Session().Values();
    TfrmPassword dialog(this);
    dialog.StrengthRequired = values.PasswordRequired;
    // A password the login checks demand is never left empty.
    dialog.EmptyRefused = values.PasswordRequired || m_passwordChangeForced;
    // One that must be set is not a single letter either.
    if (dialog.EmptyRefused)
        dialog.MinLength = MinimumPasswordLength();
    dialog.SetRequiredStrength(values.PasswordStrengthPercentage);
    dialog.Strength().WeakWords << m_userLogin << values.CurrentUserName;
    dialog.SetMaxLength(80);
    const QString title = State().ApplicationTitle();
    if (!hasPassword) {
        dialog.setWindowTitle(QStringLiteral("Asignar Contraseña - ") + title);
        return dialog.NewPassword(newPassword);
    }
    dialog.setWindowTitle(QStringLiteral("Cambiar Contraseña - ") + title);
    TfwConnection *connection = m_connection.get();
    const int userId = values.CurrentUserId;
    return dialog.ChangePassword(
        [connection, userId](const QString &typed) {
            const auto user = selectUser<TdcUsuarios2>(*connection, userId);
            return UserPasswordMatches(typed, user->Password->AsString(), userId);
        },
        newPassword);
}

bool TkvMainForm::ChangePassword(TfwConnection &connection)
{
    if (!m_fullUserRecord) {
        ShowInformation(ChangePasswordUnavailableText());
        return false;
    }
    const int userId = Session().Values().CurrentUserId;
    QString login;
    bool hasPassword = false;
    {
        const auto user = selectUser<TdcUsuarios2>(connection, userId);
        login = user->Login->AsString();
        hasPassword = !user->Password->AsString().isEmpty();
    }
    QString newPassword;
    if (!RunOwnPasswordDialog(hasPassword, newPassword))
        return false;
    StoreUserPassword(&connection, userId, newPassword, true);
    // A fresh writer on the session connection (its last access entry forgotten).
    CreateAuditComponent();
    TAuditComponent &audit = *Session().AuditWriter();
    audit.SetConnection(&(Session().Connection() ? *Session().Connection() : connection).ADOConnection());
    audit.WriteEntry(
        -1, qint16(userId), true, PasswordChangedAuditComment(login), QString(), QString(), TAuditComponent::Insert);
    return true;
}

void TkvMainForm::actSetUserExecute()
{
    if (!CloseChildWindows())
        return;
    try {
        if (LoginLoop()) {
            ShowUserLogin();
            LoadUserRights();
            if (State().Connected() && State().CompanyOpen())
                ShowStartWindow();
            return;
        }
    } catch (const EAbort &) {
        // A refused forced change ends the program like a failed login.
    } catch (const std::exception &) {
        HandleApplicationException();
    }
    close();
    QApplication::quit();
}

void TkvMainForm::AuditLogout()
{
    if (!m_loginAudited)
        return;
    m_loginAudited = false;
    try {
        if (m_connection)
            writeLoginAudit(Session().Values().CurrentUserId, QString(), QStringLiteral("Logout"));
    } catch (const std::exception &) {
        // A logout entry that cannot be written does not keep anyone in.
    }
}
