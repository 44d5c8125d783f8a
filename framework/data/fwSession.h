#pragma once

#include <QString>
#include <QStringBuilder>
#include <QtGlobal>
#include <memory>
#include <type_traits>

#include "framework/util/fwUiThread.h"
#include "platform/sql/ServerTls.h"

// The session: who works on which company of which database, and the
// objects the shell opens for that (the session connection, the audit
// writer, the module catalogue). One object for the whole process.
//
// Threading: only the user-interface thread writes it (the shell at
// start-up, in the server dialog, at login and at each company change; tests
// on their main thread); a write from another thread is caught (see
// fwUiThread.h) and left undone. The user-interface thread reads it freely.
// Background work takes a copy, Session().Snapshot(), on the user-interface
// thread when it starts, and reads only that copy: the copy does not follow
// later changes, and the connection and catalogue are not part of it (a
// background thread opens a connection of its own).
//
// The names below (CurrentCompany, DBName, SessionConnection...) remain
// usable as variables: reading one reads the session, assigning one writes it.
namespace talvo::sql {
class SqlSession;
}

namespace talvo {

class TAuditComponent;
class TfwConnection;
class TfwModulesCollection;

// The logged-in user's group and rights, as the shell reads them at login.
struct TfwUserRights {
    QString groupName;
    bool mayDesign = false; // PermisoDisenyar
    bool mayDelete = false; // PermisoBorrar
    bool isAdmin() const { return groupName.toUpper() == QLatin1String("ADMIN"); }
    // By the column name of the right ("PermisoDisenyar", "PermisoBorrar").
    bool hasRight(const QString &right) const;
};

// The session's values; a copy of them is what background work reads.
struct TfwSessionValues {
    int CurrentCompany = 1;
    QString CurrentCompanyName;
    int CurrentUserId = 0;
    QString CurrentUserName;
    QString ApplicationTitle;

    // Server, database and login of every connection opened from now on.
    QString DBServerName; // empty: the embedded server
    QString DBName = QStringLiteral("TALVO");
    QString DBUserId; // empty: the operating-system user
    // The superuser that creates databases and roles (the embedded server's,
    // sql::ServerAddress::creator); empty: DBUserId creates them.
    QString DBCreatorUserId;
    // How a server over the network is checked (a socket folder has no TLS).
    sql::TlsSettings DBServerTls;
    // Handed to the server only while connecting; never logged, traced or shown.
    QString DBPassword;
    // Command time-out in seconds of every new connection, query, command and
    // stored procedure.
    int DefaultCommandTimeout = 86400;
    // Written after "App=" in every connection string.
    QString ConnectionAppName;

    // Columns of the one row of _Properties.
    bool AuditDataChanges = false;
    bool AuditAccessToModules = false;
    bool PasswordRequired = false;
    qint16 PolicyDaysofChangingPassword = 60;
    qint16 PasswordStrengthPercentage = 80;
    qint16 MaxNumberLoginAttempts = 5;

    TfwUserRights CurrentUserRights;
};

class TfwSession final {
public:
    TfwSession();
    ~TfwSession();
    TfwSession(const TfwSession &) = delete;
    TfwSession &operator=(const TfwSession &) = delete;

    // The live values: user-interface thread only.
    const TfwSessionValues &Values() const { return m_values; }
    // A copy for background work, taken on the user-interface thread.
    TfwSessionValues Snapshot() const { return m_values; }

    // Writes one value; `what` names it in a report of a write from the wrong thread.
    template<class T> void Set(T TfwSessionValues::*member, std::type_identity_t<T> value, const char *what)
    {
        if (CheckUiThreadWrite(what))
            m_values.*member = std::move(value);
    }
    // Replaces every value at once.
    void SetValues(const TfwSessionValues &values);
    // The values to change in place. The check runs when the access is taken:
    // a background thread must not even ask.
    TfwSessionValues &EditValues(const char *what);

