#pragma once

#include <QString>

// Multi-line texts kept in one-line columns (an invoice's description of its
// operation); implemented with the other text helpers in fwUtilsTexts.cpp.
namespace talvo {

// The lines of `text` on one line, separated by "; " (no trailing one); a
// result of `size` characters or more is cut to `size` - 3 plus "...".
QString JoinTextLines(const QString &text, int size);

} // namespace talvo
