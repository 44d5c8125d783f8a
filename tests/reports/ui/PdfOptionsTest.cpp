#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "framework/data/fwDB.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwExecut.h"
#include "reports/ui/fwPDFOptions.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/DocumentOutput.h"
#include "shell/core/PasswordScrambler.h"
#include "tests/framework/data/SessionGuard.h"
#include "tests/framework/forms/ui/FormsDatabaseTest.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/DeferredSteps.h"

using namespace talvo;
using namespace talvo::reports;
using talvo::test::settle;

namespace {

const QString CertPassword = QStringLiteral("clave de la empresa ñ");
const QString CompanyName = QStringLiteral("Empresa de Pruebas");

// The mail program: records what would have been started.
class MailDesktop final : public TfwDesktop {
public:
    QList<QStringList> mails;
    // Reports success without starting anything. Calls for programs other than xdg-email are
    // answered the same way but leave no record.
    bool StartDetached(const QString &program, const QStringList &arguments) override
    {
        if (program == QLatin1String("xdg-email"))
            mails << arguments;
        return true;
    }
};

// "Tabla Texto Emails" as the PDF options open it: records its key and closes.
class TkvFxTextosEmail : public TfwModuleForm {
public:
    using TfwModuleForm::TfwModuleForm;
    // Static because the framework creates the form from its registered name and the tests hold no
    // pointer to it. SetUp clears the list, as it would otherwise carry keys from one test to the
    // next.
    static inline QStringList keys;

protected:
    void ModuleShown() override
    {
        keys << Link()->KeyValue.toString();
        // The zero timer puts the closing off until the event loop runs again, so ModuleShown can
        // return before the form goes away.
        QTimer::singleShot(0, this, [this] { CloseWithResult(mrOk); });
    }
};

// Runs `act` on the first shown window of class W once it is up (it is
// shown modally by the code under test).
// The step goes with the returned context.
template<class W> [[nodiscard]] talvo::test::DeferredContext whenShown(std::function<void(W *)> act)
{
    talvo::test::DeferredContext context = talvo::test::NewDeferredContext();
    // The timer is a child of the context, so dropping the context cancels the polling. Callers
    // must keep the returned value until the modal call has come back, hence the nodiscard.
    auto *timer = new QTimer(context.get());
    timer->setInterval(5);
    // Polling works while the caller is blocked, because the modal window runs its own event loop
    // and that loop delivers the ticks. `act` is captured by copy, as the parameter is gone by the
    // time the first tick arrives.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        for (QWidget *w : QApplication::allWidgets()) {
            auto *form = qobject_cast<W *>(w);
            if (form && form->isVisible()) {
                // Stopped before `act` runs: the step may open further windows that process
                // events, and another tick would then run it a second time on the same form.
                timer->stop();
                act(form);
                return;
            }
        }
    });
    timer->start();
    return context;
}

