#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// "Cuentas": the accounts of the chosen group with their budgeted balance,
// following the parameter row of "Entrar Presupuesto".
namespace talvo {

class TdcLDGTemporal;
class TLDG585DS;

class TkvLDG585L : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;

    TLDG585DS *Accounts() const { return m_accounts; }
    TdcLDGTemporal *Record() const { return m_record; }

    // Computes the list for the parameter row.
    void Compute();
    // Opens the budget of the row's account, then computes the list again
    // on the same account.
    void SelectRow() override;
    void NewRow() override { }
    void MainDataChange(dataset::Field *field) override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    // The parameter row is never requeried (it is never saved): the list
    // computes again.
    void ReloadData() override { Compute(); }
    void PostPendingEdits() override { }

private:
    TdcLDGTemporal *m_record = nullptr;
    TLDG585DS *m_accounts = nullptr;
};

} // namespace talvo
