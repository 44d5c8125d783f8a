#pragma once

#include "documents/DocumentLines.h"
#include "framework/data/fwDataComponent.h"
#include "platform/core/Currency.h"

// What the headers and lines of purchase quotes, orders and delivery notes
// share: the columns their rules read, the stamps of a header and the amount
// rule and quantity checks of a line against its header.
namespace talvo::purchases {

// TipoDoc of DocumentosComprasCab.
enum PurchaseDocumentKind { pdkQuote = 1, pdkOrder = 2 };

// The value of a money or quantity field, 0 when null.
using documents::ValueOf;

class TdcPurchaseHeader : public TfwDataComponent {
    Q_OBJECT
public:
    TfwSmallintField *Serie = nullptr;
    TfwStringField *Numero = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwSmallintField *Estado = nullptr;
    TfwSmallintField *Conforme = nullptr;
    TfwIntegerField *ComProveedor = nullptr;
    TfwSmallintField *AplicarIPV = nullptr;
    TfwSmallintField *IntrastatDeclarar = nullptr;
    TfwFloatField *Cotizacion = nullptr;
    TfwSmallintField *MonedaDecimales = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaActualizado = nullptr;
    TfwSmallintField *Operador = nullptr;

    // While false, a post leaves FechaActualizado and Operador as they are.
    bool StampUpdates = true;

    // The document's rounding decimals (MonedaDecimales; 2 when unset) and
    // its exchange rate (Cotizacion; 0 or unset count as 1).
    int Decimals() const;
    double ExchangeRate() const;

protected:
    explicit TdcPurchaseHeader(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    // Serie 1, FechaCreado and FechaActualizado now, Conforme 1, Cotizacion 1,
    // the company's money decimals, IntrastatDeclarar 0, AplicarIPV 0.
    void SharedNewRecord();
    void DataBeforePost() override;
    // The documents of the header's kind move in Numero order; `fixedKeys`
    // are the key values before Numero (the kind of a quote or order).
    bool NavigateByNumber(int direction, const QVariantList &fixedKeys);
};

class TdcPurchaseLine : public documents::TdcProductLine {
    Q_OBJECT
public:
    TfwStringField *Numero = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwBCDField *Unidades = nullptr;
    TfwBCDField *Cantidad = nullptr;
    TfwBCDField *CantAFacturar = nullptr;
    TfwFloatField *CantPorEnvase = nullptr;
    TfwBCDField *CantPorUnidadMedida = nullptr;
    TfwBCDField *PrecioCompra = nullptr;
    TfwBCDField *DtoLinea1 = nullptr;
    TfwBCDField *DtoLinea2 = nullptr;
    TfwBCDField *DtoCantidad = nullptr;
    TfwBCDField *DtoProveedor = nullptr;
    TfwBCDField *Importe = nullptr;
    TfwBCDField *ImporteDL = nullptr;
    TfwBCDField *ImporteDtos = nullptr;
    TfwBCDField *PrecioNetoDL = nullptr;
    TfwBCDField *IPV = nullptr;
    TfwFloatField *PesoBruto = nullptr;
    TfwBCDField *PorcRendimientoFS = nullptr;
    TfwSmallintField *DimVariantes = nullptr;

    // Recomputes Importe, ImporteDtos, PrecioNetoDL and ImporteDL of the
    // current line (in edit or insert state); nothing without a header.
    void CalculateAmounts(const TdcPurchaseHeader *cab);
    // 0 product line, 2 line without product with a quantity, 1 text line,
    // 3 empty line.
    int LineKind() const;
    // The units Cantidad stands for, and the quantity Unidades stand for.
    Currency UnidadesFromCantidad() const;
    Currency CantidadFromUnidades() const;

protected:
    explicit TdcPurchaseLine(QObject *owner)
        : TdcProductLine(owner)
    {
    }
    // CantPorEnvase 1, DimVariantes 0.
    void SharedNewRecord();
    // What the line adds to its discounted amount (delivery notes: freight
    // and surcharge).
    virtual Currency AmountAddend() const { return Currency(); }
    // Refuses a negative price, and units that do not stand for the quantity.
    void ValidatePriceAndUnits();
    // The quantity check on a pair of fields: with either not 0, refused
    // ("Valor Incorrecto" on `units`) when exactly one is 0 or when
    // `expectedUnits` differs.
    void CheckUnits(const TfwBCDField *quantity, const TfwBCDField *units, Currency expectedUnits);
};

} // namespace talvo::purchases
