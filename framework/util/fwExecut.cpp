#include "framework/util/fwExecut.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>

#include <sys/resource.h>

#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwException.h"
#include "framework/util/fwServices.h"

namespace talvo {
namespace {

// The desktop when none is installed.
TfwDesktop *realDesktop()
{
    static TfwDesktop desktop;
    return &desktop;
}

constexpr int kShellOk = 42;
constexpr int kNoAssociation = 31;

// The arrow-with-hourglass cursor while the shell works, when there is a screen.
class BusyCursor {
public:
    BusyCursor()
        : m_active(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        if (m_active)
            QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    }
    ~BusyCursor()
    {
        if (m_active)
            QGuiApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    bool m_active;
};

// The kinds of file the desktop is asked to open: what the program writes and
// opens itself (PDF, workbooks, text and CSV, XML) and what records link to
// (office documents and pictures). Any other kind is refused, whatever the
// desktop would do with it: launchers, installers and programs above all.
bool isDocumentSuffix(const QString &suffix)
{
    static const QSet<QString> kDocumentSuffixes {QStringLiteral("pdf"), QStringLiteral("xls"), QStringLiteral("xlsx"),
        QStringLiteral("ods"), QStringLiteral("csv"), QStringLiteral("txt"), QStringLiteral("log"),
        QStringLiteral("rtf"), QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("odt"),
        QStringLiteral("ppt"), QStringLiteral("pptx"), QStringLiteral("odp"), QStringLiteral("xml"),
        QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("gif"),
        QStringLiteral("bmp"), QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("webp")};
    return kDocumentSuffixes.contains(suffix.toLower());
}

// A file of a document kind whose content is no program: a desktop may
// look at the content, so a script or launcher under a document's name is
// refused too.
bool isOpenableDocument(const QFileInfo &info)
{
    static const char *const kProgramTypes[] = {
        "application/x-executable",
        "application/x-pie-executable",
        "application/x-sharedlib",
        "application/x-shellscript",
        "application/x-desktop",
        "application/x-ms-dos-executable",
        "application/x-msdownload",
        "application/vnd.microsoft.portable-executable",
        "application/x-msi",
        "application/x-ms-shortcut",
        "application/x-bat",
        "application/java-archive",
        "application/x-java-archive",
        "application/x-java-jnlp-file",
        "application/x-perl",
        "text/x-python",
        "text/x-python3",
        "application/x-ruby",
        "application/x-csh",
        "application/javascript",
        "application/x-appimage",
        "application/vnd.appimage",
        "application/x-deb",
        "application/vnd.debian.binary-package",
        "application/x-rpm",
    };
    if (!isDocumentSuffix(info.suffix()))
        return false;
    const QMimeType content = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchContent);
    for (const char *t : kProgramTypes) {
        if (content.inherits(QLatin1String(t)))
            return false;
    }
    // An executable file of no known document type is a program.
    return !(info.isExecutable() && (content.isDefault() || content.inherits(QStringLiteral("text/plain"))));
}

// The shell's code of a file that is not there: the file, or its folder, is missing.
int missingFileCode(const QFileInfo &info)
{
    return QFileInfo(info.absolutePath()).isDir() ? 2 : 3;
}

// The end of every shell error message: the code's text and the code.
QString statusText(int code)
{
    return ShellErrorText(code) + QLatin1String(" Status (") + QString::number(code) + QLatin1Char(')');
}

bool isWebScheme(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp")
        || scheme == QLatin1String("mailto");
}

QString encodePart(const QString &text, const QByteArray &keep = QByteArray())
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, keep));
}

QStringList recipients(const QString &text)
{
    QStringList list;
    for (const QString &r : text.split(QLatin1Char(';'))) {
        if (!r.trimmed().isEmpty())
            list << r.trimmed();
    }
    return list;
}

// The subject xdg-email is given: an empty one is the attachment's name.
QString mailSubject(const QString &subject, const QString &attachment)
{
    const QString text = subject.trimmed();
    if (text.isEmpty() && !attachment.trimmed().isEmpty())
        return QFileInfo(attachment.trimmed()).completeBaseName();
    return text;
}

