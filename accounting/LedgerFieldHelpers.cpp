/*
 * Puts a range check on a dataset field through its OnValidate handler; a value beyond either
 * limit raises a DatabaseError that names the field, while the limits themselves are accepted.
 */
#include "accounting/LedgerFieldHelpers.h"

#include "platform/core/Currency.h"
#include "platform/dataset/core/DatabaseError.h"
#include "platform/dataset/core/FieldTexts.h"

namespace talvo::ledger {

void SetFieldRange(dataset::Field *field, qint64 lowest, qint64 highest)
{
    field->OnValidate = [lowest, highest](dataset::Field &f) {
        if (f.IsNull())
            return;
        // BCD values are compared as Currency so that the fraction counts: with a range of 0 to
        // 100, 100.5 is refused, whereas a whole-number reading could not tell it from a valid
        // value.
        if (f.DataType() == dataset::FieldType::BCD) {
            const Currency value = f.AsCurrency();
            if (value < Currency::fromInt(lowest) || value > Currency::fromInt(highest))
                throw dataset::DatabaseError(
                    QStringLiteral("%1 no es un valor válido para el campo '%2'. Los valores permitidos van de %3 a %4")
                        .arg(f.AsString(), f.DisplayName())
                        .arg(lowest)
                        .arg(highest));
            return;
        }
        const qint64 value = f.AsLargeInt();
        if (value < lowest || value > highest)
            throw dataset::DatabaseError(dataset::outOfRangeText(value, f.DisplayName(), lowest, highest));
    };
}

} // namespace talvo::ledger
