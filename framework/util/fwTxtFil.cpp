/*
 * Reads and writes text files line by line, with TextLine as the exchange point between the file
 * and the caller. Open() for reading already loads the first line, so a caller loops while Eof()
 * is false, uses TextLine and calls Next(); for writing it fills TextLine and calls Post().
 * Failures are turned from errno into the I/O codes and Spanish texts below, then thrown through
 * RaiseError(), where a derived class can substitute its own exception. A separate function splits
 * a delimited line into fields.
 */
#include "framework/util/fwTxtFil.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "framework/util/fwServices.h"
#include "platform/core/PrivateFile.h"
#include "platform/dataset/core/DatabaseError.h"

namespace talvo {
namespace {

bool askYes(const QString &question)
{
    // Service() returns a copy and releases its lock, so the question can stay open without
    // blocking other readers of the services. With no hook installed the answer is No.
    const TfwCustomTextFile::ConfirmFunction confirm = Service(&TfwServices::textFileConfirm);
    return confirm && confirm(question);
}

QString systemMessage(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

} // namespace

QString IOErrorText(int code)
{
    switch (code) {
    case 2:
        return QStringLiteral("Fichero no encontrado");
    case 3:
        return QStringLiteral("Nombre fichero incorrecto");
    case 4:
        return QStringLiteral("Demasiados ficheros abiertos");
    case 5:
        return QStringLiteral("Acceso denegado");
    case 19:
        return QStringLiteral("Disco protegido contra escritura");
    case 21:
        return QStringLiteral("Unidad de disco no preparada");
    case 32:
        return QStringLiteral("Fichero Ocupado");
    case 100:
        return QStringLiteral("Fin del fichero (EOF)");
    case 101:
        return QStringLiteral("Disco Lleno");
    case 102:
        return QStringLiteral("Fichero no asignado");
    case 103:
        return QStringLiteral("Fichero no abierto");
    case 104:
        return QStringLiteral("Fichero no abierto para lectura");
    case 105:
        return QStringLiteral("Fichero no abierto para escritura");
    case 106:
        return QStringLiteral("Entrada(Input) Incorrecta");
    case 161:
        return QStringLiteral("Nombre fichero es Nulo");
    default:
        return QStringLiteral("?");
    }
}

// Several errno values share one code: EACCES, EPERM and EISDIR all become 5, so a folder given as
// a file reads "Acceso denegado".
int IOErrorCodeFromErrno(int err)
{
    switch (err) {
    case ENOENT:
        return ioFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return ioPathNotFound;
    case EMFILE:
    case ENFILE:
        return ioTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
        return ioAccessDenied;
    case EROFS:
        return ioWriteProtected;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
        return ioDriveNotReady;
    case EBUSY:
    case ETXTBSY:
        return ioSharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ioDiskFull;
    default:
        return err;
    }
}

QString IOErrorMessage(int code, const QString &fileName, const QString &systemMessage)
{
    return IOErrorText(code) + QLatin1String(".\nArchivo: ") + fileName + QLatin1String("\n\n(Mensaje Sistema: ")
        + systemMessage + QLatin1Char(')');
}

TfwCustomTextFile::TfwCustomTextFile() = default;

// Closes the handle directly instead of calling Close(), which can throw and must not do so from a
// destructor.
TfwCustomTextFile::~TfwCustomTextFile()
{
    if (m_file)
        std::fclose(m_file);
}

// The hook is shared by the whole process, not kept per file object.
void TfwCustomTextFile::SetConfirmFunction(ConfirmFunction confirm)
{
    ReplaceService(&TfwServices::textFileConfirm, std::move(confirm), "TextFileConfirm");
}

bool TfwCustomTextFile::Exists() const
{
    return !FileName.isEmpty() && QFileInfo(FileName).isFile();
}

void TfwCustomTextFile::ClearLine()
{
    TextLine.clear();
}

void TfwCustomTextFile::NewLine()
{
    ClearLine();
}

void TfwCustomTextFile::ThrowError(const QString &message) const
{
    throw EfwTextFileError(message);
}

void TfwCustomTextFile::RaiseError(const QString &message) const
{
    ThrowError(message);
    // Reached only if an override of ThrowError() returns; it keeps the [[noreturn]] promise that
    // callers rely on.
    throw EfwTextFileError(message);
}

void TfwCustomTextFile::RaiseIOError(int code, const QString &systemMessage) const
{
    RaiseError(IOErrorMessage(code, FileName, systemMessage));
}

void TfwCustomTextFile::lineError(int code, const QString &systemMessage) const
{
    // With translation off, the error leaves as EInOutError carrying its code, without the file
    // name and without passing through ThrowError().
    if (m_translateLineErrors)
        RaiseIOError(code, systemMessage);
    throw EInOutError(code, systemMessage);
}

void TfwCustomTextFile::openFile(const char *mode)
{
    errno = 0;
    if (mode[0] == 'r') {
        m_file = std::fopen(QFile::encodeName(FileName).constData(), mode);
    } else {
        // What the program writes (bank files, declarations, exports) is the
        // owner's to read only.
        const int fd
            = openPrivateFileDescriptor(FileName, mode[0] == 'a' ? PrivateWrite::Append : PrivateWrite::Truncate);
        m_file = fd < 0 ? nullptr : ::fdopen(fd, mode);
        if (fd >= 0 && !m_file) {
            // close() may change errno, so the reason fdopen() failed is saved and put back for
            // the report below.
            const int err = errno;
            ::close(fd);
            errno = err;
        }
    }
    if (!m_file) {
        const int err = errno;
        RaiseIOError(IOErrorCodeFromErrno(err), systemMessage(err));
    }
}

void TfwCustomTextFile::Open()
{
    if (Active())
        return;
    if (FileName.trimmed().isEmpty())
        RaiseError(QStringLiteral("No se ha especificado ningún nombre de fichero para abrir."));
    // The encoding is checked before the file is touched; otherwise an unknown name in rewrite
    // mode would be noticed only after the old content had been cut.
    if (!QStringEncoder(Encoding.toLatin1().constData()).isValid())
        RaiseError(QStringLiteral("Codificación de texto desconocida: ") + Encoding);
    m_eof = true;
    switch (Mode) {
    case fmRewrite:
        // The question must come before openFile(), which truncates. Any answer but Yes leaves the
        // file as it was and throws Abort.
        if (m_askBeforeRewrite && ConfirmOverwrite && Exists()
            && !askYes(FileName + QStringLiteral(" ya existe. ¿Desea reemplazarlo?")))
            throw dataset::Abort();
        openFile("wb");
        break;
    case fmAppend:
        openFile("ab");
        break;
    default:
        openFile("rb");
        m_lineNo = 0;
        try {
            Next();
        } catch (...) {
            // A file that opens but cannot be read (a folder) is not left open.
            std::fclose(m_file);
            m_file = nullptr;
            m_eof = true;
            throw;
        }
        return;
    }
    m_lineNo = 0;
    ClearLine();
}

// Returns false both at the end of the file and on an error; only an error sets *errorCode, so the
// caller must start it at 0.
bool TfwCustomTextFile::readLine(QString *line, int *errorCode, QString *message)
{
    char *buffer = nullptr;
    size_t size = 0;
    errno = 0;
    const ssize_t n = ::getline(&buffer, &size, m_file);
    const int err = errno;
    if (n < 0) {
        // getline() may have allocated the buffer even when it fails, so it is freed on this path
        // too.
        std::free(buffer);
        if (std::ferror(m_file)) {
            // Reading a file opened for writing fails with EBADF.
            *errorCode = err == EBADF ? int(ioNotOpenForInput) : IOErrorCodeFromErrno(err);
            *message = systemMessage(err);
            std::clearerr(m_file);
        }
        return false;
    }
    qsizetype len = n;
    // The bytes "abc", CR, LF arrive as length 5 and are cut to 3. A last line without LF is taken
    // as it stands.
    if (len > 0 && buffer[len - 1] == '\n')
        --len;
    if (len > 0 && buffer[len - 1] == '\r')
        --len;
    QStringDecoder decoder(Encoding.toLatin1().constData());
    *line = decoder.decode(QByteArrayView(buffer, len));
    std::free(buffer);
    return true;
}

void TfwCustomTextFile::Next()
{
    if (!m_file) {
        if (m_translateLineErrors)
            RaiseIOError(ioFileNotOpen, systemMessage(EBADF));
        throw EInOutError(ioFileNotOpen, IOErrorText(ioFileNotOpen));
    }
    QString line;
    int code = 0;
    QString message;
    if (!readLine(&line, &code, &message)) {
        // A zero code means the plain end of the file. TextLine then keeps the last line read and
        // AfterReadLine() is not called.
        if (code != 0)
            lineError(code, message);
        m_eof = true;
        return;
    }
    m_eof = false;
    TextLine = line;
    // Runs before the count goes up, so inside the hook LineNo() is still the number of lines read
    // earlier.
    AfterReadLine();
    ++m_lineNo;
}

void TfwCustomTextFile::Post()
{
    // The hook may still change TextLine, so it has to run before the text is encoded.
    BeforeWriteLine();
    int code = 0;
    QString message;
    if (!m_file) {
        code = ioFileNotOpen;
        message = systemMessage(EBADF);
    } else {
        QStringEncoder encoder(Encoding.toLatin1().constData());
        QByteArray bytes = encoder.encode(TextLine);
        bytes += "\r\n";
        errno = 0;
        // Flushing after each line makes a full disk show up at the line that met it, and not only
        // at Close().
        if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_file) != size_t(bytes.size())
            || std::fflush(m_file) != 0) {
            const int err = errno;
            code = err == EBADF ? int(ioNotOpenForOutput) : IOErrorCodeFromErrno(err);
            message = systemMessage(err);
            std::clearerr(m_file);
        }
    }
    if (code != 0)
        lineError(code, message);
    // Reached only after a successful write, since lineError() does not return.
    ++m_lineNo;
}

