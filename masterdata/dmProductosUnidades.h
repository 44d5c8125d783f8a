#pragma once

#include <QString>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpList.h"
#include "platform/core/Currency.h"

// A product's units of measure and packaging, and the conversions every line
// editor makes between base units, quantities of a unit and packages.
namespace talvo {

class TdcProductosUnidadesMed : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProductosUnidadesMed(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Producto = nullptr;
    TfwStringField *UnidadMedida = nullptr;
    TfwBCDField *Cantidad = nullptr;
    TfwFloatField *CantPorEnvase = nullptr;
    TfwSmallintField *CantPorPalet = nullptr;
    TfwStringField *EAN = nullptr;

    Currency GetCantidad() const;
    double GetCantPorEnvase() const;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void Validate() override;
};

// One product's units of measure (filter value: the product code).
class TluProductosUnidadesMed : public TfwLookUpList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluProductosUnidadesMed(QObject *owner = nullptr);
    void PrepareList() override;
    bool OpenList() override;
    TdcProductosUnidadesMed *Component() const { return m_dc; }

private:
    TdcProductosUnidadesMed *m_dc = nullptr;
};

// "El valor mínimo permitido para el campo "<name>" es <number>", the number
// written with two decimals.
QString MinimumValueMessage(const QString &fieldName, double minimum);
// "El valor máximo permitido para el campo "<name>" es <number>", the same way.
QString MaximumValueMessage(const QString &fieldName, double maximum);

// Refuses values of `field` outside 0..maximum when they are assigned, as a
// field with a maximum value does (null passes).
void SetFieldMaximum(dataset::Field *field, int maximum);

// The label the line tables give their CantPorUnidadMedida field.
QString GetCantPorUnidadMedidaLabel();

// The conversions never fail: a zero factor or package quantity falls back
// to the value given. Currency results are rounded to four decimals.
Currency CalcCantidadFromUnidades(
    const QString &unidadMedida, Currency unidades, Currency cantidad, Currency cantPorUnidadMedida);
Currency CalcUnidadesFromCantidad(const QString &unidadMedida, Currency unidades, Currency cantidad,
    Currency cantPorUnidadMedida, double cantPorEnvase);
double CalcEnvasesFromUnidades(Currency unidades, double envases, double cantPorEnvase);
Currency CalcUnidadesFromEnvases(Currency unidades, double envases, double cantPorEnvase);

} // namespace talvo
