#pragma once

#include <QString>

namespace talvo::dataset {

// The caption of a field or column that has no label of its own: the
// common column names written without their accents ("Codigo", "Pais"...)
// in correct Spanish ("Código", "País"...), any other name as it is.
QString NameLabel(const QString &name);

// The refusal of a whole number outside what a field takes.
QString outOfRangeText(qint64 value, const QString &fieldName, qint64 lowest, qint64 highest);

} // namespace talvo::dataset
