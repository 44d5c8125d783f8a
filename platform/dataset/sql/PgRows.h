#pragma once

#include <QList>

#include "platform/dataset/core/DataSet.h"

class QSqlQuery;

namespace talvo::dataset {

// Fills `store` straight from the libpq result behind an executed QPSQL
// query: each value converted once from the server's text into its field's
// type (money exactly, as int64 ten-thousandths), the same values
// valueFromSql makes of what the query returns; a value of an uncommon
// column type is read through the query itself. Returns false, reading
// nothing, when the query has no whole libpq result (another driver, a
// forward-only query); the caller then reads through the query.
bool fetchRowsFromResult(QSqlQuery &query, RowStore &store, const QList<Field *> &fields,
    const QList<int> &fieldToColumn, int maxRecords = 0);

// Exact reading of numeric text ("-12.3400") into ten-thousandths. False
// for text it does not cover (more than four decimals, exponent, NaN, a
// value past the range of Currency).
bool parseCurrencyText(const char *text, int length, qint64 *raw);

} // namespace talvo::dataset