// Why a message is not handed to the mail program, empty when it may be.
// The program's handler of mail links decodes what we encode, so every
// recipient must be a plain address and the subject one line of text.
QString mailRefusal(const QStringList &addressLists, const QString &subject)
{
    for (const QString &list : addressLists) {
        for (const QString &r : recipients(list)) {
            if (!IsPlainEMailAddress(r))
                return QStringLiteral("No se prepara el correo: \"") + r
                    + QStringLiteral("\" no es una dirección de correo válida (una sola dirección, sin comillas,"
                                     " comas, puntos y comas, ángulos ni espacios).");
        }
    }
    const bool control = std::any_of(subject.cbegin(), subject.cend(), [](QChar c) {
        return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
            || c.category() == QChar::Separator_Paragraph;
    });
    if (control)
        return QStringLiteral("No se prepara el correo: el asunto no puede contener saltos de línea ni otros"
                              " caracteres de control.");
    return QString();
}

// Opens what the target names; the shell's code.
int openTarget(const QString &target)
{
    const QString trimmed = target.trimmed();
    if (trimmed.isEmpty())
        return 2;
    const QUrl url(trimmed, QUrl::StrictMode);
    QString path = trimmed;
    // A one-letter scheme is a drive letter of a path.
    if (url.isValid() && url.scheme().size() > 1) {
        const QString scheme = url.scheme().toLower();
        // A stored mail link is one or more plain addresses, nothing more.
        if (scheme == QLatin1String("mailto")
            && (url.hasQuery() || url.hasFragment()
                || !mailRefusal({url.path().replace(u',', u';')}, QString()).isEmpty()))
            return kNoAssociation;
        if (isWebScheme(scheme))
            return Desktop()->OpenUrl(url) ? kShellOk : kNoAssociation;
        if (scheme != QLatin1String("file"))
            return kNoAssociation;
        path = url.toLocalFile();
    }
    const QFileInfo info(path);
    if (!info.exists())
        return missingFileCode(info);
    if (!info.isDir() && !isOpenableDocument(info))
        return kNoAssociation;
    return Desktop()->OpenUrl(QUrl::fromLocalFile(info.absoluteFilePath())) ? kShellOk : kNoAssociation;
}

} // namespace

// ---------------------------------------------------------------------------
// Desktop

TfwDesktop::~TfwDesktop() = default;

bool TfwDesktop::OpenUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

bool TfwDesktop::StartDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

void TfwDesktop::ShowError(const QString &text)
{
    qWarning().noquote() << text;
}

void TfwDesktop::ShowNotice(const QString &text)
{
    qInfo().noquote() << text;
}

bool TfwDesktop::Confirm(const QString &)
{
    return false;
}

std::optional<QString> TfwDesktop::ChooseFileToOpen(const QString &, const QString &, const QString &)
{
    return std::nullopt;
}

TfwDesktop *Desktop()
{
    TfwDesktop *desktop = Service(&TfwServices::desktop);
    return desktop ? desktop : realDesktop();
}

TfwDesktop *SetDesktop(TfwDesktop *desktop)
{
    TfwDesktop *previous
        = ReplaceService(&TfwServices::desktop, desktop == realDesktop() ? nullptr : desktop, "Desktop");
    return previous ? previous : realDesktop();
}

QString DefaultWebAddress()
{
    return Service(&TfwServices::defaultWebAddress);
}

void SetDefaultWebAddress(const QString &address)
{
    ReplaceService(&TfwServices::defaultWebAddress, address, "DefaultWebAddress");
}

QString MapSearchUrlTemplate(TfwMapService service)
{
    return Service(&TfwServices::mapSearchUrlTemplates)[service == msMaporama ? 1 : 0];
}

void SetMapSearchUrlTemplate(TfwMapService service, const QString &urlTemplate)
{
    std::array<QString, 2> templates = Service(&TfwServices::mapSearchUrlTemplates);
    templates[service == msMaporama ? 1 : 0] = urlTemplate;
    ReplaceService(&TfwServices::mapSearchUrlTemplates, templates, "MapSearchUrlTemplate");
}

