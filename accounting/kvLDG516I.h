#pragma once

#include <QDateTime>
#include <QVariant>

#include "platform/core/Currency.h"
#include "reports/fwQueryReport.h"

// "Inventario Inmovilizado": the fixed assets with, at a calculation date,
// what their schedules have amortised and left pending and the balances of
// their three accounts.
namespace talvo {

namespace dataset {
class Field;
}

class TdcLDGEjercicios;
class TdcLDGInmovilizado;
class TfwConnection;
class TLDGBuscarEjercicio;
class TLDGCuadroAmortizacion;
class TLDGSaldoSubCuenta;
struct TfwContext;

namespace kvLDG516I {

class TqrInventario final : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    // `connection` none: the report opens one of its own.
    TqrInventario(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TqrInventario() override;

    TdcLDGInmovilizado *Inmovilizado = nullptr;
    TLDGCuadroAmortizacion *Cuadro = nullptr;

    QVariant Option(const QString &name) const;
    void SetOption(const QString &name, const QVariant &value);

    // The calculation date, fiscal year and accounting month of the last run.
    QDateTime CalculationDate() const { return m_date; }
    int Year() const { return m_year; }
    int Month() const { return m_month; }

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *report) override;
    void FilterRecord(const QVariant &keyValues, bool &reject) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    void addOptions();
    void addColumns();
    dataset::Field *rowField(const char *name) const;
    Currency balance(const char *accountColumn) const;

    TLDGSaldoSubCuenta *m_balance = nullptr;
    TLDGBuscarEjercicio *m_findYear = nullptr;
    TdcLDGEjercicios *m_years = nullptr;
    QDateTime m_date;
    int m_year = 0;
    int m_month = 12;
    Currency m_pending;
    Currency m_accumulated;
    Currency m_amortised;
};

} // namespace kvLDG516I

} // namespace talvo
