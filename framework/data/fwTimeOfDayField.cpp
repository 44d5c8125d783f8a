#include "framework/data/fwTimeOfDayField.h"

#include "framework/data/fwExceptions.h"
#include "framework/util/fwUtilsDates.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

void MakeHHMMField(dataset::Field &field, TfwNullTime null)
{
    field.setEditMask(QStringLiteral("99:99;0;"));
    field.setDisplayFormat(QStringLiteral("00:00;; "));
    field.setDisplayWidth(5);
    field.OnGetText = [null](dataset::Field &f, QString &text, bool displayText) {
        if (f.IsNull() && null == TfwNullTime::Blank) {
            text.clear();
            return;
        }
        const QString digits = IntToHHMM(f.IsNull() ? 0 : f.AsInteger());
        text = displayText ? digits.left(2) + u':' + digits.mid(2) : digits;
    };
    // The mask keeps no literal, but a pasted "09:30" still reads as 930.
    field.OnSetText = [](dataset::Field &f, const QString &text) {
        QString digits = text;
        digits.remove(u':');
        digits = digits.trimmed();
        if (digits.isEmpty()) {
            f.Clear();
            return;
        }
        bool ok = false;
        const int value = digits.toInt(&ok);
        if (!ok)
            RaiseStop(QStringLiteral("Valor Incorrecto"));
        f.setAsInteger(value);
    };
    field.OnValidate = [](dataset::Field &f) {
        if (f.IsNull())
            return;
        const int value = f.AsInteger();
        if (value != 0 && (value < 0 || !IsValidHHMM(IntToHHMM(value))))
            RaiseStop(QStringLiteral("Valor Incorrecto"));
    };
}

} // namespace talvo