QString MapSearchAddress(TfwMapService service, const QString &town, const QString &postalCode)
{
    QString value;
    if (service == msMaporama)
        value = QLatin1String("&CITYNAME=") + encodePart(town) + QLatin1String("&ZIPCODE=") + encodePart(postalCode);
    else
        value = encodePart(postalCode + QLatin1String(", ") + town);
    QString address = MapSearchUrlTemplate(service);
    return address.replace(QLatin1String("%s"), value);
}

// ---------------------------------------------------------------------------
// Shell

QString ShellErrorText(int code)
{
    switch (code) {
    case 0:
        return QStringLiteral("System was out of memory, executable file was corrupt, or relocations were invalid.");
    case 2:
        return QStringLiteral("File was not found.");
    case 3:
        return QStringLiteral("Path was not found.");
    case 5:
        return QStringLiteral("Attempt was made to dynamically link to a task, or there was a sharing or "
                              "network-protection error.");
    case 6:
        return QStringLiteral("Library required separate data segments for each task.");
    case 8:
        return QStringLiteral("There was insufficient memory to start the application.");
    case 10:
        return QStringLiteral("Windows version was incorrect.");
    case 11:
        return QStringLiteral("Executable file was invalid. Either it was not a Windows application or there was an "
                              "error in the .EXE image.");
    case 12:
        return QStringLiteral("Application was designed for a different operating system.");
    case 13:
        return QStringLiteral("Application was designed for MS-DOS 4.0.");
    case 14:
        return QStringLiteral("Type of executable file was unknown.");
    case 15:
        return QStringLiteral("Attempt was made to load a real-mode application (developed for an earlier version of "
                              "Windows).");
    case 16:
        return QStringLiteral("Attempt was made to load a second instance of an executable file containing multiple "
                              "data segments that were not marked read-only.");
    case 19:
        return QStringLiteral("Attempt was made to load a compressed executable file. The file must be decompressed "
                              "before it can be loaded.");
    case 20:
        return QStringLiteral("Dynamic-link library (DLL) file was invalid. One of the DLLs required to run this "
                              "application was corrupt.");
    case 21:
        return QStringLiteral("Application requires Windows 32-bit extensions.");
    case 31:
        return QStringLiteral("No association for specified file.");
    default:
        return QStringLiteral("Unknow Error Description");
    }
}

int ShellOpen(const QString &, const QString &fileName, const QString &parameters, const QString &, int, bool showError)
{
    int code;
    {
        BusyCursor cursor;
        code = openTarget(fileName);
    }
    if (code >= 0 && code <= 32 && showError) {
        Desktop()->ShowError(fileName + QLatin1Char(' ') + parameters + QLatin1String(": ") + statusText(code));
    }
    return code;
}

QString NoProgramForFileText(const QString &fileName)
{
    return QStringLiteral("El archivo se ha guardado en:\n") + QDir::toNativeSeparators(fileName)
        + QStringLiteral("\n\nNo hay ningún programa asociado para abrir este tipo de archivo.");
}

void OpenWrittenFile(const QString &fileName)
{
    const int code = ShellOpen(QStringLiteral("Open"), fileName, QString(), QString(), 1, false);
    if (code == kNoAssociation)
        Desktop()->ShowNotice(NoProgramForFileText(fileName));
    else if (code >= 0 && code <= 32)
        Desktop()->ShowError(fileName + QLatin1String(": ") + statusText(code));
}

void OpenByKind(int kind, const QString &target)
{
    if (target.isEmpty())
        return;
    switch (kind) {
    case lkDocument:
        ShellOpen(QStringLiteral("Open"), target, QString(), QString(), 1, true);
        break;
    case lkMail:
        OpenMailTo(target);
        break;
    case lkWeb:
        OpenWebAddress(target);
        break;
    default:
        break;
    }
}

