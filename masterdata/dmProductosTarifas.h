#pragma once

#include <QString>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"

// A product's special prices (per tariff code, unit, currency or period) and
// its quantity scale.
namespace talvo {

namespace dataset {
class Field;
}

// What the tariff rules read of their product; the product component
// (TdcProductos) gives it, so that this unit does not depend on it.
class ITariffProduct {
public:
    struct Columns {
        const dataset::Field *Codigo;
        const dataset::Field *Nombre;
        const dataset::Field *TCCosteEstandard;
        const dataset::Field *CALCosteNeto;
        const dataset::Field *UltimoCoste;
        const dataset::Field *CALIVA;
    };

    virtual ~ITariffProduct() = default;
    // The product's data set is open on a row.
    virtual bool TariffProductOpen() const = 0;
    virtual Columns TariffColumns() const = 0;
    virtual int MarginKind() const = 0;
    virtual Currency LastOrNetCost() const = 0;
    virtual Currency VATPercent() = 0;
};

// The question before a recalculated sales price replaces the one stored,
// the old and new prices under "&Si": true on "&Si" only (not on "&No", a
// cancel or without an ask).
bool AskTariffChange(const TfwAsk &ask, const QString &caption, const QString &text, const QString &description);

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
    ITariffProduct *ProductComponent = nullptr;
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
