// tsql: prints the PostgreSQL translation of the SQL Server statements read
// from standard input; with --exec it runs them and prints the rows.
//
//   tsql [--exec --db NAME [--host DIR] [--port N] [--user U]] < statements.sql
//
// Statements are separated by lines holding only GO.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QTextStream>

#include <cstdio>
#include <optional>

#include "platform/sql/DbScript.h"
#include "platform/sql/SqlSession.h"
#include "platform/sql/Translator.h"
#include "platform/core/ProcessTimeZone.h"

namespace {

// Written by hand in full, not built from the parser, so an option added or changed in main needs
// its line changed here too, and so do the defaults it quotes, such as port 5432.
const QString helpText
    = QStringLiteral("Uso: tsql [opciones] < sentencias.sql\n"
                     "\n"
                     "Lee de la entrada estándar sentencias escritas en el dialecto de SQL Server\n"
                     "y escribe en la salida estándar su traducción a PostgreSQL. Las sentencias\n"
                     "se separan con líneas que solo contienen GO. La entrada debe ser texto UTF-8.\n"
                     "Con --exec las ejecuta en la base de datos indicada y escribe sus filas.\n"
                     "\n"
                     "Opciones:\n"
                     "  -h, --help         Muestra esta ayuda.\n"
                     "  --exec             Ejecuta las sentencias y escribe las filas (necesita --db).\n"
                     "  --db <nombre>      Base de datos.\n"
                     "  --host <carpeta>   Servidor, o carpeta de su socket.\n"
                     "  --port <número>    Puerto del servidor (5432 si no se indica).\n"
                     "  --user <usuario>   Usuario (PGUSER, o postgres si no se indica).\n"
                     "\n"
                     "La contraseña, si hace falta, se toma de la variable PGPASSWORD.\n"
                     "Un servidor en la red se conecta con TLS y se comprueba su certificado con la\n"
                     "autoridad de certificación del fichero PGSSLROOTCERT (~/.postgresql/root.crt si\n"
                     "no se indica); PGSSLMODE puede indicar un modo más débil (verify-ca, require,\n"
                     "prefer, allow, disable).\n");

// Statements longer than this are shortened in error messages: a generated
// statement may be megabytes long.
constexpr qsizetype echoLimit = 300;

// Text of up to 300 characters comes back whole. A longer one keeps its first 300 and gains its
// full length: 1000 characters end in "… (1000 caracteres)".
QString shortened(const QString &text)
{
    if (text.size() <= echoLimit)
        return text;
    return text.left(echoLimit) + QStringLiteral("… (%1 caracteres)").arg(text.size());
}

// The input split into batches, or the reason it is not text: a NUL or bytes
// that are not UTF-8 are refused with their line rather than read as
// something else.
std::optional<QStringList> readBatches(const QByteArray &input, QString *error)
{
    QStringList batches;
    QString cur;
    qsizetype lineNumber = 0;
    qsizetype from = 0;
    while (from < input.size()) {
        // Cutting the raw bytes at newlines works because no multi-byte UTF-8 character contains
        // the newline byte. A last line without one runs to the end of the input, and from then
        // passes the size and ends the loop.
        qsizetype end = input.indexOf('\n', from);
        if (end < 0)
            end = input.size();
        const QByteArrayView bytes(input.constData() + from, end - from);
        from = end + 1;
        ++lineNumber;
        // Looked for in the bytes before decoding, since NUL is valid UTF-8 and the decoder would
        // report no error for it.
        if (bytes.contains('\0')) {
            *error = QStringLiteral("la línea %1 contiene un carácter nulo (NUL): la entrada debe ser texto")
                         .arg(lineNumber);
            return std::nullopt;
        }
        // A new stateless decoder for each line: a character cut short at the end of a line is an
        // error of that line, not something carried into the next, so the number reported is the
        // right one.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString line = decoder.decode(bytes);
        if (decoder.hasError()) {
            *error = QStringLiteral("la línea %1 no es texto UTF-8 válido").arg(lineNumber);
            return std::nullopt;
        }
        // Only the first line can carry the mark. Left in, it would become part of the first
        // statement, or keep a first line of GO from being recognised.
        if (lineNumber == 1 && line.startsWith(QChar::ByteOrderMark))
            line.remove(0, 1);
        // Input with CRLF line ends leaves a carriage return here once the newline is cut off.
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Case and surrounding blanks do not count, so "  go " separates too; a line such as "GO
        // 5" does not, and stays in the statement.
        if (line.trimmed().compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0) {
            // Two GO lines in a row, or one at the very start, produce no empty batch.
            if (!cur.trimmed().isEmpty())
                batches << cur;
            cur.clear();
            continue;
        }
        // The newline goes back in because it has meaning in SQL: without it a -- comment would
        // swallow the line after it.
        cur += line + u'\n';
    }
    // The last batch needs no closing GO.
    if (!cur.trimmed().isEmpty())
        batches << cur;
    // Blank input gives an empty list, not nullopt: main then runs no batch and ends with status
    // 0.
    return batches;
}

// Turns one value into text for the tab-separated output.
QString cell(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    // A fixed pattern keeps the milliseconds and puts a blank between date and time.
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    QString s = v.toString();
    // A tab or newline inside a value would look like a new column or row, so both become blanks.
    s.replace(u'\t', u' ').replace(u'\n', u' ');
    return s;
}

// The message of a failed batch, with the statement shortened.
QString failureText(const std::exception &e)
{
    // The specific exception types are tried first, because they carry the statement; a cast that
    // does not fit gives null and falls through to the next, down to the plain what() text.
    if (const auto *t = dynamic_cast<const talvo::sql::TranslationError *>(&e))
        return QStringLiteral("No se puede traducir ") + t->construct() + QStringLiteral(" en: ")
            + shortened(t->statement());
    if (const auto *s = dynamic_cast<const talvo::sql::SqlError *>(&e))
        return shortened(s->serverMessage()) + u'\n' + shortened(s->statement());
    return shortened(QString::fromUtf8(e.what()));
}

} // namespace

