#pragma once

// The steps the quote and order controller and the order-line appender
// share: the supplier's data into a header, and a line's VAT type by the
// header's regime.
namespace talvo {
class TdcProductos;
class TdcProveedores;
} // namespace talvo

namespace talvo::purchases {

class TdcDocumentosComprasCab;
class TdcDocumentosComprasLin;

// The supplier's name, address, conditions, free fields, tax identifier and
// foreign-trade data into the header (in edit or insert state). A header
// being inserted takes the supplier's own series, when it has one, and loses
// its number. `serieIVAExento` is the company's VAT-exempt series.
void CopySupplierToPurchaseHeader(TdcDocumentosComprasCab &cab, const TdcProveedores &supplier, int serieIVAExento);

// The VAT type a product line takes under `regimen`: the product's under 0
// and 1, its special one (else its own) under 3, none otherwise.
void LineVatTypeFromProduct(TdcDocumentosComprasLin &lin, const TdcProductos &product, int regimen);

} // namespace talvo::purchases
