/*
 * Prepares both sides of a web order's reception: the program's masters, the link settings that
 * refer to them, and the shop's customer and orders. The parts join by fixed codes, so a change in
 * one needs the same change in the others: customer 25 and product P1 stand on both sides, and the
 * VAT types and warehouse CEN written as masters are the ones the link names. The shorter order
 * builders write the customer and leave each order's header and line to the FxShopWebOrder
 * overload.
 */
#include "tests/support/shop/WebOrderBuilders.h"

#include "ecommerce/YlosSettings.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductBuilders.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/shop/ShopBuilders.h"
#include "tests/support/shop/ShopServer.h"

namespace talvo::test {

void writeWebOrderMasters(TestDatabase &db)
{
    writeVatTypes(db,
        {{QStringLiteral("GENERAL"), QStringLiteral("21"), QStringLiteral("0")},
            {QStringLiteral("REDUCIDO"), QStringLiteral("10"), QStringLiteral("0")},
            {QStringLiteral("SUPER"), QStringLiteral("4"), QStringLiteral("0")},
            {QStringLiteral("EXENTO"), QStringLiteral("0"), QStringLiteral("0")}});
    writeWorkCentre(db, QStringLiteral("WEB"), QStringLiteral("CEN"));
    FxMasterCustomer customer;
    customer.code = 25;
    customer.name = QStringLiteral("Ana Gil");
    customer.paymentMethod = QStringLiteral("TR");
    writeCustomer(db, customer);
    writeBareProduct(db, 1, QStringLiteral("P1"), QStringLiteral("Camiseta"));
}

void matchWebOrderMasters(ecommerce::TYlosLinkSettings &link)
{
    // These names have to match the rows of writeWebOrderMasters letter by letter.
    link.TipoIVA_N = QStringLiteral("GENERAL");
    link.TipoIVA_R = QStringLiteral("REDUCIDO");
    link.TipoIVA_S = QStringLiteral("SUPER");
    link.TipoIVA_E = QStringLiteral("EXENTO");
    link.PedidosAlmacenTalvo = QStringLiteral("CEN");
}

void linkToShopWebOrders(ecommerce::TYlosLinkSettings &link, const QString &database)
{
    link.ConnectDatabase = database;
    // The host only fills the setting: the routed factory connects through the socket and does not
    // read it.
    link.ConnectHostName = QStringLiteral("tienda");
    link.ConnectUser = QLatin1String(kShopUser);
    link.ConnectPassword = QLatin1String(kShopPassword);
    matchWebOrderMasters(link);
}

QDateTime shopWebOrderChanged()
{
    return QDateTime(QDate(2024, 6, 3), QTime(11, 30));
}

void writeShopWebOrder(const QString &database)
{
    writeShopWebOrders(database, 1);
}

void writeShopWebOrders(const QString &database, int count)
{
    // Each call inserts customer 25, so more orders in the same database go through the
    // FxShopWebOrder overload, which leaves the customer alone.
    InsertShopRow(database, QStringLiteral("CLIENTES"),
        {{QStringLiteral("CODCLI"), 25}, {QStringLiteral("NOM"), QStringLiteral("Ana Gil")},
            {QStringLiteral("FORPAG"), QStringLiteral("TR")},
            {QStringLiteral("TS"), QDateTime(QDate(2024, 6, 1), QTime(9, 0))}});
    // A count of 3 gives orders 15, 16 and 17, changed at 11:30, 11:31 and 11:32 and all placed at
    // 10:00. A count of 0 leaves the customer without orders.
    for (int i = 0; i < count; ++i)
        writeShopWebOrder(
            database, FxShopWebOrder {.numped = 15 + i, .changed = shopWebOrderChanged().addSecs(60 * i)});
}

void writeShopWebOrder(const QString &database, const FxShopWebOrder &order)
{
    InsertShopRow(database, QStringLiteral("PEDCLICA"),
        {{QStringLiteral("CAN"), QStringLiteral("IN")}, {QStringLiteral("EJE"), 24},
            {QStringLiteral("NUMPED"), order.numped}, {QStringLiteral("FECPED"), order.placed},
            {QStringLiteral("CODCLI"), 25}, {QStringLiteral("TPCIVA1"), 4}, {QStringLiteral("TPCIVA2"), 10},
            {QStringLiteral("TPCIVA3"), 21}, {QStringLiteral("FORPAG"), QStringLiteral("TC")},
            {QStringLiteral("TS"), order.changed}, {QStringLiteral("ESTADO"), 0},
            {QStringLiteral("NOMBREENVIO"), QStringLiteral("Ana Gil")}, {QStringLiteral("PAISENVIO"), 724}});
    // The line joins its header by CAN, EJE and NUMPED. SUBTOT follows the units at 10 each, so
    // the default 2 units give 20, and letter N is the one matchWebOrderMasters links to GENERAL,
    // at 21.
    InsertShopRow(database, QStringLiteral("PEDCLILI"),
        {{QStringLiteral("CAN"), QStringLiteral("IN")}, {QStringLiteral("EJE"), 24},
            {QStringLiteral("NUMPED"), order.numped}, {QStringLiteral("NUMLIN"), 1},
            {QStringLiteral("CODART"), order.product}, {QStringLiteral("DESMOD"), order.description},
            {QStringLiteral("SUBTOT"), 10 * order.units}, {QStringLiteral("CANPED"), order.units},
            {QStringLiteral("TIPIVAART"), QStringLiteral("N")}});
}

QVariantMap shopWebOrder(const QString &database)
{
    // The key is fixed to number 15, the default of FxShopWebOrder; orders numbered from 16 on are
    // not read here.
    const QList<QVariantMap> rows = ShopRows(database, QStringLiteral("PEDCLICA"),
        QStringLiteral("CAN = ? AND EJE = ? AND NUMPED = ?"), {QStringLiteral("IN"), 24, 15});
    // value(0) gives an empty map on an empty list, where first() would need a row.
    return rows.value(0);
}

} // namespace talvo::test
