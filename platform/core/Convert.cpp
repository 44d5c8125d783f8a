/*
 * Turns user text into numbers, amounts and dates under a FormatSettings. Each conversion has a
 * Try form that does the work, returns false on bad text and writes its output just on success,
 * and a throwing form that wraps it. Numbers pass through floatText, which rewrites the text in C
 * notation before a parser sees it. Dates pass through a Scanner, a cursor that scanDate and then
 * scanTime move along the same text, so the date has to be read first and the caller has to check
 * that nothing is left over.
 */
#include "platform/core/Convert.h"

#include <QDate>
#include <QDateTime>

namespace talvo {
namespace {

// A forward cursor over a text it holds by reference, so the string must outlive the scanner. The
// scan methods skip spaces first, and a failed scanChar or scanWord moves past nothing else, which
// lets callers try one alternative after another.
class Scanner {
public:
    explicit Scanner(const QString &text)
        : m_text(text)
    {
    }

    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos] == u' ')
            ++m_pos;
    }
    bool atEnd() const { return m_pos >= m_text.size(); }
    bool scanChar(QChar c)
    {
        skipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // Up to 9 digits; `length` tells how many were read.
    bool scanNumber(int *value, int *length)
    {
        skipBlanks();
        int v = 0;
        int n = 0;
        while (m_pos < m_text.size() && m_text[m_pos] >= u'0' && m_text[m_pos] <= u'9') {
            // Nine digits fit in an int. Later digits are counted but not accumulated, so a long
            // run cannot overflow v before the length check refuses it.
            if (n < 9)
                v = v * 10 + (m_text[m_pos].unicode() - '0');
            ++n;
            ++m_pos;
        }
        if (n == 0 || n > 9)
            return false;
        *value = v;
        // The length counts digits as typed: "05" gives value 5 and length 2. scanDate needs this
        // to tell the year "24" from "0024".
        if (length)
            *length = n;
        return true;
    }
    bool scanWord(const QString &word)
    {
        skipBlanks();
        // An empty word would match anywhere, so callers with configurable words test for
        // emptiness first. Near the end of the text mid returns a shorter string, which then
        // compares unequal.
        if (m_text.mid(m_pos, word.size()).compare(word, Qt::CaseInsensitive) == 0) {
            m_pos += word.size();
            return true;
        }
        return false;
    }
    int pos() const { return m_pos; }
    void setPos(int p) { m_pos = p; }

private:
    const QString &m_text;
    int m_pos = 0;
};

enum class DateOrder { DMY, MDY, YMD };

DateOrder orderOf(const QString &shortDateFormat)
{
    // The first D, M or Y decides the whole order: "dd/mm/yyyy" gives DMY and "yyyy-mm-dd" gives
    // YMD.
    for (QChar c : shortDateFormat) {
        const QChar u = c.toUpper();
        if (u == u'D')
            return DateOrder::DMY;
        if (u == u'M')
            return DateOrder::MDY;
        if (u == u'Y')
            return DateOrder::YMD;
    }
    return DateOrder::DMY;
}

bool scanDate(Scanner &s, QDate *date, const FormatSettings &fs)
{
    int n1, n2, n3 = 0, l1, l2, l3 = 0;
    if (!s.scanNumber(&n1, &l1) || !s.scanChar(fs.dateSeparator) || !s.scanNumber(&n2, &l2))
        return false;
    const int currentYear = QDate::currentDate().year();
    int y, m, d;
    bool hasThird = false;
    // A second separator demands a third number, so "3/4/" fails instead of being read as a day
    // and a month.
    if (s.scanChar(fs.dateSeparator)) {
        if (!s.scanNumber(&n3, &l3))
            return false;
        hasThird = true;
    }
    const DateOrder order = orderOf(fs.shortDateFormat);
    int yearLength = 4;
    if (!hasThird) {
        // Day and month; the month comes first unless the day leads the format.
        y = currentYear;
        // "3/4" is 3 April under DMY, and 4 March under MDY or YMD.
        if (order == DateOrder::DMY)
            d = n1, m = n2;
        else
            m = n1, d = n2;
    } else if (order == DateOrder::DMY) {
        d = n1, m = n2, y = n3, yearLength = l3;
    } else if (order == DateOrder::MDY) {
        m = n1, d = n2, y = n3, yearLength = l3;
    } else {
        y = n1, m = n2, d = n3, yearLength = l1;
    }
    // The test is on digits typed, not on the value, so "0024" stays year 24. With two parts
    // yearLength is still 4 and the current year is left alone.
    if (yearLength <= 2)
        y = ExpandTwoDigitYear(y, currentYear, fs);
    // QDate accepts years before 1, hence the separate test on y; isValid refuses dates such as 31
    // February.
    if (!QDate::isValid(y, m, d) || y < 1)
        return false;
    *date = QDate(y, m, d);
    return true;
}

bool scanTime(Scanner &s, QTime *time, const FormatSettings &fs)
{
    // Parts that are not typed stay zero, so a lone "14" reads as 14:00.
    int h, n = 0, sec = 0, ms = 0;
    if (!s.scanNumber(&h, nullptr))
        return false;
    if (s.scanChar(fs.timeSeparator)) {
        if (!s.scanNumber(&n, nullptr))
            return false;
        if (s.scanChar(fs.timeSeparator)) {
            if (!s.scanNumber(&sec, nullptr))
                return false;
            if (s.scanChar(fs.decimalSeparator) || s.scanChar(u'.')) {
                if (!s.scanNumber(&ms, nullptr))
                    return false;
            }
        }
    }
    // -1 means no marker and a 24-hour clock, 0 means AM and 1 means PM.
    int pm = -1;
    if (s.scanWord(QStringLiteral("AM")) || (!fs.timeAMString.isEmpty() && s.scanWord(fs.timeAMString)))
        pm = 0;
    else if (s.scanWord(QStringLiteral("PM")) || (!fs.timePMString.isEmpty() && s.scanWord(fs.timePMString)))
        pm = 1;
    if (pm >= 0) {
        // With a marker the hour must be 1 to 12. Twelve becomes 0 before the PM shift, so 12 AM
        // gives 0, 12 PM gives 12 and 1 PM gives 13.
        if (h == 0 || h > 12)
            return false;
        if (h == 12)
            h = 0;
        if (pm == 1)
            h += 12;
    }
    if (!QTime::isValid(h, n, sec, ms))
        return false;
    *time = QTime(h, n, sec, ms);
    return true;
}

} // namespace

