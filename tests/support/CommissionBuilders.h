#pragma once

#include <QString>
#include <QStringList>

// Builders of the commission side: agents, commission groups and rows of
// the commission table, and the commission rows of a sales invoice.
namespace talvo::test {

class TestDatabase;

struct FxSalesAgent {
    int company = 1;
    QString codigo = QStringLiteral("V1");
    QString nombre = QStringLiteral("Vendedor Uno");
    QString grupo = {};
};
void writeSalesAgent(TestDatabase &db, const FxSalesAgent &agent);

void writeCommissionGroup(TestDatabase &db, const QString &codigo, const QString &descripcion, int company = 1);

// A row of the commission table; factors as text (empty: NULL).
struct FxCommissionRate {
    int company = 1;
    QString grupo = QStringLiteral("G1");
    QString categoria = QStringLiteral("CAT");
    QString comision = QStringLiteral("5");
};
void writeCommissionRate(TestDatabase &db, const FxCommissionRate &rate);

// One commission row of a sales invoice (FacturasVentasComi).
struct FxInvoiceCommission {
    int company = 1;
    QString numero = QStringLiteral("A000001");
    int linea = 1;
    QString vendedor = QStringLiteral("V1");
    QString base = QStringLiteral("100");
    QString porcComision = QStringLiteral("5");
    QString importeComision = QStringLiteral("5");
    int pendiente = 1;
};
void writeInvoiceCommission(TestDatabase &db, const FxInvoiceCommission &row);

// Every commission row of the company, "Numero|Linea|Vendedor|Base|%|Importe|Pendiente", by key.
QStringList invoiceCommissionRows(TestDatabase &db, int company = 1);

} // namespace talvo::test
