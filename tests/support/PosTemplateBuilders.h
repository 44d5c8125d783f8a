#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace talvo::test {

class TestDatabase;

// Builders of the touch-button templates' rows and their read-back.

// Empties the three template tables of `company`.
void clearPosTemplates(TestDatabase &db, int company = 1);
// Groups of a template at the given positions, described "Grupo <position>".
void writePosTemplateGroups(
    TestDatabase &db, const QString &templateCode, const QList<int> &positions, int company = 1);
// Buttons of a group at the given positions, each selling `product`.
void writePosTemplateButtons(TestDatabase &db, const QString &templateCode, int group, const QList<int> &positions,
    const QString &product, int company = 1);
// Rows as texts, in key order: templates "Code|Descripcion", groups
// "Code|Posicion|DescripcionGrupo", buttons "Code|Group|Posicion|CodProducto|Unidades|Tipo|Accion".
QStringList posTemplates(TestDatabase &db, int company = 1);
QStringList posTemplateGroups(TestDatabase &db, int company = 1);
QStringList posTemplateButtons(TestDatabase &db, int company = 1);
// Sets a product's Alias (a null text: NULL).
void setProductAlias(TestDatabase &db, const QString &product, const QString &alias, int company = 1);

} // namespace talvo::test
