#include "accounting/LedgerReportOptions.h"

#include "accounting/kvLDG544.h"
#include "framework/data/fwProcess.h"
#include "framework/util/fwModuleOpener.h"

namespace talvo {

QDate ReportOptionDate(const TfwInputFields &options, const QString &name)
{
    const QVariant value = options.ValueOf(name);
    return value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
}

void SetReportOption(TfwInputFields &options, const QString &name, const QVariant &value)
{
    if (TfwInputField *option = options.FindField(name))
        option->SetValue(value);
}

void ChooseReportMonths(TfwInputFields &options, const QString &current)
{
    const QVariant chosen = kvLDG544::ChosenValue(OpenModuleWindow(QStringLiteral("TkvLDGMesesForm"), current, true));
    if (!chosen.isNull() && !chosen.toString().isEmpty())
        SetReportOption(options, QStringLiteral("Mes"), chosen.toString());
}

} // namespace talvo
