#pragma once

class QObject;

namespace talvo {

class TfwConnection;
class TfwQuery;

namespace ledger {

// Runs a prepared query again: requeried when open, closed and opened again
// when the server refuses the requery, opened when closed.
void OpenOrRequery(TfwQuery &query);

// The connection a query object works on: `connection` when given, else the
// thread's shared read connection, used for as long as `owner` lives.
TfwConnection *QueryConnection(QObject *owner, TfwConnection *connection);

} // namespace ledger
} // namespace talvo
