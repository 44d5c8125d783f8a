#pragma once

class QObject;

namespace talvo {

class TfwConnection;
class TfwQuery;

namespace ledger {

// Runs a prepared query again: requeried when open, closed and opened again
// when the server refuses the requery, opened when closed.
void OpenOrRequery(TfwQuery &query);

// The connection a query object works on: `connection` when given, else a
// read-mode connection of its own owned by `owner`.
TfwConnection *QueryConnection(QObject *owner, TfwConnection *connection);

} // namespace ledger
} // namespace talvo
