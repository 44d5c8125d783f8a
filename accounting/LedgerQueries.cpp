#include "accounting/LedgerQueries.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"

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
        query.Close();
        query.Open();
    }
}

TfwConnection *QueryConnection(QObject *owner, TfwConnection *connection)
{
    if (connection)
        return connection;
    auto *own = new TfwConnection(owner);
    own->SetMode(1);
    return own;
}

} // namespace talvo::ledger
