#pragma once

#include <QString>

#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"

// The stock check of a line that takes stored goods out (an exit line, a
// production order's input): only units are checked, never the quantity;
// exactly the units in stock pass; the line's own stored units count back
// when it keeps its customer, product, warehouse, lot and package.
namespace talvo::goodsstorage {

class TkvGetStockPartida;

// What the check reads of the line about to be stored.
struct TMFSOutgoingLine {
    int Cliente = 0;
    QString Producto;
    QString Almacen;
    QString Partida;
    QString Envase; // blank: every package of the lot
    Currency Unidades;
    Currency Cantidad;
};

// "Stock Insuficiente para la Salida del Producto: " + the product code.
QString MFSStockInsuficienteText(const QString &producto);

// A refusal when the line takes more units than the lot holds; nothing for
// a line without a product or without units. `stock` remembers the line's
// stored state (SetPrevious) when an edit began.
TfwRuleNotes MFSCheckOutgoingStock(TkvGetStockPartida &stock, const TMFSOutgoingLine &line);

} // namespace talvo::goodsstorage
