#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

#include "framework/data/fwContext.h"
#include "framework/data/fwDocument.h"
#include "framework/data/fwRuleNotes.h"
#include "treasury/RemittanceBankFile.h"

// The payment of payrolls: remittances of the pending lines of one payment
// method, their rules, the SEPA salary-transfer file, and the area's payment
// methods and banks.
namespace talvo {
class TfwConnection;
class TCSBNorma34SEPA;
namespace dataset {
class Field;
}
} // namespace talvo

namespace talvo::hr {

class TdcRHBancos;
class TdcRHEmpleados;
class TdcRHRemesasNominas;
class TdcRHRemesasNominasLineas;

extern const QString kRemittanceLineColumns;
extern const QString kPaymentMethodColumns;
extern const QString kBankColumns;
// The category purpose of a salary transfer.
extern const QString kSalaryPurpose;

// "No hay ninguna línea pendiente de remesar con la forma de Pago: " + method.
QString NoPendingLinesText(const QString &method);

// A remittance of the lines of payroll `payroll` paid by `method` (matched
// regardless of case) that are still pending (NumeroRemesa null or 0): the
// header (the payroll's date and description), one transfer line per
// payroll line in employee order, 10000 apart, for its net pay with purpose
// "SALA" and the employee's account and address, each payroll line marked
// with the remittance; all in one transaction. Raises EStop with
// NoPendingLinesText when none is pending. Answers the remittance's number.
int CreatePayrollRemittance(TfwConnection &connection, const TfwContext &context, int payroll, const QString &method);

// An IBAN field's check when it is set: a value that is not a valid IBAN is
// confirmed (its label, ": " and "Valor Incorrecto"); Cancel aborts.
void InstallIbanConfirmation(dataset::Field &field);

// A remittance: RHRemesasNominas by Numero, stored alone and numbered when
// first written; its transfer lines 10000 apart re-post it around every
// change. Choosing a bank copies its account and suffix ("Banco Inexistente:
// " for an unknown code); the presentation date gives the payment date; a
// line's employee fills the payee's name, account and address. Deleting it
// makes its payroll lines pending again in the same transaction.
class TRemittanceDocument final : public TfwDocument {
    Q_OBJECT
public:
    TRemittanceDocument(QObject *owner, TfwConnection &connection, const TfwContext &context);

    TdcRHRemesasNominas *Remesa = nullptr;
    TdcRHRemesasNominasLineas *LineasRemesa = nullptr;

    // The current line's payee from the employee of its CodEmpleado.
    void FillFromEmployee();

protected:
    void HeaderDefaults() override;
    std::function<void()> HeaderFollowUp(TfwWriteKind kind) override;

private:
    void installRules();

    TdcRHBancos *m_bank = nullptr;
    TdcRHEmpleados *m_employee = nullptr;
    bool m_filling = false;
};

// How a bank file run meets the user, with the folder it writes into.
struct TPayrollFileRun {
    TRemittanceFileRun File {};
    // The destination folder (the treasury's folder dialog); false: cancelled.
    std::function<bool(QString &folder)> AskFolder {};
};

// The transfer writer filled for remittance `number` (ordering party from
// the company, one transfer per line), ready for its check and export.
void FillPayrollTransfers(TCSBNorma34SEPA &writer, TfwConnection &connection, const TfwContext &context, int number,
    const TRemittanceFileCompany &company);

// Writes the SEPA transfer file of remittance `number`: refused without a
// bank; a file written before is asked again; the incidences are shown and
// asked; the folder is asked; the file is written and only then the
// remittance's FechaGeneracionArchivo stamped. Answers the file's name,
// empty when nothing was written.
QString WritePayrollBankFile(
    TfwConnection &connection, const TfwContext &context, int number, const TPayrollFileRun &run);

// Creates CHEQUE, EFECTIVO and TRANSFER when the company has no payment
// method; true when it did.
bool SeedPayrollPaymentMethods(TfwConnection &connection, const TfwContext &context);

// The earlier-transfer finder's simple search: the text ("*" read as "%")
// trimmed, blanks as "%", wrapped in "%", on Nombre or Comentario; empty
// for an empty text.
QString PreviousTransferCondition(const QString &typed);

} // namespace talvo::hr
