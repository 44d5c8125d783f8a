#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>

#include "framework/data/fwRuleNotes.h"

// The rules of the employee card without its window: the automatic code
// from the employees' counter and its return, the checks before a post and
// the typing rules of NIF and IBAN. The card makes one over its employee
// component and hands it the window's way of asking.
namespace talvo::hr {

class TdcRHEmpleados;
class TdcContadores;

// The card's message bar: the state when inactive or gone ("BAJA ",
// "INACTIVO "), the warning message and the cause of inactivity.
QString EmployeeMessageBarText(int estatus, const QString &mensajeAviso, const QString &causaInactividad);
// The mail addresses of an employee: the first, or both joined by ";".
QString EmployeeMailAddress(const QString &email1, const QString &email2);
// The question put when punches come from a terminal user no employee has,
// and the name a new employee for it is given.
QString TerminalUserQuestion(int terminalUserId, const QString &terminalUserName, const QString &terminalName);
QString NewTerminalEmployeeName(int terminalUserId, const QString &terminalUserName);
// The simple search of the employee finder: the text as typed anywhere in
// the names, alias, NIF, telephones or town (its blanks and "*" match
// anything, every other character itself), or a code equal to it; the text
// reaches the statement only as a literal.
QString EmployeeSearchCondition(const QString &typed);

class TEmployeeCardRules : public QObject {
    Q_OBJECT
public:
    // `employee` is the card's; look-ups of other employees and the counter
    // are made on its connection on first use.
    TEmployeeCardRules(TdcRHEmpleados &employee, QObject *owner = nullptr);
    ~TEmployeeCardRules() override;

    // Today's date for the counter; tests fix it.
    std::function<QDate()> TodayProvider;
    // How the rules put a warning to the user; without one it passes.
    TfwAsk Ask;

    // Gives the row being inserted the next free code of the employees'
    // counter (and the same TerminalID); a counter behind the codes in use
    // is first moved up to the highest code. Nothing outside an insert.
    void AssignAutomaticCode();
    // Gives the pending code back to its counter; pending is cleared always.
    void ReleasePendingCode();
    // After a post: the pending code goes back when the row kept another.
    void AfterPost();
    // After a cancelled insert.
    void AfterCancel();
    bool HasPendingCode() const { return m_pending; }
    int PendingCode() const { return m_pendingCode; }

    // Before a post, in order: the terminal number a punch-controlled
    // employee needs, the warning of a missing schedule, a terminal number
    // another employee has, and the Alias default.
    void ValidateEmployee();

    // The default alias: Nombre and Apellido1 with a blank between.
    static QString DefaultAlias(const QString &nombre, const QString &apellido1);

    // Installs the typing rules of NIF (a number not recognised is confirmed
    // through the field confirmation) and IBAN (a valid 20-digit Spanish
    // account code is stored as its IBAN) and the Alias default on a change
    // of Apellido1.
    void InstallFieldRules();
    // The IBAN check of a post: a value that is not a valid IBAN is
    // confirmed ("Valor Incorrecto"); anything but OK aborts the post.
    void ConfirmIban();

    // The employee that has `terminalId` other than `code`; 0: none.
    int OtherEmployeeWithTerminal(int terminalId, int code);

private:
    QDate today() const;
    TdcRHEmpleados &others();
    TdcContadores &counter();
    int takeNumber();

    TdcRHEmpleados &m_employee;
    TdcRHEmpleados *m_others = nullptr;
    TdcContadores *m_counter = nullptr;
    int m_pendingCode = 0;
    bool m_pending = false;
};

} // namespace talvo::hr
