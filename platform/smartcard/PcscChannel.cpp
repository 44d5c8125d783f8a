#include "platform/smartcard/SmartCardChannel.h"

#include <PCSC/reader.h>
#include <PCSC/winscard.h>
#include <PCSC/wintypes.h>

#include <mutex>

namespace talvo {

namespace {

class TPcscChannel final : public ISmartCardChannel {
public:
    ~TPcscChannel() override { Disconnect(); }

    std::uint32_t Establish() override
    {
        const LONG rc = SCardEstablishContext(SCARD_SCOPE_USER, nullptr, nullptr, &m_context);
        if (rc != SCARD_S_SUCCESS)
            return std::uint32_t(rc);
        m_hasContext = true;
        return 0;
    }

    std::uint32_t ListReaders(QStringList &readers) override
    {
        readers.clear();
        DWORD size = 0;
        LONG rc = SCardListReaders(m_context, nullptr, nullptr, &size);
        if (rc == LONG(SCARD_E_NO_READERS_AVAILABLE))
            return 0;
        if (rc != SCARD_S_SUCCESS)
            return std::uint32_t(rc);
        QByteArray buffer(int(size), '\0');
        rc = SCardListReaders(m_context, nullptr, buffer.data(), &size);
        if (rc == LONG(SCARD_E_NO_READERS_AVAILABLE))
            return 0;
        if (rc != SCARD_S_SUCCESS)
            return std::uint32_t(rc);
        // A multi-string: names ended by NUL, the list by an empty name.
        buffer.truncate(int(size));
        for (const QByteArray &name : buffer.split('\0'))
            if (!name.isEmpty())
                readers << QString::fromLocal8Bit(name);
        return 0;
    }

    std::uint32_t Connect(const QString &reader, bool &connected, QByteArray &atr) override
    {
        connected = false;
        atr.clear();
        const QByteArray name = reader.toLocal8Bit();
        DWORD protocol = 0;
        const LONG rc = SCardConnect(
            m_context, name.constData(), SCARD_SHARE_SHARED, SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1, &m_card, &protocol);
        if (rc != SCARD_S_SUCCESS)
            return std::uint32_t(rc);
        m_hasCard = true;
        m_protocol = protocol;
        connected = true;
        unsigned char buffer[MAX_ATR_SIZE + 8];
        DWORD length = sizeof buffer;
        if (SCardGetAttrib(m_card, SCARD_ATTR_ATR_STRING, buffer, &length) == SCARD_S_SUCCESS)
            atr = QByteArray(reinterpret_cast<const char *>(buffer), int(length));
        return 0;
    }

    std::uint32_t Transmit(const QByteArray &command, QByteArray &answer) override
    {
        answer.clear();
        const SCARD_IO_REQUEST *pci = m_protocol == SCARD_PROTOCOL_T1 ? SCARD_PCI_T1 : SCARD_PCI_T0;
        unsigned char buffer[MAX_BUFFER_SIZE_EXTENDED];
        DWORD length = sizeof buffer;
        const LONG rc = SCardTransmit(m_card, pci, reinterpret_cast<const unsigned char *>(command.constData()),
            DWORD(command.size()), nullptr, buffer, &length);
        if (rc != SCARD_S_SUCCESS)
            return std::uint32_t(rc);
        answer = QByteArray(reinterpret_cast<const char *>(buffer), int(length));
        return 0;
    }

    void Disconnect() override
    {
        if (m_hasCard) {
            SCardDisconnect(m_card, SCARD_LEAVE_CARD);
            m_hasCard = false;
        }
        if (m_hasContext) {
            SCardReleaseContext(m_context);
            m_hasContext = false;
        }
    }

private:
    SCARDCONTEXT m_context = 0;
    SCARDHANDLE m_card = 0;
    DWORD m_protocol = 0;
    bool m_hasContext = false;
    bool m_hasCard = false;
};

std::mutex g_factoryLock;
SmartCardChannelFactory g_factory;

} // namespace

std::unique_ptr<ISmartCardChannel> CreatePcscChannel()
{
    return std::make_unique<TPcscChannel>();
}

std::unique_ptr<ISmartCardChannel> CreateSmartCardChannel()
{
    SmartCardChannelFactory factory;
    {
        const std::lock_guard<std::mutex> lock(g_factoryLock);
        factory = g_factory;
    }
    return factory ? factory() : CreatePcscChannel();
}

SmartCardChannelFactory SetSmartCardChannelFactory(SmartCardChannelFactory factory)
{
    const std::lock_guard<std::mutex> lock(g_factoryLock);
    std::swap(g_factory, factory);
    return factory;
}

} // namespace talvo
