#pragma once

#include <QString>

namespace talvo::reports {

// Writes an amount in capital letters, as cheques and receipts print it:
// language 1 Spanish, 2 Catalan; gender 1 masculine, 2 feminine. The amount
// is rounded to cents first. An amount past 999 999 999 999.99 (either sign)
// or another language or gender leaves "ERROR EN ARGUMENTOS" in `result` and
// leaves the calling operation silently (EAbort).
void AmountToWords(int language, int gender, QString &result, double amount);

} // namespace talvo::reports
