#pragma once

#include <QString>
#include <array>

// Which account groups (the first digit of an account, 1 to 9) carry
// analytic information, as the company parameter keeps it: "6;7".
namespace talvo {

using TAnalyticGroups = std::array<bool, 9>; // [0] is group 1

// Ticks the groups the ";" list names (trimmed items; anything that is not
// a whole number from 1 to 9 is ignored); the others keep their value.
void SetSelectedGroups(TAnalyticGroups &groups, const QString &text);
// The ticked groups in ascending order joined by ";" (empty: none).
QString GetSelectedGroups(const TAnalyticGroups &groups);

} // namespace talvo
