#pragma once

#include <QDate>
#include <QString>

#include "tests/support/TestDatabase.h"

// Production rows written straight into a test database.
namespace talvo::test {

// ---- kits, orders and their lines for the explosion and the order's processes

// A product a kit or an order names: "Nombre " + code, type "TIPO " + code,
// base unit "UD".
struct FxProductionProduct {
    QString code = {};
    bool restricted = false; // AccesoRestringido
    int variantDimensions = 0; // DimVariantes
    int company = 1;
};
void writeProductionProduct(TestDatabase &db, const FxProductionProduct &product);

// A line of a kit's definition (ProductosConjuntos).
struct FxKitLine {
    QString kit = {};
    int line = 1;
    QString element = {};
    double quantity = 1;
    int explode = 0;
    bool restricted = false;
    int print = 1;
    QString unit = {};
    int company = 1;
};
void writeKitLine(TestDatabase &db, const FxKitLine &line);

// An order header, planned unless told.
struct FxProductionOrder {
    QString numero = {};
    QString kit = {}; // CodConjunto; empty: none
    QString quantity = QStringLiteral("10"); // Cantidad and Unidades
    QString warehouse = QStringLiteral("Central"); // AlmacenProduccion
    int state = 0; // Estado
    int kind = 0; // Tipo
    QDate date = QDate(2026, 3, 2); // Fecha
    QString lot = {}; // Lote
    int company = 1;
};
void writeProductionOrder(TestDatabase &db, const FxProductionOrder &order);

// A row of an order's own copy of its kit.
struct FxOrderComponent {
    int line = 1; // LineaComponente
    QString product = {};
    double quantity = 1;
    int explode = 0;
    bool restricted = false;
    int print = 1;
    QString description = {};
    QString unit = {};
    double minutes = 0;
};
void writeOrderComponent(TestDatabase &db, const QString &numero, const FxOrderComponent &component, int company = 1);

// One line of a machine plan naming the order (TipoLinea 1), with its plan header.
void writeMachinePlanLine(TestDatabase &db, int plan, const QString &numero, int company = 1);

} // namespace talvo::test
