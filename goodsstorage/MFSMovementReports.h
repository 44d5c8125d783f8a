#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include "reports/LevelBalances.h"
#include "reports/fwQueryReport.h"

// The reports over the storage ledger: the movement journal and statement
// with their running balances, the inventory at a date, the goods waiting
// for a process and the processed goods ready to ship; the drill-down from
// a movement to its document, and the statements of the stock tables they
// join.
namespace talvo {
class TfwConnection;
struct TfwContext;
} // namespace talvo

namespace talvo::goodsstorage {

// The window a movement's drill-down values [Origen, Documento] open and
// its key: an entry or exit card on [kind, number], an order card on its
// number; no class for another origin or values that are not a list of two.
struct TMFSMovementTarget {
    QString className;
    QVariant key;
};
TMFSMovementTarget MFSMovementTarget(const QVariant &values);
// Opens it, non-modally; nothing without a target.
void OpenMFSMovementOrigin(const QVariant &values);

// The movement statement TkvMF071S shown modally on one lot: the filters on
// MFSMovimientos, an empty value leaving its field unfiltered. Its key is
// the filter list MFSStatementKey makes.
struct TMFSStatementFilter {
    int cliente = 0;
    QString producto, partida, envase;
    bool soloEnProduccion = false;
};
QVariant MFSStatementKey(const TMFSStatementFilter &filter);
void OpenMFSStatement(const TMFSStatementFilter &filter);

// The SQL condition the filter parser makes of a warehouse filter text for
// the field Almacen; a text it refuses stops with the parser's message.
// Empty for a blank text.
QString MFSWarehouseCondition(const QString &text);

// The stock per item (customer, warehouse, product, lot and package) from
// the stock view, units not netting to 0: the derived table "Inventario" of
// the exit wizard and of the process lists.
QString MFSStockItemsSql(int company);
// That table right-joined to MFSMovimientos on customer, product, lot and
// package (an empty lot or package matching an empty one), whatever the
// warehouse: each stock row beside every movement of its item.
QString MFSStockItemsJoin(int company);

// The inventory's "Inventario": the stock per item from the view, or from
// the movements before the day after `fecha` when a date is given; only the
// goods of open orders with `soloEnProduccion`; `almacen` a parsed
// warehouse condition or empty.
QString MFSInventorySql(int company, bool soloEnProduccion, const QString &almacen, const QDate &fecha);
// The inventory's join of "Permanencia": the date of the last production
// entry of each customer's lot and package.
QString MFSLastProcessJoin(int company, const QString &almacen);

namespace kvMF071 {
// "Movimientos": the movements with entries, exits and running balances of
// units and quantity per summary level.
class TqrConsultaMovimientos : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrConsultaMovimientos(const TfwContext &context, QObject *owner = nullptr);
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    Currency movementValue(const QString &field) const;
    int movementKind() const;
    reports::TLevelBalances m_units;
    reports::TLevelBalances m_quantities;
};
} // namespace kvMF071

namespace kvMF072 {
// "Inventario MFS": the stock per product, customer, warehouse, lot and
// package, at a past date when asked, with the date of the last process.
class TqrIventario : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrIventario(const TfwContext &context, QObject *owner = nullptr);
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    bool soloEnProduccion() const;
};
} // namespace kvMF072

// The goods in stock joined to their qualifying movements: those still
// waiting for a process, or the processed ones with no process left.
class TqrMFSProcessInventory : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    enum class Kind : quint8 { Pending, Processed };
    TqrMFSProcessInventory(Kind kind, const TfwContext &context, QObject *owner = nullptr);
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    Kind m_kind;
};

namespace kvMF073 {
// "Procesos Pendientes MFS".
class TqrIventario : public TqrMFSProcessInventory {
    Q_OBJECT
public:
    explicit TqrIventario(const TfwContext &context, QObject *owner = nullptr)
        : TqrMFSProcessInventory(Kind::Pending, context, owner)
    {
    }
};
} // namespace kvMF073

namespace kvMF074 {
// "Procesados a Expedir MFS".
class TqrIventario : public TqrMFSProcessInventory {
    Q_OBJECT
public:
    explicit TqrIventario(const TfwContext &context, QObject *owner = nullptr)
        : TqrMFSProcessInventory(Kind::Processed, context, owner)
    {
    }
};
} // namespace kvMF074

} // namespace talvo::goodsstorage
