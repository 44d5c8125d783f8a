#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// Files the program writes with business data (bank files, company exports,
// tax declarations, listings, backups) are readable by their owner only:
// each is created 0600, and a file it replaces is made 0600 before anything
// new is written into it. A file owned by someone else keeps its owner's
// mode. Every writer of such a file goes through these functions.
namespace talvo {

enum class PrivateWrite { Truncate, Append };

// Opens `fileName` for writing (emptied, or at its end) on a descriptor
// closed on exec; -1 with errno set on failure.
int openPrivateFileDescriptor(const QString &fileName, PrivateWrite mode);

// The same for a QFile of that name, opened write-only; false with the
// file's error string on failure.
bool openPrivateFile(QFile &file, PrivateWrite mode = PrivateWrite::Truncate);

// For a program or library that opens the file by its name (pg_dump, the
// spreadsheet and PDF writers): the file made 0600, created empty when it is
// missing, so that their writing keeps that mode. False with errno set.
bool preparePrivateFile(const QString &fileName);

// Replaces `fileName` with `content` as a whole: written into a new 0600
// file beside it and renamed over it, so a reader finds the old file or the
// new one. A symbolic link is followed to its target. Empty on success, else
// the system's reason.
QString writePrivateFile(const QString &fileName, const QByteArray &content);

} // namespace talvo
