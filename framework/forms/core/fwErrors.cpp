#include "framework/forms/core/fwErrors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/util/fwServices.h"
#include "platform/dataset/core/DatabaseError.h"
#include "platform/sql/SqlSession.h"

namespace talvo {

namespace {

const QString kTechnical = QStringLiteral("\r\n\r\nDetalles Técnicos: \r\n");

QString rowChangedText(const QString &message)
{
    return QStringLiteral("No es posible guardar los cambios porque los datos de esta ventana han sido previamente "
                          "modificados por otra Tarea, Usuario o Ventana. \r\n\r\nCierre la ventana y reábrala para "
                          "actualizar los datos y si es necesario vuelva a realizar las modificaciones.")
        + kTechnical + message;
}

QString duplicateText(const QString &message)
{
    return QStringLiteral("Clave Duplicada. Existe otro registro con esta misma clave.\r\n\r\nNOTA: Si la clave la "
                          "asignado automaticamente TALVO, asegurese que los contadores estan sincronizados "
                          "correctamente.")
        + kTechnical + message;
}

QString deleteBlockedText(const QString &message)
{
    return QStringLiteral("No es posible borrar este registro porque está siendo utilizado en otra tabla o "
                          "módulo.\r\n\r\nPara poder borrarlo primero debera borrar todas las referencias de este "
                          "registro en las otras tablas o módulos. ")
        + kTechnical + message;
}

QString moduleText()
{
    const std::function<QString()> provider = Service(&TfwServices::moduleText);
    if (!provider)
        return QString();
    try {
        return provider();
    } catch (...) {
        // The log line is written without the window's name rather than not at all.
        return QString();
    }
}

} // namespace

QString TranslateDatabaseErrorText(const QString &message)
{
    if (message.left(35) == QLatin1String("Row cannot be located for updating.")
        || message.left(37) == QLatin1String("No se puede encontrar la fila para su"))
        return rowChangedText(message);
    const QString upper = message.toUpper();
    if (upper.contains(QLatin1String("DUPLIC")))
        return duplicateText(message);
    if (upper.contains(QLatin1String("DELETE")) && upper.contains(QLatin1String("REFERE")))
        return deleteBlockedText(message);
    return message;
}

QString TranslateSqlError(const sql::SqlError &error)
{
    const QString message = QString::fromUtf8(error.what());
    switch (error.kind()) {
    case sql::SqlError::Kind::UniqueViolation:
        return duplicateText(message);
    case sql::SqlError::Kind::ForeignKeyViolation:
        // Only a delete is blocked by references; an insert or update that
        // names a missing row is a different fault and is shown as it is.
        if (error.statement().trimmed().startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive))
            return deleteBlockedText(message);
        return message;
    case sql::SqlError::Kind::SerializationFailure:
        return rowChangedText(message);
    default:
        return TranslateDatabaseErrorText(message);
    }
}

TfwErrorReport ClassifyException(std::exception_ptr error)
{
    TfwErrorReport r;
    if (!error)
        return r;
    try {
        std::rethrow_exception(error);
    } catch (const EAbort &) {
        r.kind = TfwErrorKind::Silent;
    } catch (const EStop &e) {
        r.kind = TfwErrorKind::Business;
        r.boxText = e.message();
    } catch (const EfwException &e) {
        r.kind = TfwErrorKind::Business;
        r.boxText = e.message();
    } catch (const EAccessViolation &e) {
        r.kind = TfwErrorKind::AccessViolation;
        r.boxText = QStringLiteral("Acceso a posición de memória invalida.");
        r.logText = e.message();
    } catch (const sql::SqlError &e) {
        r.kind = TfwErrorKind::Database;
        r.boxText = TranslateSqlError(e);
    } catch (const dataset::RowNotLocatedError &e) {
        r.kind = TfwErrorKind::Database;
        r.boxText = rowChangedText(e.message());
    } catch (const dataset::DatabaseError &e) {
        r.kind = TfwErrorKind::Database;
        r.boxText = TranslateDatabaseErrorText(e.message());
    } catch (const std::exception &e) {
        r.kind = TfwErrorKind::Unexpected;
        r.boxText = QString::fromUtf8(e.what());
        r.logText = r.boxText;
    } catch (...) {
        r.kind = TfwErrorKind::Unexpected;
        r.boxText = QStringLiteral("Error inesperado.");
        r.logText = r.boxText;
    }
    return r;
}

