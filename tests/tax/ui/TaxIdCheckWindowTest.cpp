// The tax-identifier check "Vertificar NIF en en Agencia Triburaria" against
// the fake agency through the real libTributor.so: identified, identified
// under another name (the fiscal name replaced where the company uses the
// identifier), not identified, and a kind the agency cannot check.
#include <QPushButton>
#include <QTemporaryDir>

#include "framework/forms/ui/fwDataSheet.h"
#include "masterdata/TaxIdVerification.h"
#include "platform/core/MessageError.h"
#include "shell/core/PasswordScrambler.h"
#include "tax/TributorDLL.h"
#include "tax/ui/kvLDG590.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/tax/ui/TaxWindowTest.h"
#include "tests/taxlib/tributor/TributorFixture.h"

namespace talvo {
namespace {

using testing::Envelope;
using testing::FakeAgency;
using testing::Reply;
using testing::TestPki;
using testing::VNifAnswer;

// Used in the requests, the answers and the database rows. The EU answer needs it in two parts, B1
// and 2345674, which together give this value.
const QString kNif = QStringLiteral("B12345674");

// Each test prepares one agency answer, runs check() and then compares the result, the message
// boxes and what check() recorded of the window. The certificates are shared by the suite, while
// the agency and the recorded values belong to one test.
class TaxIdCheckWindowTest : public test::TaxWindowTest<TaxIdCheckWindowTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("tax_id_check"));
        s_pkiDir = new QTemporaryDir;
        s_pki = new TestPki(s_pkiDir->path());
        s_pki->Create();
    }
    static void TearDownTestSuite()
    {
        // TestPki goes before the directory whose path it was given, and the base's teardown runs
        // last.
        delete s_pki;
        delete s_pkiDir;
        s_pki = nullptr;
        s_pkiDir = nullptr;
        test::TaxWindowTest<TaxIdCheckWindowTest>::TearDownTestSuite();
    }
    void SetUp() override
    {
        test::TaxWindowTest<TaxIdCheckWindowTest>::SetUp();
        // Emptied so that namesUnderTaxId finds only the customers and suppliers written by the
        // test itself. The account with this identifier stays in the chart of accounts, and the
        // tests count on it.
        s_db->clearTables({QStringLiteral("Clientes"), QStringLiteral("Proveedores")});
        m_store = s_pki->MakeStore(QStringLiteral("store"));
        // Only the certificate is set, without SII_Activo: the check works for a company that is
        // not in SII.
        useParameters({QStringLiteral("CertificadoDigital=") + s_pki->Path(QStringLiteral("client.p12")),
            QStringLiteral("CertificadoContrasenya=")
                + ScrambleText(QString::fromLatin1(TestPki::Password), CertificatePasswordKey())});
        FreeTributorLibrary();
        SetTributorLibraryFileName(QString::fromLocal8Bit(TRIBUTOR_LIBRARY_FILE));
    }
    void TearDown() override
    {
        FreeTributorLibrary();
        test::TaxWindowTest<TaxIdCheckWindowTest>::TearDown();
    }
    // The agency with one answer for the identifier.
    FakeAgency &agency(const QString &name, const char *result)
    {
        // The answer repeats kNif and carries the name and result chosen by the test. This service
        // is run with a client certificate required.
        return agencyAnswering(Envelope(VNifAnswer({{kNif, name, QLatin1String(result)}})), true);
    }
    // The EU service asks for no client certificate.
    FakeAgency &agencyAnswering(const QString &body, bool clientCertificate)
    {
        FakeAgency::Options options;
        options.clientCertificate = clientCertificate;
        // The agency has a single reply and replaces the one of an earlier call, so a reference
        // returned before is no longer valid.
        m_agency = std::make_unique<FakeAgency>(
            *s_pki, m_dir.filePath(QStringLiteral("agency")), QList<QJsonObject> {Reply(body)}, options);
        EXPECT_GT(m_agency->Port(), 0);
        // Written after the start, because the host is taken from the running agency.
        testing::WriteTributorIni(
            m_dir.filePath(QStringLiteral("config")), m_agency->Host(), s_pki->Path(QStringLiteral("ca.crt")), m_store);
        return *m_agency;
    }
    // Runs the check from a card: the window is shown modally, "Verificar"
    // pressed, and what it then allows recorded before it closes.
    bool check(int kind, const QString &name, bool offerRename)
    {
        // The handler must be registered before the check opens its window, and must live until
        // the check returns. It copies everything into members because the window is closed by the
        // time the test compares.
        const test::DeferredContext answering = test::answerModals<tax::TkvLDG590>({[this](tax::TkvLDG590 *w) {
            m_caption = w->ModuleCaption();
            // Joins the kind and the name as the window shows them before the check, for example
            // 1|Proveedor Uno.
            m_sheet = w->DataSheet()->FindNode(QStringLiteral("TipoID"))->GetValue().toString() + u'|'
                + w->DataSheet()->FindNode(QStringLiteral("Nombre"))->GetValue().toString();
            m_renameButton = w->btnUser()->text();
            w->Execute();
            // Read after Execute, since the result of the check decides whether the button may be
            // used.
            m_renameEnabled = w->btnUser()->isEnabled();
            w->CloseModule();
        }});
        // True only when a name was really replaced. An identified name that needs no change gives
        // false, just like one that is not identified.
        return VerifyTaxIdWithAgency(kind, kNif, name, offerRename);
    }

    static inline QTemporaryDir *s_pkiDir = nullptr;
    static inline TestPki *s_pki = nullptr;
    std::unique_ptr<FakeAgency> m_agency;
    QString m_store;
    QString m_caption;
    QString m_sheet;
    QString m_renameButton;
    bool m_renameEnabled = false;
};

