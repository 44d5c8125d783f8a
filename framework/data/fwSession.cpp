#include "framework/data/fwSession.h"

#include "framework/data/fwRegist.h"

namespace talvo {

QString InstallationDefaultDBPassword(const QString &installationKey)
{
    return TfwApplicationRegistry(installationKey).ReadString(QStringLiteral("DefaultDBPassword"), QString());
}

} // namespace talvo
