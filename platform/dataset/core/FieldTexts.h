#pragma once

#include <QString>

namespace talvo::dataset {

// The refusal of a whole number outside what a field takes.
QString outOfRangeText(qint64 value, const QString &fieldName, qint64 lowest, qint64 highest);

} // namespace talvo::dataset
