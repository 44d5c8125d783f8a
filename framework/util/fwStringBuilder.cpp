/*
 * Gathers UTF-8 bytes in a buffer that grows by doubling, decodes them on request, and writes them
 * to a file with uniform line ends.
 */
#include "framework/util/fwStringBuilder.h"

#include "framework/util/fwException.h"
#include "platform/core/PrivateFile.h"

namespace talvo {

TStringBuilder::TStringBuilder(int initialCapacity)
    : m_capacity(qMax(initialCapacity, 1024))
{
    m_limit = m_capacity - 1;
    m_buffer.resize(m_capacity);
}

void TStringBuilder::Append(const QString &text)
{
    appendBytes(text.toUtf8());
}

void TStringBuilder::Append(QStringView text)
{
    appendBytes(text.toUtf8());
}

void TStringBuilder::appendBytes(const QByteArray &bytes)
{
    // With capacity 1024 the limit is 1023: 1000 bytes held plus 100 more give 1100, so capacity
    // becomes 2048. The sizes are doubled first, and the buffer is resized once.
    if (m_length + bytes.size() > m_limit) {
        while (m_length + bytes.size() > m_limit) {
            m_capacity *= 2;
            m_limit = m_capacity - 1;
        }
        m_buffer.resize(m_capacity);
    }
    std::copy(bytes.cbegin(), bytes.cend(), m_buffer.begin() + m_length);
    m_length += bytes.size();
}

QString TStringBuilder::GetText() const
{
    return QString::fromUtf8(m_buffer.constData(), m_length);
}

void TStringBuilder::SaveToFile(const QString &fileName) const
{
    QByteArray out;
    out.reserve(m_length + m_length / 16);
    const char *p = m_buffer.constData();
    qsizetype start = 0;
    for (qsizetype i = 0; i < m_length; ++i) {
        if (p[i] != '\r' && p[i] != '\n')
            continue;
        out.append(p + start, i - start).append("\r\n");
        // CR LF counts as one break, while a lone CR or LF also ends a line.
        if (p[i] == '\r' && i + 1 < m_length && p[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // Only an unfinished last line needs closing here; text ending in a break gets no second one.
    if (start < m_length)
        out.append(p + start, m_length - start).append("\r\n");

    const QString failure = writePrivateFile(fileName, out);
    if (!failure.isEmpty())
        throw EfwException(QStringLiteral("No se puede crear el fichero ") + fileName + QLatin1String(": ") + failure);
}

} // namespace talvo