QByteArray fileBytes(const QString &name)
{
    QFile f(name);
    // A file that can't be opened gives an empty array, just as an empty file does.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A print window that asks for the PDF options of its document.
class TkvFxImprimir : public TfwModuleOptionsForm {
public:
    using TfwModuleOptionsForm::TfwModuleOptionsForm;
};

class PdfOptionsTest : public ::talvo::test::FormsDatabaseTest<PdfOptionsTest> {
protected:
    static void SetUpTestSuite()
    {
        // Registered under a name that differs from the class name. The button of the "TextoEmail"
        // node leads to this form, which the folder and mail texts test sees through the recorded
        // keys.
        RegisterModuleClass<TkvFxTextosEmail>(QStringLiteral("TkvGN046"));
        RegisterModuleClass<TkvFxImprimir>(QStringLiteral("TkvFxImprimir"));
        InstallDocumentOutputSources();
        OpenDatabase(QStringLiteral("reports_pdf_options"));
        // Kept for the whole suite, since the certificate lies in this folder and the tests sign
        // with it.
        s_certDir = new QTemporaryDir;
        s_certificate = testsupport::MakeTestCertificate(*s_certDir, CertPassword);
    }
    static void TearDownTestSuite()
    {
        delete s_certDir;
        s_certDir = nullptr;
        // This method hides the one of the base class, so the base's own cleanup has to be called
        // by name.
        FormsDatabaseTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a missing certificate is
        // reported here and not as a string of signing errors.
        ASSERT_FALSE(s_certificate.isEmpty()) << "openssl made no certificate";
        talvo::test::PointSessionAt(*s_db);
        m_conn = std::make_unique<TfwConnection>();
        m_conn->Open();
        m_previousConnection = Session().Connection();
        Session().SetConnection(m_conn.get());
        CurrentCompany = 1;
        CurrentCompanyName = CompanyName;
        // The database is shared by the suite. Emptying the table keeps mail texts stored by one
        // test from changing the wording or the row counts of another.
        s_db->exec(QStringLiteral("DELETE FROM TextoEmails"));
        setCompanyCertificate(s_certificate, CertPassword);
        OpenMainWindow(QSize(800, 600));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        // SetDesktop returns the desktop it replaces, which TearDown needs to put back.
        m_previousDesktop = SetDesktop(&desktop);
        TkvFxTextosEmail::keys.clear();
    }
    void TearDown() override
    {
        settle();
        CloseMainWindow();
        // `desktop` is a member of the fixture and dies with it, so the global must stop pointing
        // at it first. The session's connection is likewise restored before m_conn is destroyed.
        SetDesktop(m_previousDesktop);
        Session().SetConnection(m_previousConnection);
        m_conn.reset();
    }

    // Writes the company anew with just these two parameters, each as name=value. The password is
    // stored scrambled under CertificatePasswordKey. The failed signing test calls this again to
    // replace the good values from SetUp.
    void setCompanyCertificate(const QString &file, const QString &password)
    {
        talvo::test::FxMasterCompany company;
        company.name = CompanyName;
        company.parameters = {QStringLiteral("CertificadoDigital=") + file,
            QStringLiteral("CertificadoContrasenya=") + ScrambleText(password, CertificatePasswordKey())};
        talvo::test::writeCompany(*s_db, company);
    }
    QString makePdf(const QString &name)
    {
        const QString file = m_dir.filePath(name);
        QPdfWriter writer(file);
        QPainter painter(&writer);
        painter.drawText(QPointF(500, 1000), QStringLiteral("Albarán 7"));
        // Ending the painter finishes the document on disk. Without it the file would be complete
        // only when the writer goes out of scope.
        painter.end();
        return file;
    }
    int mailRows(const QString &where) const
    {
        QSqlQuery q(s_db->connection());
        q.exec(QStringLiteral("SELECT COUNT(*) FROM TextoEmails WHERE ") + where);
        // -1 marks a query that gave no row, for instance because of bad SQL, and so can't be
        // mistaken for a count of 0. `where` goes into the statement as it is.
        return q.next() ? q.value(0).toInt() : -1;
    }
    TkvFxImprimir *printWindow()
    {
        auto *form = static_cast<TkvFxImprimir *>(CreateModule(QStringLiteral("TkvFxImprimir")));
        form->SetButtonsKind(2);
        form->ShowModule();
        settle();
        return form;
    }
    TfwPDFOptionsEmailReport *reportMailWindow(const QString &settingsName)
    {
        // Built directly because the constructor takes the settings name, which CreateModule has
        // no argument for. finishCreate then does the remaining creation step and is given the
        // class name.
        auto *form = new TfwPDFOptionsEmailReport(nullptr, settingsName);
        detail::finishCreate(form, QStringLiteral("TfwPDFOptionsEmailReport"));
        m_reportWindows << form;
        return form;
    }
    static QVariant nodeValue(TfwModuleOptionsForm *form, const char *name)
    {
        // The node is used without a check, so `name` must exist in the sheet. FindNode is the
        // call for a node that may be absent.
        return form->DataSheet()->NodeByName(QLatin1String(name))->GetValue();
    }
    static void setNode(TfwModuleOptionsForm *form, const char *name, const QVariant &value)
    {
        form->DataSheet()->NodeByName(QLatin1String(name))->SetValue(value);
    }

    static inline QTemporaryDir *s_certDir = nullptr;
    static inline QString s_certificate;
    talvo::test::SessionGuard m_guard;
    QTemporaryDir m_dir;
    std::unique_ptr<TfwConnection> m_conn;
    TfwConnection *m_previousConnection = nullptr;
    TfwScriptedMessages messages;
    MailDesktop desktop;
    TfwDesktop *m_previousDesktop = nullptr;
    QList<QPointer<TfwModuleForm>> m_reportWindows;
};

// ---- "Generar PDF"

TEST_F(PdfOptionsTest, PdfOptionsStartFromTheDocumentsFolderAndKeepFolderAndSignPerCode)
{
    TkvFxImprimir *form = printWindow();
    form->EmailAddress = QStringLiteral("cliente@example.com");
    const QString documents = GetMyDocumentsFolder();
    // The step captures locals by reference, which is fine because AskPDFOptions doesn't return
    // until the window is closed. The context has to exist before that call, as nothing after it
    // runs while the window is open.
    const talvo::test::DeferredContext answering = whenShown<TfwPDFOptions>([&](TfwPDFOptions *options) {
        EXPECT_EQ(options->ModuleCaption(), QStringLiteral("Generar PDF"));
        EXPECT_EQ(nodeValue(options, "Carpeta").toString(), documents);
        EXPECT_FALSE(nodeValue(options, "Firmar").toBool());
        EXPECT_TRUE(nodeValue(options, "EnviarPorEmail").toBool());
        EXPECT_EQ(nodeValue(options, "DireccionEmail").toString(), QStringLiteral("cliente@example.com"));
        // Each value set here differs from the one just checked, so the form fields compared after
        // the call can't match by chance.
        setNode(options, "Carpeta", m_dir.path());
        setNode(options, "Firmar", true);
        setNode(options, "EnviarPorEmail", false);
        setNode(options, "DireccionEmail", QStringLiteral("otro@example.com"));
        options->btnOk()->click();
    });
    ASSERT_TRUE(form->AskPDFOptions(QStringLiteral("AlbaranV")));
    EXPECT_EQ(form->PDFSettingsName, QStringLiteral("AlbaranV"));
    EXPECT_EQ(form->DestinationFolder, m_dir.path());
    EXPECT_TRUE(form->SignDigitally);
    EXPECT_FALSE(form->SendByEmail);
    EXPECT_EQ(form->EmailAddress, QStringLiteral("otro@example.com"));

    // The same code shows the folder and sign flag again; send and address are
    // never kept. Another code keeps its own.
    struct Case {
        QString code;
        QString folder;
        // AlbaranV was confirmed above with the temporary folder and signing on, so it must show
        // both again. FacturaV is asked for the first time and must show the documents folder with
        // signing off.
        bool sign;
    } cases[] = {{QStringLiteral("AlbaranV"), m_dir.path(), true}, {QStringLiteral("FacturaV"), documents, false}};
    for (const Case &c : cases) {
        form->EmailAddress = QStringLiteral("cliente@example.com");
        // A new context for each round. The outer one is still alive, but its timer stopped when
        // it fired, so it doesn't answer these windows.
        const talvo::test::DeferredContext answering = whenShown<TfwPDFOptions>([&](TfwPDFOptions *options) {
            EXPECT_EQ(nodeValue(options, "Carpeta").toString(), c.folder) << c.code.toStdString();
            EXPECT_EQ(nodeValue(options, "Firmar").toBool(), c.sign) << c.code.toStdString();
            EXPECT_TRUE(nodeValue(options, "EnviarPorEmail").toBool());
            EXPECT_EQ(nodeValue(options, "DireccionEmail").toString(), QStringLiteral("cliente@example.com"));
            options->btnOk()->click();
        });
        ASSERT_TRUE(form->AskPDFOptions(c.code));
    }
}

TEST_F(PdfOptionsTest, CancelledPdfOptionsChangeNothing)
{
    TkvFxImprimir *form = printWindow();
    // A value that no dialog would propose, so any write to the field shows up.
    form->DestinationFolder = QStringLiteral("/antes");
    const talvo::test::DeferredContext answering = whenShown<TfwPDFOptions>([&](TfwPDFOptions *options) {
        setNode(options, "Carpeta", m_dir.path());
        setNode(options, "Firmar", true);
        options->btnCancel()->click();
    });
    EXPECT_FALSE(form->AskPDFOptions(QStringLiteral("PedidoV")));
    EXPECT_EQ(form->DestinationFolder, QStringLiteral("/antes"));
    EXPECT_FALSE(form->SignDigitally);
    // The sign flag is stored under the code followed by "Firmar". The window had it set to true
    // before the cancel, so reading true here would mean that it had been saved anyway.
    EXPECT_FALSE(form->ReadBool(QStringLiteral("PedidoVFirmar"), false));
}

TEST_F(PdfOptionsTest, FolderButtonAndMailTextsButtonOfThePdfOptions)
{
    TkvFxImprimir *form = printWindow();
    // Answers are used in order: the first PickFolder gets the cancel and the second gets the
    // folder.
    messages.answer({TfwScriptedMessages::cancel(), TfwScriptedMessages::file(m_dir.path())});
    const talvo::test::DeferredContext answering = whenShown<TfwPDFOptions>([&](TfwPDFOptions *options) {
        const QString before = nodeValue(options, "Carpeta").toString();
        options->PickFolder(); // cancelled
        EXPECT_EQ(nodeValue(options, "Carpeta").toString(), before);
        options->PickFolder();
        EXPECT_EQ(nodeValue(options, "Carpeta").toString(), m_dir.path());
        // Calls the node's button handler directly. The mail texts form it opens notes its key and
        // closes itself, so the step can go on to the OK button.
        options->DataSheet()->NodeByName(QStringLiteral("TextoEmail"))->OnButtonClick(nullptr);
        options->btnOk()->click();
    });
    ASSERT_TRUE(form->AskPDFOptions(QStringLiteral("PresupuestoV")));
    EXPECT_EQ(form->DestinationFolder, m_dir.path());
    // Comparing the whole list shows that the form opened exactly once, with the document code as
    // its key.
    EXPECT_EQ(TkvFxTextosEmail::keys, QStringList {QStringLiteral("PresupuestoV")});
}

TEST_F(PdfOptionsTest, DocumentMailIsPreparedForTheUser)
{
    TkvFxImprimir *form = printWindow();
    const QString pdf = makePdf(QStringLiteral("Albaran 7.pdf"));
    form->SendDocumentByEmail(QStringLiteral("AlbaranV"), QStringLiteral("Documento"), QStringLiteral("A-7"),
        QStringLiteral("Ingles"), pdf, QStringLiteral("cliente@example.com"));
    ASSERT_EQ(desktop.mails.size(), 1);
    // TextoEmails starts empty, so the wording doesn't come from rows stored earlier. AlbaranV
    // with "Ingles" gives "Waybill", followed by the number A-7 and the company name.
    EXPECT_EQ(desktop.mails.first(),
        SendMailArguments(QStringLiteral("cliente@example.com"), QString(),
            QStringLiteral("Waybill A-7 - Empresa de Pruebas"),
            QStringLiteral("Dear Customer, \r\n\r\nAttached to this email you will find our waybill number: A-7. "
                           "\r\n\r\nRegards."),
            pdf));
}

// ---- signing and "Enviar PDF"

TEST_F(PdfOptionsTest, ReportMailWindowSignsThenMailsWithThePlaceholderUnreplaced)
{
    const QString pdf = makePdf(QStringLiteral("informe.pdf"));
    TfwPDFOptionsEmailReport *form = reportMailWindow(QStringLiteral("TkvFxInforme"));
    EXPECT_EQ(form->ModuleCaption(), QStringLiteral("Enviar PDF"));
    // This window exists to send mail, so it has no switch for it.
    EXPECT_EQ(form->DataSheet()->FindNode(QStringLiteral("EnviarPorEmail")), nullptr);
    form->PDFFileName = pdf;
    form->Language = QStringLiteral("Català");
    form->DefaultSubject = QStringLiteral("Listado");
    setNode(form, "Firmar", true);
    form->ShowModule();
    settle();
    form->btnOk()->click();
    settle();
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.texts().join(u'\n').toStdString();
    // The tool reads the same path that was handed to the window: signing replaces the file in
    // place, and the mail below attaches that signed file.
    const QString sig = testsupport::runTool(QStringLiteral("pdfsig"), {pdf});
    EXPECT_TRUE(sig.contains(QStringLiteral("Signature is Valid."))) << sig.toStdString();
    ASSERT_EQ(desktop.mails.size(), 1);
    // No document number is given here, so the text ends in "document " with nothing after it. The
    // subject comes from the Catalan mail text and not from DefaultSubject.
    EXPECT_EQ(desktop.mails.first(),
        SendMailArguments(QString(), QString(), QStringLiteral("Document - Empresa de Pruebas"),
            QStringLiteral("Benvolguts, \r\n\r\nAdjunta a aquest correu trobareu el nostre document "
                           "\r\n\r\nSalutacions."),
            pdf));
    // SetUp emptied the table, so these three rows were added during this test.
    EXPECT_EQ(mailRows(QStringLiteral("Documento = 'TkvFxInforme'")), 3);

    // The sign flag is kept for the user under the window class.
    TfwPDFOptionsEmailReport *again = reportMailWindow(QStringLiteral("TkvFxInforme"));
    // `again` is a new object, so a true value can only come from the stored setting. The next
    // check uses another settings name and must still read false.
    EXPECT_TRUE(nodeValue(again, "Firmar").toBool());
    EXPECT_FALSE(nodeValue(reportMailWindow(QStringLiteral("TkvFxOtro")), "Firmar").toBool());
}

TEST_F(PdfOptionsTest, FailedSigningStopsWithTheSignersTextAndLeavesTheFile)
{
    // No such file exists in the temporary folder yet, so finding it at the end would mean that
    // something was logged.
    const QString log = m_dir.filePath(QStringLiteral("TALVOsql.LOG"));
    SetErrorLogPath(log);
    struct Case {
        QString certificate;
        QString password;
        QString text; // %1: the PDF
    } cases[] = {
        {s_certificate, QStringLiteral("otra clave"),
            QStringLiteral("Digital Signer. Error al intentar firmar digitalmente el archivo: %1\r\n\r\nDetalles: "
                           "Error Leyendo Certificado")},
        {m_dir.filePath(QStringLiteral("no.pfx")), CertPassword,
            QStringLiteral("No encuentro el certificado: ") + m_dir.filePath(QStringLiteral("no.pfx"))},
        {QString(), CertPassword,
            QStringLiteral("Para poder firmar digitalmente un documento debe indicar en los parametros de la "
                           "empresa, la ubicación del certificado")},
    };
    for (const Case &c : cases) {
        setCompanyCertificate(c.certificate, c.password);
        // Written again under the same name, so each round starts from a fresh unsigned file.
        const QString pdf = makePdf(QStringLiteral("informe.pdf"));
        const QByteArray before = fileBytes(pdf);
        TfwPDFOptionsEmailReport *form = reportMailWindow(QStringLiteral("TkvFxFallido"));
        form->PDFFileName = pdf;
        setNode(form, "Firmar", true);
        form->ShowModule();
        settle();
        // Leaves only what the click produces, so the count of 1 below is exact. The answer for
        // the error box is queued before the click, because the box is shown while the click is
        // being handled.
        messages.messages.clear();
        messages.answer(TfwScriptedMessages::enter());
        form->btnOk()->click();
        settle();
        ASSERT_EQ(messages.messages.size(), 1) << c.certificate.toStdString();
        // Only a text with a place marker goes through arg(), since Qt prints a warning when there
        // is nothing to replace.
        EXPECT_EQ(messages.messages.first().text, c.text.contains(u'%') ? c.text.arg(pdf) : c.text);
        EXPECT_EQ(messages.messages.first().type, mtError);
        // The error quotes the signer's details, and the password must not come along with them.
        EXPECT_FALSE(messages.messages.first().text.contains(c.password));
        EXPECT_EQ(fileBytes(pdf), before) << "the file is left as it was";
        EXPECT_TRUE(desktop.mails.isEmpty()) << "no mail after a failed signing";
        EXPECT_TRUE(form->isVisible()) << "the window stays open";
        // The key is the settings name followed by "Firmar". The flag was on when OK was clicked,
        // so false shows that a failed signing doesn't store it.
        EXPECT_FALSE(form->ReadBool(QStringLiteral("TkvFxFallidoFirmar"), false));
        // The window stayed open after the error, so it is freed and its events handled before the
        // next round creates another.
        form->Free();
        settle();
    }
    // A stop the user reads, not an unexpected error: nothing is logged.
    EXPECT_FALSE(QFile::exists(log));
    // The path is global and points into this test's temporary folder, so it is reset before that
    // folder is removed.
    SetErrorLogPath(QString());
}

TEST_F(PdfOptionsTest, OptionsWindowSignsInPlaceWithTheCompanyCertificate)
{
    TkvFxImprimir *form = printWindow();
    const QString pdf = makePdf(QStringLiteral("albaran.pdf"));
    form->SignPDFWithCompanyCertificate(pdf);
    const QString sig = testsupport::runTool(QStringLiteral("pdfsig"), {pdf});
    EXPECT_TRUE(sig.contains(QStringLiteral("Signature is Valid."))) << sig.toStdString();
    // Starts at -1 so that a 0 can only come from the tool. pdfsig judges the signature, while
    // qpdf checks that the file's structure is still sound after signing.
    int code = -1;
    testsupport::runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, &code);
    EXPECT_EQ(code, 0);
}

} // namespace
