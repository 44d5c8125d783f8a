#pragma once

#include "framework/data/fwDataComponent.h"

// Stock movements and the stock row of each product and warehouse, per
// company. Movements of document lines are written by the line tables'
// triggers, never through this component.
namespace talvo {

class TdcMovimientos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcMovimientos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Numero = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwSmallintField *Tipo = nullptr;
    TfwSmallintField *Origen = nullptr;
    TfwStringField *OrigenDocumento = nullptr;
    TfwIntegerField *OrigenLinea = nullptr;
    TfwDateTimeField *OrigenFechaCarga = nullptr;
    TfwStringField *Producto = nullptr;
    TfwStringField *Almacen = nullptr;
    TfwStringField *Atributo1 = nullptr;
    TfwStringField *Atributo2 = nullptr;
    TfwStringField *Atributo3 = nullptr;
    TfwStringField *UnidadMedida = nullptr;
    TfwStringField *NumeroSerie = nullptr;
    TfwDateTimeField *FechaCaducidad = nullptr;
    TfwBCDField *Unidades = nullptr;
    TfwBCDField *Cantidad = nullptr;
    TfwBCDField *PrecioNeto = nullptr;
    TfwStringField *Descripcion = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcProductosStocks : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProductosStocks(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Producto = nullptr;
    TfwStringField *Almacen = nullptr;
    TfwBCDField *StockActual = nullptr;
    TfwBCDField *StockPdtServir = nullptr;
    TfwBCDField *StockPdtRecibir = nullptr;
    TfwBCDField *StockMinimo = nullptr;
    TfwBCDField *StockMaximo = nullptr;
    TfwBCDField *CosteMedio = nullptr;
    TfwStringField *Ubicacion = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

// The manual cost of a product's batch.
class TdcProductosLotesCostesManuales : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProductosLotesCostesManuales(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Producto = nullptr;
    TfwStringField *Lote = nullptr;
    TfwDateTimeField *FechaCaducidad = nullptr;
    TfwFloatField *Coste = nullptr;
    TfwSmallintField *Activo = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

} // namespace talvo
