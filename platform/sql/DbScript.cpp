/*
 * Opens PostgreSQL connections through Qt's QPSQL driver and does the administrative work on whole
 * databases: looking them up, creating, dropping, renaming and judging their state. Connections
 * are made in openDatabase, which either returns an open handle or removes the connection name
 * again and throws the Spanish text of connectionFailureText. The maintenance functions log in to
 * the postgres database through a short-lived AdminConnection, while databaseState and
 * withConnection enter the target database itself. prepareDatabase joins these under an advisory
 * lock: it reads the state, then creates, or asks, drops and creates again. Qt wants the handles
 * and queries of a connection released before removeDatabase, and that explains the scopes and
 * resets seen throughout.
 */
#include "platform/sql/DbScript.h"

#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>
#include <QUuid>

#include <stdexcept>

namespace talvo::sql {

// Doubles inner quotes, so a"b becomes "a""b" and cannot end the identifier early. A quoted name
// is not folded to lower case by PostgreSQL: the caller must pass it in the exact case the server
// stores.
QString quoteIdentifier(const QString &name)
{
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

namespace {

// A TLS failure in Spanish, empty when the driver's text is not one. The
// driver's text follows the cause: it says which certificate and name.
QString tlsFailureCause(const ServerAddress &server, const QString &driverText)
{
    const QString caFile = effectiveCaFile(server.tls);
    // Two fragments must match, because the message about an unknown home directory also contains
    // "root certificate file" and has its own answer in the next test.
    if (driverText.contains(QLatin1String("root certificate file"))
        && (driverText.contains(QLatin1String("does not exist"))
            || driverText.contains(QLatin1String("could not read"))))
        return QStringLiteral("no se puede leer el certificado de la autoridad de certificación (CA) del servidor "
                              "en el fichero %1; sin él no se puede comprobar la identidad del servidor.")
            .arg(caFile);
    if (driverText.contains(QLatin1String("could not get home directory to locate root certificate file")))
        return QStringLiteral("no se sabe dónde está el certificado de la autoridad de certificación (CA) del "
                              "servidor; indique su fichero en la configuración.");
    if (driverText.contains(QLatin1String("server does not support SSL")))
        return QStringLiteral("el servidor no admite conexiones cifradas (TLS) y esta conexión las exige.");
    if (driverText.contains(QLatin1String("does not match host name"))
        || driverText.contains(QLatin1String("could not get server's host name from server certificate")))
        return QStringLiteral("el certificado del servidor no está hecho para el nombre %1: conecte con el nombre "
                              "que figura en el certificado.")
            .arg(server.host);
    // Tested before the general "SSL error" case below: OpenSSL's verification failure arrives as
    // "SSL error: certificate verify failed" and would match both.
    if (driverText.contains(QLatin1String("certificate verify failed")))
        return QStringLiteral("el certificado del servidor no es válido o no lo firma la autoridad de certificación "
                              "(CA) del fichero %1.")
            .arg(caFile);
    if (driverText.contains(QLatin1String("channel binding")))
        return QStringLiteral("el servidor no autentica la contraseña con SCRAM ligado a la conexión cifrada "
                              "(channel binding), y sin ello la contraseña no se entrega; el servidor debe usar "
                              "scram-sha-256 para este usuario.");
    // The general case comes last, so it only answers for TLS errors that none of the tests above
    // recognised.
    if (driverText.contains(QLatin1String("SSL error")) || driverText.contains(QLatin1String("SSL SYSCALL")))
        return QStringLiteral("no se pudo establecer la conexión cifrada (TLS) con el servidor.");
    return QString();
}

} // namespace

// What the user can do something about, in Spanish; the driver's own text
// follows only when no known cause matches, or after a TLS cause.
QString connectionFailureText(const ServerAddress &server, const QString &database, const QString &driverText)
{
    // A socket folder is shown without a port; a network server is shown with host and port.
    const QString where = isSocketFolder(server.host)
        ? QStringLiteral("el servidor de base de datos local (%1)").arg(server.host)
        : QStringLiteral("el servidor de base de datos %1, puerto %2").arg(server.host).arg(server.port);
    QString message = QStringLiteral("No se pudo conectar con %1").arg(where);
    if (!database.isEmpty())
        message += QStringLiteral(" (base de datos %1)").arg(database);
    message += u'.';
    const QString detail = QStringLiteral("\nDetalle: ") + driverText.trimmed();
    // TLS causes are looked for only on network servers, and before the general table, so that a
    // certificate problem is not reported as something broader. The driver's text is kept here
    // because it names the certificate or host concerned.
    if (!isSocketFolder(server.host)) {
        const QString tls = tlsFailureCause(server, driverText);
        if (!tls.isEmpty())
            return message + QStringLiteral("\nCausa: ") + tls + detail;
    }
    struct Cause {
        const char *marker;
        const char *text;
    };
    // Searched from top to bottom without regard to case, and the first marker found decides. Two
    // markers may share one text, as the two name lookup errors do.
    static const Cause causes[] = {
        {"timeout expired", "el servidor no respondió a tiempo."},
        {"Connection refused", "nadie acepta conexiones en esa dirección y puerto."},
        {"could not translate host name", "no se encuentra el nombre del servidor."},
        {"Name or service not known", "no se encuentra el nombre del servidor."},
        {"No route to host", "no hay camino en la red hasta el servidor."},
        {"Network is unreachable", "no hay camino en la red hasta el servidor."},
        {"password authentication failed", "el usuario o la contraseña no son válidos."},
        {"no password supplied", "el servidor pide una contraseña y no hay ninguna configurada."},
        {"Peer authentication failed", "el usuario del sistema no puede entrar en el servidor."},
        {"No such file or directory", "el servidor no está en marcha."},
        {"too many clients", "el servidor no admite más conexiones."},
    };
    for (const Cause &c : causes) {
        if (driverText.contains(QLatin1String(c.marker), Qt::CaseInsensitive))
            return message + QStringLiteral("\nCausa: ") + QString::fromUtf8(c.text);
    }
    // The server puts the name between the words, as in: role "ana" does not exist. The two parts
    // are therefore searched for separately.
    if (driverText.contains(QLatin1String("does not exist")) && driverText.contains(QLatin1String("role")))
        return message + QStringLiteral("\nCausa: el usuario %1 no existe en el servidor.").arg(server.user);
    if (driverText.contains(QLatin1String("does not exist")) && driverText.contains(QLatin1String("database")))
        return message + QStringLiteral("\nCausa: la base de datos no existe.");
    return message + detail;
}

namespace {

// Shared by openConnection and AdminConnection. `shownDatabase` is the name used in an error text,
// and an empty one leaves the database out of it. After success the caller owns `connectionName`
// and has to remove it; after a throw the name is already gone.
QSqlDatabase openDatabase(
    const QString &connectionName, const ServerAddress &server, const QString &database, const QString &shownDatabase)
{
    QStringList options = tlsConnectOptions(server.host, server.tls, !server.password.isEmpty());
    // Zero or less adds no option, which leaves the waiting time to libpq's own default.
    if (server.connectTimeoutSeconds > 0)
        options << QStringLiteral("connect_timeout=%1").arg(server.connectTimeoutSeconds);
    // Literals are written for standard_conforming_strings = on, whatever the
    // server, database or role says (checked once connected).
    // Notices ("... does not exist, skipping") are not for the terminal.
    QString serverOptions = QStringLiteral("-cstandard_conforming_strings=on -cclient_min_messages=warning");
    // PostgreSQL reads a bare number here as milliseconds: 300 seconds become 300000. The widening
    // to qint64 comes before the product, since an int would overflow from about 2.1 million
    // seconds.
    if (server.statementTimeoutSeconds > 0)
        serverOptions += QStringLiteral(" -cstatement_timeout=%1").arg(qint64(server.statementTimeoutSeconds) * 1000);
    // The value holds blanks between its -c settings, so it needs the single quotes to reach libpq
    // as one option.
    options << QStringLiteral("options='%1'").arg(serverOptions);
    if (!server.applicationName.isEmpty()) {
        QString name = server.applicationName;
        // Backslashes are escaped first. With O'Neil the result is O\'Neil; in the reverse order
        // the backslash just added for the quote would be doubled and the quote would end the
        // value.
        name.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
        options << QStringLiteral("application_name='%1'").arg(name);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(server.host);
    db.setPort(server.port);
    db.setUserName(server.user);
    db.setDatabaseName(database);
    db.setConnectOptions(options.join(u';'));
    // The password goes to open() and not to setPassword(), so Qt does not keep it with the
    // connection's stored settings.
    if (!db.open(server.user, server.password)) {
        QString text = db.lastError().text();
        // The password is blanked out before the text goes into an exception. The test for an
        // empty one matters: replacing an empty string would insert the asterisks between all the
        // characters.
        if (!server.password.isEmpty())
            text.replace(server.password, QStringLiteral("****"));
        // Letting go of the handle first is required; removeDatabase warns about a connection
        // still in use otherwise. The error text was copied out before this.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw std::runtime_error(connectionFailureText(server, shownDatabase, text).toStdString());
    }
    // The startup option asked for the setting, and this reads back what the session really has. A
    // failed query, no row or any value but "on" ends the connection.
    QSqlQuery check(db);
    if (!check.exec(QStringLiteral("SHOW standard_conforming_strings")) || !check.next()
        || check.value(0).toString().compare(QLatin1String("on"), Qt::CaseInsensitive) != 0) {
        // Released from the inside out: first the query, which holds a driver result, then the
        // connection, the handle and at last the name.
        check = QSqlQuery();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw std::runtime_error(
            QStringLiteral("El servidor no admite standard_conforming_strings = on; la conexión no sigue.")
                .toStdString());
    }
    return db;
}

} // namespace

// The name connected to is also the one shown in errors. The caller closes the connection, drops
// its handles and removes `connectionName`.
QSqlDatabase openConnection(const QString &connectionName, const ServerAddress &server, const QString &database)
{
    return openDatabase(connectionName, server, database, database);
}

// `db` lives inside the try block, so it is destroyed before either removeDatabase call. `work`
// must not keep a copy of it, or a query on it, after returning.
void withConnection(
    const ServerAddress &server, const QString &database, const std::function<void(QSqlDatabase &db)> &work)
{
    // A new name for each call lets calls nest, since addDatabase with a name already in use
    // replaces the older connection.
    const QString name = QStringLiteral("talvo_work_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        QSqlDatabase db = openConnection(name, server, database);
        work(db);
        db.close();
    } catch (...) {
        // Also reached when openConnection threw and had already removed the name; removing an
        // unknown name does nothing.
        QSqlDatabase::removeDatabase(name);
        throw;
    }
    QSqlDatabase::removeDatabase(name);
}

namespace {

// A short-lived connection to the maintenance database, removed on exit.
class AdminConnection {
public:
    explicit AdminConnection(const ServerAddress &server)
        : m_name(QStringLiteral("talvo_admin_") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        // A copy, so the caller's address keeps its own user, password and timeout.
        ServerAddress admin = server;
        if (!server.creator.isEmpty()) {
            // The creator logs in through the server's own user map, without a password.
            admin.user = server.creator;
            admin.password.clear();
        }
        // Without a limit from the caller, a maintenance statement is given up after 300 seconds;
        // a positive limit is kept as it is.
        if (admin.statementTimeoutSeconds <= 0)
            admin.statementTimeoutSeconds = 300;
        // The user never asked for the maintenance database: it is not named.
        m_db = openDatabase(m_name, admin, QStringLiteral("postgres"), QString());
    }
    ~AdminConnection()
    {
        // The member has to be emptied by hand: members are destroyed after this body, which would
        // be too late for removeDatabase.
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    AdminConnection(const AdminConnection &) = delete;
    AdminConnection &operator=(const AdminConnection &) = delete;
    QSqlDatabase &db() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

// Compares the name exactly, case included, since it is bound as a value and not parsed as an
// identifier.
bool exists(QSqlDatabase &db, const QString &database)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
    q.addBindValue(database);
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
    return q.next();
}

// False means a database of that name was there and was left untouched, whatever template it came
// from. If another session creates it between the lookup and the statement, CREATE DATABASE fails
// and that error is thrown.
bool createDatabase(const ServerAddress &server, const QString &database, const QString &templateName)
{
    AdminConnection admin(server);
    if (exists(admin.db(), database))
        return false;
    QString sql = QStringLiteral("CREATE DATABASE ") + quoteIdentifier(database);
    if (!templateName.isEmpty())
        sql += QStringLiteral(" TEMPLATE ") + quoteIdentifier(templateName);
    // The session belongs to the creator, who would otherwise own the new database. The role named
    // by `server.user` must already exist.
    if (!server.creator.isEmpty() && !server.user.isEmpty())
        sql += QStringLiteral(" OWNER ") + quoteIdentifier(server.user);
    // Copying a template fails while another copy of it is being made;
    // a few tries cover parallel test suites.
    for (int attempt = 0;; ++attempt) {
        QSqlQuery q(admin.db());
        if (q.exec(sql))
            break;
        // Only PostgreSQL's "being accessed" refusal is tried again; other errors are thrown at
        // once. Attempts run from 0 to 50, so there are up to 51 tries with 100 ms between them,
        // about 5 seconds of pauses.
        if (attempt >= 50 || !q.lastError().text().contains(QLatin1String("being accessed")))
            throw std::runtime_error(QStringLiteral("No se pudo crear la base de datos %1: %2")
                                         .arg(database, q.lastError().text())
                                         .toStdString());
        QThread::msleep(100);
    }
    return true;
}

} // namespace

bool databaseExists(const ServerAddress &server, const QString &database)
{
    AdminConnection admin(server);
    return exists(admin.db(), database);
}

bool createDatabaseFromTemplate(const ServerAddress &server, const QString &database, const QString &templateName)
{
    return createDatabase(server, database, templateName);
}

// FORCE ends the sessions still connected to the database, and IF EXISTS makes an absent database
// a success. dropUnusedDatabase has neither.
void dropDatabase(const ServerAddress &server, const QString &database)
{
    AdminConnection admin(server);
    QSqlQuery q(admin.db());
    if (!q.exec(
            QStringLiteral("DROP DATABASE IF EXISTS ") + quoteIdentifier(database) + QStringLiteral(" WITH (FORCE)")))
        throw std::runtime_error(q.lastError().text().toStdString());
}

// A database that does not exist is an error here too. databaseText() gives the server's words
// without the driver's own prefix.
void dropUnusedDatabase(const ServerAddress &server, const QString &database)
{
    AdminConnection admin(server);
    QSqlQuery q(admin.db());
    if (!q.exec(QStringLiteral("DROP DATABASE ") + quoteIdentifier(database)))
        throw std::runtime_error(q.lastError().databaseText().toStdString());
}

// PostgreSQL refuses this while sessions are connected to `from`, or when `to` is already taken;
// both refusals are thrown.
void renameDatabase(const ServerAddress &server, const QString &from, const QString &to)
{
    AdminConnection admin(server);
    QSqlQuery q(admin.db());
    if (!q.exec(QStringLiteral("ALTER DATABASE ") + quoteIdentifier(from) + QStringLiteral(" RENAME TO ")
            + quoteIdentifier(to)))
        throw std::runtime_error(q.lastError().databaseText().toStdString());
}

DatabaseState databaseState(const ServerAddress &server, const QString &database)
{
    // Existence is asked first from the maintenance database, because connecting straight to an
    // absent one would raise a connection error instead of answering Missing.
    if (!databaseExists(server, database))
        return DatabaseState::Missing;
    const QString name = QStringLiteral("talvo_state_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The starting value covers both incomplete cases: no _properties table at all, and a table in
    // which no row has a version.
    DatabaseState state = DatabaseState::Incomplete;
    {
        QSqlDatabase db = openConnection(name, server, database);
        QSqlQuery q(db);
        // to_regclass answers NULL for an unknown table where a plain SELECT would fail, so the
        // count below runs only once the table is known to exist.
        if (!q.exec(QStringLiteral("SELECT to_regclass('_properties') IS NOT NULL")) || !q.next())
            throw std::runtime_error(q.lastError().text().toStdString());
        if (q.value(0).toBool()) {
            if (!q.exec(QStringLiteral("SELECT count(*) FROM _properties WHERE version IS NOT NULL")) || !q.next())
                throw std::runtime_error(q.lastError().text().toStdString());
            if (q.value(0).toInt() > 0)
                state = DatabaseState::Complete;
        }
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return state;
}

QString incompleteDatabaseMessage(const QString &database)
{
    return QStringLiteral("La base de datos %1 no se terminó de crear.\n¿Desea borrarla y crearla de nuevo? Se "
                          "perderá lo que contenga.")
        .arg(database);
}

PrepareResult prepareDatabase(const ServerAddress &server, const QString &database, const PrepareOptions &options)
{
    // A caller without `create` is a programming error, hence logic_error and not the
    // runtime_error used for server failures.
    if (!options.create)
        throw std::logic_error("prepareDatabase needs a way to create the database");
    // Held on this connection until it closes, so a creator that dies frees it.
    AdminConnection lock(server);
    // Advisory locks count per database, and programs meet on this one because they all take it
    // from the postgres database. The name is hashed to 32 bits; two names with the same hash
    // would merely wait for each other.
    const QString key = QStringLiteral("talvo-create:") + database;
    QDeadlineTimer deadline(30 * 60 * 1000);
    for (;;) {
        QSqlQuery q(lock.db());
        q.prepare(QStringLiteral("SELECT pg_try_advisory_lock(hashtext(?))"));
        q.addBindValue(key);
        if (!q.exec() || !q.next())
            throw std::runtime_error(q.lastError().text().toStdString());
        // The non-blocking form is polled every 200 ms so that cancellation and the 30 minute
        // limit are noticed; a blocking request would also run into the statement timeout.
        if (q.value(0).toBool())
            break;
        if (options.cancelRequested && options.cancelRequested())
            throw PrepareCancelled();
        if (deadline.hasExpired())
            throw std::runtime_error(
                QStringLiteral("Otro programa está creando la base de datos %1 y no terminó a tiempo.")
                    .arg(database)
                    .toStdString());
        QThread::msleep(200);
    }
    // Read only once the lock is held. A program that waited while another created the database
    // finds it Complete here and does not create it again.
    switch (databaseState(server, database)) {
    case DatabaseState::Complete:
        return PrepareResult::Ready;
    case DatabaseState::Missing:
        options.create();
        return PrepareResult::Created;
    case DatabaseState::Incomplete:
        break;
    }
    // No callback counts as a no, and the half-made database stays untouched.
    if (!options.confirmRecreate || !options.confirmRecreate(incompleteDatabaseMessage(database)))
        return PrepareResult::Refused;
    // If `create` throws after this, the exception leaves through here and closing the lock's
    // connection frees the next program.
    dropDatabase(server, database);
    options.create();
    return PrepareResult::Created;
}

// First lists the identity columns, then sets the generator of each one. An unknown table gives
// NULL from to_regclass, so no column is found and nothing happens.
void advanceIdentitySequences(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery columns(db);
    columns.prepare(QStringLiteral("SELECT a.attname FROM pg_attribute a WHERE a.attrelid = to_regclass(?)"
                                   " AND a.attidentity <> '' AND NOT a.attisdropped ORDER BY a.attnum"));
    columns.addBindValue(table);
    if (!columns.exec())
        throw std::runtime_error(columns.lastError().databaseText().toStdString());
    QStringList names;
    while (columns.next())
        names << columns.value(0).toString();
    for (const QString &column : names) {
        QSqlQuery q(db);
        // The false argument makes the given number the next one handed out: a largest value of 41
        // sets 42, and an empty table sets 1. The table is lowered before quoting because the two
        // lookups taking it as text fold it that way, while a quoted name is not folded.
        q.prepare(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), COALESCE(MAX(") + quoteIdentifier(column)
            + QStringLiteral("), 0) + 1, false) FROM ") + quoteIdentifier(table.toLower()));
        q.addBindValue(table);
        q.addBindValue(column);
        if (!q.exec())
            throw std::runtime_error(q.lastError().databaseText().toStdString());
    }
}

// Reads the names from the catalog in column order, leaving out dropped columns. An unknown table
// gives an empty list, not an error.
QStringList generatedColumns(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery columns(db);
    columns.prepare(QStringLiteral("SELECT a.attname FROM pg_attribute a WHERE a.attrelid = to_regclass(?)"
                                   " AND a.attgenerated <> '' AND NOT a.attisdropped ORDER BY a.attnum"));
    columns.addBindValue(table);
    if (!columns.exec())
        throw std::runtime_error(columns.lastError().databaseText().toStdString());
    QStringList names;
    while (columns.next())
        names << columns.value(0).toString();
    return names;
}

} // namespace talvo::sql
