#pragma once

#include <QDate>
#include <QString>

#include "framework/data/fwRuleNotes.h"

// Invoicing a finished storage production order: the sales delivery note of
// its process (the net weight worked) and of the company products used on
// it, written in one transaction on the caller's connection.
namespace talvo {
class TfwConnection;
struct TfwContext;
namespace sales {
struct TSalesDocumentEnvironment;
}
} // namespace talvo

namespace talvo::goodsstorage {

// What the order is invoiced into.
struct TMFSDeliveryNoteRequest {
    QString Orden; // the order's Numero
    int Serie = 1; // 0 for no series
    QDate Fecha;
    // The warehouse of every line: that of the order's input line under the
    // cursor when the invoicing starts.
    QString Almacen;
};

// The delivery note of the order: header with the order's customer, centre,
// "MFS" and "OP: " + number; line 1 the order's process for its net weight
// (four decimals), line 2 blank, then one line per product to invoice (with
// its lot and expiry when it has a lot); prices and discounts from the
// customer's tariffs, stock checked for every product line with a quantity.
// Returns the note's number. Any failure undoes the whole note (a
// transaction of its own, or a savepoint within the caller's), returns an
// empty number and leaves its message in `failure` (empty after a silent
// stop, as when the user cancels a stock shortage). The order itself is left
// as it was: its state and Albaran are the caller's. `ask` puts the stock
// shortage question (none: the stock windows' own).
QString CreateDeliveryNote(TfwConnection &connection, const TfwContext &context, const TMFSDeliveryNoteRequest &request,
    QString &failure, const TfwAsk &ask = {});

// The same with a given sales environment instead of the session's
// (company, settings and rights; tests and callers that hold one).
QString CreateDeliveryNote(TfwConnection &connection, const sales::TSalesDocumentEnvironment &environment,
    const TMFSDeliveryNoteRequest &request, QString &failure, const TfwAsk &ask = {});

} // namespace talvo::goodsstorage
