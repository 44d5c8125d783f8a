#pragma once

#include "framework/forms/queries/fwModulePageLabels.h"

namespace talvo::customers {

class TCustomerLabelComposer;

// "Etiqueta rápida Cliente": one label of one customer, to one of its
// ship-to addresses or to its fiscal address, whose text the user may edit
// before it prints. The customer card opens it with the customer's code.
class TkvVE021E : public TfwModulePrintFreeLabel {
    Q_OBJECT
public:
    using TfwModulePrintFreeLabel::TfwModulePrintFreeLabel;

    void BuildSheet() override;
    void BeforeRunReport() override;
    TCustomerLabelComposer *Composer() const { return m_composer; }

protected:
    void mfOnCreate() override;

private:
    void customerChanged();
    void compose();

    TCustomerLabelComposer *m_composer = nullptr;
    bool m_changingCustomer = false;
};

} // namespace talvo::customers
