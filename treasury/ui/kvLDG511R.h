#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

class QAction;

// "Efectos" of an account: the portfolio's bills that carry the ledger
// account, pending, cancelled or all, by due date.
namespace talvo {
class TdcEfectos;
class TdcLDGCuentas;
class TfwConnection;
} // namespace talvo

namespace talvo::treasury {

class TkvLDG511R : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;

    TdcEfectos *Bills() const { return m_bills; }
    TdcLDGCuentas *Accounts() const { return m_accounts; }
    // 0 pending, 1 cancelled, 2 all.
    int FilterMode() const { return m_mode; }
    void SetFilterMode(int mode);
    void ApplyFilter();
    void OpenBill();
    void SelectRow() override { OpenBill(); }
    void NewRow() override { }
    void MainDataChange(dataset::Field *field) override;
    void NavigateRecord(int direction) override;

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcEfectos *m_bills = nullptr;
    TdcLDGCuentas *m_accounts = nullptr;
    bool m_ownAccounts = false;
    QList<QAction *> m_modeActions;
    int m_mode = 0;
};

} // namespace talvo::treasury
