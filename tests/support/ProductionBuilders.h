#pragma once

#include <QList>
#include <QString>

namespace talvo::test {

class TestDatabase;

// Builders of the production rows the manufacturing tests share: kits and
// order headers. A warehouse is MasterDataBuilders' writeWarehouse.

// One line of a kit's definition (ProductosConjuntos).
struct FxKitComponent {
    QString element;
    QString quantity = QStringLiteral("1");
};
// A kit product and its definition.
struct FxProductionKit {
    int company = 1;
    QString code = QStringLiteral("KIT");
    QString name = QStringLiteral("Conjunto");
    QList<FxKitComponent> components = {};
};
// Writes the kit, each component not yet there as a bare product named after
// its code, and the definition lines 10000, 20000, ... in the order given.
void writeProductionKit(TestDatabase &db, const FxProductionKit &kit);

// An order header as a new order starts: series 1, kind 0 (normal), state 0
// (planned) and task type "P".
struct FxProductionOrder {
    int company = 1;
    QString number = QStringLiteral("OP0001");
    QString kit = QStringLiteral("KIT");
    QString warehouse = QStringLiteral("Central");
    QString quantity = QStringLiteral("1");
    QString date = QStringLiteral("2026-03-02");
    int state = 0;
};
void writeProductionOrder(TestDatabase &db, const FxProductionOrder &order);

// Removes the production orders of every company; their lines, pallets,
// incidences and hours go with them.
void clearProductionOrders(TestDatabase &db);

} // namespace talvo::test
