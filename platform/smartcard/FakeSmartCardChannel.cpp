#include "platform/smartcard/FakeSmartCardChannel.h"

namespace talvo {

namespace {

class TFakeChannel final : public ISmartCardChannel {
public:
    explicit TFakeChannel(std::shared_ptr<TFakeSmartCard> card)
        : m_card(std::move(card))
    {
        ++m_card->Channels;
    }

    std::uint32_t Establish() override { return m_card->EstablishCode; }

    std::uint32_t ListReaders(QStringList &readers) override
    {
        readers.clear();
        if (m_card->ListCode)
            return m_card->ListCode;
        readers = m_card->Readers;
        return 0;
    }

    std::uint32_t Connect(const QString &reader, bool &connected, QByteArray &atr) override
    {
        connected = false;
        atr.clear();
        if (m_card->ConnectSilentlyFails)
            return 0;
        if (!m_card->CardPresent)
            return scard::NoSmartCard;
        m_card->ConnectedReaders << reader;
        connected = true;
        atr = m_card->Atr;
        return 0;
    }

    std::uint32_t Transmit(const QByteArray &command, QByteArray &answer) override
    {
        m_card->Sent << command;
        if (m_card->TransmitCode)
            return m_card->TransmitCode;
        answer = m_card->Answers.value(command, QByteArray("\x6A\x82", 2));
        return 0;
    }

    void Disconnect() override { ++m_card->Disconnects; }

private:
    std::shared_ptr<TFakeSmartCard> m_card;
};

} // namespace

std::unique_ptr<ISmartCardChannel> CreateFakeSmartCardChannel(const std::shared_ptr<TFakeSmartCard> &card)
{
    return std::make_unique<TFakeChannel>(card);
}

TScopedFakeSmartCard::TScopedFakeSmartCard()
    : m_card(std::make_shared<TFakeSmartCard>())
{
    std::shared_ptr<TFakeSmartCard> card = m_card;
    m_previous = SetSmartCardChannelFactory([card] { return CreateFakeSmartCardChannel(card); });
}

TScopedFakeSmartCard::~TScopedFakeSmartCard()
{
    SetSmartCardChannelFactory(std::move(m_previous));
}

} // namespace talvo
