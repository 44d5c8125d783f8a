#include "manufacturing/ProductionQueries.h"

#include "framework/data/fwDBQuery.h"

namespace talvo {

void RerunProductionQuery(TfwQuery &query)
{
    if (!query.Active()) {
        query.Open();
        return;
    }
    try {
        query.Requery();
    } catch (...) {
        // A statement the server dropped (a reconnection, a changed table)
        // is prepared anew by opening it again; a real fault fails there.
        query.Close();
        query.Open();
    }
}

} // namespace talvo
