/*
 * Rounds an amount to cents and spells it from a table of words chosen by language and then
 * adjusted for gender. Whole units and cents are both written as twelve zero-padded digits and go
 * through the same speller, joined by the CON or AMB entry. Words end in a blank, except the
 * prefixes that join the next one, so pieces are simply appended and the end is trimmed once.
 * 1234.50 in Spanish masculine gives MIL DOSCIENTOS TREINTA Y CUATRO CON CINCUENTA.
 */
#include "reports/AmountToWords.h"

#include <array>
#include <cmath>

#include "framework/data/fwExceptions.h"
#include "platform/core/Currency.h"

namespace talvo::reports {

namespace {

using TWordRow = std::array<const char *, 10>;
using TWordTable = std::array<TWordRow, 6>;

// Rows: 0 units (feminine), 1 eleven to nineteen, 2 tens, 3 hundreds
// (feminine), 4 hundreds (masculine), 5 scale and joining words.
const TWordTable SpanishWords = {{
    {"UNA ", "DOS ", "TRES ", "CUATRO ", "CINCO ", "SEIS ", "SIETE ", "OCHO ", "NUEVE ", "UN "},
    {"ONCE ", "DOCE ", "TRECE ", "CATORCE ", "QUINCE ", "DIECISEIS ", "DIECISIETE ", "DIECIOCHO ", "DIECINUEVE ", ""},
    {"DIEZ ", "VEINTE ", "TREINTA ", "CUARENTA ", "CINCUENTA ", "SESENTA ", "SETENTA ", "OCHENTA ", "NOVENTA ",
        "VEINTI"},
    {"CIEN ", "DOSCIENTAS ", "TRESCIENTAS ", "CUATROCIENTAS ", "QUINIENTAS ", "SEISCIENTAS ", "SETECIENTAS ",
        "OCHOCIENTAS ", "NOVECIENTAS ", "CIENTO "},
    {"CIEN ", "DOSCIENTOS ", "TRESCIENTOS ", "CUATROCIENTOS ", "QUINIENTOS ", "SEISCIENTOS ", "SETECIENTOS ",
        "OCHOCIENTOS ", "NOVECIENTOS ", "CIENTO "},
    {"MIL ", "MILLON ", "MILLONES ", "CERO ", "Y ", "UNO ", "DOS ", "CON ", "", ""},
}};

// Must match SpanishWords position by position, since numberWords picks words by row and entry
// alone. The joining word is a bare hyphen here; AmountToWords later removes the blank left before
// it.
const TWordTable CatalanWords = {{
    {"UNA ", "DUES ", "TRES ", "QUATRE ", "CINC ", "SIS ", "SET ", "VUIT ", "NOU ", "UN "},
    {"ONZE ", "DOTZE ", "TRETZE ", "CATORZE ", "QUINZE ", "SETZE ", "DISSET ", "DIVUIT ", "DINOU ", ""},
    {"DEU ", "VINT ", "TRENTA ", "QUARANTA ", "CINQUANTA ", "SEIXANTA ", "SETANTA ", "VUITANTA ", "NORANTA ",
        "VINT-I-"},
    {"CENT ", "DOS-CENTES ", "TRES-CENTES ", "QUATRE-CENTES ", "CINC-CENTES ", "SIS-CENTES ", "SET-CENTES ",
        "VUIT-CENTES ", "NOU-CENTES ", "CENT "},
    {"CENT ", "DOS-CENTS ", "TRES-CENTS ", "QUATRE-CENTS ", "CINC-CENTS ", "SIS-CENTS ", "SET-CENTS ", "VUIT-CENTS ",
        "NOU-CENTS ", "CENT "},
    {"MIL ", "MILIO ", "MILIONS ", "ZERO ", "-", "UN ", "DOS ", "AMB ", "", ""},
}};

// Twelve digits for the units, as many as numberWords spells, and two for the cents.
constexpr std::int64_t LargestCents = 99999999999999; // 999 999 999 999.99

// Entry `n` (1..10) of a row.
QString word(const TWordTable &t, int row, int n)
{
    return QString::fromLatin1(t[row][n - 1]);
}

// The words of a twelve-digit number, thousands of millions first.
QString numberWords(const TWordTable &t, bool masculine, const QString &d)
{
    QString out;
    int i = 0;
    // Leading zeros are skipped, so a small number does not pick up the scale word of a higher
    // group. Zero gives an empty text, which the caller replaces by CERO or ZERO.
    while (i < 12 && d[i] == QLatin1Char('0'))
        ++i;
    for (; i < 12; ++i) {
        const int pos = i + 1;
        const int digit = d[i].digitValue();
        const int groupStart = i - (i % 3);
        const QString group = d.mid(groupStart, 3);
        switch (i % 3) {
        case 0: // hundreds
            if (digit != 0) {
                // Positions 1 and 4 count millions, which are masculine, so their hundreds stay
                // masculine in a feminine amount. Entry 10 serves when more follows in the group:
                // 100 is CIEN, 105 is CIENTO CINCO.
                const int row = (pos == 1 || pos == 4) ? 4 : 3;
                out += (digit == 1 && group.mid(1) != QLatin1String("00")) ? word(t, row, 10) : word(t, row, digit);
            }
            break;
        case 1: { // tens
            const int units = d[i + 1].digitValue();
            if (digit == 0)
                break;
            // The tens look ahead to the units: 30 is TREINTA, 15 is QUINCE as a whole, 22 writes
            // VEINTI for the next step to add DOS, and 34 writes TREINTA Y before CUATRO.
            if (units == 0)
                out += word(t, 2, digit);
            else if (digit == 1)
                out += word(t, 1, units);
            else if (digit == 2)
                out += word(t, 2, 10);
            else
                out += word(t, 2, digit) + word(t, 5, 5);
            break;
        }
        default: { // units, then the scale word of the group
            const int tens = d[i - 1].digitValue();
            // After a ten of 1 the units are already part of a word such as QUINCE.
            if (digit != 0 && tens != 1) {
                if (group == QLatin1String("001") && (pos == 3 || pos == 9)) {
                    // one thousand is MIL, not UN MIL
                } else if (digit == 1 && (pos == 3 || pos == 6 || (pos == 9 && masculine))) {
                    // the short form before MIL and MILLON(ES): VEINTIUN MIL
                    out += word(t, 0, 10);
                } else {
                    out += word(t, 0, digit);
                }
            }
            if ((pos == 3 || pos == 9) && group != QLatin1String("000"))
                out += word(t, 5, 1);
            else if (pos == 6)
                out += d.left(6) == QLatin1String("000001") ? word(t, 5, 2) : word(t, 5, 3);
            break;
        }
        }
    }
    return out;
}

// Expects 0 to 999 999 999 999; a sign or a thirteenth digit would upset the positions numberWords
// counts by.
QString twelveDigits(std::int64_t value)
{
    return QStringLiteral("%1").arg(value, 12, 10, QLatin1Char('0'));
}

} // namespace

void AmountToWords(int language, int gender, QString &result, double amount)
{
    // Rounded to cents before anything else, so .995 carries into the units.
    std::int64_t cents = 0;
    // The rough bound keeps the conversion to Currency's four-decimal integer from overflowing;
    // the exact limit is tested on the rounded cents.
    bool valid = (language == 1 || language == 2) && (gender == 1 || gender == 2) && std::isfinite(amount)
        && std::fabs(amount) < 1e13;
    if (valid) {
        cents = Currency::fromDouble(amount).roundHalfAwayFromZero(2).raw() / 100;
        valid = cents >= -LargestCents && cents <= LargestCents;
    }
    if (!valid) {
        // Set before Abort, which throws, so the caller still finds the text in its variable.
        result = QStringLiteral("ERROR EN ARGUMENTOS");
        Abort();
    }
    const TWordTable &t = language == 1 ? SpanishWords : CatalanWords;
    const bool masculine = gender == 1;
    TWordTable table = t;
    if (masculine) {
        // Entry 10 of the units stays UN in both genders, as the short form before MIL and MILLON.
        table[3] = t[4];
        table[0][0] = t[5][5];
        table[0][1] = t[5][6];
    }
    // The sign is read after rounding, so -0.004 becomes 0 cents and gets no MENOS.
    const bool negative = cents < 0;
    if (negative)
        cents = -cents;
    QString text = numberWords(table, masculine, twelveDigits(cents / 100));
    if (text.isEmpty())
        text = word(table, 5, 4);
    if (cents % 100 != 0)
        text += word(table, 5, 8) + numberWords(table, masculine, twelveDigits(cents % 100));
    // TRENTA -DOS becomes TRENTA-DOS.
    if (language == 2)
        text.replace(QStringLiteral(" -"), QStringLiteral("-"));
    if (negative)
        text.prepend(QStringLiteral("MENOS "));
    result = text.trimmed();
}

} // namespace talvo::reports
