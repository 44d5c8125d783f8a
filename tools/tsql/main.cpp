// tsql: prints the PostgreSQL translation of the SQL Server statements read
// from standard input; with --exec it runs them and prints the rows.
//
//   tsql [--exec --db NAME [--host DIR] [--port N] [--user U]] < statements.sql
//
// Statements are separated by lines holding only GO.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QSqlRecord>
#include <QTextStream>

#include <cstdio>

#include "platform/sql/DbScript.h"
#include "platform/sql/SqlSession.h"
#include "platform/sql/Translator.h"

namespace {

QStringList readBatches(const QString &input)
{
    QStringList batches;
    QString cur;
    for (const QString &line : input.split(u'\n')) {
        QString l = line;
        if (l.endsWith(u'\r'))
            l.chop(1);
        if (l.trimmed().compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0) {
            if (!cur.trimmed().isEmpty())
                batches << cur;
            cur.clear();
            continue;
        }
        cur += l + u'\n';
    }
    if (!cur.trimmed().isEmpty())
        batches << cur;
    return batches;
}

QString cell(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    QString s = v.toString();
    s.replace(u'\t', u' ').replace(u'\n', u' ');
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tsql"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Traduce (y ejecuta) sentencias SQL Server en PostgreSQL"));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("exec"), QStringLiteral("Ejecuta las sentencias e imprime las filas")});
    parser.addOption({QStringLiteral("db"), QStringLiteral("Base de datos"), QStringLiteral("name")});
    parser.addOption({QStringLiteral("host"), QStringLiteral("Servidor o carpeta del socket"), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("port"), QStringLiteral("Puerto"), QStringLiteral("n"), QStringLiteral("5432")});
    parser.addOption({QStringLiteral("user"), QStringLiteral("Usuario"), QStringLiteral("login")});
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString input = QTextStream(stdin).readAll();
    const QStringList batches = readBatches(input);
    const bool run = parser.isSet(QStringLiteral("exec"));

    std::unique_ptr<talvo::sql::SqlSession> session;
    if (run) {
        if (!parser.isSet(QStringLiteral("db"))) {
            err << "tsql: --exec necesita --db\n";
            return 2;
        }
        talvo::sql::ServerAddress server;
        server.host = parser.value(QStringLiteral("host"));
        server.port = parser.value(QStringLiteral("port")).toInt();
        server.user = parser.isSet(QStringLiteral("user")) ? parser.value(QStringLiteral("user"))
                                                           : qEnvironmentVariable("PGUSER", QStringLiteral("postgres"));
        server.password = qEnvironmentVariable("PGPASSWORD");
        try {
            QSqlDatabase db = talvo::sql::openConnection(QStringLiteral("tsql"), server, parser.value("db"));
            talvo::sql::SqlSession::Options options;
            options.applicationTitle = QStringLiteral("tsql");
            options.login = server.user;
            session = std::make_unique<talvo::sql::SqlSession>(db, options);
        } catch (const std::exception &e) {
            err << "tsql: " << QString::fromUtf8(e.what()) << '\n';
            return 1;
        }
    }

    int failures = 0;
    for (const QString &batch : batches) {
        try {
            if (!run) {
                const talvo::sql::Translation t = talvo::sql::translateUncached(batch);
                for (const QString &lock : t.prelude)
                    out << lock << ";\n";
                out << t.sql << "\n";
                if (batches.size() > 1)
                    out << "GO\n";
                continue;
            }
            QSqlQuery q = session->exec(batch);
            if (q.isActive() && q.isSelect()) {
                const QSqlRecord rec = q.record();
                QStringList header;
                for (int i = 0; i < rec.count(); ++i)
                    header << rec.fieldName(i);
                out << header.join(u'\t') << '\n';
                while (q.next()) {
                    QStringList row;
                    for (int i = 0; i < rec.count(); ++i)
                        row << cell(q.value(i));
                    out << row.join(u'\t') << '\n';
                }
            } else {
                out << "(" << session->rowsAffected() << " filas afectadas)\n";
            }
        } catch (const std::exception &e) {
            err << "tsql: " << QString::fromUtf8(e.what()) << '\n';
            ++failures;
        }
        out.flush();
    }
    return failures ? 1 : 0;
}