void OpenWebAddress(const QString &address)
{
    QString url = address.trimmed();
    if (url.isEmpty())
        url = DefaultWebAddress();
    else if (url.startsWith(QLatin1String("www"), Qt::CaseInsensitive))
        url = QLatin1String("http://") + url;
    else if (!url.startsWith(QLatin1String("http"), Qt::CaseInsensitive))
        url = QLatin1String("http://www.") + url;
    // Only web addresses leave here: anything that does not read as one is refused.
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        Desktop()->ShowError(url + QLatin1String(" : ") + statusText(kNoAssociation));
        return;
    }
    ShellOpen(QStringLiteral("Open"), parsed.toString(QUrl::FullyEncoded), QString(), QString(), 5, true);
}

QString MailToLink(const QString &address, const QString &subject, const QString &body, const QString &bcc)
{
    // Every part is encoded, so an address cannot add headers or attachments.
    QStringList to;
    for (const QString &r : recipients(address))
        to << encodePart(r, "@+");
    QString link = QLatin1String("mailto:") + to.join(QLatin1Char(','));
    QStringList query;
    if (!subject.isEmpty() && !body.isEmpty())
        query << QLatin1String("subject=") + encodePart(subject) << QLatin1String("body=") + encodePart(body);
    QStringList blind;
    for (const QString &r : recipients(bcc))
        blind << encodePart(r, "@+");
    if (!blind.isEmpty())
        query << QLatin1String("bcc=") + blind.join(QLatin1Char(','));
    if (!query.isEmpty())
        link += QLatin1Char('?') + query.join(QLatin1Char('&'));
    return link;
}

void OpenMailTo(const QString &address, const QString &subject, const QString &body)
{
    if (const QString refusal = mailRefusal({address}, subject); !refusal.isEmpty()) {
        Desktop()->ShowError(refusal);
        return;
    }
    const QString link = MailToLink(address, subject, body);
    int code = kShellOk;
    {
        BusyCursor cursor;
        if (!Desktop()->OpenUrl(QUrl(link, QUrl::StrictMode)))
            code = kNoAssociation;
    }
    if (code != kShellOk)
        Desktop()->ShowError(link + QLatin1String(" : ") + statusText(code));
}

QStringList SendMailArguments(const QString &to, const QString &cc, const QString &subject, const QString &body,
    const QString &attachment, const QString &bcc)
{
    const QString attach = attachment.trimmed();
    const QString subjectText = mailSubject(subject, attachment);
    // Values follow their option, and the recipients travel inside one
    // mailto: link, so no text of a record can be read as an option.
    QStringList args {QStringLiteral("--utf8")};
    for (const QString &r : recipients(cc))
        args << QStringLiteral("--cc") << r;
    for (const QString &r : recipients(bcc))
        args << QStringLiteral("--bcc") << r;
    if (!subjectText.isEmpty())
        args << QStringLiteral("--subject") << subjectText;
    if (!body.trimmed().isEmpty())
        args << QStringLiteral("--body") << body;
    if (!attach.isEmpty())
        args << QStringLiteral("--attach") << QFileInfo(attach).absoluteFilePath();
    QStringList encoded;
    for (const QString &r : recipients(to))
        encoded << encodePart(r, "@+");
    args << QLatin1String("mailto:") + encoded.join(QLatin1Char(','));
    return args;
}

void SendMail(bool useOutlook, const QString &to, const QString &cc, const QString &subject, const QString &body,
    const QString &attachment, const QString &bcc)
{
    if (const QString refusal = mailRefusal({to, cc, bcc}, mailSubject(subject, attachment)); !refusal.isEmpty())
        throw EfwException(refusal);
    const QStringList args = SendMailArguments(to, cc, subject, body, attachment, bcc);
    if (Desktop()->StartDetached(QStringLiteral("xdg-email"), args))
        return;
    const QString detail = QStringLiteral("no se pudo iniciar xdg-email");
    if (useOutlook)
        throw EfwException(
            QStringLiteral("Error llamando a su gestor de correo Outlook (Si tiene otro gestor de correo "
                           "que no sea Outlook puede ir a Sistema/Usuaris y establecer para su usuario "
                           "otro gestor). Detalle Error=")
            + detail);
    throw EfwException(QStringLiteral("Error llamando a su gestor de correo por defecto. NOTA: Via MAPI Solo son "
                                      "compatibles los clientes de 32 bits  (Si tiene instalado Outlook de 32 o 64 "
                                      "bits en su ordenador puede ir a Sistema/Usuarios y establecer en su usuario "
                                      "que utilice el gestor \"Microsoft Outlook\"). Detalle Error=")
        + detail);
}

