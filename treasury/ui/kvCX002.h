#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// The cash-desk master grids: desks (TkvCX002), desk payment methods
// (TkvCX004) and cash operations (TkvCX005). Each opens its own connection,
// loads every row of the company by Codigo, offers the sample rows when the
// table is empty and checks the accounts of a row before it is saved.
namespace talvo {

class TdcLDGCuentas;
class TfwConnection;
class TfwDataComponent;

class TkvCXMasterGrid : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;

    TfwDataComponent *Component() const { return m_component; }
    void LoadData() override;

protected:
    // Builds the window over `component` (made on Connection()).
    void setUp(TfwDataComponent *component, const QString &caption, const QString &columns);
    TfwConnection *Connection();
    // Shows the missing-key warning for an account the ledger lacks.
    void warnMissingAccount(const QString &cuenta);
    // Loads the table's sample rows into the current company.
    virtual void loadSamples() = 0;
    // True while sample rows are loaded: their accounts are not checked.
    bool m_loading = false;

private:
    TfwConnection *m_connection = nullptr;
    TfwDataComponent *m_component = nullptr;
    TdcLDGCuentas *m_accounts = nullptr;
};

class TkvCX002 : public TkvCXMasterGrid {
    Q_OBJECT
public:
    explicit TkvCX002(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    // "Usuarios con Permisos para Operar": the users of the grid's desk, modally.
    void OpenDeskUsers();

protected:
    void mfOnCreate() override;
    void loadSamples() override;
};

class TkvCX004 : public TkvCXMasterGrid {
    Q_OBJECT
public:
    explicit TkvCX004(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
    void loadSamples() override;
};

class TkvCX005 : public TkvCXMasterGrid {
    Q_OBJECT
public:
    explicit TkvCX005(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
    void loadSamples() override;
};

} // namespace talvo
