/*
 * Gives ledger query objects their connection and runs their prepared queries again, opening a
 * closed connection first.
 */
#include "accounting/LedgerQueries.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwLookUpList.h"

namespace talvo::ledger {

void OpenOrRequery(TfwQuery &query)
{
    if (query.DBConnection() && !query.DBConnection()->Connected())
        query.DBConnection()->Open();
    if (!query.Active()) {
        query.Open();
        return;
    }
    try {
        query.Requery();
    } catch (...) {
        // Any exception from the requery leads here; an error from the second Open goes on to the
        // caller.
        query.Close();
        query.Open();
    }
}

TfwConnection *QueryConnection(QObject *owner, TfwConnection *connection)
{
    if (connection)
        return connection;
    return (new TfwReadConnectionUse(owner))->Connection();
}

} // namespace talvo::ledger
