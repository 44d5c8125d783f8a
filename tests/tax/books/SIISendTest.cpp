// The sending of VAT-book invoices to SII on PostgreSQL, through the real
// libTributor.so and the fake agency: what each kind of invoice becomes in
// the request, the agency's answers in headers, pending list and log,
// batches of 10 000, and the exchange files left behind (none).
#include <gtest/gtest.h>

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <map>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DataSet.h"
#include "accounting/dmLDGFacturas.h"
#include "framework/data/fwContext.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/PasswordScrambler.h"
#include "tax/TributorDLL.h"
#include "tax/kvLDGConciliacionSII.h"
#include "tax/kvLDGEnvioSII.h"
#include "tax/kvLDGEnvioSIIPagosYCobros.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/TaxBookBuilders.h"
#include "tests/taxlib/sii/SIITestSupport.h"
#include "tests/tax/books/RecordedProgress.h"

namespace talvo {
namespace {

using testing::FakeAgency;
using testing::Linea;
using testing::Respuesta;
using testing::TestPki;

// The certificate password in clear. useParameters() stores it scrambled, and expectNoPassword()
// searches for this clear form in everything a run writes for people, so both must use the same
// constant.
const QString kPassword = QString::fromLatin1(TestPki::Password);

// The database and the certificates are made once for the suite; tables, parameters, temporary
// folders, agency and sending engine are renewed for each test. A test writes its invoices, calls
// agency() with the answers to give, sends through engine() or sendAll(), then compares the stored
// columns, the pending list and the recorded requests. agency() has to run before a send that
// should reach the fake, because it also writes the configuration that names the fake's host.
class SIISendTest : public test::LedgerTest<SIISendTest> {
protected:
    // The folder must exist before the TestPki that is given its path, and Create() must run
    // before useParameters() or agency() ask for certificate files. Both objects are kept for the
    // whole suite, so the certificates are not generated again for every test.
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("tax_sii_send"));
        s_pkiDir = new QTemporaryDir;
        s_pki = new TestPki(s_pkiDir->path());
        s_pki->Create();
    }
    // The certificates go before the folder that holds them, since deleting a QTemporaryDir
    // removes its contents. The pointers are cleared so that nothing keeps an address from a
    // finished suite.
    static void TearDownTestSuite()
    {
        delete s_pki;
        delete s_pkiDir;
        s_pki = nullptr;
        s_pkiDir = nullptr;
        test::LedgerTest<SIISendTest>::TearDownTestSuite();
    }
    void SetUp() override
    {
        test::LedgerTest<SIISendTest>::SetUp();
        // Log rows, cash lines and VAT lines go before the headers they belong to, an order that
        // holds whether or not the database enforces the references. Every test therefore starts
        // with no invoices, and counts such as COUNT(*) without a WHERE see only its own rows.
        s_db->exec(QStringLiteral("DELETE FROM LDGFacturasSIILog; DELETE FROM LDGFacturasIVACaja; "
                                  "DELETE FROM LDGFacturasIVA; DELETE FROM LDGFacturasCab; DELETE FROM Paises"));
        useParameters({});
        m_oldTmp = qgetenv("TMPDIR");
        // Temporary files of the code under test now land below m_tmp, which is where
        // leftoverFiles() looks. The variable is process-wide, so TearDown() puts the earlier
        // value back.
        qputenv("TMPDIR", m_tmp.path().toUtf8());
        // The library is released before its file name is set, and again in TearDown(), so that no
        // test goes on with the one a previous test was using.
        FreeTributorLibrary();
        SetTributorLibraryFileName(QString::fromLocal8Bit(TRIBUTOR_LIBRARY_FILE));
    }
    // The engine works on m_conn, so it is destroyed here, before the base class takes its turn at
    // tearing down. The company settings are cleared too, because they are held outside the
    // fixture and would otherwise reach the next test.
    void TearDown() override
    {
        FreeTributorLibrary();
        qputenv("TMPDIR", m_oldTmp);
        m_engine.reset();
        ClearCompanySettings();
        test::LedgerTest<SIISendTest>::TearDown();
    }
    // Writes company 1 with five fixed parameters followed by the extra ones, then reloads the
    // settings so that code reading them sees the new values. It can be called again within a
    // test, as the reconciliation does to add one parameter to the set that SetUp() wrote. Call it
    // before creating the object that is to work with those values.
    void useParameters(const QStringList &extra)
    {
        test::FxMasterCompany company;
        company.id = 1;
        company.nif = QStringLiteral("B12345678");
        company.parameters
            = QStringList {QStringLiteral("SII_Activo=1"), QStringLiteral("SII_FechaInicio=01-01-2017"),
                  QStringLiteral("NombreFiscal=EMPRESA PRUEBAS SL"),
                  QStringLiteral("CertificadoDigital=") + s_pki->Path(QStringLiteral("client.p12")),
                  QStringLiteral("CertificadoContrasenya=") + ScrambleText(kPassword, CertificatePasswordKey())}
            + extra;
        test::writeCompany(*s_db, company);
        ReloadCompanySettings(m_conn.get());
    }
    // Starts the fake agency with its scripted replies and points the library's configuration at
    // it. Replies are used in order, one for each request, and a single reply is enough for a run
    // of two requests. The reference returned belongs to m_agency, so it is valid until the next
    // call or the end of the test.
    FakeAgency &agency(const QList<QJsonObject> &replies)
    {
        m_agency = std::make_unique<FakeAgency>(
            *s_pki, m_dir.filePath(QStringLiteral("agency")), replies, FakeAgency::Options {});
        // A port of 0 would mean that the fake is not listening. Checking it here shows that cause
        // directly, instead of as a connection error in a later send.
        EXPECT_GT(m_agency->Port(), 0);
        m_store = s_pki->MakeStore(QStringLiteral("store"));
        testing::WriteTributorIni(
            m_dir.filePath(QStringLiteral("config")), m_agency->Host(), s_pki->Path(QStringLiteral("ca.crt")), m_store);
        return *m_agency;
    }
    // Created on first use and kept for the rest of the test, so the pending list that
    // SearchPending() fills is the same one that later calls send, refresh and read. Tests that
    // send cash-basis lines create their own object, because that is another class with the same
    // name in the namespace cashbasis.
    TkvLDGEnvioSII &engine()
    {
        if (!m_engine) {
            m_engine = std::make_unique<TkvLDGEnvioSII>(nullptr, m_conn.get(), TfwContext {.Company = 1});
            // The furthest date that can be written with four digits for the year, so the date
            // filter leaves out no invoice of these tests.
            m_engine->FilterTo = QDate(9999, 12, 31);
            m_engine->Ask = WindowAsk();
        }
        return *m_engine;
    }
    // Searches and sends everything pending; the error text when it raises.
    QString sendAll()
    {
        // The search stays outside the try block: an error here fails the test instead of being
        // returned as if the sending had raised it. An empty result means that SendAll() returned
        // normally, which does not mean that every invoice was accepted, since errors of single
        // records stay in the pending list.
        engine().SearchPending();
        try {
            engine().SendAll();
        } catch (const MessageError &e) {
            return e.message();
        }
        return QString();
    }
    // The pending rows as "Numero|Incidencia", in list order.
    QStringList pendingRows()
    {
        // Walks the engine's own data set and leaves its cursor at the end. A test that needs a
        // current row has to locate it again after this call.
        QStringList rows;
        dataset::DataSet *set = engine().Pending()->DataSet();
        for (set->First(); !set->Eof(); set->Next())
            rows << set->FieldByName(QStringLiteral("Numero"))->AsString() + u'|'
                    + set->FieldByName(QStringLiteral("Incidencia"))->AsString();
        return rows;
    }
    // The invoice's SII columns as "Estado|EstadoHacienda|CSV|presented|changed".
    QString siiColumns(int book, int number)
    {
        // Company 1 and year 2026 are fixed in the query. Nulls become 0 or an empty text, and the
        // two timestamps are reduced to "ts" or "no" because their values change from run to run.
        // An invoice never sent gives "0|0||no|no", and an accepted one
        // "3|1|A-CSV-DEL-ENVIO-0001|ts|no".
        const QStringList rows = testsupport::QueryRows(s_db->connection(),
            QStringLiteral("SELECT SII_Estado, COALESCE(SII_EstadoHacienda, 0), COALESCE(SII_CSV, ''), "
                           "CASE WHEN SII_TS_Presentacion IS NULL THEN 'no' ELSE 'ts' END, "
                           "CASE WHEN SII_TS_UltModificacion IS NULL THEN 'no' ELSE 'ts' END "
                           "FROM LDGFacturasCab WHERE Empresa = 1 AND Ejercicio = 2026 AND Libro = %1 AND Numero = %2")
                .arg(book)
                .arg(number));
        // An invoice that does not exist gives an empty string here, not an index failure, so the
        // comparison in the test reports it.
        return rows.value(0);
    }
    // Exchange files ("SII_*") left in the per-user temporary folder; the
    // library's copies of its last request and answer are its own.
    QStringList leftoverFiles() const
    {
        QStringList found;
        // Looks exactly one level down: in the folders directly inside m_tmp, not in m_tmp itself
        // nor in deeper folders.
        for (const QFileInfo &dir : QDir(m_tmp.path()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            for (const QString &name : QDir(dir.filePath()).entryList({QStringLiteral("SII_*")}, QDir::Files)) {
                if (name != QLatin1String("SII_Enviado.xml") && name != QLatin1String("SII_Recibido.xml"))
                    found << name;
            }
        }
        return found;
    }
    // Validates against the published schema for submissions. On failure it prints the validator's
    // detail and the whole body, and it does not stop the test, so the later checks still report.
    static void expectValid(const QString &file)
    {
        QByteArray detail;
        EXPECT_TRUE(
            testing::ValidatesAgainst(file, testing::StandardsDir() + QStringLiteral("/sii/SuministroLR.xsd"), &detail))
            << detail.toStdString() << testing::ReadFileBytes(file).toStdString();
    }

    static inline QTemporaryDir *s_pkiDir = nullptr;
    static inline TestPki *s_pki = nullptr;
    // Kept apart from m_tmp, so the files of the fake agency and the library's configuration
    // cannot be mistaken for exchange files left behind.
    QTemporaryDir m_dir;
    QTemporaryDir m_tmp;
    QByteArray m_oldTmp;
    QString m_store;
    // Declared after m_dir, and members are destroyed in reverse order, so the agency ends while
    // its folder still exists.
    std::unique_ptr<FakeAgency> m_agency;
    std::unique_ptr<TkvLDGEnvioSII> m_engine;
    // Given no script. Tests compare texts() with an empty list to show that a run opened no
    // message box.
    TfwScriptedMessages m_messages;
};

// Book 0 is received and book 1 is issued, which decides the prefix of the document and the
// account: invoice(1, 11) is "E-11" of "Contraparte 11" on 43000001, and invoice(0, 2) is "R-2" on
// 40000001. Everything else keeps the builder's defaults, among them the counterpart's NIF and a
// VAT line, so callers set only what makes their case different.
test::FxVatInvoice invoice(int book, int number, int kind = 0)
{
    test::FxVatInvoice i;
    i.book = book;
    i.number = number;
    i.kind = kind;
    i.document = (book == 1 ? QStringLiteral("E-") : QStringLiteral("R-")) + QString::number(number);
    i.name = QStringLiteral("Contraparte ") + QString::number(number);
    i.account = book == 1 ? QStringLiteral("43000001") : QStringLiteral("40000001");
    return i;
}

// Amounts are passed as text, so no binary rounding gets between the test and the database. The
// deductible amount is set equal to the VAT. A baseKind of 0 stands for goods and 1 for services,
// which decides the branch of the breakdown that an issued invoice uses.
test::FxVatLine line(int lin, const char *base, const char *rate, const char *vat, int baseKind = 0)
{
    test::FxVatLine l;
    l.line = lin;
    l.base = QLatin1String(base);
    l.vatRate = QLatin1String(rate);
    l.vat = QLatin1String(vat);
    l.deductible = QLatin1String(vat);
    l.baseKind = baseKind;
    return l;
}

// The invoices of every kind the fixture holds, all of them pending.
void writeKindsFixture(test::TestDatabase &db)
{
    std::vector<test::FxVatInvoice> all;
    {
        auto i = invoice(0, 1); // F1; a received invoice sends services as goods
        // The total is 100 + 21 + 50 + 5 = 176.00 and the deductible amount 21 + 5 = 26.00. The
        // second line is marked as services, yet its 50.00 is expected in the same DesgloseIVA as
        // the goods.
        i.lines = {line(10001, "100", "21", "21", 0), line(10002, "50", "10", "5", 1)};
        all.push_back(i);
    }
    all.push_back(invoice(0, 2, 3)); // import from a Spanish supplier: F5
    {
        auto i = invoice(0, 3, 3); // import from abroad: F6
        // Same kind 3 as the invoice before it. The foreign country and identifier are what turn
        // F5 into F6 and move the counterpart from NIF to IDOtro.
        i.country = QStringLiteral("US");
        i.taxIdKind = 6;
        i.taxId = QStringLiteral("US-998877");
        all.push_back(i);
    }
    {
        auto i = invoice(0, 4); // rectifying, with the rectified sums
        i.rectifying = 1;
        auto l = line(10001, "-100", "21", "-21");
        // These are the sums of the invoice being corrected, sent apart in ImporteRectificacion as
        // 200.00 and 42.00. The line keeps its own negative amounts, which give the total of -100
        // - 21 = -121.00.
        l.rectifiedBase = QStringLiteral("200");
        l.rectifiedVat = QStringLiteral("42");
        i.lines = {l};
        all.push_back(i);
    }
    all.push_back(invoice(0, 5, 5)); // "Especial": not reported
    {
        auto i = invoice(1, 11); // F1 with goods and services
        // The two lines differ only in amount and in baseKind, so the 100.00 must appear under
        // Entrega and the 40.00 under PrestacionServicios. The total covers both: 100 + 21 + 40 +
        // 8.40 = 169.40.
        i.lines = {line(10001, "100", "21", "21", 0), line(10002, "40", "21", "8.4", 1)};
        all.push_back(i);
    }
    {
        auto i = invoice(1, 12); // F2: no counterpart
        i.taxIdKind = 0;
        i.taxId = QString();
        all.push_back(i);
    }
    {
        auto i = invoice(1, 13); // F4: a summary up to a document
        i.taxIdKind = 0;
        i.taxId = QString();
        // The last document of the range is the only difference from the F2 invoice above. It
        // gives F4 and is also sent inside IDFactura as the end of the summary.
        i.lastDocument = QStringLiteral("E-13-99");
        all.push_back(i);
    }
    {
        auto i = invoice(1, 14, 4); // intra-community delivery with a NIF-IVA
        i.country = QStringLiteral("FR");
        i.taxIdKind = 2;
        i.taxId = QStringLiteral("FR12345678901");
        i.lines = {line(10001, "300", "0", "0")};
        all.push_back(i);
    }
    {
        auto i = invoice(1, 15); // "No Censado"
        // The country is left at its default, so the record is expected with CodigoPais ES beside
        // IDType 07.
        i.taxIdKind = 7;
        i.taxId = QStringLiteral("X1234567L");
        all.push_back(i);
    }
    {
        auto i = invoice(1, 16, 8); // travel agency, a line without VAT
        // With kind 8 and no VAT the record carries a BaseImponible of "0", not the 80 of the
        // line, and has no TipoImpositivo.
        i.lines = {line(10001, "80", "0", "0")};
        all.push_back(i);
    }
    {
        auto i = invoice(1, 17); // an all-zero line is left out
        i.lines = {line(10001, "100", "21", "21"), line(10002, "0", "0", "0")};
        all.push_back(i);
    }
    {
        auto i = invoice(1, 18); // five goods lines
        // Five different rates make five tax bases, one above the maximum of four, so this invoice
        // is expected to stay in the pending list with that message.
        i.lines = {line(10001, "10", "21", "2.1"), line(10002, "10", "10", "1"), line(10003, "10", "4", "0.4"),
            line(10004, "10", "5", "0.5"), line(10005, "10", "2", "0.2")};
        all.push_back(i);
    }
    for (const auto &i : all)
        test::writeVatInvoice(db, i);
}

// The records of a request body by their document.
std::map<QString, const sii::TXmlElement *> recordsOf(const sii::TXmlElement &body)
{
    // The values point into the body passed in, so the body must outlive the map. The header has
    // another element name and is skipped. Two records with the same document would leave only the
    // later one.
    std::map<QString, const sii::TXmlElement *> records;
    for (const sii::TXmlElement &r : body.children) {
        if (r.name.startsWith(QLatin1String("RegistroLR")))
            records[testing::TextAt(r, QStringLiteral("IDFactura/NumSerieFacturaEmisor"))] = &r;
    }
    return records;
}

TEST_F(SIISendTest, EveryKindBecomesItsRecordAndTheFaultyOnesTheirIncidence)
{
    writeKindsFixture(*s_db);
    // One accepting reply serves both books: the run makes two requests, and neither test nor
    // reply names the records that are accepted.
    FakeAgency &fake = agency({Respuesta({})});
    // The two invoices that cannot be turned into records do not raise an error, because each has
    // a row in the pending list to take its message. The remaining ones are still sent.
    EXPECT_EQ(sendAll(), QString());
    EXPECT_EQ(pendingRows(),
        (QStringList {QStringLiteral("5|Tipo de Factura no habilitado para enviar al sistema SII\r\n Documento: R-5 - "
                                     "Contraparte 5 {Clave:2026|0|5}"),
            QStringLiteral("18|Hay demasiadas bases imponibles. El máximo son 4\r\n Documento: E-18 - Contraparte 18 "
                           "{Clave:2026|1|18}")}));
    const QList<testing::TRecordedRequest> requests = fake.Requests();
    // This one is an ASSERT because the requests are indexed below. The order is fixed as well:
    // the received book comes first and the issued book second.
    ASSERT_EQ(requests.size(), 2);
    for (const auto &r : requests)
        expectValid(r.bodyFile);
    const sii::TXmlElement received = testing::LoadXml(requests[0].bodyFile);
    const sii::TXmlElement issued = testing::LoadXml(requests[1].bodyFile);
    EXPECT_EQ(received.name, QStringLiteral("SuministroLRFacturasRecibidas"));
    EXPECT_EQ(issued.name, QStringLiteral("SuministroLRFacturasEmitidas"));
    auto records = recordsOf(received);
    // The prefixes "R-" and "E-" keep the keys of the two books apart, so the merge drops nothing.
    // The pointers stay good because both bodies are local variables of this test.
    records.merge(recordsOf(issued));
    // The fixture writes 13 invoices, 5 received and 8 issued; without R-5 and E-18 that leaves
    // 11.
    EXPECT_EQ(records.size(), 11u);
    const QString r = QStringLiteral("FacturaRecibida/");
    const QString e = QStringLiteral("FacturaExpedida/");
    const QString detail = QStringLiteral("Sujeta/NoExenta/DesgloseIVA/DetalleIVA/");
    // Indexes in the paths count from zero: DetalleIVA#1 is the second detail, which is why R-1
    // shows 50.00 there and why E-17, with its zero line dropped, has nothing. "<absent>" is the
    // text that TextAt() gives for a path that does not exist.
    const struct {
        const char *document;
        QString path;
        const char *value;
    } expected[] = {
        {"R-1", r + QStringLiteral("TipoFactura"), "F1"},
        {"R-1", r + QStringLiteral("DesgloseFactura/DesgloseIVA/DetalleIVA#1/BaseImponible"), "50.00"},
        {"R-1", r + QStringLiteral("CuotaDeducible"), "26.00"},
        {"R-1", r + QStringLiteral("ImporteTotal"), "176.00"},
        {"R-1", r + QStringLiteral("Contraparte/NIF"), "B12345674"},
        {"R-2", r + QStringLiteral("TipoFactura"), "F5"},
        {"R-3", r + QStringLiteral("TipoFactura"), "F6"},
        {"R-3", r + QStringLiteral("Contraparte/IDOtro/CodigoPais"), "US"},
        {"R-3", r + QStringLiteral("Contraparte/IDOtro/IDType"), "06"},
        {"R-4", r + QStringLiteral("TipoFactura"), "R1"},
        {"R-4", r + QStringLiteral("TipoRectificativa"), "S"},
        {"R-4", r + QStringLiteral("ImporteRectificacion/BaseRectificada"), "200.00"},
        {"R-4", r + QStringLiteral("ImporteRectificacion/CuotaRectificada"), "42.00"},
        {"R-4", r + QStringLiteral("ImporteTotal"), "-121.00"},
        {"E-11", e + QStringLiteral("TipoFactura"), "F1"},
        {"E-11",
            e + QStringLiteral("TipoDesglose/DesgloseTipoOperacion/PrestacionServicios/") + detail
                + QStringLiteral("BaseImponible"),
            "40.00"},
        {"E-11",
            e + QStringLiteral("TipoDesglose/DesgloseTipoOperacion/Entrega/") + detail
                + QStringLiteral("BaseImponible"),
            "100.00"},
        {"E-11", e + QStringLiteral("ImporteTotal"), "169.40"},
        {"E-12", e + QStringLiteral("TipoFactura"), "F2"},
        {"E-12", e + QStringLiteral("Contraparte"), "<absent>"},
        {"E-13", e + QStringLiteral("TipoFactura"), "F4"},
        {"E-13", QStringLiteral("IDFactura/NumSerieFacturaEmisorResumenFin"), "E-13-99"},
        {"E-14", e + QStringLiteral("Contraparte/IDOtro/CodigoPais"), "FR"},
        {"E-14", e + QStringLiteral("Contraparte/IDOtro/IDType"), "02"},
        {"E-14", e + QStringLiteral("Contraparte/IDOtro/ID"), "FR12345678901"},
        {"E-15", e + QStringLiteral("Contraparte/IDOtro/CodigoPais"), "ES"},
        {"E-15", e + QStringLiteral("Contraparte/IDOtro/IDType"), "07"},
        {"E-15", e + QStringLiteral("Contraparte/IDOtro/ID"), "X1234567L"},
        {"E-16", e + QStringLiteral("TipoDesglose/DesgloseFactura/") + detail + QStringLiteral("BaseImponible"), "0"},
        {"E-16", e + QStringLiteral("TipoDesglose/DesgloseFactura/") + detail + QStringLiteral("TipoImpositivo"),
            "<absent>"},
        {"E-17", e + QStringLiteral("TipoDesglose/DesgloseFactura/Sujeta/NoExenta/DesgloseIVA/DetalleIVA#1"),
            "<absent>"},
        {"E-17", e + QStringLiteral("ImporteTotal"), "121.00"},
    };
    for (const auto &x : expected) {
        const auto found = records.find(QLatin1String(x.document));
        ASSERT_NE(found, records.end()) << x.document;
        EXPECT_EQ(testing::TextAt(*found->second, x.path), QLatin1String(x.value))
            << x.document << " " << x.path.toStdString();
    }
    // The sent invoices are registered; the two faulty ones wait.
    EXPECT_EQ(siiColumns(1, 11), QStringLiteral("3|1|A-CSV-DEL-ENVIO-0001|ts|no"));
    EXPECT_EQ(siiColumns(0, 5), QStringLiteral("0|0||no|no"));
    EXPECT_EQ(siiColumns(1, 18), QStringLiteral("0|0||no|no"));
    EXPECT_EQ(leftoverFiles(), QStringList());
}

// Every text the run left for people: log rows, the pending list, boxes.
void expectNoPassword(test::TestDatabase &db, const QStringList &pending, const TfwScriptedMessages &messages)
{
    // Covers the three places where a text can end up: the results in the log, the list or error
    // passed by the caller, and the message boxes.
    const QStringList texts
        = testsupport::QueryRows(db.connection(), QStringLiteral("SELECT Resultado FROM LDGFacturasSIILog")) + pending
        + messages.texts();
    for (const QString &text : texts)
        EXPECT_FALSE(text.contains(kPassword)) << text.toStdString();
}

TEST_F(SIISendTest, TheAgencysAnswersInHeadersPendingListAndLog)
{
    // Each case pairs an invoice's state before sending with one answer. Full acceptance gives
    // state 3, and acceptance with errors gives state 1, which keeps the row. A refused or
    // unanswered record stays at 0. The cancellation, state 2, ends at 3 with agency state 3 and
    // no presentation time. The log text starts with the state the invoice had before it was sent.
    const struct {
        int number, state;
        QJsonObject reply;
        const char *columns; // after the answer
        const char *incidence; // nullptr: the row is gone
        const char *log;
    } cases[] = {
        {21, 0, Respuesta({}), "3|1|A-CSV-DEL-ENVIO-0001|ts|no", nullptr, "0|Coreccto. CSV: A-CSV-DEL-ENVIO-0001"},
        {22, 0, Respuesta({{QStringLiteral("lineas"), QJsonArray {Linea("AceptadoConErrores", 1100, "Error leve")}}}),
            "1|2|A-CSV-DEL-ENVIO-0001|ts|no", "Error: 1100. Error leve ", "0|Error: 1100. Error leve "},
        {23, 0, Respuesta({{QStringLiteral("lineas"), QJsonArray {Linea("Incorrecto", 3000, "Factura no existe")}}}),
            "0|0||no|no", "Error: 3000. Factura no existe ", "0|Error: 3000. Factura no existe "},
        {24, 0, Respuesta({{QStringLiteral("omitir"), QJsonArray {0}}}), "0|0||no|no",
            "Se ha enviado al sistema SII pero no se ha confirmado la recepción",
            "0|Se ha enviado al sistema SII pero no se ha confirmado la recepción"},
        {25, 2, Respuesta({}), "3|3|A-CSV-DEL-ENVIO-0001|no|no", nullptr, "2|Coreccto. CSV: A-CSV-DEL-ENVIO-0001"},
    };
    // Replies and keys grow in the same loop, so the n-th request receives the answer meant for
    // the n-th invoice. Changing the order of one without the other would give invoices each
    // other's answers.
    QList<QJsonObject> replies;
    QList<QVariantList> keys;
    for (const auto &c : cases) {
        auto i = invoice(1, c.number);
        i.siiState = c.state;
        test::writeVatInvoice(*s_db, i);
        replies << c.reply;
        keys << QVariantList {2026, 1, c.number};
    }
    // Registered and not needed: never sent.
    for (int state : {3, 4}) {
        auto i = invoice(1, 30 + state);
        i.siiState = state;
        test::writeVatInvoice(*s_db, i);
        keys << QVariantList {2026, 1, 30 + state};
    }
    FakeAgency &fake = agency(replies);
    engine().SearchPending();
    // Seven invoices were written, but those in states 3 and 4 are not pending, which leaves five.
    ASSERT_EQ(engine().Pending()->DataSet()->RecordCount(), 5);
    // All seven keys are passed, including the two without a pending row. Five requests must
    // result, one for each pending invoice, although four of them share book and state and
    // SendAll() would group them.
    engine().SendSelected(keys);
    EXPECT_EQ(fake.Requests().size(), 5);
    QStringList expectedRows;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(siiColumns(1, c.number), QLatin1String(c.columns));
        EXPECT_EQ(test::siiLogRows(*s_db, 1, 2026, 1, c.number), QStringList {QString::fromUtf8(c.log)});
        // Accepted invoices must have left the list, so only the cases with a message add an
        // expected row, in the order of their numbers.
        if (c.incidence)
            expectedRows << QString::number(c.number) + u'|' + QString::fromUtf8(c.incidence);
    }
    EXPECT_EQ(pendingRows(), expectedRows);
    // The fifth invoice was waiting for cancellation, so its request must be of the cancelling
    // kind and not another submission.
    EXPECT_EQ(fake.Requests()[4].raw.contains("BajaLRFacturasEmitidas"), true);
    EXPECT_EQ(m_messages.texts(), QStringList());
    expectNoPassword(*s_db, pendingRows(), m_messages);
    EXPECT_EQ(leftoverFiles(), QStringList());
}

