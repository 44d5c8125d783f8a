#pragma once

#include <QDate>
#include <functional>
#include <initializer_list>

#include "platform/core/Currency.h"
#include "reports/fwQueryReport.h"

// The line reports of the ledger's windows: the indented chart of accounts
// and the journal lines behind a balance figure. Each lists the company of the
// context it is made with, on the connection given (null: one of its own).
namespace talvo {

class TdcLDGAsientosCab;
class TdcLDGAsientosLin;
class TdcLDGCuentas;
class TdcLDGEjercicios;
class TfwConnection;
struct TfwContext;

// Debit and credit accumulated per summary level of the engine (detail, end
// of report, groups 1 to 4): every line adds to all of them, a printed band
// sets its own level back to zero.
struct TLDGSaldosPorNivel {
    Currency Debe[6] = {};
    Currency Haber[6] = {};
    void Clear();
    void Add(const Currency &debe, const Currency &haber);
    void Reset(reports::TLineSummaryLevel level);
    Currency Balance(reports::TLineSummaryLevel level) const;
};

// "Listado Plan Contable": every account and group indented by its level,
// optionally of some levels only ("Niveles", a ";" list).
class TqrLDGListadoCuentas final : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    TqrLDGListadoCuentas(QObject *owner, TfwConnection *connection, const TfwContext &context);

    TdcLDGCuentas *Cuentas = nullptr;

    QString Niveles() const;
    void SetNiveles(const QString &levels);
    // The level selector on the current value; OK keeps its choice.
    void ChooseLevels();

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
};

// The posted journal lines of the filters the caller adds, with a running
// balance ("_Saldo") per summary level; a line opens its entry.
class TqrLDGBalancesDrillDown final : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    TqrLDGBalancesDrillDown(QObject *owner, TfwConnection *connection, const TfwContext &context);

    TdcLDGCuentas *Cuentas = nullptr;
    TdcLDGAsientosCab *Cabecera = nullptr;
    TdcLDGAsientosLin *Lineas = nullptr;

    bool SoloTotales() const;
    void SetSoloTotales(bool value);
    // Debe - Haber accumulated at a summary level.
    Currency Balance(reports::TLineSummaryLevel level) const;

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *report) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    TLDGSaldosPorNivel m_totals;
};

// The journal printouts' shared part: journal entries only (never drafts),
// lines with their account, the options "Solo Totales", "Fecha " and
// "Nº Página", and a detail line opening its entry.
class TqrLDGAsientosReport : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    TqrLDGAsientosReport(QObject *owner, TfwConnection *connection, const TfwContext &context);

    TdcLDGCuentas *Cuentas = nullptr;
    TdcLDGAsientosCab *Cabecera = nullptr;
    TdcLDGAsientosLin *Lineas = nullptr;

    bool SoloTotales() const;
    void SetSoloTotales(bool value);
    QDate FechaListado() const;
    void SetFechaListado(const QDate &date);
    int Pagina() const;
    void SetPagina(int page);

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *report) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

protected:
    TfwConnection *m_connection = nullptr;
};

// "Libro de Mayor": the journal lines of one fiscal year (given as a plain
// year filter) with a running balance per summary level ("_Saldo").
class TqrLDGLibroMayor final : public TqrLDGAsientosReport {
    Q_OBJECT
public:
    TqrLDGLibroMayor(QObject *owner, TfwConnection *connection, const TfwContext &context);

    TdcLDGEjercicios *Ejercicios = nullptr;
    Currency RunningBalance(reports::TLineSummaryLevel level) const { return m_totals.Balance(level); }

    void DoBeforeGenerate(reports::TLineReport *report) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;

private:
    TLDGSaldosPorNivel m_totals;
};

// "Diario Asientos": the journal entries in print order, numbered 1, 2, 3 on
// their heading and totals bands.
class TqrLDGDiario final : public TqrLDGAsientosReport {
    Q_OBJECT
public:
    TqrLDGDiario(QObject *owner, TfwConnection *connection, const TfwContext &context);

    int Contador() const { return m_counter; }
    void DoBeforeGenerate(reports::TLineReport *report) override;
    void FillBand(reports::TLineReportBand &band, QString &text) override;

private:
    int m_counter = 0;
};

// The listings' "Cuenta Piramidal" column: the account `account` gives,
// indented by its level, and its title, read from the `accounts` source of
// the report's query.
void AddPyramidAccountColumn(
    reports::TfwQueryLineReport &report, const QString &accounts, std::function<QString()> account);

// Design columns showing the calculated columns `names` in that order, with
// their captions and formats, right-aligned and totalled.
void AddTotalledDesignColumns(reports::TfwQueryLineReport &report, std::initializer_list<const char *> names);

// The balances load their figures filtered by account code alone: any other
// filter would list accounts whose figures it never restricted, so one given
// stops the run naming its field.
void RefuseBalanceFilters(const reports::TfwQueryLineReport &report);

} // namespace talvo
