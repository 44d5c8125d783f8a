#pragma once

#include <QDate>
#include <QList>
#include <QString>

// Delivery notes for the sales analyses: one note with its lines, each line
// with the figures the statistics read (units, quantities, amount,
// discounts, cost price in local currency, freight), amounts as text.
namespace talvo::test {

class TestDatabase;

struct FxAnalysisLine {
    QString producto = QStringLiteral("P1");
    QString unidades = QStringLiteral("1");
    QString cantidad = {}; // empty: the units
    QString cantAFacturar = {}; // empty: the quantity
    QString importe = QStringLiteral("10");
    QString importeDtos = QStringLiteral("0");
    QString precioCosteDL = QStringLiteral("0");
    QString costePortes = QStringLiteral("0");
};

struct FxAnalysisNote {
    int company = 1;
    QString numero = QStringLiteral("A1");
    QDate fecha = QDate(2024, 3, 5);
    int cliente = 1;
    double cotizacion = 1;
    int serie = 1;
    QString centro = QStringLiteral("Central");
    QList<FxAnalysisLine> lines = {FxAnalysisLine {}};
};

void writeAnalysisNote(TestDatabase &db, const FxAnalysisNote &note);
// The product's category (Productos.Categoria; empty: NULL).
void setProductCategory(TestDatabase &db, const QString &product, const QString &category, int company = 1);
// Deletes the company's delivery notes and their lines.
void clearSalesNotes(TestDatabase &db);

} // namespace talvo::test
