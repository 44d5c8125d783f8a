#pragma once

#include <QDate>
#include <QList>
#include <QStringList>
#include <memory>

#include "reports/PeriodColumns.h"
#include "reports/fwQueryReport.h"
#include "treasury/PortfolioReportParts.h"

// The customers' risk and the payment forecast: the pending amounts of one
// side spread over due-date periods, one line per ledger account and one
// column per period found in the data.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TfwDBCommand;
class TfwQueryOrder;
class TdcEfectos;
class TdcLDGCuentas;
class TdcClientes;
class TdcProveedores;
class TdcBancos;
class TdcTiposEfecto;
class TdcFormasPago;
class TdcVendedores;
} // namespace talvo

namespace talvo::treasury {

using reports::PeriodColumnName;
using reports::PeriodDateRange;
using reports::PeriodTitle;
using reports::TPeriodInterval;

// The due period of Efectos.FechaVto as the server writes it ("2014/ 3").
QString PeriodExpression(TPeriodInterval interval);

// A filter handed to the listing a cell opens.
struct TPresetFilter {
    QString table {};
    QString field {};
    QString expression {};
};
// As the opener's key: a list of [table, field, expression] lists.
QVariant PresetFiltersKey(const QList<TPresetFilter> &filters);
QList<TPresetFilter> PresetFiltersOf(const QVariant &key);

class TqrEstadistica : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    static constexpr int MaxPeriods = 254;

    // `connection` none: the report opens one of its own.
    explicit TqrEstadistica(
        int cartera, const TfwContext &context, TfwConnection *connection = nullptr, QObject *owner = nullptr);
    ~TqrEstadistica() override;

    void SetCartera(int cartera);
    int Cartera() const { return m_cartera; }
    // The listing a cell opens: TkvCA625D for receivables, TkvCA425D for payables.
    QString ListingClass() const;
    // The periods of the last run, in column order.
    QStringList PeriodKeys() const;
    // What a click on `columnName` of the account's line hands the listing.
    QList<TPresetFilter> DrillDownFilters(const QString &columnName, const QString &account) const;

    TdcEfectos *Efectos = nullptr;
    TdcLDGCuentas *Cuentas = nullptr;
    TdcClientes *Clientes = nullptr;
    TdcProveedores *Proveedores = nullptr;
    TdcBancos *Bancos = nullptr;
    TdcTiposEfecto *TiposEfecto = nullptr;
    TdcFormasPago *FormasPago = nullptr;
    TdcVendedores *Vendedores = nullptr;

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoAfterOpenQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void FilterRecord(const QVariant &keyValues, bool &reject) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    struct Period {
        QString key;
        Currency amount;
    };
    TPeriodInterval interval() const;
    void rebuildSources();
    void addTotalColumn();
    int periodIndex(const QString &key) const;

    int m_cartera = 0;
    TfwDBCommand *m_command = nullptr;
    TPeriodInterval m_runInterval = TPeriodInterval::Months;
    QList<Period> m_periods;
    // The view's own order, put back once the query is open.
    std::unique_ptr<TfwQueryOrder> m_viewOrder;
};

} // namespace talvo::treasury
