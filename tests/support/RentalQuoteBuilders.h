#pragma once

#include <QString>
#include <QStringList>

namespace talvo::test {

class TestDatabase;

// Builders of what the rental quote tests add to the rental fixtures
// (tests/support/RentalBuilders.h, RentalLineBuilders.h): quote services and
// the header columns a saved quote holds, customers' invoice kind, payment
// methods, and the counters' last numbers.

// A service line of a quote, numbered after the last one.
struct FxRentalQuoteService {
    QString code = QStringLiteral("TRANS");
    QString description = QStringLiteral("Transporte");
    QString quantity = QStringLiteral("1");
    QString price = QStringLiteral("50");
};
void addRentalQuoteService(
    TestDatabase &db, const QString &number, const FxRentalQuoteService &service, int company = 1);

// The header columns a quote the card saved holds besides those
// writeRentalQuote writes: its centre, warehouse, payment method, group and
// delivery data.
struct FxRentalQuoteHeader {
    QString centre = QStringLiteral("C1");
    QString warehouse = QStringLiteral("A1");
    QString paymentMethod = QStringLiteral("CONTADO");
    QString group = QStringLiteral("GEN");
    QString deliveryName = {};
    QString deliveryNif = {};
};
void completeRentalQuote(TestDatabase &db, const QString &number, const FxRentalQuoteHeader &header, int company = 1);

// The customer's invoice kind (Clientes.TipoFra), which rental documents copy.
void setCustomerInvoiceKind(TestDatabase &db, int customer, int kind, int company = 1);

// The last number issued by a counter in a series ("" when it issued none).
QString counterLastNumber(TestDatabase &db, int code, int series, int company = 1);

} // namespace talvo::test
