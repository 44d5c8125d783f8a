#pragma once

#include "framework/forms/queries/fwModulePageLabels.h"

// "Etiquetas Líneas": a label per unit of every sales-order line the opener
// chose, printed without the print dialog.
namespace talvo::sales {

class TkvVE202E : public TfwModulePageLabels {
    Q_OBJECT
public:
    using TfwModulePageLabels::TfwModulePageLabels;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::sales