TEST_F(TaxIdCheckWindowTest, AnIdentifiedNameDiffersOnlyInCase)
{
    FakeAgency &fake = agency(QStringLiteral("PROVEEDOR UNO SL"), "IDENTIFICADO");
    // The trailing blank is trimmed before the name is sent and compared.
    EXPECT_FALSE(check(1, QStringLiteral("Proveedor Uno SL "), true));
    EXPECT_EQ(m_caption, QStringLiteral("Vertificar NIF en en Agencia Triburaria"));
    // Kind 1 appears as 0 in the sheet, and kind 2 as 1 in the EU test. The sheet still shows the
    // trailing blank.
    EXPECT_EQ(m_sheet, QStringLiteral("0|Proveedor Uno SL "));
    EXPECT_EQ(m_renameButton, QStringLiteral("Actualizar Nombre en TALVO sql"));
    EXPECT_TRUE(m_renameEnabled);
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("NIF y Nombre Identificados correctamente.")});
    ASSERT_EQ(fake.Requests().size(), 1);
    const QByteArray body = testing::ReadFileBytes(fake.Requests().first().bodyFile);
    // The < of the closing tag directly after SL proves that the blank was not sent.
    EXPECT_TRUE(body.contains("Proveedor Uno SL<")) << body.toStdString();
    for (const QString &text : boxes.texts())
        EXPECT_FALSE(text.contains(QLatin1String(TestPki::Password)));
}

TEST_F(TaxIdCheckWindowTest, AnotherNameReplacesTheFiscalNameWhereTheCompanyUsesTheIdentifier)
{
    test::writeFiscalYear(*s_db, {.company = 1, .year = 2025, .state = 1});
    test::FxMasterCustomer customer;
    test::writeCustomer(*s_db, customer);
    test::setCustomerTaxId(*s_db, 1, customer.code, kNif, QStringLiteral("Viejo"));
    // The four cases for the invoice books. 2025/1 lies in the year written with state 1 and keeps
    // its name, as does 2026/3 with SII state 3. 2026/2 with state 0 and 2026/4 with state 2 take
    // the new one.
    const struct {
        int year, number, state;
    } invoices[] = {{2025, 1, 0}, {2026, 2, 0}, {2026, 3, 3}, {2026, 4, 2}};
    for (const auto &i : invoices) {
        test::FxVatInvoice invoice;
        invoice.year = i.year;
        invoice.number = i.number;
        invoice.date = invoice.issued = QDate(i.year, 5, 1);
        invoice.name = QStringLiteral("Viejo");
        invoice.siiState = i.state;
        test::writeVatInvoice(*s_db, invoice);
    }
    // The apostrophe has to pass through the answer, the questions and the updates of the tables
    // unchanged.
    const QString agencyName = QStringLiteral("PROVEEDOR D'UNO SL");
    agency(agencyName, "IDENTIFICADO");
    // One yes to replace the name and one to confirm it. They are queued before the check because
    // both questions come up inside it.
    boxes.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::result(mrYes)});
    EXPECT_TRUE(check(0, QStringLiteral("Proveedor Uno"), true));
    const QString other
        = QStringLiteral("Nombre aceptado pero no coincide con el nombre que hay en el sistema de Hacienda: ")
        + agencyName;
    // The closing message names only tables in which something changed. Proveedores is missing
    // because SetUp emptied it.
    EXPECT_EQ(boxes.texts(),
        (QStringList {other + QStringLiteral("\r\n¿Desea sustituirlo?"),
            QStringLiteral("¿Confirma que desea cambiar el actual nombre fiscal por \"") + agencyName
                + QStringLiteral("\" en las tablas de Clientes, Proveedores, Plan Contable y Libros de Facturas?"),
            QStringLiteral("· Actualizado en Clientes\r\n· Actualizado en Plan Contable\r\n"
                           "· Actualizado en Libro de Facturas\r\n")}));
    EXPECT_EQ(test::namesUnderTaxId(*s_db, 1, kNif),
        (QStringList {QStringLiteral("Clientes:") + agencyName, QStringLiteral("LDGCuentas:") + agencyName,
            QStringLiteral("LDGFacturasCab:2025/1:Viejo"), QStringLiteral("LDGFacturasCab:2026/2:") + agencyName,
            QStringLiteral("LDGFacturasCab:2026/3:Viejo"), QStringLiteral("LDGFacturasCab:2026/4:") + agencyName}));
}

