#pragma once

#include <QDate>
#include <QString>
#include <functional>

#include "framework/data/fwContext.h"
#include "framework/data/fwDocument.h"

// The payroll records: each month's payroll as the payroll agency calculated
// it, a header stored alone and one line per employee; the rules of its
// lines, its copy to another month and the column lists its windows use.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::hr {

class TdcRHEmpleados;
class TdcRHEmpleadosNomina;
class TdcRHEmpleadosNominaLineas;

// The grid's default columns, those that may be pasted, the default pasted
// ones (spreadsheet columns A, B, C...) and the fields totalled.
extern const QString kPayrollLineColumns;
extern const QString kPayrollPasteColumns;
extern const QString kPayrollDefaultPasteColumns;
extern const QString kPayrollTotalFields;

// The description of a payroll dated `date`: its month's name and year as
// "MARZO - 2024" (Spanish month names, upper case).
QString PayrollDescription(const QDate &date);

// The highest `Numero` of `table` in the company plus 1 (1 for the first),
// read under a lock held to the end of the caller's transaction, so that a
// second writer waits for the first and reads its number.
int NextNumberUnderLock(TfwConnection &connection, int company, const QString &table);

// A payroll: RHEmpleadosNomina by Numero, stored alone (a payroll may have
// no lines yet) and numbered when first written; its lines follow it and
// re-post it around every change (its update stamp and operator). A line's
// employee code fills its agency code, name and payment method; an agency
// code fills the employee code and the rest.
class TPayrollDocument final : public TfwDocument {
    Q_OBJECT
public:
    TPayrollDocument(QObject *owner, TfwConnection &connection, const TfwContext &context);

    TdcRHEmpleadosNomina *Nomina = nullptr;
    TdcRHEmpleadosNominaLineas *LineasNomina = nullptr;

    // The current line's name and payment method from the employee shown
    // by Employee(): the alias, or the trimmed name and surnames.
    void FillFromEmployee();
    TdcRHEmpleados &Employee() { return *m_employee; }

private:
    void installRules();
    void employeeCodeChanged();
    void agencyCodeChanged();

    TdcRHEmpleados *m_employee = nullptr;
    bool m_filling = false;
};

// The name a payroll or transfer line takes from an employee: the alias,
// or when blank the trimmed join of the name and surnames.
QString PayeeName(const TdcRHEmpleados &employee);

// Copies payroll `source` as a new payroll dated `date` (its description
// from the date) with every line pending remittance and each existing
// employee's current payment method; header and lines in one transaction,
// so a failure leaves neither. Raises the key-not-found error when the
// source is gone. Answers the new number.
int DuplicatePayroll(TfwConnection &connection, const TfwContext &context, int source, const QDate &date);

} // namespace talvo::hr
