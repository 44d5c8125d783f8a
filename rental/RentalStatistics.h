#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

#include "platform/core/Currency.h"
#include "reports/PeriodColumns.h"
#include "reports/fwQueryReport.h"

// The rental statistics by period: the units that left on rental, one line
// per product and one column per period of the run (days to years), each
// optionally followed by the same period a year earlier, with the totals
// and their deviation. The server groups the rows by product and period;
// the report folds one product's rows into its line, stepping back one row.
namespace talvo {
class TfwConnection;
class TfwDBCommand;
class TfwQueryOrder;
struct TfwContext;
} // namespace talvo

namespace talvo::rental {

// The period slots of one run: as many as the run has periods.
class TRentalPeriodSlots final {
public:
    void Assign(const QStringList &keys);
    const QStringList &Keys() const { return m_keys; }
    int Count() const { return int(m_keys.size()); }
    void Clear();
    // Adds to the slot of `key`; false when the run has no such period.
    bool Add(const QString &key, const Currency &value);
    Currency Value(const QString &key) const;
    Currency Sum() const;
    void ZeroValues();

private:
    QStringList m_keys;
    QHash<QString, int> m_index;
    QList<Currency> m_values;
};

namespace kvAL402 {

// "Estadística de Alquileres".
class TqrEstadistica : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrEstadistica(const TfwContext &context, QObject *owner = nullptr);
    ~TqrEstadistica() override;

    // The current and previous-year periods of the last run, in key order.
    const TRentalPeriodSlots &Current() const { return m_current; }
    const TRentalPeriodSlots &Previous() const { return m_previous; }

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoAfterOpenQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void FilterRecord(const QVariant &keyValues, bool &reject) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;

private:
    struct LevelSums {
        Currency current;
        Currency previous;
    };
    QVariant option(const QString &name) const;

    TfwDBCommand *m_command = nullptr;
    bool m_comparing = false;
    bool m_ranged = false;
    reports::TPeriodInterval m_interval = reports::TPeriodInterval::Months;
    QDate m_from;
    QDate m_to;
    QDate m_compFrom;
    QDate m_compTo;
    TRentalPeriodSlots m_current;
    TRentalPeriodSlots m_previous;
    std::array<LevelSums, 6> m_levels {};
    std::unique_ptr<TfwQueryOrder> m_viewOrder;
};

} // namespace kvAL402

} // namespace talvo::rental
