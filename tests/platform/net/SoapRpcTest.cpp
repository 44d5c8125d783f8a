// SOAP 1.1 rpc calls against the fake agency: the envelope on the wire, the
// return value read back and the answers that are not one.

#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "platform/net/SoapRpc.h"
#include "tests/taxlib/TributorTestSupport.h"

using namespace talvo;
using namespace talvo::testing;

namespace {

class SoapRpcTest : public ::testing::Test {
protected:
    // The server is told not to ask for a client certificate, as Client() sets none. The test
    // keeps the pointer for as long as it makes calls.
    std::unique_ptr<FakeAgency> Start(const QList<QJsonObject> &replies)
    {
        FakeAgency::Options options;
        options.clientCertificate = false;
        auto agency = std::make_unique<FakeAgency>(SharedTestPki(), m_folder.path() + "/agency", replies, options);
        EXPECT_NE(agency->Port(), 0);
        return agency;
    }

    TSoapRpcClient Client(const FakeAgency &agency) const
    {
        TSoapRpcClient client;
        client.URL = QStringLiteral("https://") + agency.Host() + QStringLiteral("/ws.php");
        client.Namespace = QStringLiteral("urn:Prueba");
        client.SOAPAction = QStringLiteral("urn:accion");
        client.ExtraCAFile = SharedTestPki().Path("ca.crt");
        return client;
    }

    // Wraps the inner XML as the reply to the method op: the element is the method's name plus
    // Response, in the namespace that Client() uses.
    static QString Answer(const QString &inner)
    {
        return Envelope(
            QStringLiteral("<ns1:opResponse xmlns:ns1=\"urn:Prueba\">") + inner + QStringLiteral("</ns1:opResponse>"));
    }

    QTemporaryDir m_folder;
};

TEST_F(SoapRpcTest, SendsAWellFormedLatin1EnvelopeAndReadsTheReturnValue)
{
    auto agency = Start({Reply(Answer("<return xsi:type=\"xsd:string\" "
                                      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
                                      "sesión &amp; 1</return>"))});
    // Each character tests one rule. ñ fits in Latin-1 and stays one byte. The euro sign and the
    // emoji do not fit and become numeric references, the emoji one reference although QString
    // holds it as two code units. The carriage return must be a reference too, because an XML
    // parser turns a bare CR LF into a single LF.
    const QString text = QStringLiteral("año 5 € <\"&\"> \\ 😀\r\n");
    // The second argument is a null string and still has to be sent, as an empty element. In the
    // reply, &amp; is expected back as a plain &.
    EXPECT_EQ(Client(*agency).Call("op", {{"uno", text}, {"dos", QString()}}), QStringLiteral("sesión & 1"));

    const auto requests = agency->Requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].info.value("soapAction").toString(), "\"urn:accion\"");
    EXPECT_EQ(requests[0].info.value("contentType").toString(), "text/xml; charset=ISO-8859-1");
    const QByteArray &raw = requests[0].raw;
    EXPECT_TRUE(raw.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    // The C++ escape ends at f1, since o is not a hexadecimal digit: the byte F1 is ñ in
    // ISO-8859-1.
    EXPECT_TRUE(raw.contains("a\xf1o 5 &#8364; &lt;&quot;&amp;&quot;&gt; \\ &#128512;&#13;\n")) << raw.constData();
    const QString file = m_folder.path() + "/envelope.xml";
    WriteFileBytes(file, raw);
    QByteArray detail;
    // xmllint exits with 0 when the file is well formed. With --noout it prints nothing but its
    // complaints, which are shown if the check fails.
    EXPECT_EQ(RunTool("xmllint", {"--noout", file}, &detail), 0) << detail.constData();

    // Read back by an XML parser, every character is the one sent.
    QXmlStreamReader reader(raw);
    // Leaves the reader on the first element inside the Body, here op, so the next start elements
    // are its parameters in the order of the call.
    OpenSoapBody(reader);
    EXPECT_EQ(reader.name(), QLatin1String("op"));
    EXPECT_EQ(reader.namespaceUri(), QLatin1String("urn:Prueba"));
    ASSERT_TRUE(reader.readNextStartElement());
    EXPECT_EQ(reader.name(), QLatin1String("uno"));
    EXPECT_EQ(reader.readElementText(), text);
    ASSERT_TRUE(reader.readNextStartElement());
    EXPECT_EQ(reader.name(), QLatin1String("dos"));
    // QString compares a null and an empty string as equal, so an element without text passes.
    EXPECT_EQ(reader.readElementText(), QString());
}

TEST_F(SoapRpcTest, AnswersThatAreNotAReturnValueRaise)
{
    struct Case {
        const char *name;
        QJsonObject reply;
        const char *errorPart;
    };
    // The fault comes with status 500, yet the error must carry the fault's own text. The 503 row
    // has a well-formed return value, which must not be taken because the status is an error.
    const QList<Case> cases {
        {"fault", Reply(Fault("Sesión caducada"), 500), "Sesión caducada"},
        {"not XML", Reply("Fatal error: algo"), "Invalid SOAP answer"},
        {"HTTP error", Reply(Answer("<return>x</return>"), 503), "HTTP 503"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        FakeAgency::Options options;
        options.clientCertificate = false;
        // One server per row, with that row's reply as its sole answer.
        FakeAgency agency(SharedTestPki(), folder.path(), {c.reply}, options);
        ASSERT_NE(agency.Port(), 0);
        try {
            Client(agency).Call("op", {});
            ADD_FAILURE() << "no error";
        } catch (const ESOAPError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.errorPart))) << e.what();
        }
    }
    // A text XML cannot carry is refused before anything is sent.
    EXPECT_THROW(SoapRpcEnvelope("urn:Prueba", "op", {{"uno", QString(QChar(1))}}), ESOAPError);
}

} // namespace
