#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// Builders of sales promotions: a promotion with its chosen customers and
// products, counter 47 and readers of what the promotion windows write.
namespace talvo::test {

class TestDatabase;

struct FxPromotion {
    int company = 1;
    QString codigo = QStringLiteral("000001");
    QString descripcion = QStringLiteral("Promoción");
    QDate inicio = QDate(2024, 1, 1);
    QDate fin = QDate(2024, 12, 31);
    int clientes = 0;
    int tipo = 0; // price 1, no discounts nor free units
};
void writePromotion(TestDatabase &db, const FxPromotion &promotion);
void writePromotionCustomer(TestDatabase &db, const QString &codigo, int cliente, int company = 1);
void writePromotionProduct(TestDatabase &db, const QString &codigo, const QString &producto, int company = 1);

// Counter 47 (no series) in force from 2000-01-01 with its last-used
// number; replaces the company's promotion counters.
void writePromotionCounter(TestDatabase &db, const QString &lastUsed, int company = 1);
// Its last-used number ("<none>" without a counter).
QString promotionCounterLastUsed(TestDatabase &db, int company = 1);

// "Codigo|Clientes" of every promotion of the company, by code.
QStringList promotionScopes(TestDatabase &db, int company = 1);
// The customers of a promotion, by code.
QStringList promotionCustomerCodes(TestDatabase &db, const QString &codigo, int company = 1);

} // namespace talvo::test
