#pragma once

#include <QString>

#include "framework/data/fwExceptions.h"

namespace talvo::test {

// What posting a component's row raises, a refusal of either kind (a field
// error or a stop) or a silent abort ("(abort)"); empty when the row was
// written. After a refusal the row is cancelled.
template<class T> QString postRefusal(T &dc)
{
    try {
        dc.Post();
    } catch (const EAbort &) {
        dc.Cancel();
        return QStringLiteral("(abort)");
    } catch (const EfwDCError &e) {
        dc.Cancel();
        return e.message();
    } catch (const EStop &e) {
        dc.Cancel();
        return e.message();
    }
    return QString();
}

} // namespace talvo::test
