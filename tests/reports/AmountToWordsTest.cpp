/*
 * Checks how amounts are written out in Spanish and Catalan, and how bad arguments are refused.
 * One table pairs a language, a gender and an amount with the exact words; a second lists
 * arguments that must end in EAbort. In both tests the text comes back through the result
 * parameter, even when the call throws.
 */
#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "reports/AmountToWords.h"

using namespace talvo;
using namespace talvo::reports;

namespace {

struct TWordsCase {
    int language;
    int gender;
    double amount;
    const char *words;
};

// These are the values the function itself takes: languages 1 and 2, genders 1 and 2. The test of
// bad arguments uses 0 and 3 as the nearest values outside.
constexpr int Es = 1, Ca = 2, M = 1, F = 2;

// The feminine form reaches the hundreds of both thousands and units, but never the millions:
// 1234567.89 gives UN MILLON, then DOSCIENTAS and QUINIENTAS, and the cents after CON.
const TWordsCase WordsCases[] = {
    {Es, M, 0, "CERO"},
    {Es, M, 0.50, "CERO CON CINCUENTA"},
    {Es, M, 1000, "MIL"},
    {Es, M, 1000000, "UN MILLON"},
    {Es, M, 1000000000, "MIL MILLONES"},
    {Es, M, 2000000, "DOS MILLONES"},
    {Es, M, 100, "CIEN"},
    {Es, M, 101, "CIENTO UNO"},
    {Es, F, 101, "CIENTO UNA"},
    {Es, M, 21, "VEINTIUNO"},
    {Es, F, 21, "VEINTIUNA"},
    {Es, M, 31000000, "TREINTA Y UN MILLONES"},
    {Es, M, 1234567.89, "UN MILLON DOSCIENTOS TREINTA Y CUATRO MIL QUINIENTOS SESENTA Y SIETE CON OCHENTA Y NUEVE"},
    {Es, F, 1234567.89, "UN MILLON DOSCIENTAS TREINTA Y CUATRO MIL QUINIENTAS SESENTA Y SIETE CON OCHENTA Y NUEVE"},
    {Es, M, 200, "DOSCIENTOS"},
    {Es, F, 200, "DOSCIENTAS"},
    {Es, M, 2, "DOS"},
    {Es, F, 2, "DOS"},
    {Es, M, 15.16, "QUINCE CON DIECISEIS"},
    {Es, M, 10.21, "DIEZ CON VEINTIUNO"},
    {Es, M, 1001, "MIL UNO"},
    {Es, M, 1000001, "UN MILLON UNO"},
    {Es, M, 200000000, "DOSCIENTOS MILLONES"},
    {Es, F, 200000, "DOSCIENTAS MIL"},
    {Es, M, -5, "MENOS CINCO"},
    {Es, M, -0.5, "MENOS CERO CON CINCUENTA"},
    {Es, M, 999999999999.99,
        "NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL "
        "NOVECIENTOS NOVENTA Y NUEVE CON NOVENTA Y NUEVE"},
    // Rounded to cents first: the cent carries into the units.
    {Es, M, 5.995, "SEIS"},
    {Es, M, 5.994, "CINCO CON NOVENTA Y NUEVE"},
    {Es, M, 0.005, "CERO CON UNO"},
    {Es, M, 999.999, "MIL"},
    // The short masculine form before MIL; the feminine keeps UNA.
    {Es, M, 21000, "VEINTIUN MIL"},
    {Es, M, 31000, "TREINTA Y UN MIL"},
    {Es, M, 101000, "CIENTO UN MIL"},
    {Es, F, 21000, "VEINTIUNA MIL"},
    {Es, F, 31000, "TREINTA Y UNA MIL"},
    {Es, F, 101000, "CIENTO UNA MIL"},
    {Es, M, 21021, "VEINTIUN MIL VEINTIUNO"},
    {Es, M, 21000000000, "VEINTIUN MIL MILLONES"},
    // Catalan
    {Ca, F, 31, "TRENTA-UNA"},
    {Ca, M, 31, "TRENTA-UN"},
    {Ca, M, 200, "DOS-CENTS"},
    {Ca, F, 200, "DOS-CENTES"},
    {Ca, M, 21, "VINT-I-UN"},
    {Ca, F, 22, "VINT-I-DUES"},
    {Ca, M, 2, "DOS"},
    {Ca, M, 0, "ZERO"},
    {Ca, M, 1000000, "UN MILIO"},
    {Ca, M, 2000000, "DOS MILIONS"},
    {Ca, M, 21000, "VINT-I-UN MIL"},
    {Ca, F, 21000, "VINT-I-UNA MIL"},
    {Ca, M, 1.45, "UN AMB QUARANTA-CINC"},
    {Ca, M, -5, "MENOS CINC"},
};

TEST(AmountToWords, Table)
{
    for (const TWordsCase &c : WordsCases) {
        // Starting from other text shows that the result is replaced and not appended to.
        QString result = QStringLiteral("previous");
        AmountToWords(c.language, c.gender, result, c.amount);
        EXPECT_EQ(result.toStdString(), c.words)
            << "language " << c.language << " gender " << c.gender << " amount " << c.amount;
    }
}

TEST(AmountToWords, BadArgumentsAbortSilently)
{
    // The largest amount accepted above is 999999999999.99; half a cent more is already refused,
    // as is 10^12 with either sign. NaN needs its own case because it compares false with any
    // limit.
    const struct {
        int language;
        int gender;
        double amount;
    } cases[] = {
        {Es, M, 1000000000000.0},
        {Es, M, 999999999999.995},
        {Es, M, -1000000000000.0},
        {0, M, 1},
        {3, M, 1},
        {Es, 0, 1},
        {Ca, 3, 1},
        {Es, M, std::numeric_limits<double>::quiet_NaN()},
        {Es, M, std::numeric_limits<double>::infinity()},
    };
    for (const auto &c : cases) {
        QString result;
        EXPECT_THROW(AmountToWords(c.language, c.gender, result, c.amount), EAbort) << c.amount;
        // The error text must be set before the exception leaves, so a caller that catches EAbort
        // still finds it in the result.
        EXPECT_EQ(result, QStringLiteral("ERROR EN ARGUMENTOS")) << c.amount;
    }
}

} // namespace
