#pragma once

#include "framework/forms/ui/fwMFData.h"

// "Banco": the bank card, the maintenance window of every bank field. Its
// field rules are treasury/BankCard's; the card lays out, asks and opens.
namespace talvo {

class TBankCardRules;
class TdcBancos;
class TfwConnection;

class TkvCA003 : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvCA003(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcBancos *Banks() const { return m_banks; }
    TBankCardRules *Rules() const { return m_rules; }

    // "Extracto": the ledger statement of the bank's account.
    void OpenStatement();
    // "Movimientos Banco": the reconciliation card on the bank.
    void OpenMovements();
    void SendMail();
    void ShowTownMap();
    void PostalCodeSearch();

    void Find() override;
    void GoToKey() override;
    QString BuildDefaultLayout() const override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;
    void ReloadCardData() override;

private:
    void buildMenus();
    void hookFields();
    // The account check of the commands: false after its message.
    bool accountIsValid();
    void openOnAccount(const QString &className, const QVariant &key);

    TfwConnection *m_connection = nullptr;
    TdcBancos *m_banks = nullptr;
    TBankCardRules *m_rules = nullptr;
};

} // namespace talvo
