#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

namespace talvo::test {

class TestDatabase;

// Builders of sales documents: a header with its lines written straight to
// the sales tables (quotes and orders to DocumentosVentas*, delivery notes to
// AlbaranesVentas*). Amounts are text ("12.5") so they reach the database
// exactly; they are written as given, nothing is calculated here.

enum class FxSalesKind { DeliveryNote, Quote, Order };

struct FxSalesHeader {
    int company = 1;
    FxSalesKind kind = FxSalesKind::DeliveryNote;
    QString numero = QStringLiteral("A000001");
    int serie = 1;
    QDate fecha = QDate(2024, 1, 15);
    int estado = 0;
    int cliente = 1;
    QString almacen = QStringLiteral("Central");
    int regimenIVA = 0;
    int decimales = 2;
    double cotizacion = 1;
    bool preciosConIVA = false;
};

struct FxSalesLine {
    int linea = 1;
    QString producto = QStringLiteral("P001"); // empty: a line without product
    QString almacen; // empty: the header's
    QString unidades = QStringLiteral("1");
    QString cantidad; // empty: the units
    QString cantAFacturar; // empty: the quantity
    QString unidadesAEnviar; // quotes and orders; empty: the units
    QString cantAEnviar; // quotes and orders; empty: the quantity
    QString precio = QStringLiteral("10");
    QString tipoIVA = QStringLiteral("GENERAL");
    QString iva = QStringLiteral("21");
    QString re = QStringLiteral("0");
    QString importe = QStringLiteral("10");
    QString importeConIVA = QStringLiteral("12.1");
    QString importeSuplidos = QStringLiteral("0");
    QString importeCoste = QStringLiteral("0");
    QString importeRecargo = QStringLiteral("0");
};

// Writes the header and its lines, replacing a document of the same key.
void writeSalesDocument(QSqlDatabase connection, const FxSalesHeader &header, const QList<FxSalesLine> &lines);
void writeSalesDocument(TestDatabase &db, const FxSalesHeader &header, const QList<FxSalesLine> &lines);

// One sales invoice header of FacturasVentas.
struct FxSalesInvoice {
    int company = 1;
    QString numero = QStringLiteral("A000001");
    int serie = 1;
    QDate fecha = QDate(2024, 1, 15);
    int cliente = 1;
    QString importeNeto = QStringLiteral("0");
    QString importeIVA = QStringLiteral("0");
    QString importeIRPF = QStringLiteral("0");
    QString importeFinan = QStringLiteral("0");
    QString importeSuplidos = QStringLiteral("0");
};
void writeSalesInvoice(TestDatabase &db, const FxSalesInvoice &invoice);

// Columns of a written document by name, values as given (money as text):
// its header when `linea` is 0, else that line. Column names must be plain
// identifiers.
void setSalesDocumentColumns(
    TestDatabase &db, FxSalesKind kind, const QString &numero, int linea, const QVariantMap &columns, int company = 1);
// A customer's credit limit (LimiteCredito), as text.
void setCustomerCreditLimit(TestDatabase &db, int code, const QString &limit, int company = 1);

// A product's stock row in a warehouse (ProductosStocks), if missing.
void writeProductStockRow(TestDatabase &db, const QString &product, const QString &warehouse, int company = 1);

} // namespace talvo::test
