#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

namespace talvo::ecommerce {
struct TYlosLinkSettings;
}

namespace talvo::test {

class TestDatabase;

// One web order of the shop that the reception turns into a sales order,
// with what it needs on both sides.

// The program's masters: the VAT types GENERAL (21), REDUCIDO (10), SUPER (4)
// and EXENTO (0), warehouse "CEN" with its work centre "WEB", customer 25
// "Ana Gil" paying by "TR" and product P1 "Camiseta". The company's
// parameters are the caller's (GrupoContableProd, GrupoContableNego,
// TipoIVA, AlmacenCentral).
void writeWebOrderMasters(TestDatabase &db);
// The link settings that go with them: the four VAT types for the shop's
// letters and the orders' warehouse "CEN".
void matchWebOrderMasters(ecommerce::TYlosLinkSettings &link);
// Those and the shop's database `database` (host "tienda", the tests' shop
// user), as the settings window stores them.
void linkToShopWebOrders(ecommerce::TYlosLinkSettings &link, const QString &database);
// The shop's side in `database`: customer 25, and order IN:24:15 of
// 3 June 2024 10:00, changed at shopWebOrderChanged(), shipped to "Ana Gil"
// in 724, paid by "TC", pending (ESTADO 0), with one line of 2 P1
// "Camiseta" for 20 at the normal VAT.
void writeShopWebOrder(const QString &database);
// The same customer and `count` such orders, numbered from 15 on and each
// changed a minute after the one before.
void writeShopWebOrders(const QString &database, int count);
QDateTime shopWebOrderChanged();
// A pending order of customer 25 in `database` (written after
// writeShopWebOrder, which gives the shop the customer): order
// IN:24:`numped` placed at `placed`, changed at `changed`, of one line of
// `units` `product` at 10 each; by default the order writeShopWebOrder
// writes.
struct FxShopWebOrder {
    int numped = 15;
    QString product = QStringLiteral("P1");
    QString description = QStringLiteral("Camiseta");
    int units = 2;
    QDateTime placed = QDateTime(QDate(2024, 6, 3), QTime(10, 0));
    QDateTime changed = shopWebOrderChanged();
};
void writeShopWebOrder(const QString &database, const FxShopWebOrder &order);
// That order's header row as the shop keeps it, every column by name
// (empty when it is not there).
QVariantMap shopWebOrder(const QString &database);
// The program's number of that order with the link's default series.
inline QString webOrderNumber(int numped = 15)
{
    return QStringLiteral("I024%1").arg(numped, 6, 10, QLatin1Char('0'));
}

} // namespace talvo::test
