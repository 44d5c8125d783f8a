/*
 * Reads the integer setting from the installation's registry key; any value but 0 means on.
 */
#include "products/ProductSettings.h"

#include "framework/data/fwRegist.h"
#include "shell/core/ProgramStart.h"

namespace talvo {

bool NameFromMeasuresOnF3()
{
    return TfwApplicationRegistry(InstallationKey()).ReadInteger(QStringLiteral("NameFromMeasuresOnF3"), 0) != 0;
}

} // namespace talvo
