/*
 * Computes the amounts of one sales line from its price, quantity and five cascading discounts.
 * CalculateSalesLine takes the line amount first, derives the figures in the company's currency
 * from it and finishes with the margin, so the order of its steps matters. The functions keep no
 * state between calls.
 */
#include "documents/SalesLineAmounts.h"

#include <QList>

#include "framework/util/fwPriceCalc.h"
#include "framework/util/fwUtilsNumbers.h"

namespace talvo::documents {

namespace {

QList<Currency> chainOf(const SalesDiscounts &discounts)
{
    return QList<Currency>(discounts.begin(), discounts.end());
}

Currency absolute(Currency v)
{
    return v.raw() < 0 ? Currency::fromRaw(-v.raw()) : v;
}

// v x rate to four decimals; a rate of 1 leaves v exactly.
Currency times(Currency v, double rate)
{
    if (rate == 1)
        return v;
    // raw() counts ten-thousandths, hence the division: 12.5 is raw 125000, and a rate of 1.1
    // gives 137500 / 10000 = 13.75.
    return Currency::fromDouble(static_cast<double>(static_cast<long double>(v.raw()) * rate / 10000.0L));
}

} // namespace

Currency SalesLineAmount(int decimals, const SalesDiscounts &discounts, Currency price, Currency quantity)
{
    return LineAmount(decimals, chainOf(discounts), quantity.toDouble(), price, Currency(), 0, 0);
}

SalesLineResult CalculateSalesLine(const SalesLineInput &in)
{
    SalesLineResult r;
    r.Importe = SalesLineAmount(in.decimals, in.discounts, in.price, in.quantityToInvoice);
    r.ImporteConIVA = SalesLineAmount(in.decimals, in.discounts, in.priceWithVAT, in.quantityToInvoice);
    const Currency gross = LineAmount(4, {}, in.quantityToInvoice.toDouble(), in.price, Currency(), 0, 0);
    r.ImporteDtos = DiscountChainAmount(in.decimals, chainOf(in.discounts), gross);
    const double rate = in.exchangeRate != 0 ? in.exchangeRate : 1;
    const Currency inCompanyCurrency = times(r.Importe, rate);
    // Units win over quantity when the line has a unit of measure. The zero tests also guard the
    // divisions, and the sign is dropped: -20 over 4 units gives 5.
    if (in.hasUnitOfMeasure && in.unitsPerMeasure.raw() != 0 && in.units.raw() != 0)
        r.PrecioNetoDL = absolute(Currency::fromDouble(inCompanyCurrency.toDouble() / in.units.toDouble()));
    else if (in.quantity.raw() != 0)
        r.PrecioNetoDL = absolute(Currency::fromDouble(inCompanyCurrency.toDouble() / in.quantity.toDouble()));
    // At a rate of 1 the amount keeps the document's decimals; otherwise it is rounded to two.
    r.ImporteDL = rate != 1 ? RoundCurrency(2, inCompanyCurrency) : r.Importe;
    r.Margen = MarginPercent(in.marginKind, in.lineCost, r.ImporteDL);
    return r;
}

Currency SalesLineCost(Currency quantity, Currency unitCost)
{
    if (quantity.raw() == 0)
        return Currency();
    return LineAmount(4, {}, quantity.toDouble(), unitCost, Currency(), 0, 0);
}

} // namespace talvo::documents