// 10 001 pending invoices of the issued book with one VAT line each.
void writeManyInvoices(test::TestDatabase &db)
{
    // Both statements use generate_series, so headers and VAT lines match by number from 1 to
    // 10001. The padding to five digits makes the documents sort as text in the same order as the
    // numbers: M-00001, M-00002 and so on up to M-10001.
    db.exec(QStringLiteral(
        "INSERT INTO LDGFacturasCab (Empresa, Ejercicio, Libro, Numero, Fecha, FechaEmision, Tipo, Cuenta, Nombre, "
        "NIF, TipoNIF, Documento, ImporteFactura, SII_Estado, Naturaleza, Pais, SII_Anulado, Asiento) "
        "SELECT 1, 2026, 1, n, '2026-03-01', '2026-03-01', 0, '43000001', 'Cliente', 'B12345674', 1, "
        "'M-' || lpad(n::text, 5, '0'), 121, 0, 0, 'ES', 0, 0 FROM generate_series(1, 10001) AS n; "
        "INSERT INTO LDGFacturasIVA (Empresa, Ejercicio, Libro, Numero, Lin, Base, PorcIVA, CuotaIVA, PorcRE, "
        "CuotaRE, CuotaDeducible, PorcDeducible, TipoBase) "
        "SELECT 1, 2026, 1, n, 10001, 100, 21, 21, 0, 0, 0, 100, 0 FROM generate_series(1, 10001) AS n"));
}

