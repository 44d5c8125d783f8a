#pragma once

#include <QString>

// The check of a tax identifier with the agency and the replacement of the
// fiscal name where the company uses that identifier; the window kvLDG590
// lays these out.
namespace talvo {

class TfwConnection;

// The stop for an identifier kind the agency cannot check (above 2); empty
// for kinds 0 to 2.
QString TaxIdKindRefusal(int kind);

enum class TTaxIdOutcome { Identified, OtherName, NotIdentified };
struct TTaxIdCheck {
    TTaxIdOutcome Outcome = TTaxIdOutcome::NotIdentified;
    QString AgencyName = {}; // the name the agency holds
    QString SentName = {}; // the name as sent (normalised)
};

// What the company sends with every check. The password is read when the
// check runs and kept only for the call.
struct TTaxIdSender {
    QString CompanyTaxId = {};
    QString CertificateFile = {};
};

// Checks `nif` and `name` with the agency: `vatNumber` an intra-community VAT
// number, otherwise a Spanish NIF. Stops before any request for an empty NIF
// or company NIF; the library's errors pass on.
TTaxIdCheck CheckTaxIdWithAgency(bool vatNumber, const QString &nif, const QString &name, const TTaxIdSender &sender,
    const QString &certificatePassword);

// The report of a name found different ("Nombre aceptado pero no coincide
// ..."), the text of the rename question, and the rename itself: the four
// updates in order (customers, suppliers, chart of accounts, VAT-book
// invoices from 1 January of the first open year and not yet registered in
// SII). Returns the report lines of the tables changed (empty: none).
QString OtherNameText(const QString &agencyName);
QString RenameQuestion(const QString &name);
QString RenameFiscalName(TfwConnection &connection, int company, const QString &nif, const QString &name);

} // namespace talvo
