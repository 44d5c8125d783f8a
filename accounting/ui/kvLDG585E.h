#pragma once

#include <QString>

#include "framework/forms/ui/fwMFData.h"

// "Presupuesto Cuenta": the budget of one account by month, with the
// grids "Debe", "Haber" and "Saldo"; a month typed is written at once and
// an amount typed under "A Repartir x 12" is spread over the twelve months.
namespace talvo {

class TdcLDGCuentas;
class TfwDBGrid;
class TLDGPresupuestoCuenta;

class TkvLDG585E : public TfwMFDataRO {
    Q_OBJECT
public:
    using TfwMFDataRO::TfwMFDataRO;

    TLDGPresupuestoCuenta *Budget() const { return m_budget; }
    TfwDBGrid *Grid(int index) const { return m_grids[index]; }
    // Before it is shown: the account, the fiscal year and the centre.
    void SetBudget(const QString &cuenta, int ejercicio, const QString &centro);

    QString BuildDefaultLayout() const override;
    void ExecuteCommand(int code) override;

protected:
    void mfOnCreate() override;
    void AfterConstruction() override;
    void LoadData() override;

private:
    TdcLDGCuentas *m_accounts = nullptr;
    TLDGPresupuestoCuenta *m_budget = nullptr;
    TfwDBGrid *m_grids[3] {};
    QString m_cuenta;
    int m_ejercicio = 0;
    QString m_centro;
};

} // namespace talvo
