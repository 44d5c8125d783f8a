// Starts and stops the throwaway PostgreSQL cluster of a test run and builds
// the template database every test database is cloned from.
#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include "platform/sql/DbScript.h"
#include "platform/sql/LocalServer.h"
#include "shell/core/fwBDScript.h"

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: talvo_testcluster start DIR SCRIPT | stop DIR\n");
        return 2;
    }
    const QString command = args[1];
    const QString dir = args[2];
    try {
        talvo::sql::LocalServer server(dir, talvo::sql::LocalServer::Options {false});
        if (command == QLatin1String("start")) {
            if (args.size() < 4) {
                std::fprintf(stderr, "start needs the database script\n");
                return 2;
            }
            // A cluster left by an earlier, interrupted run is replaced.
            if (server.isRunning())
                server.stop(true);
            QDir(dir).removeRecursively();
            server.start();
            talvo::sql::ServerAddress address;
            address.host = server.socketDir();
            address.user = talvo::sql::LocalServer::superUser();
            // The program's role stands for a configured server's login too,
            // which creates its own databases.
            {
                const QString name = QStringLiteral("talvo_testcluster");
                {
                    QSqlDatabase db = talvo::sql::openConnection(name, address, QStringLiteral("postgres"));
                    QSqlQuery q(db);
                    if (!q.exec(QStringLiteral("ALTER ROLE ")
                            + talvo::sql::quoteIdentifier(talvo::sql::LocalServer::programUser())
                            + QStringLiteral(" CREATEDB")))
                        throw std::runtime_error(q.lastError().text().toStdString());
                }
                QSqlDatabase::removeDatabase(name);
            }
            address.creator = address.user;
            address.user = talvo::sql::LocalServer::programUser();
            if (!talvo::sql::databaseExists(address, QStringLiteral("talvo_template")))
                talvo::CreateDatabaseFromScript(address, QStringLiteral("talvo_template"), args[3]);
            std::printf("test cluster ready at %s\n", qPrintable(server.socketDir()));
            // Keep it running after this process ends.
            server.detach();
            return 0;
        }
        if (command == QLatin1String("stop")) {
            server.stop(true);
            QDir(dir).removeRecursively();
            return 0;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "unknown command\n");
    return 2;
}
