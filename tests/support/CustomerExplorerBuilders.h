#pragma once

namespace talvo::test {

class TestDatabase;

// The customer explorer's fixture in company 1 (and a little noise in
// company 2), the figures its tests compute by hand:
// - customers 100 "Talleres O'Neill" (account 43000100, no credit limit),
//   101 (account 43000101, invoices to itself, limit 1000.5555) and 102
//   (invoiced to 100, limit 500);
// - quotes P-1 (pending, project OBRA1, 150), P-2 (historic, 70), A-1 of
//   customer 101 (pending, 9); orders A-11 (pending, OBRA1, 200), A-21
//   (historic, 40);
// - delivery notes A-31 (Edición, OBRA1, 50), A-42 (Impreso, 25), A-51
//   (invoiced, OBRA1, two lines 10 and 15), one of company 2 (999);
// - invoices A-61 (OBRA1, net 100, total 121) and A-72 (net 50, total 60.5);
// - the 2026 journal: entry 1 (A-61: customer debit 121, project OBRA1),
//   entry 2 (A-72: customer credit 50), a draft entry of 999;
// - receivables A-61 (121, situation 0), A-72 (60.5, unpaid), A-82 (-20,
//   credit), A-91 (15, on account), a cancelled one and a payable one;
// - activities: pending linked to A-11 (OBRA1) and one more, finished
//   linked to A-61;
// - workshop: appointments C-1 (pending) and C-2 (not), estimate T-1, work
//   orders A-1 (open, 100 + 20), A-101 (open, 10) and O-2 (closed, 60);
// - rentals: contracts A-201 (in force, OBRA1, 10x3 + 5x2), R-2 (finished,
//   10x1 at rate 2), R-3 (editing, 7), quotes A-301 (pending, OBRA1, 12x2)
//   and R-5 (accepted, 100).
void writeCustomerExplorerFixture(TestDatabase &db);

} // namespace talvo::test
