/*
 * Turns a not-found error into a listed incidence and a false result; any other exception still
 * reaches the caller.
 */
#include "framework/forms/core/fwSelectOrNote.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwProcessUnit.h"

namespace talvo {

bool SelectInCompanyOrNote(TfwDataComponent &dc, int company, const QVariant &key, TfwIncidenceCollection &incidences)
{
    try {
        dc.SelectByPKInCompanyOrRaise(company, key);
        return true;
    } catch (const EfwDCRecordNotFound &e) {
        // The exception's own message becomes the incidence text, so the list names what the
        // lookup reported.
        incidences.Add(e.message(), ikError);
        return false;
    }
}

} // namespace talvo
