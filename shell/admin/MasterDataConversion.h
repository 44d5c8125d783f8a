#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// One-off rewrites of the open company's master data, each row posted
// through its data component (so its rules and the change audit apply):
// tax identifiers cleaned ("Limpiar NIF") and old Spanish account codes
// turned into IBANs with their BIC ("Conversión a SEPA").
namespace talvo {

class TfwConnection;
class TfwScriptProgress;

// Customers', suppliers' and ledger accounts' NIF through NormalizeTaxId;
// returns the rows changed.
int CleanTaxIds(TfwConnection &connection, int company, TfwScriptProgress *progress = nullptr);

struct TSepaConversionOptions {
    bool defaultMandate = true; // "Rellenar Mandato por Defecto en Clientes"
    QDate mandateDate {2009, 10, 31}; // "Fecha Mandato por Defecto"
};
// The five passes (customers' and suppliers' accounts, banks, ledger
// accounts, open bills); the incidences, each "kind - identification -
// message", added to `incidences` in the order met (an error that stops a
// pass leaves those gathered before it). Accounts already IBANs (21
// characters or more) or empty are left alone, so a second run changes
// nothing.
void ConvertToSepa(TfwConnection &connection, int company, const TSepaConversionOptions &options,
    QStringList &incidences, TfwScriptProgress *progress = nullptr);

} // namespace talvo
