/*
 * Computes a purchase line's amounts from the passed values alone, the discounted amount first,
 * because the net price and the converted amount both derive from it.
 */
#include "documents/PurchaseLineAmounts.h"

#include <cmath>

#include "framework/util/fwPriceCalc.h"
#include "framework/util/fwUtilsNumbers.h"

namespace talvo::documents {

namespace {

// |amount x rate / divisor| to four decimals.
Currency netPrice(Currency amount, double rate, Currency divisor)
{
    // The divisor must not be zero, which both callers test first. An amount of -50 at rate 1 over
    // 5 gives 10.
    return Currency::fromDouble(std::fabs(amount.toDouble() * rate / divisor.toDouble()));
}

} // namespace

PurchaseLineResult CalculatePurchaseLine(const PurchaseLineInput &in)
{
    PurchaseLineResult r;
    const Currency gross = in.price.mulRoundEven(in.quantityToInvoice.toDouble());
    const Currency tax = in.quantity.mulRoundEven(in.unitTax.toDouble());
    const bool byYield = in.yield.raw() != 0 && in.grossWeight != 0;
    const Currency discounted = byYield ? ApplyDiscountChainYield(in.decimals, in.discounts, in.grossWeight, in.yield,
                                    tax, in.price, in.quantityToInvoice)
                                        : ApplyDiscountChainRounded(in.decimals, in.discounts, gross, tax);
    r.Importe = discounted + in.addend;
    r.ImporteDtos = DiscountChainAmount(in.decimals, in.discounts, gross);
    const double rate = in.cotizacion != 0 ? in.cotizacion : 1;
    // With the factor or the units at zero the quantity divides instead; when that is zero too,
    // the price stays unset.
    if (in.hasUnitOfMeasure && in.unitsPerMeasure.raw() != 0 && in.units.raw() != 0)
        r.PrecioNetoDL = netPrice(r.Importe, rate, in.units);
    else if (in.quantity.raw() != 0)
        r.PrecioNetoDL = netPrice(r.Importe, rate, in.quantity);
    // At rate 1 the amount passes through as it is, without the rounding to 2 decimals.
    r.ImporteDL = rate != 1 ? RoundCurrency(2, r.Importe.mulRoundEven(rate)) : r.Importe;
    return r;
}

} // namespace talvo::documents
