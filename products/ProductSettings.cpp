#include "products/ProductSettings.h"

#include "framework/data/fwRegist.h"
#include "shell/core/ProgramStart.h"

namespace talvo {

TECommerceLinkKind ECommerceLinkKind()
{
    const QString link
        = TfwApplicationRegistry(InstallationKey()).ReadString(QStringLiteral("ECommerceLink"), QString()).trimmed();
    if (link.compare(QLatin1String("Ylos"), Qt::CaseInsensitive) == 0)
        return TECommerceLinkKind::Ylos;
    if (link.compare(QLatin1String("PrestaShop"), Qt::CaseInsensitive) == 0)
        return TECommerceLinkKind::PrestaShop;
    return TECommerceLinkKind::None;
}

bool NameFromMeasuresOnF3()
{
    return TfwApplicationRegistry(InstallationKey()).ReadInteger(QStringLiteral("NameFromMeasuresOnF3"), 0) != 0;
}

} // namespace talvo
