// The SMTP sender against the tests' sink: what arrives, and the refusals
// that must leave the server without the password or the mail.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>

#include "platform/mail/SmtpMail.h"
#include "tests/support/SmtpSink.h"

using namespace talvo;

namespace {

// A configuration the sink accepts as it stands. Tests take it and change the one setting they are
// about, so that a refusal can be traced to that setting.
TSmtpServer ServerOf(const test::SmtpSink &sink)
{
    TSmtpServer server;
    server.Host = QStringLiteral("127.0.0.1");
    server.Port = sink.port();
    server.User = QStringLiteral("usuario");
    server.Password = QStringLiteral("secreto");
    // The sink's certificate comes from an authority of its own, and this file is what lets the
    // sender verify it. The tests that clear it get a refusal.
    server.ExtraCAFile = sink.caFile();
    return server;
}

// The accents in the sender's name, the subject and the body make the mail need encoding in its
// headers as well as its HTML part. One recipient has no display name and the other has one, which
// covers both forms in the To header.
TMailMessage Message()
{
    TMailMessage m;
    m.From = {QStringLiteral("Almacén"), QStringLiteral("talvo@empresa.test")};
    m.To = {{QString(), QStringLiteral("a@x.test")}, {QStringLiteral("Bea"), QStringLiteral("b@y.test")}};
    m.Subject = QStringLiteral("Errores de la sincronización con Mecalux");
    m.HtmlBody = QStringLiteral("<h3>Informe</h3><p>ñandú</p>");
    return m;
}

TEST(SmtpMail, SendsOneMixedMailWithItsHtmlPartAndAttachmentsOverStartTls)
{
    test::SmtpSink sink;
    ASSERT_NE(sink.port(), 0);
    QTemporaryDir folder;
    const QString attachment = folder.path() + QStringLiteral("/informe.csv");
    QFile f(attachment);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("a;b\n1;2\n");
    // Closing flushes QFile's buffer. SendMail is given just the path and could otherwise find the
    // file short of its 8 bytes.
    f.close();
    TMailMessage m = Message();
    m.Attachments = {attachment};
    SendMail(ServerOf(sink), m);

    const QJsonArray mails = sink.mails();
    ASSERT_EQ(mails.size(), 1);
    const QJsonObject mail = mails[0].toObject();
    EXPECT_EQ(mail["type"].toString(), QStringLiteral("multipart/mixed"));
    EXPECT_EQ(mail["subject"].toString(), m.Subject);
    EXPECT_EQ(mail["from"].toString(), QStringLiteral("Almacén <talvo@empresa.test>"));
    EXPECT_EQ(mail["to"].toString(), QStringLiteral("a@x.test, Bea <b@y.test>"));
    // The envelope carries bare addresses in the order of To, while the headers checked above
    // carry the display names too.
    const QJsonObject envelope = mail["envelope"].toObject();
    EXPECT_EQ(envelope["mail_from"].toString(), QStringLiteral("talvo@empresa.test"));
    EXPECT_EQ(envelope["rcpt_tos"].toArray(), (QJsonArray {QStringLiteral("a@x.test"), QStringLiteral("b@y.test")}));
    EXPECT_TRUE(envelope["tls"].toBool());
    const QJsonArray parts = mail["parts"].toArray();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].toObject()["type"].toString(), QStringLiteral("text/html"));
    EXPECT_EQ(parts[0].toObject()["text"].toString(), m.HtmlBody);
    EXPECT_EQ(parts[1].toObject()["filename"].toString(), QStringLiteral("informe.csv"));
    // Two lines of three characters and a line feed: 2 * 4 = 8 bytes, so no line ending was
    // changed on the way.
    EXPECT_EQ(parts[1].toObject()["size"].toInt(), 8);
    // A single line means a single login, and tls=True that the password went after STARTTLS.
    EXPECT_EQ(sink.authLog(), QStringLiteral("PLAIN usuario tls=True\n"));
}

// With no user to send, STARTTLS is used where the server offers it (and the
// server still verified) and the mail goes in the clear where it offers none.
TEST(SmtpMail, WithoutAUserTheMailGoesEncryptedWhenOfferedAndPlainOtherwise)
{
    struct Case {
        const char *name;
        bool starttls;
        bool tls;
    };
    for (const Case &c : {Case {"STARTTLS offered", true, true}, Case {"no STARTTLS", false, false}}) {
        SCOPED_TRACE(c.name);
        // The second argument turns off the sink's demand for a login, since none is sent once the
        // user is cleared.
        test::SmtpSink sink(c.starttls, false);
        ASSERT_NE(sink.port(), 0);
        TSmtpServer server = ServerOf(sink);
        server.User.clear();
        server.Password.clear();
        SendMail(server, Message());
        const QJsonArray mails = sink.mails();
        ASSERT_EQ(mails.size(), 1);
        EXPECT_EQ(mails[0].toObject()["envelope"].toObject()["tls"].toBool(), c.tls);
        EXPECT_EQ(sink.authLog(), QString());
    }
    // An unverified server is refused although no password would go.
    test::SmtpSink sink(true, false);
    ASSERT_NE(sink.port(), 0);
    TSmtpServer server = ServerOf(sink);
    server.User.clear();
    // STARTTLS is offered here, so the certificate is checked, and without the sink's authority it
    // cannot be verified.
    server.ExtraCAFile.clear();
    EXPECT_THROW(SendMail(server, Message()), EMailError);
    EXPECT_TRUE(sink.mails().isEmpty());
}

