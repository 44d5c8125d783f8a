#pragma once

#include "reports/ui/fwModulOptions.h"

// "Imprimir Facturas": which of the generated invoices to print, by their
// e-invoice type; the caller reads the choice.
namespace talvo::sales {

class TkvVE402I : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using TfwModuleOptionsForm::TfwModuleOptionsForm;

    // "", "PDF" or "Factura-e 3.2".
    QString InvoiceKind() const;
    void Execute() override;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::sales
