#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// "Bancos": the company's banks, read-only. Shown modally it is the pick
// list of the bank card's and the reconciliation's Find (a row closes it
// with the bank's code); shown as a window a row opens the bank card.
namespace talvo {

class TdcBancos;
class TfwConnection;

class TkvCA001 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;

    TdcBancos *Banks() const { return m_banks; }
    void LoadData() override;
    void SelectRow() override;

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcBancos *m_banks = nullptr;
};

} // namespace talvo
