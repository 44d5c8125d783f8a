/*
 * Sums chosen fields in one pass over the data set and formats the sums for display. The field
 * list is resolved first, and names the data set lacks are dropped.
 */
#include "framework/forms/core/fwTotals.h"

#include <QStringList>

#include "platform/core/FormatFloat.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

QString TfwFieldTotal::Text() const
{
    return Total == Currency() ? QString() : FormatCurr(QStringLiteral("#,##0.00##;; "), Total);
}

QList<TfwFieldTotal> ComputeFieldTotals(dataset::DataSet &dataSet, const QString &fields)
{
    QList<TfwFieldTotal> totals;
    QList<dataset::Field *> found;
    for (const QString &name : fields.split(u';', Qt::SkipEmptyParts)) {
        if (dataset::Field *field = dataSet.FindField(name.trimmed())) {
            // `found` and `totals` grow together, so one index serves both in the summing loop.
            found << field;
            totals.append({field->FieldName(), field->DisplayLabel(), Currency()});
        }
    }
    // A closed or empty data set still yields its fields, with zero totals.
    if (!dataSet.Active() || dataSet.IsEmpty() || found.isEmpty())
        return totals;
    const auto bookmark = dataSet.GetBookmark();
    dataSet.DisableControls();
    try {
        for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
            for (int i = 0; i < found.size(); ++i)
                totals[i].Total += found.at(i)->AsCurrency();
        }
    } catch (...) {
        // Puts the row back and re-enables the controls before the error goes on, as the normal
        // exit does.
        dataSet.GotoBookmark(bookmark);
        dataSet.EnableControls();
        throw;
    }
    dataSet.GotoBookmark(bookmark);
    dataSet.EnableControls();
    return totals;
}

} // namespace talvo
