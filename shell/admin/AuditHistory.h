#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "framework/forms/data/fwMemData.h"

// The change history of one record, or of the set of records it belongs to
// (the lines of one document), read from the audit log.
namespace talvo {

class TfwConnection;
class TfwDataComponent;

// The rows the history window shows.
class TdcAuditoriaDataComponent : public TfwMemoryDataComponent {
    Q_OBJECT
public:
    using TfwMemoryDataComponent::TfwMemoryDataComponent;

protected:
    void CreateFields() override;
};

// "Hoy", "Ayer", else the whole days between the entry's day and today + " dias".
QString AuditPeriodText(const QDate &entryDay, const QDate &today);

// What one history shows: the stored key it looks for (the whole key, or the
// leading values of a record set: `recordSet` only when the key has several
// values) and the window caption.
struct TAuditHistoryKey {
    QString keyText;
    QString caption;
    bool recordSet = false;
};
TAuditHistoryKey AuditHistoryKey(const QStringList &keyValues, const QString &tableCaption, bool recordSet);
// A key text taken literally by LIKE ... ESCAPE '!'.
QString EscapeLikeText(const QString &text);

// The key values of the component's current row, as the audit stores them.
QStringList CurrentKeyValues(TfwDataComponent *component);

// Empties `rows` and fills them with the entries of the table's history
// (`company` 0: not a per-company table), newest first, on `connection`.
void LoadAuditHistory(TdcAuditoriaDataComponent *rows, TfwConnection *connection, const QString &tableName, int company,
    const TAuditHistoryKey &key, const QDate &today);

QString AuditNotActiveText();

// The day the history counts from: the system's date unless tests set one (null: system).
QDate AuditHistoryToday();
void SetAuditHistoryToday(const QDate &day);

} // namespace talvo
