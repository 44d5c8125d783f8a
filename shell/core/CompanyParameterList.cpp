#include "shell/core/CompanyParameterList.h"

#include "framework/util/fwUtilsDates.h"
#include "platform/core/Convert.h"
#include "platform/core/FormatSettings.h"

namespace talvo {

namespace {

// The stored text's own number format: a decimal comma, whatever the machine uses.
const FormatSettings &parameterFormat()
{
    static const FormatSettings fs = [] {
        FormatSettings s = FormatSettings::spanish();
        s.decimalSeparator = u',';
        s.thousandSeparator = u'.';
        return s;
    }();
    return fs;
}

// Digits and the first decimal comma; a "-" at either end of the trimmed text makes it negative.
QString cleanParameterNumber(const QString &value)
{
    const QString t = value.trimmed();
    QString digits;
    bool comma = false;
    for (QChar c : t) {
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
        else if (c == u',' && !comma) {
            digits += u'.';
            comma = true;
        }
    }
    if (digits.isEmpty() || digits == QLatin1String("."))
        return QString();
    if (t.startsWith(u'-') || t.endsWith(u'-'))
        digits.prepend(u'-');
    return digits;
}

} // namespace

// ---- the parameters text

void TCompanyParameterList::SetText(const QString &text)
{
    m_lines.clear();
    qsizetype start = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            m_lines << text.mid(start, i - start);
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < n)
        m_lines << text.mid(start);
}

QString TCompanyParameterList::Text() const
{
    QString out;
    for (const QString &line : m_lines)
        out += line + QStringLiteral("\r\n");
    return out;
}

qsizetype TCompanyParameterList::IndexOfName(const QString &name) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const qsizetype eq = m_lines[i].indexOf(u'=');
        if (eq >= 0 && QStringView(m_lines[i]).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TCompanyParameterList::Value(const QString &name) const
{
    const qsizetype i = IndexOfName(name);
    return i < 0 ? QString() : m_lines[i].mid(m_lines[i].indexOf(u'=') + 1);
}

void TCompanyParameterList::SetValue(const QString &name, const QString &value)
{
    const qsizetype i = IndexOfName(name);
    if (value.isEmpty()) {
        if (i >= 0)
            m_lines.removeAt(i);
        return;
    }
    const QString line = name + u'=' + value;
    if (i >= 0)
        m_lines[i] = line;
    else
        m_lines << line;
}

// ---- value forms

int ParameterInteger(const QString &value, int defaultValue, int minimum, int maximum)
{
    bool ok = false;
    const qlonglong v = value.trimmed().toLongLong(&ok);
    if (!ok || v < minimum || v > maximum)
        return defaultValue;
    return int(v);
}

bool ParameterBoolean(const QString &value, bool defaultValue)
{
    const QString t = value.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    double number = 0;
    if (!t.isEmpty() && TryStrToFloat(t, &number, parameterFormat()))
        return number != 0;
    return defaultValue;
}

Currency ParameterAmount(const QString &value)
{
    Currency v;
    const QString clean = cleanParameterNumber(value);
    if (clean.isEmpty() || !Currency::tryParse(clean, &v))
        return Currency();
    return v;
}

double ParameterDecimal(const QString &value)
{
    bool ok = false;
    const double v = cleanParameterNumber(value).toDouble(&ok);
    return ok ? v : 0;
}

Currency ParameterPercentage(const QString &value, Currency defaultValue)
{
    Currency v;
    if (value.trimmed().isEmpty() || !TryStrToCurr(value, &v, parameterFormat()))
        return defaultValue;
    return v;
}

QDate ParameterDate(const QString &value)
{
    QDate d;
    try {
        d = ParseUserDateOnly(value.trimmed());
    } catch (const ConvertError &) {
        // An unreadable stored date counts as none, as a missing one does.
        return QDate();
    }
    return d == ParameterZeroDate ? QDate() : d;
}

QString ParameterTextOr(const QString &value, const QString &defaultValue)
{
    return value.trimmed().isEmpty() ? defaultValue : value;
}

QString BooleanParameterText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString AmountParameterText(Currency value)
{
    QString text = value.toString(4);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    text.replace(u'.', u',');
    return text;
}

QString DecimalParameterText(double value)
{
    QString text = QString::number(value, 'f', 10);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    text.replace(u'.', u',');
    return text;
}

QString DateParameterText(const QDate &value)
{
    return (value.isValid() ? value : ParameterZeroDate).toString(QStringLiteral("dd-MM-yyyy"));
}

} // namespace talvo