int ExpandTwoDigitYear(int year, int currentYear, const FormatSettings &settings)
{
    if (year > 99)
        return year;
    // The window is the hundred years starting at base. For 2024 and a window of 50, base is 1974:
    // 80 becomes 1980, while 24 becomes 1924, falls before base and moves to 2024. A window of 0
    // keeps the current century.
    const int base = currentYear - settings.twoDigitYearCenturyWindow;
    int y = year + base / 100 * 100;
    if (settings.twoDigitYearCenturyWindow > 0 && y < base)
        y += 100;
    return y;
}

namespace {

// The text in C notation ("-12.5e3"), or empty when it does not read.
QByteArray floatText(const QString &text, const FormatSettings &settings)
{
    const QString t = text.trimmed();
    QByteArray c;
    int i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        c += char(t[i++].unicode());
    int digits = 0;
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') {
        c += char(t[i++].unicode());
        ++digits;
    }
    // The settings' separator is written as a point whatever it is. With a comma configured, "1.5"
    // stops at the point and the final length check refuses it.
    if (i < t.size() && t[i] == settings.decimalSeparator) {
        c += '.';
        ++i;
        while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') {
            c += char(t[i++].unicode());
            ++digits;
        }
    }
    // Digits on both sides count together, so ",5" and "5," pass here while a lone sign or
    // separator does not.
    if (digits == 0)
        return QByteArray();
    if (i < t.size() && (t[i] == u'E' || t[i] == u'e')) {
        c += 'e';
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
            c += char(t[i++].unicode());
        int expDigits = 0;
        while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') {
            c += char(t[i++].unicode());
            ++expDigits;
        }
        if (expDigits == 0)
            return QByteArray();
    }
    // Anything left over, such as a thousands separator or a unit, makes the whole text
    // unreadable.
    if (i != t.size())
        return QByteArray();
    return c;
}

} // namespace

bool TryStrToFloat(const QString &text, double *value, const FormatSettings &settings)
{
    const QByteArray c = floatText(text, settings);
    if (c.isEmpty())
        return false;
    bool ok = false;
    const double v = c.toDouble(&ok);
    // Well-formed text can still fail here, for instance when the exponent is too large for a
    // double.
    if (!ok)
        return false;
    *value = v;
    return true;
}

double StrToFloat(const QString &text, const FormatSettings &settings)
{
    double v = 0;
    if (!TryStrToFloat(text, &v, settings))
        throw ConvertError(QStringLiteral("'%1' no es un valor numérico válido").arg(text));
    return v;
}

bool TryStrToCurr(const QString &text, Currency *value, const FormatSettings &settings)
{
    const QByteArray c = floatText(text, settings);
    if (c.isEmpty())
        return false;
    try {
        // floatText writes the exponent mark in lower case, so this finds both "E" and "e".
        // Without an exponent the digits go straight to Currency::parse and no double is involved.
        if (c.contains('e')) {
            bool ok = false;
            const double d = c.toDouble(&ok);
            if (!ok)
                return false;
            *value = Currency::fromDouble(d);
        } else {
            *value = Currency::parse(QString::fromLatin1(c));
        }
    } catch (const CurrencyError &) {
        // Overflow in either branch arrives as CurrencyError and is reported like bad text.
        return false;
    }
    return true;
}

Currency StrToCurr(const QString &text, const FormatSettings &settings)
{
    Currency v;
    if (!TryStrToCurr(text, &v, settings))
        throw ConvertError(QStringLiteral("'%1' no es un valor numérico válido").arg(text));
    return v;
}

bool TryStrToDateTime(const QString &text, QDateTime *value, const FormatSettings &settings)
{
    Scanner s(text);
    QDate d;
    if (!scanDate(s, &d, settings))
        return false;
    // Midnight stands when the text ends after the date.
    QTime t(0, 0);
    s.skipBlanks();
    if (!s.atEnd()) {
        if (!scanTime(s, &t, settings))
            return false;
        s.skipBlanks();
        if (!s.atEnd())
            return false;
    }
    *value = QDateTime(d, t);
    return true;
}

QDateTime StrToDateTime(const QString &text, const FormatSettings &settings)
{
    QDateTime v;
    if (!TryStrToDateTime(text, &v, settings))
        throw ConvertError(QStringLiteral("'%1' no es una fecha y hora válida").arg(text));
    return v;
}

bool TryStrToDate(const QString &text, QDate *value, const FormatSettings &settings)
{
    Scanner s(text);
    QDate d;
    if (!scanDate(s, &d, settings))
        return false;
    s.skipBlanks();
    // A time after the date counts as leftover text and fails here.
    if (!s.atEnd())
        return false;
    *value = d;
    return true;
}

QDate StrToDate(const QString &text, const FormatSettings &settings)
{
    QDate v;
    if (!TryStrToDate(text, &v, settings))
        throw ConvertError(QStringLiteral("'%1' no es una fecha válida").arg(text));
    return v;
}

} // namespace talvo
