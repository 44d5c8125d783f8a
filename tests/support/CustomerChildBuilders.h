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

// One special price of ClientesPrecios.
struct FxCustomerPrice {
    int company = 1;
    int customer = 1;
    QString product = QStringLiteral("P001");
    QString price = QStringLiteral("10");
    QString reference = {}; // ReferenciaCliente; empty is written as NULL
};
void writeCustomerPrice(TestDatabase &db, const FxCustomerPrice &price);

// The customer's notes text; empty without a notes row.
QString readCustomerNotes(TestDatabase &db, int customer, int company = 1);
// "Tipo|Precio|Operador|created" of the customer's operation prices by
// type, created "1" when FechaCreado is set.
QStringList readCustomerOperationPrices(TestDatabase &db, int customer, int company = 1);

// Puts a delivery note (AlbaranesVentasCab) or an invoice (FacturasVentas)
// of company 1 in a project.
void setDeliveryNoteProject(TestDatabase &db, const QString &numero, const QString &project);
void setInvoiceProject(TestDatabase &db, const QString &numero, const QString &project);

} // namespace talvo::test
