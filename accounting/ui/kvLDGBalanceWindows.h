#pragma once

#include <QString>

#include "accounting/kvLDGSaldosMensuales.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "reports/ui/fwModLRep.h"

// The account's figures: "Saldos Mensuales" of two fiscal years, the journal
// lines behind a balance ("Detalle Saldo") and the chart listing.
namespace talvo {

class TdcLDGCuentas;
class TfwConnection;
class TLDGSaldosMensuales;
class TqrLDGBalancesDrillDown;

class TkvLDG511S : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;

    QString Account;
    int Year = 0;
    int CompareYear = 0;

    TLDGSaldosMensuales *Balances() const { return m_balances; }
    TdcLDGCuentas *Accounts() const { return m_accounts; }
    QChar SignMode() const { return m_mode; }
    void SetSignMode(QChar mode);
    void SignModeClick(int tag);
    void Recalculate();
    // The drill-down of the current row; the window it opened.
    TfwModuleForm *OpenDrillDown();
    void GridDblClick() override { OpenDrillDown(); }
    void MainDataChange(dataset::Field *field) override;
    void NavigateRecord(int direction) override;

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcLDGCuentas *m_accounts = nullptr;
    TLDGSaldosMensuales *m_balances = nullptr;
    QList<QAction *> m_modeActions;
    QChar m_mode = u'S';
};

// "Detalle Saldo": the caller adds field filters before showing it, or
// opens it by class name with a trial balance's drill-down key (its filters
// and the row's key).
class TkvLDG541D : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    TqrLDGBalancesDrillDown *DrillDown() const { return m_report; }
    void BeforeShowModule() override;

protected:
    void mfOnCreate() override;

private:
    TqrLDGBalancesDrillDown *m_report = nullptr;
};

class TkvLDG541DCuenta : public TkvLDG541D {
    Q_OBJECT
public:
    using TkvLDG541D::TkvLDG541D;

protected:
    void mfOnCreate() override;
};

// "Listado Plan Contable".
class TkvLDG514 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;

protected:
    void mfOnCreate() override;
};

void RegisterBalanceWindows();

} // namespace talvo
