#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// "Pagos / Cobros Periódicos": the grid in which the user edits the
// periodic list of the financial planning; only the planning creates it.
namespace talvo {
class TdcPeriodicos;
}

namespace talvo::treasury {

class TkvCA428P : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvCA428P(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvCA428P() override;

    TdcPeriodicos *List() const { return m_list; }
    // Copies the rows of `source` into the window's own list and starts the
    // editing rules; nothing without a source.
    void Bind(TdcPeriodicos *source);
    // "Restablecer Cuentas por Defecto": asks, then the five default rows;
    // nothing on an empty list.
    void ResetDefaultAccounts();

protected:
    void mfOnCreate() override;

private:
    TdcPeriodicos *m_list = nullptr;
};

} // namespace talvo::treasury
