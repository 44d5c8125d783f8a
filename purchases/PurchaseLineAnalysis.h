#pragma once

// The analysis values of one purchase delivery-note line: a line without
// any gets one row per analysis code, so the user only types the values.
namespace talvo::purchases {

class TdcAlbaranesComprasLin;
class TdcAlbaranesComprasLinAnalisis;

// Selects the line's analysis rows; when there are none, appends one row
// per analysis code of the company in `Orden` order (the line's number and
// line from the master, `Valor` empty), posting each, and goes to the first
// row. A refused row ends the seeding quietly: the rows posted so far stay.
// The number of rows added.
int OpenPurchaseLineAnalysis(TdcAlbaranesComprasLinAnalisis &analysis, const TdcAlbaranesComprasLin &line, int company);

} // namespace talvo::purchases
