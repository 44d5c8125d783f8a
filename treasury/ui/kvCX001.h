#pragma once

#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModuleFormGrid.h"

// The desk card "Caja" (TkvCX001) and the users allowed to operate a desk
// (TkvCX003, opened from the desk grid on its desk).
namespace talvo {

class TdcCajas;
class TdcCajasUsuarios;
class TdcLDGCuentas;
class TfwConnection;

class TkvCX001 : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvCX001(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcCajas *Caja() const { return m_cajas; }
    QString BuildDefaultLayout() const override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void ReloadData() override;
    void NavigateRecord(int direction) override;

private:
    TfwConnection *m_connection = nullptr;
    TdcCajas *m_cajas = nullptr;
    TdcLDGCuentas *m_cuentas = nullptr;
};

class TkvCX003 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvCX003(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcCajas *Desk() const { return m_cajas; }
    TdcCajasUsuarios *Users() const { return m_users; }

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    void selectUsers();

    bool m_shared = false;
    TdcCajas *m_cajas = nullptr;
    TdcCajasUsuarios *m_users = nullptr;
};

} // namespace talvo
