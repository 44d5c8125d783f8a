/*
 * Turns a message into one timestamped line without secrets or literals and appends it to the
 * user's log. AppendErrorLog drives the path: it scrubs the message, has ErrorLogLine join it to
 * the active window's text, scrubs the whole line once more and hands the bytes to
 * AppendOwnerOnlyFile. The log path and the window's text come through Service(), so other code
 * can replace either; with an empty path, ErrorLogPath builds one under UserStateFolder. A failure
 * on the way costs the line and does not reach the caller.
 */
#include "framework/data/fwErrorLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/data/fwSession.h"
#include "framework/util/fwServices.h"

namespace talvo {

namespace {

QString errorLogModuleText()
{
    // An empty std::function throws std::bad_function_call when called, so it is tested first; the
    // line then ends in a bare "Modulo: ".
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
    // completeBaseName drops only the last suffix: a program "demo.v2.bin" logs to "demo.v2.LOG".
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return UserStateFolder() + u'/' + program.completeBaseName() + QStringLiteral(".LOG");
}

QString UserStateFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative value counts as unset, or the folder would move with the current directory.
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/TALVO");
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
    // The quoted forms come before the bare one, which stops at a blank or ";": PWD = "a b";x
    // becomes PWD = ***;x. dbpassword needs its own entry because \b does not match inside a word.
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
    // Quoted texts go first, so that digits inside them vanish with the whole text: Codigo =
    // 'O''Neil' AND Edad>=42 becomes Codigo = '?' AND Edad>=?.
    QString out = text;
    out.replace(quoted, QStringLiteral("'?'"));
    out.replace(keyValues, QStringLiteral(")=(?)"));
    out.replace(numbers, QStringLiteral("\\1?"));
    return out;
}

namespace {

// The log's folder, made owner-only when the program makes it.
bool errorLogMakeFolder(const QString &folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    if (!QDir().mkpath(QFileInfo(folder).absolutePath()))
        return false;
    // mkpath above makes only the parents; the last folder gets 0700 in the call that creates it.
    // The second isDir accepts a folder that another process made in the meantime.
    return ::mkdir(QFile::encodeName(folder).constData(), 0700) == 0 || QFileInfo(folder).isDir();
}

} // namespace

bool AppendOwnerOnlyFile(const QString &path, const QByteArray &bytes)
{
    try {
        if (!errorLogMakeFolder(QFileInfo(path).absolutePath()))
            return false;
        // Owner-only from its creation, never through a link.
        const int fd = ::open(QFile::encodeName(path).constData(),
            O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0)
            return false;
        struct stat st { };
        // Checked on the open descriptor, not the path, so the file examined is the one written
        // to.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
            ::close(fd);
            return false;
        }
        // The mode given to open applies only to a new file. An existing one with 0644 has 0644 &
        // 077 = 044 and is cut back to 0600.
        if ((st.st_mode & 077) != 0)
            ::fchmod(fd, S_IRUSR | S_IWUSR);
        QFile file;
        // AutoCloseHandle passes the descriptor to QFile, which closes it on destruction; after a
        // failed open it is still ours to close.
        if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return false;
        }
        return file.write(bytes) == bytes.size();
    } catch (...) {
        return false;
    }
}

void AppendErrorLog(const QString &message)
{
    try {
        const QString line
            = ErrorLogLine(QDateTime::currentDateTime(), ScrubLiterals(ScrubSecrets(message)), errorLogModuleText());
        // The module text joins the line after the first scrub, so a caption holding "pwd=abc" is
        // blanked only by this second one.
        AppendOwnerOnlyFile(ErrorLogPath(), ScrubSecrets(line).toUtf8() + "\r\n");
    } catch (...) {
        // Logging never raises.
    }
}

} // namespace talvo
