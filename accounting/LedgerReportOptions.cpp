#include "accounting/LedgerReportOptions.h"

#include <QVariantList>
#include <QVariantMap>

#include "framework/data/fwProcess.h"
#include "framework/util/fwModuleOpener.h"

namespace talvo {

QVariant ChosenOptionValue(const QVariant &result)
{
    if (result.typeId() == QMetaType::QVariantMap)
        return result.toMap().value(QStringLiteral("Value"));
    if (result.typeId() == QMetaType::QVariantList)
        return result.toList().value(0);
    return result;
}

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
    const QVariant chosen = ChosenOptionValue(OpenModuleWindow(QStringLiteral("TkvLDGMesesForm"), current, true));
    if (!chosen.isNull() && !chosen.toString().isEmpty())
        SetReportOption(options, QStringLiteral("Mes"), chosen.toString());
}

void ChooseReportCentres(TfwInputFields &options, const QString &name, const QVariant &current)
{
    const QVariant chosen = ChosenOptionValue(OpenModuleWindow(QStringLiteral("TkvLDG582M"), current, true));
    if (!chosen.isNull() && !chosen.toString().isEmpty())
        SetReportOption(options, name, chosen.toString());
}

void ChooseReportLevels(TfwInputFields &options, const QString &current)
{
    const QVariant chosen = ChosenOptionValue(OpenModuleWindow(QStringLiteral("TkvLDGNiveles"), current, true));
    if (!chosen.isNull())
        SetReportOption(options, QStringLiteral("Niveles"), chosen.toString());
}

} // namespace talvo
