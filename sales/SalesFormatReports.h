#pragma once

#include "framework/data/fwRuleNotes.h"

// The sales page reports behind the kinds of document layouts the sales
// print: quotes 0, orders 1, delivery notes 2 and tickets 6 (both over the
// delivery note), invoices 3 and simplified invoices 8 (both over the
// invoice). Called once at start; the invoices put their warnings through
// `ask`.
namespace talvo::sales {

void RegisterSalesFormatReports(const TfwAsk &ask);

} // namespace talvo::sales
