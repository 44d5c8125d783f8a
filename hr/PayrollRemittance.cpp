/*
 * Turns pending payroll lines into remittances, and remittances into a SEPA transfer file.
 * CreatePayrollRemittance copies the lines to transfers and writes the remittance's number into
 * each payroll line's NumeroRemesa; deleting the remittance through TRemittanceDocument clears
 * that mark, and the lines can be paid again. Creation leaves the bank empty, so one has to be
 * chosen before WritePayrollBankFile will go on. That function loads the writer through
 * FillPayrollTransfers, passes its findings to the user and stamps the remittance after the
 * export.
 */
#include "hr/PayrollRemittance.h"

#include <QScopedValueRollback>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwFindRules.h"
#include "framework/util/fwCodeChecks.h"
#include "hr/Payroll.h"
#include "hr/dmNominas.h"
#include "hr/dmPersonal.h"
#include "platform/dataset/core/DataSet.h"
#include "treasury/bankfiles/dmCSB34_SEPA.h"

namespace talvo::hr {

const QString kRemittanceLineColumns = QStringLiteral(
    "CodEmpleado;Nombre;Importe;IBAN;Comentario;Tipo;Pais;Direccion1;Direccion2;CPostal;Poblacion;Estado;");
const QString kPaymentMethodColumns = QStringLiteral("Codigo;Descripcion");
const QString kBankColumns = QStringLiteral("Codigo;Nombre;IBAN;BIC;RemesaSufijo;");
const QString kSalaryPurpose = QStringLiteral("SALA");

namespace {

// The gaps leave room to insert a line between two others, for example 15000 between 10000 and
// 20000. Creation and the document share the step, so both number lines alike.
constexpr int kLineStep = 10000;

// The outer trim drops the separating blank when one part is empty: "Mayor 1" and "" give "Mayor
// 1", and two empty parts give an empty text.
QString joined(const QString &first, const QString &second)
{
    return QString(first.trimmed() + u' ' + second.trimmed()).trimmed();
}

// A null field becomes an invalid QDate, so an absent date stays recognisable as absent.
QDate dateOf(const TfwDateTimeField *field)
{
    return field->IsNull() ? QDate() : field->AsDateTime().date();
}

// The employee's account and address onto a transfer line.
void copyPayee(TdcRHRemesasNominasLineas &line, const TdcRHEmpleados &employee)
{
    // Every field is overwritten, whatever the employee's record holds, so that the account and
    // address of a previous payee do not linger on the line.
    line.IBAN->setValue(employee.IBAN->Value());
    line.BIC->setValue(employee.BIC->Value());
    line.Direccion1->setValue(employee.Direccion1->Value());
    line.Direccion2->setValue(employee.Direccion2->Value());
    line.CPostal->setValue(employee.CPostal->Value());
    line.Poblacion->setValue(employee.Poblacion->Value());
    line.Estado->setValue(employee.Estado->Value());
    line.Pais->setValue(employee.Pais->Value());
}

// A null reads as 0 here, which is what HeaderFollowUp relies on when it sets NumeroRemesa to
// NULL.
bool pending(const TdcRHEmpleadosNominaLineas &line)
{
    return line.NumeroRemesa->AsInteger() == 0;
}

// Only case is ignored: "Transfer" matches "TRANSFER", but a trailing blank in `method` would make
// them differ.
bool paidBy(const TdcRHEmpleadosNominaLineas &line, const QString &method)
{
    return line.FormaPago->AsString().compare(method, Qt::CaseInsensitive) == 0;
}

} // namespace

QString NoPendingLinesText(const QString &method)
{
    return QStringLiteral("No hay ninguna línea pendiente de remesar con la forma de Pago: ") + method;
}

int CreatePayrollRemittance(TfwConnection &connection, const TfwContext &context, int payroll, const QString &method)
{
    // Owns the five data components below, so they are released on every way out, exceptions
    // included.
    QObject owner;
    auto *nomina = TfwDataComponent::Create<TdcRHEmpleadosNomina>(&owner, QString(), &connection, context);
    auto *lineas = TfwDataComponent::Create<TdcRHEmpleadosNominaLineas>(&owner, QString(), &connection, context);
    auto *remesa = TfwDataComponent::Create<TdcRHRemesasNominas>(&owner, QString(), &connection, context);
    auto *transfers = TfwDataComponent::Create<TdcRHRemesasNominasLineas>(&owner, QString(), &connection, context);
    auto *employee = TfwDataComponent::Create<TdcRHEmpleados>(&owner, QString(), &connection, context);
    nomina->SelectByPKInCompanyOrRaise(context.Company, payroll);
    lineas->SelectWhere(
        context.Company, QStringLiteral("Numero"), 0, QStringLiteral("CodEmpleado"), payroll, QStringLiteral("="));
    dataset::DataSet *rows = lineas->DataSet();
    // A first pass only counts, so that with nothing to pay the function stops before it takes a
    // number or writes a header. The second pass applies the same test, and the two must stay in
    // step.
    int count = 0;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        if (paidBy(*lineas, method) && pending(*lineas))
            ++count;
    }
    if (count == 0)
        throw EStop(NoPendingLinesText(method));

