#pragma once

#include <QString>

// Temporary files, folders and file names; reached through fwUtils.h.
namespace talvo {

// The system temporary folder, with a final "/".
QString TempFolder();
// A new, empty, uniquely named file "sbb..." in the temporary folder.
QString NewTempFileName();
// Paths on this system end folders with "/"; a final "\" of an old path text
// is taken as a separator too.
QString IncludeBackslash(const QString &path);
QString ExcludeBackslash(const QString &path);
// The characters a file name may not hold become blanks.
QString CleanFileName(const QString &text);
QString FileNameWithoutExt(const QString &path);
// A size for a message, in the larger unit that keeps it whole or nearly
// ("32 MB", "512 kB", "100 bytes").
QString FileSizeText(qint64 bytes);

} // namespace talvo
