#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include "masterdata/CounterCodes.h"
#include "platform/core/Currency.h"

// Numbers of stock journals and transfers, and a product's ledger: what the
// stock cards and the ledger window rely on without a screen.
namespace talvo {

class TfwConnection;

// Counter codes of the stock documents: journal 0 (entries and exits) 13,
// journal 1 (regularisations) 14, transfers 15.
int StockJournalCounterCode(int codDiario);
constexpr int StockTransferCounterCode = ccMovimientoTraspaso;

// The counters issue texts ("A000001": a series letter and six digits) while
// the documents' numbers are integers. A series letter becomes the millions
// (A000001 is 1000001, B000001 2000001) so that numbers of different series
// never meet in the same journal; a number without a letter stays as it is.
// A text the integer cannot hold (a series number past six digits, no
// digits) raises EfwException.
int StockDocumentNumber(const QString &counterText);
// The number as the counters write it: 1000001 is "A000001", 57 "57".
QString StockDocumentNumberText(int numero);

// One movement of a product's ledger with the stock after it.
struct TStockLedgerRow {
    QDateTime Fecha;
    int Numero = 0;
    int Origen = 0;
    QString Documento;
    int Tipo = 0;
    QString Almacen;
    QString NumeroSerie;
    QDateTime FechaCaducidad;
    QString Descripcion;
    Currency Unidades; // as stored, positive for entries and exits alike
    Currency PrecioNeto;
    Currency Stock; // the running stock after this movement
};

// What the ledger shows: a product in a warehouse, optionally one batch
// (empty: every batch) and one expiry date (null: any).
struct TStockLedgerKey {
    QString Producto;
    QString Almacen;
    QString Lote;
    QDate FechaCaducidad;

    // [product, warehouse] or [product, warehouse, batch, expiry]; a plain
    // value is the product alone. An expiry that is 0, null or not a date
    // means none.
    static TStockLedgerKey FromVariant(const QVariant &key);
};

// The movements of the key in the company, by date and then movement number,
// each with the running stock (entries add, exits subtract).
QList<TStockLedgerRow> ReadStockLedger(TfwConnection &connection, int company, const TStockLedgerKey &key);

// The origin names of movements: 0 "Ent/Sal", 1 "Regulariz", 2 "Traspaso",
// 3 "Producción", 4 "Compra", 5 "Venta", 8 "OT"; empty for any other.
QString StockOriginName(int origen);

} // namespace talvo
