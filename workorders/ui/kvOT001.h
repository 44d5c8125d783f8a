#pragma once

#include "workorders/ui/kvOT001Base.h"

namespace talvo::workorders {

// "Buscar OT": the work orders.
class TkvOT001 : public TkvOT001Base {
    Q_OBJECT
public:
    using TkvOT001Base::TkvOT001Base;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::workorders
