#pragma once

#include "framework/data/fwDataComponent.h"

// Block state of product batches and the dated history of blocks and releases.
namespace talvo {

class TdcProductosLotes : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProductosLotes(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwStringField *Producto = nullptr;
    TfwStringField *Lote = nullptr;
    // Date only: the same batch typed with two times is one key.
    TfwDateTimeField *FechaCaducidad = nullptr;
    TfwSmallintField *Bloqueado = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwStringField *Motivo = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// Rows written by code, never typed: every field is read-only in edit controls.
class TdcProductosLotesMotivosBloqueo : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProductosLotesMotivosBloqueo(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwStringField *Producto = nullptr;
    TfwStringField *Lote = nullptr;
    TfwDateTimeField *FechaCaducidad = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwSmallintField *Bloqueado = nullptr;
    TfwStringField *Motivo = nullptr;
    TfwSmallintField *Usuario = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

} // namespace talvo
