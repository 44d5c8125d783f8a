#pragma once

#include <QString>

// Rules of the long-text windows that a test reaches without a screen.
namespace talvo {

// Whether a text holds a line break (CR LF, or a lone LF or CR).
bool HasLineBreak(const QString &text);

// The text a long-text window stores after a change: line breaks at the
// start removed, then those at the end, then trailing blanks (spaces and
// tabs). A line break is CR LF; a lone LF or CR counts as one too, since
// texts pasted from other programs carry them.
QString CleanLongText(const QString &text);

// A memo's text (LF line breaks) in the stored form: CR LF line breaks,
// as every other program reading these columns writes them.
QString MemoTextToStored(const QString &text);
// A stored text as a memo shows it: every CR LF or lone CR becomes LF.
QString StoredTextToMemo(const QString &text);

} // namespace talvo