void TfwCustomTextFile::CheckReadable() const
{
    if (!Active())
        RaiseError(FileName + QLatin1String(": ") + QLatin1String("File not Open"));
    if (Mode != fmRead)
        RaiseError(FileName + QLatin1String(": ") + QLatin1String("Next not valid in write mode file"));
}

void TfwCustomTextFile::First()
{
    CheckReadable();
    if (m_lineNo > 1) {
        Close();
        Open();
    }
}

void TfwCustomTextFile::Last()
{
    CheckReadable();
    // Stops with Eof() true and TextLine still holding the final line.
    while (!m_eof)
        Next();
}

void TfwCustomTextFile::Close()
{
    if (!Active())
        return;
    // The object is reset before fclose(), so even when closing fails and throws it is inactive
    // and can be opened again.
    std::FILE *file = m_file;
    m_file = nullptr;
    m_lineNo = 0;
    m_eof = true;
    ClearLine();
    errno = 0;
    if (std::fclose(file) != 0) {
        const int err = errno;
        RaiseIOError(IOErrorCodeFromErrno(err), systemMessage(err));
    }
}

// Walks the text once with a small state machine and adds to the list without clearing it. With
// ";" as separator, a;"b;c";d gives a, b;c and d.
void SplitDelimitedLine(const QString &text, QStringList &list, QChar separator)
{
    enum State { FieldStart, Unquoted, Quoted, AfterQuote } state = FieldStart;
    const QChar quote = QLatin1Char('"');
    QString field;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        switch (state) {
        case FieldStart:
            if (c == quote) {
                state = Quoted;
            } else if (c == separator) {
                list << QString();
            } else {
                field += c;
                state = Unquoted;
            }
            break;
        case Unquoted:
            if (c == separator) {
                list << field;
                field.clear();
                state = FieldStart;
            } else {
                field += c;
            }
            break;
        case Quoted:
            if (c != quote) {
                field += c;
            } else if (i + 1 >= n) {
                list << field;
                field.clear();
                // Returns at once, since the check after the loop would otherwise add one more,
                // empty field.
                return;
            } else if (text[i + 1] == separator) {
                list << field;
                field.clear();
                ++i; // the separator closes the field
                state = FieldStart;
            } else {
                // A quote followed by something else may be the first of a doubled pair: "x""y"
                // comes here at the second quote, and the third one adds a single quote to the
                // field, giving x"y.
                state = AfterQuote;
            }
            break;
        case AfterQuote:
            if (c == quote) {
                field += quote;
                state = Quoted;
            }
            break;
        }
    }
    // A last field still open is added here, even when its closing quote is missing. A separator
    // at the very end means one more empty field, so "a;b;" gives three; an empty text gives none.
    if (state != FieldStart)
        list << field;
    else if (n > 0 && text[n - 1] == separator)
        list << QString();
}

} // namespace talvo
