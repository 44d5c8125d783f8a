/*
 * Calculates prices, margins, discounts and taxes on Currency amounts. The formulas widen their
 * inputs with ext, work in long double and return through cur, which rounds to the currency scale
 * and rejects what does not fit. Prices from cost then add VAT if the company's sale prices
 * include it, and round last. The discount functions build on one another, from chain up to the
 * line amounts.
 */
#include "framework/util/fwPriceCalc.h"

#include <cmath>

#include "framework/util/fwServices.h"
#include "framework/util/fwUtils.h"

namespace talvo {
namespace {

long double ext(Currency c)
{
    return static_cast<long double>(c.raw()) / Currency::Scale;
}

// Back to the currency scale, ties to even (the default rounding mode).
Currency cur(long double value)
{
    const long double scaled = value * Currency::Scale;
    // The limit lies just under the largest 64-bit integer, beyond which the cast would be
    // undefined. The finite test also turns a division by zero in a caller's formula into a
    // CurrencyError.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18L)
        throw CurrencyError("Desbordamiento en un importe");
    // Ties go to the even neighbour: a scaled 2.5 becomes 2 and 3.5 becomes 4.
    return Currency::fromRaw(static_cast<std::int64_t>(std::nearbyintl(scaled)));
}

// Modes 1 to 4 are one more than their number of decimals, so mode 3 rounds to 2 decimals.
Currency applyRounding(int mode, Currency value)
{
    switch (mode) {
    case 1:
    case 2:
    case 3:
    case 4:
        return RoundCurrency(mode - 1, value);
    case 5:
        return RoundToFiveCents(value);
    default:
        return value;
    }
}

Currency withVatWhenIncluded(Currency price, Currency vatPercent)
{
    if (!PrecioVentaIVAIncluido())
        return price;
    return cur(ext(price) * (1 + ext(vatPercent) / 100));
}

// Each percentage applies to what the previous one left, not to the start value: 100 with 10 and 5
// gives 90 and then 85.5, not 85. The value returns to the currency scale after each step, so the
// order of the discounts can change the last decimal.
Currency chain(const QList<Currency> &percents, Currency value)
{
    for (Currency p : percents) {
        const long double v = ext(value);
        value = cur(v - v * ext(p) / 100);
    }
    return value;
}

} // namespace

int RoundingModeOf(int value)
{
    return value >= 0 && value <= 5 ? value : 0;
}

QString CalculationKindText(int kind)
{
    switch (kind) {
    case ckOnCost:
        return QStringLiteral("Sobre Coste");
    case ckOnSale:
        return QStringLiteral("Sobre Venta");
    default:
        return QString();
    }
}

QString CostBaseText(int base)
{
    switch (base) {
    case 1:
        return QStringLiteral("Coste Estandard");
    case 2:
        return QStringLiteral("Coste Neto");
    case 3:
        return QStringLiteral("Ultimo Coste");
    default:
        return QString();
    }
}

bool PrecioVentaIVAIncluido()
{
    return Service(&TfwServices::salePricesIncludeVat);
}

// VAT comes before the rounding so that the final price is the round one. Cost 50 with 20 % gives
// 60, or 72.60 when 21 % VAT is included.
Currency PriceFromCostByMarkup(int rounding, Currency cost, Currency markupPercent, Currency vatPercent)
{
    const long double c = ext(cost);
    Currency price = cur(c * ext(markupPercent) / 100 + c);
    price = withVatWhenIncluded(price, vatPercent);
    return applyRounding(rounding, price);
}

Currency PriceFromCostByMargin(int rounding, Currency cost, Currency marginPercent, Currency vatPercent)
{
    const long double m = ext(marginPercent);
    // The margin is a share of the price, so 100 % would divide by zero and more would turn the
    // price negative. Cost 80 with a margin of 20 gives 80 * 100 / 80 = 100.
    if (m < 0 || m >= 100)
        return Currency();
    Currency price = cur(ext(cost) * 100 / (100 - m));
    price = withVatWhenIncluded(price, vatPercent);
    return applyRounding(rounding, price);
}

Currency PriceFromCost(int kind, int rounding, Currency cost, Currency percent, Currency vatPercent)
{
    if (kind == ckOnCost)
        return PriceFromCostByMarkup(rounding, cost, percent, vatPercent);
    if (kind == ckOnSale)
        return PriceFromCostByMargin(rounding, cost, percent, vatPercent);
    return Currency();
}

// Cost 80 and price 100 give 25 on cost and 20 on sale. A zero divisor, the cost or the price
// depending on the kind, gives 0, as does an unknown kind.
Currency MarginPercent(int kind, Currency cost, Currency price)
{
    const long double c = ext(cost);
    const long double p = ext(price);
    if (kind == ckOnCost) {
        if (cost.raw() == 0)
            return Currency();
        const long double m = (p - c) * 100 / c;
        // The sign turns with a negative price: cost -80 and price -100 give -25 here and -20 on
        // sale.
        return cur(p < 0 ? -m : m);
    }
    if (kind == ckOnSale) {
        if (price.raw() == 0)
            return Currency();
        return cur((p - c) * 100 / std::fabs(p));
    }
    return Currency();
}

Currency ApplyDiscountChain(const QList<Currency> &percents, Currency value)
{
    if (value.raw() == 0)
        return Currency();
    return chain(percents, value);
}

// The addend joins after the discounts and is not reduced by them. With a zero value and a
// non-zero addend the result is the rounded addend.
Currency ApplyDiscountChainRounded(int decimals, const QList<Currency> &percents, Currency value, Currency addend)
{
    if (value.raw() == 0 && addend.raw() == 0)
        return Currency();
    Currency v = ApplyDiscountChain(percents, value);
    if (addend.raw() != 0)
        v = v + addend;
    return RoundCurrency(decimals, v);
}

Currency DiscountChainAmount(int decimals, const QList<Currency> &percents, Currency value)
{
    if (value.raw() == 0)
        return Currency();
    bool any = false;
    for (Currency p : percents)
        any = any || p.raw() != 0;
    if (!any)
        return Currency();
    // Taken as the difference of two rounded amounts, so that the rounded value less this discount
    // matches the rounded net exactly: 33.33 less 10 % is 29.997, rounded to 30.00, and the
    // discount is 3.33.
    return RoundCurrency(decimals, value) - ApplyDiscountChainRounded(decimals, percents, value, Currency());
}

Currency ApplyDiscountChainYield(int decimals, const QList<Currency> &percents, double grossWeight,
    Currency yieldFactor, Currency addend, Currency price, Currency quantity)
{
    if (grossWeight == 0)
        return Currency();
    // The base is brought to the currency scale before the zero test, so one too small for that
    // scale counts as 0.
    const Currency base = cur(ext(price) * ext(quantity) * ext(yieldFactor) / grossWeight);
    if (base.raw() == 0)
        return Currency();
    return ApplyDiscountChainRounded(decimals, percents, base, addend);
}

Currency LineAmount(int decimals, const QList<Currency> &percents, double firstFactor, Currency secondFactor,
    Currency addend, double numerator, double denominator)
{
    // A zero denominator means there is no ratio to apply, and the numerator is then ignored. With
    // 10 * 3 / 4 * 2 the base is 15.
    const long double base = denominator != 0
        ? static_cast<long double>(numerator) * ext(secondFactor) / denominator * firstFactor
        : ext(secondFactor) * firstFactor;
    const Currency v = cur(base);
    // A zero base drops the addend as well, unlike ApplyDiscountChainRounded called directly.
    if (v.raw() == 0)
        return Currency();
    return ApplyDiscountChainRounded(decimals, percents, v, addend);
}

// Both percentages apply to the same amount and are added, not chained: 200 with 21 and 5.2 gives
// 42 + 10.4 = 52.4.
Currency PercentOfAmount(int decimals, Currency amount, Currency percent1, Currency percent2)
{
    if (amount.raw() == 0)
        return Currency();
    const long double a = ext(amount);
    const Currency p1 = percent1.raw() == 0 ? Currency() : cur(a * ext(percent1) / 100);
    const Currency r = percent2.raw() != 0 ? cur(a * ext(percent2) / 100 + ext(p1)) : p1;
    return RoundCurrency(decimals, r);
}

// The unit tax is added first and so bears VAT and surcharge itself: (10 + 1) * 126.2 / 100 =
// 13.882.
Currency CalcPriceWithTaxes(Currency price, Currency vatPercent, Currency surchargePercent, Currency unitTax)
{
    return cur((ext(price) + ext(unitTax)) * (100 + ext(vatPercent) + ext(surchargePercent)) / 100);
}

Currency CalcPriceWithTaxesAlt(Currency price, Currency vatPercent, Currency surchargePercent, Currency unitTax)
{
    return CalcPriceWithTaxes(price, vatPercent, surchargePercent, unitTax);
}

Currency CalcPriceWithTaxesRounded(
    int decimals, Currency price, Currency vatPercent, Currency surchargePercent, Currency unitTax)
{
    return RoundCurrency(decimals, CalcPriceWithTaxes(price, vatPercent, surchargePercent, unitTax));
}

Currency CalcPriceWithoutTaxes(
    Currency priceWithTaxes, Currency vatPercent, Currency surchargePercent, Currency unitTax)
{
    return cur(ext(priceWithTaxes) * 100 / (100 + ext(vatPercent) + ext(surchargePercent)) - ext(unitTax));
}

Currency CalcInvoiceTotal(Currency net, Currency vat, Currency withholding, Currency financing, Currency outlays)
{
    return net + vat - withholding - financing + outlays;
}

// The result is not held at zero; it goes negative once the commitments exceed the limit plus what
// was paid on account.
Currency CalcAvailableCredit(Currency limit, Currency circulating, Currency pendingCollection, Currency unpaid,
    Currency pendingInvoicing, Currency pendingDelivery, Currency pendingCreditNotes, Currency paidOnAccount)
{
    return limit - circulating - pendingCollection - unpaid - pendingInvoicing - pendingDelivery - pendingCreditNotes
        + paidOnAccount;
}

Currency CalcVariationPercent(Currency value, Currency base)
{
    if (value.raw() == 0 && base.raw() == 0)
        return Currency();
    // No ratio exists against a zero base, so any non-zero value counts as 100 %, whatever its
    // size or sign.
    if (base.raw() == 0)
        return Currency::fromInt(100);
    return cur((ext(value) - ext(base)) * 100 / ext(base));
}

bool AmountsEqual(long double a, long double b)
{
    // The comparison is strict, and a NaN on either side equals nothing.
    return std::fabs(a - b) < 0.0001L;
}

} // namespace talvo
