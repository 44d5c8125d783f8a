#pragma once

#include <QLatin1String>

#include "platform/sql/SqlSession.h"

namespace talvo {

// The wait for a counter row another session holds locked outlasted the
// statement or lock time-out: the numbering gives up with a message and
// keeps nothing.
inline bool CounterWaitTimedOut(const sql::SqlError &e)
{
    return e.sqlState() == QLatin1String("57014") || e.sqlState() == QLatin1String("55P03");
}

} // namespace talvo
