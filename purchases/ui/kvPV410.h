#pragma once

#include "framework/forms/queries/fwModulePageReport.h"

// "Imprimir Factura de Compra": the purchase invoices its filters choose
// (the invoice card presets its own), in the layout of the active view.
namespace talvo::purchases {

class TkvPV410 : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::purchases