// Each refusal names its cause in Spanish; none leaves a mail, and none but
// the wrong password reaches AUTH.
TEST(SmtpMail, RefusesWithoutTlsAVerifiedPeerOrAPlainAddress)
{
    // change receives a valid server and message and spoils them for its row. auth is the exact
    // log expected from the sink: an empty one says the refusal came before the login.
    // authRequired has a default because a single row needs it false.
    struct Case {
        const char *name;
        bool starttls;
        std::function<void(TSmtpServer &, TMailMessage &)> change;
        const char *errorPart;
        const char *auth;
        bool authRequired = true;
    };
    const QList<Case> cases {
        {"no STARTTLS offered", false, [](TSmtpServer &, TMailMessage &) {}, "STARTTLS", ""},
        {"no STARTTLS and no AUTH needed", false, [](TSmtpServer &, TMailMessage &) {}, "STARTTLS", "", false},
        {"unknown authority", true, [](TSmtpServer &s, TMailMessage &) { s.ExtraCAFile.clear(); }, "conexión segura",
            ""},
        {"another host name", true, [](TSmtpServer &s, TMailMessage &) { s.Host = QStringLiteral("localhost"); },
            "conexión segura", ""},
        {"wrong password", true, [](TSmtpServer &s, TMailMessage &) { s.Password = QStringLiteral("otra"); },
            "usuario o la contraseña", "PLAIN usuario tls=True\n"},
        {"address with a line break", true,
            [](TSmtpServer &, TMailMessage &m) { m.To[1].Address = QStringLiteral("b@y.test>\r\nRCPT TO:<c@z.test"); },
            "no es válida", ""},
        {"empty address", true, [](TSmtpServer &, TMailMessage &m) { m.To[0].Address.clear(); }, "no es válida", ""},
        {"no recipient", true, [](TSmtpServer &, TMailMessage &m) { m.To.clear(); }, "destinatarios", ""},
        {"server gone", true,
            [](TSmtpServer &s, TMailMessage &) {
                s.Port = 1; // nothing listens there
            },
            "No se pudo enviar", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::SmtpSink sink(c.starttls, c.authRequired);
        ASSERT_NE(sink.port(), 0);
        TSmtpServer server = ServerOf(sink);
        TMailMessage m = Message();
        // Runs after both objects are filled, so that its values replace the defaults, the sink's
        // port included.
        c.change(server, m);
        try {
            SendMail(server, m);
            // Records the failure without leaving the loop, so the log and the mails of this row
            // are still checked.
            ADD_FAILURE() << "no refusal";
        } catch (const EMailError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.errorPart))) << e.what();
            EXPECT_FALSE(e.message().contains(QStringLiteral("secreto")));
        }
        EXPECT_EQ(sink.authLog(), QString::fromUtf8(c.auth));
        EXPECT_TRUE(sink.mails().isEmpty());
    }
}

TEST(SmtpMail, EncodesHeaderTextsThatAreNotPlainAscii)
{
    EXPECT_EQ(EncodeMailHeaderText(QStringLiteral("Informe")), QByteArray("Informe"));
    // CR and LF become a space each, hence the two spaces. Left in, they would end the header and
    // make Bcc a header of its own.
    EXPECT_EQ(EncodeMailHeaderText(QStringLiteral("a\r\nBcc: x")), QByteArray("a  Bcc: x"));
    // ñ is C3 B1 in UTF-8, which Base64 writes as w7E=.
    EXPECT_EQ(EncodeMailHeaderText(QStringLiteral("ñ")), QByteArray("=?UTF-8?B?w7E=?="));
    // A long text is split into words of at most 75 characters, never inside a character.
    const QByteArray lines = EncodeMailHeaderText(QString(40, QChar(0x00f1)));
    const QList<QByteArray> words = lines.split('\n');
    ASSERT_EQ(words.size(), 2);
    for (const QByteArray &w : words)
        EXPECT_LE(w.trimmed().size(), 75);
    // Prefix and suffix take 10 and 2 of the 75 characters. The 63 left hold 60 of Base64 in whole
    // groups of four, or 45 bytes. ñ takes two bytes, so the first word stops at 44 and the second
    // has the other 36 of the 80.
    EXPECT_EQ(QByteArray::fromBase64(words[0].trimmed().mid(10).chopped(2)).size(), 44);
}

} // namespace
