/*
 * Keeps named report values as one ordered list in the framework's services. A change takes a copy
 * of the list, alters it and puts it back whole through replaceConstants. Lookups ignore case, and
 * nothing is written when a name to delete is unknown.
 */
#include "framework/util/fwReportConstants.h"

#include <utility>

#include "framework/util/fwServices.h"

namespace talvo {

namespace {

using Constants = QList<std::pair<QString, QString>>;

// A linear search that gives the position, or -1, which callers must test before indexing.
qsizetype indexOfReportConstant(const Constants &items, const QString &name)
{
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Only the user-interface thread writes, so a read, a change and a write in
// turn lose nothing.
void replaceConstants(Constants items)
{
    ReplaceService(&TfwServices::reportConstants, std::move(items), "ReportConstant");
}

} // namespace

void DeleteReportConstant(const QString &name)
{
    Constants items = Service(&TfwServices::reportConstants);
    const qsizetype i = indexOfReportConstant(items, name);
    if (i < 0)
        return;
    items.removeAt(i);
    replaceConstants(std::move(items));
}

void RegisterReportConstant(const QString &name, const QString &value)
{
    Constants items = Service(&TfwServices::reportConstants);
    const qsizetype i = indexOfReportConstant(items, name);
    // A known name keeps its place and its first spelling; just the value changes, so "Total"
    // registered again as "TOTAL" is still listed as "Total".
    if (i >= 0)
        items[i].second = value;
    else
        items.append({name, value});
    replaceConstants(std::move(items));
}

std::optional<QString> ReportConstant(const QString &name)
{
    const Constants items = Service(&TfwServices::reportConstants);
    const qsizetype i = indexOfReportConstant(items, name);
    if (i < 0)
        return std::nullopt;
    return items[i].second;
}

QStringList ReportConstantNames()
{
    QStringList names;
    for (const auto &item : Service(&TfwServices::reportConstants))
        names << item.first;
    return names;
}

void ClearReportConstants()
{
    replaceConstants({});
}

} // namespace talvo
