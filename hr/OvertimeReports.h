#pragma once

#include <QList>
#include <QString>
#include <array>
#include <memory>

#include "hr/PresenceReports.h"
#include "platform/core/Currency.h"

// The overtime reports (priced with each employee's prices or with the
// category tariffs) and the absences report with its percentages by reason.
namespace talvo {
class TfwQueryOrder;
}

namespace talvo::hr::kvPE303 {

// The employee's price for a day of `kind` (RHPresencia.Tipo): 0 ordinary; 1
// and 2 their own price, else the ordinary one; any other kind 0.
Currency OvertimePrice(int kind, Currency ordinary, Currency workingHoliday, Currency nonWorking);
// The overtime that counts: none below `minimumMinutes`; in whole blocks of
// `blockMinutes` when that is not 0 (four decimals).
Currency ComputableOvertime(Currency hours, int minimumMinutes, int blockMinutes);
// Computable hours by price, to the cent.
Currency OvertimeAmount(Currency computable, Currency price);

// "Informe Horas Extras" with the employees' own prices. Salaries are
// restricted: a run asks for the restricted-area right first.
class TqrReport : public TqrPresenceReportBase {
    Q_OBJECT
public:
    explicit TqrReport(const TfwContext &context, QObject *owner = nullptr);

    void DoPrepareColumns() override;
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void FilterRecord(const QVariant &keyValues, bool &reject) override;

private:
    Currency price() const;
    Currency computable() const;
    int m_minimum = 0;
    int m_blocks = 0;
};

} // namespace talvo::hr::kvPE303

namespace talvo::hr::kvPE330 {

// "Informe Horas Extras" with the category tariffs.
class TqrReport : public TqrPresenceReportBase {
    Q_OBJECT
public:
    explicit TqrReport(const TfwContext &context, QObject *owner = nullptr);

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void FilterRecord(const QVariant &keyValues, bool &reject) override;
    // The tariff join, as SQL text.
    static QString TariffJoin();
};

} // namespace talvo::hr::kvPE330

namespace talvo::hr::kvPE305 {

// The hour sums of one employee (or one summary level).
struct TAbsenceSums {
    Currency scheduled; // J
    Currency present; // R
    Currency overtime; // X
    Currency unforeseen; // Ai: reasons not previsible, and no reason
    Currency foreseen; // Ap
};
// The percentages of the report's columns; a zero base gives 0.
struct TAbsencePercentages {
    Currency absence, unforeseen, foreseen, overtime, presence, presenceWithoutForeseen;
};
// `onScheduled`: the base is the scheduled hours ("Horas Jornada"), else the
// present hours.
TAbsencePercentages AbsencePercentages(const TAbsenceSums &sums, bool onScheduled);

// One absence reason of the company, or "(Sin Motivo)" (empty code).
struct TAbsenceReasonEntry {
    QString code;
    QString description;
    bool foreseen = false;
    Currency absence, scheduled, overtime, present;
};

// "Informe Ausencias": one line per employee with the absence hours of each
// reason as columns and the percentages.
class TqrReport : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrReport(const TfwContext &context, QObject *owner = nullptr);
    ~TqrReport() override;

    const QList<TAbsenceReasonEntry> &Entries() const { return m_entries; }
    // Fills the entries from the company's reasons (any number of them),
    // then "(Sin Motivo)"; none when the company has no reason.
    void LoadAbsenceReasons();
    TAbsenceSums LineSums() const;

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoAfterOpenQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void FilterRecord(const QVariant &keyValues, bool &reject) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    bool onScheduled() const;
    TAbsenceSums sumsAt(reports::TLineSummaryLevel level) const;

    TfwConnection *m_connection = nullptr;
    QList<TAbsenceReasonEntry> m_entries;
    std::array<TAbsenceSums, 6> m_levels {};
    std::unique_ptr<TfwQueryOrder> m_viewOrder;
};

} // namespace talvo::hr::kvPE305
