#pragma once

#include <QString>
#include <QStringList>

#include "platform/core/Currency.h"

// The values a web order's lines take in the program's sales order: the
// amounts of a product line, the VAT percent of a shop letter and the texts
// of the text lines.
namespace talvo::ecommerce {

// Program line numbers of a web order: 10000, 20000 ...
inline constexpr int WebOrderLineStep = 10000;

// The shop order header's percent of a VAT letter (its first letter in any
// case): "N" TPCIVA3, "R" TPCIVA2, "S" TPCIVA1; any other or none 0.
double VatPercentForLetter(const QString &letter, double tpciva1, double tpciva2, double tpciva3);

// "Aplicado el  " + the percent in general number format + "% por código de
// promoción " (two blanks after "el", one at the end).
QString PromotionPercentText(double percent);
QString ExactPromotionText(); // "Descuento por código de promoción"

// The text lines after a product line: COMENTAR, SERIE,
// ITEMS_CARACTERISTICAS (unless ";;;") and ITEMS_CAMPOSFORMULARIO, each when
// not empty after trimming, in that order.
QStringList WebOrderLineTexts(
    const QString &comentar, const QString &serie, const QString &caracteristicas, const QString &campos);

// A product line of the shop (SUBTOT, CANPED, CANSER, TANDESCOM) under the
// order's promotion percent (DESCUENTO_APLICADO; 0 or less: none).
struct TWebOrderLineInput {
    double DescuentoAplicado = 0;
    double Subtot = 0;
    double Canped = 0;
    double Canser = 0;
    double Tandescom = 0;
};

struct TWebOrderLineFigures {
    Currency Importe; // SUBTOT less the promotion percent
    // The unit price, when the line sets one: |Importe / CANPED| (none for
    // CANPED 0), then raised by TANDESCOM when it lies between 0 and 100 so
    // that the discounted price gives the amount.
    bool SetsPrice = false;
    Currency PrecioVenta;
    Currency DtoLinea1; // TANDESCOM
    // CANPED and CANSER, both negative for a negative amount.
    Currency Unidades;
    Currency Servidas;
};

// `currentPrice` is the line's price before (for a line without quantity,
// which the discount still raises).
TWebOrderLineFigures WebOrderLineFigures(const TWebOrderLineInput &line, Currency currentPrice);

// The unit price and quantity of a closing line of `importe` (promotion
// amount, freight, surcharge): |importe|, and `positiveSign` for an amount
// of 0 or more, else its opposite.
struct TWebOrderClosingLine {
    Currency PrecioVenta;
    int Quantity = 0;
};
TWebOrderClosingLine WebOrderClosingLine(Currency importe, int positiveSign);

} // namespace talvo::ecommerce