int recordsIn(const QString &bodyFile)
{
    // Only correct for a body that has its header; a root without children would give -1.
    return int(testing::LoadXml(bodyFile).children.size()) - 1; // the header is the first child
}

TEST_F(SIISendTest, TenThousandAndOneInvoicesGoInTwoBatches)
{
    writeManyInvoices(*s_db);
    FakeAgency &fake = agency({Respuesta({})});
    EXPECT_EQ(sendAll(), QString());
    const QList<testing::TRecordedRequest> requests = fake.Requests();
    ASSERT_EQ(requests.size(), 2);
    // 10 001 is the smallest amount that needs a second batch, so the sizes must be exactly 10000
    // and 1. A limit wrong by one in either direction changes both figures.
    EXPECT_EQ(recordsIn(requests[0].bodyFile), 10000);
    EXPECT_EQ(recordsIn(requests[1].bodyFile), 1);
    // All rows of a batch share one sending time and the two batches must have different ones, so
    // the 10 001 log rows hold exactly two values.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(DISTINCT FechaEnvio) FROM LDGFacturasSIILog")).toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LDGFacturasSIILog")).toInt(), 10001);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LDGFacturasCab WHERE SII_Estado = 3")).toInt(), 10001);
    EXPECT_EQ(pendingRows(), QStringList());
    EXPECT_EQ(leftoverFiles(), QStringList());
}

