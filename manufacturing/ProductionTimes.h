#pragma once

namespace talvo {

namespace dataset {
class Field;
}

// The times of day of the production tables, kept as hours x 100 + minutes
// (framework/data/fwTimeOfDayField.h: "HH:MM", edited as four digits, a
// value that is no time refused with "Valor Incorrecto").

// The order header's Hora: no time shows blank, 0 shows "00:00".
void MakeOrderTimeField(dataset::Field &field);
// The start and end of hours worked (HoraInicio, HoraFin): no time shows
// "00:00".
void MakeWorkedTimeField(dataset::Field &field);

} // namespace talvo
