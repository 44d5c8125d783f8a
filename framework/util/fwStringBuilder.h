#pragma once

#include <QByteArray>
#include <QString>

namespace talvo {

// Collects a long text from many small pieces. The buffer holds UTF-8 and
// grows by doubling, so appending stays cheap; capacity and length count bytes.
class TStringBuilder final {
public:
    explicit TStringBuilder(int initialCapacity = 1024);

    void Append(const QString &text);
    void Append(QStringView text);
    QString GetText() const;
    void Clear() { m_length = 0; }
    // Writes the text as UTF-8 (no byte-order mark) with CR LF after every
    // line, the last one too; an existing file is replaced.
    void SaveToFile(const QString &fileName) const;

    qsizetype Capacity() const { return m_capacity; }
    qsizetype Length() const { return m_length; }

private:
    void appendBytes(const QByteArray &bytes);

    qsizetype m_limit; // capacity - 1: the last byte is kept for a closing zero
    qsizetype m_capacity;
    QByteArray m_buffer;
    qsizetype m_length = 0;
};

} // namespace talvo
