#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A shop's till ready for its first day on a company that already runs:
// the counter customer, the products on the buttons of the template
// "Default" with their stock, the cash desk with a cash and a card method
// and the accounts they post to. What the day leaves is read back as text
// rows of company 1.
namespace talvo::test {

class TestDatabase;

struct FxTillProduct {
    QString code;
    QString name;
    QString price; // without VAT
    QString stock = QStringLiteral("50");
};
struct FxTillDay {
    int customer = 900; // the counter customer, account 4300 + its code
    QString paymentMethod = QStringLiteral("CONTADO"); // one bill, due at once
    QString warehouse = QStringLiteral("Central");
    QString desk = QStringLiteral("CENTRAL");
    QString deskAccount = QStringLiteral("57000001");
    QString differencesAccount = QStringLiteral("57000002");
    QString cashMethod = QStringLiteral("EFECTIVO");
    QString cardMethod = QStringLiteral("TARJETA");
    QString cardAccount = QStringLiteral("57201001");
    QString accountingGroup = QStringLiteral("General"); // of the products
    QString vatType = QStringLiteral("Normal"); // of the products, 21 % in a new company
    // One button each, in this order, in the template's one group.
    QList<FxTillProduct> products;
};
// Adds the rows, leaving the desk and the methods the company already has
// (the accounts are then its own); the desk posts its movements.
void writeTillDay(TestDatabase &db, const FxTillDay &day);
// "Caja|Estado|NumeroCierre|FormaPago|Importe" of the desk's payment lines,
// summed by movement state, count and method.
QStringList tillDeskLines(TestDatabase &db, const QString &desk);
// "Serie|count|sum of TotalFactura|posted" of the sales invoices whose notes
// the desk collected, by series; posted is how many have their entry.
QStringList tillInvoices(TestDatabase &db, const QString &desk);
// "FormaPago|balance" of the journal lines that the entries of the desk's
// movements put on each method's account (the desk's own for cash).
QStringList tillDeskPostings(TestDatabase &db, const QString &desk);

} // namespace talvo::test
