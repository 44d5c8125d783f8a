#pragma once

#include "platform/core/Currency.h"
#include "platform/dataset/core/Field.h"

// How the deposit rules read a field: a null value counts as blank, 0 or an
// empty amount.
namespace talvo::customs {

inline bool IsBlankValue(const dataset::Field *field)
{
    return field->IsNull() || field->AsString().trimmed().isEmpty();
}

inline Currency AmountOf(const dataset::Field *field)
{
    return field->IsNull() ? Currency() : field->AsCurrency();
}

inline int IntegerOf(const dataset::Field *field)
{
    return field->IsNull() ? 0 : field->AsInteger();
}

} // namespace talvo::customs