TEST_F(SIISendTest, AFaultOnTheSecondBatchKeepsTheFirst)
{
    writeManyInvoices(*s_db);
    // The replies go by batch: the first is accepted and the second gets a SOAP fault with status
    // 500. A fault concerns the whole request and not one record, so SendAll() raises it.
    agency({Respuesta({}), testing::Reply(testing::Fault(QStringLiteral("Servicio no disponible")), 500)});
    const QString error = sendAll();
    EXPECT_TRUE(error.contains(QLatin1String("Servicio no disponible"))) << error.toStdString();
    // What the first batch achieved must already be stored when the second fails, otherwise
    // invoices that the agency has registered would be sent again.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LDGFacturasCab WHERE SII_Estado = 3")).toInt(), 10000);
    EXPECT_EQ(siiColumns(1, 10001), QStringLiteral("0|0||no|no"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LDGFacturasSIILog WHERE Numero = 10001")).toInt(), 0);
    // The invoice of the failed batch stays pending with an empty message, because the error went
    // to the caller and not to the row. It can be sent again as it is.
    EXPECT_EQ(pendingRows(), QStringList {QStringLiteral("10001|")});
    expectNoPassword(*s_db, QStringList {error}, m_messages);
    EXPECT_EQ(leftoverFiles(), QStringList());
}

TEST_F(SIISendTest, ARecordErrorWithoutItsPendingRowEndsTheRun)
{
    test::writeVatInvoice(*s_db, invoice(0, 5, 5));
    FakeAgency &fake = agency({Respuesta({})});
    // No search: the list has no row to pin the error on.
    QString error;
    try {
        // The first call of engine() creates it here with an empty list. The same invoice kind
        // only leaves a message on its row in the test of all kinds; without a row the message has
        // to be raised, or it would be lost.
        engine().SendAll();
    } catch (const MessageError &e) {
        error = e.message();
    }
    EXPECT_EQ(error,
        QStringLiteral("Tipo de Factura no habilitado para enviar al sistema SII\r\n Documento: R-5 - Contraparte 5 "
                       "{Clave:2026|0|5}"));
    // The only invoice failed while the request was being prepared, so nothing may reach the
    // agency.
    EXPECT_TRUE(fake.Requests().isEmpty());
    EXPECT_EQ(leftoverFiles(), QStringList());
}

TEST_F(SIISendTest, RefreshingARowFollowsItsInvoice)
{
    test::writeVatInvoice(*s_db, invoice(1, 41));
    test::writeVatInvoice(*s_db, invoice(1, 42));
    engine().SearchPending();
    TdcFacturasPendientesEnvioSII &list = *engine().Pending();
    s_db->exec(QStringLiteral("UPDATE LDGFacturasCab SET Nombre = 'Cambiado' WHERE Numero = 41"));
    // RefreshCurrent() works on the current row, so the row is located first, by year, book and
    // number. If it were not found, the refresh would act on another invoice, hence the ASSERT.
    ASSERT_TRUE(list.LocateKey(QVariantList {2026, 1, 41}));
    list.RefreshCurrent();
    EXPECT_EQ(list.DataSet()->FieldByName(QStringLiteral("Nombre"))->AsString(), QStringLiteral("Cambiado"));
    // The VAT lines are deleted before their header. Refreshing a row whose invoice no longer
    // exists must remove it from the list, which leaves only 41.
    s_db->exec(
        QStringLiteral("DELETE FROM LDGFacturasIVA WHERE Numero = 42; DELETE FROM LDGFacturasCab WHERE Numero = 42"));
    ASSERT_TRUE(list.LocateKey(QVariantList {2026, 1, 42}));
    list.RefreshCurrent();
    EXPECT_EQ(pendingRows(), QStringList {QStringLiteral("41|")});
}

// Cash-basis invoices with their collections and payments.
test::FxVatInvoice cashInvoice(int book, int number, int state, std::vector<test::FxCashLine> lines)
{
    // Kind 7 marks the invoice as cash-basis. The state passed is that of the invoice; the
    // collections or payments have a state of their own in LDGFacturasIVACaja.
    auto i = invoice(book, number, 7);
    i.siiState = state;
    i.cashLines = std::move(lines);
    return i;
}

test::FxCashLine cashLine(int lin, QDate date, const char *amount, int means, const char *iban = "")
{
    test::FxCashLine l;
    l.line = lin;
    l.date = date;
    l.amount = QLatin1String(amount);
    l.means = means;
    // Read as UTF-8, unlike the amount, because the text can hold accented letters such as those
    // of "Talón 123".
    l.iban = QString::fromUtf8(iban);
    return l;
}

TEST_F(SIISendTest, CashBasisLinesAreSentOnceTheirInvoiceIsInSII)
{
    const QDate d(2026, 3, 10);
    // One invoice's collections with another's between them (lines go by date).
    test::writeVatInvoice(
        *s_db, cashInvoice(1, 51, 3, {cashLine(1, d, "60.5", 1, "Talón 123"), cashLine(2, d.addDays(2), "60.5", -1)}));
    test::writeVatInvoice(*s_db, cashInvoice(1, 52, 3, {cashLine(1, d.addDays(1), "121", 2)}));
    // Its invoice goes back to "Pendiente Alta" after the search: the line
    // waits, without incidence.
    test::writeVatInvoice(*s_db, cashInvoice(1, 53, 1, {cashLine(1, d, "121", 0)}));
    test::writeVatInvoice(*s_db, cashInvoice(0, 61, 1, {cashLine(1, d, "121", 3)}));
    FakeAgency &fake = agency({Respuesta({})});
    // Not the fixture's engine(): this class handles the collections and payments, so Ask and
    // FilterTo have to be set here as well.
    cashbasis::TkvLDGEnvioSII cash(nullptr, m_conn.get(), TfwContext {.Company = 1});
    cash.Ask = WindowAsk();
    cash.FilterTo = QDate(9999, 12, 31);
    cash.SearchPending();
    // Two lines for invoice 51 and one each for 52, 53 and 61. Invoices in state 1 count too,
    // since they are already registered and only wait for a modification.
    ASSERT_EQ(cash.Pending()->DataSet()->RecordCount(), 5);
    // The change comes between the search and the send, so the line of 53 is already listed. The
    // send must look at the invoice's state again and not trust the list.
    s_db->exec(QStringLiteral("UPDATE LDGFacturasCab SET SII_Estado = 0 WHERE Numero = 53"));
    cash.SendAll();
    const QList<testing::TRecordedRequest> requests = fake.Requests();
    ASSERT_EQ(requests.size(), 2);
    for (const auto &r : requests)
        expectValid(r.bodyFile);
    EXPECT_TRUE(requests[0].raw.contains("SuministroLRPagosRecibidas"));
    EXPECT_TRUE(requests[1].raw.contains("SuministroLRCobrosEmitidas"));
    const sii::TXmlElement issued = testing::LoadXml(requests[1].bodyFile);
    // The records follow the dates of the lines: 10 March for E-51, 11 March for E-52 and 12 March
    // for E-51 again. The means stored as 1, 2 and -1 are expected as 02, 04 and 05, and the 3 of
    // the received invoice as 03 further down.
    QStringList sent;
    for (const sii::TXmlElement &r : issued.children) {
        if (r.name == QLatin1String("RegistroLRCobros"))
            sent << testing::TextAt(r, QStringLiteral("IDFactura/NumSerieFacturaEmisor")) + u'|'
                    + testing::TextAt(r, QStringLiteral("Cobros/Cobro/Importe")) + u'|'
                    + testing::TextAt(r, QStringLiteral("Cobros/Cobro/Medio")) + u'|'
                    + testing::TextAt(r, QStringLiteral("Cobros/Cobro/Cuenta_O_Medio"));
    }
    EXPECT_EQ(sent,
        (QStringList {QStringLiteral("E-51|60.50|02|Talón 123"), QStringLiteral("E-52|121.00|04|<absent>"),
            QStringLiteral("E-51|60.50|05|<absent>")}));
    const sii::TXmlElement received = testing::LoadXml(requests[0].bodyFile);
    EXPECT_EQ(testing::TextAt(received, QStringLiteral("RegistroLRPagos/Pagos/Pago/Medio")), QStringLiteral("03"));
    // Two log rows for invoice 51, a second apart; no row lost behind a box.
    EXPECT_EQ(test::siiLogRows(*s_db, 1, 2026, 1, 51),
        (QStringList {QStringLiteral("0|Cobro/Pago Coreccto. CSV: A-CSV-DEL-ENVIO-0001"),
            QStringLiteral("0|Cobro/Pago Coreccto. CSV: A-CSV-DEL-ENVIO-0001")}));
    EXPECT_EQ(m_messages.texts(), QStringList());
    // Four of the five lines are registered. The fifth belongs to invoice 53 and is the one still
    // in the list, where a null message shows that it waits and did not fail.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LDGFacturasIVACaja WHERE SII_Estado = 3 AND SII_CSV IS NOT "
                                   "NULL AND SII_TS_Presentacion IS NOT NULL"))
                  .toInt(),
        4);
    dataset::DataSet *list = cash.Pending()->DataSet();
    ASSERT_EQ(list->RecordCount(), 1);
    EXPECT_EQ(list->FieldByName(QStringLiteral("Numero"))->AsInteger(), 53);
    EXPECT_TRUE(list->FieldByName(QStringLiteral("Incidencia"))->IsNull());
    EXPECT_EQ(leftoverFiles(), QStringList());
}

