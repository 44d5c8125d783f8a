/*
 * Works out the line values of a web order by plain calculation, with no state and no required
 * order of calls. Amounts are computed as doubles and become Currency only when stored in a
 * result, so a unit price comes from the unrounded amount.
 */
#include "ecommerce/YlosWebOrderRules.h"

#include <cmath>

#include "platform/core/FormatFloat.h"

namespace talvo::ecommerce {

double VatPercentForLetter(const QString &letter, double tpciva1, double tpciva2, double tpciva3)
{
    const QString first = letter.trimmed().left(1).toUpper();
    if (first == QLatin1String("N"))
        return tpciva3;
    if (first == QLatin1String("R"))
        return tpciva2;
    if (first == QLatin1String("S"))
        return tpciva1;
    return 0;
}

QString PromotionPercentText(double percent)
{
    return QStringLiteral("Aplicado el  ") + FloatToStr(percent) + QStringLiteral("% por código de promoción ");
}

QString ExactPromotionText()
{
    return QStringLiteral("Descuento por código de promoción");
}

QStringList WebOrderLineTexts(
    const QString &comentar, const QString &serie, const QString &caracteristicas, const QString &campos)
{
    QStringList texts;
    for (const QString &text :
        {comentar, serie, caracteristicas == QLatin1String(";;;") ? QString() : caracteristicas, campos}) {
        if (!text.trimmed().isEmpty())
            texts << text;
    }
    return texts;
}

// With Subtot 100, promotion 10, Canped 3 and Tandescom 25, the amount is 90, the price 30 is
// raised to 30 * 100 / 75 = 40, and 3 units at 40 less 25 % give 90 again.
TWebOrderLineFigures WebOrderLineFigures(const TWebOrderLineInput &line, Currency currentPrice)
{
    TWebOrderLineFigures figures;
    const double p = line.DescuentoAplicado > 0 ? line.DescuentoAplicado : 0;
    const double importe = p != 0 ? line.Subtot * (1 - p / 100) : line.Subtot;
    figures.Importe = Currency::fromDouble(importe);
    double price = currentPrice.toDouble();
    // Without a quantity there is nothing to divide by: the price stays at currentPrice, and
    // SetsPrice stays false unless the discount below raises it.
    if (line.Canped != 0) {
        price = std::fabs(importe / line.Canped);
        figures.SetsPrice = true;
    }
    figures.DtoLinea1 = Currency::fromDouble(line.Tandescom);
    // A discount of 100 is left out because the divisor would be zero.
    if (line.Tandescom > 0 && line.Tandescom < 100) {
        price = price * 100 / (100 - line.Tandescom);
        figures.SetsPrice = true;
    }
    figures.PrecioVenta = Currency::fromDouble(price);
    double units = line.Canped;
    double served = line.Canser;
    // The price was made positive above, so the sign of a negative amount has to sit in the
    // quantity; units that are already negative stay as they are.
    if (importe < 0 && units > 0) {
        units = -units;
        served = -served;
    }
    figures.Unidades = Currency::fromDouble(units);
    figures.Servidas = Currency::fromDouble(served);
    return figures;
}

// An importe of -5 with positiveSign -1 gives price 5 and quantity 1, so price times quantity
// keeps the right sign.
TWebOrderClosingLine WebOrderClosingLine(Currency importe, int positiveSign)
{
    const bool positive = importe >= Currency();
    return {positive ? importe : -importe, positive ? positiveSign : -positiveSign};
}

} // namespace talvo::ecommerce
