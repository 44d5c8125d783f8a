#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "platform/smartcard/SmartCardChannel.h"

namespace talvo {

// The readers and card an in-process channel plays, and what it was sent.
struct TFakeSmartCard {
    // Result codes of the steps; 0 lets them succeed.
    std::uint32_t EstablishCode = 0;
    std::uint32_t ListCode = 0;
    std::uint32_t TransmitCode = 0;
    QStringList Readers = {QStringLiteral("Lector 0")};
    // A card sits in the first reader; without one connecting answers NoSmartCard.
    bool CardPresent = true;
    // Connecting answers 0 yet connects nothing.
    bool ConnectSilentlyFails = false;
    QByteArray Atr;
    // The card's whole answer (data and status word) per command; any other command answers 6A 82.
    QMap<QByteArray, QByteArray> Answers;

    QList<QByteArray> Sent;
    QStringList ConnectedReaders;
    int Channels = 0;
    int Disconnects = 0;
};

// A channel over a fake card.
std::unique_ptr<ISmartCardChannel> CreateFakeSmartCardChannel(const std::shared_ptr<TFakeSmartCard> &card);

// Every exchange goes to `Card` while this lives; the previous factory comes back after.
class TScopedFakeSmartCard final {
public:
    TScopedFakeSmartCard();
    ~TScopedFakeSmartCard();
    TScopedFakeSmartCard(const TScopedFakeSmartCard &) = delete;
    TScopedFakeSmartCard &operator=(const TScopedFakeSmartCard &) = delete;

    TFakeSmartCard &Card() { return *m_card; }

private:
    std::shared_ptr<TFakeSmartCard> m_card;
    SmartCardChannelFactory m_previous;
};

} // namespace talvo
