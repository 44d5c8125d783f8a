#pragma once

#include <QString>
#include <QStringList>

namespace talvo::test {

class TestDatabase;

// Builders and readers of a customer's child rows (contacts, links, special
// prices, discounts, operation prices, categories) for the customer
// sub-window tests.

// One contact of ClientesContactos; counter 0 lets the database number it.
struct FxCustomerContact {
    int company = 1;
    int customer = 1;
    int counter = 0;
    QString name = QStringLiteral("Contacto");
};
void writeCustomerContact(TestDatabase &db, const FxCustomerContact &contact);
// "Contador|Nombre" of the customer's contacts by counter.
QStringList readCustomerContacts(TestDatabase &db, int customer, int company = 1);

// Whether Clientes holds the customer.
bool customerExists(TestDatabase &db, int code, int company = 1);

} // namespace talvo::test
