/*
 * Moves values between the ledger reports' options and the chooser windows. Each chooser opens its
 * window on the current value, reduces the result to one value and stores it under the option's
 * name; a report lacking that option is left unchanged. The balance reports get their common
 * options from one function, which ties the choosers to the buttons.
 */
#include "accounting/LedgerReportOptions.h"

#include <QVariantList>
#include <QVariantMap>

#include "framework/data/fwProcess.h"
#include "framework/util/fwModuleOpener.h"
#include "shell/core/AccountCodes.h"

namespace talvo {

QVariant ChosenOptionValue(const QVariant &result)
{
    // A window may answer with a map, a list or a plain value. A map gives its "Value" entry, a
    // list its first element; a map without that entry or an empty list gives an invalid variant,
    // which the callers treat as no choice.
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
    // An empty text is not a null variant, so both tests are needed to keep the present months
    // when the window returns nothing useful.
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
    // Unlike months and centres, an empty text is accepted here: it clears the levels, and only a
    // null result leaves the option alone.
    if (!chosen.isNull())
        SetReportOption(options, QStringLiteral("Niveles"), chosen.toString());
}

void AddBalancePeriodOptions(TfwInputFields &options, const std::function<void()> &chooseMonths,
    const std::function<void()> &chooseCentres, const std::function<void()> &chooseLevels)
{
    const QString period = QStringLiteral("Periodo");
    const QString analytics = QStringLiteral("Analitica");
    TfwInputFields *o = &options;
    TfwInputField *year = o->Add(QStringLiteral("Ejercicio"), QStringLiteral("Ejercicio"), TfwInputField::vtInteger,
        period, QStringLiteral("Periodo"));
    year->SetValue(QDate::currentDate().year());
    year->SetLookupClass(QStringLiteral("TluLDGEjercicios"));
    TfwInputField *months = o->Add(QStringLiteral("Meses"), QStringLiteral("Mes"), TfwInputField::vtText, period,
        QStringLiteral("Periodo Cálculo"));
    months->SetValue(QStringLiteral("00..12"));
    FillMonthRangeChoices(&months->GetItems());
    // The button keeps its own copy of the chooser, so whatever the chooser refers to must live as
    // long as these options can be clicked.
    months->OnButtonClick = [chooseMonths](TfwInputField &) { chooseMonths(); };
    TfwInputField *centre = o->Add(QStringLiteral("Centro"), QStringLiteral("Centro"), TfwInputField::vtText, analytics,
        QStringLiteral("Analítica"));
    centre->SetValue(QString());
    centre->OnButtonClick = [chooseCentres](TfwInputField &) { chooseCentres(); };
    o->Add(QStringLiteral("Imputar Indirectos"), QStringLiteral("ImputarIndirectos"), TfwInputField::vtBoolean,
         analytics, QStringLiteral("Analítica"))
        ->SetValue(false);
    TfwInputField *levels = o->Add(QStringLiteral("Niveles"), QStringLiteral("Niveles"), TfwInputField::vtText);
    levels->SetValue(QString());
    levels->OnButtonClick = [chooseLevels](TfwInputField &) { chooseLevels(); };
    o->Add(QStringLiteral("Solo con Movimientos"), QStringLiteral("SoloConMovimiento"), TfwInputField::vtBoolean)
        ->SetValue(false);
}

} // namespace talvo
