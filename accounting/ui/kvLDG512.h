#pragma once

#include "framework/forms/queries/fwFindForm.h"
#include "framework/forms/queries/fwModuleQuery.h"
#include "framework/forms/ui/fwLocateForm.h"
#include "reports/ui/fwModulOptions.h"

// The account and cost-centre search screens every account field names as
// its find module, and the level selector they share with the listings.
namespace talvo {

class TdcLDGCentros;
class TdcLDGCuentas;
class TfwConnection;
class TfwQueryMaker;

// "Selector de Niveles": one tick per level of the chart.
class TkvLDGNiveles : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;

    void SetLevels(const QString &levels);
    // Ticked levels joined by ";"; empty when all or none are ticked.
    QString GetLevels() const;
    void Execute() override;

protected:
    void mfOnCreate() override;

private:
    int m_levels = 0;
};

// Opens the level selector on `levels`; true on OK, with the choice.
bool ChooseAccountLevels(QString &levels);

// "Buscar Cuenta": any account; returns its code ("PK").
class TkvLDG512D : public TfwLocateForm {
    Q_OBJECT
public:
    using TfwLocateForm::TfwLocateForm;

    TfwQueryMaker *Maker() const { return m_maker; }
    void Search(const QString &text) override;
    void AcceptRow() override;
    void SaveOptions() override;
    void LoadUserData() override;
    void ExecuteCommand(int code) override;
    void DeleteRecord() override { }

    void ChooseLevels();
    void OpenCard();
    void InsertAccount();
    void ShowStatement();
    QString CurrentCode() const;

protected:
    void mfOnCreate() override;
    // Only sub-accounts are returned, and "Niveles" is the sub-account level.
    bool m_subaccountsOnly = false;

private:
    TfwConnection *m_connection = nullptr;
    TdcLDGCuentas *m_accounts = nullptr;
    TfwQueryMaker *m_maker = nullptr;
};

// "Buscar Subcuenta".
class TkvLDG512C : public TkvLDG512D {
    Q_OBJECT
public:
    using TkvLDG512D::TkvLDG512D;

protected:
    void mfOnCreate() override;
};

// "Seleccionar Subcuentas": several active sub-accounts, codes joined by "|".
class TkvLDG512M : public TfwModuleFind {
    Q_OBJECT
public:
    using TfwModuleFind::TfwModuleFind;

    void DefineStandardView() override;
    void BuildQuery() override;
    void AcceptRow() override { Confirm(); }
    void Confirm();
    QString SelectedCodes();

protected:
    void mfOnCreate() override;

private:
    TdcLDGCuentas *m_accounts = nullptr;
};

// "Buscar Cuentas": the query window of the account card's find.
class TkvLDG512 : public TfwModuleQuery {
    Q_OBJECT
public:
    using TfwModuleQuery::TfwModuleQuery;

    void BuildQuery() override;
    void RowChosen() override;
    void ChooseLevels();

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcLDGCuentas *m_accounts = nullptr;
};

// "Buscar Centro": cost centres; returns the code ("PK").
class TkvLDG582 : public TfwLocateForm {
    Q_OBJECT
public:
    using TfwLocateForm::TfwLocateForm;

    TfwQueryMaker *Maker() const { return m_maker; }
    void Search(const QString &text) override;
    void AcceptRow() override;
    void SaveOptions() override { }
    void ModuleShown() override;
    void OpenCostCentre();

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcLDGCentros *m_centres = nullptr;
    TfwQueryMaker *m_maker = nullptr;
    bool m_firstSearch = true;
};

void RegisterAccountSearchScreens();

} // namespace talvo