    // The session the shell opens at login; not owned by the session.
    TfwConnection *Connection() const { return m_connection; }
    void SetConnection(TfwConnection *connection);
    // The audit writer; none until the shell creates it; not owned.
    TAuditComponent *AuditWriter() const { return m_audit; }
    void SetAuditWriter(TAuditComponent *audit);
    // Where the framework keeps window designs and user settings; null: the
    // session connection (or a connection of its own).
    sql::SqlSession *FormsStore() const { return m_formsStore; }
    void SetFormsStore(sql::SqlSession *session);
    // The module catalogue (the menu tree) the shell fills after login; a
    // mutable access, so user-interface thread only.
    TfwModulesCollection &ModuleCatalogue();

private:
    TfwSessionValues m_values;
    TfwConnection *m_connection = nullptr;
    TAuditComponent *m_audit = nullptr;
    sql::SqlSession *m_formsStore = nullptr;
    std::unique_ptr<TfwModulesCollection> m_catalogue;
};

// The process's session.
TfwSession &Session();

// One session value under its own name: reads like the value, assignment
// writes the session.
template<class T, T TfwSessionValues::*Member> class TfwSessionValue final {
public:
    explicit constexpr TfwSessionValue(const char *name)
        : m_name(name)
    {
    }
    TfwSessionValue(const TfwSessionValue &) = delete;
    operator const T &() const { return Session().Values().*Member; }
    const T &operator()() const { return Session().Values().*Member; }
    TfwSessionValue &operator=(const T &value)
    {
        Session().Set(Member, value, m_name);
        return *this;
    }
    TfwSessionValue &operator=(const TfwSessionValue &other) { return *this = other(); }

private:
    const char *m_name;
};

// One object of the session under its own name, as TfwSessionValue.
template<class T, T *(TfwSession::*Get)() const, void (TfwSession::*Put)(T *)> class TfwSessionObject final {
public:
    constexpr TfwSessionObject() = default;
    TfwSessionObject(const TfwSessionObject &) = delete;
    operator T *() const { return (Session().*Get)(); }
    T *operator->() const { return (Session().*Get)(); }
    TfwSessionObject &operator=(T *object)
    {
        (Session().*Put)(object);
        return *this;
    }
    TfwSessionObject &operator=(const TfwSessionObject &other) { return *this = static_cast<T *>(other); }
};

inline TfwSessionValue<int, &TfwSessionValues::CurrentCompany> CurrentCompany {"CurrentCompany"};
inline TfwSessionValue<QString, &TfwSessionValues::CurrentCompanyName> CurrentCompanyName {"CurrentCompanyName"};
inline TfwSessionValue<int, &TfwSessionValues::CurrentUserId> CurrentUserId {"CurrentUserId"};
inline TfwSessionValue<QString, &TfwSessionValues::CurrentUserName> CurrentUserName {"CurrentUserName"};
inline TfwSessionValue<QString, &TfwSessionValues::ApplicationTitle> ApplicationTitle {"ApplicationTitle"};
inline TfwSessionValue<QString, &TfwSessionValues::DBServerName> DBServerName {"DBServerName"};
inline TfwSessionValue<QString, &TfwSessionValues::DBName> DBName {"DBName"};
inline TfwSessionValue<QString, &TfwSessionValues::DBUserId> DBUserId {"DBUserId"};
inline TfwSessionValue<sql::TlsSettings, &TfwSessionValues::DBServerTls> DBServerTls {"DBServerTls"};
inline TfwSessionValue<QString, &TfwSessionValues::DBPassword> DBPassword {"DBPassword"};
inline TfwSessionValue<bool, &TfwSessionValues::AuditDataChanges> AuditDataChanges {"AuditDataChanges"};
inline TfwSessionValue<bool, &TfwSessionValues::AuditAccessToModules> AuditAccessToModules {"AuditAccessToModules"};
inline TfwSessionValue<bool, &TfwSessionValues::PasswordRequired> PasswordRequired {"PasswordRequired"};
inline TfwSessionValue<qint16, &TfwSessionValues::PolicyDaysofChangingPassword> PolicyDaysofChangingPassword {
    "PolicyDaysofChangingPassword"};
inline TfwSessionValue<qint16, &TfwSessionValues::PasswordStrengthPercentage> PasswordStrengthPercentage {
    "PasswordStrengthPercentage"};
inline TfwSessionValue<qint16, &TfwSessionValues::MaxNumberLoginAttempts> MaxNumberLoginAttempts {
    "MaxNumberLoginAttempts"};

// The installation's default database password: a setting of the
// installation ("DefaultDBPassword" under `installationKey`), empty when the
// installation sets none. The shell puts it into DBPassword before reading
// the stored one.
QString InstallationDefaultDBPassword(const QString &installationKey);

} // namespace talvo

// A text value of the session in a QString concatenation (QStringBuilder).
template<QString talvo::TfwSessionValues::*Member> struct QConcatenable<talvo::TfwSessionValue<QString, Member>> {
    using type = talvo::TfwSessionValue<QString, Member>;
    using ConvertTo = QString;
    enum { ExactSize = true };
    static qsizetype size(const type &value) { return QConcatenable<QString>::size(value()); }
    static void appendTo(const type &value, QChar *&out) { QConcatenable<QString>::appendTo(value(), out); }
};
