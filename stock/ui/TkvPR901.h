#pragma once

#include "reports/ui/fwModulOptions.h"

namespace talvo {

// "Recalcular Stocks": rebuilds every registered stock summary (this area's
// stock and pending figures, production, goods kept for customers and
// rental) on a connection of its own.
class TkvPR901 : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvPR901(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void Execute() override;
    // The rental stock summary alone.
    Q_INVOKABLE void RegenerateRentalStock();

protected:
    void mfOnCreate() override;
};

} // namespace talvo