TEST_F(SIISendTest, ACashBasisLineTheAgencyRefusesKeepsItsRow)
{
    test::writeVatInvoice(*s_db, cashInvoice(1, 51, 3, {cashLine(1, QDate(2026, 3, 10), "121", 0)}));
    agency({Respuesta({{QStringLiteral("lineas"), QJsonArray {Linea("Incorrecto", 3000, "Factura no existe")}}})});
    cashbasis::TkvLDGEnvioSII cash(nullptr, m_conn.get(), TfwContext {.Company = 1});
    cash.Ask = WindowAsk();
    cash.FilterTo = QDate(9999, 12, 31);
    cash.SearchPending();
    cash.SendAll();
    dataset::DataSet *list = cash.Pending()->DataSet();
    ASSERT_EQ(list->RecordCount(), 1);
    EXPECT_EQ(
        list->FieldByName(QStringLiteral("Incidencia"))->AsString(), QStringLiteral("Error: 3000. Factura no existe "));
    EXPECT_EQ(test::siiLogRows(*s_db, 1, 2026, 1, 51),
        QStringList {QStringLiteral("0|Cobro/Pago Error: 3000. Factura no existe ")});
    // A refused line keeps state 0, so the next search finds it again. The query needs no WHERE
    // because this test writes a single line.
    EXPECT_EQ(value(QStringLiteral("SELECT SII_Estado FROM LDGFacturasIVACaja")).toInt(), 0);
}

