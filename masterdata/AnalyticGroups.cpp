/*
 * Turns the ";" list of group numbers into flags and back, shifting by one between number and
 * index.
 */
#include "masterdata/AnalyticGroups.h"

#include <QStringList>

namespace talvo {

void SetSelectedGroups(TAnalyticGroups &groups, const QString &text)
{
    for (const QString &item : text.split(u';')) {
        bool ok = false;
        const int n = item.trimmed().toInt(&ok);
        // "6; 7;x;12" ticks indexes 5 and 6; x and 12 are skipped.
        if (ok && n >= 1 && n <= 9)
            groups[size_t(n - 1)] = true;
    }
}

QString GetSelectedGroups(const TAnalyticGroups &groups)
{
    QStringList out;
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i])
            out << QString::number(i + 1);
    return out.join(u';');
}

} // namespace talvo
