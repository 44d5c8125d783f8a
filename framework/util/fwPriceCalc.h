#pragma once

#include <QList>
#include <QString>

#include "platform/core/Currency.h"

namespace talvo {

// How every document rounds prices, margins and discounts. Amounts and
// percentages are Currency (21 means 21 %); inside each function the
// arithmetic runs in extended precision and "rounded" means back to four
// decimals with ties to even.

// Rounding modes: 0 none; 1..4 RoundCurrency to 0..3 decimals; 5 to five cents.
int RoundingModeOf(int value);

// Calculation kinds and cost bases of the catalogue windows.
enum CalculationKind { ckOnCost = 1, ckOnSale = 2 };
QString CalculationKindText(int kind);
QString CostBaseText(int base);

// The company parameter PrecioVentaIVAIncluido (sale prices include VAT): the
// framework's services' salePricesIncludeVat, which the shell sets when a
// company opens.
bool PrecioVentaIVAIncluido();

Currency PriceFromCostByMarkup(int rounding, Currency cost, Currency markupPercent, Currency vatPercent);
Currency PriceFromCostByMargin(int rounding, Currency cost, Currency marginPercent, Currency vatPercent);
Currency PriceFromCost(int kind, int rounding, Currency cost, Currency percent, Currency vatPercent);
Currency MarginPercent(int kind, Currency cost, Currency price);

Currency ApplyDiscountChain(const QList<Currency> &percents, Currency value);
Currency ApplyDiscountChainRounded(int decimals, const QList<Currency> &percents, Currency value, Currency addend);
Currency DiscountChainAmount(int decimals, const QList<Currency> &percents, Currency value);
// Pricing by yield (nuts bought by gross weight and paid by kernel): the base
// price x quantity x yieldFactor / grossWeight (the yield is a plain factor,
// not divided by 100), the discounts, then the addend, rounded to `decimals`;
// 0 when the base is 0 (whatever the addend) or the gross weight is 0.
Currency ApplyDiscountChainYield(int decimals, const QList<Currency> &percents, double grossWeight,
    Currency yieldFactor, Currency addend, Currency price, Currency quantity);
// numerator x secondFactor / denominator x firstFactor (or secondFactor x
// firstFactor without a denominator), the discounts, then the addend.
Currency LineAmount(int decimals, const QList<Currency> &percents, double firstFactor, Currency secondFactor,
    Currency addend, double numerator, double denominator);
Currency PercentOfAmount(int decimals, Currency amount, Currency percent1, Currency percent2);

Currency CalcPriceWithTaxes(Currency price, Currency vatPercent, Currency surchargePercent, Currency unitTax);
Currency CalcPriceWithTaxesAlt(Currency price, Currency vatPercent, Currency surchargePercent, Currency unitTax);
Currency CalcPriceWithTaxesRounded(
    int decimals, Currency price, Currency vatPercent, Currency surchargePercent, Currency unitTax);
Currency CalcPriceWithoutTaxes(
    Currency priceWithTaxes, Currency vatPercent, Currency surchargePercent, Currency unitTax);

Currency CalcInvoiceTotal(Currency net, Currency vat, Currency withholding, Currency financing, Currency outlays);
Currency CalcAvailableCredit(Currency limit, Currency circulating, Currency pendingCollection, Currency unpaid,
    Currency pendingInvoicing, Currency pendingDelivery, Currency pendingCreditNotes, Currency paidOnAccount);
Currency CalcVariationPercent(Currency value, Currency base);
bool AmountsEqual(long double a, long double b);

} // namespace talvo
