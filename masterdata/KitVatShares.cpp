/*
 * Runs a kit's VAT split on the caller's calculator and copies the result into records of its own.
 */
#include "masterdata/KitVatShares.h"

#include "masterdata/dmProductosConjuntos.h"

namespace talvo {

TCalculadoraIVALotes *NewKitVatCalculator(QObject *owner, int company)
{
    return new TCalculadoraIVALotes(owner, company);
}

QList<TKitVatShare> KitVatShares(TCalculadoraIVALotes &calculator, const QString &conjunto, Currency importe)
{
    // Has to come first: Bases() is read below as the result of this calculation.
    calculator.Calculate(conjunto, importe);
    QList<TKitVatShare> shares;
    for (const TBaseIVA &base : calculator.Bases().Items())
        shares.append(
            {.Code = base.Code, .VATPercent = base.VATPercent, .Base = Currency::fromDouble(double(base.Share))});
    return shares;
}

} // namespace talvo
