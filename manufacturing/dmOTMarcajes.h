#pragma once

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"

// The operators' time punches of the work orders (OTMarcajes): the least of
// the table that the production orders list, which the work-order area
// completes.
namespace talvo {

class TdcOTMarcajes : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcOTMarcajes(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Operario = nullptr;
    TfwStringField *NombreOperario = nullptr;
    TfwDateTimeField *FechaInicio = nullptr;
    TfwDateTimeField *FechaFin = nullptr;
    TfwStringField *TipoTarea = nullptr;
    TfwFloatField *Horas = nullptr;
    // The production order the punch is booked on.
    TfwStringField *OP = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

} // namespace talvo
