#pragma once

#include <QString>

namespace talvo::test {

class TestDatabase;

// What the quote and order listings read beside the sales documents: a
// product's weights and volume, and the stock of a product in a warehouse.

struct FxProductMeasures {
    QString pesoBruto = QStringLiteral("0");
    QString pesoNeto = QStringLiteral("0");
    QString volumen = QStringLiteral("0");
};
// Sets PesoBruto, PesoNeto and Volumen of an existing product.
void setProductMeasures(TestDatabase &db, const QString &product, const FxProductMeasures &measures, int company = 1);

// An entry of `units` into the warehouse (a stock movement) and the
// product's stock row there.
void writeStockEntry(
    TestDatabase &db, const QString &product, const QString &warehouse, const QString &units, int company = 1);

// `count` customers coded from 1 and aliased "C001", "C002"... (names
// "Cliente <code>"), each with one order "A<code>" of one line of `units`
// of `product` from the Central warehouse; written in one go.
struct FxOneLineOrders {
    int count = 1;
    QString product = QStringLiteral("P001");
    QString units = QStringLiteral("1");
    int company = 1;
};
void writeOneLineOrders(TestDatabase &db, const FxOneLineOrders &orders);

} // namespace talvo::test
