#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

namespace talvo::test {

class TestDatabase;

// One project of Proyectos; an empty warehouse or a null date is NULL.
struct FxProjectRow {
    int company = 1;
    QString code = QStringLiteral("OBRA1");
    QString description = QStringLiteral("Obra de pruebas");
    int customer = 1;
    QString warehouse = {};
    int state = 0; // Estado
    int invoicing = 0; // MetodoFacturacion
    QDate start = {}; // FechaInicio
    QDate end = {}; // FechaFinal
};
// Writes the project, replacing a row of the same company and code.
void writeProjectRow(TestDatabase &db, const FxProjectRow &project);
// Empties the projects, their products and links, and counter 27.
void clearProjects(TestDatabase &db);
// The project's row, column names in lower case (empty without one).
QVariantMap readProjectRow(TestDatabase &db, const QString &code, int company = 1);
// Sets the customer's address columns (names as in Clientes).
void setCustomerColumns(TestDatabase &db, int customer, const QVariantMap &columns, int company = 1);
// Rows of a project's products and links, "Producto|UnidadMedida|Precio"
// and "Nombre|Tipo|Vinculo", in key order.
QStringList readProjectProducts(TestDatabase &db, const QString &code, int company = 1);
QStringList readProjectLinks(TestDatabase &db, const QString &code, int company = 1);
void writeProjectLink(
    TestDatabase &db, const QString &project, const QString &name, int type, const QString &link, int company = 1);
void clearProjectLinks(TestDatabase &db);

// Sets a product's base unit of measure (UnidadMedidaBase).
void setProductBaseUnit(TestDatabase &db, const QString &product, const QString &unit, int company = 1);

// One stock movement of a project.
struct FxProjectMovement {
    QString project = QStringLiteral("OBRA1");
    QString product = QStringLiteral("P1");
    QString warehouse = QStringLiteral("ALM");
    int origin = 5; // Origen
    int type = 1; // Tipo: 0 entry, 1 exit
    QString units = QStringLiteral("1");
    QString amount = QStringLiteral("0");
    QDate date {2026, 3, 1};
};
void writeProjectMovement(TestDatabase &db, const FxProjectMovement &movement);
void clearMovements(TestDatabase &db);

// The customer explorer's fixture with more of it hanging on OBRA1: the
// historic quote and order, the printed delivery note, every bill (the
// cancelled and the payable ones too), the draft and a second posted
// journal line, every workshop document but A-101, the finished activity,
// the historic contract and the accepted rental quote, and stock
// movements of origins 2 to 8 (entries and exits) plus one of another
// project.
void writeProjectExplorerFixture(TestDatabase &db);

} // namespace talvo::test