    // Header, transfers and marks belong together: a mark without its transfer would leave an
    // employee unpaid, and a transfer without its mark could be paid twice. Commit therefore comes
    // after the last row.
    TfwTransaction transaction(connection);
    const int number = NextNumberUnderLock(connection, context.Company, QStringLiteral("RHRemesasNominas"));
    remesa->OpenAndAppend();
    remesa->Numero->setAsInteger(number);
    // The document's rule that derives the payment date is not installed on this component, so
    // both dates are set here.
    remesa->FechaPresentacion->setValue(nomina->Fecha->Value());
    remesa->FechaPago->setValue(nomina->Fecha->Value());
    remesa->Concepto->setValue(nomina->Descripcion->Value());
    remesa->FormaPago->setAsString(method);
    remesa->NumeroNomina->setAsInteger(payroll);
    remesa->NormaTransferencia->setAsInteger(0);
    remesa->DataSet()->Post();
    transfers->SelectWhere(
        context.Company, QStringLiteral("Numero"), 0, QStringLiteral("Linea"), number, QStringLiteral("="));
    int linea = 0;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        if (!paidBy(*lineas, method) || !pending(*lineas))
            continue;
        // Advances only for lines that are taken. With methods TRANSFER, CHEQUE, TRANSFER and a
        // remittance for TRANSFER, the transfers get 10000 and 20000, with no gap for the cheque.
        linea += kLineStep;
        transfers->Append();
        transfers->Numero->setAsInteger(number);
        transfers->Linea->setAsInteger(linea);
        transfers->CodEmpleado->setValue(lineas->CodEmpleado->Value());
        transfers->Nombre->setAsString(lineas->Nombre->AsString());
        transfers->Importe->setAsCurrency(lineas->Neto->AsCurrency());
        transfers->Tipo->setAsString(kSalaryPurpose);
        // If the employee is not found, the transfer is still written with the payroll line's
        // code, name and net pay, but without account or address.
        if (employee->SelectByPK(lineas->CodEmpleado->AsInteger()))
            copyPayee(*transfers, *employee);
        transfers->DataSet()->Post();
        // From here on pending() rejects the line, so a second remittance for the same payroll and
        // method does not pick it up again.
        lineas->Edit();
        lineas->NumeroRemesa->setAsInteger(number);
        rows->Post();
    }
    transaction.Commit();
    return number;
}

void InstallIbanConfirmation(dataset::Field &field)
{
    // An empty IBAN passes without a question. The lambda captures nothing and works on the field
    // it is handed, so it does not depend on this call's variables.
    field.OnValidate = [](dataset::Field &f) {
        const QString iban = f.AsString();
        if (!iban.isEmpty() && !IsValidIBAN(iban))
            ConfirmFieldOrAbort(&f, QStringLiteral("Valor Incorrecto"), 1);
    };
}