QString GetMyDocumentsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        throw EfwException(QStringLiteral("Could not find MyDocuments folder location."));
    // Where it cannot be made, the writer that uses it says why.
    QDir().mkpath(folder);
    return folder;
}

QString FileDialogStartPath(const QString &fileName)
{
    const QString name = fileName.trimmed();
    if (!name.isEmpty() && QDir::isAbsolutePath(name))
        return name;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return name.isEmpty() ? folder : QDir(folder).filePath(name);
}

bool SelectFileToOpen(QString &fileName, const QString &defaultExt, const QString &filter)
{
    const auto chosen = Desktop()->ChooseFileToOpen(fileName, defaultExt, filter);
    if (!chosen)
        return false;
    fileName = *chosen;
    return true;
}

void DeleteFolder(const QString &folder, bool confirm)
{
    const QFileInfo info(folder.trimmed());
    if (folder.trimmed().isEmpty() || !info.isDir())
        return;
    const QString path = info.canonicalFilePath();
    // Never the root or the user's own folder, whatever a caller passes.
    if (path == QDir::rootPath() || path == QDir::homePath())
        return;
    if (confirm
        && !Desktop()->Confirm(QStringLiteral("¿Desea borrar la carpeta \"%1\" y todo su contenido?").arg(path)))
        return;
    QDir(path).removeRecursively();
}

// ---------------------------------------------------------------------------
// TfwExecute

QStringList TfwExecute::Arguments() const
{
    return QProcess::splitCommand(Parameters);
}

bool TfwExecute::fail(int code)
{
    LastError = code;
    if (OnError)
        OnError(this);
    return false;
}

bool TfwExecute::Execute()
{
    QProcess process;
    process.setProgram(FileName);
    process.setArguments(Arguments());
    const int niceness = Priority == 1 ? 19 : Priority == 2 ? -10 : Priority == 3 ? -20 : 0;
    if (niceness != 0)
        process.setChildProcessModifier([niceness] { (void)::setpriority(PRIO_PROCESS, 0, niceness); });

    bool started;
    if (!Wait) {
        qint64 pid = 0;
        started = !FileName.trimmed().isEmpty() && process.startDetached(&pid);
        if (started)
            ProcessId = pid;
    } else {
        if (!FileName.trimmed().isEmpty())
            process.start();
        started = process.waitForStarted(-1);
    }
    if (!started) {
        if (UseAssociation) {
            const int code = ShellOpen(QStringLiteral("Open"), FileName, Parameters, QString(), ShowMode, false);
            if (code > 32)
                return true;
            return fail(code);
        }
        const QFileInfo info(FileName);
        if (FileName.contains(QLatin1Char('/')))
            return fail(!info.exists() ? missingFileCode(info) : 5);
        return fail(QStandardPaths::findExecutable(FileName).isEmpty() ? 2 : 5);
    }
    if (!Wait)
        return true;

    ProcessId = process.processId();
    Running = true;
    if (WaitWithoutMessages) {
        process.waitForFinished(-1);
    } else {
        // Window messages keep being served; a request to quit the program
        // ends this loop too.
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        if (process.state() != QProcess::NotRunning)
            loop.exec();
    }
    Running = false;
    if (process.state() == QProcess::NotRunning)
        ExitCode = process.exitCode();
    return true;
}

void TfwExecute::ShowError()
{
    Desktop()->ShowError(FileName + QLatin1String(": ") + statusText(LastError));
}

} // namespace talvo
