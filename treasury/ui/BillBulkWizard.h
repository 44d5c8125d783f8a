#pragma once

#include "framework/forms/queries/fwModuleQueryWizard.h"
#include "treasury/BillBulk.h"

// The base of the two wizards that settle or delete the chosen bills of
// both sides one by one.
namespace talvo {

class TdcEfectos;
class TfwConnection;

class TkvBillBulkWizard : public TfwModuleQueryWizard {
    Q_OBJECT
public:
    TkvBillBulkWizard(TBillBulkAction action, QWidget *owner, bool embedded, QObject *master);

    TdcEfectos *Bills() const { return m_bills; }
    // The "Confirma" option: off after creation and after every restore.
    bool Confirmed() const;
    void SetConfirmed(bool on);
    // The bill card of the result's current row.
    void OpenBill();

protected:
    void mfOnCreate() override;
    void BuildQuery() override;
    void ProcessSelected() override;
    void UserValuesRestored() override;
    void ShowDetail() override { OpenBill(); }

private:
    TBillBulkAction m_action;
    TfwConnection *m_connection = nullptr;
    TdcEfectos *m_bills = nullptr;
};

} // namespace talvo
