#pragma once

#include <QSqlDatabase>
#include <QString>

namespace talvo::test {

class TestDatabase;

// The stored link settings (module TkvYL099, user -1) of the program's
// database.

void clearYlosSettings(TestDatabase &db);
// Every stored value (per user or module-wide) of the window `module`.
void clearStoredWindowValues(TestDatabase &db, const QString &module);
// Stores one setting's text as an installation (or an older program) would.
void writeStoredYlosSetting(TestDatabase &db, const QString &name, const QString &text);
// The stored text of one setting; null when there is no row.
QString storedYlosSetting(TestDatabase &db, const QString &name);
QString storedYlosSetting(const QSqlDatabase &db, const QString &name);
// How many stored rows hold `text` anywhere in their value.
int storedYlosRowsHolding(TestDatabase &db, const QString &text);
int storedYlosRowsHolding(const QSqlDatabase &db, const QString &text);

} // namespace talvo::test
