#pragma once

#include <QString>

namespace talvo::test {

class TestDatabase;

// Builders of the point-of-sale receptions' rows.

// A shop: a warehouse with its shop code (CodigoTienda) and the customer
// whose point-of-sale warehouse (AlmacenTPV) it is, with its ledger account.
struct FxShop {
    int company = 1;
    int customer = 700;
    QString name = QStringLiteral("Tienda de Pruebas");
    QString warehouse = QStringLiteral("T07");
    int shopCode = 7;
    QString account = {}; // CuentaContable; empty: NULL
};
// Writes both rows, replacing rows of the same keys.
void writeShop(TestDatabase &db, const FxShop &shop);

} // namespace talvo::test
