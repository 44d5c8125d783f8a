#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

// What the ledger reports do alike with their options.
namespace talvo {

class TfwInputFields;

// The option value a chooser window hands back: the text, or the "|"-joined
// codes of several chosen rows; null when it gave none.
QVariant ChosenOptionValue(const QVariant &result);
// The day of a date option (a date-time option's date); null when unset.
QDate ReportOptionDate(const TfwInputFields &options, const QString &name);
// Sets the option `name` when the report has one of that name.
void SetReportOption(TfwInputFields &options, const QString &name, const QVariant &value);
// The months window (TkvLDGMesesForm) opened on `current`: the range it
// hands back becomes the option "Mes"; nothing changes when it gives none.
void ChooseReportMonths(TfwInputFields &options, const QString &current);
// The centres window (TkvLDG582M) opened on `current`: the codes it hands
// back become the option `name`; nothing changes when it gives none.
void ChooseReportCentres(TfwInputFields &options, const QString &name, const QVariant &current);
// The levels window (TkvLDGNiveles) opened on `current`: the levels it hands
// back, even none ticked, become the option "Niveles"; nothing changes when
// it is cancelled.
void ChooseReportLevels(TfwInputFields &options, const QString &current);

// The balances' period and analytic options, in their order: "Ejercicio"
// (this year), "Mes" ("00..12"), "Centro", "ImputarIndirectos", "Niveles"
// and "SoloConMovimiento", the three choosers on the buttons of months,
// centre and levels.
void AddBalancePeriodOptions(TfwInputFields &options, const std::function<void()> &chooseMonths,
    const std::function<void()> &chooseCentres, const std::function<void()> &chooseLevels);

} // namespace talvo
