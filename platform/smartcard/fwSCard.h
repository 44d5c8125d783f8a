#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>

#include "platform/core/MessageError.h"

namespace talvo {

class ISmartCardChannel;

// A reader or card failure, with the text the user sees.
class SmartCardError : public MessageError {
public:
    using MessageError::MessageError;
};

// Only 0-9, a-f and A-F count, read in pairs; an unpaired last digit is one
// byte of that digit's value ("00 b0 0" gives 00 B0 00).
QByteArray HexTextToBytes(const QString &text);
// Two digits per byte, each followed by a blank when asked ("01 AB ").
QString BytesToSpacedHex(const QByteArray &bytes, bool blankAfterEach = true, bool upperCase = true);
// Two lower-case digits per byte, no separators.
QString BytesToHexLower(const QByteArray &bytes);
// The digit pairs of a spaced text joined, up to the first pair shorter than two ("01 AB " gives "01AB").
QString CompactSpacedHex(const QString &spaced);

// One command exchanged with the chip card in the first reader of the
// computer. Each exchange opens the reader, connects to the card, sends the
// command, reads the answer and closes everything again.
class TfwSCard final : public QObject {
    Q_OBJECT
public:
    explicit TfwSCard(QObject *owner = nullptr);

    // Sends a command written in hexadecimal and answers the card's data
    // (without its status word) as spaced upper-case hexadecimal; true when
    // the status word is 90 00. Reader failures throw SmartCardError.
    bool SendAPDU(const QString &command, QString &response);
    // The card's ATR in lower-case hexadecimal, after an exchange.
    const QString &ATR() const { return m_atr; }

private:
    void connectCard(ISmartCardChannel &channel);
    [[noreturn]] void fail(std::uint32_t code) const;

    QString m_errorContext;
    QString m_atr;
};

} // namespace talvo
