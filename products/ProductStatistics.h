#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <array>

#include "platform/core/Currency.h"

// A product's sales per month from the sales delivery notes and the last
// dates of its stock movements, for the product's statistics card.
namespace talvo {

class TfwConnection;
class TfwQuery;

struct TProductYearSales {
    int year = 0;
    // Units sold in month n at index n - 1.
    std::array<Currency, 12> months {};
    Currency total;
};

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
