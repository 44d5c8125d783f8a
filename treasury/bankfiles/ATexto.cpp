/*
 * Turns an amount into lower-case Spanish words. Texto rounds to cents, words the whole part and
 * the cents separately and joins them with the currency names. The whole part is split into groups
 * of six digits, each worded by helpers that build on one another from units up to thousands. The
 * helpers return nothing for zero and may leave extra blanks at the joints, which Texto trims or
 * collapses. Each helper relies on its caller for the range of its argument.
 */
#include "treasury/bankfiles/ATexto.h"

#include <cmath>
#include <cstdint>

namespace talvo {

namespace {

// 0 to 19, the bounds of the table. 0 gives an empty text, so callers can append the result
// without testing for it.
QString units(int n, bool masculine)
{
    static const char16_t *const words[]
        = {u"", u"un", u"dos", u"tres", u"cuatro", u"cinco", u"seis", u"siete", u"ocho", u"nueve", u"diez", u"once",
            u"doce", u"trece", u"catorce", u"quince", u"dieciséis", u"diecisiete", u"dieciocho", u"diecinueve"};
    if (n == 1)
        return masculine ? QStringLiteral("un") : QStringLiteral("una");
    return QString::fromUtf16(words[n]);
}

// 0 to 99.
QString tens(int n, bool masculine)
{
    if (n < 20)
        return units(n, masculine);
    if (n == 20)
        return QStringLiteral("veinte");
    // 21 to 29 are written as one word; 22, 23 and 26 need an accent that units does not supply.
    if (n < 30) {
        switch (n) {
        case 22:
            return QStringLiteral("veintidós");
        case 23:
            return QStringLiteral("veintitrés");
        case 26:
            return QStringLiteral("veintiséis");
        default:
            return QStringLiteral("veinti") + units(n - 20, masculine);
        }
    }
    static const char16_t *const words[]
        = {u"treinta", u"cuarenta", u"cincuenta", u"sesenta", u"setenta", u"ochenta", u"noventa"};
    // The table starts at thirty: 47 takes words[1] and gives "cuarenta y siete".
    const QString ten = QString::fromUtf16(words[n / 10 - 3]);
    return n % 10 == 0 ? ten : ten + QStringLiteral(" y ") + units(n % 10, masculine);
}

// 0 to 999.
QString hundreds(int n, bool masculine)
{
    if (n < 100)
        return tens(n, masculine);
    if (n == 100)
        return QStringLiteral("cien");
    const int h = n / 100;
    const QString rest = tens(n % 100, masculine);
    if (h == 1)
        return QStringLiteral("ciento ") + rest;
    const QString ending = masculine ? QStringLiteral("os ") : QStringLiteral("as ");
    // 5, 7 and 9 have irregular stems; the others join the unit to "cient", as in "dos" + "cient"
    // + "os ".
    switch (h) {
    case 5:
        return QStringLiteral("quinient") + ending + rest;
    case 7:
        return QStringLiteral("setecient") + ending + rest;
    case 9:
        return QStringLiteral("novecient") + ending + rest;
    default:
        return units(h, masculine) + QStringLiteral("cient") + ending + rest;
    }
}

// 0 to 999 999.
QString thousands(std::uint64_t n, bool masculine)
{
    if (n < 1000)
        return hundreds(int(n), masculine);
    const QString rest = hundreds(int(n % 1000), masculine);
    // 1000 to 1999 take a bare "mil", without a count before it.
    if (n < 2000)
        return QStringLiteral("mil ") + rest;
    return hundreds(int(n / 1000), masculine) + QStringLiteral(" mil ") + rest;
}

// A scale count is always counted in the masculine: "veintiun millones".
QString toMasculine(QString words)
{
    // Plain letter replacement, enough for the number words built here: "doscientas veintiuna"
    // becomes "doscientos veintiun".
    words.replace(QStringLiteral("as"), QStringLiteral("os"));
    words.replace(QStringLiteral("na"), QStringLiteral("n"));
    return words;
}

QString scale(std::uint64_t count, const QString &one, const QString &many, bool masculine)
{
    // An empty group must vanish with its scale name, or 5 would also mention millions.
    if (count == 0)
        return QString();
    if (count == 1)
        return one;
    return toMasculine(thousands(count, masculine)) + many;
}

QString wholeWords(std::uint64_t whole, bool masculine)
{
    constexpr std::uint64_t million = 1000000ULL;
    constexpr std::uint64_t billion = million * million;
    constexpr std::uint64_t trillion = billion * million;
    const std::uint64_t t = whole / trillion;
    if (t > 9)
        return QStringLiteral("# # # # # # # # #");
    const std::uint64_t b = whole % trillion / billion;
    // Up to 999 999 millions stay in this group, since a billón is a million millions: 1 500 000
    // 000 gives m = 1500, "mil quinientos millones".
    const std::uint64_t m = whole % billion / million;
    return scale(t, QStringLiteral("un trillón "), QStringLiteral(" trillones "), masculine)
        + scale(b, QStringLiteral("un billón "), QStringLiteral(" billones "), masculine)
        + scale(m, QStringLiteral("un millón "), QStringLiteral(" millones "), masculine)
        + thousands(whole % million, masculine);
}

} // namespace

QString TLetras::Texto()
{
    Numero = std::fabs(Numero);
    // Rounding comes before the split so that a carry reaches the whole part: 1.999 becomes 2.00,
    // not 1 and 100 cents.
    const long double rounded = std::round(Numero * 100.0L) / 100.0L;
    // From 10^19 on the trillions count no longer fits in words.
    constexpr long double kNoWords = 1e19L;
    std::uint64_t whole = 0;
    int cents = 0;
    QString words;
    if (rounded >= kNoWords) {
        words = QStringLiteral("# # # # # # # # #");
    } else {
        whole = std::uint64_t(std::floor(rounded));
        // From 10^15 on the cents stay 0 and are left out of the text.
        if (whole < 1000000000000000ULL)
            cents = int(std::llround((rounded - static_cast<long double>(whole)) * 100.0L));
        words = wholeWords(whole, Masculino);
    }
    const QString centsText = cents == 0 ? QString() : tens(cents, Masculino) + u' ' + Centavos;
    QString result;
    // Below one unit only the cents are worded, without "con"; an amount of zero gives an empty
    // text.
    if (!words.trimmed().isEmpty()) {
        result = words.trimmed() + u' ' + Moneda;
        if (!centsText.isEmpty())
            result += QStringLiteral(" con ") + centsText;
    } else {
        result = centsText;
    }
    for (QChar &c : result)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    // Joints can double the blank: 200 millions is "doscientos " followed by " millones ".
    QString collapsed;
    collapsed.reserve(result.size());
    for (QChar c : result)
        if (!(c == u' ' && collapsed.endsWith(u' ')))
            collapsed += c;
    return collapsed;
}

} // namespace talvo
