#pragma once

#include "treasury/ui/BillBulkWizard.h"

namespace talvo {

// "Cancelar Efectos": the chosen pending bills of both sides settled one by one, without entries.
class TkvCA702 : public TkvBillBulkWizard {
    Q_OBJECT
public:
    explicit TkvCA702(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TkvBillBulkWizard(TBillBulkAction::Cancel, owner, embedded, master)
    {
    }
};

} // namespace talvo
