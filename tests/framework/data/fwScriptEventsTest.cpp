#include <gtest/gtest.h>

#include "framework/data/fwScriptEvents.h"
#include "platform/dataset/core/DataSet.h"

using namespace talvo;
using dataset::DataSetEvent;

// The data set and the customer scripts share the numbers but not slot 10:
// the data set's OnCalcFields runs no script, and the script stored under 10
// is the data-change one.
TEST(ScriptEvents, DataSetEventsMapToTheirScriptSlots)
{
    for (int code = 0; code < dataset::DataSetEventCount; ++code) {
        const DataSetEvent event = DataSetEvent(code);
        const std::optional<TfwScriptEvent> slot = ScriptEventOf(event);
        if (event == DataSetEvent::OnCalcFields) {
            EXPECT_FALSE(slot.has_value());
            continue;
        }
        ASSERT_TRUE(slot.has_value()) << code;
        EXPECT_EQ(int(*slot), code);
    }
    EXPECT_EQ(ScriptEventFromCode(10), TfwScriptEvent::OnDataChange);
    EXPECT_FALSE(ScriptEventFromCode(-1).has_value());
    EXPECT_FALSE(ScriptEventFromCode(ScriptEventCount).has_value());
}

TEST(ScriptEvents, NamesInErrorMessages)
{
    const std::pair<TfwScriptEvent, const char *> cases[] = {
        {TfwScriptEvent::BeforeEdit, "BeforeEdit"},
        {TfwScriptEvent::AfterCancel, "AfterCancel"},
        {TfwScriptEvent::OnDataChange, "OnDataChange"},
        {TfwScriptEvent::OnNewRecord, "OnNewRecord"},
        {TfwScriptEvent::AfterOpen, "AfterOpen"},
    };
    for (const auto &[event, name] : cases)
        EXPECT_EQ(ScriptEventName(event), QString::fromLatin1(name));
}
