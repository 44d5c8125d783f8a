#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "customers/SalesAnalysis.h"
#include "reports/PeriodColumns.h"
#include "reports/fwQueryReport.h"

// The sales statistics by period: one line per product or customer, one
// column per period (days to years) that has sales, built at run time; by
// product or customer with the same period a year earlier beside it
// ("Estadística"), or by product with its returns and their percentage
// ("Abonos"). The server groups the rows by key and period; the report
// folds one key's rows into its line in one pass, stepping back one row.
namespace talvo {

class TfwConnection;
struct TfwContext;
class TfwDBCommand;
class TfwQueryOrder;
class TdcClientes;
class TdcClientesCategorias;
class TdcProductos;
class TdcProductosCategorias;
class TdcZonas;

namespace sales {
class TdcAlbaranesVentasCab;
class TdcAlbaranesVentasLin;
} // namespace sales

namespace customers {

// The period label of a date as the server writes it (weeks counted within
// the date's own year from the week of 1 January, Monday first).
QString SalesPeriodLabel(const QDate &date, reports::TPeriodInterval interval);
// The date one year earlier (29 February: 28 February); a null date stays.
QDate SalesComparisonDate(const QDate &date);
// Sales 200 and returns -50: 25; no sales: 0.
Currency ReturnsPercent(const Currency &sales, const Currency &returns);

class TqrSalesByPeriodBase : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    static constexpr int MaxPeriods = 159;
    ~TqrSalesByPeriodBase() override;

    TfwConnection *Connection() const { return m_connection; }
    sales::TdcAlbaranesVentasCab *Cabecera = nullptr;
    sales::TdcAlbaranesVentasLin *Lineas = nullptr;
    TdcClientes *Clientes = nullptr;
    TdcProductos *Productos = nullptr;
    TdcProductosCategorias *ProductosCategorias = nullptr;
    TdcClientesCategorias *ClientesCategorias = nullptr;
    TdcZonas *Zonas = nullptr;

    // Lines are customers (true) or products (false).
    void SetByCustomer(bool byCustomer);
    bool ByCustomer() const { return m_byCustomer; }

    // The current periods of the last run, in column order.
    QStringList PeriodLabels() const;
    // The comparison periods of the last run.
    QStringList ComparisonLabels() const;
    // The date range a click on `columnName` stands for ("from..to"; empty
    // when open).
    QString DrillDownRange(const QString &columnName) const;

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoAfterOpenQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void FilterRecord(const QVariant &keyValues, bool &reject) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

protected:
    // `returns`: the "Abonos" report (no comparison; a second value per
    // period).
    TqrSalesByPeriodBase(bool returns, const TfwContext &context, QObject *owner);

    struct Period {
        QString label;
        Currency value;
    };
    struct ColumnLook {
        int width = 96;
        bool total = false;
        QString format;
        TColor color = TColor(0xFFFFFF);
        bool shown = false;
    };
    bool comparing() const;
    static Currency sumOf(const QList<Period> &periods);
    static int indexOf(const QList<Period> &periods, const QString &label);
    reports::TfwQueryReportCol *addRunColumn(
        const QString &name, const QString &title, int width, const QString &format, QColor font, TColor background);
    void buildComparisonColumns(const ColumnLook &look);
    void buildReturnsColumns(const ColumnLook &look);

    bool m_returns;
    bool m_byCustomer = false;
    bool m_comparing = false;
    reports::TPeriodInterval m_interval = reports::TPeriodInterval::Months;
    QDate m_from;
    QDate m_to;
    QDate m_compFrom;
    QDate m_compTo;
    QList<Period> m_first;
    QList<Period> m_second;
    TSalesLevelSums m_firstSums;
    TSalesLevelSums m_secondSums;

private:
    QString keyTable() const;
    QString keyField() const;

    TfwConnection *m_connection = nullptr;
    TfwDBCommand *m_command = nullptr;
    std::unique_ptr<TfwQueryOrder> m_viewOrder;
};

namespace kvVE505 {
// "Estadística Ventas Productos" / "Estadística Ventas Clientes".
class TqrEstadistica : public TqrSalesByPeriodBase {
    Q_OBJECT
public:
    explicit TqrEstadistica(const TfwContext &context, QObject *owner = nullptr);
};
} // namespace kvVE505

namespace kvVE507 {
// "Analisis Abonos Productos".
class TqrEstadistica : public TqrSalesByPeriodBase {
    Q_OBJECT
public:
    explicit TqrEstadistica(const TfwContext &context, QObject *owner = nullptr);
};
} // namespace kvVE507

} // namespace customers
} // namespace talvo
