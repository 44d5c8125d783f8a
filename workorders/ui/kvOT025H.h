#pragma once

#include "workorders/ui/kvOT025.h"

// The work-order history as the cards open it, with the file's filters
// preset by the opener.
namespace talvo::workorders {

class TkvOT025H : public TkvOT025 {
    Q_OBJECT
public:
    using TkvOT025::TkvOT025;
};

} // namespace talvo::workorders
