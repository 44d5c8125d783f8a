#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QUrl;

namespace talvo {

// The desktop the shell functions talk to. The program uses the real one
// (QDesktopServices, detached processes); the window layer replaces ShowError
// and Confirm with its message boxes; tests install a fake and look at what
// would have been launched.
class TfwDesktop {
public:
    virtual ~TfwDesktop();
    // Opens a document, folder, web or mail address with the user's program.
    virtual bool OpenUrl(const QUrl &url);
    // Starts a program with an argument list (no shell in between).
    virtual bool StartDetached(const QString &program, const QStringList &arguments);
    virtual void ShowError(const QString &text);
    // A notice that is no error (the window layer shows an information box).
    virtual void ShowNotice(const QString &text);
    virtual bool Confirm(const QString &text);
    // The file-open dialog; none when cancelled (and without a screen).
    virtual std::optional<QString> ChooseFileToOpen(
        const QString &fileName, const QString &defaultExt, const QString &filter);
};

TfwDesktop *Desktop();
// Installs a desktop (null: the real one) and returns the previous one.
TfwDesktop *SetDesktop(TfwDesktop *desktop);

// Installation settings: the address opened for an empty web link, and the
// map-search address templates (one "%s" each).
QString DefaultWebAddress();
void SetDefaultWebAddress(const QString &address);
enum TfwMapService { msGoogleMaps = 0, msMaporama = 1 };
QString MapSearchUrlTemplate(TfwMapService service);
void SetMapSearchUrlTemplate(TfwMapService service, const QString &urlTemplate);
// The search address of the map window for a town and postal code (the
// values are percent-encoded into the template).
QString MapSearchAddress(TfwMapService service, const QString &town, const QString &postalCode);

// Link kinds of OpenByKind.
enum TfwLinkKind { lkDocument = 1, lkMail = 2, lkWeb = 3 };

// Opens a document, folder or web address by its association. Only known
// document kinds are opened (PDF, spreadsheets and CSV, text, office
// documents, pictures, XML; a program's content under such a name is not):
// any other file is refused with code 31, so no program, script, launcher or
// installer is ever run. Returns the shell's code (above 32: success).
// Parameters, directory and show command are not passed on: a document is
// opened as it is.
int ShellOpen(const QString &verb, const QString &fileName, const QString &parameters, const QString &directory,
    int showCommand, bool showError);
QString ShellErrorText(int code);
// Opens a file the program has just written, for the user to look at. A file
// kind no program is associated with is no failure: the file stays written
// and the user is told so in one notice. Other failures are shown as errors.
void OpenWrittenFile(const QString &fileName);
// The notice of OpenWrittenFile when no program opens the file.
QString NoProgramForFileText(const QString &fileName);
void OpenByKind(int kind, const QString &target);
void OpenWebAddress(const QString &address);
// "mailto:" + the ";"-separated addresses, with every part percent-encoded.
// A recipient that is no plain address (IsPlainEMailAddress) or a subject
// with control characters is shown as an error and nothing is opened.
void OpenMailTo(const QString &address, const QString &subject = QString(), const QString &body = QString());
// The mail link OpenMailTo opens; `bcc` holds ";"-separated blind copies.
QString MailToLink(const QString &address, const QString &subject = QString(), const QString &body = QString(),
    const QString &bcc = QString());
// Prepares a message in the user's mail program for review (xdg-email);
// `to`, `cc` and `bcc` hold ";"-separated addresses. Raises EfwException,
// before anything starts, for a recipient that is no plain address or a
// subject with control characters.
void SendMail(bool useOutlook, const QString &to, const QString &cc, const QString &subject, const QString &body,
    const QString &attachment, const QString &bcc = QString());
// The xdg-email arguments SendMail passes.
QStringList SendMailArguments(const QString &to, const QString &cc, const QString &subject, const QString &body,
    const QString &attachment, const QString &bcc = QString());
// The user's documents folder (the desktop's, else ~/Documents), made when
// missing: a new account has none until something is saved there.
QString GetMyDocumentsFolder();
// Where a file dialog opens for `fileName`: a name without a folder (or
// none) in the user's documents folder, never the program's working folder;
// a full path as it is. Without a documents folder, the home folder.
QString FileDialogStartPath(const QString &fileName);
// The file-open dialog preset with the three; true and the chosen file on OK.
bool SelectFileToOpen(QString &fileName, const QString &defaultExt, const QString &filter);
// Deletes a folder and everything in it; asks first when confirm is on.
void DeleteFolder(const QString &folder, bool confirm);

// Runs a program with parameters and optionally waits for it.
class TfwExecute {
public:
    TfwExecute() = default;
    TfwExecute(const TfwExecute &) = delete;
    TfwExecute &operator=(const TfwExecute &) = delete;

    bool Wait = false;
    bool UseAssociation = false;
    unsigned char Priority = 0; // 0 normal, 1 idle, 2 high, 3 real-time
    int LastError = 0;
    bool Running = false;
    bool WaitWithoutMessages = false;
    std::function<void(TfwExecute *sender)> OnError;
    QString FileName; // at most 255 characters
    QString Parameters; // at most 255 characters; split like a command line, never run through a shell
    unsigned char ShowMode = 0;
    qint64 ProcessId = 0;
    int ExitCode = 0;

    bool Execute();
    void ShowError();
    // The argument list Parameters gives.
    QStringList Arguments() const;

private:
    bool fail(int code);
};

} // namespace talvo
