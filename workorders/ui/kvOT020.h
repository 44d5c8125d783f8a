/*
 * Declares the four windows, each a subclass of a different framework base that supplies its
 * general behaviour. They fill in the base's hooks: mfOnCreate builds the data components and
 * menus, and later hooks load, move through or accept records. Because the pointers are first set
 * in mfOnCreate, the other methods rely on it having run.
 */
#pragma once

#include "framework/forms/queries/fwFindForm.h"
#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "reports/ui/fwModLRep.h"

// The windows of the vehicle or machine files: the find screen (TkvOT020),
// the card (TkvOT021) with the sale of a file, the listing (TkvOT022) and a
// customer's active files (TkvOT023).
namespace talvo {
class TdcClientes;
class TfwConnection;
} // namespace talvo

namespace talvo::workorders {

class TdcOTExpedientes;
class TpcOT021;

class TkvOT020 : public TfwModuleFind {
    Q_OBJECT
public:
    explicit TkvOT020(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void DefineStandardView() override;
    // Rebuilds and runs the search; with a blank link key it returns without opening a result.
    void BuildQuery() override;
    void AcceptRow() override;

protected:
    void mfOnCreate() override;

private:
    void showCard();

    TdcOTExpedientes *m_files = nullptr;
    TdcClientes *m_customers = nullptr;
};

class TkvOT021 : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvOT021(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // Null until mfOnCreate has run; the window keeps the controller for its own use as well.
    TpcOT021 *Controller() const { return m_controller; }
    void Find() override;
    void GoToKey() override;
    QString BuildDefaultLayout() const override;
    void SellToCustomer();

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void ReloadData() override;
    void NavigateRecord(int direction) override;
    void DataChanged() override;

private:
    // Takes the class name as text, so the card needs no header of the customer windows.
    void openCustomerWindow(const QString &className, bool modal);

    TfwConnection *m_connection = nullptr;
    TpcOT021 *m_controller = nullptr;
    // Kept so that DataChanged can enable them to suit the current record.
    QAction *m_assign = nullptr;
    QAction *m_sell = nullptr;
};

class TkvOT022 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;

protected:
    void mfOnCreate() override;
};

class TkvOT023 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvOT023(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void SelectRow() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    // Shared by the customer and file components of this window, separate from the session's
    // connection.
    TfwConnection *m_connection = nullptr;
    TdcClientes *m_customers = nullptr;
    TdcOTExpedientes *m_files = nullptr;
};

} // namespace talvo::workorders
