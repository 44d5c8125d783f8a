#pragma once

#include <QString>

namespace talvo {
class TdcClientes;
class TdcClientesDirEnvio;
class TdcProductos;
class TdcTiposIVA;
struct TkvRegistroEmpresa;
} // namespace talvo

// The routines that give a sales header a customer's data and a line a
// product's, its VAT type and rates. The caller owns the components and has
// the header or line in edit or insert state; the master components stand on
// their row.
namespace talvo::sales {

class TdcSalesHeader;
class TdcSalesLine;

// The company settings the fillers read.
struct TSalesFillSettings {
    int SerieIVAExento = 0; // the series of VAT-exempt sales (RegimenIVA 2)
    QString TipoIRPF; // withholding type of customers without their own
    double RecargoEnergetico = 0; // of customers without their own

    static TSalesFillSettings Of(const TkvRegistroEmpresa &company);
};

// Names, fiscal address (repeated as the ship-to address, with EnvCodigo the
// customer's default ship-to code), delivery data, payment with the bank
// account and its mandate, tariff, customer discount, VAT regime (2 for the
// exempt series), withholding type, commission mode, quantity-discount
// permission, free fields; while inserting, the customer's own series.
void FillDeliveryNoteFromCustomer(TdcSalesHeader &cab, TdcClientes &clientes, const TSalesFillSettings &settings);
// The ship-to fields from `dirEnvio` (standing on the row of EnvCodigo), or
// from the customer of the header when EnvCodigo is empty.
void FillDeliveryNoteShipTo(TdcSalesHeader &cab, TdcClientes &clientes, TdcClientesDirEnvio &dirEnvio);
// Description, bar code, attributes or variant dimensions, free fields, unit
// of measure of sale (else the base unit), packs, accounting group, outlays,
// Intrastat data, plant-protection flag and billing by dimensions.
void FillDeliveryNoteLineFromProduct(TdcSalesLine &lin, TdcProductos &productos);
// TipoIVA by the header's RegimenIVA: 0 or 1 the product's; 3 its special
// type when set, else its own; any other regime none.
void SetLineTipoIVA(const TdcSalesHeader &cab, TdcSalesLine &lin, const TdcProductos &productos);
// IVA and RE of the line's VAT type (RE only for RegimenIVA 1); both 0
// without a type. A type that does not exist raises the not-found error.
void SetLineVATRates(const TdcSalesHeader &cab, TdcSalesLine &lin, TdcTiposIVA &tiposIVA);

} // namespace talvo::sales
