/*
 * Makes a shop out of a warehouse row and a customer row, which the master data builders write
 * first and two UPDATE statements then complete and link.
 */
#include "tests/support/PosBuilders.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "tests/support/MasterDataBuilders.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

void writeShop(TestDatabase &db, const FxShop &shop)
{
    writeWarehouse(db, {.company = shop.company, .code = shop.warehouse, .name = shop.name});
    writeCustomer(db, {.company = shop.company, .code = shop.customer, .name = shop.name, .account = shop.account});
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("UPDATE Almacenes SET CodigoTienda = ? WHERE Empresa = ? AND Codigo = ?"));
    q.addBindValue(shop.shopCode);
    q.addBindValue(shop.company);
    q.addBindValue(shop.warehouse);
    // A failed statement marks the test as failed but does not stop it, so the second UPDATE still
    // runs. An UPDATE that matches no row is not an error.
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
    q.prepare(QStringLiteral("UPDATE Clientes SET AlmacenTPV = ? WHERE Empresa = ? AND Codigo = ?"));
    q.addBindValue(shop.warehouse);
    q.addBindValue(shop.company);
    q.addBindValue(shop.customer);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
}

} // namespace talvo::test
