/*
 * Turns a series number into its printed letter, 3 into "C", and lists the entries whose index is
 * the series.
 */
#include "documents/DocumentTexts.h"

namespace talvo::documents {

QString SeriesText(int series)
{
    if (series >= 1 && series <= 26)
        return QString(QChar(u'A' + (series - 1)));
    return QString::number(series);
}

QStringList SeriesItems()
{
    QStringList items {QString()};
    for (int series = 1; series <= 26; ++series)
        items << SeriesText(series);
    return items;
}

} // namespace talvo::documents
