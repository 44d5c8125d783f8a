#pragma once

#include "treasury/ui/kvCA640A.h"

namespace talvo {

// "Seleccionar Efectos a Pagar": payables, credit bills too.
class TkvCA340A : public TkvBillWizardBase {
    Q_OBJECT
public:
    using TkvBillWizardBase::TkvBillWizardBase;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
