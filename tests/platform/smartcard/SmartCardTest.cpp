/*
 * Checks the hex text conversions and the card reader class, mostly against a fake card. Tests
 * fill the fake with readers, an ATR and answers keyed by the exact command bytes, send commands
 * as hex text through SendAPDU, and compare the response, the error text and the fake's counts of
 * channels and disconnects. The last test puts the PC/SC channel in place of the fake and has to
 * restore the previous factory itself, since that hook is shared by the process.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/smartcard/FakeSmartCardChannel.h"
#include "platform/smartcard/fwSCard.h"

using namespace talvo;

namespace {

const QString kInitText = QStringLiteral(
    "Error Iniciando Lector de Tarjeta Chip. Verifique que el Lector esta correctamente conectado al ordenador");
const QString kNoCardText
    = QStringLiteral("No hay tarjeta insertada al lector o la tarjeta no esta colocada de forma correcta");

// Takes ints because values such as 0xB0 do not fit a signed char and could not be listed as char
// without a cast; each is narrowed here to its low eight bits.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

TEST(SmartCardHex, TextsAndBytes)
{
    // Characters that are not hex digits are skipped and the rest is read in pairs: "x1-F:g"
    // leaves 1 and F, giving the byte 1F. Nine digits, as in 00B0000E3, give four pairs and a
    // final byte 03.
    struct Case {
        const char *text;
        QByteArray bytes;
    } toBytes[] = {
        {"00B0000E03", bytes({0x00, 0xB0, 0x00, 0x0E, 0x03})},
        {"00 b0 00 0e 03", bytes({0x00, 0xB0, 0x00, 0x0E, 0x03})},
        {"00B0000E3", bytes({0x00, 0xB0, 0x00, 0x0E, 0x03})}, // an odd last digit is a byte
        {"x1-F:g", bytes({0x1F})},
        {"", QByteArray()},
    };
    for (const Case &c : toBytes)
        EXPECT_EQ(HexTextToBytes(QString::fromLatin1(c.text)).toHex(' '), c.bytes.toHex(' ')) << c.text;

    const QByteArray data = bytes({0x01, 0xAB});
    // By default a space follows each byte, the last one included. The calls below show that the
    // second argument selects lower case and the third drops the spaces.
    EXPECT_EQ(BytesToSpacedHex(data), QStringLiteral("01 AB "));
    EXPECT_EQ(BytesToSpacedHex(data, false, true), QStringLiteral("01AB"));
    EXPECT_EQ(BytesToSpacedHex(data, true, false), QStringLiteral("01 ab "));
    EXPECT_EQ(BytesToHexLower(bytes({0x3B, 0x02, 0xFF})), QStringLiteral("3b02ff"));

    // An incomplete pair at the end is dropped, so "01 A" gives "01"; HexTextToBytes, by contrast,
    // turns a lone last digit into a byte.
    struct Compact {
        const char *spaced, *compact;
    } compact[] = {{"01 AB ", "01AB"}, {"01 AB", "01AB"}, {"01 A", "01"}, {"0", ""}, {"", ""}};
    for (const Compact &c : compact)
        EXPECT_EQ(CompactSpacedHex(QString::fromLatin1(c.spaced)), QString::fromLatin1(c.compact)) << c.spaced;
}

TEST(SmartCardReader, ExchangesOneCommandWithTheFirstReadersCard)
{
    TScopedFakeSmartCard fake;
    fake.Card().Readers = {QStringLiteral("Lector A"), QStringLiteral("Lector B")};
    fake.Card().Atr = bytes({0x3B, 0x8F, 0x80});
    // The last two bytes of an answer are the status word. 90 00 means success, so SendAPDU
    // returns true and the response holds just the three bytes before it.
    fake.Card().Answers[bytes({0x00, 0xB0, 0x00, 0x0E, 0x03})] = bytes({0x0A, 0x0B, 0x0C, 0x90, 0x00});
    fake.Card().Answers[bytes({0x00, 0xB0, 0x00, 0x1D, 0x03})] = bytes({0x01, 0x02, 0x03, 0x62, 0x82});
    fake.Card().Answers[bytes({0x00, 0xB0, 0x00, 0x00, 0x01})] = bytes({0x90});

    TfwSCard card;
    // The space in "00B000000 1" is skipped, which leaves ten digits and so matches the five-byte
    // command answered with the single byte 90.
    struct Case {
        const char *command;
        bool ok;
        const char *response;
    } cases[] = {
        {"00B0000E03", true, "0A 0B 0C "}, {"00 b0 00 0e 03", true, "0A 0B 0C "},
        {"00B0001D03", false, "01 02 03 "}, // another status word: data, no error
        {"00B000000 1", false, ""}, // an answer shorter than a status word
        {"00B0", false, ""}, // a command the card does not know: 6A 82
    };
    for (const Case &c : cases) {
        // Starts with old text to show that it is replaced even when the exchange fails: the last
        // two cases must leave it empty.
        QString response = QStringLiteral("old");
        EXPECT_EQ(card.SendAPDU(QString::fromLatin1(c.command), response), c.ok) << c.command;
        EXPECT_EQ(response, QString::fromLatin1(c.response)) << c.command;
        EXPECT_EQ(card.ATR(), QStringLiteral("3b8f80"));
    }
    // The first two cases spell the same command differently, so the card must have received
    // identical bytes.
    EXPECT_EQ(fake.Card().Sent.at(0), fake.Card().Sent.at(1));
    EXPECT_EQ(fake.Card().Sent.at(0), bytes({0x00, 0xB0, 0x00, 0x0E, 0x03}));
    EXPECT_EQ(fake.Card().ConnectedReaders, QStringList(5, QStringLiteral("Lector A")));
    // Every exchange opens and closes a channel of its own.
    EXPECT_EQ(fake.Card().Channels, 5);
    EXPECT_EQ(fake.Card().Disconnects, 5);
}

TEST(SmartCardReader, FailuresGiveTheirTextsAndCloseTheChannel)
{
    struct Case {
        const char *what;
        // Lambdas without captures convert to this plain function pointer; each one breaks a
        // single setting of an otherwise working fake.
        void (*set)(TFakeSmartCard &);
        QString text;
    } cases[] = {
        {"no service", [](TFakeSmartCard &c) { c.EstablishCode = scard::NoService; },
            kInitText + QStringLiteral(" (Código Error: 8010001D)")},
        {"readers unreadable", [](TFakeSmartCard &c) { c.ListCode = 0x80100006; },
            kInitText + QStringLiteral(" (Código Error: 80100006)")},
        {"no reader", [](TFakeSmartCard &c) { c.Readers.clear(); }, QStringLiteral("Error Abriendo al Lector")},
        {"no card", [](TFakeSmartCard &c) { c.CardPresent = false; }, kNoCardText},
        {"connect without a reason", [](TFakeSmartCard &c) { c.ConnectSilentlyFails = true; },
            QStringLiteral("Error Conectando al Lector")},
        // After connecting the context is cleared: the text begins with the code.
        {"transmit", [](TFakeSmartCard &c) { c.TransmitCode = 0x8010000F; },
            QStringLiteral(" (Código Error: 8010000F)")},
    };
    for (const Case &c : cases) {
        // A new fake for each case keeps the broken setting and the disconnect count from reaching
        // the next one.
        TScopedFakeSmartCard fake;
        fake.Card().Atr = bytes({0x3B});
        c.set(fake.Card());
        TfwSCard card;
        QString response;
        try {
            card.SendAPDU(QStringLiteral("00B0000E03"), response);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const SmartCardError &e) {
            EXPECT_EQ(e.message(), c.text) << c.what;
        }
        // One disconnect is expected in every case, even where the service was not reached, so the
        // cleanup must not depend on a connection having been made.
        EXPECT_EQ(fake.Card().Disconnects, 1) << c.what;
    }
}

TEST(SmartCardReader, ACardTakenOutBetweenTwoExchanges)
{
    TScopedFakeSmartCard fake;
    fake.Card().Atr = bytes({0x3B, 0x01});
    fake.Card().Answers[bytes({0x00, 0xB0, 0x00, 0x0E, 0x03})] = bytes({0x0A, 0x90, 0x00});
    TfwSCard card;
    QString response;
    EXPECT_TRUE(card.SendAPDU(QStringLiteral("00B0000E03"), response));
    // The same TfwSCard object is used again, so this shows whether it keeps anything from the
    // successful exchange.
    fake.Card().CardPresent = false;
    try {
        card.SendAPDU(QStringLiteral("00B0000E03"), response);
        ADD_FAILURE() << "no error";
    } catch (const SmartCardError &e) {
        EXPECT_EQ(e.message(), kNoCardText);
    }
    // No card's ATR is left from the exchange before.
    EXPECT_EQ(card.ATR(), QString());
}

// pcsc-lite's client looks for its service where this variable says; a path
// that does not exist makes the test safe whether or not a service runs here.
TEST(SmartCardReader, PcscWithoutItsServiceGivesTheFirstTextWithItsCode)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("PCSCLITE_CSOCK_NAME", QDir(dir.path()).filePath(QStringLiteral("ninguno.comm")).toLocal8Bit());
    const SmartCardChannelFactory previous = SetSmartCardChannelFactory(CreatePcscChannel);
    TfwSCard card;
    QString response;
    // Stays empty if nothing is thrown, and the pattern below then fails to match, so a missing
    // error is still caught.
    QString text;
    try {
        card.SendAPDU(QStringLiteral("00B0000E03"), response);
    } catch (const SmartCardError &e) {
        text = e.message();
    }
    // Restored before the final check, together with the environment variable, so later tests do
    // not inherit either one.
    SetSmartCardChannelFactory(previous);
    qunsetenv("PCSCLITE_CSOCK_NAME");
    // The fixed text is escaped because its full stops would otherwise match any character. The
    // code may be any eight upper-case hex digits, since its value is up to the library.
    const QRegularExpression expected(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(kInitText) + QStringLiteral(" \\(Código Error: [0-9A-F]{8}\\)")));
    EXPECT_TRUE(expected.match(text).hasMatch()) << text.toStdString();
}

} // namespace