// The agency's record of an issued invoice of March with its VAT groups.
testing::QueryRecord agencyRecord(const char *document, const QList<QStringList> &groups, const char *error = "")
{
    // Each group is a triplet of base, rate and VAT amount, all as text. With an error text the
    // record stands for an invoice accepted with errors; with none it is a plainly accepted one.
    // The counterpart's NIF has to equal the one the invoice builder uses, or every comparison
    // would report it.
    testing::QueryRecord r;
    r.num = QLatin1String(document);
    r.fecha = QStringLiteral("01-03-2026");
    r.contraNIF = QStringLiteral("B12345674");
    r.nombre = QStringLiteral("CONTRAPARTE");
    r.error = QString::fromUtf8(error);
    r.desglose = QStringLiteral("<c:DesgloseFactura><sii:Sujeta><sii:NoExenta><sii:TipoNoExenta>S1</sii:TipoNoExenta>"
                                "<sii:DesgloseIVA>")
        + testing::DetallesIVA(groups, "CuotaRepercutida")
        + QStringLiteral("</sii:DesgloseIVA></sii:NoExenta></sii:Sujeta></c:DesgloseFactura>");
    return r;
}

TEST_F(SIISendTest, ReconcilingAMonthOfTheIssuedBook)
{
    useParameters({QStringLiteral("SIIModoPruebas=1")});
    // The invoices cover one outcome each: 71 agrees, 72 has an error at the agency, 73 agrees
    // with its rates in another order, 74 was not sent, 75 is unknown to the agency and 76 has
    // other amounts. E-99 appears only in the agency's page.
    const struct {
        int number, state;
        std::vector<test::FxVatLine> lines;
    } invoices[] = {
        {71, 3, {line(10001, "100", "21", "21")}},
        {72, 3, {line(10001, "100", "21", "21")}},
        {73, 3, {line(10001, "100", "21", "21"), line(10002, "50", "10", "5")}},
        {74, 0, {line(10001, "100", "21", "21")}},
        {75, 3, {line(10001, "100", "21", "21")}},
        {76, 3, {line(10001, "100", "21", "21")}},
    };
    for (const auto &i : invoices) {
        auto x = invoice(1, i.number);
        // The agency's records say "CONTRAPARTE" in capitals. Invoice 71 must still agree, so a
        // difference in case is no mismatch.
        x.name = QStringLiteral("Contraparte");
        x.siiState = i.state;
        x.lines = i.lines;
        test::writeVatInvoice(*s_db, x);
    }
    // Sets by hand what a send would have stored, and only on registered invoices. Invoice 74
    // keeps state 0 and is left as it was written.
    s_db->exec(QStringLiteral("UPDATE LDGFacturasCab SET SII_TipoFactura = 'F1', SII_ClaveRegimen = '01', "
                              "SII_TipoNoExenta = 'S1', SII_EstadoHacienda = 1 WHERE SII_Estado = 3"));
    agency({testing::Reply(testing::Envelope(testing::QueryPage(false, QStringLiteral("03"), false,
        {agencyRecord("E-71", {{QStringLiteral("100.00"), QStringLiteral("21.00"), QStringLiteral("21.00")}}),
            agencyRecord(
                "E-72", {{QStringLiteral("100.00"), QStringLiteral("21.00"), QStringLiteral("21.00")}}, "Error leve"),
            // Two rates in the other order.
            agencyRecord("E-73",
                {{QStringLiteral("50.00"), QStringLiteral("10.00"), QStringLiteral("5.00")},
                    {QStringLiteral("100.00"), QStringLiteral("21.00"), QStringLiteral("21.00")}}),
            agencyRecord("E-76", {{QStringLiteral("90.00"), QStringLiteral("21.00"), QStringLiteral("18.90")}}),
            agencyRecord("E-99", {{QStringLiteral("10.00"), QStringLiteral("21.00"), QStringLiteral("2.10")}})})))});
    TkvLDGConciliacionSII reconcile(nullptr, m_conn.get(), TfwContext {.Company = 1});
    reconcile.Ejercicio = 2026;
    reconcile.Mes = 3;
    // The books are numbered differently here than in the invoices: 2 is the issued book, which
    // LDGFacturasCab stores as 1. The other tests pass 1 for the received book and 0 for both.
    reconcile.Libro = 2;
    reconcile.ReconcileMonth();
    QStringList rows;
    dataset::DataSet *results = reconcile.Results()->DataSet();
    for (results->First(); !results->Eof(); results->Next())
        rows << results->FieldByName(QStringLiteral("Numero"))->AsString() + u'|'
                + results->FieldByName(QStringLiteral("Documento"))->AsString() + u'|'
                + results->FieldByName(QStringLiteral("Conciliada"))->AsString() + u'|'
                + results->FieldByName(QStringLiteral("Incidencia"))->AsString();
    // Our invoices come first by number, then what only the agency has, with an empty number
    // because no invoice of ours stands behind it. For 76 the sums compared are 100.00 with 90.00
    // and 21.00 with 18.90.
    EXPECT_EQ(rows,
        (QStringList {QStringLiteral("71|E-71|1|"),
            QStringLiteral("72|E-72|0|Error: 1117: Error leve; Estado Incorrecto [Valor TALVO: Registrado en SII] "
                           "[Valor SII: Aceptada con Errores]; Estado Hacienda no coincide [Valor TALVO: Aceptada] "
                           "[Valor SII: Aceptada con Errores]"),
            QStringLiteral("73|E-73|1|"), QStringLiteral("74|E-74|0|Pendiente de Enviar al SII"),
            QStringLiteral("75|E-75|0|No existe en Sistema SII"),
            QStringLiteral("76|E-76|0|La suma de las Bases no coincide [Valor TALVO: 100.00] [Valor SII: 90.00]; La "
                           "suma de las Cuotas no coincide [Valor TALVO: 21.00] [Valor SII: 18.90]; No coincide Base "
                           "con % IVA; No coincide Base con % IVA"),
            QStringLiteral("|E-99|0|No existe en TALVO sql")}));
    EXPECT_EQ(leftoverFiles(), QStringList());
}

