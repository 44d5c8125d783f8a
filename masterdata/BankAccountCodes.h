#pragma once

#include <QString>

#include <optional>

// The bank account code of a party as it is typed, shown and stored, and
// the BIC of its bank; shared by every window where an IBAN is typed.
namespace talvo {

class TfwConnection;
namespace dataset {
class Field;
}

// What is stored for a typed account: the IBAN of a valid 20-digit Spanish
// account code, any other text in the IBAN's electronic form (no blanks,
// upper case; ElectronicIBAN).
QString AccountNumberFromTyped(const QString &typed);
// An IBAN column: typed text is stored through AccountNumberFromTyped and
// the value is shown in groups of four (PrintedIBAN); an editor starts with
// the stored text. A window's own set-text rule replaces the typing part.
void MakeIbanField(dataset::Field &field);
// The BIC of the bank of a Spanish IBAN: the first bank of BancosBIC with
// its bank code. None when it is not known (a bank missing from the table,
// an empty table) and for other countries: the BIC the user typed stays.
std::optional<QString> BicForAccount(TfwConnection *connection, const QString &accountNumber);

} // namespace talvo
