// The login steps of the main window: the login loop, the login check, the
// checks and rights once the user is known, the own password change, the
// logout entry.
#include <QApplication>
#include <QDate>
#include <QMdiArea>
#include <QStatusBar>

#include "framework/data/fwAudit.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/util/fwPasswordStrength.h"
#include "platform/sql/SqlSession.h"
#include "shell/app/TkvMainForm.h"
#include "shell/core/PasswordHash.h"
#include "shell/core/PasswordRules.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/RestrictedArea.h"
#include "shell/core/SessionState.h"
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

bool groupIsAdmin(const QString &group)
{
    return group.compare(QLatin1String("ADMIN"), Qt::CaseInsensitive) == 0;
}

void writeLoginAudit(TfwConnection *connection, int userId, const QString &comment, const QString &tableName)
{
    TAuditComponent audit;
    audit.SetConnection(&connection->ADOConnection());
    audit.WriteEntry(-1, qint16(userId), true, comment, QString(), tableName, TAuditComponent::Insert);
}

bool isMissingColumn(const std::exception &e)
{
    const auto *error = dynamic_cast<const sql::SqlError *>(&e);
    return error && error->sqlState() == QLatin1String("42703");
}

// The user's row as the checks after login need it.
struct UserRow {
    bool found = false;
    QString login, name, group, centre, password;
    int status = 0;
    bool expires = false;
    QDateTime lastChange;
    bool restricted = false, mayDesign = false, mayDelete = false;
};

UserRow readUserRow(TfwConnection &connection, int userId, bool full)
{
    TfwQuery q;
    q.SetDBConnection(&connection);
    q.SetSQLText(full ? QStringLiteral("SELECT Login, Nombre, Grupo, Centro, Password, Estatus, CaducaPassword, "
                                       "UltimoCambioPassword, AccesoAreasRestingidas, PermisoDisenyar, PermisoBorrar "
                                       "FROM Usuarios WHERE Id = :Id")
                      : QStringLiteral("SELECT Login, Nombre, Grupo, Centro, AccesoAreasRestingidas, PermisoDisenyar "
                                       "FROM Usuarios WHERE Id = :Id"));
    q.ParamByName(QStringLiteral("Id"))->setValue(userId);
    q.Open();
    UserRow row;
    if (q.Eof())
        return row;
    row.found = true;
    auto text = [&](const char *name) { return q.FieldByName(QString::fromLatin1(name))->AsString(); };
    auto number = [&](const char *name) { return q.FieldByName(QString::fromLatin1(name))->AsInteger(); };
    row.login = text("Login");
    row.name = text("Nombre");
    row.group = text("Grupo");
    row.centre = text("Centro");
    row.restricted = number("AccesoAreasRestingidas") == 1;
    row.mayDesign = number("PermisoDisenyar") == 1;
    if (full) {
        row.password = text("Password");
        row.status = number("Estatus");
        row.expires = number("CaducaPassword") == 1;
        const dataset::Field *last = q.FieldByName(QStringLiteral("UltimoCambioPassword"));
        row.lastChange = last->IsNull() ? QDateTime() : last->AsDateTime();
        row.mayDelete = number("PermisoBorrar") == 1;
    }
    return row;
}

