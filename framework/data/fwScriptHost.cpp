#include "framework/data/fwScriptHost.h"

namespace talvo {

namespace {

ScriptHostFactory &factory()
{
    static ScriptHostFactory f;
    return f;
}

} // namespace

void SetScriptHostFactory(ScriptHostFactory f)
{
    factory() = std::move(f);
}

const ScriptHostFactory &GetScriptHostFactory()
{
    return factory();
}

} // namespace talvo