void HandleApplicationException(std::exception_ptr error)
{
    try {
        const TfwErrorReport r = ClassifyException(error);
        if (r.kind == TfwErrorKind::Silent)
            return;
        ShowFrameworkMessage(r.boxText, QString(), mtError, MsgButtons({mbOK}), 1, true, 0, -1, -1);
        if (!r.logText.isEmpty())
            AppendErrorLog(r.logText);
    } catch (...) {
        // The handler is the last stop: nothing may escape it.
    }
}

QString ErrorLogLine(const QDateTime &when, const QString &message, const QString &moduleTextValue)
{
    return when.toString(QStringLiteral("dd/MM/yy hh:mm")) + u' ' + message + QStringLiteral(" - Modulo: ")
        + moduleTextValue;
}

QString ErrorLogPath()
{
    const QString path = Service(&TfwServices::errorLogPath);
    if (!path.isEmpty())
        return path;
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return state + QStringLiteral("/TALVO/") + program.completeBaseName() + QStringLiteral(".LOG");
}

void SetErrorLogPath(const QString &path)
{
    ReplaceService(&TfwServices::errorLogPath, path, "ErrorLogPath");
}

void SetModuleTextProvider(std::function<QString()> provider)
{
    ReplaceService(&TfwServices::moduleText, std::move(provider), "ModuleTextProvider");
}

QString ScrubSecrets(const QString &text)
{
    static const QRegularExpression assignment(
        QStringLiteral("\\b(password|passwd|pwd|initialkey|dbpassword)(\\s*[=:]\\s*)(\"[^\"]*\"|'[^']*'|[^;\\s]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(assignment, QStringLiteral("\\1\\2***"));
    if (!DBPassword().isEmpty()) {
        // The password itself, wherever it stands on its own.
        const QRegularExpression literal(
            QStringLiteral("(?<![\\w])") + QRegularExpression::escape(DBPassword) + QStringLiteral("(?![\\w])"));
        out.replace(literal, QStringLiteral("***"));
    }
    return out;
}

QString ScrubLiterals(const QString &text)
{
    // Quoted strings, with doubled quotes inside.
    static const QRegularExpression quoted(QStringLiteral("'(?:[^']|'')*'"));
    // The server's key details: "Key (Codigo)=(ABC) already exists".
    static const QRegularExpression keyValues(QStringLiteral("\\)=\\([^)]*\\)"));
    // Numbers compared, assigned or listed.
    static const QRegularExpression numbers(QStringLiteral("([=<>(,]\\s*)[-+]?\\d+(?:\\.\\d+)?(?![\\w.])"));
    QString out = text;
    out.replace(quoted, QStringLiteral("'?'"));
    out.replace(keyValues, QStringLiteral(")=(?)"));
    out.replace(numbers, QStringLiteral("\\1?"));
    return out;
}

namespace {

// The log's folder, made owner-only when the program makes it.
bool makeLogFolder(const QString &folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    if (!QDir().mkpath(QFileInfo(folder).absolutePath()))
        return false;
    return ::mkdir(QFile::encodeName(folder).constData(), 0700) == 0 || QFileInfo(folder).isDir();
}

} // namespace

void AppendErrorLog(const QString &message)
{
    try {
        const QString line
            = ErrorLogLine(QDateTime::currentDateTime(), ScrubLiterals(ScrubSecrets(message)), moduleText());
        const QString path = ErrorLogPath();
        if (!makeLogFolder(QFileInfo(path).absolutePath()))
            return;
        // Owner-only from its creation, never through a link.
        const int fd = ::open(QFile::encodeName(path).constData(),
            O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0)
            return;
        struct stat st { };
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
            ::close(fd);
            return;
        }
        if ((st.st_mode & 077) != 0)
            ::fchmod(fd, S_IRUSR | S_IWUSR);
        QFile file;
        if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return;
        }
        file.write(ScrubSecrets(line).toUtf8() + "\r\n");
    } catch (...) {
        // Logging never raises.
    }
}

} // namespace talvo
