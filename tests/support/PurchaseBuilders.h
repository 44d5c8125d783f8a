#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace talvo::test {

class TestDatabase;

// Builders of purchase documents and of the product rows the purchase
// operations read, written straight to their tables. Amounts are text
// ("12.5") so they reach the database exactly; nothing is calculated here.

enum class FxPurchaseKind { DeliveryNote, Quote, Order };

struct FxPurchaseHeader {
    int company = 1;
    FxPurchaseKind kind = FxPurchaseKind::DeliveryNote;
    QString numero = QStringLiteral("C000001");
    QDate fecha = QDate(2024, 1, 15);
    int estado = 0;
    int proveedor = 1;
    double cotizacion = 1;
    QString nombre = {}; // ComNombre; null when empty
    QString provAlbaran = {}; // the supplier's note number (delivery notes)
};

struct FxPurchaseLine {
    int linea = 1;
    QString producto = QStringLiteral("P001"); // empty: a line without product
    QString almacen = QStringLiteral("Central");
    QString unidades = QStringLiteral("1");
    QString precio = QStringLiteral("10");
    QString iva = QStringLiteral("21");
    QString importe = QStringLiteral("10");
    QString dtoLinea1 = QStringLiteral("0");
    QString dtoLinea2 = QStringLiteral("0");
    QString dtoCantidad = QStringLiteral("0");
    QString dtoProveedor = QStringLiteral("0");
    QString importeDtos = QStringLiteral("0");
};

// Writes the header and its lines (a document of the same key goes first,
// with its lines).
void writePurchaseDocument(TestDatabase &db, const FxPurchaseHeader &header, const QList<FxPurchaseLine> &lines);

// A purchase invoice (FacturasCompras), replacing one of the same number.
struct FxPurchaseInvoice {
    int company = 1;
    QString numero = QStringLiteral("FC000001");
    QDate fechaFra = QDate(2024, 1, 31);
    int estado = 1;
    int proveedor = 1;
    QString nombre = QStringLiteral("Proveedor de Pruebas");
    QString fraProveedor = {}; // the supplier's invoice number
    QString totalFactura = QStringLiteral("0");
};
void writePurchaseInvoice(TestDatabase &db, const FxPurchaseInvoice &invoice);

// A product as the purchase operations read it (accounting group MERC, VAT
// type EXENTO).
struct FxPurchaseProduct {
    int company = 1;
    QString codigo = QStringLiteral("P001");
    int proveedorHabitual = 0; // PreveedorHabitual
    int proveedorUltimo = 0;
    QString referencia = {};
    QString costeEstandard = QStringLiteral("0"); // TCCosteEstandard
    QString dto1 = QStringLiteral("0");
    QString dto2 = QStringLiteral("0");
    QString ultimoCoste = QStringLiteral("0");
    int dimVariantes = 0;
    int baseCalculo = 0; // TVBaseCalculo: 0 none, 1 standard, 2 net, 3 last cost
    QString margen = QStringLiteral("0"); // TVMargen
    QString tarifaVenta = QStringLiteral("0"); // TVTarifaVenta
};
void writePurchaseProduct(TestDatabase &db, const FxPurchaseProduct &product);

// A supplier's purchase tariff row of a product.
struct FxSupplierTariff {
    int company = 1;
    QString producto = QStringLiteral("P001");
    int proveedor = 1;
    QString cantMinima = QStringLiteral("0");
    QString precio = QStringLiteral("0");
    QString dto1 = QStringLiteral("0");
    QString dto2 = QStringLiteral("0");
    QString referencia = {};
    QString unidadMedida = {};
    QDate fecha = {}; // FechaActualizacion; null when not given
};
void writeSupplierTariff(TestDatabase &db, const FxSupplierTariff &tariff);

// "price|dto1|dto2|reference|unit|date" of the tariff row, empty when none.
QString supplierTariffRow(TestDatabase &db, int company, const QString &product, int supplier);
// "last supplier|usual supplier|reference|standard cost|sales tariff" of the product.
QString purchaseProductRow(TestDatabase &db, int company, const QString &product);

} // namespace talvo::test
