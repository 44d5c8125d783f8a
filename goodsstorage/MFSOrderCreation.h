#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "platform/core/Currency.h"

// Creating a storage production order from a customer's stock: the lots
// with stock and the next process their movements record, and the new
// order's header and input lines filled from the lots chosen (each consumed
// whole).
namespace talvo {
class TfwQueryMaker;
}

namespace talvo::goodsstorage {

class TdcMFSOrdenesProduccionCab;
class TdcMFSOrdenesProduccionLin;

// One lot offered: the movement's columns and the lot's stock.
struct TMFSStockRow {
    int Cliente = 0;
    QString ProcesoSiguiente;
    QString ProcesoSiguienteDescripcion;
    QString Producto;
    QString Almacen;
    QString Partida;
    QString Envase;
    Currency Unidades; // "Stock Unidades"
    Currency Cantidad; // "Cantidad Unidades"
};

// A wizard's run query started again from its design: the design's
// sources, the user's filters, columns and order.
void MFSStartRunFromDesign(TfwQueryMaker &design, TfwQueryMaker &run);

// The stock per customer, warehouse, product, lot and package of
// `company` whose units do not net to 0 ("Inventario").
QString MFSOrderStockSubquery(int company);

// The run query of the creation wizard from its design: the movements
// right-joined to the stock (the warehouse is no join field; a lot or
// package without value matches its like), the storage products and the
// stock's customers; grouped on every column.
void MFSBuildOrderStockQuery(TfwQueryMaker &design, TfwQueryMaker &run);

// The names of the columns the query adds and the wizard reads back.
inline const QString kMFSStockUnitsColumn = QStringLiteral("StockUnidades");
inline const QString kMFSStockQuantityColumn = QStringLiteral("CantidadUnidades");

inline const QString kMFSNoProcessText = QStringLiteral("Debe Indicar el Proceso a Realizar");
inline const QString kMFSOneCustomerText = QStringLiteral("Solo es posible seleccionar procesos de un mismo cliente.");

// Fills the new order (its header being inserted) from `rows` in
// selection order: the header's date, customer and process (their field
// rules run), the description of the last row's next process when it is
// the one chosen and the first the rows record; then one input line a row,
// numbered 10000, 20000... and posted one by one (a refused line stops
// there, the lines before it stay). Stops before changing anything without
// a process or with rows of two customers.
void MFSFillNewOrder(TdcMFSOrdenesProduccionCab &header, TdcMFSOrdenesProduccionLin &lines,
    const QList<TMFSStockRow> &rows, const QString &proceso, const QDate &today);

} // namespace talvo::goodsstorage
