#pragma once

#include <QString>

#include <optional>

// The account code of a party's bank account as it is typed and the BIC of
// its bank, shared by the customers' and the suppliers' account windows.
namespace talvo {

class TfwConnection;

// What is stored for a typed account: the IBAN of a valid 20-digit Spanish
// account code, any other text as typed.
QString AccountNumberFromTyped(const QString &typed);
// The BIC an account gets: for a Spanish IBAN the first bank of BancosBIC
// with its bank code (empty when there is none, clearing the BIC); none for
// other countries, whose BIC stays.
std::optional<QString> BicForAccount(TfwConnection *connection, const QString &accountNumber);

} // namespace talvo
