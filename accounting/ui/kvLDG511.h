#pragma once

#include <QString>

#include "framework/forms/ui/fwMFData.h"
#include "reports/ui/fwModulOptions.h"

// The account card "Cuenta" and the two small windows that export and
// import the chart of accounts.
namespace talvo {

class TAccountCard;
class TdcLDGCuentas;
class TfwConnection;
class TkvLDGCuentasIE;

class TkvLDG511 : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvLDG511(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvLDG511() override;

    TdcLDGCuentas *Accounts() const { return m_accounts; }
    TAccountCard *Card() const { return m_card; }

    // A new account below `code` (the next free code under its parent),
    // shown modally; the code the card ends on.
    static QString NewAccountBelow(TkvLDG511 *card, const QString &code);
    // A new account with code and title through the normal rules; the caller
    // shows the card.
    static void NewAccountWith(TkvLDG511 *card, const QString &code, const QString &title);

    void ShowStatement();
    void ShowBills();
    void SendEMail();
    void VerifyTaxId();
    void PickPostalCode();
    void ShowStatusBar();
    // False (after the information box) when the code is not a sub-account.
    bool RequireSubaccount();

    void Find() override;
    void GoToKey() override;
    QString BuildDefaultLayout() const override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void DataChanged() override;
    void NavigateRecord(int direction) override;
    void ReloadCardData() override;

private:
    void buildMenus();
    void hookFields();

    TfwConnection *m_connection = nullptr;
    TdcLDGCuentas *m_accounts = nullptr;
    TAccountCard *m_card = nullptr;
};

// Opens the card on an account, modally or as a child window.
void OpenAccountCard(const QString &code, bool modal);
// A new account through the card below `code`; the code it ends on.
QString NewAccountBelowIn(const QString &code);

// "Exportar Cuentas" and "Importar Cuentas": a file node and "&Iniciar".
class TkvLDG511E : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;

    QString FileName() const;
    void SetFileName(const QString &fileName);
    void LoadUserData() override;
    void Execute() override;

protected:
    void mfOnCreate() override;
    void chooseFile();
    virtual bool Importing() const { return false; }

    TfwConnection *m_connection = nullptr;
    TkvLDGCuentasIE *m_engine = nullptr;
};

class TkvLDG511I : public TkvLDG511E {
    Q_OBJECT
public:
    using TkvLDG511E::TkvLDG511E;
    void Execute() override;

protected:
    void mfOnCreate() override;
    bool Importing() const override { return true; }
};

void RegisterAccountCard();

} // namespace talvo
