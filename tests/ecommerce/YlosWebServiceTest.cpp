// The order-state web service against its stub (fake_ylos_ws.py over TLS):
// the envelopes and the JSON argument on the wire, the session's life and
// every way a report can fail.

#include <QJsonObject>
#include <QTemporaryDir>

#include "ecommerce/YlosSettings.h"
#include "ecommerce/YlosWebService.h"
#include "framework/data/fwExceptions.h"
#include "tests/taxlib/TributorTestSupport.h"

using namespace talvo;
using namespace talvo::ecommerce;
using namespace talvo::testing;

namespace {

// Each test starts a stub with scripted replies, builds a link to the port it listens on, reports
// an order state through UpdateWebOrderState and then reads back the requests the stub recorded.
// The order matters: the link can only be built from a started stub, and the recorded requests are
// read while that stub object still exists. Failures arrive as EStop, so the tests check both the
// message and the operations that were sent before and after it.
const QString kOrder = QStringLiteral("I024000015"); // IN:24:15

class YlosWebServiceTest : public ::testing::Test {
protected:
    // The stub answering each operation as `replies` says.
    std::unique_ptr<FakeAgency> Start(const QJsonObject &replies, const QString &folder = QString())
    {
        FakeAgency::Options options;
        options.program = QStringLiteral("/tests/ecommerce/fake_ylos_ws.py");
        options.clientCertificate = false;
        // Without a folder the stub works under the fixture's temporary one. A test that starts
        // more than one stub passes a separate folder for each.
        auto stub = std::make_unique<FakeAgency>(SharedTestPki(), folder.isEmpty() ? m_folder.path() + "/stub" : folder,
            QList<QJsonObject> {replies}, options);
        // ASSERT cannot be used here because the function returns a value, so the stub is handed
        // back even if this check fails.
        EXPECT_NE(stub->Port(), 0);
        return stub;
    }

    static TYlosLinkSettings Link(const FakeAgency &stub)
    {
        TYlosLinkSettings link;
        link.ConnectUser = QStringLiteral("tienda");
        // The quote and the angle brackets are special in XML, so the password only comes back
        // intact if the envelope escapes it.
        link.ConnectPassword = QStringLiteral("cl@ve\"<1>");
        link.URLWebService = QStringLiteral("https://") + stub.Host() + QStringLiteral("/webservice/soapserver.php");
        return link;
    }

    static TYlosWebServiceSite Site()
    {
        TYlosWebServiceSite site;
        // The stub's certificate is accepted through this test authority; clearing the field makes
        // the connection fail, as the last test does on purpose.
        site.ExtraCAFile = SharedTestPki().Path("ca.crt");
        // The case without an answer in time relies on this limit running out before the stub's
        // hang of 30 does.
        site.ReceiveTimeout = 2000;
        return site;
    }

    static QStringList Operations(const FakeAgency &stub)
    {
        QStringList result;
        for (const TRecordedRequest &r : stub.Requests())
            result << r.info.value("operation").toString();
        return result;
    }

