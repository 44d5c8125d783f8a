#pragma once

#include <QtGlobal>

namespace talvo {

namespace dataset {
class Field;
}

// What a time-of-day field shows for NULL.
enum class TfwNullTime : quint8 {
    Blank, // nothing: no time given
    Midnight, // "00:00", as a time of 0
};

// A time of day kept as hours x 100 + minutes: shown "HH:MM", edited as four
// digits (mask "99:99;0;"), a blank entry stored as NULL; a value other than
// 0 that is no time of day ("2360", "2400") is refused with "Valor
// Incorrecto" and the field keeps its value.
void MakeHHMMField(dataset::Field &field, TfwNullTime null = TfwNullTime::Blank);

} // namespace talvo