// Ends with 0 when all went well, 1 when the connection or at least one batch failed, and 2 when
// the options or the input were refused before anything ran.
int main(int argc, char **argv)
{
    talvo::SetProcessTimeZone();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tsql"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.addOption({{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Muestra esta ayuda.")});
    parser.addOption({QStringLiteral("exec"), QStringLiteral("Ejecuta las sentencias")});
    parser.addOption({QStringLiteral("db"), QStringLiteral("Base de datos"), QStringLiteral("nombre")});
    parser.addOption({QStringLiteral("host"), QStringLiteral("Servidor"), QStringLiteral("carpeta")});
    parser.addOption({QStringLiteral("port"), QStringLiteral("Puerto"), QStringLiteral("número")});
    parser.addOption({QStringLiteral("user"), QStringLiteral("Usuario"), QStringLiteral("usuario")});
    // parse() leaves the reporting to this code, where process() would print its own message and
    // end the program.
    if (!parser.parse(QCoreApplication::arguments())) {
        // Qt's own parser messages are in English: say it here.
        if (!parser.unknownOptionNames().isEmpty())
            err << "tsql: opción desconocida: " << parser.unknownOptionNames().join(QStringLiteral(", ")) << '\n';
        else
            err << "tsql: falta el valor de una opción\n";
        err << "Use tsql --help para ver las opciones.\n";
        return 2;
    }
    // Looked at before the other checks, so --help wins even beside an incomplete --exec.
    if (parser.isSet(QStringLiteral("help"))) {
        out << helpText;
        return 0;
    }
    // A file name given as an argument is refused; ignoring it would leave the program waiting on
    // standard input.
    if (!parser.positionalArguments().isEmpty()) {
        err << "tsql: las sentencias se leen de la entrada estándar; sobra: " << parser.positionalArguments().join(u' ')
            << '\n';
        return 2;
    }
    int port = 5432;
    if (parser.isSet(QStringLiteral("port"))) {
        bool ok = false;
        port = parser.value(QStringLiteral("port")).toInt(&ok);
        // Text that is no number clears ok, and 0 or 65536 fall outside the range. The check
        // applies without --exec too.
        if (!ok || port < 1 || port > 65535) {
            err << "tsql: --port necesita un número de puerto entre 1 y 65535, no \""
                << shortened(parser.value(QStringLiteral("port"))) << "\"\n";
            return 2;
        }
    }
    const bool run = parser.isSet(QStringLiteral("exec"));
    if (run && !parser.isSet(QStringLiteral("db"))) {
        err << "tsql: --exec necesita --db\n";
        return 2;
    }

    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) {
        err << "tsql: no se puede leer la entrada estándar\n";
        return 2;
    }
    QString inputError;
    // The whole input is read and checked before a connection is opened, so a bad line near the
    // end means that none of the earlier statements has run.
    const std::optional<QStringList> batches = readBatches(in.readAll(), &inputError);
    if (!batches) {
        err << "tsql: " << inputError << '\n';
        return 2;
    }

    // Stays null without --exec: translating needs no server.
    std::unique_ptr<talvo::sql::SqlSession> session;
    if (run) {
        talvo::sql::ServerAddress server;
        server.host = parser.value(QStringLiteral("host"));
        server.port = port;
        // The option wins over PGUSER, and postgres is the last resort.
        server.user = parser.isSet(QStringLiteral("user")) ? parser.value(QStringLiteral("user"))
                                                           : qEnvironmentVariable("PGUSER", QStringLiteral("postgres"));
        server.password = qEnvironmentVariable("PGPASSWORD");
        // When no mode can be had from PGSSLMODE, the strictest one, full verification, applies; a
        // weaker one has to be named.
        server.tls.mode
            = talvo::sql::tlsModeFromName(qEnvironmentVariable("PGSSLMODE")).value_or(talvo::sql::TlsMode::VerifyFull);
        server.tls.caFile = qEnvironmentVariable("PGSSLROOTCERT");
        try {
            QSqlDatabase db
                = talvo::sql::openConnection(QStringLiteral("tsql"), server, parser.value(QStringLiteral("db")));
            talvo::sql::SqlSession::Options options;
            options.applicationTitle = QStringLiteral("tsql");
            options.login = server.user;
            session = std::make_unique<talvo::sql::SqlSession>(db, options);
        } catch (const std::exception &e) {
            err << "tsql: " << failureText(e) << '\n';
            return 1;
        }
    }

    // A failed batch is counted and the loop goes on, so later batches still run.
    int failures = 0;
    for (const QString &batch : *batches) {
        try {
            if (!run) {
                const talvo::sql::Translation t = talvo::sql::translateUncached(batch);
                // The prelude statements belong ahead of the translation, each closed with its own
                // semicolon.
                for (const QString &lock : t.prelude)
                    out << lock << ";\n";
                out << t.sql << "\n";
                // With several batches each translation is followed by GO, so the output can be
                // split the way the input was; a single one is printed alone.
                if (batches->size() > 1)
                    out << "GO\n";
                continue;
            }
            QSqlQuery q = session->exec(batch);
            if (q.isActive() && q.isSelect()) {
                // The header comes from the record, so a query without rows still prints its
                // column names.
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
                const int rows = session->rowsAffected();
                if (rows == 1)
                    out << "(1 fila afectada)\n";
                else
                    out << "(" << rows << " filas afectadas)\n";
            }
        } catch (const std::exception &e) {
            // Standard output and standard error are separate streams: flushing one before writing
            // to the other keeps an error after the rows that preceded it.
            out.flush();
            err << "tsql: " << failureText(e) << '\n';
            err.flush();
            ++failures;
        }
        out.flush();
    }
    return failures ? 1 : 0;
}
