#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace talvo::test {

class TestDatabase;

// Builders of the rows of customer-owned goods the tests share: storage
// products, tariffs, entry and exit documents with their lines, production
// orders with their inputs and results; and readers of the ledger the
// database keeps from them and of its stock summary.

// Empties every storage table (the ledger and its summary too).
void clearGoodsStorage(TestDatabase &db);

struct FxStorageProduct {
    int company = 1;
    QString code = QStringLiteral("AB");
    QString name = QStringLiteral("Aceituna");
    QString attribute = {}; // Atributo; empty: NULL
    int status = 0; // Estatus
    QString comment = {}; // Comentario
};
void writeStorageProduct(TestDatabase &db, const FxStorageProduct &product);
void writeStorageProduct(QSqlDatabase db, const FxStorageProduct &product);

struct FxStorageTariff {
    int company = 1;
    QString attribute = QStringLiteral("GRANEL");
    QString price = QStringLiteral("0.01");
    int grace = 0; // Carencia
};
void writeStorageTariff(TestDatabase &db, const FxStorageTariff &tariff);

// An entry (kind 0) or exit (kind 1) header.
struct FxStorageDocument {
    int company = 1;
    int kind = 0;
    QString number = QStringLiteral("E1");
    QString date = QStringLiteral("2026-03-02");
    int customer = 7;
    QString customerName = QStringLiteral("Cliente siete");
    QString reference = {}; // SuReferencia
    QString process = {}; // Proceso; empty: NULL
    QString processName = {};
};
void writeStorageDocument(TestDatabase &db, const FxStorageDocument &document);

// A line of an entry or exit, of a production order's input or of its
// result (which has no lot: `lot` is ignored there).
struct FxStorageLine {
    int line = 1;
    QString product = QStringLiteral("AB");
    QString warehouse = QStringLiteral("A1");
    QString lot = QStringLiteral("L1");
    QString package = QStringLiteral("CAJA");
    QString units = QStringLiteral("10");
    QString quantity = QStringLiteral("100");
    QString process = {}; // a result's next process
};
void writeStorageLine(TestDatabase &db, const FxStorageDocument &document, const FxStorageLine &line);

struct FxStorageOrder {
    int company = 1;
    QString number = QStringLiteral("OP1");
    QString date = QStringLiteral("2026-03-05");
    int customer = 7;
    QString process = QStringLiteral("LAVADO");
    QString resultLot = QStringLiteral("R1"); // Partida
    int state = 0;
};
void writeStorageOrder(TestDatabase &db, const FxStorageOrder &order);
void writeStorageOrderInput(TestDatabase &db, const FxStorageOrder &order, const FxStorageLine &line);
void writeStorageOrderResult(TestDatabase &db, const FxStorageOrder &order, const FxStorageLine &line);

// Header columns of a written order by name, values as given (figures as
// text). Column names must be plain identifiers.
void setStorageOrderColumns(TestDatabase &db, const QString &number, const QVariantMap &columns, int company = 1);

// A company product to invoice on an order (lot and expiry empty: NULL).
struct FxStorageInvoiceProduct {
    int line = 1;
    QString product = QStringLiteral("P001");
    QString description = {};
    QString lot = {}; // NumeroSerie
    QString expiry = {}; // FechaCaducidad
    QString quantity = QStringLiteral("1");
};
void writeStorageInvoiceProduct(TestDatabase &db, const FxStorageOrder &order, const FxStorageInvoiceProduct &p);

// A work period of an order.
struct FxStorageHours {
    QString date = QStringLiteral("2026-03-05");
    int from = 800; // HoraInicio
    QString hours = QStringLiteral("2"); // TotalHoras
    QString workers = QStringLiteral("1"); // NumeroOperarios
};
void writeStorageHours(TestDatabase &db, const FxStorageOrder &order, const FxStorageHours &hours);

// The storage products, "Codigo|Nombre|Atributo|Estatus|Comentario" in
// code order; the tolerance rows "Codigo|ToleranciaMin|ToleranciaMax"; the
// tariffs "Atributo|Precio|Carencia".
QStringList storageProductRows(TestDatabase &db);
QStringList storageToleranceRows(TestDatabase &db);
QStringList storageTariffRows(TestDatabase &db);

