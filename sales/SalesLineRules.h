#pragma once

#include <QString>

#include "platform/core/Currency.h"
#include "sales/kvVentasBuscar.h"

namespace talvo {
class TdcProductos;
class TdcTiposIVA;
class TkvStock;
} // namespace talvo

// The rules of a sales document line (quote, order or delivery note) that
// the header's bulk update runs on every line: its VAT type and rates, price and discounts from the price
// search, cost, commission and the header's customer discount. The line
// stands in edit state; the components stand on the line's product.
namespace talvo::sales {

class TdcDocumentosVentasCab;
class TdcDocumentosVentasLin;
class TdcSalesHeader;
class TdcSalesLine;
class TSalesVatTypes;

// The product's data a quote or order line takes: description, bar code,
// attributes (or the variant dimensions left to the user), free fields when
// set, unit of measure, packs, accounting group, outlays, Intrastat data,
// plant-protection flag and billing by dimensions.
void FillSalesDocumentLineFromProduct(TdcDocumentosVentasLin &lin, TdcProductos &productos);
// TipoIVA by the header's RegimenIVA: 0 or 1 the product's, 3 its special
// type (else its own), any other regime none.
void SetSalesDocumentLineTipoIVA(
    const TdcDocumentosVentasCab &cab, TdcDocumentosVentasLin &lin, const TdcProductos &productos);

// The line's VAT type by the header's regime: with product as
// SetLineTipoIVA; without product regimes 2, 4 and 5 clear it and any other
// keeps it, or gives `defaultTipoIVA` (the company's) when it is empty.
void SetLineVATTypeByRegime(
    const TdcSalesHeader &cab, TdcSalesLine &lin, const TdcProductos *productos, const QString &defaultTipoIVA);
// IVA and RE of the line's VAT type, then the price with VAT follows the
// price (or, with prices including VAT, the price follows the price with VAT).
void SetSalesDocumentLineVATRates(const TdcSalesHeader &cab, TdcSalesLine &lin, TdcTiposIVA &tiposIVA);
void SetSalesDocumentLineVATRates(const TdcSalesHeader &cab, TdcSalesLine &lin, TSalesVatTypes &types);
// The price search for the line, then its result: a price other than 0
// through SetPrecioVenta, the four discounts and the customer's reference;
// a promotion gives its code and quantities.
void ApplyPriceAndDiscounts(const TdcSalesHeader &cab, TdcSalesLine &lin, TkvVentasBuscarPrecioYDtos &buscar);
// What the price search is asked for the line.
TkvVentasBuscarPrecioYDtos::Request PriceRequestOf(const TdcSalesHeader &cab, const TdcSalesLine &lin);
// A promotion also sets the line's units and quantities (its packages
// follow the units).
void ApplyPriceResult(const TdcSalesHeader &cab, TdcSalesLine &lin, const TkvPrecioYDtos &result);
// PrecioCosteManualDL 0 and PrecioCosteDL the stock's cost of the line's
// product, warehouse, lot and expiry.
void LoadLineCost(TdcSalesLine &lin, TkvStock &stock);
// Comision: 0, or on a line with product, with commissions on and a header
// not exempt, the commission of the header's group and mode.
void CalcCommission(
    const TdcSalesHeader &cab, TdcSalesLine &lin, TkvVentasBuscarComision &buscar, bool calculoComisiones);
// The line's DtoCliente := the header's.
void CopyCustomerDiscount(const TdcSalesHeader &cab, TdcSalesLine &lin);
// The line has a product (its code, trimmed, not empty).
bool LineHasProduct(const TdcSalesLine &lin);

} // namespace talvo::sales
