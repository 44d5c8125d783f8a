#pragma once

#include "framework/forms/queries/fwModulePageReport.h"

// "Etiquetas de Clientes": a label per customer on a stored label sheet.
namespace talvo {

class TkvVE021 : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
