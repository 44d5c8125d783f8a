#include "platform/smartcard/fwSCard.h"

#include "platform/smartcard/SmartCardChannel.h"

namespace talvo {

namespace {

const char kInitText[]
    = "Error Iniciando Lector de Tarjeta Chip. Verifique que el Lector esta correctamente conectado al ordenador";
const char kNoCardText[] = "No hay tarjeta insertada al lector o la tarjeta no esta colocada de forma correcta";

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// A card that is not there, or not there properly, is no failure of the layer.
bool meansNoCard(std::uint32_t code)
{
    return code == scard::NoSmartCard || code == scard::RemovedCard || code == scard::UnpoweredCard
        || code == scard::UnresponsiveCard;
}

} // namespace

QByteArray HexTextToBytes(const QString &text)
{
    QByteArray bytes;
    int pending = -1;
    for (const QChar c : text) {
        const int v = hexValue(c);
        if (v < 0)
            continue;
        if (pending < 0) {
            pending = v;
        } else {
            bytes.append(char(pending * 16 + v));
            pending = -1;
        }
    }
    if (pending >= 0)
        bytes.append(char(pending));
    return bytes;
}

QString BytesToSpacedHex(const QByteArray &bytes, bool blankAfterEach, bool upperCase)
{
    QString out;
    out.reserve(bytes.size() * 3);
    for (const char b : bytes) {
        QString pair = QStringLiteral("%1").arg(uint(quint8(b)), 2, 16, QLatin1Char('0'));
        out += upperCase ? pair.toUpper() : pair;
        if (blankAfterEach)
            out += QLatin1Char(' ');
    }
    return out;
}

QString BytesToHexLower(const QByteArray &bytes)
{
    return BytesToSpacedHex(bytes, false, false);
}

QString CompactSpacedHex(const QString &spaced)
{
    QString out;
    for (qsizetype i = 0; i + 1 < spaced.size(); i += 3)
        out += spaced.mid(i, 2);
    return out;
}

TfwSCard::TfwSCard(QObject *owner)
    : QObject(owner)
{
}

void TfwSCard::fail(std::uint32_t code) const
{
    const QString digits = QStringLiteral("%1").arg(code, 8, 16, QLatin1Char('0')).toUpper();
    throw SmartCardError(m_errorContext + QStringLiteral(" (Código Error: ") + digits + QLatin1Char(')'));
}

void TfwSCard::connectCard(ISmartCardChannel &channel)
{
    m_atr.clear();
    m_errorContext = QString::fromUtf8(kInitText);
    if (const std::uint32_t rc = channel.Establish())
        fail(rc);
    QStringList readers;
    if (const std::uint32_t rc = channel.ListReaders(readers))
        fail(rc);
    // Only the first reader listed is used.
    if (readers.isEmpty())
        throw SmartCardError(QStringLiteral("Error Abriendo al Lector"));
    bool connected = false;
    QByteArray atr;
    const std::uint32_t rc = channel.Connect(readers.first(), connected, atr);
    if (rc != 0 && !meansNoCard(rc))
        fail(rc);
    if (rc == 0 && !connected)
        throw SmartCardError(QStringLiteral("Error Conectando al Lector"));
    if (!connected)
        throw SmartCardError(QString::fromUtf8(kNoCardText));
    m_atr = BytesToHexLower(atr);
    m_errorContext.clear();
}

bool TfwSCard::SendAPDU(const QString &command, QString &response)
{
    response.clear();
    const std::unique_ptr<ISmartCardChannel> channel = CreateSmartCardChannel();
    // The channel is closed on every way out, a throw included.
    struct Closer {
        ISmartCardChannel &c;
        ~Closer() { c.Disconnect(); }
    } closer {*channel};
    connectCard(*channel);
    QByteArray answer;
    if (const std::uint32_t rc = channel->Transmit(HexTextToBytes(command), answer))
        fail(rc);
    // Shorter than a status word: no data and status 00 00.
    quint8 sw1 = 0, sw2 = 0;
    QByteArray data;
    if (answer.size() >= 2) {
        sw1 = quint8(answer.at(answer.size() - 2));
        sw2 = quint8(answer.at(answer.size() - 1));
        data = answer.left(answer.size() - 2);
    }
    response = BytesToSpacedHex(data);
    return sw1 == 0x90 && sw2 == 0x00;
}

} // namespace talvo
