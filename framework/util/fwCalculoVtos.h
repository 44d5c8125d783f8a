#pragma once

#include <QDate>
#include <QString>
#include <array>

#include "platform/core/Currency.h"

namespace talvo {

struct TfwReceipt {
    QDate DueDate;
    Currency Amount;
};

// Splits an invoice amount into receipts and works out their due dates from
// the payment terms, the customer's payment days and vacation period.
class TfwCalculoVtos final {
public:
    static constexpr int MaxReceipts = 99;

    Currency Amount;
    QDate InvoiceDate;
    quint8 PaymentDay1 = 0; // 0 = not set
    quint8 PaymentDay2 = 0;
    quint8 PaymentDay3 = 0;
    quint8 NumeroRecibos = 1;
    quint16 DaysToFirst = 0;
    quint16 DaysBetween = 0;
    qint32 Count = 0;
    std::array<TfwReceipt, 100> Receipts {};
    // Days after the vacation's last day for a due date inside it; 0 = the
    // payment days, or the day after.
    qint16 VacationDays = 0;
    // DDMMDDMM: first and last day of the vacation; blank = none. A last day
    // before the first one means the vacation runs across the year end.
    QString VacationPeriod;

    // The payment method's terms: receipts, days to the first, days between.
    void SetTerms(int receipts, int daysToFirst, int daysBetween);
    // The party's payment days (0 = not set).
    void SetPaymentDays(int day1, int day2, int day3);
    void Calculate();
    TfwReceipt GetReceipt(int index) const;

    // Exposed for callers that move a single date by the same rules.
    QDate MoveToPaymentDay(const QDate &date) const;
    QDate MoveOutOfVacation(const QDate &date) const;

private:
    std::array<int, 3> sortedPaymentDays() const;
    void splitAmount();
};

} // namespace talvo
