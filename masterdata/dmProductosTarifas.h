#pragma once

#include <QString>

#include "framework/data/fwDataComponent.h"
#include "platform/core/Currency.h"

// A product's special prices (per tariff code, unit, currency or period) and
// its quantity scale.
namespace talvo {

class TdcProductos;

class TdcProductosTarifas : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProductosTarifas(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Contador = nullptr;
    TfwStringField *Producto = nullptr;
    TfwStringField *Tarifa = nullptr;
    TfwStringField *Unidad = nullptr;
    TfwStringField *Moneda = nullptr;
    TfwDateTimeField *FechaInicio = nullptr;
    TfwDateTimeField *FechaFin = nullptr;
    TfwBCDField *Margen = nullptr;
    TfwSmallintField *Redondeo = nullptr;
    TfwBCDField *PrecioVenta = nullptr;
    TfwBCDField *Dto = nullptr;
    TfwSmallintField *BaseCalculo = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwSmallintField *Operador = nullptr;
    dataset::Field *CALPrecioConIVA = nullptr;
    dataset::Field *CALPrecioNeto = nullptr;
    dataset::Field *CALPrecioNetoConIVA = nullptr;

    // The product whose costs and VAT the rows use; without it (or with its
    // data set closed) the tariff rules do nothing.
    TdcProductos *ProductComponent = nullptr;
    bool SyncToECommerce = false;

    int PriceBase() const;
    Currency CalculationCost() const;
    bool RecalculatePrice(bool ask);
    void RecalculateMargin();
    void ConfirmPriceBelowCost();
    void CheckMarginLimit();

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataBeforePost() override;
    void Validate() override;
    void DataCalcFields() override;
    void DataBeforeDelete() override;
    void DataAfterDelete() override;
    void DataAfterPost() override;

private:
    bool productReady() const;

    bool m_marginRunning = false;
    bool m_priceRunning = false;
    QString m_deletedTarifa;
    QString m_deletedProducto;
};

class TdcProductosDtosVenta : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProductosDtosVenta(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Producto = nullptr;
    TfwBCDField *CantMinima = nullptr;
    TfwBCDField *PrecioVenta = nullptr;
    TfwBCDField *Dto = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void Validate() override;
};

} // namespace talvo
