#pragma once

#include <functional>

#include "framework/data/fwDocument.h"

// The numbering of a document header from a counter of TdcContadores.
namespace talvo {

class TdcContadores;

// A header numbered by counter `code` (read when the number is taken, for a
// document whose kind picks its counter) in the series and at the date of
// the header, in the document's company: taken with the header's first
// write, a number the header already holds is kept; a header without a
// series is refused ("No puede quedarse sin rellenar." on its series field,
// naming its number); a number of a header that is not written goes back
// to the counter when it is still the last one. `counters` answers the
// counters' component when the number is taken or given back.
TfwNumbering CounterNumbering(const TfwDocument &document, std::function<TdcContadores *()> counters,
    std::function<int()> code, bool checkChronology = false);

} // namespace talvo