TEST_F(SIISendTest, AQuarterOfBothBooksMakesSixQueriesInOrder)
{
    QList<QJsonObject> pages;
    // The pages are queued in the order the queries must arrive: for each month received and then
    // issued, 3 x 2 = 6 in all. A run by book first would take pages of the wrong month.
    for (const char *month : {"04", "05", "06"}) {
        for (bool received : {true, false})
            pages << testing::Reply(
                testing::Envelope(testing::QueryPage(received, QLatin1String(month), false, {}, true)));
    }
    FakeAgency &fake = agency(pages);
    TkvLDGConciliacionSII reconcile(nullptr, m_conn.get(), TfwContext {.Company = 1});
    auto *all = TfwMemoryDataComponent::Create<TdcFacturasConciliacionSII>(nullptr);
    // Create() is given no parent, so this pointer owns the list. ReconcileMonths() only fills the
    // data set it is passed.
    const std::unique_ptr<TdcFacturasConciliacionSII> owner(all);
    // April to June with book 0, meaning both.
    EXPECT_EQ(ReconcileMonths(reconcile, 2026, 4, 6, 0, *all->DataSet()), 0);
    QStringList queries;
    for (const auto &r : fake.Requests()) {
        const sii::TXmlElement body = testing::LoadXml(r.bodyFile);
        queries << body.name + u'|'
                + testing::TextAt(body, QStringLiteral("FiltroConsulta/PeriodoLiquidacion/Periodo"));
    }
    EXPECT_EQ(queries,
        (QStringList {QStringLiteral("ConsultaLRFacturasRecibidas|04"), QStringLiteral("ConsultaLRFacturasEmitidas|04"),
            QStringLiteral("ConsultaLRFacturasRecibidas|05"), QStringLiteral("ConsultaLRFacturasEmitidas|05"),
            QStringLiteral("ConsultaLRFacturasRecibidas|06"), QStringLiteral("ConsultaLRFacturasEmitidas|06")}));
}

TEST(SIIMonthRangeTest, Texts)
{
    // An empty error text means that no exception is expected. An empty range is the whole year,
    // and a missing end is filled in with 1 or 12: "10.." gives 10 to 12 and "..03" gives 1 to 3.
    // A single dot, a reversed range and a month above 12 are refused.
    const struct {
        const char *text;
        int first, last;
        const char *error;
    } cases[] = {
        {"", 1, 12, ""},
        {"4", 4, 4, ""},
        {"04.", 0, 0, "Rango Incorrecto. Falta un punto entre los meses"},
        {"06..04", 0, 0, "El Rango de Meses Incorrecto"},
        {"13", 0, 0, "El Rango de Meses Incorrecto"},
        {"10..", 10, 12, ""},
        {"04..06", 4, 6, ""},
        {"..03", 1, 3, ""},
    };
    for (const auto &c : cases) {
        // Starting from -1, which is no month, makes an output that the parser never sets fail the
        // comparison.
        int first = -1, last = -1;
        EXPECT_EQ(
            test::RaisedText([&] { ParseMonthRange(QLatin1String(c.text), first, last); }), QString::fromUtf8(c.error))
            << c.text;
        // The two months are compared only when the text was accepted. The zeros in the rejected
        // cases are fillers and state no expectation.
        if (!*c.error) {
            EXPECT_EQ(first, c.first) << c.text;
            EXPECT_EQ(last, c.last) << c.text;
        }
    }
}

TEST_F(SIISendTest, AnInvoiceSendShowsEachGroupsPhaseAndTasks)
{
    test::writeVatInvoice(*s_db, invoice(0, 1));
    test::writeVatInvoice(*s_db, invoice(1, 11));
    // The first two answers go to the received and issued requests of sendAll(), the fault to the
    // later SendSelected(). The replies follow requests, not groups, since a group with nothing to
    // send makes none.
    agency(
        {Respuesta({}), Respuesta({}), testing::Reply(testing::Fault(QStringLiteral("Servicio no disponible")), 500)});
    test::RecordedProgress progress;
    engine().Progress = &progress;
    EXPECT_EQ(sendAll(), QString());
    const QString making = QStringLiteral("task:Generando Paquete XML con Facturas");
    // These lines appear only for a group that has something to send; an empty group shows just
    // its phase and the making of the package. The number in "begin" equals the number of "step"
    // lines, two in this run.
    const QStringList sending {QStringLiteral("step"), QStringLiteral("task:Enviando Facturas al Sistema SII"),
        QStringLiteral("task:Analizando Respuesta del Sistema SII"), QStringLiteral("task:")};
    EXPECT_EQ(progress.lines,
        (QStringList {QStringLiteral("begin:2"), QStringLiteral("phase:Envinado Datos al sistema SII"),
             QStringLiteral("phase:Recibidas - Pendiente Alta en SII"), making}
            + sending
            + QStringList {QStringLiteral("phase:Recibidas - Pendiente Modificar en SII"), making,
                QStringLiteral("phase:Recibidas - Pendiente Anular en SII"), making,
                QStringLiteral("phase:Emitidas - Pendiente Alta en SII"), making}
            + sending
            + QStringList {QStringLiteral("phase:Emitidas - Pendiente Modificar en SII"), making,
                QStringLiteral("phase:Emitidas - Pendiente Anular en SII"), making, QStringLiteral("end")}));
    // Sending the chosen rows counts them; the window closes after a failure too.
    s_db->exec(QStringLiteral("UPDATE LDGFacturasCab SET SII_Estado = 1"));
    // The first send emptied the list, so it is searched again after the invoices go back to state
    // 1. Both are found, but only 11 is chosen, which is why "begin" says 1.
    engine().SearchPending();
    progress.lines.clear();
    EXPECT_THROW(engine().SendSelected({QVariantList {2026, 1, 11}}), MessageError);
    // The step comes before the request, so it is shown even when the request fails. The task of
    // analysing the answer never starts, but "end" must still arrive or the progress window would
    // stay open.
    EXPECT_EQ(progress.lines,
        (QStringList {QStringLiteral("begin:1"), QStringLiteral("phase:Envinado Datos al sistema SII"),
            QStringLiteral("phase:Emitidas - Pendiente Modificar en SII"), making, QStringLiteral("step"),
            QStringLiteral("task:Enviando Facturas al Sistema SII"), QStringLiteral("end")}));
}

