/*
 * Implements the warehouse connection twice behind one interface: over Qt's ODBC driver, and over
 * a program connection that stands in for it. CreateMxConexion asks the installed factory, or else
 * builds the ODBC connection and opens it. Opening turns the company's ADO string into an ODBC
 * one, and Execute binds the values, runs the statement and copies the rows out, so results
 * outlive the query. The ODBC class holds its Qt connection by name and looks it up on each call.
 */
#include "warehouse/dmMecaluxConexion.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "framework/data/fwDB.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/SharedSecretKey.h"
#include "shell/core/WarehouseConnectionString.h"

namespace talvo::warehouse {

namespace {

QString driverText(const QSqlError &error)
{
    // Some failures carry no words; a fixed phrase then keeps the message from ending at its
    // colon.
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("error desconocido del controlador") : text;
}

TmxError connectionError(const QString &driver)
{
    return TmxError(QStringLiteral("No se puede conectar con la base de datos del almacén automático: ") + driver);
}

TmxError statementError(const QString &driver)
{
    return TmxError(QStringLiteral("Error en la base de datos del almacén automático: ") + driver);
}

// A value of an ODBC string: in braces when it holds what would end or
// split it (a "}" inside is doubled).
QString odbcValue(const QString &value)
{
    // Outer blanks count too, since they could be lost from a value written without braces.
    const bool brace = value.contains(u';') || value.contains(u'{') || value.contains(u'}') || value.contains(u'=')
        || (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
    if (!brace)
        return value;
    // Only the closing brace is doubled, as it alone would end the value: a;b}c becomes {a;b}}c}.
    QString doubled = value;
    doubled.replace(QStringLiteral("}"), QStringLiteral("}}"));
    return u'{' + doubled + u'}';
}

bool keyIs(const QString &key, std::initializer_list<const char16_t *> names)
{
    for (const char16_t *name : names)
        if (key.compare(QStringView(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

TmxConexionFactory &factory()
{
    // Built on the first call and handed out by reference, so that SetMxConexionFactory changes
    // the very object CreateMxConexion reads.
    static TmxConexionFactory f;
    return f;
}

} // namespace

TmxConexion::TmxConexion(QObject *owner)
    : QObject(owner)
{
}

TmxConexion::~TmxConexion() = default;

QString OdbcConnectionString(const QString &adoConnectionString)
{
    // The password is opened before the string is split, so the loop below works on clear values.
    const QString clear = OpenWarehousePassword(adoConnectionString, SharedSecretKeys());
    QString server, port, database, user, password;
    // When two parts name the same thing, such as Server and Data Source, the later one wins. Keys
    // not listed here are dropped.
    for (const auto &[key, value] : AdoConnectionStringParts(clear)) {
        if (keyIs(key, {u"Data Source", u"Server", u"Address", u"Addr", u"Network Address"}))
            server = value;
        else if (keyIs(key, {u"Initial Catalog", u"Database"}))
            database = value;
        else if (keyIs(key, {u"User ID", u"UID", u"User"}))
            user = value;
        else if (IsAdoPasswordKey(key))
            password = value;
    }
    // "host,port" names the port; "host\instance" leaves it to the server's
    // browser service.
    const qsizetype comma = server.indexOf(u',');
    // The port is split off before the prefix is removed: "tcp:host,1500" gives port 1500 and
    // "tcp:host", then "host".
    if (comma >= 0) {
        port = server.mid(comma + 1).trimmed();
        server = server.left(comma).trimmed();
    }
    if (server.startsWith(QStringLiteral("tcp:"), Qt::CaseInsensitive))
        server = server.mid(4);
    if (server.isEmpty())
        throw TmxError(QStringLiteral("La cadena de conexión del almacén automático no indica el servidor "
                                      "(Data Source)."));
    // A named instance without a port gets no PORT at all, because a default of 1433 would bypass
    // the lookup by instance name.
    if (port.isEmpty() && !server.contains(u'\\'))
        port = QStringLiteral("1433");
    // The braces around the driver name are part of the ODBC syntax. The optional parts below are
    // left out when empty, not written with an empty value.
    QString odbc = QStringLiteral("DRIVER={FreeTDS};SERVER=") + odbcValue(server);
    if (!port.isEmpty())
        odbc += QStringLiteral(";PORT=") + odbcValue(port);
    if (!database.isEmpty())
        odbc += QStringLiteral(";DATABASE=") + odbcValue(database);
    if (!user.isEmpty())
        odbc += QStringLiteral(";UID=") + odbcValue(user);
    if (!password.isEmpty())
        odbc += QStringLiteral(";PWD=") + odbcValue(password);
    return odbc;
}

// --- ODBC

TmxConexionOdbc::TmxConexionOdbc(const QString &adoConnectionString, QObject *owner)
    : TmxConexion(owner)
    , m_adoConnectionString(adoConnectionString)
    , m_connectionName(QStringLiteral("mecalux-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

TmxConexionOdbc::~TmxConexionOdbc()
{
    // Close comes first, and its local QSqlDatabase handle is gone when it returns: Qt wants no
    // handle in use when a connection is removed.
    Close();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

void TmxConexionOdbc::Open()
{
    if (Connected())
        return;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        throw connectionError(QStringLiteral("no está instalado el controlador ODBC de Qt (libqt6sql6-odbc)."));
    // The name stays registered after Close, so a second Open reuses the entry. The false argument
    // keeps database() from opening it by itself.
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
        ? QSqlDatabase::database(m_connectionName, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connectionName);
    db.setDatabaseName(OdbcConnectionString(m_adoConnectionString));
    // Options take effect only when set before open(); this one limits the login wait to 20
    // seconds.
    db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=20"));
    // The outcome is kept so that the string can be wiped on failure as well, before the exception
    // leaves. Each Open composes the string anew.
    const bool opened = db.open();
    // The string holds the password in clear: it stays only as long as needed.
    db.setDatabaseName(QString());
    if (!opened)
        throw connectionError(driverText(db.lastError()));
}

void TmxConexionOdbc::Close()
{
    // Also reached from the destructor of an object that was never opened, where no connection of
    // this name exists.
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (db.isOpen())
        db.close();
    m_inTransaction = false;
}

bool TmxConexionOdbc::Connected() const
{
    return QSqlDatabase::contains(m_connectionName) && QSqlDatabase::database(m_connectionName, false).isOpen();
}

void TmxConexionOdbc::BeginTransaction()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.transaction())
        throw statementError(driverText(db.lastError()));
    // Set only once the driver has accepted the transaction, so a failed start leaves
    // InTransaction false.
    m_inTransaction = true;
}

void TmxConexionOdbc::Commit()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // The flag falls before the driver is asked, so InTransaction answers false after a failed
    // commit as well.
    m_inTransaction = false;
    if (!db.commit())
        throw statementError(driverText(db.lastError()));
}

void TmxConexionOdbc::Rollback()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    m_inTransaction = false;
    if (!db.rollback())
        throw statementError(driverText(db.lastError()));
}

TmxResultado TmxConexionOdbc::Execute(const QString &sql, const QVariantList &values)
{
    if (!Connected())
        throw statementError(QStringLiteral("la conexión no está abierta."));
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    // Must be set before the query runs. Rows are read once, in order, so the driver need not keep
    // them for moving back.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw statementError(driverText(q.lastError()));
    // Binding is by position: the first value goes to the first "?", and so on.
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw statementError(driverText(q.lastError()));
    TmxResultado result;
    // Read before nextResult moves on, so in a batch this is the count of the first statement.
    result.filasAfectadas = q.numRowsAffected();
    // A batch answers one result per statement; its rows are the last
    // select's.
    do {
        // In a do-while, continue jumps to the nextResult test, so a result without rows is passed
        // over and the loop still advances. For an insert followed by a select, the first is
        // skipped and the second fills the rows.
        if (!q.isSelect())
            continue;
        // Drops the rows of an earlier select of the same batch.
        result.filas.clear();
        while (q.next())
            result.filas.push_back(q.record());
    } while (q.nextResult());
    return result;
}

// --- A program database standing in

TmxConexionPrograma::TmxConexionPrograma(std::unique_ptr<TfwConnection> connection, QObject *owner)
    : TmxConexion(owner)
    , m_connection(std::move(connection))
{
}

TmxConexionPrograma::~TmxConexionPrograma() = default;

void TmxConexionPrograma::Open()
{
    // The program's own error is rethrown as TmxError, so callers meet the same type and wording
    // as with ODBC.
    try {
        m_connection->Open();
    } catch (const MessageError &e) {
        throw connectionError(e.message());
    }
}

void TmxConexionPrograma::Close()
{
    m_connection->Close();
}

bool TmxConexionPrograma::Connected() const
{
    return m_connection->Connected();
}

void TmxConexionPrograma::BeginTransaction()
{
    m_connection->BeginTrans();
}

void TmxConexionPrograma::Commit()
{
    try {
        m_connection->CommitTrans();
    } catch (const MessageError &e) {
        throw statementError(e.message());
    }
}

void TmxConexionPrograma::Rollback()
{
    m_connection->RollbackTrans();
}

bool TmxConexionPrograma::InTransaction() const
{
    return m_connection->InTransaction();
}

TmxResultado TmxConexionPrograma::Execute(const QString &sql, const QVariantList &values)
{
    // The translator names the positional markers "?1", "?2", ...
    sql::SqlParams params;
    params.reserve(size_t(values.size()));
    for (qsizetype i = 0; i < values.size(); ++i)
        params.emplace_back(QStringLiteral("?%1").arg(i + 1), values[i]);
    TmxResultado result;
    try {
        sql::SqlSession &session = m_connection->ADOConnection();
        QSqlQuery q = session.exec(sql, params);
        // Taken straight after exec, since the count belongs to the session and not to the query.
        result.filasAfectadas = session.rowsAffected();
        if (q.isActive() && q.isSelect())
            while (q.next())
                result.filas.push_back(q.record());
    } catch (const MessageError &e) {
        throw statementError(e.message());
    }
    return result;
}

// --- The factory

std::unique_ptr<TmxConexion> CreateMxConexion(const QString &connectionString)
{
    // An installed factory's connection is returned as it comes; Open is not called on it here, so
    // the factory must hand it back open.
    if (factory())
        return factory()(connectionString);
    auto conexion = std::make_unique<TmxConexionOdbc>(connectionString);
    // If this throws, the unique_ptr frees the half-made connection.
    conexion->Open();
    return conexion;
}

TmxConexionFactory SetMxConexionFactory(TmxConexionFactory f)
{
    // The old factory is moved out as the new one goes in, so a caller can keep it and put it back
    // later.
    return std::exchange(factory(), std::move(f));
}

} // namespace talvo::warehouse
