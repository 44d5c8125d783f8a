// Client certificates, server verification, the request and answer copies and
// the log of the library's services, through its classes against the fake
// agency.

#include <QDirIterator>
#include <QFileInfo>
#include <QXmlStreamWriter>
#include <sys/stat.h>

#include "taxlib/ClientCertificate.h"
#include "taxlib/SIICertificate.h"
#include "taxlib/SIIServices.h"
#include "taxlib/SIIValidarNIF.h"
#include "taxlib/SoapClient.h"
#include "taxlib/TributorSettings.h"
#include "tests/taxlib/tributor/TributorFixture.h"

using namespace talvo;
using namespace talvo::testing;

namespace {

// Records the expiry notices instead of showing them.
class NoticeRecorder {
public:
    // The handler keeps a pointer to this object, so the recorder must stay where it was created
    // for as long as it is installed.
    NoticeRecorder()
    {
        SetExpiryNotice([this](const QString &m) { messages.append(m); });
    }
    // Removes the handler before `messages` goes away; a later notice would otherwise append to a
    // destroyed list.
    ~NoticeRecorder() { SetExpiryNotice(nullptr); }
    QStringList messages;
};

// The answer for a NIF the agency knows, used wherever a test is about the connection and not
// about the content.
QString Identified()
{
    return Envelope(VNifAnswer({{"B12345678", "EMPRESA PRUEBAS SL", "IDENTIFICADO"}}));
}

// A service of the SII base that posts a fixed body, as the SII services do.
class TTestService final : public TSIIWebServiceBaseCobrosPagos {
public:
    TTestService()
    {
        // The same value TSII_FactEmitidasCobros carries, which TestModeChoosesTheHost checks;
        // here it matches the element that Post writes for each item.
        FTipo = QStringLiteral("Cobro");
        // The class is final, so this virtual call from the constructor reaches the override below
        // and the endpoint is chosen before the first Post.
        SetModoPruebas(true);
    }
    void SetModoPruebas(bool value) override { SelectEndpoint(TSIIEndpoint::FactEmitidasCobros, value); }
    // Writes one Cobros element with `cobros` children whose amounts are 0, 1, 2 and so on. The
    // children are written without a namespace, so one found in the request was added after this
    // callback.
    QByteArray Post(int cobros)
    {
        return Invoke(QStringLiteral("SuministroLRCobrosEmitidas"), [&](QXmlStreamWriter &w) {
            w.writeStartElement(QStringLiteral("Cobros"));
            for (int i = 0; i < cobros; ++i) {
                w.writeStartElement(QStringLiteral("Cobro"));
                w.writeTextElement(QStringLiteral("Importe"), QString::number(i));
                w.writeEndElement();
            }
            w.writeEndElement();
        });
    }
};

QString FileMode(const QString &path)
{
    // Zeroed first, so a file that does not exist gives "0" and not a random mode. lstat looks at
    // a link itself, so a link in place of the file is not reported with its target's mode.
    struct stat st = {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    // The mask drops the file type and base 8 gives the usual notation: 0100600 & 0777 is 0600,
    // returned as "600".
    return QString::number(st.st_mode & 0777, 8);
}

} // namespace

class TributorCertificateTest : public TributorFixture { };

// Each case states either the certificate the agency must have seen or the start of the error,
// never both. An empty file name leaves the search to the store, by the holder's NIF.
TEST_F(TributorCertificateTest, CertificateSources)
{
    const QString password = QString::fromLatin1(TestPki::Password);
    // ValidarNIF puts its own sentence before the error of the call; the certificate's path and
    // the loader's text follow this prefix.
    const QString prefix = QStringLiteral("Error llamando al Servicio de hacienda para Validar un NIF ")
        + QStringLiteral("CERTIFICATE ERROR (OpenSSL) - ");
    const struct {
        const char *title;
        QString file;
        QString password;
        QString titular;
        QString presented; // common name the agency saw; empty: no request got through
        // Only the start is compared, since the rest of the text comes from the layers below. The
        // two store cases without a certificate check the service's sentence alone.
        QString errorStart;
        bool notice;
    } cases[] = {
        {"file", Pki().Path(QStringLiteral("client.p12")), password, QStringLiteral("B12345678"),
            QStringLiteral("EMPRESA PRUEBAS SL"), QString(), false},
        {"legacy export", Pki().Path(QStringLiteral("client-legacy.p12")), password, QString(),
            QStringLiteral("EMPRESA PRUEBAS SL"), QString(), false},
        {"expired file: notified, still sent", Pki().Path(QStringLiteral("expired.p12")), password, QString(),
            QStringLiteral("EMPRESA CADUCADA"), QString(), true},
        {"store, NIF ignoring case, expired and merely containing ones skipped", QString(), QString(),
            QStringLiteral("b12345678"), QStringLiteral("EMPRESA ALMACEN"), QString(), false},
        {"wrong password", Pki().Path(QStringLiteral("client.p12")), QStringLiteral("otra"), QString(), QString(),
            prefix + Pki().Path(QStringLiteral("client.p12")) + QStringLiteral("\rLoading Certificate: "), false},
        {"missing file", Pki().Path(QStringLiteral("no-existe.p12")), password, QString(), QString(),
            prefix + Pki().Path(QStringLiteral("no-existe.p12")) + QStringLiteral("\rLoading Certificate: "), false},
        {"none in the store: refused by the agency", QString(), QString(), QStringLiteral("X0000000Z"), QString(),
            QStringLiteral("Error llamando al Servicio de hacienda para Validar un NIF "), false},
        {"empty NIF names no certificate", QString(), QString(), QString(), QString(),
            QStringLiteral("Error llamando al Servicio de hacienda para Validar un NIF "), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // Started anew for each case, so that the count of requests belongs to this case only. The
        // answer is prepared for failing cases too: if a request did get through, it would be
        // answered and the checks below would show it.
        FakeAgency &agency = StartAgency({Reply(Identified())});
        // Created inside the loop, so each case starts with no notices and the handler is removed
        // before the next one.
        NoticeRecorder notices;
        TSIIValidarNIF service;
        service.FicheroCertificado = c.file;
        service.ContrasenyaCertificado = c.password;
        service.TitularNIF = c.titular;
        QString name;
        QString error;
        // The error is kept instead of failing at once, because for half of the cases it is the
        // expected result; the others require it to be empty further down.
        try {
            EXPECT_TRUE(service.ValidarNIF(QStringLiteral("B12345678"), QStringLiteral("EMPRESA"), name));
        } catch (const MessageError &e) {
            error = e.message();
        }
        const QList<TRecordedRequest> requests = agency.Requests();
        // An error alone would not prove that nothing was sent, so the agency's own record must be
        // empty as well.
        if (c.presented.isEmpty()) {
            EXPECT_TRUE(error.startsWith(c.errorStart)) << error.toStdString();
            EXPECT_TRUE(requests.isEmpty());
        } else {
            EXPECT_EQ(error, QString());
            // ASSERT and not EXPECT, because the next line reads the first element; a failure here
            // ends the remaining cases too.
            ASSERT_EQ(requests.size(), 1);
            EXPECT_EQ(requests[0].info.value("clientCertificate").toString(), c.presented);
        }
        if (c.notice) {
            // Exactly one notice for the call: none would hide the expiry and two would bother the
            // user twice. The size is asserted before the element is read.
            ASSERT_EQ(notices.messages.size(), 1);
            EXPECT_TRUE(notices.messages[0].startsWith(
                QStringLiteral("Certificado Caducado: ") + c.file + QStringLiteral(". Fecha Expiración: ")))
                << notices.messages[0].toStdString();
            // The notice must give the certificate's own expiry, which for this file falls in
            // 2021, and not the current date.
            EXPECT_TRUE(notices.messages[0].contains(QStringLiteral("2021")));
        } else {
            EXPECT_TRUE(notices.messages.isEmpty());
        }
        // Runs for every case, so the client file's password may not appear in an error whatever
        // made the call fail.
        EXPECT_FALSE(error.contains(password));
    }
}

// The store's certificate is the holder's by the subject's NIF attribute,
// the whole identifier; a value that only contains it names someone else.
TEST(TributorCertificateSubject, TheWholeNifOfTheSubjectNamesTheHolder)
{
    using TSubject = QList<std::pair<QString, QString>>;
    // Values are read as UTF-8 and keys as Latin-1; the pair type is the one TSubject holds, so
    // the table can list attributes in order.
    const auto attr = [](const char *key, const char *value) {
        return std::pair {QString::fromLatin1(key), QString::fromUtf8(value)};
    };
    // Accepted forms are the NIF alone or after a prefix such as IDCES- in serialNumber, after
    // VATES- in organizationIdentifier, and after "- NIF " or "- CIF " at the end of CN. One digit
    // more, as in B123456745, or one letter before, as in XB12345674, makes it another identifier.
    const struct {
        const char *title;
        TSubject subject;
        bool holder;
    } cases[] = {
        {"serial number with the personal prefix", {attr("serialNumber", "IDCES-B12345674"), attr("CN", "EMPRESA")},
            true},
        {"bare serial number, other case", {attr("serialNumber", "b12345674")}, true},
        {"organization identifier",
            {attr("CN", "12345678Z JUAN (R: B12345674)"), attr("organizationIdentifier", "VATES-B12345674")}, true},
        {"common name with the NIF", {attr("CN", "ENTIDAD EMPRESA SL - NIF B12345674")}, true},
        {"common name with the CIF", {attr("CN", "ENTIDAD EMPRESA SL - CIF b12345674")}, true},
        {"longer serial number", {attr("serialNumber", "IDCES-B123456745")}, false},
        {"serial number of another", {attr("serialNumber", "IDCES-XB12345674")}, false},
        {"NIF inside the common name", {attr("CN", "EMPRESA B12345674 ASOCIADOS")}, false},
        {"common name with a longer NIF", {attr("CN", "EMPRESA - NIF B123456745")}, false},
        {"NIF as another attribute", {attr("O", "B12345674"), attr("OU", "IDCES-B12345674")}, false},
        {"representative's own serial number",
            {attr("serialNumber", "IDCES-12345678Z"), attr("CN", "12345678Z JUAN (R: B12345674)")}, false},
    };
    // The NIF is passed with blanks around it, so the comparison must trim it as well as ignore
    // case. "(R: B12345674)" in CN appears in one case that matches and one that does not; what
    // decides is the organizationIdentifier beside it.
    for (const auto &c : cases)
        EXPECT_EQ(SubjectNamesNIF(c.subject, QStringLiteral(" B12345674 ")), c.holder) << c.title;
    // Without a rule of its own for an empty NIF, the empty serial number would be equal to it and
    // the certificate would match any holder left blank.
    EXPECT_FALSE(SubjectNamesNIF({attr("serialNumber", "")}, QString()));
}

// A store folder that others may enter is not trusted.
TEST_F(TributorCertificateTest, StoreOpenToOthersIsIgnored)
{
    StartAgency({Reply(Identified())});
    // Mode 755: others may list and enter the folder but not write to it, and that is already
    // enough for the store to be passed over.
    QFile::setPermissions(m_store,
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::ExeOther);
    TSoapRequest request;
    EXPECT_FALSE(FindCertificateInStore(QStringLiteral("B12345678"), request));
    // Back to 700 with the same folder, NIF and request, so the permissions are the only thing
    // that differs between the two searches.
    QFile::setPermissions(m_store, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(FindCertificateInStore(QStringLiteral("B12345678"), request));
    // The search reports success through its result and leaves the certificate in the request;
    // both are needed for it to be presented.
    ASSERT_NE(request.ClientCertificate(), nullptr);
}

// PEM certificates: key in the same file or beside it as <name>.key.
TEST_F(TributorCertificateTest, PemCertificates)
{
    const QString folder = Path(QStringLiteral("pem"));
    QDir().mkpath(folder);
    // Four layouts: "junto" holds certificate and key in one file, "par" has its key beside it,
    // "sola" has no key at all, and "ajena" has beside it the key of another certificate.
    QFile::copy(Pki().Path(QStringLiteral("store-pem.pem")), folder + QStringLiteral("/junto.pem"));
    QFile::copy(Pki().Path(QStringLiteral("store-pem.crt")), folder + QStringLiteral("/par.crt"));
    QFile::copy(Pki().Path(QStringLiteral("store-pem.key")), folder + QStringLiteral("/par.key"));
    QFile::copy(Pki().Path(QStringLiteral("store-pem.crt")), folder + QStringLiteral("/sola.crt"));
    QFile::copy(Pki().Path(QStringLiteral("client.key")), folder + QStringLiteral("/ajena.key"));
    QFile::copy(Pki().Path(QStringLiteral("store-pem.crt")), folder + QStringLiteral("/ajena.crt"));
    // No password is passed, as these keys are read without one. Both layouts must give the same
    // subject.
    for (const char *name : {"junto.pem", "par.crt"}) {
        const auto certificate = TClientCertificate::FromFile(folder + u'/' + QLatin1String(name), QByteArray());
        EXPECT_TRUE(certificate->Subject().contains(QStringLiteral("CN=EMPRESA ALMACEN"))) << name;
        // Compared in UTC, so the result does not depend on the machine's time zone.
        EXPECT_TRUE(certificate->NotAfter() > QDateTime::currentDateTimeUtc()) << name;
    }
    // A certificate without a key cannot identify the client, so it must fail on loading and not
    // later, during the connection.
    EXPECT_THROW(
        TClientCertificate::FromFile(folder + QStringLiteral("/sola.crt"), QByteArray()), ECertificateLoadError);
    // Here a key file is found, but it belongs to client.p12's certificate; the pair has to be
    // checked against each other, not just read.
    EXPECT_THROW(
        TClientCertificate::FromFile(folder + QStringLiteral("/ajena.crt"), QByteArray()), ECertificateLoadError);
}

// The server is verified, chain and host name: an untrusted or misnamed one
// gets nothing.
TEST_F(TributorCertificateTest, ServerIsVerified)
{
    // `serverCert` picks the certificate the agency shows and `extraCA` whether the settings name
    // its authority. The first case is the control: the other three each change one thing and must
    // fail.
    const struct {
        const char *title;
        const char *serverCert;
        bool extraCA;
        bool reaches;
        const char *errorHas;
    } cases[] = {
        {"trusted through the CA setting", "server", true, true, ""},
        {"unknown authority", "untrusted", true, false, "SSL certificate problem"},
        {"agency CA not configured", "server", false, false, "SSL certificate problem"},
        {"wrong host name", "wronghost", true, false, "host name"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        FakeAgency::Options options;
        options.serverCert = QString::fromLatin1(c.serverCert);
        FakeAgency &agency = StartAgency({Reply(Identified())}, options);
        // Writes the settings again with an empty CA. It has to come after StartAgency, which
        // supplies the host, and before the service makes its call.
        if (!c.extraCA)
            WriteTributorIni(Path(QStringLiteral("config")), agency.Host(), QString(), m_store);
        TSIIValidarNIF service;
        service.FicheroCertificado = Pki().Path(QStringLiteral("client.p12"));
        service.ContrasenyaCertificado = QString::fromLatin1(TestPki::Password);
        QString name;
        // Stays false when the call throws, so one comparison covers both a refusal and a negative
        // answer.
        bool ok = false;
        QString error;
        try {
            ok = service.ValidarNIF(QStringLiteral("B12345678"), QStringLiteral("EMPRESA"), name);
        } catch (const MessageError &e) {
            error = e.message();
        }
        EXPECT_EQ(ok, c.reaches) << error.toStdString();
        // Counts what reached the agency: with an unverified server the call must end before the
        // request, with its NIF and name, is sent.
        EXPECT_EQ(agency.Requests().size(), c.reaches ? 1 : 0);
        if (!c.reaches) {
            EXPECT_TRUE(
                error.startsWith(QStringLiteral("Error llamando al Servicio de hacienda para Validar un NIF ")));
            // For the failing cases the reason is checked too, so that a wrong host name is not
            // mistaken for an unknown authority.
            EXPECT_TRUE(error.contains(QLatin1String(c.errorHas))) << error.toStdString();
        }
    }
}

// The copies of the request and answer go beside the exchange file, owner
// only; the collections get the SII namespace on every Cobro; the password
// shows up nowhere, also with the log on.
TEST_F(TributorCertificateTest, CopiesLogAndNamespaceOfCollections)
{
    const QString password = QString::fromLatin1(TestPki::Password);
    FakeAgency &agency = StartAgency({Reply(Envelope(QStringLiteral("<Respuesta>bien</Respuesta>")))});
    const QString folder = Path(QStringLiteral("intercambio"));
    QDir().mkpath(folder);
    // A log left by an earlier run would let the checks of its mode and content pass without this
    // test having written anything.
    QFile::remove(TSIIWebServiceBase::LogFileName());
    {
        // The block ends the service before the files are read, so nothing it might still hold
        // open or unwritten affects the checks.
        TTestService service;
        service.SetActiveLog(true);
        service.FicheroCertificado = Pki().Path(QStringLiteral("client.p12"));
        service.ContrasenyaCertificado = password;
        // The file itself is not created; its name serves to find the folder. The number does not
        // reach the copies: SII_1234.tmp here and SII_1.tmp in the link test both go with
        // SII_Enviado.xml.
        service.FicheroDataSet = folder + QStringLiteral("/SII_1234.tmp");
        const QByteArray answer = service.Post(3);
        EXPECT_TRUE(answer.contains("<Respuesta>bien</Respuesta>"));
        EXPECT_EQ(service.DebugPath, folder + u'/');
    }
    const QList<TRecordedRequest> requests = agency.Requests();
    ASSERT_EQ(requests.size(), 1);
    const QByteArray declared = "<Cobro xmlns=\"https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/"
                                "aplicaciones/es/aeat/ssii/fact/ws/SuministroInformacion.xsd\">";
    // Three items were posted, so three declarations are expected, and no plain <Cobro> may
    // remain. The enclosing <Cobros> is not counted by either search, because an "s" follows where
    // they expect a space or ">".
    EXPECT_EQ(requests[0].raw.count(declared), 3) << requests[0].raw.toStdString();
    EXPECT_EQ(requests[0].raw.count("<Cobro>"), 0);
    EXPECT_EQ(requests[0].info.value("path").toString(), QStringLiteral("/wlpl/SSII-FACT/ws/fe/SiiFactCOBV1SOAP"));

    const QString sent = folder + QStringLiteral("/SII_Enviado.xml");
    const QString received = folder + QStringLiteral("/SII_Recibido.xml");
    // Byte for byte what the agency received, so the copy has to be taken after the namespaces are
    // added.
    EXPECT_EQ(ReadFileBytes(sent), requests[0].raw);
    EXPECT_TRUE(ReadFileBytes(received).contains("<Respuesta>bien</Respuesta>"));
    // Mode 600 for both copies and the log, as they contain tax data; the usual creation mode
    // would let other users read them.
    EXPECT_EQ(FileMode(sent), QStringLiteral("600"));
    EXPECT_EQ(FileMode(received), QStringLiteral("600"));
    EXPECT_EQ(FileMode(TSIIWebServiceBase::LogFileName()), QStringLiteral("600"));
    EXPECT_TRUE(ReadFileBytes(TSIIWebServiceBase::LogFileName()).contains("SuministroLRCobrosEmitidas"));

    // A failed call with the log on: wrong password.
    QString error;
    {
        TTestService service;
        service.SetActiveLog(true);
        service.FicheroCertificado = Pki().Path(QStringLiteral("client.p12"));
        // Made from the real password plus a suffix, so a message or log that repeats the password
        // tried would also contain the real one and be caught by the searches below.
        service.ContrasenyaCertificado = password + QStringLiteral("-mal");
        service.FicheroDataSet = folder + QStringLiteral("/SII_1234.tmp");
        try {
            service.Post(1);
        } catch (const MessageError &e) {
            error = e.message();
        }
    }
    // Starts directly with the certificate error: the sentence about validating a NIF is added by
    // ValidarNIF, and Post calls Invoke without it.
    EXPECT_TRUE(error.startsWith(QStringLiteral("CERTIFICATE ERROR (OpenSSL) - "))) << error.toStdString();
    EXPECT_FALSE(error.contains(password));
    // The log is listed by name so that it is searched even if it lies outside the test's folder.
    QStringList files {TSIIWebServiceBase::LogFileName()};
    // Hidden files and subfolders are included, so a temporary or dot file left by a call is
    // searched too.
    QDirIterator it(m_dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    for (const QString &file : files)
        EXPECT_FALSE(ReadFileBytes(file).contains(password.toUtf8())) << file.toStdString();
    // The log's place does not depend on this test's folder, so it is removed here and not left
    // for the next test.
    QFile::remove(TSIIWebServiceBase::LogFileName());
}

// A copy is never written through a symbolic link planted in its place.
TEST_F(TributorCertificateTest, CopiesRefuseSymbolicLinks)
{
    FakeAgency &agency = StartAgency({Reply(Envelope(QStringLiteral("<Respuesta/>")))});
    const QString folder = Path(QStringLiteral("intercambio"));
    QDir().mkpath(folder);
    const QString victim = Path(QStringLiteral("otro-fichero"));
    // Known content, so that a write through the link, or a truncation, shows up as a difference.
    WriteFileBytes(victim, "intacto");
    // The first argument is the target and the second the link. Asserted, because without the link
    // the call would simply succeed and the test would say nothing about links.
    ASSERT_TRUE(QFile::link(victim, folder + QStringLiteral("/SII_Enviado.xml")));
    TTestService service;
    service.FicheroDataSet = folder + QStringLiteral("/SII_1.tmp");
    service.FicheroCertificado = Pki().Path(QStringLiteral("client.p12"));
    service.ContrasenyaCertificado = QString::fromLatin1(TestPki::Password);
    // The refusal has to reach the caller as an error; going on without the copy would hide that
    // it is missing.
    EXPECT_THROW(service.Post(1), MessageError);
    EXPECT_EQ(ReadFileBytes(victim), QByteArray("intacto"));
    // The copy of the request is made before sending, so when it is refused nothing has gone out
    // to the agency.
    EXPECT_TRUE(agency.Requests().isEmpty());
}

// An answer that stops coming ends the call after the time-out.
TEST_F(TributorCertificateTest, StalledAnswerTimesOut)
{
    QJsonObject hang = Reply(Identified());
    // The agency holds the prepared answer back, so the connection and the request succeed and
    // only the receiving side waits.
    hang.insert(QStringLiteral("hang"), 4);
    StartAgency({hang});
    TSIIValidarNIF service;
    service.FicheroCertificado = Pki().Path(QStringLiteral("client.p12"));
    service.ContrasenyaCertificado = QString::fromLatin1(TestPki::Password);
    // Set on the service's own client before the call, since the call is what uses them; the test
    // then need not wait for the defaults.
    service.Client().ReceiveTimeout = 1000;
    service.Client().SendTimeout = 1000;
    QString name;
    try {
        service.ValidarNIF(QStringLiteral("B12345678"), QStringLiteral("X"), name);
        // Reached only if the call returns normally, which would mean that the answer arrived or
        // that the time-out was ignored.
        ADD_FAILURE() << "no time-out";
    } catch (const MessageError &e) {
        // The whole text is compared: the sentence of ValidarNIF followed by the time-out's
        // message, with nothing in between.
        EXPECT_EQ(e.message(),
            QStringLiteral("Error llamando al Servicio de hacienda para Validar un NIF The operation timed out"));
    }
}

// Each service's endpoint: the same path on the test or the production host.
TEST_F(TributorCertificateTest, TestModeChoosesTheHost)
{
    QDir().mkpath(Path(QStringLiteral("config/TALVO")));
    // Two different hosts, one with a port, so a URL shows which setting it came from. No agency
    // is started, because only the addresses are examined.
    WriteFileBytes(Path(QStringLiteral("config/TALVO/Tributor.ini")),
        "[Servidores]\nSIIPruebas=pruebas.example:8443\nSIIProduccion=produccion.example\n");
    // Expects a service that has just been created: it must already be in test mode, and the check
    // leaves it in production mode. URL and port name must change together, or a call would go to
    // one host under the other's name; the service name is the same for both.
    const auto check = [](TSIIWebServiceBase &service, const char *path, const char *testPort, const char *port) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(service.ModoPruebas());
        EXPECT_EQ(service.URL, QStringLiteral("https://pruebas.example:8443") + QLatin1String(path));
        EXPECT_EQ(service.Client().PortName, QLatin1String(testPort));
        service.SetModoPruebas(false);
        EXPECT_EQ(service.URL, QStringLiteral("https://produccion.example") + QLatin1String(path));
        EXPECT_EQ(service.Client().PortName, QLatin1String(port));
        EXPECT_EQ(service.Client().ServiceName, QStringLiteral("siiService"));
    };
    TSII_FactEmitidas fe;
    check(fe, "/wlpl/SSII-FACT/ws/fe/SiiFactFEV1SOAP", "SuministroFactEmitidasPruebas", "SuministroFactEmitidas");
    TSII_FactRecibidas fr;
    check(fr, "/wlpl/SSII-FACT/ws/fr/SiiFactFRV1SOAP", "SuministroFactRecibidasPruebas", "SuministroFactRecibidas");
    TSII_CobrosMetalico cm;
    check(cm, "/wlpl/SSII-FACT/ws/pm/SiiFactCMV1SOAP", "SuministroOpTrascendTribuPruebas", "SuministroOpTrascendTribu");
    TSII_FactRecibidasPagos pag;
    check(pag, "/wlpl/SSII-FACT/ws/fr/SiiFactPAGV1SOAP", "SuministroPagosRecibidasPruebas", "SuministroPagosRecibidas");
    // Payments and collections share a base, and this value tells them apart.
    EXPECT_EQ(pag.FTipo, QStringLiteral("Pago"));
    TSII_FactEmitidasCobros cob;
    check(cob, "/wlpl/SSII-FACT/ws/fe/SiiFactCOBV1SOAP", "SuministroCobrosEmitidasPruebas", "SuministroCobrosEmitidas");
    EXPECT_EQ(cob.FTipo, QStringLiteral("Cobro"));
}

TEST(TributorSettingsTest, HostsAreHostsWithAnOptionalPort)
{
    const struct {
        const char *host;
        const char *url;
    } cases[] = {
        {"www1.agenciatributaria.gob.es", "https://www1.agenciatributaria.gob.es/p"},
        {"127.0.0.1:8443", "https://127.0.0.1:8443/p"},
        {"[::1]:443", "https://[::1]:443/p"},
        {"evil.example/x?", nullptr},
        {"user@evil.example", nullptr},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        if (c.url) {
            // The host is kept as written: an IPv6 address keeps its brackets, and port 443 stays
            // although it is the default for https.
            EXPECT_EQ(HttpsAddress(QString::fromLatin1(c.host), QStringLiteral("/p")), QLatin1String(c.url));
        } else {
            EXPECT_THROW(HttpsAddress(QString::fromLatin1(c.host), QStringLiteral("/p")), MessageError) << c.host;
        }
    }
}
