/*
 * Splits the chart window into a base form with row hooks that mostly do nothing by default and a
 * concrete form that fills them in. Commands and an accepted row reach those hooks through virtual
 * calls, so the base needs no knowledge of the table behind the list. The concrete form creates
 * its data objects in mfOnCreate, not in a constructor, so their pointers are null until then.
 */
#pragma once

#include <QString>

#include "framework/forms/ui/fwLocateForm.h"

class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

// "Plan Contable": the chart of accounts with a search box, a tree of the
// group accounts and the account actions; TkvLDG500pc is the reusable base
// holding the box, the tree and the hooks.
namespace talvo {

class TdcLDGCuentas;
class TfwConnection;
class TfwQueryMaker;
class TLDGBuscarCuentaSiguiente;
class TLDGBuscarUltimoEjercicioCreado;
class TLDGGruposContables;

class TkvLDG500pc : public TfwLocateForm {
    Q_OBJECT
public:
    explicit TkvLDG500pc(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    QTreeWidget *TreeView() const { return m_tree; }

    virtual void TreeNodeClicked(QTreeWidgetItem *item) { Q_UNUSED(item); }
    virtual void RefreshList() { }
    // The direction runs from 0 to 3 when it comes from ExecuteCommand.
    virtual void NavigateRow(int direction) { TfwLocateForm::NavigateRecord(direction); }
    virtual void EditRow() { }
    virtual void InsertRow() { }
    virtual void DeleteRow() { }
    // Accepting a row in the list means editing it, so a derived form changes that action by
    // overriding EditRow.
    void AcceptRow() override { EditRow(); }
    void ExecuteCommand(int code) override;
    void LoadUserData() override;
    void SaveUserData() override;
    void ModuleShown() override;

private:
    QSplitter *m_splitter = nullptr;
    QTreeWidget *m_tree = nullptr;
};

class TkvLDG500 : public TkvLDG500pc {
    Q_OBJECT
public:
    using TkvLDG500pc::TkvLDG500pc;

    TfwQueryMaker *Maker() const { return m_maker; }
    TdcLDGCuentas *Accounts() const { return m_accounts; }

    void Search(const QString &text) override;
    void SaveOptions() override;
    void LoadUserData() override;
    void TreeNodeClicked(QTreeWidgetItem *item) override;
    void RefreshList() override;
    void EditRow() override;
    void InsertRow() override;
    void DeleteRow() override;
    void ModuleShown() override;

    void BuildTree();
    void ShowStatement();
    void ShowBills();
    void ShowMonthlyBalances();
    void ExportAccounts();
    void ImportAccounts();
    QString CurrentCode() const;

protected:
    void mfOnCreate() override;

private:
    QString selectCurrentAccount();
    bool requireSubaccount(const QString &code);
    void searchAndLocate(const QString &code);

    TfwConnection *m_connection = nullptr;
    TdcLDGCuentas *m_accounts = nullptr;
    TfwQueryMaker *m_maker = nullptr;
    TLDGGruposContables *m_groups = nullptr;
    // This object and m_next are created on first use, so test them for null before using them.
    TLDGBuscarUltimoEjercicioCreado *m_lastYear = nullptr;
    TLDGBuscarCuentaSiguiente *m_next = nullptr;
    // Cached last fiscal year; negative until ShowMonthlyBalances has looked it up.
    int m_balancesYear = -1;
};

void RegisterChartOfAccountsWindow();

} // namespace talvo
