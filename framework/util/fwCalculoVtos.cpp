/*
 * Turns payment terms into a list of receipts, each with an amount and a due date. The caller
 * fills the public fields, directly or through the setters, then runs Calculate and reads Receipts
 * up to Count. Amounts are split first, because that step can lower the number of receipts to be
 * dated.
 */
#include "framework/util/fwCalculoVtos.h"

#include <algorithm>

#include "framework/util/fwException.h"

namespace talvo {
namespace {

// Day 31 becomes 28 in February 2023 and 30 in April.
QDate withDayCapped(int year, int month, int day)
{
    const QDate first(year, month, 1);
    return QDate(year, month, std::min(day, first.daysInMonth()));
}

} // namespace

std::array<int, 3> TfwCalculoVtos::sortedPaymentDays() const
{
    std::array<int, 3> days {PaymentDay1, PaymentDay2, PaymentDay3};
    std::sort(days.begin(), days.end());
    return days;
}

QDate TfwCalculoVtos::MoveToPaymentDay(const QDate &date) const
{
    const std::array<int, 3> days = sortedPaymentDays();
    // Unset days are 0 and sort to the front, so a last entry of 0 means that none is set.
    if (days[2] == 0 || !date.isValid())
        return date;
    // With days 5 and 20, the 12th moves to the 20th of the same month, and the 25th to the 5th of
    // the next.
    for (int p : days) {
        if (p != 0 && p >= date.day())
            return withDayCapped(date.year(), date.month(), p);
    }
    const int smallest = *std::find_if(days.begin(), days.end(), [](int p) { return p != 0; });
    const QDate next = date.addMonths(1);
    return withDayCapped(next.year(), next.month(), smallest);
}

QDate TfwCalculoVtos::MoveOutOfVacation(const QDate &date) const
{
    if (VacationPeriod.trimmed().isEmpty() || !date.isValid())
        return date;
    bool ok[4];
    const int firstDay = VacationPeriod.mid(0, 2).toInt(&ok[0]);
    const int firstMonth = VacationPeriod.mid(2, 2).toInt(&ok[1]);
    const int lastDay = VacationPeriod.mid(4, 2).toInt(&ok[2]);
    const int lastMonth = VacationPeriod.mid(6, 2).toInt(&ok[3]);
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3])
        return date;
    const int year = date.year();
    QDate first(year, firstMonth, firstDay);
    QDate last(year, lastMonth, lastDay);
    // Also covers 29 February in a common year: the date then stays as it is.
    if (!first.isValid() || !last.isValid())
        return date;
    // With "20120701", 3 January belongs to the period begun the previous 20 December, and 24
    // December to the one ending next 7 January.
    if (last < first) {
        // Across the year end: the date is in the part that starts in its own
        // year or in the part that ends in it.
        if (date >= first)
            last = QDate(year + 1, lastMonth, lastDay);
        else
            first = QDate(year - 1, firstMonth, firstDay);
        if (!first.isValid() || !last.isValid())
            return date;
    }
    if (date < first || date > last)
        return date;
    // A number of days takes precedence over the payment days, and its result is not moved to one
    // afterwards.
    if (VacationDays != 0)
        return last.addDays(VacationDays);
    if (PaymentDay1 != 0 || PaymentDay2 != 0 || PaymentDay3 != 0)
        return MoveToPaymentDay(last);
    return last.addDays(1);
}

void TfwCalculoVtos::splitAmount()
{
    const int n = NumeroRecibos;
    if (n == 1) {
        Receipts[0].Amount = Amount;
        return;
    }
    // Whole units for every receipt after the first; the first takes the rest.
    Currency part = Currency::fromRaw(Amount.raw() / n / Currency::Scale * Currency::Scale);
    // 100 in 3 receipts gives parts of 33 and a first of 34. For 0.50 in 3 the whole-unit part is
    // 0, so parts of 0.16 follow, with a first of 0.18.
    if (part.raw() == 0) {
        // Below one unit per receipt: share out whole cents instead.
        part = Currency::fromRaw(Amount.raw() / n / 100 * 100);
    }
    if (part.raw() == 0) {
        // Not even a cent for each: one receipt with the whole amount.
        Count = 1;
        Receipts[0].Amount = Amount;
        return;
    }
    for (int i = 1; i < n; ++i)
        Receipts[i].Amount = part;
    // Taken as a difference, so the receipts add up to Amount exactly.
    Receipts[0].Amount = Amount - part * (n - 1);
}

void TfwCalculoVtos::SetTerms(int receipts, int daysToFirst, int daysBetween)
{
    NumeroRecibos = static_cast<quint8>(receipts);
    DaysToFirst = static_cast<quint16>(daysToFirst);
    DaysBetween = static_cast<quint16>(daysBetween);
}

void TfwCalculoVtos::SetPaymentDays(int day1, int day2, int day3)
{
    PaymentDay1 = static_cast<quint8>(day1);
    PaymentDay2 = static_cast<quint8>(day2);
    PaymentDay3 = static_cast<quint8>(day3);
}

void TfwCalculoVtos::Calculate()
{
    // Must come before splitAmount, which divides by this number.
    if (NumeroRecibos == 0)
        throw EfwException(QStringLiteral("TfwCalculoVtos: NumeroRecibos no puede ser 0"));
    if (NumeroRecibos > MaxReceipts)
        throw EfwException(
            QStringLiteral("TfwCalculoVtos: El número máximo de recibos a calcular no puede ser súperior a ")
            + QString::number(MaxReceipts));
    // Clears what an earlier calculation with more receipts left behind.
    Receipts.fill(TfwReceipt {});
    Count = NumeroRecibos;
    splitAmount();
    QDate previous = InvoiceDate;
    for (int i = 0; i < Count; ++i) {
        QDate due = previous.addDays(i == 0 ? DaysToFirst : DaysBetween);
        due = MoveToPaymentDay(due);
        due = MoveOutOfVacation(due);
        Receipts[i].DueDate = due;
        // The next interval runs from the moved date, so shifts carry on. Invoiced 10 January 2023
        // with 30 + 30 days and payment day 15: 9 February becomes the 15th, then 17 March becomes
        // 15 April.
        previous = due;
    }
}

TfwReceipt TfwCalculoVtos::GetReceipt(int index) const
{
    // The limit is the array's, not Count: after Calculate, an index past Count gives a blank
    // receipt.
    if (index < 0 || index > 99)
        throw EfwException(QStringLiteral("TfwCalculoVtos: Indice fuera de Limites"));
    return Receipts[index];
}

} // namespace talvo
