#pragma once

#include <QString>

namespace talvo::test {

class TestDatabase;

// Builders of the customer price, discount and credit listings and of the
// quick label: discounts per product category, the categories, and
// countries with a description of their own.

// One discount of ClientesDtos; amounts as text, empty written as NULL.
struct FxCustomerDiscount {
    int company = 1;
    int customer = 1;
    QString category = QStringLiteral("CAT"); // CategoriaProducto
    QString dto1 = QStringLiteral("5");
    QString dto2 = {};
    QString dto3 = {};
};
// Writes the discount, replacing one of the same key.
void writeCustomerDiscount(TestDatabase &db, const FxCustomerDiscount &discount);
// A product category, replacing one of the same code.
void writeProductCategory(TestDatabase &db, const QString &code, const QString &description, int company = 1);
// A country of Paises with that description (empty: NULL), replacing one of the same code.
void writeNamedCountry(TestDatabase &db, const QString &code, const QString &description);
// Every row of the tables above, of ClientesPrecios and of ClientesDirEnvio removed.
void clearCustomerTerms(TestDatabase &db);

} // namespace talvo::test
