#pragma once

#include "framework/data/fwDataComponent.h"

// Stock movements and the stock row of each product and warehouse, per
// company. Movements of document lines are written by the line tables'
// triggers, never through this component.
namespace talvo {

class TfwQuery;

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
    // The line the movement mirrors: its document, line and, for a
    // work-order loading, the loading's date (empty otherwise).
    TfwStringField *Documento = nullptr;
    TfwIntegerField *DocumentoLin = nullptr;
    TfwDateTimeField *FechaActualizado = nullptr;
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
    TfwBCDField *Importe = nullptr;
    TfwStringField *Proyecto = nullptr;
    TfwStringField *Descripcion = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// The stock row of a product in a warehouse. The stock, the pending
// quantities and the stock value are calculated from the stock summaries
// for the row's company, product and warehouse; the production forecasts
// only after SetProductionPending(true).
class TdcProductosStocks : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProductosStocks(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Producto = nullptr;
    TfwStringField *Almacen = nullptr;
    TfwBCDField *StockMinimo = nullptr;
    TfwBCDField *StockMaximo = nullptr;
    TfwBCDField *CosteMedio = nullptr;
    TfwStringField *Ubicacion = nullptr;
    // Calculated.
    dataset::Field *StockActual = nullptr;
    dataset::Field *StockPdtServir = nullptr;
    dataset::Field *StockPdtRecibir = nullptr;
    dataset::Field *CALValorExistencias = nullptr; // StockActual x CosteMedio
    dataset::Field *CALPdteEntradaProduccion = nullptr; // launched orders' output still to come
    dataset::Field *CALPdteSalidaProduccion = nullptr; // launched orders' consumption still to go

    void SetProductionPending(bool On);
    bool ProductionPending() const { return m_productionPending; }

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void DataCalcFields() override;

private:
    TfwQuery *m_figures = nullptr;
    TfwQuery *m_productionOutput = nullptr;
    TfwQuery *m_productionConsumption = nullptr;
    bool m_productionPending = false;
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
