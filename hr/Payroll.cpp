/*
 * Keeps payroll headers and their employee lines: it numbers a new payroll, fills a line from its
 * employee and copies a whole payroll to another date. In the document, change handlers installed
 * by the constructor look the employee up and write to the line, with m_filling keeping one
 * handler's writes from starting the other. The document and DuplicatePayroll both take their
 * number from NextNumberUnderLock, which relies on the caller's open transaction to keep two
 * writers apart.
 */
#include "hr/Payroll.h"

#include <QLocale>
#include <QScopedValueRollback>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/data/fwDBUtils.h"
#include "hr/dmNominas.h"
#include "hr/dmPersonal.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::hr {

const QString kPayrollLineColumns = QStringLiteral(
    "CodEmpleado;CodigoGestoria;Nombre;FormaPago;NumeroRemesa;Neto;Bruto;SSEmpresa;SSEmpleado;IRPF;Anticipos;"
    "Comisiones;Embargos;Gratificacion;HorasExtras;Incentivos;PlusActividad;Prestamo;");
const QString kPayrollPasteColumns
    = QStringLiteral("CodEmpleado;CodigoGestoria;Nombre;Bruto;Incentivos;Gratificacion;HorasExtras;Comisiones;"
                     "PlusActividad;Prestamo;Anticipos;Embargos;SSEmpresa;SSEmpleado;IRPF;Neto;");
// Position decides the spreadsheet column: CodEmpleado is A, Bruto is D and Neto is H, so
// reordering the list changes which cell lands in which field.
const QString kPayrollDefaultPasteColumns
    = QStringLiteral("CodEmpleado;CodigoGestoria;Nombre;Bruto;SSEmpresa;SSEmpleado;IRPF;Neto");
// These are the amounts shown by kPayrollLineColumns; an amount added there must be added here too
// if it is to be totalled.
const QString kPayrollTotalFields
    = QStringLiteral("Neto;Bruto;SSEmpresa;SSEmpleado;IRPF;Incentivos;Gratificacion;HorasExtras;Comisiones;"
                     "PlusActividad;Prestamo;Anticipos;Embargos;");

QString PayrollDescription(const QDate &date)
{
    if (!date.isValid())
        return {};
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    return (spanish.monthName(date.month(), QLocale::LongFormat) + QStringLiteral(" - ") + QString::number(date.year()))
        .toUpper();
}

int NextNumberUnderLock(TfwConnection &connection, int company, const QString &table)
{
    // Only the area's own header tables are numbered this way.
    Q_ASSERT(table == QLatin1String("RHEmpleadosNomina") || table == QLatin1String("RHRemesasNominas"));
    // MAX plus 1 reserves nothing by itself: the caller must insert its row in the same
    // transaction, before the lock goes. A highest number of 41 gives 42, and gaps below it are
    // not reused.
    TfwQuery query;
    query.SetDBConnection(&connection);
    query.SetSQLText(QStringLiteral("SELECT MAX(Numero) AS Ultimo FROM ") + table
        + QStringLiteral(" WITH (UPDLOCK) WHERE Empresa = :PARAM_EMPRESA"));
    query.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(company);
    query.Open();
    const int last = query.IsEmpty() ? 0 : query.FieldByName(QStringLiteral("Ultimo"))->AsInteger();
    query.Close();
    return last + 1;
}

QString PayeeName(const TdcRHEmpleados &employee)
{
    const QString alias = employee.Alias->AsString().trimmed();
    if (!alias.isEmpty())
        return alias;
    return EmployeeFullName(
        employee.Nombre->AsString(), employee.Apellido1->AsString(), employee.Apellido2->AsString());
}

// ---- TPayrollDocument

TPayrollDocument::TPayrollDocument(QObject *owner, TfwConnection &connection, const TfwContext &context)
    : TfwDocument(owner, connection, context)
{
    Nomina = TfwDataComponent::Create<TdcRHEmpleadosNomina>(this, QStringLiteral("Nomina"), &connection, context);
    LineasNomina = TfwDataComponent::Create<TdcRHEmpleadosNominaLineas>(
        this, QStringLiteral("LineasNomina"), &connection, context);
    m_employee = TfwDataComponent::Create<TdcRHEmpleados>(this, QStringLiteral("Empleado"), &connection, context);
    TfwNumbering numbering;
    numbering.TakenWhen = TfwNumbering::When::OnFirstLine;
    // Neither argument is used, so the numbers run on through the company's payrolls and do not
    // restart with the date.
    numbering.Take = [this](int, const QDate &) {
        return QString::number(
            NextNumberUnderLock(Connection(), Context().Company, QStringLiteral("RHEmpleadosNomina")));
    };
    numbering.FieldValue = [](const QString &text) { return QVariant(text.toInt()); };
    SetHeaderWrite(TfwHeaderWrite::Alone);
    SetHeaderRepost(TfwHeaderRepost::BeforeLineChange);
    // The lines are keyed by their employee, in whose order they come.
    Attach(Nomina, nullptr, {QStringLiteral("Numero")}, numbering);
    TfwLineSet lines;
    lines.Lines = LineasNomina;
    lines.LineNumberField = QString();
    lines.LineOrder = QStringLiteral("CodEmpleado");
    AddLineSet(lines);
    installRules();
}

