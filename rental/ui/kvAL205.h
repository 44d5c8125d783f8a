#pragma once

#include "reports/ui/fwModLRep.h"

namespace talvo::rental {

// "Listado Presupuestos Alquiler": quotes and their lines; a row opens its
// quote on the card.
class TkvAL205 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    explicit TkvAL205(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
};

} // namespace talvo::rental
