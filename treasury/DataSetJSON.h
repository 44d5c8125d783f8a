#pragma once

#include <QString>

// A data set as JSON text and back: the form in which the financial
// planning keeps the user's periodic payments as one per-user text.
namespace talvo {

namespace dataset {
class DataSet;
}

// {  "DataSet": [    {      "Field": "value",...    }    ,    {...}  ]}
// on one line, every value a JSON string: plain text for numbers (enumerated
// small integers as their number), "yyyy-mm-dd hh:nn:ss" for dates, "" for
// null. Empty text for no data set. The record position is left on the first
// record.
QString DataSetToJSON(dataset::DataSet *dataSet);

// Appends the records of `text` (as written above) to `dataSet`. Only the
// first member of the object counts, and only when it is named "DataSet" (any
// case); any other text leaves the data set as it is. Members without a
// writable field of their name and empty values are skipped. A value that does
// not convert raises the field's conversion error.
void JSONToDataSet(const QString &text, dataset::DataSet *dataSet);

} // namespace talvo
