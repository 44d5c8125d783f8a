#pragma once

#include <QString>
#include <functional>

#include "framework/data/fwContext.h"

// The session the point of sale's seams work for, asked at each use: the
// windows' side gives the program's session connection, context and
// company name.
namespace talvo {
class TfwConnection;
}

namespace talvo::pos {

struct TPosSession {
    std::function<TfwConnection *()> Connection = {};
    std::function<TfwContext()> Context = {};
    std::function<QString()> CompanyName = {};
};

} // namespace talvo::pos
