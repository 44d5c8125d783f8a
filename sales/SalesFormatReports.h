#pragma once

// The sales page reports behind the kinds of document layouts the sales
// print: quotes 0, orders 1, delivery notes 2 and tickets 6 (both over the
// delivery note), invoices 3 and simplified invoices 8 (both over the
// invoice). Called once at start.
namespace talvo::sales {

void RegisterSalesFormatReports();

} // namespace talvo::sales