// The ledger rows, one text each "Origen/Tipo/Documento/Linea Producto
// Almacen Partida Envase Unidades", in that order.
QStringList storageMovements(TestDatabase &db);
// The net units of a customer's lot over every package and warehouse.
QString storageLotStock(TestDatabase &db, int customer, const QString &product, const QString &lot);

// The rows that differ between the ledger and the movements the committed
// lines stand for (worked out here from the tables, independently of the
// triggers), and between the stock summary and the ledger's GROUP BY; each
// "missing: ..." or "extra: ...". Empty when both agree.
QStringList storageMirrorDifferences(QSqlDatabase db);
QStringList storageSummaryDifferences(QSqlDatabase db);

// The document counters of entries (30), exits (31) and lots (33): counter
// `code` of `series` replaced, its last number `lastUsed` (empty: none).
void writeStorageCounter(TestDatabase &db, int code, int series, const QString &lastUsed = {});
// A work centre with its warehouse and series, replacing one of that code.
void writeStorageCentre(TestDatabase &db, const QString &code, const QString &warehouse, int series);
// The headers of one kind, "Numero|Serie|Centro|Estado|Cliente|Nombre" in
// number order; the lines of one document "Linea|Producto|Almacen|Partida|
// Envase|Unidades|Cantidad" in line order.
QStringList storageDocumentRows(TestDatabase &db, int kind);
QStringList storageDocumentLineRows(TestDatabase &db, int kind, const QString &number);
void setStorageDocumentState(TestDatabase &db, int kind, const QString &number, int state);

// A storage period of a lot (MFSHistoricoPermanencia); an empty delivery
// note is written as NULL.
struct FxStoragePeriod {
    int company = 1;
    int customer = 7;
    QString warehouse = QStringLiteral("CEN");
    QString product = QStringLiteral("AB");
    QString lot = QStringLiteral("L1");
    QString package = QStringLiteral("CAJA");
    QString from = QStringLiteral("2026-03-01");
    QString to = QStringLiteral("2026-03-05");
    QString days = QStringLiteral("4");
    QString deliveryNote = {}; // Albaran
    bool emptyNote = false; // Albaran '' instead of NULL
    QString units = QStringLiteral("1");
    QString quantity = QStringLiteral("10");
    QString price = QStringLiteral("0.01");
    QString amount = QStringLiteral("0.4"); // Importe
};
void writeStoragePeriod(TestDatabase &db, const FxStoragePeriod &period);
void writeStoragePeriod(QSqlDatabase db, const FxStoragePeriod &period);
// "Cliente|Producto|Partida|DesdeFecha|Albaran" of every period in key
// order, the date as YYYY-MM-DD and NULL as "-".
QStringList storagePeriodNotes(TestDatabase &db);
QStringList storagePeriodNotes(QSqlDatabase db);
// The storage periods, one text each "Cliente|Almacen|Producto|Partida|
// Envase|DesdeFecha|HastaFecha|Dias|DiasCarencia|Precio|Importe|Comentario"
// (dates as yyyy-mm-dd), by lot and start.
QStringList storagePeriodRows(TestDatabase &db);
// Every storage period written is refused by the database until lifted.
void refuseStoragePeriods(TestDatabase &db);
void liftStoragePeriodRefusal(TestDatabase &db);

// The description of an entry or exit line, set after it is written; the
// state (Estado) of an entry or exit header, -1 when there is none.
void setStorageLineDescription(
    TestDatabase &db, const FxStorageDocument &document, int line, const QString &description);
int storageDocumentState(TestDatabase &db, int kind, const QString &number);

// A sample-control row (AnalisisMuestrasCab) taken from a document of
// `origin` (1: a storage entry) numbered `document` (empty: none yet).
void writeStorageSample(TestDatabase &db, int number, int origin, const QString &document);
// The document number a sample names ("" for none).
QString storageSampleDocument(TestDatabase &db, int number);

} // namespace talvo::test
