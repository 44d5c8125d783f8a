#pragma once

#include "customers/ui/CustomerDocumentsQuery.h"

namespace talvo {

// "Facturas Cliente": the sales invoices of the customer or project the caller names;
// a row opens the document card TkvVE402.
class TkvVE002F : public TkvCustomerDocumentsQuery {
    Q_OBJECT
public:
    explicit TkvVE002F(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
};

} // namespace talvo
