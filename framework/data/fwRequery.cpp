/*
 * Refreshes a query's rows, swallowing a MessageError from Requery but letting one from either
 * Open reach the caller.
 */
#include "framework/data/fwRequery.h"

#include "framework/data/fwDBQuery.h"
#include "platform/core/MessageError.h"

namespace talvo {

void RequeryOrReopen(TfwQuery &query)
{
    if (!query.Active()) {
        query.Open();
        return;
    }
    try {
        query.Requery();
    } catch (const MessageError &) {
        query.Close();
        query.Open();
    }
}

} // namespace talvo
