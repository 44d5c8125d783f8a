#pragma once

#include <QList>
#include <QString>

#include "platform/core/Currency.h"

// Column totals of a data set: the rules of the totals dialog without a
// screen.
namespace talvo {

namespace dataset {
class DataSet;
}

struct TfwFieldTotal {
    QString FieldName;
    QString Caption; // the field's display label
    Currency Total;
    // "#,##0.00##;; ": empty for a zero total.
    QString Text() const;
};

// The fields of the ";"-separated `fields` the data set has, in list order,
// each with the sum of its values over every row (four decimals, no other
// rounding). The data set's current row is kept; its controls do not follow
// the walk.
QList<TfwFieldTotal> ComputeFieldTotals(dataset::DataSet &dataSet, const QString &fields);

} // namespace talvo
