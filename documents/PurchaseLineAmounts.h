#pragma once

#include <QList>

#include <optional>

#include "platform/core/Currency.h"

// The amounts of a purchase line (quotes, orders and delivery notes alike):
// a rule of values, so recalculations of stored lines and the components
// share it.
namespace talvo::documents {

struct PurchaseLineInput {
    int decimals = 2; // the header's MonedaDecimales
    double cotizacion = 1; // the header's rate; 0 counts as 1
    Currency price; // PrecioCompra
    Currency quantityToInvoice; // CantAFacturar
    Currency quantity; // Cantidad
    Currency units; // Unidades
    Currency unitTax; // IPV, per unit of Cantidad
    QList<Currency> discounts; // DtoLinea1, DtoLinea2, DtoCantidad, DtoProveedor
    bool hasUnitOfMeasure = false;
    Currency unitsPerMeasure; // CantPorUnidadMedida
    double grossWeight = 0; // PesoBruto
    Currency yield; // PorcRendimientoFS
    Currency addend; // freight and surcharge of a delivery-note line
};

struct PurchaseLineResult {
    Currency Importe;
    Currency ImporteDtos;
    std::optional<Currency> PrecioNetoDL; // none: the line keeps its value
    Currency ImporteDL;
};

// Nut pricing when the yield and the gross weight are both set (the base
// price x quantity x yield / gross weight), else price x quantity; the
// discounts in turn, the tax Cantidad x IPV added, rounded to the decimals,
// then the addend. ImporteDtos is taken on the plain gross. PrecioNetoDL is
// |Importe x rate| per unit (Unidades with a unit of measure and its factor)
// or per Cantidad; ImporteDL is Importe x rate to 2 decimals when the rate is
// not 1.
PurchaseLineResult CalculatePurchaseLine(const PurchaseLineInput &in);

} // namespace talvo::documents
