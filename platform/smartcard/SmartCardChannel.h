#pragma once

#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

namespace talvo {

// Result codes of the PC/SC layer the reader logic tells apart (0 is success).
namespace scard {
inline constexpr std::uint32_t NoService = 0x8010001D;
inline constexpr std::uint32_t NoSmartCard = 0x8010000C;
inline constexpr std::uint32_t NoReaders = 0x8010002E;
inline constexpr std::uint32_t RemovedCard = 0x80100069;
inline constexpr std::uint32_t UnpoweredCard = 0x80100067;
inline constexpr std::uint32_t UnresponsiveCard = 0x80100066;
} // namespace scard

// One session with the chip-card readers of the computer, in calling order:
// establish, list the readers, connect to the card of one reader, transmit,
// disconnect. Each call answers the layer's result code, 0 on success.
class ISmartCardChannel {
public:
    virtual ~ISmartCardChannel() = default;
    // A context of user scope.
    virtual std::uint32_t Establish() = 0;
    // The readers attached; none is no error.
    virtual std::uint32_t ListReaders(QStringList &readers) = 0;
    // Connects shared to the card with protocol T=0 or T=1 and reads its ATR.
    // `connected` false with result 0: the layer could not connect and gave no reason.
    virtual std::uint32_t Connect(const QString &reader, bool &connected, QByteArray &atr) = 0;
    // The card's whole answer, status bytes included.
    virtual std::uint32_t Transmit(const QByteArray &command, QByteArray &answer) = 0;
    // Leaves the card and releases the context; safe at any step.
    virtual void Disconnect() = 0;
};

using SmartCardChannelFactory = std::function<std::unique_ptr<ISmartCardChannel>()>;

// The channel of the next exchange: the factory installed, else pcsc-lite.
std::unique_ptr<ISmartCardChannel> CreateSmartCardChannel();
// Installs a factory (an empty one brings pcsc-lite back); returns the previous one.
SmartCardChannelFactory SetSmartCardChannelFactory(SmartCardChannelFactory factory);

// The pcsc-lite channel.
std::unique_ptr<ISmartCardChannel> CreatePcscChannel();

} // namespace talvo
