#pragma once

#include <QDate>
#include <QString>

#include "masterdata/dmConta.h"

// The personnel area's view of the document counters: the one code it
// numbers (0, its employees), with the common counter's rules, row lock
// and messages.
namespace talvo::hr {

// The employees' counter code.
inline constexpr int EmployeeCounterCode = 0;

class TdcContadores : public talvo::TdcContadores {
    Q_OBJECT
public:
    explicit TdcContadores(QObject *owner)
        : talvo::TdcContadores(owner)
    {
    }

    // The next number of the counter in force at `date` (null: today);
    // raises EfwException when no counter is in force.
    void NextNumber(int code, int series, QString &number, bool checkChronology, QDate date);
    // The counter in force at `date` (null: today) exists; the component is
    // left on it.
    bool HasActiveCounter(int code, int series, QDate date);
    // Gives `number` back when it is still the last one of the counter in
    // force at `date`.
    bool UndoLastNumber(int code, int series, const QString &number, QDate date);
    // The form a typed last number is stored in (a12x: A12).
    static QString NormalizeNumber(const QString &text);

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    QString CounterName(int code, int series) const override;
};

} // namespace talvo::hr
