#pragma once

#include "workorders/ui/kvOT001Base.h"

namespace talvo::workorders {

// "Buscar Presupuestos OT": the quotes.
class TkvOT016 : public TkvOT001Base {
    Q_OBJECT
public:
    using TkvOT001Base::TkvOT001Base;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::workorders
