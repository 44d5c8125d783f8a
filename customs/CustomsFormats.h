#pragma once

#include <QString>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "shell/core/CompanyParameters.h"

// The display formats the area's components take from the company's
// parameters.
namespace talvo::customs {

// A display format of the company's parameters; `fallback` when it has none.
inline QString CustomsCompanyFormat(
    const TfwDataComponent &dc, QString TkvRegistroEmpresa::*format, const QString &fallback = {})
{
    const TCompanySettings company = CompanySettings(dc);
    const QString text = company ? (*company).*format : QString();
    return text.isEmpty() ? fallback : text;
}

// The company's quantity format, the framework's without one.
inline QString CustomsQuantityFormat(const TfwDataComponent &dc)
{
    return CustomsCompanyFormat(dc, &TkvRegistroEmpresa::FmtCantidad, QString::fromLatin1(QuantityDisplayFormat));
}

} // namespace talvo::customs
