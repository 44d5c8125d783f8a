#pragma once

#include "framework/forms/queries/fwModulePageReport.h"

// "Cartas a Clientes": letters to customers on a page format the users
// design, on a connection of the window's own.
namespace talvo::customers {

class TkvVE025 : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::customers
