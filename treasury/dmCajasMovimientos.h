#pragma once

#include "framework/data/fwDataComponent.h"

// The documents a cash movement settled and the payment methods it was paid
// with (what a printed invoice shows of a counter collection).
namespace talvo {

class TdcCajasMovimientosDocumentos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcCajasMovimientosDocumentos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Numero = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwSmallintField *TipoMovimiento = nullptr;
    TfwSmallintField *TipoDocumento = nullptr;
    TfwStringField *Documento = nullptr;
    TfwIntegerField *Efecto = nullptr;
    TfwBCDField *Importe = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcCajasMovimientosFormasPago : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcCajasMovimientosFormasPago(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Numero = nullptr;
    TfwStringField *FormaPago = nullptr;
    TfwStringField *Moneda = nullptr;
    TfwBCDField *Importe = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

} // namespace talvo
