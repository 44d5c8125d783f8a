/*
 * Declares the data components for payment methods and bill types, with a lookup over each. The
 * components hold pointers to their fields, and the lookups are templates over the component type,
 * so they need no code beyond a constructor.
 */
#pragma once

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpDeclaration.h"

// Payment methods (FormasPago) and bill types (TiposEfecto), per company.
namespace talvo {

// The field pointers are null until DefineFields has run; nothing may use them before that.
class TdcFormasPago : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcFormasPago(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwSmallintField *NumeroPlazos = nullptr;
    TfwSmallintField *PrimerPlazo = nullptr;
    TfwSmallintField *RestoPlazos = nullptr;
    TfwStringField *TipoEfecto = nullptr;
    TfwBCDField *Financiacion = nullptr;
    TfwBCDField *ImporteMinimo = nullptr;
    // Holds the Codigo of another payment method, or null when there is no replacement.
    TfwStringField *SiMinimoCambiarPor = nullptr;
    TfwStringField *Contrapartida = nullptr;
    TfwSmallintField *DescuentaAbonos = nullptr;
    TfwSmallintField *FianzaAlquiler = nullptr;
    TfwBCDField *PorcIRPF = nullptr;
    TfwSmallintField *CalculoIRPF = nullptr;
    TfwStringField *EquivalenciaEDI = nullptr;
    TfwStringField *CodigoCYC = nullptr;
    TfwStringField *Cuenta = nullptr;
    TfwStringField *Swift = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

class TdcTiposEfecto : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcTiposEfecto(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwSmallintField *TipoeFactura = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TluFormasPago : public TfwLookUpOf<TdcFormasPago> {
    Q_OBJECT
public:
    // Invokable so that a list can be created through its meta-object, which is what the field
    // declarations name.
    Q_INVOKABLE explicit TluFormasPago(QObject *owner = nullptr);
};

class TluTiposEfecto : public TfwLookUpOf<TdcTiposEfecto> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluTiposEfecto(QObject *owner = nullptr);
};

} // namespace talvo
