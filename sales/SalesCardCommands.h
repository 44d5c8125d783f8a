#pragma once

#include <QMap>
#include <QString>

// Which commands of the quote and order cards are enabled, recomputed after
// every change of the document shown.
namespace talvo::sales {

// How the company's orders are linked to a web shop.
enum class TSalesWebLink { None, Ylos, PrestaShop };

struct TSalesCardState {
    int TipoDoc = 2; // the header component's kind: 1 quote, 2 order
    int Estado = 0; // 0 "Edición", 1 "Histórico"
    QString PresupuestoOrigen = {}; // a quote's destination order, an order's source quote
    TSalesWebLink WebLink = TSalesWebLink::None;
    bool HasECommerceId = false;
};

// The enabling of every command whose state changes, by its caption.
QMap<QString, bool> SalesCardCommandStates(const TSalesCardState &state);

} // namespace talvo::sales
