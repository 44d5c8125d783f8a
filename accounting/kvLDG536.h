#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include "reports/fwQueryReport.h"

// "Diario Resumido": month by month of a fiscal year, the debit and credit
// posted to each account, a page and a total per month; the opening and
// the closing entries are months of their own.
namespace talvo {

class TdcLDGEjercicios;
class TfwConnection;
class TfwQuery;
struct TfwContext;

// The journal's sums per month and account of one fiscal year: journal
// entries only, never drafts. Columns by position: 0 account, 1 title
// (NULL for an account missing from the chart), 2 month, 3 debit, 4 credit.
class TLDGDiarioResumido final : public QObject {
    Q_OBJECT
public:
    TLDGDiarioResumido(QObject *owner, TfwConnection *connection, const TfwContext &context);

    TfwQuery *Query() const { return m_query; }
    TdcLDGEjercicios *Ejercicios() const { return m_years; }

    // Selects the fiscal year (it must exist) and opens the sums of the
    // months fromMonth..toMonth.
    void Open(int empresa, int ejercicio, int fromMonth, int toMonth);
    // "APERTURA" for month 0, "CIERRE" for 13, else the month's name in
    // capitals; then a blank and the calendar year of the selected year's
    // accounting month.
    QString MonthLabel(int mes) const;

private:
    TfwQuery *m_query = nullptr;
    TdcLDGEjercicios *m_years = nullptr;
};

// The label of an accounting month of a year opened on `opening` and closed
// on `closing`, as TLDGDiarioResumido::MonthLabel gives it.
QString SummaryJournalMonthLabel(int mes, const QDate &opening, const QDate &closing);

namespace kvLDG536 {

class TqrLDGReport final : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    TqrLDGReport(QObject *owner, TfwConnection *connection, const TfwContext &context);

    TLDGDiarioResumido *Diario() const { return m_diario; }

    int Ejercicio() const;
    QString Mes() const;
    QDate FechaListado() const;
    int Pagina() const;
    void SetOption(const QString &name, const QVariant &value);
    // The button of "Meses": the chosen range replaces the text on OK.
    void ChooseMonths();

    void QueryEndData(bool &endData) override;
    void DataGoNext() override;
    void DoBeforeConfigure() override;
    void DoAfterConfigure() override;
    void DoBeforeGenerate(reports::TLineReport *report) override;
    void DoAfterGenerate() override;

private:
    int currentMonth() const;

    TLDGDiarioResumido *m_diario = nullptr;
    int m_company = 0;
    int m_groupMonth = -1;
    QString m_label;
};

} // namespace kvLDG536
} // namespace talvo
