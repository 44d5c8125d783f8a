#pragma once

#include "workorders/ui/kvOT002Base.h"

// "Cita (OT)": the card of appointments (class 0), with "Crear OT...".
namespace talvo::workorders {

class TkvOT005 : public TkvOT002Base {
    Q_OBJECT
public:
    explicit TkvOT005(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
    void DataChanged() override;
};

// "Presupuesto (OT)": the card of quotes (class 1), with "Duplicar" and
// "Crear OT...".
class TkvOT015 : public TkvOT002Base {
    Q_OBJECT
public:
    explicit TkvOT015(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
    void DataChanged() override;
};

} // namespace talvo::workorders