TEST_F(TaxIdCheckWindowTest, AnotherNameIsOnlyToldWhenNoRenameIsOffered)
{
    // An intra-community number goes to the EU service.
    FakeAgency &fake = agencyAnswering(Envelope(testing::CheckVatAnswer(QStringLiteral("B1"), QStringLiteral("2345674"),
                                           true, QStringLiteral("OTRO NOMBRE SA"))),
        false);
    // Kind 2 selects the EU service, and the last argument withholds the rename. The differing
    // name is therefore told without the question, and the button stays disabled.
    EXPECT_FALSE(check(2, QStringLiteral("Proveedor Uno"), false));
    ASSERT_EQ(fake.Requests().size(), 1);
    EXPECT_TRUE(testing::ReadFileBytes(fake.Requests().first().bodyFile).contains("checkVat"));
    EXPECT_EQ(m_sheet, QStringLiteral("1|Proveedor Uno"));
    EXPECT_FALSE(m_renameEnabled);
    EXPECT_EQ(boxes.texts(),
        QStringList {QStringLiteral(
            "Nombre aceptado pero no coincide con el nombre que hay en el sistema de Hacienda: OTRO NOMBRE SA")});
    // Only the account from the base data has this identifier, and its name is untouched.
    EXPECT_EQ(test::namesUnderTaxId(*s_db, 1, kNif), QStringList {QStringLiteral("LDGCuentas:Proveedor Uno SL")});
}

TEST_F(TaxIdCheckWindowTest, ANameNotIdentifiedIsAWarning)
{
    // The answer carries the very name that was asked for, so the refusal can come only from the
    // result text.
    agency(QStringLiteral("PROVEEDOR UNO SL"), "NO IDENTIFICADO");
    EXPECT_FALSE(check(1, QStringLiteral("Proveedor Uno SL"), true));
    // Disabled although a rename was offered: a name that was not identified must not replace
    // anything.
    EXPECT_FALSE(m_renameEnabled);
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("ERROR: NIF o Nombre no identificados")});
}

TEST_F(TaxIdCheckWindowTest, OtherDocumentsAreRefusedBeforeAnyRequest)
{
    // A good answer is ready, so a request sent by mistake would be served and then counted at the
    // end.
    FakeAgency &fake = agency(QStringLiteral("X"), "IDENTIFICADO");
    for (int kind : {3, 7}) {
        try {
            // Called directly and not through check(), as the error is raised before there is any
            // window to answer.
            VerifyTaxIdWithAgency(kind, kNif, QStringLiteral("X"), true);
            // Reached only if the kind was accepted. It records the failure with the kind and lets
            // the loop go on to the next one.
            ADD_FAILURE() << "kind " << kind;
        } catch (const MessageError &e) {
            EXPECT_EQ(e.message(),
                QStringLiteral("Solo es posible verificar un NIF del estado Español o un NIF Intracomunitario"));
        }
    }
    EXPECT_TRUE(fake.Requests().isEmpty());
}

} // namespace
} // namespace talvo
