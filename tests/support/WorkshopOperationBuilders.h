#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace talvo::test {

class TestDatabase;

// The workshop's operations catalogue as the operation lines of a document
// read it: operation types, operations, task types with the billing they
// give, the centres' tariffs and the customers' tariffs per operation type.
// Numbers travel as text ("12.5").

struct FxOperation {
    QString code = {};
    QString type = {}; // Tipo
    QString description = {};
    QString hours = QStringLiteral("1"); // UT
    QString group = {}; // GrupoContable
};
struct FxTaskType {
    QString code = {};
    int billing = 0; // Facturacion: 0 customer, 1 warranty, 2 internal
};
struct FxOperationTariff {
    QString centre = {};
    QString type = {};
    QString price = QStringLiteral("0");
    QString cost = QStringLiteral("0");
};
struct FxCustomerOperationTariff {
    int customer = 0;
    QString type = {};
    QString price = QStringLiteral("0");
    QString dto1 = QStringLiteral("0");
    QString dto2 = QStringLiteral("0");
    QString cost = QStringLiteral("0");
};
struct FxOperationCatalogue {
    int company = 1;
    QStringList types = {};
    QList<FxOperation> operations = {};
    QList<FxTaskType> taskTypes = {};
    QList<FxOperationTariff> tariffs = {};
    QList<FxCustomerOperationTariff> customerTariffs = {};
};
// Replaces the company's catalogue (all five tables) with `catalogue`.
void writeOperationCatalogue(TestDatabase &db, const FxOperationCatalogue &catalogue);
void writeOperationCatalogue(const QSqlDatabase &db, const FxOperationCatalogue &catalogue);

// The operation lines of a document as stored, by Linea:
// "Linea|Tarea|TipoTarea|Facturacion|ClienteAFacturar|Cantidad|PrecioVenta" (numbers without
// trailing zeros).
QStringList readOperationLines(TestDatabase &db, int clase, const QString &number, int company = 1);

} // namespace talvo::test
