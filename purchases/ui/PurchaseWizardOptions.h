#pragma once

#include <QString>
#include <QVariant>

#include "framework/data/fwProcess.h"

// What the purchase wizards share of their option sheets.
namespace talvo::purchases {

// The value of the option `name`; null when the sheet has no such option.
inline QVariant WizardOptionValue(const TfwInputFields *options, const QString &name)
{
    const TfwInputField *field = options->FindField(name);
    return field ? field->GetValue() : QVariant();
}

} // namespace talvo::purchases
