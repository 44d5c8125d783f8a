/*
 * Keeps the window-opening hook in the framework's services and forwards calls to it.
 */
#include "framework/util/fwModuleOpener.h"

#include "framework/util/fwServices.h"

namespace talvo {

TfwModuleWindowOpener SetModuleWindowOpener(TfwModuleWindowOpener opener)
{
    return ReplaceService(&TfwServices::moduleWindowOpener, std::move(opener), "ModuleWindowOpener");
}

QVariant OpenModuleWindow(const QString &className, const QVariant &key, bool modal)
{
    // A local copy, so the opener stays alive even if it is replaced during the call.
    const TfwModuleWindowOpener opener = Service(&TfwServices::moduleWindowOpener);
    if (!opener)
        return QVariant();
    return opener(className, key, modal);
}

} // namespace talvo
