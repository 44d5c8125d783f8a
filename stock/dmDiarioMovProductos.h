#pragma once

#include "framework/data/fwDataComponent.h"
#include "platform/core/Currency.h"

// Stock journals (0 "Ent/Sal", 1 "Regularización"): a header and its lines,
// per company. Saving a line is what moves the stock: the line table's
// trigger writes its movement.
namespace talvo {

class TdcDiarioMovProductosCab : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcDiarioMovProductosCab(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwSmallintField *CodDiario = nullptr;
    TfwIntegerField *Numero = nullptr;
    TfwSmallintField *Serie = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwStringField *Centro = nullptr;
    TfwStringField *Motivo = nullptr;
    TfwStringField *DocumentoExterno = nullptr;
    TfwSmallintField *Estado = nullptr;
    TfwSmallintField *OrigenEmpresa = nullptr;
    TfwSmallintField *OrigenTipoDoc = nullptr;
    TfwIntegerField *OrigenNumDoc = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaActualizado = nullptr;
    TfwSmallintField *Operador = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

class TdcDiarioMovProductosLin : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcDiarioMovProductosLin(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwSmallintField *CodDiario = nullptr;
    TfwIntegerField *Numero = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwSmallintField *Tipo = nullptr;
    TfwStringField *Producto = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *Atributo1 = nullptr;
    TfwStringField *Atributo2 = nullptr;
    TfwStringField *Atributo3 = nullptr;
    TfwStringField *Atributo4 = nullptr;
    TfwStringField *UnidadMedida = nullptr;
    TfwStringField *Almacen = nullptr;
    TfwStringField *NumeroSerie = nullptr;
    TfwDateTimeField *FechaCaducidad = nullptr;
    TfwBCDField *Unidades = nullptr;
    TfwBCDField *Cantidad = nullptr;
    TfwFloatField *CantPorEnvase = nullptr;
    TfwFloatField *Envases = nullptr;
    TfwBCDField *CantPorUnidadMedida = nullptr;
    TfwBCDField *UnidStockFisico = nullptr;
    TfwBCDField *UnidStockCalculadas = nullptr;
    TfwBCDField *Precio = nullptr;
    TfwBCDField *Importe = nullptr;
    TfwBCDField *PrecioNeto = nullptr;
    TfwSmallintField *DimVariantes = nullptr;
    TfwStringField *LibreTexto1 = nullptr;

    // Importe = Precio x Cantidad to four decimals; PrecioNeto = |Importe|
    // per unit when the line has a unit of measure with a quantity per unit
    // and units, else per quantity (left alone when both are 0).
    void CalculateAmounts();

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void Validate() override;
};

// The line amounts on their own, exact, rounded half away from zero.
Currency JournalLineAmount(Currency precio, Currency cantidad);
// |importe| / divisor to four decimals; 0 for a 0 divisor.
Currency JournalNetPrice(Currency importe, Currency divisor);

} // namespace talvo
