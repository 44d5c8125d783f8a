#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>
#include <vector>

// The company parameter CadenaConexionMecalux: an ADO (OLE DB) connection
// string to the warehouse system's database. Its password part is a shared
// secret: stored sealed ("enc1:", bound to the parameter's name, with the
// installation's key), shown masked and never logged; a value stored in
// clear by an older program still works.
namespace talvo {

inline constexpr const char *WarehouseConnectionStringName = "CadenaConexionMecalux";
// What a window shows in place of the password.
inline constexpr const char *MaskedPassword = "********";

// The parts of an ADO string as key and value (quotes taken off, blanks
// around them trimmed), in order; empty parts are skipped.
std::vector<std::pair<QString, QString>> AdoConnectionStringParts(const QString &text);
// An ADO string of `parts`: values holding ";", quotes or outer blanks are
// quoted.
QString AdoConnectionStringOf(const std::vector<std::pair<QString, QString>> &parts);
// Whether `key` names the password ("Password", "PWD", any case).
bool IsAdoPasswordKey(const QString &key);

// Whether the string holds a password not sealed yet.
bool HasClearWarehousePassword(const QString &text);
// The string with its password sealed with `key`; a password sealed already
// stays as it is, and a string without one comes back as it is.
QString SealWarehousePassword(const QString &text, const QByteArray &key);
// The string as it is stored: a password typed in clear sealed with the
// installation's shared key, which is made now when there was none; then
// `notice` tells where it was made.
struct TStoredWarehouseString {
    QString text;
    QString notice;
};
TStoredWarehouseString StoreWarehouseConnectionString(const QString &text);
// The string with its password in clear, opened with the first of `keys`
// that fits (one that none fits reads as empty).
QString OpenWarehousePassword(const QString &text, const QList<QByteArray> &keys);
// The string with its password shown as MaskedPassword.
QString MaskWarehousePassword(const QString &text);
// `edited`, typed over the masked form of `stored`: a password still shown
// masked keeps the one `stored` holds (sealed or not).
QString UnmaskWarehousePassword(const QString &edited, const QString &stored);

} // namespace talvo
