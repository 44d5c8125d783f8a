#pragma once

#include <QString>

#include "framework/data/fwSession.h"

// The shell's side of the session: the one place that writes the framework's
// session values (fwSession.h) as the program starts, connects, logs in and
// opens a company, and the shell's own values the framework does not keep.
// Written in the user-interface thread only (a write from elsewhere is caught
// and left undone); background work takes BackgroundCopy() when it starts.
namespace talvo {

// The logged-in user's rights beyond the group and the design and delete
// rights the framework keeps (TfwUserRights).
struct UserSessionRights {
    bool restrictedAreaAccess = false; // AccesoAreasRestingidas
    bool isAdmin = false; // group "admin" in any case
    bool mayChangePrices = false; // PermisoCambiarPrecios
    bool mayChangeCentre = false; // PermisoCambioCentro
    int employee = 0; // Empleado
    QString crmUser; // Vendedor, trimmed
    int customerPermission = 0; // 0 read and write, 1 read only
    int supplierPermission = 0;
    int productPermission = 0;
    int mailAccount = 0; // EmailGestorCorreo of Parametros
    bool crmCustomers = false; // CRMClientes
    bool crmActivities = false; // CRMActividades
};

class SessionState final {
public:
    SessionState(const SessionState &) = delete;
    SessionState &operator=(const SessionState &) = delete;

    static QString DefaultApplicationTitle() { return QStringLiteral("TALVO sql"); }
    static QString DefaultDatabaseName() { return QStringLiteral("TALVO"); }
    static QString DefaultCentre() { return QStringLiteral("Central"); }

    // The values of a program that has just started: title "TALVO sql",
    // database "TALVO", no server or login, user 0, centre "Central",
    // company 1.
    void SetStartupDefaults();

    void SetConnectionSettings(const QString &serverName, const QString &login, const QString &password);
    // How a server over the network is checked: the installation's settings.
    void SetServerTls(const sql::TlsSettings &tls);
    void SetDatabaseName(const QString &name);
    // The application name of every connection: the title, " - " and the login being tried.
    void SetConnectingLogin(const QString &login);
    void SetApplicationTitle(const QString &title);
    void SetConnection(TfwConnection *connection);
    void SetAuditDataChanges(bool on);

    QString ApplicationTitle() const { return Session().Values().ApplicationTitle; }
    QString ServerName() const { return Session().Values().DBServerName; }
    QString DatabaseName() const { return Session().Values().DBName; }
    QString DatabaseLogin() const { return Session().Values().DBUserId; }
    QString DatabasePassword() const { return Session().Values().DBPassword; }
    sql::TlsSettings ServerTls() const { return Session().Values().DBServerTls; }

    // The shell's own values.
    bool ServiceMode() const { return m_serviceMode; }
    void SetServiceMode(bool on);
    int LastCompany() const { return m_lastCompany; }
    void SetLastCompany(int company);
    QString LastLogin() const { return m_lastLogin; }
    void SetLastLogin(const QString &login);
    QString UserCentre() const { return m_userCentre; }
    void SetUserCentre(const QString &centre);
    bool Connected() const { return m_connected; }
    void SetConnected(bool on);
    bool CompanyOpen() const { return m_companyOpen; }
    void SetCompanyOpen(bool on);
    const UserSessionRights &UserRights() const { return m_userRights; }
    void SetUserRights(const UserSessionRights &rights);

    // What a background task reads: the connection settings with the password, copied now.
    TfwSessionValues BackgroundCopy() const { return Session().Snapshot(); }

private:
    friend SessionState &State();
    SessionState() = default;
    template<class T> void write(T &member, T value, const char *what);

    bool m_serviceMode = false;
    int m_lastCompany = 1;
    QString m_lastLogin = QStringLiteral("Admin");
    QString m_userCentre = DefaultCentre();
    bool m_connected = false;
    bool m_companyOpen = false;
    UserSessionRights m_userRights;
};

// The process's one SessionState.
SessionState &State();

// The data-change audit of this program switched off for a scope and put
// back as it was on every way out. Only the program's own switch: the
// database's setting (_Properties) stays, so other programs keep auditing.
// User-interface thread only, as every session write.
class AuditSwitchOff final {
public:
    AuditSwitchOff();
    ~AuditSwitchOff();
    AuditSwitchOff(const AuditSwitchOff &) = delete;
    AuditSwitchOff &operator=(const AuditSwitchOff &) = delete;

private:
    bool m_was;
};

} // namespace talvo