// ---- TRemittanceDocument

TRemittanceDocument::TRemittanceDocument(QObject *owner, TfwConnection &connection, const TfwContext &context)
    : TfwDocument(owner, connection, context)
{
    Remesa = TfwDataComponent::Create<TdcRHRemesasNominas>(this, QStringLiteral("Remesa"), &connection, context);
    LineasRemesa = TfwDataComponent::Create<TdcRHRemesasNominasLineas>(
        this, QStringLiteral("LineasRemesa"), &connection, context);
    // These two are lookups for the rules; the document edits only Remesa and LineasRemesa.
    m_bank = TfwDataComponent::Create<TdcRHBancos>(this, QStringLiteral("Banco"), &connection, context);
    m_employee = TfwDataComponent::Create<TdcRHEmpleados>(this, QStringLiteral("Empleado"), &connection, context);
    TfwNumbering numbering;
    numbering.TakenWhen = TfwNumbering::When::OnFirstLine;
    // The series and date arguments are ignored: numbers run per company, in one sequence shared
    // with CreatePayrollRemittance.
    numbering.Take = [this](int, const QDate &) {
        return QString::number(
            NextNumberUnderLock(Connection(), Context().Company, QStringLiteral("RHRemesasNominas")));
    };
    // The numbering passes text while Numero is an integer, so "37" becomes 37.
    numbering.FieldValue = [](const QString &text) { return QVariant(text.toInt()); };
    numbering.KeepsNumber = true;
    SetHeaderWrite(TfwHeaderWrite::Alone);
    SetHeaderRepost(TfwHeaderRepost::BeforeLineChange);
    Attach(Remesa, LineasRemesa, {QStringLiteral("Numero")}, numbering, QStringLiteral("Linea"), kLineStep);
    // Comes after the components are created, because the rules are hung directly on their fields.
    installRules();
}

void TRemittanceDocument::HeaderDefaults()
{
    Remesa->FechaPresentacion->setAsDateTime(QDate::currentDate().startOfDay());
    Remesa->FechaPago->setAsDateTime(QDate::currentDate().startOfDay());
}

void TRemittanceDocument::installRules()
{
    // The link runs one way. A payment date moved to the 30th stays there until the presentation
    // date changes again, which overwrites it.
    Remesa->FechaPresentacion->OnChange
        = [this](dataset::Field &) { Remesa->FechaPago->setValue(Remesa->FechaPresentacion->Value()); };
    // Refuses an unknown code, while an empty one is allowed so that the bank can be removed.
    Remesa->Banco->OnValidate = [this](dataset::Field &field) {
        const QString code = field.AsString();
        if (!code.isEmpty() && !m_bank->SelectByPK(code))
            throw EStop(QStringLiteral("Banco Inexistente: ") + code);
    };
    // Clearing the bank writes null into IBAN, BIC and Sufijo; otherwise the account of the former
    // bank would stay on the remittance and go into the file.
    Remesa->Banco->OnChange = [this](dataset::Field &field) {
        const bool found = !field.AsString().isEmpty() && m_bank->SelectByPK(field.AsString());
        Remesa->IBAN->setValue(found ? m_bank->IBAN->Value() : QVariant());
        Remesa->BIC->setValue(found ? m_bank->BIC->Value() : QVariant());
        Remesa->Sufijo->setValue(found ? m_bank->RemesaSufijo->Value() : QVariant());
    };
    // m_filling keeps a change made during a fill from starting another one.
    LineasRemesa->CodEmpleado->OnChange = [this](dataset::Field &) {
        if (!m_filling)
            FillFromEmployee();
    };
    InstallIbanConfirmation(*LineasRemesa->IBAN);
}

