#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include "framework/forms/data/fwYearMonths.h"
#include "platform/core/Currency.h"

// A product's sales per month from the sales delivery notes and the last
// dates of its stock movements, for the product's statistics card.
namespace talvo {

class TfwConnection;
class TfwQuery;

// Units sold per month.
using TProductYearSales = TfwYearByMonth;

struct TProductLastDates {
    QDateTime lastMovement; // of any origin
    QDateTime lastPurchase; // origin 4
    QDateTime lastSale; // origin 5
};

class TProductStatisticsQueries : public QObject {
    Q_OBJECT
public:
    TProductStatisticsQueries(QObject *owner, TfwConnection *connection);

    TProductYearSales YearSales(int company, const QString &product, int year);
    TProductLastDates LastDates(int company, const QString &product);

private:
    TfwQuery *m_sales;
    TfwQuery *m_dates;
};

} // namespace talvo
