#pragma once

#include "workorders/ui/kvOT002Base.h"

// "Orden de Trabajo": the card of work orders (class 2).
namespace talvo::workorders {

class TkvOT002 : public TkvOT002Base {
    Q_OBJECT
public:
    explicit TkvOT002(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
    void DataChanged() override;
};

} // namespace talvo::workorders
