#pragma once

#include "framework/data/fwDataComponent.h"

namespace talvo {

// The companies table: shared by all companies, no customer fields or scripts.
class TdcEmpresa : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcEmpresa(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwSmallintField *ID = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwStringField *NIF = nullptr;
    TfwSmallintField *Decimales = nullptr;
    TfwMemoField *Parametros = nullptr;
    TfwDateTimeField *PeriodoProtegido = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

} // namespace talvo
