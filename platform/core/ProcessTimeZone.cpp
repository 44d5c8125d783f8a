/*
 * Sets TZ when it is missing, then has tzset load the zone.
 */
#include "platform/core/ProcessTimeZone.h"

#include <QtGlobal>
#include <ctime>

namespace talvo {

void SetProcessTimeZone()
{
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    qputenv("TZ", ":/etc/localtime");
    ::tzset();
}

} // namespace talvo
