#pragma once

#include <QString>

#include "platform/core/Currency.h"

// The model 303 file: the periodic VAT self-assessment in the tax agency's
// import format (header with its auxiliary part, page 01, page 03 and the
// closing tag, 2 889 characters on one line without line end), built from
// the settlement row of TLDGLiquidacionIVA.
namespace talvo {

class TLDGLiquidacionIVA;

// Who declares: the company's tax identifier and names.
struct TModel303Declarant {
    QString TaxId;
    bool NaturalPerson = false; // TipoFiscal 1
    QString Surname1 = {}, Surname2 = {}, GivenName = {};
    QString FiscalName = {}; // NombreFiscal
    QString CompanyName = {}; // Empresa.Nombre, when NombreFiscal is blank
    bool CashBasisRegime = false; // RegimenCriterioIVACaja
};

struct TModel303Options {
    int Year = 0; // Ejercicio
    QString Period = {}; // "1T".."4T", "01".."12", "0A (Anual)"
    bool MonthlyRefund = false; // DevolucionMensual
    QString Bank = {}; // Banco: code of the direct-debit bank (empty: none)
    QString Swift = {}; // the bank's BIC
    QString Account = {}; // the bank's CCC (IBAN)
    bool Exempt390 = false; // Exonerado390
};

// The text of the file for the current settlement row. A negative amount in
// an unsigned field stops (EStop) "No se permiten valores negativos en
// <field>=<amount>".
QString BuildModel303Text(
    const TLDGLiquidacionIVA &settlement, const TModel303Declarant &declarant, const TModel303Options &options);

// folder + "/IVA 303_" + year + "_" + period + "_" + company + ".txt"; a
// path separator in the company name becomes "_" so the name stays one file.
QString Model303FileName(const QString &folder, int year, const QString &period, const QString &companyName);

// Writes the text (no line end) into the file, replacing it; a failure
// raises with the file's name.
void WriteModel303File(const QString &fileName, const QString &text);

// "Resultado = " + the amount as a plain number with the locale's decimal
// separator: the body of the mail that sends the file.
QString Model303MailBody(Currency resultado);

} // namespace talvo
