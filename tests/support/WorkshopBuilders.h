#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace talvo::test {

class TestDatabase;

// Builders of the workshop's rows: a vehicle or machine file, an operator
// (an employee in that role), a document of any class with its operation and
// product lines, loadings of stock into product lines, delivery-note links
// and punches. Numbers travel as text ("12.5"), empty text as NULL.

struct FxWorkshopFile {
    int company = 1;
    QString id = QStringLiteral("F-1");
    int customer = 0; // Cliente; 0: none
    QString description = QStringLiteral("Furgoneta");
    QString registration = {}; // Matricula
    QString type = QStringLiteral("TUR"); // Tipo
    QString brand = {}; // Marca
    QString model = {}; // Modelo
    QString colour = {}; // Color
    int blocked = 0; // Bloqueado
    int status = 0; // Estatus: 1 "Baja"
    QString notice = {}; // MensajeAviso
    QString salePrice = {}; // PrecioVenta
};
void writeWorkshopFile(TestDatabase &db, const FxWorkshopFile &file);

// An operator: the employee (active unless `status`) and its OTOperarios
// row; `adviser` writes an OTAsesores row as well.
struct FxWorkshopOperator {
    int company = 1;
    int employee = 1;
    QString alias = QStringLiteral("Ana");
    int status = 0; // RHEmpleados.Estatus
    bool adviser = false;
};
void writeWorkshopOperator(TestDatabase &db, const FxWorkshopOperator &op);
// The operator's stored punch-clock password (empty when none).
QString readWorkshopOperatorPassword(TestDatabase &db, int employee, int company = 1);

struct FxWorkOrderLine {
    int kind = 0; // TipoLinea: 0 operation, 1 product
    int line = 1;
    QString code = {};
    QString description = {};
    QString quantity = QStringLiteral("1"); // Cantidad
    QString toInvoice = {}; // CantAFacturar; empty: the quantity
    QString price = QStringLiteral("0"); // PrecioVenta
    QString cost = QStringLiteral("0"); // PrecioCosteDL
    QString manualCost = QStringLiteral("0"); // PrecioCosteManualDL
    QString amount = {}; // Importe; empty: toInvoice x price
    QString outlays = QStringLiteral("0"); // ImporteSuplidos
    QString withVat = {}; // ImporteConIVA; empty: the amount
    QString warehouse = {}; // Almacen
    int task = 0; // Tarea; 0: none
    int invoiceTo = 0; // ClienteAFacturar; 0: none
    QString toLoad = {}; // CantidadACargar; empty: none
    QString units = {}; // Unidades; empty: none
};
struct FxWorkOrder {
    int company = 1;
    int clase = 2;
    QString number = QStringLiteral("OT-1");
    int state = 0; // Estado
    int customer = 100; // VenCliente
    QString date = QStringLiteral("2026-03-02");
    QString rate = QStringLiteral("1"); // Cotizacion
    QString project = {}; // Proyecto
    QString file = {}; // Expediente
    QString description = {};
    QString warehouse = QStringLiteral("Central");
    int invoiceTo = 0; // FraCliente; 0: none
    QList<FxWorkOrderLine> lines = {};
};
void writeWorkOrder(TestDatabase &db, const FxWorkOrder &order);
void writeWorkOrderLine(TestDatabase &db, const FxWorkOrder &order, const FxWorkOrderLine &line);
// The same on a connection of the caller's (a walk's program database).
void writeWorkOrder(const QSqlDatabase &db, const FxWorkOrder &order);
void writeWorkOrderLine(const QSqlDatabase &db, const FxWorkOrder &order, const FxWorkOrderLine &line);

// A loading of a product line; its stock exit follows from the table's
// trigger.
struct FxLoading {
    int company = 1;
    int clase = 2;
    QString number = QStringLiteral("OT-1");
    int line = 1;
    QString at = QStringLiteral("2026-03-03 10:00:00"); // Fecha
    QString warehouse = QStringLiteral("Central");
    QString units = QStringLiteral("1");
    QString quantity = QStringLiteral("1");
    QString cost = QStringLiteral("0"); // PrecioCosteDL
    QString lot = {}; // NumeroSerie
};
void writeLoading(TestDatabase &db, const FxLoading &loading);
// Sets the units and quantity of a loading written before.
void changeLoading(TestDatabase &db, const FxLoading &loading, const QString &units, const QString &quantity);
void deleteLoading(TestDatabase &db, const FxLoading &loading);
// The stock exits the loadings must have, in StockMirrorColumns' order.
QString loadingMovementsMirror();

// "Linea|Cantidad|CantidadACargar" of each product line of a work order,
// by line, and "Linea|Cantidad|Unidades" of its loadings, by line and time.
QStringList readWorkOrderProductLines(TestDatabase &db, const QString &number, int company = 1);
QStringList readWorkOrderLoadings(TestDatabase &db, const QString &number, int company = 1);
// A product's barcode (CodBarras) and its habitual and last suppliers.
void setWorkshopProductExtras(
    TestDatabase &db, const QString &product, const QString &barcode, int habitual = 0, int last = 0, int company = 1);
// Purchase orders (DocumentosComprasCab, TipoDoc 2) as "Numero|ComProveedor",
// by number.
QStringList readWorkshopPurchaseOrders(TestDatabase &db, int company = 1);
// Makes every purchase-order line insert fail (the appender's second write),
// or lets them pass again.
void failPurchaseLineInserts(TestDatabase &db, bool fail);

void writeWorkOrderNoteLink(TestDatabase &db, const FxWorkOrder &order, const QString &note);
// A sales delivery note's header, as far as its links show it.
void writeWorkshopDeliveryNote(
    TestDatabase &db, const QString &number, const QString &customerName, int state, int company = 1);

struct FxWorkshopPunch {
    int company = 1;
    int employee = 1;
    QString start = QStringLiteral("2026-03-02 08:00:00");
    QString end = {}; // empty: open
    QString order = {}; // OT
    int task = 0; // Tarea; 0: none
    QString taskType = {}; // TipoTarea
    QString hours = {}; // Horas
};
void writeWorkshopPunch(TestDatabase &db, const FxWorkshopPunch &punch);

// What a document holds now: its lines ("kind/line"), its delivery-note
// links and its header (1 when there, else 0).
QStringList readWorkOrderLines(TestDatabase &db, int clase, const QString &number, int company = 1);
QStringList readWorkOrderNoteLinks(TestDatabase &db, int clase, const QString &number, int company = 1);
int countWorkOrderHeaders(TestDatabase &db, int clase, const QString &number, int company = 1);
// The group-by VistaOT_Clientes must equal.
QString workOrderCustomerSummaryGroupBy();
// Removes every workshop document, link, loading, punch, file and operator.
void clearWorkshop(TestDatabase &db);

} // namespace talvo::test
