#include "framework/data/fwScriptHost.h"

#include "framework/util/fwServices.h"

namespace talvo {

void SetScriptHostFactory(ScriptHostFactory factory)
{
    ReplaceService(&TfwServices::scriptHostFactory, std::move(factory), "ScriptHostFactory");
}

ScriptHostFactory GetScriptHostFactory()
{
    return Service(&TfwServices::scriptHostFactory);
}

} // namespace talvo
