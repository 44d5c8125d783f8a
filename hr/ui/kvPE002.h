#pragma once

#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModulImags.h"
#include "framework/forms/ui/fwModuleFieldList.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "framework/forms/ui/fwModuleFormNotes.h"

#include <functional>

class QAction;

// The employee card, its companion windows (confidential data, notes,
// fingerprints, photograph, links) and the assignment of a terminal user
// without employee.
namespace talvo {
class TfwConnection;
}

namespace talvo::hr {

class TdcRHEmpleados;
class TdcRHEmpleadosConfidenciales;
class TdcRHEmpleadosIdentificacion;
class TdcRHEmpleadosImagen;
class TdcRHEmpleadosNotas;
class TdcRHEmpleadosVinculos;
class TEmployeeCardRules;

// "Empleado".
class TkvPE002 : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvPE002(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcRHEmpleados *Employees() const { return m_employees; }
    TEmployeeCardRules *Rules() const { return m_rules; }
    void AssignAutomaticCode();
    void ReleasePendingCode();
    void NewEmployee();
    // A code typed into Codigo: moves to that employee, or warns.
    void CodeChange(const QString &code);
    // Opens a companion window on the employee (the row posted first).
    void OpenCompanion(const QString &className, bool modal);
    void OpenAbsences();
    void SendMail();
    void ShowMap();
    void Find() override;
    void GoToKey() override;
    // Runs once the card has loaded its employee (a caller that starts it on
    // a new row).
    void AfterLoad(std::function<void()> step) { m_afterLoad = std::move(step); }

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void DataChanged() override;
    void NavigateRecord(int direction) override;
    void ReloadCardData() override;
    QString BuildDefaultLayout() const override;

private:
    TfwConnection *m_connection = nullptr;
    TdcRHEmpleados *m_employees = nullptr;
    TdcRHEmpleados *m_check = nullptr;
    TEmployeeCardRules *m_rules = nullptr;
    QAction *m_assign = nullptr;
    bool m_moving = false;
    std::function<void()> m_afterLoad;
};

// Opens an employee card for a terminal user no employee has: a new employee
// with that number, or the user finds one and types it. True when an
// employee of the company has the number once the card is closed.
bool AssignTerminalUser(
    int employeeCode, int terminalUserId, const QString &terminalName, const QString &terminalUserName);

// "Confidencial": only for users with the restricted-area right.
class TkvPE002C : public TfwModuleFieldList {
    Q_OBJECT
public:
    explicit TkvPE002C(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TdcRHEmpleados *Employees() const { return m_employees; }

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    TfwConnection *m_connection = nullptr;
    TdcRHEmpleados *m_employees = nullptr;
    TdcRHEmpleadosConfidenciales *m_detail = nullptr;
};

// The employee's notes.
class TkvPE003 : public TfwModuleFormNotes {
    Q_OBJECT
public:
    explicit TkvPE003(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TdcRHEmpleados *Employees() const { return m_employees; }

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    TfwConnection *m_connection = nullptr;
    TdcRHEmpleados *m_employees = nullptr;
    TdcRHEmpleadosNotas *m_detail = nullptr;
};

// "Huellas Digitales".
class TkvPE006 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPE006(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TdcRHEmpleados *Employees() const { return m_employees; }

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    TfwConnection *m_connection = nullptr;
    TdcRHEmpleados *m_employees = nullptr;
    TdcRHEmpleadosIdentificacion *m_detail = nullptr;
};

// "Empleado Imagen".
class TkvPE007 : public TfwModuleFormImages {
    Q_OBJECT
public:
    explicit TkvPE007(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TdcRHEmpleados *Employees() const { return m_employees; }

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    TfwConnection *m_connection = nullptr;
    TdcRHEmpleados *m_employees = nullptr;
    TdcRHEmpleadosImagen *m_detail = nullptr;
};

// The employee's links to documents and addresses.
class TkvPE008 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPE008(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TdcRHEmpleados *Employees() const { return m_employees; }
    TdcRHEmpleadosVinculos *Links() const { return m_detail; }
    void OpenLink();
    void AttachDocument();

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    TfwConnection *m_connection = nullptr;
    TdcRHEmpleados *m_employees = nullptr;
    TdcRHEmpleadosVinculos *m_detail = nullptr;
};

} // namespace talvo::hr
