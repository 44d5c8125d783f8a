// The HTTPS transport against the fake agency (no client certificate): what
// goes out, what comes back, and the refusals of the peer and the address.

#include <QTemporaryDir>

#include "platform/net/HttpsPost.h"
#include "tests/taxlib/TributorTestSupport.h"

using namespace talvo;
using namespace talvo::testing;

namespace {

class HttpsPostTest : public ::testing::Test {
protected:
    // The test owns the server through the pointer returned. As a local of the test body it is
    // destroyed before m_folder, whose directory it works in.
    std::unique_ptr<FakeAgency> Start(const QList<QJsonObject> &replies, const QString &serverCert = "server")
    {
        FakeAgency::Options options;
        options.serverCert = serverCert;
        options.clientCertificate = false;
        auto agency = std::make_unique<FakeAgency>(SharedTestPki(), m_folder.path() + "/agency", replies, options);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_NE(agency->Port(), 0);
        return agency;
    }

    // A request the agency accepts, for a test to send as it is or to change in one field. The
    // body has a character outside ASCII, so comparing the raw bytes received also shows that the
    // body was not converted.
    THttpsPost Post(const FakeAgency &agency) const
    {
        THttpsPost post;
        post.URL = QStringLiteral("https://") + agency.Host() + QStringLiteral("/servicio");
        post.Body = "<a>á</a>";
        post.Headers = {"Content-Type: text/xml; charset=utf-8", "SOAPAction: \"urn:accion\""};
        post.ExtraCAFile = SharedTestPki().Path("ca.crt");
        return post;
    }

    QTemporaryDir m_folder;
};

// An HTTP error status is an answer like any other here: PostHttps returns the 500 with its body
// and does not throw, which leaves the caller to judge the status.
TEST_F(HttpsPostTest, PostsTheBodyWithItsHeadersAndReturnsAnyStatus)
{
    auto agency = Start({Reply("<b/>", 500)});
    const THttpsAnswer answer = PostHttps(Post(*agency));
    EXPECT_EQ(answer.Status, 500);
    EXPECT_EQ(answer.Body, "<b/>");
    const auto requests = agency->Requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].raw, "<a>á</a>");
    EXPECT_EQ(requests[0].info.value("path").toString(), "/servicio");
    EXPECT_EQ(requests[0].info.value("soapAction").toString(), "\"urn:accion\"");
    EXPECT_EQ(requests[0].info.value("contentType").toString(), "text/xml; charset=utf-8");
}

// Every refusal stops before an answer is taken; those decided before the
// request leave the server without one.
TEST_F(HttpsPostTest, RefusesPeersAddressesAndSilentServers)
{
    // errorPart is a text the message must contain. reachesServer tells the row that fails while
    // waiting for the answer from those that fail before sending the request.
    struct Case {
        const char *name;
        QString serverCert;
        std::function<void(THttpsPost &)> change;
        const char *errorPart;
        bool reachesServer;
    };
    const QList<Case> cases {
        {"untrusted authority", "untrusted", [](THttpsPost &) {}, "", false},
        {"no extra authority", "server", [](THttpsPost &p) { p.ExtraCAFile.clear(); }, "", false},
        {"another host name", "wronghost", [](THttpsPost &) {}, "", false},
        {"unreadable authority file", "server",
            [](THttpsPost &p) { p.ExtraCAFile = SharedTestPki().Path("no-such.crt"); }, "no-such.crt", false},
        {"plain http", "server", [](THttpsPost &p) { p.URL.replace("https://", "http://"); }, "", false},
        {"own TLS refusal", "server", [](THttpsPost &p) { p.PrepareTls = [](void *) { return QString("nada"); }; },
            "nada", false},
        {"no answer in time", "server", [](THttpsPost &p) { p.ReceiveTimeout = 1500; }, "timed out", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Folder and server are new for each row, so Requests() cannot show a request of an
        // earlier row.
        QTemporaryDir folder;
        FakeAgency::Options options;
        options.serverCert = c.serverCert;
        options.clientCertificate = false;
        QJsonObject reply = Reply("<b/>");
        // The reply is held back, so the row that does send its request runs into its
        // ReceiveTimeout of 1500 before an answer comes.
        reply.insert("hang", 20);
        FakeAgency agency(SharedTestPki(), folder.path(), {reply}, options);
        ASSERT_NE(agency.Port(), 0);
        THttpsPost post = Post(agency);
        c.change(post);
        try {
            PostHttps(post);
            ADD_FAILURE() << "no refusal";
        } catch (const EHttpsError &e) {
            // contains() is true for an empty errorPart whatever the message says. For those rows
            // this check is the one that demands a message.
            EXPECT_FALSE(e.message().isEmpty());
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.errorPart))) << e.what();
        }
        if (!c.reachesServer) {
            EXPECT_TRUE(agency.Requests().isEmpty());
        }
    }
}

} // namespace
