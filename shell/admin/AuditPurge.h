#pragma once

#include <QDate>
#include <QString>

// The purge of old audit entries: the questions before it and the run,
// which records each purge in a locked entry first.
namespace talvo {

class TfwConnection;

// Today minus three years: the latest date purged without a second question.
QDate DefaultAuditPurgeDate(const QDate &today);
QString PurgeAccessesCaption();
QString PurgeChangesCaption();
// The first question: a line per chosen group, then the date.
QString AuditPurgeQuestion(bool accesses, bool changes, const QDate &date);
// The second question, for a date later than the default one.
QString RecentAuditPurgeQuestion(const QDate &date);
// For each chosen group: a locked entry naming it and the date, then the
// purge of its unlocked entries up to the whole of that day.
void RunAuditPurge(TfwConnection *connection, bool accesses, bool changes, const QDate &date);

} // namespace talvo
