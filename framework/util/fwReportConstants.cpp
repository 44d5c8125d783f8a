#include "framework/util/fwReportConstants.h"

#include <QList>
#include <mutex>
#include <utility>

#include "framework/util/fwUiThread.h"

namespace talvo {

namespace {

struct ReportConstants {
    std::mutex mutex;
    QList<std::pair<QString, QString>> items;
};

ReportConstants &reportConstants()
{
    static ReportConstants constants;
    return constants;
}

qsizetype indexOfReportConstant(const QList<std::pair<QString, QString>> &items, const QString &name)
{
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

void DeleteReportConstant(const QString &name)
{
    if (!CheckUiThreadWrite("ReportConstant"))
        return;
    ReportConstants &c = reportConstants();
    std::lock_guard lock(c.mutex);
    const qsizetype i = indexOfReportConstant(c.items, name);
    if (i >= 0)
        c.items.removeAt(i);
}

void RegisterReportConstant(const QString &name, const QString &value)
{
    if (!CheckUiThreadWrite("ReportConstant"))
        return;
    ReportConstants &c = reportConstants();
    std::lock_guard lock(c.mutex);
    const qsizetype i = indexOfReportConstant(c.items, name);
    if (i >= 0)
        c.items[i].second = value;
    else
        c.items.append({name, value});
}

std::optional<QString> ReportConstant(const QString &name)
{
    ReportConstants &c = reportConstants();
    std::lock_guard lock(c.mutex);
    const qsizetype i = indexOfReportConstant(c.items, name);
    if (i < 0)
        return std::nullopt;
    return c.items[i].second;
}

QStringList ReportConstantNames()
{
    ReportConstants &c = reportConstants();
    std::lock_guard lock(c.mutex);
    QStringList names;
    for (const auto &item : c.items)
        names << item.first;
    return names;
}

void ClearReportConstants()
{
    if (!CheckUiThreadWrite("ReportConstant"))
        return;
    ReportConstants &c = reportConstants();
    std::lock_guard lock(c.mutex);
    c.items.clear();
}

} // namespace talvo
