#pragma once

#include <QString>
#include <optional>

namespace talvo {

namespace dataset {
enum class DataSetEvent : quint8;
}

// The slots of a table's customer scripts, as _CustomerDCEvents numbers them.
// They follow the data set's events except slot 10: there the data set has
// OnCalcFields, while the script of slot 10 is "OnDataChange", run once per
// changed data field from the data-change notice.
enum class TfwScriptEvent : quint8 {
    BeforeEdit = 0,
    AfterEdit = 1,
    BeforeInsert = 2,
    AfterInsert = 3,
    BeforeDelete = 4,
    AfterDelete = 5,
    BeforePost = 6,
    AfterPost = 7,
    BeforeCancel = 8,
    AfterCancel = 9,
    OnDataChange = 10,
    OnNewRecord = 11,
    BeforeScroll = 12,
    AfterScroll = 13,
    BeforeOpen = 14,
    AfterOpen = 15,
};
constexpr int ScriptEventCount = 16;

// The script a data-set event runs; none for OnCalcFields, whose slot belongs
// to the data-change script.
std::optional<TfwScriptEvent> ScriptEventOf(dataset::DataSetEvent event);
// The slot of a stored event number; none outside 0..15.
std::optional<TfwScriptEvent> ScriptEventFromCode(int code);
// "BeforeEdit" ... "OnDataChange" ... "AfterOpen": the name error messages give.
QString ScriptEventName(TfwScriptEvent event);

} // namespace talvo
