#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the administration windows store for a user group: the module codes its
// members may run and the companies they may not open.
namespace talvo {

class TfwConnection;

// The refusals for the administrators' group, whose rights are fixed.
QString AdminModuleRightsRefusal();
QString AdminCompanyAccessRefusal();

// Replaces the group's rows of UsuariosGruposPermisos by one row per code
// (Permiso 1). Codes are trimmed and upper-cased; blanks and repeats (letter
// case ignored) are dropped. One transaction: a failure leaves the old rows.
void SaveGroupModuleRights(TfwConnection *connection, const QString &group, const QStringList &codes);

// The group's codes in UsuariosGruposPermisos, upper-case, as stored.
QStringList ReadGroupModuleRights(TfwConnection *connection, const QString &group);

// Replaces the group's rows of UsuariosGruposEmpresa by one row per barred
// company (repeats dropped), in one transaction.
void SaveGroupCompanyExclusions(TfwConnection *connection, const QString &group, const QList<int> &companies);

// The companies barred to the group.
QList<int> ReadGroupCompanyExclusions(TfwConnection *connection, const QString &group);

} // namespace talvo
