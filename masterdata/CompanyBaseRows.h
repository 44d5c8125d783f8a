#pragma once

#include <QStringList>

// What the common master data gives a new company: its base rows (warehouse,
// tariffs, centre, order periods, VAT types, accounting groups and their
// accounts, effect types, payment methods) and its withholding types.
namespace talvo {

class TfwConnection;

// The base rows, one statement a row in insertion order; each names the
// company as :@Empresa.
const QStringList &CompanyBaseRowStatements();
// Runs them one after the other on `connection`; an error stops the rest and
// goes on to the caller (company creation rolls the company back with them).
void InsertCompanyBaseRows(TfwConnection &connection, int company);

// Hands both to the creation of a company (CompanyWindowSlots).
void RegisterMasterDataCompanyData();

} // namespace talvo
