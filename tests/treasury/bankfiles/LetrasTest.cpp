// The amount in words of the receipts: every rule by example, both genders,
// the large scales and the limits where the cents and then the words stop.
#include <gtest/gtest.h>

#include "treasury/bankfiles/ATexto.h"

namespace talvo {
namespace {

// An amount with its gender and unit names, and the words expected for it. The unit names are used
// as given, with no singular, which is why 1 gives "un euros".
struct Case {
    long double numero;
    bool masculino;
    const char *moneda;
    const char *centavos;
    const char *texto;
};

// Builds a new TLetras for each case, because Texto() replaces the number by its absolute value
// and a shared object would carry that over.
QString words(const Case &c)
{
    TLetras l;
    l.Numero = c.numero;
    l.Masculino = c.masculino;
    l.Moneda = QString::fromUtf8(c.moneda);
    l.Centavos = QString::fromUtf8(c.centavos);
    return l.Texto();
}

TEST(Letras, WritesTheAmountInSpanishWords)
{
    // The gender reaches the units, the hundreds and the thousands (veintiuna mil), but not the
    // millions: 500,000,000 stays quinientos in the feminine. Cents that round up to 100 carry
    // over, so 2.999 is three. Zero gives an empty text, and cents alone come without "con". With
    // an empty unit name the blank after the last word stays. Scales change every six digits, so
    // 10^9 is mil millones and 10^12 un billón. 1e19 is beyond a signed 64-bit integer and 3e19
    // beyond an unsigned one; both give the row of # marks.
    const Case cases[] = {
        {1234.56L, true, "euros", "céntimos", "mil doscientos treinta y cuatro euros con cincuenta y seis céntimos"},
        {1, true, "euros", "céntimos", "un euros"},
        {0.05L, true, "euros", "céntimos", "cinco céntimos"},
        {0, true, "euros", "céntimos", ""},
        {-15, true, "euros", "céntimos", "quince euros"},
        {21000, true, "euros", "céntimos", "veintiun mil euros"},
        {100000, true, "euros", "céntimos", "cien mil euros"},
        {2000000, true, "euros", "céntimos", "dos millones euros"},
        {1000000000, true, "euros", "céntimos", "mil millones euros"},
        {1e12L, true, "euros", "céntimos", "un billón euros"},
        {21000000, false, "euros", "céntimos", "veintiun millones euros"},
        {500000000, false, "euros", "céntimos", "quinientos millones euros"},
        {500, false, "euros", "céntimos", "quinientas euros"},
        {201, false, "euros", "céntimos", "doscientas una euros"},
        {21000, false, "euros", "céntimos", "veintiuna mil euros"},
        {2.999L, true, "euros", "céntimos", "tres euros"},
        {1e19L, true, "euros", "céntimos", "# # # # # # # # # euros"},
        {3e19L, true, "euros", "céntimos", "# # # # # # # # # euros"},
        {1234.56L, true, "", "", "mil doscientos treinta y cuatro con cincuenta y seis "},
        // The tables one by one.
        {16, true, "", "", "dieciséis "},
        {22.23L, true, "", "", "veintidós con veintitrés "},
        {26, true, "", "", "veintiséis "},
        {21.01L, false, "", "", "veintiuna con una "},
        {31, true, "", "", "treinta y un "},
        {99, true, "", "", "noventa y nueve "},
        {100, true, "", "", "cien "},
        {101, true, "", "", "ciento un "},
        {340, false, "", "", "trescientas cuarenta "},
        {801, true, "", "", "ochocientos un "},
        {777, true, "", "", "setecientos setenta y siete "},
        {999, false, "", "", "novecientas noventa y nueve "},
        {1001, true, "", "", "mil un "},
        {1000001, true, "", "", "un millón un "},
        {2500000000000000000.0L, true, "", "", "dos trillones quinientos mil billones "},
        {1e18L, true, "", "", "un trillón "},
        // From 10^15 no cents are written.
        {999999999999999.5L, true, "euros", "céntimos",
            "novecientos noventa y nueve billones novecientos noventa y nueve mil novecientos noventa y nueve "
            "millones novecientos noventa y nueve mil novecientos noventa y nueve euros con cincuenta céntimos"},
        {1e15L + 0.5L, true, "euros", "céntimos", "mil billones euros"},
        // Only A-Z are lowered.
        {2, true, "EUROS ÁÉ", "", "dos euros ÁÉ"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(words(c), QString::fromUtf8(c.texto)) << double(c.numero);
}

// Calling Texto() changes the object: -15.5 reads back as 15.5, so a caller who needs the sign
// must keep it elsewhere. The masculine is the default gender.
TEST(Letras, KeepsTheAbsoluteValue)
{
    TLetras l;
    EXPECT_TRUE(l.Masculino);
    l.Numero = -15.5L;
    l.Texto();
    EXPECT_EQ(l.Numero, 15.5L);
}

} // namespace
} // namespace talvo
