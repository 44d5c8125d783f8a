#pragma once

#include <QString>
#include <array>

#include "platform/core/Currency.h"

// What the product find window builds without a screen: the simple search's
// condition, the derived stock tables it joins, the price with VAT it shows
// and the name text made of up to four measures.
namespace talvo {

// The simple search over code, name, alias, barcode and reference: the
// trimmed text with every blank made "%", wrapped in "%", as one literal
// (typed "[" and "_" match themselves). Empty for a blank text.
QString ProductSearchCondition(const QString &text);

// The derived tables of the find window: current stock, pending to receive,
// pending to serve, per product of the company (and of the warehouse when
// one is given).
enum class ProductStockTable { Stock, PendingReceive, PendingServe };
struct ProductStockJoin {
    QString alias; // STOCKS, STOCKS_PdtRecibir, STOCKS_PdtServir
    QString column; // StockActual, UnidadesPdtRecibir, UnidadesPdtServir
    QString subQuery;
};
ProductStockJoin ProductStockDerivedTable(ProductStockTable table, int company, const QString &warehouse);

// The sale tariff with the VAT added, rounded to the company's price decimals
// and shown in its sale price format.
QString ProductPriceWithVATText(Currency tariff, Currency vatPercent, int decimals, const QString &format);

// The name text of the measures: ">=" first when asked; each measure above 0
// (up to the first that is not) as "###0.00" padded on the left to 7
// characters (6 for the fourth) and one blank; trailing blanks trimmed.
QString ProductMeasuresText(const std::array<Currency, 4> &measures, bool withPrefix);

// The measures dialog's caption names the site it was made for: the
// installation setting "MeasuresDialogCaption", "Medidas" when unset.
QString ProductMeasuresCaption();

} // namespace talvo
