#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"

// The bank files of the remittances: what the remittance header, its bills,
// customers or suppliers, ledger accounts, bank and the company give the
// writers of treasury/bankfiles, and the steps around them (incidences, the
// question, the file name, the message). Nothing is written to the database.
namespace talvo {

class TfwConnection;
struct TfwContext;

// What the files take from the company: the session's name and tax
// identifier, the parameters "Poblacion", "DomicilioFiscal" and "CPostal",
// and the session's "Concepto_SEPA".
struct TRemittanceFileCompany {
    QString Nombre {};
    QString NIF {};
    QString Poblacion {};
    QString Domicilio {};
    QString CPostal {};
    QString ConceptoSepa {};
};
// The open company's values, its parameters read on `connection`.
TRemittanceFileCompany RemittanceFileCompany(TfwConnection &connection, const TfwContext &context);

// How a file run meets the user; the window fills what it shows.
struct TRemittanceFileRun {
    TRemittanceFileCompany Company {};
    // Shows the writer's incidences before the question; none: only asked.
    std::function<void(const QString &incidences)> ShowIncidences {};
    // Puts the question after the incidences and the message of the file
    // written; none: the file is not written over incidences.
    TfwAsk Ask {};
    // The clock and payment identifiers of the SEPA writers; tests fix them.
    std::function<QDateTime()> Now {};
    std::function<QString()> NewPaymentId {};
};

// The writer's incidences (empty: none) shown, then the question whether
// to write the file over them (default No); true to go on.
bool AcceptBankFileIncidences(const QString &incidences, const TRemittanceFileRun &run);
// The message of a file written: "Archivo Generado: " and its name.
void TellBankFileWritten(const QString &fileName, const TRemittanceFileRun &run);

// The collection types written as SEPA direct debits (0, 1, 2 XML; 4, 5, 6
// text); 3 "Papel" has no file, 7 and 8 are the CSB norms 19 and 58.
bool IsSepaCollectionType(int tipo);
inline constexpr int kPaperCollectionType = 3;

// The two-letter country of a SEPA file: "ES" for an empty code, else the
// code in upper case, or the trimmed, upper-case CodigoFiscal of its Paises
// row when it has one; Spain's numeric code 724 without it is "ES".
QString SepaCountryCode(TfwConnection &connection, const TfwContext &context, const QString &code);

// The SEPA concept of a bill: `format` (the default "FACTURA
// {NumeroDocumento} - VTO {FechaVencimiento}" when blank) with every
// {NumeroDocumento}, {FechaVencimiento} (dd-mm-yyyy), {NumeroVencimiento}
// and {Importe} (general format: decimal comma, no trailing zeros) replaced,
// whatever their case.
QString SepaConcept(
    QString format, const QString &documento, const QDate &fechaVto, int numeroVto, const Currency &importe);

// The date a bill is collected on: the remittance's discount date when set,
// else the bill's due date, never before the remittance's date.
QDate BillCollectionDate(const QDate &fecha, const QDate &fechaDescuento, const QDate &fechaVto);

// The 20-digit Spanish account of a code, in electronic form (no blanks): as
// given when shorter than 21 characters, else the account inside the IBAN
// (characters 5 to 24).
QString AccountCodeOfIban(const QString &code);

// Writes the bank file of the collection remittance `numero` into `folder`
// with its bills in the order given (SEPA types through TCSBRemesaSEPA as
// folder/REMESA_<Numero>.xml or .TXT, norms 19 and 58 through TCSBRemesa).
// Shows the incidences and asks "¿Desea generar el archivo a pesar de las
// Incidencias?" (default No); No gives an empty name and no file. After the
// file, "Archivo Generado: " and its name. Returns the file's name.
QString WriteCollectionBankFile(TfwConnection &connection, const TfwContext &context, const QString &numero,
    const QList<int> &bills, const QString &folder, const TRemittanceFileRun &run);

// Writes the transfer file of the payment remittance `numero` through
// TCSBNorma34SEPA: incidences and question as above, then `askFolder` (false:
// cancelled, no file), the file and its message. Returns the file's name,
// empty when there is none.
QString WritePaymentTransferFile(TfwConnection &connection, const TfwContext &context, const QString &numero,
    const QList<int> &bills, const std::function<bool(QString &folder)> &askFolder, const TRemittanceFileRun &run);

} // namespace talvo
