#pragma once

#include <QObject>

#include "framework/forms/data/fwYearMonths.h"

// A supplier's purchases per month from the purchase delivery notes, for the
// supplier's statistics card.
namespace talvo {

class TfwConnection;
class TfwQuery;

namespace purchases {

// The net amount in local currency per month.
using TSupplierYearPurchases = TfwYearByMonth;

class TSupplierStatisticsQueries final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSupplierStatisticsQueries)
public:
    TSupplierStatisticsQueries(QObject *owner, TfwConnection *connection);

    // The notes of the supplier dated in the year: each month's lines, their
    // amounts times the note's rate; twelve zeros for a year without any.
    TSupplierYearPurchases YearPurchases(int company, int supplier, int year);

private:
    TfwQuery *m_months;
};

} // namespace purchases
} // namespace talvo