    QTemporaryDir m_folder;
};

// The reply of an operation that succeeds. The failure cases use the keys fault, body and hang in
// its place.
QJsonObject Return(const QString &text)
{
    return {{"return", text}};
}

TEST_F(YlosWebServiceTest, ReportsTheStateInOneSession)
{
    // Two quotes count as success even with blanks and a line break around them, whereas other
    // text, such as the refusal in the next test, is raised as an error.
    auto stub = Start({{"login", Return("S-1")}, {"call", Return("  \"\" \n")}});
    // A quote, a backslash, a line break and a character outside Latin-1 each need escaping in the
    // JSON argument, in the envelope or in both.
    const QString situacion = QStringLiteral("Enviado \"urgente\" C:\\pedidos\nImporte 5 €");
    UpdateWebOrderState(kOrder, 1, situacion, Link(*stub), Site());

    const auto requests = stub->Requests();
    // This has to be an ASSERT, since the requests are indexed from 0 to 2 below.
    ASSERT_EQ(Operations(*stub), (QStringList {"login", "call", "endSession"}));
    for (const TRecordedRequest &r : requests) {
        EXPECT_EQ(r.info.value("soapAction").toString(), "\"urn:apiAction\"");
        EXPECT_EQ(r.info.value("path").toString(), "/webservice/soapserver.php");
        const QString file = m_folder.path() + "/envelope.xml";
        WriteFileBytes(file, r.raw);
        QByteArray detail;
        // xmllint prints nothing with --noout and returns 0 only if the envelope is well-formed
        // XML.
        EXPECT_EQ(RunTool("xmllint", {"--noout", file}, &detail), 0) << detail.constData();
    }
    const QJsonObject login = requests[0].info.value("arguments").toObject();
    EXPECT_EQ(login.value("user").toString(), "tienda");
    EXPECT_EQ(login.value("pwd").toString(), "cl@ve\"<1>");
    const QJsonObject call = requests[1].info.value("arguments").toObject();
    EXPECT_EQ(call.value("session").toString(), "S-1");
    EXPECT_EQ(call.value("method").toString(), "order.update");
    // The end of the session names its argument session1, while the call uses session.
    EXPECT_EQ(requests[2].info.value("arguments").toObject().value("session1").toString(), "S-1");
    // "€" travels as a character reference of the Latin-1 envelope.
    EXPECT_TRUE(requests[1].raw.contains("Importe 5 &#8364;")) << requests[1].raw.constData();

    // The argument, laid out with its blanks, reads back as the object sent.
    const QString args = call.value("args").toString();
    // Compared as exact text, uneven blanks after the colons included. Order I024000015 gives CAN
    // IN, EJE 24 and order_id 15, with the leading zeros gone, and the numbers travel as JSON
    // strings.
    EXPECT_EQ(args,
        QStringLiteral("{\"order_id\":\"15\", \"CAN\":\"IN\", \"EJE\": \"24\",\"status\":\"1\", \"situacion\": "
                       "\"Enviado \\\"urgente\\\" C:\\\\pedidos\\nImporte 5 €\"}"));
    const QString argsFile = m_folder.path() + "/args.json";
    WriteFileBytes(argsFile, args.toUtf8());
    const QJsonObject expected {
        {"order_id", "15"}, {"CAN", "IN"}, {"EJE", "24"}, {"status", "1"}, {"situacion", situacion}};
    QByteArray detail;
    // Python's parser reads the argument independently of Qt, and comparing the parsed objects
    // ignores blanks and the order of the keys. Exit code 0 means they are equal.
    EXPECT_EQ(RunTool("python3",
                  {"-c",
                      "import json,sys\n"
                      "a = json.load(open(sys.argv[1], encoding='utf-8'))\n"
                      "sys.exit(0 if a == json.loads(sys.argv[2]) else 1)",
                      argsFile, QString::fromUtf8(QJsonDocument(expected).toJson(QJsonDocument::Compact))},
                  &detail),
        0)
        << detail.constData();
}

TEST_F(YlosWebServiceTest, EveryFailureStopsAndEndsTheSessionItOpened)
{
    struct Case {
        const char *name;
        QJsonObject replies;
        // Null means that the report must succeed.
        const char *message; // the start of the message
        QStringList operations;
    };
    const QStringList all {"login", "call", "endSession"};
    // Once login has given a session, endSession follows whatever the call did; a refused login
    // leaves nothing to end. A fault from endSession itself is swallowed, because the state has
    // already been reported.
    const QList<Case> cases {
        {"refused by the shop", {{"login", Return("S-1")}, {"call", Return("Pedido bloqueado")}}, "Pedido bloqueado",
            all},
        {"fault of the call", {{"login", Return("S-1")}, {"call", QJsonObject {{"fault", "Sesión no válida"}}}},
            "Sesión no válida", all},
        {"answer that is not XML", {{"login", Return("S-1")}, {"call", QJsonObject {{"body", "Fatal error"}}}},
            "Invalid SOAP answer", all},
        {"no answer in time", {{"login", Return("S-1")}, {"call", QJsonObject {{"hang", 30}}}},
            "The operation timed out", all},
        {"end of session refused",
            {{"login", Return("S-1")}, {"call", Return("\"\"")}, {"endSession", QJsonObject {{"fault", "ya cerrada"}}}},
            nullptr, all},
        {"login refused", {{"login", QJsonObject {{"fault", "Usuario incorrecto"}}}},
            "Error Conectando con Web Service de Ylos. (Usuario incorrecto)", {"login"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        auto stub = Start(c.replies, folder.path());
        try {
            UpdateWebOrderState(kOrder, 2, QString(), Link(*stub), Site());
            // Reached only if nothing was thrown, so it fails for each case that expects a
            // message.
            EXPECT_EQ(c.message, nullptr) << "no stop";
        } catch (const EStop &e) {
            // A null message would turn into an empty prefix, which every text starts with, so the
            // next check would pass by mistake.
            ASSERT_NE(c.message, nullptr) << e.what();
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.message))) << e.what();
        }
        // The stub records a request before it answers; the end of the
        // session is sent after the call has given up.
        EXPECT_EQ(Operations(*stub), c.operations);
    }
}

TEST_F(YlosWebServiceTest, NoSessionWithoutAVerifiedHttpsService)
{
    auto stub = Start({{"login", Return("S-1")}});
    TYlosLinkSettings link = Link(*stub);
    // The link was copied out first, so it still holds the address where nothing listens any more.
    stub.reset(); // down
    try {
        UpdateWebOrderState(kOrder, 1, QString(), link, Site());
        ADD_FAILURE();
    } catch (const EStop &e) {
        EXPECT_TRUE(e.message().startsWith("Error Conectando con Web Service de Ylos. (")) << e.what();
        EXPECT_TRUE(e.message().endsWith(")"));
    }

    stub = Start({{"login", Return("S-1")}}, m_folder.path() + "/second");
    link = Link(*stub);
    TYlosWebServiceSite untrusted = Site();
    untrusted.ExtraCAFile.clear();
    EXPECT_THROW(UpdateWebOrderState(kOrder, 1, QString(), link, untrusted), EStop);
    // Plain http is refused with a message of its own, without the connection prefix that a failed
    // login gets.
    link.URLWebService.replace("https://", "http://");
    try {
        UpdateWebOrderState(kOrder, 1, QString(), link, Site());
        ADD_FAILURE();
    } catch (const EStop &e) {
        EXPECT_TRUE(e.message().contains("https://")) << e.what();
        EXPECT_FALSE(e.message().contains("Error Conectando"));
    }
    // Covers both attempts above: neither the unverified certificate nor the http address let a
    // login, and with it the password, reach the stub.
    EXPECT_TRUE(stub->Requests().isEmpty());

    // No address: the installation's default host.
    TYlosWebServiceSite site;
    site.DefaultHost = QStringLiteral("tienda.example.es");
    EXPECT_EQ(YlosWebServiceAddress(QString(), site), "https://tienda.example.es/webservice/soapserver.php");
    // With neither an address nor a default host there is nothing to build from, so it throws.
    EXPECT_THROW(YlosWebServiceAddress(QString(), TYlosWebServiceSite()), EStop);
}

} // namespace
