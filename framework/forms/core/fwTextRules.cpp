#include "framework/forms/core/fwTextRules.h"

namespace talvo {

namespace {

// The length of the line break starting at `i`, 0 when none starts there.
qsizetype breakAt(const QString &text, qsizetype i)
{
    if (i >= text.size())
        return 0;
    if (text.at(i) == u'\r')
        return i + 1 < text.size() && text.at(i + 1) == u'\n' ? 2 : 1;
    return text.at(i) == u'\n' ? 1 : 0;
}

// The length of the line break ending just before `end`, 0 when none does.
qsizetype breakBefore(const QString &text, qsizetype end)
{
    if (end <= 0)
        return 0;
    if (text.at(end - 1) == u'\n')
        return end >= 2 && text.at(end - 2) == u'\r' ? 2 : 1;
    return text.at(end - 1) == u'\r' ? 1 : 0;
}

} // namespace

bool HasLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

QString CleanLongText(const QString &text)
{
    qsizetype begin = 0;
    while (const qsizetype n = breakAt(text, begin))
        begin += n;
    qsizetype end = text.size();
    while (end > begin) {
        const qsizetype n = breakBefore(text, end);
        if (n == 0)
            break;
        end -= n;
    }
    while (end > begin && (text.at(end - 1) == u' ' || text.at(end - 1) == u'\t'))
        --end;
    return text.mid(begin, end - begin);
}

QString MemoTextToStored(const QString &text)
{
    QString out = StoredTextToMemo(text);
    out.replace(u'\n', QStringLiteral("\r\n"));
    return out;
}

QString StoredTextToMemo(const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    return out;
}

} // namespace talvo
