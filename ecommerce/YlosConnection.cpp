/*
 * Keeps each shop connection as a named entry in Qt's own connection registry. A TYlosConnection
 * holds just that name and a transaction flag; the constructor registers the entry through the
 * current factory, every later call looks it up by name, and the destructor removes it. Making the
 * object opens nothing: Connect must come before a transaction or a query. Failures of the driver
 * become EYlosDatabaseError with the text from YlosErrorText.
 */
#include "ecommerce/YlosConnection.h"

#include <QAtomicInteger>
#include <QSqlError>

namespace talvo::ecommerce {

namespace {

// One factory for the whole process, set up on first use. Replacing it affects only connections
// made afterwards.
TYlosDatabaseFactory &factory()
{
    static TYlosDatabaseFactory current = &MakeYlosDatabase;
    return current;
}

// Names must be unique, because addDatabase replaces an existing connection of the same name. The
// atomic counter keeps them apart across threads; the first is "ylos-1".
QString nextConnectionName()
{
    static QAtomicInteger<int> counter;
    return QStringLiteral("ylos-%1").arg(++counter);
}

[[noreturn]] void raise(const QSqlError &error)
{
    throw EYlosDatabaseError(YlosErrorText(error));
}

} // namespace

QSqlDatabase MakeYlosDatabase(const QString &connectionName, const TYlosConnectionParams &params)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connectionName);
    QString host = params.HostName.trimmed();
    // host:port (an IPv6 address has more than one colon and no port here).
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    // "shop:3307" becomes host "shop" and port 3307. "::1" has two colons and stays whole, as does
    // ":3307", whose colon is at position 0. If the part after the colon is no number, the host
    // keeps it and the port is left at the driver's default.
    if (colon > 0 && host.indexOf(QLatin1Char(':')) == colon) {
        bool ok = false;
        const int port = host.mid(colon + 1).toInt(&ok);
        if (ok) {
            db.setPort(port);
            host.truncate(colon);
        }
    }
    db.setHostName(host);
    db.setDatabaseName(params.Database);
    db.setUserName(params.User);
    db.setPassword(params.Password);
    return db;
}

TYlosDatabaseFactory ReplaceYlosDatabaseFactory(TYlosDatabaseFactory replacement)
{
    // The old factory is moved out, which leaves the slot unusable until the next line fills it.
    // Callers keep the result to put it back later.
    TYlosDatabaseFactory previous = std::move(factory());
    factory() = replacement ? std::move(replacement) : TYlosDatabaseFactory(&MakeYlosDatabase);
    return previous;
}

QString YlosErrorText(const QSqlError &error)
{
    const QString database = error.databaseText().trimmed();
    const QString text = database.isEmpty() ? error.text().trimmed() : database;
    // The client's own codes of a server it cannot reach (2002, 2003) or has
    // lost (2006, 2013): said in Spanish first, the driver's words after.
    const QString code = error.nativeErrorCode();
    if (code == u"2002" || code == u"2003")
        return QStringLiteral("No se puede conectar con la base de datos de la tienda: ") + text;
    if (code == u"2006" || code == u"2013")
        return QStringLiteral("Se ha perdido la conexión con la base de datos de la tienda: ") + text;
    return text;
}

TYlosConnectionParams YlosConnectionParamsOf(const TYlosLinkSettings &settings)
{
    return {settings.ConnectDatabase, settings.ConnectHostName, settings.ConnectUser, settings.ConnectPassword};
}

TYlosConnection::TYlosConnection(const TYlosConnectionParams &params)
    : m_name(nextConnectionName())
{
    // The returned handle can be dropped, since the registry holds the connection under m_name.
    factory()(m_name, params);
}

TYlosConnection::TYlosConnection(const TYlosLinkSettings &settings)
    : TYlosConnection(YlosConnectionParamsOf(settings))
{
}

// The inner block ends the life of `db` before removeDatabase runs; Qt warns that the connection
// is still in use if a handle remains. A transaction still pending is rolled back, and its result
// is ignored because a destructor should not throw.
TYlosConnection::~TYlosConnection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen()) {
            if (m_inTransaction)
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_name);
}

void TYlosConnection::Connect()
{
    QSqlDatabase db = Database();
    if (db.isOpen())
        return;
    if (!db.open())
        raise(db.lastError());
}

void TYlosConnection::Disconnect()
{
    QSqlDatabase db = Database();
    // Closing the session ends any pending transaction without committing it, so the flag is
    // cleared too.
    m_inTransaction = false;
    db.close();
}

bool TYlosConnection::Connected() const
{
    return Database().isOpen();
}

void TYlosConnection::Reconnect()
{
    Disconnect();
    Connect();
}

void TYlosConnection::StartTransaction()
{
    QSqlDatabase db = Database();
    if (!db.transaction())
        raise(db.lastError());
    // Set only once the server has accepted, so a failed start leaves the flag as it was.
    m_inTransaction = true;
}

void TYlosConnection::Commit()
{
    QSqlDatabase db = Database();
    // Cleared before the attempt: InTransaction is false afterwards even when the commit raises.
    m_inTransaction = false;
    if (!db.commit())
        raise(db.lastError());
}

void TYlosConnection::Rollback()
{
    QSqlDatabase db = Database();
    m_inTransaction = false;
    if (!db.rollback())
        raise(db.lastError());
}

QSqlDatabase TYlosConnection::Database() const
{
    // The false stops Qt from opening the connection during the lookup; otherwise merely asking
    // Connected could connect.
    return QSqlDatabase::database(m_name, false);
}

} // namespace talvo::ecommerce
