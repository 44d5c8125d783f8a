#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace talvo::test {

class TestDatabase;

// The workshop's catalogue and small tables as the catalogue windows and the
// punch listings read them.

// Empties the operations, their types and tariffs, the task types, the
// work-order, file and situation types, the brands and counter 42.
void clearWorkshopCatalogue(TestDatabase &db, int company = 1);

// Operations with only their code (type "MEC", one hour, the code as
// description unless given).
void writeOperationCodes(TestDatabase &db, const QStringList &codes, int company = 1);
struct FxCatalogueOperation {
    QString code;
    QString description;
};
void writeCatalogueOperations(TestDatabase &db, const QList<FxCatalogueOperation> &operations, int company = 1);
QStringList readOperationCodes(TestDatabase &db, int company = 1);

struct FxTaskTypeRow {
    QString code;
    QString description;
    int group = 0; // Grupo: 0 productive, 1 unproductive
};
void writeTaskTypeRows(TestDatabase &db, const QList<FxTaskTypeRow> &types, int company = 1);

// The company's rows of one of the workshop's small tables, "a|b|c" per row
// in `order`: `table`, `columns` and `order` are the test's constants.
QStringList readWorkshopRows(
    TestDatabase &db, const QString &table, const QString &columns, const QString &order, int company = 1);

} // namespace talvo::test