void putRights(TfwConnection &connection, const UserRow &row)
{
    TfwUserRights rights;
    rights.groupName = row.group;
    rights.mayDesign = row.mayDesign;
    rights.mayDelete = row.mayDelete;
    Session().Set(&TfwSessionValues::CurrentUserRights, rights, "CurrentUserRights");
    State().SetUserCentre(row.centre.isEmpty() ? SessionState::DefaultCentre() : row.centre);
    UserSessionRights userRights = State().UserRights();
    userRights.restrictedAreaAccess = row.restricted;
    userRights.isAdmin = groupIsAdmin(row.group);
    State().SetUserRights(userRights);
    LoadModulePermissions(&connection, row.group);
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
    return RunLoginLoop(steps, login) == TLoginLoopResult::LoggedIn;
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
    auto *users = TfwDataComponent::Create<TdcUsuariosLogin>(nullptr, QString(), m_connection.get());
    std::unique_ptr<TdcUsuariosLogin> owner(users);
    bool scrambled = false;
    const bool accepted = users->CheckLogin(login, password, &scrambled);
    m_scrambledPasswords = scrambled;
    if (accepted) {
        const int id = users->ID->AsInteger();
        const QString storedLogin = users->Login->AsString();
        if (scrambled) {
            writeLoginAudit(m_connection.get(), id, login, QStringLiteral("Login"));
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
        writeLoginAudit(m_connection.get(), -1, login, QStringLiteral("Login Denegado"));
    }
    owner.reset();
    QApplication::processEvents();
    return accepted;
}

void TkvMainForm::LoadUserRights()
{
    if (!CheckUserAndLoadRights())
        LoadBasicRights();
}

bool TkvMainForm::CheckUserAndLoadRights()
{
    const int userId = Session().Values().CurrentUserId;
    UserRow row;
    try {
        row = readUserRow(*m_connection, userId, true);
    } catch (const std::exception &e) {
        // Only an older schema without the newer columns may take the
        // fallback without the blocking and password checks.
        if (isMissingColumn(e))
            return false;
        throw;
    }
    if (!row.found)
        throw MessageError(MissingUserText(QString::number(userId)));
    m_fullUserRecord = true;
    if (row.status != 0)
        throw MessageError(UserBlockedText(row.login));

    const TfwSessionValues &policy = Session().Values();
    auto forceChange = [&] {
        ShowWarning(ForcedPasswordChangeText());
        if (!ChangePassword(*m_connection))
            Abort();
        row = readUserRow(*m_connection, userId, true);
        if (!row.found)
            throw EfwDCRecordNotFound::forKey({userId}, QStringLiteral("Usuarios"));
        m_loginPasswordEmpty = row.password.isEmpty();
    };
    if (PasswordExpired(row.expires, row.lastChange, policy.PolicyDaysofChangingPassword, QDate::currentDate()))
        forceChange();
    // A first administrator without a password may log in only to set one.
    const bool emptyAdmin = groupIsAdmin(row.group) && row.password.isEmpty();
    if (policy.PasswordRequired || emptyAdmin) {
        if (m_loginPasswordEmpty || row.password.isEmpty())
            forceChange();
        else if (policy.PasswordStrengthPercentage != 0 && m_loginPasswordScore < policy.PasswordStrengthPercentage)
            forceChange();
    }
    putRights(*m_connection, row);
    return true;
}

void TkvMainForm::LoadBasicRights()
{
    TfwConnection connection;
    connection.Open();
    const int userId = Session().Values().CurrentUserId;
    const UserRow row = readUserRow(connection, userId, false);
    if (!row.found)
        throw MessageError(MissingUserText(QString::number(userId)));
    putRights(connection, row);
    connection.Close();
}

bool TkvMainForm::RunOwnPasswordDialog(bool hasPassword, QString &newPassword)
{
    const TfwSessionValues &values = Session().Values();
    TfrmPassword dialog(this);
    dialog.StrengthRequired = values.PasswordRequired;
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
            const UserRow row = readUserRow(*connection, userId, true);
            return row.found && UserPasswordMatches(typed, row.password, userId);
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
    const UserRow row = readUserRow(connection, userId, true);
    if (!row.found)
        throw MessageError(MissingUserText(QString::number(userId)));
    QString newPassword;
    if (!RunOwnPasswordDialog(!row.password.isEmpty(), newPassword))
        return false;
    StoreUserPassword(&connection, userId, newPassword, true);
    TAuditComponent audit;
    audit.SetConnection(&connection.ADOConnection());
    audit.WriteEntry(-1, qint16(userId), true, PasswordChangedAuditComment(row.login), QString(), QString(),
        TAuditComponent::Insert);
    return true;
}

void TkvMainForm::actSetUserExecute()
{
    m_mdi->closeAllSubWindows();
    if (m_mdi->subWindowList().size() >= 2)
        return;
    try {
        if (LoginLoop()) {
            statusBar()->showMessage(m_userLogin);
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
            writeLoginAudit(m_connection.get(), Session().Values().CurrentUserId, QString(), QStringLiteral("Logout"));
    } catch (const std::exception &) {
        // A logout entry that cannot be written does not keep anyone in.
    }
}
