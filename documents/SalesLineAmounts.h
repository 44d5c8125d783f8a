#pragma once

#include <array>
#include <optional>

#include "platform/core/Currency.h"

// The one rule both sales line tables (quote and order lines, delivery-note
// lines) compute their amounts by, and the recalculation of stored lines uses.
namespace talvo::documents {

// DtoLinea1, DtoLinea2, DtoLinea3, DtoCantidad, DtoCliente: applied in this
// order, each on what the one before left.
using SalesDiscounts = std::array<Currency, 5>;

// PrecioVenta (or PrecioVentaConIVA) x CantAFacturar, less the discounts in
// cascade, rounded to `decimals` (the header's MonedaDecimales).
Currency SalesLineAmount(int decimals, const SalesDiscounts &discounts, Currency price, Currency quantity);

struct SalesLineInput {
    int decimals = 2; // the header's MonedaDecimales
    double exchangeRate = 1; // the header's Cotizacion; 0 counts as 1
    int marginKind = 0; // the company's TipoCalculoMArgen
    Currency price {}; // PrecioVenta
    Currency priceWithVAT {}; // PrecioVentaConIVA
    Currency quantityToInvoice {}; // CantAFacturar
    SalesDiscounts discounts {};
    Currency quantity {}; // Cantidad
    Currency units {}; // Unidades
    bool hasUnitOfMeasure = false; // UnidadMedida not empty
    Currency unitsPerMeasure {}; // CantPorUnidadMedida
    Currency lineCost {}; // ImporteCoste, in the company's currency
};

struct SalesLineResult {
    Currency Importe {};
    Currency ImporteConIVA {};
    Currency ImporteDtos {};
    // The net price in the company's currency per unit, or per quantity; none
    // when the line has neither (the line keeps the one it had).
    std::optional<Currency> PrecioNetoDL;
    Currency ImporteDL {};
    Currency Margen {};
};

SalesLineResult CalculateSalesLine(const SalesLineInput &in);

// Line cost: quantity x unit cost, four decimals; 0 when the quantity is 0.
Currency SalesLineCost(Currency quantity, Currency unitCost);

} // namespace talvo::documents
