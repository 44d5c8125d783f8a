#pragma once

#include <array>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/core/Currency.h"
#include "products/kvPR034.h"
#include "reports/PeriodColumns.h"
#include "reports/fwQueryReport.h"

// The purchase statistics by period: received purchases (delivery-note
// lines) one line per product or per supplier, one column per period of the
// chosen range, each optionally followed by the same period a year earlier,
// with the totals and their deviation. The server groups the rows by key and
// period; the report folds one key's rows into its line in one pass.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TfwDBCommand;
class TfwQueryOrder;
class TdcProductos;
class TdcProductosCategorias;
class TdcProveedores;
class TdcProveedoresCategorias;
} // namespace talvo

namespace talvo::purchases {

class TdcAlbaranesComprasCab;
class TdcAlbaranesComprasLin;

// The SQL Server expression of "Valor en" (0 "Unidades" ... 7); a value
// outside the list counts units.
QString PurchaseStatisticsValueExpression(int magnitud);
// The period key of a date, as the server's period expression gives it.
QString PurchasePeriodKeyOfDate(const QDate &date, reports::TPeriodInterval interval);
// The same dates one year earlier (29 February: 28 February); a null date
// stays null.
QDate PurchaseComparisonDate(const QDate &date);

class TqrEstadistica : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    static constexpr int MaxPeriods = 159;

    explicit TqrEstadistica(const TfwContext &context, QObject *owner = nullptr);
    ~TqrEstadistica() override;

    // Rows are suppliers (true) or products (false).
    void SetBySupplier(bool bySupplier);
    bool BySupplier() const { return m_bySupplier; }

    TdcAlbaranesComprasCab *Cabecera = nullptr;
    TdcAlbaranesComprasLin *Lineas = nullptr;
    TdcProveedores *Proveedores = nullptr;
    TdcProductos *Productos = nullptr;
    TdcProductosCategorias *ProductosCategorias = nullptr;
    TdcProveedoresCategorias *ProveedoresCategorias = nullptr;

    // The current periods of the last run, in column order.
    QStringList PeriodKeys() const;
    QDate RangeFrom() const { return m_from; }
    QDate RangeTo() const { return m_to; }
    // The date range a click on `columnName` stands for ("from..to"; empty
    // when open).
    QString DrillDownRange(const QString &columnName) const;
    // The history a click on `columnName` of the line of `key` opens: the
    // clicked supplier or product, the column's range and the report's other
    // filters.
    products::TPurchaseHistoryKey DrillDownKey(const QString &columnName, const QVariant &key) const;

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoAfterOpenQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void FilterRecord(const QVariant &keyValues, bool &reject) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    struct Period {
        QString key;
        Currency value;
    };
    struct LevelSums {
        Currency current;
        Currency comparison;
    };
    QString keyTable() const;
    QString keyField() const;
    bool comparing() const;
    Currency sumOf(const QList<Period> &periods) const;
    static int indexOf(const QList<Period> &periods, const QString &key);

    TfwDBCommand *m_command = nullptr;
    bool m_bySupplier = false;
    bool m_comparing = false;
    reports::TPeriodInterval m_interval = reports::TPeriodInterval::Months;
    QDate m_from;
    QDate m_to;
    QDate m_compFrom;
    QDate m_compTo;
    QList<Period> m_current;
    QList<Period> m_comparison;
    std::array<LevelSums, 6> m_levels {};
    std::unique_ptr<TfwQueryOrder> m_viewOrder;
};

} // namespace talvo::purchases
