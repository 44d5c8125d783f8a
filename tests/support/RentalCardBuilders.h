#pragma once

#include <QString>

namespace talvo::test {

class TestDatabase;

// Builders the rental card and window tests add to RentalBuilders.h.

// Empties the rental masters (tariffs, products with what hangs from them,
// services, meter types, the two code tables, the movement ledger) of every
// company, the holidays, and the tariff and product counters (36, 37).
void clearRentalMasters(TestDatabase &db);

void writeRentalService(
    TestDatabase &db, const QString &code, const QString &description, int estatus = 0, int company = 1);

// A document counter of company 1 in force since 2000, no series, with its
// last number used (empty: none).
void writeRentalCounter(TestDatabase &db, int code, const QString &lastUsed);
// Its last number used; "-" when it has none, empty when there is no row.
QString rentalCounterLast(TestDatabase &db, int code);

} // namespace talvo::test
