#include "framework/data/fwScriptEvents.h"

#include "platform/dataset/core/DataSet.h"

namespace talvo {

std::optional<TfwScriptEvent> ScriptEventOf(dataset::DataSetEvent event)
{
    if (event == dataset::DataSetEvent::OnCalcFields)
        return std::nullopt;
    // Every other event keeps its number.
    return ScriptEventFromCode(int(event));
}

std::optional<TfwScriptEvent> ScriptEventFromCode(int code)
{
    if (code < 0 || code >= ScriptEventCount)
        return std::nullopt;
    return TfwScriptEvent(code);
}

QString ScriptEventName(TfwScriptEvent event)
{
    static const char *const names[ScriptEventCount] = {"BeforeEdit", "AfterEdit", "BeforeInsert", "AfterInsert",
        "BeforeDelete", "AfterDelete", "BeforePost", "AfterPost", "BeforeCancel", "AfterCancel", "OnDataChange",
        "OnNewRecord", "BeforeScroll", "AfterScroll", "BeforeOpen", "AfterOpen"};
    return QString::fromLatin1(names[int(event)]);
}

} // namespace talvo
