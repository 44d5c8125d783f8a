#pragma once

#include <QString>

#include "framework/forms/ui/fwMFData.h"

// "Entrar Presupuesto": the fiscal year, centre and account group of the
// budgets to enter, in a parameter row of LDGTemporal that is never saved,
// with the accounts list "Cuentas" (TkvLDG585L) embedded below.
namespace talvo {

class TdcLDGTemporal;
class TkvLDG585L;

class TkvLDG585 : public TfwMFDataRO {
    Q_OBJECT
public:
    using TfwMFDataRO::TfwMFDataRO;

    TdcLDGTemporal *Record() const { return m_record; }
    TkvLDG585L *List() const;

    QString BuildDefaultLayout() const override;
    void ExecuteCommand(int code) override;
    void UpdateCaption() override;
    bool CanClose() override { return true; }

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void ReloadData() override;
    void LoadUserData() override;
    void SaveUserData() override;
    // The parameter row is never written.
    void PostPendingEdits() override { }

private:
    bool analytics() const;

    TdcLDGTemporal *m_record = nullptr;
    int m_year = 0;
    QString m_centre;
    QString m_group;
};

void RegisterBudgetWindows();

} // namespace talvo