void TPayrollDocument::installRules()
{
    // Each change of date rewrites the description, replacing any text typed by hand.
    Nomina->Fecha->OnChange = [this](dataset::Field &) {
        Nomina->Descripcion->setAsString(PayrollDescription(Nomina->Fecha->AsDateTime().date()));
    };
    LineasNomina->CodEmpleado->OnChange = [this](dataset::Field &) { employeeCodeChanged(); };
    LineasNomina->CodigoGestoria->OnChange = [this](dataset::Field &) { agencyCodeChanged(); };
}

void TPayrollDocument::employeeCodeChanged()
{
    if (m_filling)
        return;
    if (!m_employee->SelectByPK(LineasNomina->CodEmpleado->AsInteger()))
        return;
    // Writing CodigoGestoria sets off agencyCodeChanged, which returns at once while the flag is
    // up; without it that handler would look the employee up again and write back to CodEmpleado.
    // The rollback restores the flag on every exit, exceptions included.
    const QScopedValueRollback<bool> guard(m_filling, true);
    LineasNomina->CodigoGestoria->setValue(m_employee->CodigoGestoria->Value());
    FillFromEmployee();
}

void TPayrollDocument::agencyCodeChanged()
{
    if (m_filling)
        return;
    const QString code = LineasNomina->CodigoGestoria->AsString();
    // The empty test comes first, so clearing the agency code runs no lookup and keeps the
    // employee already on the line.
    if (code.isEmpty()
        || !m_employee->SelectWhere(
            QStringLiteral("CodigoGestoria"), 1, QStringLiteral("Codigo"), code, QStringLiteral("=")))
        return;
    const QScopedValueRollback<bool> guard(m_filling, true);
    LineasNomina->CodEmpleado->setAsInteger(m_employee->Codigo->AsInteger());
    FillFromEmployee();
}

// Reads whatever record m_employee stands on, so a lookup must have succeeded before the call, as
// it has in both handlers.
void TPayrollDocument::FillFromEmployee()
{
    LineasNomina->Nombre->setAsString(PayeeName(*m_employee));
    LineasNomina->FormaPago->setValue(m_employee->FormaPago->Value());
}

// ---- duplicate

int DuplicatePayroll(TfwConnection &connection, const TfwContext &context, int source, const QDate &date)
{
    QObject owner;
    auto *from = TfwDataComponent::Create<TdcRHEmpleadosNomina>(&owner, QString(), &connection, context);
    auto *fromLines = TfwDataComponent::Create<TdcRHEmpleadosNominaLineas>(&owner, QString(), &connection, context);
    auto *to = TfwDataComponent::Create<TdcRHEmpleadosNomina>(&owner, QString(), &connection, context);
    auto *toLines = TfwDataComponent::Create<TdcRHEmpleadosNominaLineas>(&owner, QString(), &connection, context);
    auto *employee = TfwDataComponent::Create<TdcRHEmpleados>(&owner, QString(), &connection, context);
    // Checked before the transaction opens, so a missing source raises with no number taken.
    from->SelectByPKInCompanyOrRaise(context.Company, source);
    fromLines->SelectWhere(
        context.Company, QStringLiteral("Numero"), 0, QStringLiteral("CodEmpleado"), source, QStringLiteral("="));

    // Must open before the number is taken: the lock on the highest number lasts only as long as
    // this transaction.
    TfwTransaction transaction(connection);
    const int number = NextNumberUnderLock(connection, context.Company, QStringLiteral("RHEmpleadosNomina"));
    to->OpenAndAppend();
    to->Numero->setAsInteger(number);
    to->Fecha->setAsDateTime(date.startOfDay());
    to->Descripcion->setAsString(PayrollDescription(date));
    to->DataSet()->Post();
    toLines->SelectWhere(
        context.Company, QStringLiteral("Numero"), 0, QStringLiteral("CodEmpleado"), number, QStringLiteral("="));
    dataset::DataSet *lines = fromLines->DataSet();
    for (lines->First(); !lines->Eof(); lines->Next()) {
        toLines->Append();
        toLines->Numero->setAsInteger(number);
        // The three named fields stay out of the copy: Numero keeps the new number and
        // NumeroRemesa is not carried over, which leaves the line pending. Name and amounts come
        // from the source line, not from the employee's record.
        CopyRecordFields(lines, toLines->DataSet(), QStringLiteral("Empresa;Numero;NumeroRemesa"), true);
        // Must follow the copy, which would otherwise overwrite it with the old payment method. A
        // line whose employee is not found keeps the copied one.
        if (employee->SelectByPK(fromLines->CodEmpleado->AsInteger()))
            toLines->FormaPago->setValue(employee->FormaPago->Value());
        toLines->DataSet()->Post();
    }
    transaction.Commit();
    return number;
}

} // namespace talvo::hr
