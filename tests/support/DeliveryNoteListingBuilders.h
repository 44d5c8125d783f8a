#pragma once

#include <QDate>
#include <QString>

// What the delivery-note listings read beyond the notes themselves: the
// manual cost of a product's lot.
namespace talvo::test {

class TestDatabase;

// One row of ProductosLotesCostesManuales (active), the cost as text.
struct FxManualLotCost {
    int company = 1;
    QString producto = QStringLiteral("P001");
    QString lote = QStringLiteral("L1");
    QDate caducidad = QDate(2025, 6, 30);
    QString coste = QStringLiteral("0.5");
};
void writeManualLotCost(TestDatabase &db, const FxManualLotCost &cost);

} // namespace talvo::test
