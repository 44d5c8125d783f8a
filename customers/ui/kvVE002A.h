#pragma once

#include "customers/ui/CustomerDocumentsQuery.h"

namespace talvo {

// "Albaranes Cliente": the sales delivery notes of the customer or project the caller names;
// a row opens the document card TkvVE302.
class TkvVE002A : public TkvCustomerDocumentsQuery {
    Q_OBJECT
public:
    explicit TkvVE002A(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
};

} // namespace talvo
