/*
 * Converts between GS1 element strings and lists of pairs of application identifier (AI) and data.
 * ParseGS1ElementString chooses a reader by the first character: "(" or "[" marks delimited text,
 * anything else is read as a plain string whose element ends come from a length table. Three
 * writers turn a list back into plain, parenthesised or bracketed text, and GS1BracketedData
 * chains parsing with the bracketed writer.
 */
#include "platform/core/GS1Elements.h"

#include <QPair>

namespace talvo {

namespace {

// The two-digit AIs a plain element string may hold, with the length of
// their data; 0 for the variable-length ones, which end the string.
int gs1DataLength(const QString &ai, bool &known)
{
    static const QList<QPair<QString, int>> kTable {
        {QStringLiteral("00"), 18},
        {QStringLiteral("01"), 14},
        {QStringLiteral("02"), 14},
        {QStringLiteral("11"), 6},
        {QStringLiteral("12"), 6},
        {QStringLiteral("13"), 6},
        {QStringLiteral("15"), 6},
        {QStringLiteral("16"), 6},
        {QStringLiteral("17"), 6},
        {QStringLiteral("20"), 2},
        {QStringLiteral("10"), 0},
        {QStringLiteral("21"), 0},
        {QStringLiteral("22"), 0},
        {QStringLiteral("30"), 0},
        {QStringLiteral("37"), 0},
    };
    // known tells an AI of variable length from one that is not in the table, since both return 0.
    for (const auto &entry : kTable) {
        if (entry.first == ai) {
            known = true;
            return entry.second;
        }
    }
    known = false;
    return 0;
}

bool gs1AllDigits(const QString &text)
{
    // Compares with ASCII 0 to 9 because QChar::isDigit also accepts the digits of other scripts.
    // Empty text gives false.
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return !text.isEmpty();
}

// The delimiters mark the ends of the elements, so the AI is not looked up in the table and may
// have two to four digits. The data runs to the next opening delimiter and so cannot contain one.
bool parseDelimitedGS1(const QString &text, QChar open, QChar close, TGS1Elements &elements)
{
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) != open)
            return false;
        const qsizetype end = text.indexOf(close, i + 1);
        if (end < 0)
            return false;
        const QString ai = text.mid(i + 1, end - i - 1);
        if (ai.size() < 2 || ai.size() > 4 || !gs1AllDigits(ai))
            return false;
        qsizetype next = text.indexOf(open, end + 1);
        if (next < 0)
            next = text.size();
        const QString data = text.mid(end + 1, next - end - 1);
        if (data.isEmpty())
            return false;
        elements << TGS1Element {ai, data};
        i = next;
    }
    return !elements.isEmpty();
}

// "011234567890123110ABC" reads AI 01, takes 14 digits, continues at index 16 with AI 10, which
// has variable length, and takes ABC to the end.
bool parsePlainGS1(const QString &text, TGS1Elements &elements)
{
    qsizetype i = 0;
    while (i < text.size()) {
        const QString ai = text.mid(i, 2);
        bool known = false;
        const int length = gs1DataLength(ai, known);
        if (!known)
            return false;
        const QString data = length > 0 ? text.mid(i + 2, length) : text.mid(i + 2);
        // mid returns less than asked near the end of the text, so the size test rejects a cut-off
        // fixed-length element.
        if (data.isEmpty() || data.size() < length)
            return false;
        elements << TGS1Element {ai, data};
        i += 2 + data.size();
    }
    return !elements.isEmpty();
}

} // namespace

// Writes no separators, so a variable-length element must come last if the text is to be parsed
// again.
QString GS1ElementString(const TGS1Elements &elements)
{
    QString out;
    for (const TGS1Element &e : elements)
        out += e.AI + e.Data;
    return out;
}

QString GS1ElementText(const TGS1Elements &elements)
{
    QString out;
    for (const TGS1Element &e : elements)
        out += QLatin1Char('(') + e.AI + QLatin1Char(')') + e.Data;
    return out;
}

QString GS1BracketedElementString(const TGS1Elements &elements)
{
    QString out;
    for (const TGS1Element &e : elements)
        out += QLatin1Char('[') + e.AI + QLatin1Char(']') + e.Data;
    return out;
}

bool ParseGS1ElementString(const QString &text, TGS1Elements &elements)
{
    elements.clear();
    bool ok = false;
    if (text.startsWith(QLatin1Char('(')))
        ok = parseDelimitedGS1(text, QLatin1Char('('), QLatin1Char(')'), elements);
    else if (text.startsWith(QLatin1Char('[')))
        ok = parseDelimitedGS1(text, QLatin1Char('['), QLatin1Char(']'), elements);
    else
        ok = parsePlainGS1(text, elements);
    // The readers append as they go; clearing here means a failed parse leaves no partial list.
    if (!ok)
        elements.clear();
    return ok;
}

// Text that does not parse is returned unchanged.
QString GS1BracketedData(const QString &text)
{
    TGS1Elements elements;
    if (!ParseGS1ElementString(text, elements))
        return text;
    return GS1BracketedElementString(elements);
}

} // namespace talvo
