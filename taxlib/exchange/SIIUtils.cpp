/*
 * Converts between the fixed text forms of the SII schema and typed dates, amounts and period
 * ordinals. The parsing functions and the amount formatter share one private settings object, so
 * the user's separators cannot leak into them. Only the two separator functions at the end read
 * the program's live format settings.
 */
#include "taxlib/exchange/SIIUtils.h"

#include "platform/core/Convert.h"
#include "platform/core/FormatFloat.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/MessageError.h"

namespace talvo {

namespace {

// The schema's own forms, whatever the user has set.
const FormatSettings &siiSettings()
{
    // Built once, on the first call, and shared read-only afterwards. The separators that matter
    // are overwritten, so the Spanish base cannot bring back a decimal comma.
    static const FormatSettings s = [] {
        FormatSettings f = FormatSettings::spanish();
        f.decimalSeparator = u'.';
        f.thousandSeparator = u',';
        f.dateSeparator = u'-';
        f.timeSeparator = u':';
        f.shortDateFormat = QStringLiteral("dd/mm/yyyy");
        return f;
    }();
    return s;
}

} // namespace

QString DateToSII(const QDate &date)
{
    if (!date.isValid())
        return QString();
    return QStringLiteral("%1-%2-%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QDate SIIToDate(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QDate();
    return StrToDate(t, siiSettings());
}

QDateTime SIIToDateTime(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QDateTime();
    return StrToDateTime(t, siiSettings());
}

QString CurrencyToSII(bool blankZero, const Currency &value)
{
    // The sections are positive, negative and zero. The blank in the last section makes a zero
    // print as a space, which trimmed() then removes: 12.5 gives "12.50", and 0 gives "" or "0"
    // depending on blankZero.
    const QString format = blankZero ? QStringLiteral("0.00##;; ") : QStringLiteral("0.00##;;0");
    return FormatCurr(format, value, siiSettings()).trimmed();
}

Currency SIIToCurrency(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Currency();
    return StrToCurr(t, siiSettings());
}

QString RemoveUnderscores(const QString &text)
{
    QString s = text;
    return s.remove(QLatin1Char('_'));
}

int ToSIIPeriodo(int month)
{
    if (month >= 1 && month <= 12)
        return month - 1;
    if (month == 0)
        return SIIPeriodoAnual;
    throw MessageError(QStringLiteral("Error Conversión ToSIIPeriodo: ") + QString::number(month));
}

bool SameAnsiText(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty();
    // Folding a to z never changes the length, so texts of different length cannot match. Letters
    // outside ASCII are compared exactly: "ñ" and "Ñ" differ.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x >= u'a' && x <= u'z')
            x -= 32;
        if (y >= u'a' && y <= u'z')
            y -= 32;
        if (x != y)
            return false;
    }
    return true;
}

QString DecimalSeparatorText()
{
    return QString(formatSettings().decimalSeparator);
}

QString DateSeparatorText()
{
    return QString(formatSettings().dateSeparator);
}

} // namespace talvo
