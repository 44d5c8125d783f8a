#include "tax/SIIRunSupport.h"

#include <QFile>

#include "platform/core/MessageError.h"
#include "platform/dataset/client/ClientDataSet.h"
#include "tax/SIIFiles.h"

namespace talvo {

TSIIExchangeFile::TSIIExchangeFile()
    : m_fileName(NewSIITempFileName())
{
}

TSIIExchangeFile::~TSIIExchangeFile()
{
    QFile::remove(m_fileName);
}

void TSIIExchangeFile::Save(dataset::ClientDataSet &set) const
{
    const QByteArray xml = set.SaveToXml();
    // Written in place: a replacing save would lose the file's 0600 mode.
    QFile f(m_fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(xml) != xml.size() || !f.flush())
        throw MessageError(QStringLiteral("No se puede escribir el fichero %1: %2").arg(m_fileName, f.errorString()));
}

void TSIIExchangeFile::Load(dataset::ClientDataSet &set) const
{
    set.LoadFromFile(m_fileName);
}

QDateTime NextSIIRunTimestamp(const QDateTime &previous, const QDateTime &now)
{
    if (!previous.isValid())
        return now;
    const auto rounded = [](const QDateTime &t) { return (t.toMSecsSinceEpoch() + 500) / 1000; };
    if (rounded(now) > rounded(previous))
        return now;
    return previous.addSecs(1);
}

QString WithoutSecret(const QString &text, const QString &secret)
{
    if (secret.isEmpty() || !text.contains(secret))
        return text;
    QString masked = text;
    masked.replace(secret, QStringLiteral("********"));
    return masked;
}

TSIIControlsGuard::TSIIControlsGuard(dataset::DataSet *set)
    : m_set(set)
{
    if (m_set)
        m_set->DisableControls();
}

TSIIControlsGuard::~TSIIControlsGuard()
{
    if (m_set)
        m_set->EnableControls();
}

} // namespace talvo
