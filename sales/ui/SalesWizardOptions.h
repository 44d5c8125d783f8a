#pragma once

#include <QString>
#include <QVariant>

#include "framework/data/fwProcess.h"

// What the sales wizards (copying orders, serving them, invoicing notes)
// read back from their finishing options.
namespace talvo::sales {

// The value of the option `name`; null when the wizard has no such option.
inline QVariant WizardOption(const TfwInputFields *options, const QString &name)
{
    const TfwInputField *field = options->FindField(name);
    return field ? field->GetValue() : QVariant();
}

} // namespace talvo::sales
