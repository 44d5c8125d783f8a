#pragma once

#include "reports/ui/fwModulOptions.h"

// The VAT settlement's windows opened from "Cuadre y Liquidación IVA": the
// settlement entry (TkvLDG568A, "Asiento Liquidación IVA") and the period
// close (TkvLDG568C, "Cerrar Periodo IVA"). The card hands each its period
// text with SetPeriod before showing it modally.
namespace talvo::tax {

class TkvLDG568A : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;

    // Remembers the period; the entry is dated the day after its last day.
    void SetPeriod(const QString &periodFilter);
    QString Period() const { return m_period; }
    // The "Cuenta H.P. Deudor por IVA" value after the user's settings.
    QString DebtorAccount() const;

    void Execute() override;
    void LoadUserData() override;

protected:
    void mfOnCreate() override;

private:
    QString m_period;
};

class TkvLDG568C : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;

    // Proposes the stored settlement date, or the period's last day when later.
    void SetPeriod(const QString &periodFilter);
    void Execute() override;

protected:
    void mfOnCreate() override;
};

// The debtor account a TkvLDG568A of the current user would propose.
QString SettlementDebtorAccount();

} // namespace talvo::tax
