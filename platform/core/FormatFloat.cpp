/*
 * Formats numbers by pattern, working on decimal digits rather than on the binary value.
 * FormatFloat and FormatCurr both convert to a DecimalNumber and call formatDecimal, which picks
 * the section for the sign. That section is parsed into items and totals, prepare rounds the
 * magnitude to the places the section has, and applySection walks the items to write the digits.
 * An empty pattern or an empty positive section goes to generalFormat instead. The sign is dropped
 * before rounding and added back only when the section does not express it itself.
 */
#include "platform/core/FormatFloat.h"

#include <cmath>
#include <vector>

#include "platform/core/Currency.h"
#include "platform/core/DecimalNumber.h"

namespace talvo {
namespace {

struct Item {
    enum Kind { Digit, Point, Literal, Exponent } kind;
    QString text; // literal text; for Digit "0" or "#"
    bool expPlus = false; // Exponent: always show the sign
    int expDigits = 0; // Exponent: minimum digits
};

// intPlaces and decPlaces count the placeholders before and after the point; minInt and minDec are
// the digits that show even when they are zero. "#,##0.0#" gives intPlaces 4, decPlaces 2, minInt
// 1 and minDec 1.
struct Section {
    std::vector<Item> items;
    bool thousands = false;
    bool scientific = false;
    int intPlaces = 0;
    int decPlaces = 0;
    int minInt = 0;
    int minDec = 0;
    bool hasPlaceholders() const { return intPlaces + decPlaces > 0; }
};

// A ";" inside quotes does not split. The quotes stay in the pieces because parseSection needs
// them to recognise literals. The result has at least one entry, so sections[0] exists even for an
// empty format.
QStringList splitSections(const QString &format)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

Section parseSection(const QString &text)
{
    Section s;
    bool pointSeen = false;
    int firstIntZero = -1;
    int lastDecZero = -1;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"' || c == u'\'') {
            const int end = text.indexOf(c, i + 1);
            const int stop = end < 0 ? text.size() : end;
            s.items.push_back({Item::Literal, text.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == u'0' || c == u'#') {
            s.items.push_back({Item::Digit, QString(c)});
            if (pointSeen) {
                if (c == u'0')
                    lastDecZero = s.decPlaces;
                ++s.decPlaces;
            } else {
                if (c == u'0' && firstIntZero < 0)
                    firstIntZero = s.intPlaces;
                ++s.intPlaces;
            }
        } else if (c == u'.') {
            // Only the first point counts; later ones, and any after the exponent, are dropped
            // without output.
            if (!pointSeen && !s.scientific) {
                pointSeen = true;
                s.items.push_back({Item::Point, QString()});
            }
        } else if (c == u',') {
            s.thousands = true;
        } else if ((c == u'E' || c == u'e') && i + 1 < text.size() && (text[i + 1] == u'+' || text[i + 1] == u'-')
            && !s.scientific) {
            Item e {Item::Exponent, QString(c)};
            e.expPlus = text[i + 1] == u'+';
            i += 2;
            while (i < text.size() && text[i] == u'0' && e.expDigits < 4) {
                ++e.expDigits;
                ++i;
            }
            // Steps back onto the last character used, since the for loop advances i again.
            --i;
            s.scientific = true;
            s.items.push_back(e);
        } else {
            s.items.push_back({Item::Literal, QString(c)});
        }
    }
    // Every place from the first integer 0 to the point must show, so "0##" prints 5 as 005. For
    // decimals it is every place up to the last 0: "0.#0" keeps two.
    s.minInt = firstIntZero < 0 ? 0 : s.intPlaces - firstIntZero;
    s.minDec = lastDecZero + 1;
    return s;
}

QString generalFormat(const DecimalNumber &n, const FormatSettings &fs)
{
    const int precision = 15;
    // The digits stand for 0.ddd times ten to the exponent. So 0.00001 (exponent -4) is still
    // plain, while 0.000001 (exponent -5) falls through and shows exponent - 1, as 1E-6.
    if (n.isZero() || (n.exponent <= precision && n.exponent >= -4))
        return n.toPlainString(fs.decimalSeparator);
    QString out = n.negative ? QStringLiteral("-") : QString();
    out += QChar::fromLatin1(n.digits[0]);
    if (n.digits.size() > 1)
        out += fs.decimalSeparator + QString::fromLatin1(n.digits.mid(1));
    out += u'E' + QString::number(n.exponent - 1);
    return out;
}

struct Prepared {
    DecimalNumber number; // rounded magnitude
    int exponent10 = 0; // scientific exponent shown
};

Prepared prepare(const Section &s, const DecimalNumber &value)
{
    Prepared p;
    DecimalNumber mag = value;
    mag.negative = false;
    if (s.scientific) {
        const int intPlaces = s.intPlaces > 0 ? s.intPlaces : 1;
        const int precision = intPlaces + s.decPlaces;
        DecimalNumber r = mag.roundedToPrecision(precision);
        if (!r.isZero()) {
            // Moves the point so that intPlaces digits stand before it. With "0.00E+00", 1234.5 is
            // rounded to three digits, 1230 with exponent 4; exponent10 becomes 3 and the number
            // 1.23, giving "1,23E+03".
            p.exponent10 = r.exponent - intPlaces;
            r.exponent = intPlaces;
        }
        p.number = r;
    } else {
        p.number = mag.roundedToDecimals(s.decPlaces);
    }
    return p;
}

QString applySection(const Section &s, const Prepared &p, bool minus, const FormatSettings &fs)
{
    QString intStr = p.number.integerDigits();
    while (intStr.size() < s.minInt)
        intStr.prepend(u'0');
    QString decStr = p.number.fractionDigits(s.decPlaces);
    // Drops the trailing zeros that only "#" places would hold: with "0.0#", 1.50 keeps one
    // decimal and prints 1,5.
    while (decStr.size() > s.minDec && decStr.endsWith(u'0'))
        decStr.chop(1);

    QString out;
    if (minus)
        out += u'-';
    const int n = intStr.size();
    int next = 0; // next integer digit to write
    // Writes the pending integer digits up to index upTo and does nothing when that index is
    // negative or already written. Grouping counts the digits left to the right, so it does not
    // depend on where the comma stood in the pattern.
    auto putIntDigit = [&](int upTo) {
        for (; next <= upTo && next < n; ++next) {
            out += intStr[next];
            const int remaining = n - 1 - next;
            if (s.thousands && remaining > 0 && remaining % 3 == 0)
                out += fs.thousandSeparator;
        }
    };
    int intIndex = 0;
    int decIndex = 0;
    bool inDecimals = false;
    for (const Item &item : s.items) {
        switch (item.kind) {
        case Item::Digit:
            // With "#,##0" and 1234567, n is 7 and the first target is 3, so that placeholder
            // writes 1.234. and the other three write 5, 6 and 7. With 12 the first two targets
            // are negative and write nothing.
            if (!inDecimals) {
                // Placeholder k stands for the digit (intPlaces - k) from the right;
                // digits beyond the placeholders all go to the first one.
                const int target = n - (s.intPlaces - intIndex);
                putIntDigit(target);
                ++intIndex;
            } else {
                if (decIndex < decStr.size())
                    out += decStr[decIndex];
                ++decIndex;
            }
            break;
        case Item::Point:
            // Writes integer digits not yet placed, which matters for a pattern such as ".00" that
            // has no integer placeholder.
            putIntDigit(n - 1);
            inDecimals = true;
            if (!decStr.isEmpty())
                out += fs.decimalSeparator;
            break;
        case Item::Literal:
            out += item.text;
            break;
        case Item::Exponent: {
            putIntDigit(n - 1);
            out += item.text;
            const int e = p.exponent10;
            if (e < 0)
                out += u'-';
            else if (item.expPlus)
                out += u'+';
            out += QString::number(std::abs(e)).rightJustified(item.expDigits, u'0');
            break;
        }
        }
    }
    return out;
}

QString formatDecimal(const QString &format, const DecimalNumber &value, const FormatSettings &fs)
{
    if (format.isEmpty())
        return generalFormat(value, fs);
    const QStringList sections = splitSections(format);
    int index = 0;
    // An empty negative section leaves index at 0, so the positive section is used and the minus
    // is added.
    if (value.negative && sections.size() >= 2 && !sections[1].isEmpty())
        index = 1;
    const bool ownNegative = index == 1;
    const bool hasZeroSection = sections.size() >= 3 && !sections[2].isEmpty();

    // Tested before the empty-section case below, so that a zero reaches its own section even when
    // the positive one is empty.
    if (value.isZero() && hasZeroSection)
        return applySection(parseSection(sections[2]), Prepared {}, false, fs);
    if (sections[index].isEmpty()) {
        DecimalNumber general = value;
        if (ownNegative)
            general.negative = false;
        return generalFormat(general, fs);
    }
    const Section section = parseSection(sections[index]);
    const Prepared p = prepare(section, value);
    // Catches values that become zero only by rounding: 0.001 with "0.00;;'none'" prints none.
    if (p.number.isZero() && hasZeroSection)
        return applySection(parseSection(sections[2]), Prepared {}, false, fs);
    // A negative section carries its own sign, so -5 with "0;(0)" prints (5). A value rounded to
    // zero gets no minus: -0.001 with "0.00" prints 0,00.
    const bool minus = value.negative && !ownNegative && !p.number.isZero();
    return applySection(section, p, minus, fs);
}

} // namespace

QString FormatFloat(const QString &format, double value, const FormatSettings &settings)
{
    // NaN and the infinities have no decimal digits, so they are answered before the conversion
    // and ignore the pattern.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    return formatDecimal(format, DecimalNumber::fromDouble(value), settings);
}

QString FormatCurr(const QString &format, Currency value, const FormatSettings &settings)
{
    return formatDecimal(format, DecimalNumber::fromCurrency(value), settings);
}

QString FloatToStr(double value, const FormatSettings &settings)
{
    return FormatFloat(QString(), value, settings);
}

QString CurrToStr(Currency value, const FormatSettings &settings)
{
    return FormatCurr(QString(), value, settings);
}

} // namespace talvo