void TRemittanceDocument::FillFromEmployee()
{
    // An unknown employee leaves the line as it was, including what was typed by hand.
    if (!m_employee->SelectByPK(LineasRemesa->CodEmpleado->AsInteger()))
        return;
    // Restores the flag on every exit, even if a field's rule throws during the fill; a flag left
    // on would stop all later fills.
    const QScopedValueRollback<bool> guard(m_filling, true);
    LineasRemesa->Nombre->setAsString(PayeeName(*m_employee));
    copyPayee(*LineasRemesa, *m_employee);
}

// Returns the work to be done after the header is written, or an empty function when there is
// none. Only a deletion has any.
std::function<void()> TRemittanceDocument::HeaderFollowUp(TfwWriteKind kind)
{
    if (kind != TfwWriteKind::Delete)
        return {};
    // The payroll lines it paid become pending again, or their employees
    // could never be paid.
    const int number = Remesa->Numero->AsInteger();
    // The number is captured by value, because Remesa may no longer stand on the deleted row when
    // this runs.
    return [this, number] {
        TfwQuery query;
        query.SetDBConnection(&Connection());
        // The company is part of the condition because numbers are taken per company, so another
        // company can have a remittance with the same number.
        query.SetSQLText(QStringLiteral("UPDATE RHEmpleadosNominaLineas SET NumeroRemesa = NULL WHERE Empresa = "
                                        ":PARAM_EMPRESA AND NumeroRemesa = :PARAM_REMESA"));
        query.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(Context().Company);
        query.ParamByName(QStringLiteral("PARAM_REMESA"))->setValue(number);
        query.ExecSQL();
    };
}

// ---- the bank file

void FillPayrollTransfers(TCSBNorma34SEPA &writer, TfwConnection &connection, const TfwContext &context, int number,
    const TRemittanceFileCompany &company)
{
    QObject owner;
    auto *remesa = TfwDataComponent::Create<TdcRHRemesasNominas>(&owner, QString(), &connection, context);
    auto *lineas = TfwDataComponent::Create<TdcRHRemesasNominasLineas>(&owner, QString(), &connection, context);
    remesa->SelectByPKInCompanyOrRaise(context.Company, number);
    // Comes before any assignment, so that a writer used earlier does not carry its old contents
    // into this remittance.
    writer.Clear();
    writer.Numero = QString::number(number);
    writer.FechaPresentacion = dateOf(remesa->FechaPresentacion);
    writer.FechaPago = dateOf(remesa->FechaPago);
    writer.SetNIF(company.NIF);
    writer.Nombre = company.Nombre;
    // Account and suffix come from the remittance, where they were copied when the bank was
    // chosen; a later change to the bank's record does not alter them.
    writer.IBAN = remesa->IBAN->AsString();
    writer.Sufijo = remesa->Sufijo->AsString();
    writer.Domicilio = company.Domicilio;
    writer.Poblacion = company.Poblacion;
    writer.CPostal = company.CPostal;
    writer.Pais = QStringLiteral("ES");
    writer.ValidarDomicilios = false;
    writer.FormatoXML = true;
    lineas->SelectWhere(
        context.Company, QStringLiteral("Numero"), 0, QStringLiteral("Linea"), number, QStringLiteral("="));
    dataset::DataSet *rows = lineas->DataSet();
    const QString concepto = remesa->Concepto->AsString();
    for (rows->First(); !rows->Eof(); rows->Next()) {
        TCSBNorma34SEPALin &line = writer.Add();
        line.Importe = lineas->Importe->AsCurrency();
        line.Nombre = lineas->Nombre->AsString();
        line.Domicilio = joined(lineas->Direccion1->AsString(), lineas->Direccion2->AsString());
        line.CPostal = lineas->CPostal->AsString().trimmed();
        line.Poblacion = lineas->Poblacion->AsString().trimmed();
        line.Provincia = lineas->Estado->AsString().trimmed();
        // " pt " becomes "PT", and a blank country counts as Spain.
        const QString pais = lineas->Pais->AsString().trimmed().toUpper();
        line.Pais = pais.isEmpty() ? QStringLiteral("ES") : pais;
        line.IBAN = lineas->IBAN->AsString();
        line.BIC = lineas->BIC->AsString();
        // For remittance 12 with concept "Nómina mayo", line comment "extra" and company
        // "Talleres", Concepto is "Nómina mayo extra - Talleres" and Referencia is "RN12 Nómina
        // mayo extra".
        const QString text = joined(concepto, lineas->Comentario->AsString());
        line.Concepto = text + QStringLiteral(" - ") + company.Nombre;
        line.Referencia = QStringLiteral("RN") + QString::number(number) + u' ' + text;
        line.Proposito = lineas->Tipo->AsString();
    }
}

