#pragma once

#include "treasury/ui/BillBulkWizard.h"

namespace talvo {

// "Borrar Efectos Cancelados": the chosen settled bills deleted one by one.
class TkvCA701 : public TkvBillBulkWizard {
    Q_OBJECT
public:
    explicit TkvCA701(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TkvBillBulkWizard(TBillBulkAction::Delete, owner, embedded, master)
    {
    }
};

} // namespace talvo
