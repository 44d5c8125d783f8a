#pragma once

#include <QString>
#include <QStringList>

// What a counter sale needs in a database and what it leaves there: the
// counter-sale customer paying cash, a product in stock, the company's
// point-of-sale parameters and a cash desk with its cash method; read back
// as text rows of company 1.
namespace talvo::test {

class TestDatabase;

struct FxCounterSale {
    int customer = 99; // TPVClienteContado
    int serie = 5; // SerieTPV
    QString paymentMethod = QStringLiteral("CONTADO"); // FormaPagoContado: one bill, due at once
    QString product = QStringLiteral("P001");
    QString price = QStringLiteral("10"); // without VAT (GENERAL, 21 %)
    QString desk = QStringLiteral("C1");
    QString cashMethod = QStringLiteral("EFECTIVO"); // Tipo 0
    QString unitOfMeasure = QStringLiteral("KG"); // of the product, without a quantity per unit
    QString drawer = {}; // the desk's drawer device (DispositivoCajon, CajonActivo); empty: none
    QStringList parameters = {}; // further company parameters ("Nombre=valor")
};
// The masters and company 1 with its parameters (the central warehouse
// "Central", where the product has 100 units, and the business centre
// "Central" of a session without a logged-in user), replacing rows of the same
// keys; the company settings are the caller's to reload.
void writeCounterSaleMasters(TestDatabase &db, const FxCounterSale &sale = {});
// Removes the notes, invoices, bills, counters, cash movements and the
// windows' per-user values a sale leaves.
void clearCounterSales(TestDatabase &db);
// "Numero|Serie|TotalFactura" of every sales invoice, by number.
QStringList counterSaleInvoices(TestDatabase &db);
// "Numero|Estado|NumFactura|lines" of every delivery note, by number, where
// lines is "Producto x Unidades" of its lines joined by ";".
QStringList counterSaleNotes(TestDatabase &db);
// "Caja|Documento|Importe" of every cash movement line, by movement.
QStringList counterSaleCashRows(TestDatabase &db);

} // namespace talvo::test