QString WritePayrollBankFile(
    TfwConnection &connection, const TfwContext &context, int number, const TPayrollFileRun &run)
{
    QObject owner;
    auto *remesa = TfwDataComponent::Create<TdcRHRemesasNominas>(&owner, QString(), &connection, context);
    remesa->SelectByPKInCompanyOrRaise(context.Company, number);
    // Tested before any question, so the user is not led through prompts that could only end in
    // this error.
    if (remesa->Banco->AsString().trimmed().isEmpty())
        throw EStop(QStringLiteral("Falta Rellenar el Banco destino de la Transferencia"));
    // The question appears only if an earlier run left its stamp. Declining returns an empty name
    // and leaves the earlier stamp as it is.
    if (!remesa->FechaGeneracionArchivo->IsNull()
        && !AskYes(run.File.Ask, QStringLiteral("¿Desea volver a generar el archivo para esta Remesa?"), 2,
            TfwRuleLook::Caution))
        return {};
    TCSBNorma34SEPA writer;
    // A supplied clock is used both for the writer and for the stamp below; without one the writer
    // keeps its own, and the stamp takes the current time.
    if (run.File.Now)
        writer.Now = run.File.Now;
    FillPayrollTransfers(writer, connection, context, number, run.File.Company);
    // The check needs a filled writer, and it comes before the folder question so that a rejected
    // file never asks for a place.
    if (!AcceptBankFileIncidences(writer.Check(), run.File))
        return {};
    QString folder;
    // A missing folder callback is treated like a cancelled dialog.
    if (!run.AskFolder || !run.AskFolder(folder))
        return {};
    const QString fileName = writer.Export(folder);
    // Stamped once the file is there: a write that failed is not a file
    // generated.
    remesa->Edit();
    remesa->FechaGeneracionArchivo->setAsDateTime(run.File.Now ? run.File.Now() : QDateTime::currentDateTime());
    remesa->DataSet()->Post();
    TellBankFileWritten(fileName, run.File);
    return fileName;
}

// ---- payment methods and the finder

bool SeedPayrollPaymentMethods(TfwConnection &connection, const TfwContext &context)
{
    QObject owner;
    auto *methods = TfwDataComponent::Create<TdcRHFormasPago>(&owner, QString(), &connection, context);
    // One existing method is enough to leave the table alone, so a company that deleted CHEQUE but
    // kept another does not get it back.
    if (methods->SelectAll(context.Company, QStringLiteral("Codigo")))
        return false;
    TfwTransaction transaction(connection);
    for (const char *code : {"CHEQUE", "EFECTIVO", "TRANSFER"}) {
        methods->Append();
        methods->Codigo->setAsString(QLatin1String(code));
        methods->DataSet()->Post();
    }
    transaction.Commit();
    return true;
}

QString PreviousTransferCondition(const QString &typed)
{
    // Works on a copy, as the argument is const. "gar*pe" becomes "gar%pe" and is searched as
    // "%gar%pe%".
    QString text = typed;
    text.replace(u'*', u'%');
    return SimpleSearchCondition(
        {{QStringLiteral("RHRemesasNominasLineas.Nombre")}, {QStringLiteral("RHRemesasNominasLineas.Comentario")}},
        text, true);
}

} // namespace talvo::hr
