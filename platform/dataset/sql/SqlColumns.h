#pragma once

#include <QVariant>

#include "platform/dataset/core/DataSet.h"

class QSqlField;
class QSqlQuery;

namespace talvo::dataset {

// The column a PostgreSQL result field describes: its platform type (int2 a
// smallint, numeric a BCD, ...), the size of text columns and its base table.
FieldDef fieldDefFromSql(const QSqlField &field);
// A value read from the driver in the canonical type of a field (money from
// the exact numeric text, never through a double).
QVariant valueFromSql(const QVariant &value, FieldType type);
// Fetches every row of an executed query into `rows`, values in field order
// (`fieldToColumn` maps each field to its column, -1 for calculated fields).
// `maxRecords` > 0 stops after that many rows.
void fetchRows(QSqlQuery &query, RowStore &store, const QList<Field *> &fields, const QList<int> &fieldToColumn,
    int maxRecords = 0);

} // namespace talvo::dataset
