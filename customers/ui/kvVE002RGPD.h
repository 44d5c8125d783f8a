#pragma once

#include "framework/forms/queries/fwModulePageReport.h"

// "Impresión Consentimiento RGPD": the data-protection consent letter of
// one customer. The customer card opens it with a preset filter on the
// customer's code, or with the code as link key.
namespace talvo {

class TkvVE002RGPD : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
    void BeforeShowModule() override;
};

} // namespace talvo