TEST_F(SIISendTest, ACashBasisSendShowsEachBooksPhaseAndTasks)
{
    test::writeVatInvoice(*s_db, cashInvoice(1, 51, 3, {cashLine(1, QDate(2026, 3, 10), "121", 0)}));
    agency({Respuesta({})});
    test::RecordedProgress progress;
    cashbasis::TkvLDGEnvioSII cash(nullptr, m_conn.get(), TfwContext {.Company = 1});
    cash.Ask = WindowAsk();
    cash.Progress = &progress;
    cash.FilterTo = QDate(9999, 12, 31);
    cash.SearchPending();
    cash.SendAll();
    const QString making = QStringLiteral("task:Generando Paquete XML con Cobros/Pagos");
    // Cash-basis sending has a single phase for each book, not the three of the invoices. The
    // received book has no lines here and stops after the making of its package.
    EXPECT_EQ(progress.lines,
        (QStringList {QStringLiteral("begin:1"), QStringLiteral("phase:Envinado Datos al sistema SII"),
            QStringLiteral("phase:Recibidas - Pendiente Alta en SII"), making,
            QStringLiteral("phase:Emitidas - Pendiente Alta en SII"), making, QStringLiteral("step"),
            QStringLiteral("task:Enviando Cobros/Pagos al Sistema SII"),
            QStringLiteral("task:Analizando Respuesta del Sistema SII"), QStringLiteral("task:"),
            QStringLiteral("end")}));
}

TEST_F(SIISendTest, AReconciliationShowsItsMonthsBooksAndTasks)
{
    // Keeps the builder's date, which falls in March. February therefore reconciles no invoices
    // and March one.
    auto i = invoice(0, 81);
    i.siiState = 3;
    test::writeVatInvoice(*s_db, i);
    QList<QJsonObject> pages;
    for (const char *month : {"02", "03"})
        pages << testing::Reply(testing::Envelope(testing::QueryPage(true, QLatin1String(month), false, {}, true)));
    agency(pages);
    test::RecordedProgress progress;
    TkvLDGConciliacionSII reconcile(nullptr, m_conn.get(), TfwContext {.Company = 1});
    reconcile.Progress = &progress;
    auto *all = TfwMemoryDataComponent::Create<TdcFacturasConciliacionSII>(nullptr);
    const std::unique_ptr<TdcFacturasConciliacionSII> owner(all);
    ReconcileMonths(reconcile, 2026, 2, 3, 1, *all->DataSet());
    // Builds the expected lines of one month. The inner bar is sized by our invoices and advances
    // once for each: February gives "begin2:0" and no "step2", March "begin2:1" and one. Each
    // month then ends with one step of the outer bar, which counts the two months.
    const auto month = [](const char *mes, int invoices) {
        QStringList lines {QStringLiteral("phase:Conciliando Facturas  Mes: ") + QLatin1String(mes),
            QStringLiteral("phase:Conciliando Libro Recibidas - Mes: ") + QLatin1String(mes),
            QStringLiteral("task:Buscando Facturas TALVO sql Recibidas"),
            QStringLiteral("task:Descargando Libro Facturas del Sistema SII"),
            QStringLiteral("begin2:") + QString::number(invoices), QStringLiteral("task:Conciliando")};
        for (int n = 0; n < invoices; ++n)
            lines << QStringLiteral("step2");
        return lines
            + QStringList {QStringLiteral("task:Revisando que todas las Registradas estan en Hacienda"),
                QStringLiteral("task:Revisando si faltan Facturas de Hacienda"), QStringLiteral("step")};
    };
    EXPECT_EQ(progress.lines,
        (QStringList {QStringLiteral("begin:2"), QStringLiteral("phase:")} + month("02", 0) + month("03", 1)
            + QStringList {QStringLiteral("end")}));
}

TEST_F(SIISendTest, TheListsShowTheTextsOfTheirColumns)
{
    auto i = invoice(1, 91);
    i.siiState = 1;
    i.siiAgencyState = 2;
    test::writeVatInvoice(*s_db, i);
    engine().SearchPending();
    // Reads DisplayText() and not AsString(), because the check is about the words a person sees
    // in place of the stored codes.
    const auto texts = [](const dataset::DataSet *set, const QStringList &names) {
        QStringList out;
        for (const QString &name : names)
            out << set->FieldByName(name)->DisplayText();
        return out;
    };
    const QStringList states {
        QStringLiteral("Libro"), QStringLiteral("SII_Estado"), QStringLiteral("SII_EstadoHacienda")};
    EXPECT_EQ(texts(engine().Pending()->DataSet(), states),
        (QStringList {QStringLiteral("Emitida"), QStringLiteral("Pendiente Modificar en SII"),
            QStringLiteral("Aceptada con Errores")}));

    // Labels and money format are the invoice header's.
    const dataset::Field *amount = engine().Pending()->DataSet()->FieldByName(QStringLiteral("ImporteFactura"));
    EXPECT_EQ(amount->DisplayLabel(), QStringLiteral("Importe Total Factura"));
    // Created only to take the format from the invoice's own definition. Comparing with it, and
    // not with a literal, keeps this test valid when the money format changes.
    const std::unique_ptr<TdcLDGFacturasCab> header(
        TfwDataComponent::Create<TdcLDGFacturasCab>(nullptr, QString(), m_conn.get(), SessionContext()));
    EXPECT_EQ(amount->DisplayFormat(), header->ImporteFactura->DisplayFormat());
    // Without this check the comparison above would also pass if both formats were empty.
    EXPECT_FALSE(amount->DisplayFormat().isEmpty());

    test::writeVatInvoice(*s_db, cashInvoice(0, 92, 3, {cashLine(1, QDate(2026, 3, 10), "121", 0)}));
    cashbasis::TkvLDGEnvioSII cash(nullptr, m_conn.get(), TfwContext {.Company = 1});
    cash.Ask = WindowAsk();
    cash.FilterTo = QDate(9999, 12, 31);
    cash.SearchPending();
    EXPECT_EQ(texts(cash.Pending()->DataSet(), {QStringLiteral("Libro")}), QStringList {QStringLiteral("Recibida")});

    auto *results = TfwMemoryDataComponent::Create<TdcFacturasConciliacionSII>(nullptr);
    const std::unique_ptr<TdcFacturasConciliacionSII> owner(results);
    dataset::DataSet *set = results->DataSet();
    // This list lives in memory and is not filled by a query, so it has to be opened before rows
    // can be appended.
    set->Open();
    // Columns that the reconciliation fills are set directly here, so codes can be covered without
    // staging each case. An agency state of 0 must show as an empty text, which gives the two
    // adjacent bars in the last row.
    const struct {
        int book, state, agency, match;
        const char *texts;
    } rows[] = {
        {0, 3, 1, 5, "Recibida|Registrado en SII|Aceptada|Contrastada"},
        {1, 4, 3, 1, "Emitida|No es necesario Registrar al SII|Anulada|No Contrastable"},
        {1, 0, 0, 4, "Emitida|Pendiente Alta en SII||Parcialmente Contrastada"},
    };
    for (const auto &r : rows) {
        set->Append();
        set->FieldByName(QStringLiteral("Libro"))->setAsInteger(r.book);
        set->FieldByName(QStringLiteral("SII_Estado"))->setAsInteger(r.state);
        set->FieldByName(QStringLiteral("SII_EstadoHacienda"))->setAsInteger(r.agency);
        set->FieldByName(QStringLiteral("EstadoCuadre"))->setAsInteger(r.match);
        set->Post();
        EXPECT_EQ(
            texts(set, states + QStringList {QStringLiteral("EstadoCuadre")}).join(u'|'), QString::fromUtf8(r.texts));
    }
}

} // namespace
} // namespace talvo
