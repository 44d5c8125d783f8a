#pragma once

#include <QString>

// An amount of money in Spanish words, for the amount-in-words line of
// printed receipts.
namespace talvo {

class TLetras final {
public:
    bool Masculino = true; // "un"/"doscientos"; false: "una"/"doscientas"
    long double Numero = 0; // the conversion keeps its absolute value
    QString Moneda; // after the whole part
    QString Centavos; // after the cents

    // Lower case (A-Z only), single blanks, not trimmed: it may end with one.
    QString Texto();
};

} // namespace talvo
