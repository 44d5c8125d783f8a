#include "platform/sql/DbScript.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QXmlStreamReader>

#include <stdexcept>

namespace talvo::sql {

bool readCreationScript(const QString &path, CreationScript *out, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("No se puede abrir el script de base de datos %1").arg(path);
        return false;
    }
    QXmlStreamReader xml(&f);
    bool watching = false;
    QString element;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            element = xml.name().toString();
            if (element == QLatin1String("DB")) {
                out->version = xml.attributes().value(QLatin1String("Version")).toString();
                out->revision = xml.attributes().value(QLatin1String("Revision")).toString();
                watching = true;
            }
            break;
        case QXmlStreamReader::EndElement:
            watching = false;
            element.clear();
            break;
        case QXmlStreamReader::Characters:
            if (watching && element.compare(QLatin1String("script"), Qt::CaseInsensitive) == 0 && !xml.isWhitespace()) {
                out->sql = xml.text().toString();
                // XML readers turn CR LF into LF; the batch separator is
                // written with CR LF, so the line ends are put back.
                if (!out->sql.contains(u'\r'))
                    out->sql.replace(u'\n', QStringLiteral("\r\n"));
                return true;
            }
            break;
        default:
            break;
        }
    }
    if (error)
        *error = xml.hasError() ? xml.errorString() : QStringLiteral("El script no contiene script de creación");
    return false;
}

QStringList splitBatches(const QString &sql)
{
    static const QString sep = QStringLiteral("\r\nGO\r\n");
    QStringList batches;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = sql.indexOf(sep, from);
        if (at < 0)
            break;
        batches << sql.mid(from, at - from);
        from = at + sep.size();
    }
    return batches;
}

void runCreationScript(QSqlDatabase &db, const QString &scriptPath)
{
    CreationScript script;
    QString error;
    if (!readCreationScript(scriptPath, &script, &error))
        throw std::runtime_error(error.toStdString());
    const QStringList batches = splitBatches(script.sql);
    auto run = [&db](const QString &sql) {
        if (sql.trimmed().isEmpty())
            return;
        QSqlQuery q(db);
        if (!q.exec(sql))
            throw std::runtime_error(
                QStringLiteral("Error: %1\r\n\r\nSQL: %2").arg(q.lastError().text(), sql.left(2000)).toStdString());
    };
    for (const QString &b : batches)
        run(b);
    run(QStringLiteral("INSERT INTO _Properties (Version, Rev) VALUES ( %1, %2)")
            .arg(script.version.toInt())
            .arg(script.revision.toInt()));
    run(QStringLiteral("INSERT INTO UsuariosGrupos (Nombre, Descripcion) VALUES ('Admin', 'Administradores' )"));
    run(QStringLiteral("INSERT INTO Usuarios (Id, Nombre, Login, Password, Grupo, Centro, AccesoAreasRestingidas, "
                       "PermisoDisenyar) VALUES (0, 'Admin', 'Admin', null, 'Admin', 'Central', 1, 1)"));
}

QString defaultScriptPath()
{
    const QString name = QStringLiteral("TalvoSQLBDScript.xml");
    const QString besideProgram = QCoreApplication::applicationDirPath() + u'/' + name;
    if (QFileInfo::exists(besideProgram))
        return besideProgram;
#ifdef TALVO_BUILD_DB_SCRIPT
    return QStringLiteral(TALVO_BUILD_DB_SCRIPT);
#else
    return besideProgram;
#endif
}

} // namespace talvo::sql

#include <QThread>
#include <QUuid>

namespace talvo::sql {

QString quoteIdentifier(const QString &name)
{
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QSqlDatabase openConnection(const QString &connectionName, const ServerAddress &server, const QString &database)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(server.host);
    db.setPort(server.port);
    db.setUserName(server.user);
    db.setDatabaseName(database);
    if (!db.open(server.user, server.password)) {
        const QString text = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw std::runtime_error(
            QStringLiteral("No se pudo conectar con la base de datos %1: %2").arg(database, text).toStdString());
    }
    return db;
}

namespace {

// A short-lived connection to the maintenance database, removed on exit.
class AdminConnection {
public:
    explicit AdminConnection(const ServerAddress &server)
        : m_name(QStringLiteral("talvo_admin_") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        m_db = openConnection(m_name, server, QStringLiteral("postgres"));
    }
    ~AdminConnection()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase &db() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

bool exists(QSqlDatabase &db, const QString &database)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
    q.addBindValue(database);
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
    return q.next();
}

} // namespace

bool databaseExists(const ServerAddress &server, const QString &database)
{
    AdminConnection admin(server);
    return exists(admin.db(), database);
}

bool createDatabaseIfMissing(
    const ServerAddress &server, const QString &database, const QString &scriptPath, const QString &templateName)
{
    {
        AdminConnection admin(server);
        if (exists(admin.db(), database))
            return false;
        QString sql = QStringLiteral("CREATE DATABASE ") + quoteIdentifier(database);
        if (!templateName.isEmpty())
            sql += QStringLiteral(" TEMPLATE ") + quoteIdentifier(templateName);
        // Copying a template fails while another copy of it is being made;
        // a few tries cover parallel test suites.
        for (int attempt = 0;; ++attempt) {
            QSqlQuery q(admin.db());
            if (q.exec(sql))
                break;
            if (attempt >= 50 || !q.lastError().text().contains(QLatin1String("being accessed")))
                throw std::runtime_error(QStringLiteral("No se pudo crear la base de datos %1: %2")
                                             .arg(database, q.lastError().text())
                                             .toStdString());
            QThread::msleep(100);
        }
    }
    if (templateName.isEmpty()) {
        const QString name = QStringLiteral("talvo_create_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        try {
            QSqlDatabase db = openConnection(name, server, database);
            runCreationScript(db, scriptPath);
            db.close();
        } catch (...) {
            QSqlDatabase::removeDatabase(name);
            // Leave no half-built database behind: the next start retries.
            dropDatabase(server, database);
            throw;
        }
        QSqlDatabase::removeDatabase(name);
    }
    return true;
}

void dropDatabase(const ServerAddress &server, const QString &database)
{
    AdminConnection admin(server);
    QSqlQuery q(admin.db());
    if (!q.exec(
            QStringLiteral("DROP DATABASE IF EXISTS ") + quoteIdentifier(database) + QStringLiteral(" WITH (FORCE)")))
        throw std::runtime_error(q.lastError().text().toStdString());
}

} // namespace talvo::sql
