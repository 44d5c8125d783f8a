#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace talvo {

namespace dataset {
class Field;
}

// A secret column (a PIN, a password): what a user types is kept sealed
// (SecretBox, "enc1:", bound to its table and column) with the first of the
// installed keys; its edit text reads the value back, its display text is a
// fixed mask, and it stays out of audit comments and of the columns a
// listing offers. A value stored before it was sealed reads as it is and is
// sealed at its next change. A component makes a column secret right after
// declaring it: MakeSecretColumn(*Contrasenya, TableName()).
void MakeSecretColumn(dataset::Field &field, const QString &tableName);
bool IsSecretColumn(const dataset::Field *field);
// The plain value; empty when it is empty or cannot be opened with any key.
QString SecretColumnText(const dataset::Field &field);
// Seals `plain` into the field (a blank value stores NULL); refuses with
// EfwException when there is no key to seal with.
void SetSecretColumnText(dataset::Field &field, const QString &plain);

// Whether a listing offers the field as a column: visible, read from the
// table and not a secret.
bool OfferedToListings(const dataset::Field *field);

// What a grid or a read-only control shows for a secret that is set.
inline constexpr const char *SecretColumnMask = "******";

// The keys secrets are read with, the one new values are sealed with first.
// The program installs the installation's (shell/core/SharedSecretKey);
// without any, no secret can be stored.
using TfwSecretColumnKeys = std::function<QList<QByteArray>()>;
// Installs `keys`; returns the ones installed before.
TfwSecretColumnKeys SetSecretColumnKeys(TfwSecretColumnKeys keys);

} // namespace talvo
