#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "framework/util/fwAreaServices.h"

// The hooks of the master-data windows whose types are window types; the
// area's other hooks are in TMasterDataServices (masterdata/MasterDataServices.h).
namespace talvo {

class TkvGeneralTable;
struct TGeneralTableMember; // kvGeneralTables.h

// What a member adds to the family's window (kvGeneralTables.h).
using TGeneralTableAddition = std::function<void(TkvGeneralTable &)>;

// One addition to a general table's window and who registered it.
struct TGeneralTableAdditionEntry {
    QString window; // the window code in upper case ("GN016")
    QString source;
    TGeneralTableAddition addition;
};

struct TMasterDataWindowServices {
    // The members made outside the family (AddGeneralTableMember); each
    // replaces the family's member of its code or joins the family.
    std::vector<TGeneralTableMember> addedGeneralTableMembers;
    // The areas' RegisterArea (RegisterGeneralTableAddition): what each
    // general table's window adds, in the order registered.
    std::vector<TGeneralTableAdditionEntry> generalTableAdditions;
};

using MasterDataWindowServices = TfwAreaServices<TMasterDataWindowServices>;

} // namespace talvo
