/*
 * Writes the session values in the framework and the shell's own fields, and hands the session
 * connection on to the audit writer. Values the framework keeps go through Session(), the shell's
 * own through write(), and a write refused by the thread check leaves its value unchanged.
 * Start-up defaults come first, since they clear the server, login and TLS settings that the later
 * setters fill in. AuditSwitchOff uses the same setters to turn auditing off for a scope.
 */
#include "shell/core/SessionState.h"

#include "framework/data/fwAudit.h"
#include "framework/data/fwDB.h"
#include "framework/util/fwUiThread.h"

namespace talvo {

SessionState &State()
{
    static SessionState state;
    return state;
}

// Private and defined in this file, so the setters below are its only users. `what` names the
// value for the thread check.
template<class T> void SessionState::write(T &member, T value, const char *what)
{
    if (CheckUiThreadWrite(what))
        member = std::move(value);
}

void SessionState::SetStartupDefaults()
{
    // One check covers both halves, the framework's values and the shell's fields, so a refused
    // call can't reset just one of them.
    if (!CheckUiThreadWrite("SessionState"))
        return;
    TfwSessionValues &v = Session().EditValues("SessionState");
    v.ApplicationTitle = DefaultApplicationTitle();
    v.ConnectionAppName = DefaultApplicationTitle();
    v.DBName = DefaultDatabaseName();
    v.DBServerName.clear();
    v.DBUserId.clear();
    v.DBPassword.clear();
    // Back to the default TLS settings: SetServerTls has to run after this, or the installation's
    // settings are lost.
    v.DBServerTls = {};
    v.CurrentUserId = 0;
    v.CurrentCompany = 1;
    m_userCentre = DefaultCentre();
    m_connected = false;
    m_companyOpen = false;
}

void SessionState::SetConnectionSettings(const QString &serverName, const QString &login, const QString &password)
{
    if (!CheckUiThreadWrite("SessionState.connection"))
        return;
    TfwSessionValues &v = Session().EditValues("SessionState.connection");
    v.DBServerName = serverName;
    v.DBUserId = login;
    v.DBPassword = password;
}

void SessionState::SetServerTls(const sql::TlsSettings &tls)
{
    Session().Set(&TfwSessionValues::DBServerTls, tls, "DBServerTls");
}

void SessionState::SetDatabaseName(const QString &name)
{
    Session().Set(&TfwSessionValues::DBName, name, "DBName");
}

void SessionState::SetConnectingLogin(const QString &login)
{
    // With the title "TALVO sql" and the login "Admin" the name is "TALVO sql - Admin". It is put
    // together here once, so a later SetApplicationTitle doesn't change it until the next call.
    Session().Set(
        &TfwSessionValues::ConnectionAppName, ApplicationTitle() + QStringLiteral(" - ") + login, "ConnectionAppName");
}

void SessionState::SetApplicationTitle(const QString &title)
{
    Session().Set(&TfwSessionValues::ApplicationTitle, title, "ApplicationTitle");
}

void SessionState::SetConnection(TfwConnection *connection)
{
    if (!CheckUiThreadWrite("SessionConnection"))
        return;
    Session().SetConnection(connection);
    // The audit writer follows the session connection (and forgets its last
    // access entry at every change).
    if (TAuditComponent *audit = Session().AuditWriter())
        audit->SetConnection(connection ? &connection->ADOConnection() : nullptr);
}

void SessionState::SetAuditDataChanges(bool on)
{
    Session().Set(&TfwSessionValues::AuditDataChanges, on, "AuditDataChanges");
}

// The old value is read before the body switches auditing off. Nested scopes therefore work: an
// inner one remembers false and puts false back, and the outermost restores the first value.
AuditSwitchOff::AuditSwitchOff()
    : m_was(Session().Values().AuditDataChanges)
{
    State().SetAuditDataChanges(false);
}

AuditSwitchOff::~AuditSwitchOff()
{
    State().SetAuditDataChanges(m_was);
}

void SessionState::SetServiceMode(bool on)
{
    write(m_serviceMode, on, "ServiceMode");
}

void SessionState::SetLastCompany(int company)
{
    write(m_lastCompany, company, "LastCompany");
}

void SessionState::SetLastLogin(const QString &login)
{
    write(m_lastLogin, login, "LastLogin");
}

void SessionState::SetUserCentre(const QString &centre)
{
    write(m_userCentre, centre, "UserCentre");
}

void SessionState::SetConnected(bool on)
{
    write(m_connected, on, "Connected");
}

void SessionState::SetCompanyOpen(bool on)
{
    write(m_companyOpen, on, "CompanyOpen");
}

void SessionState::SetUserRights(const UserSessionRights &rights)
{
    write(m_userRights, rights, "SessionState.UserRights");
}

} // namespace talvo
