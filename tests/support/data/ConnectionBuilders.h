#pragma once

namespace talvo {
class TfwConnection;
}

namespace talvo::test {

// Rows and readings that go through the program's own connection and its
// SQL monitor, for tests of windows and processes that hold one.

// One pair of a statement line with a journal line of company 1, written on
// `connection` inside whatever transaction it has open (a pair that is there
// before the program writes its own).
void writeReconciliationPairOn(TfwConnection &connection, int numOperacion, int year, int number, int line);

// How many day-count statements of the CRM calendar the SQL monitor has
// traced (it writes a statement's text, then its time).
int tracedCRMDayCountStatements();

// The week number the server gives `date` on `connection` (its own week
// setting, SET DATEFIRST).
int connectionWeekOfDate(TfwConnection &connection, int year, int month, int day);

} // namespace talvo::test
