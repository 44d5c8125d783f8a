#pragma once

#include <QString>
#include <QStringList>

// Technical-sheet revisions and their text lines for the window tests.
namespace talvo::test {

class TestDatabase;

// Every revision of every product goes, with its rows.
void clearSheets(TestDatabase &db);
void writeSheetRevision(TestDatabase &db, const QString &code, int revision, int estado);
// Lines 1..count of a text group, texts "T1".."Tn".
void writeSheetTexts(TestDatabase &db, const QString &code, int revision, int group, int count);
// "position|text" of a text group, in position order.
QStringList sheetTextRows(TestDatabase &db, const QString &code, int revision, int group);

} // namespace talvo::test
