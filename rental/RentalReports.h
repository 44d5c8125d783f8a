#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include "framework/forms/core/fwFindRules.h"
#include "platform/core/Currency.h"
#include "reports/LevelBalances.h"
#include "reports/fwQueryReport.h"

// The rental listings and reports: the movement history with its running
// balances, the contract listings, the product listing, the revisions due,
// the physical and valued inventories and the profitability of each unit.
// What they compute per row lives in plain functions, so that it can be
// checked without a report.
namespace talvo {
class TfwConnection;
class TfwDBCommand;
class TfwQuery;
struct TfwContext;
} // namespace talvo

namespace talvo::rental {

// ---- the simple search of the product finder

// "Codigo", "Descripcion" or "NumSerie" like the typed text; typed text
// reaches the statement only as a literal; empty for a blank text.
QString RentalProductSearchCondition(const QString &text);

// ---- movement history

// The running balances of the movement history, one per total level:
// entries (`Tipo` 0) add their quantity, exits and revisions subtract it.
using TRentalRunningBalances = reports::TLevelBalances;

// ---- inventories

// One row of the inventory stock table: a product's net quantity and
// amount of one origin.
struct TRentalStockRow {
    int origen = 0;
    Currency cantidad;
    Currency importe;
};

// What the inventory shows of one product.
struct TRentalInventory {
    Currency stock;
    Currency alquilado;
    Currency enReparacion;
    Currency revision;
    Currency costeCompra;
    Currency costeReparacion;
    Currency Disponible() const { return stock - alquilado - enReparacion - revision; }
    Currency CosteTotal() const { return costeCompra + costeReparacion; }
    // Negative stock is valued only when asked.
    bool ShowsCosts(bool valorarNegativos) const { return valorarNegativos || stock >= Currency(); }
};
TRentalInventory RentalInventoryOf(const QList<TRentalStockRow> &rows);

// The statement of the inventory stock table: the company's movements, of
// one warehouse when given, up to the end of `fecha` when given.
QString RentalInventoryStockSql(int company, const QString &almacen, const QDate &fecha);

// ---- revisions and profitability

// The derived tables, the company written as a number and the warehouse as
// a literal.
QString RentalRevisionsSubquery(int company);
QString RentalAvailableStockSubquery(int company, const QString &almacen);
// "Falta para Revisión" of a meter row, `today` as its day number.
QString RentalRevisionDueExpression(const QDate &today);
// The text of a meter reading: kind 2 as a date, other kinds as a number.
QString RentalReadingText(int tipo, double value);
enum class TRentalProfitTable { Compras, Reparaciones, Alquileres, Facturacion, FacturacionContadores };
QString RentalProfitSubquery(TRentalProfitTable table, int company);
extern const QString kRentalProfitabilityExpression;

// ---- report classes

namespace kvAL014 {
// "Histórico Movimientos Alquiler": the movements with their products.
class TqrLineReport : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrLineReport(const TfwContext &context, QObject *owner = nullptr);
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    double rowNumberOf(const QString &field) const;
    TRentalRunningBalances m_balances;
};
// The window the drill-down values (origin, document, kind, product) open
// and its key; no class when the key is empty.
struct TRentalDrillTarget {
    QString className;
    QString key;
};
TRentalDrillTarget MovementDrillTarget(const QVariant &values);
} // namespace kvAL014

// The contract listings over contracts and their lines; with `openOnly` the
// contracts in "Edición" or "Vigente" alone.
class TqrALContratos : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    TqrALContratos(const TfwContext &context, bool openOnly, QObject *owner = nullptr);
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    bool m_openOnly;
};

// "Listado Presupuestos Alquiler": quotes with their lines, customers,
// units, services (on the line's Tarifa) and projects; the drill-down opens
// the quote card.
class TqrALPresupuestos : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrALPresupuestos(const TfwContext &context, QObject *owner = nullptr);
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
};

// The base of the reports keyed by the rental product: the tariff joins and
// the drill-down to the product card.
class TqrRentalProductReport : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
    TfwConnection *Connection() const { return m_connection; }

protected:
    // On `session` when given, else on a connection of its own.
    TqrRentalProductReport(const TfwContext &context, TfwConnection *session, QObject *owner);
    void addWarehouseOption();
    QString optionText(const QString &name) const;
    bool optionOn(const QString &name) const;
    QString rowText(const QString &field) const;
    double rowNumber(const QString &field) const;

    int m_company = 0;

private:
    TfwConnection *m_connection = nullptr;
};

// "Revisiones Productos Alquiler": one row per meter with a revision
// interval.
class TqrReportAlquiler : public TqrRentalProductReport {
    Q_OBJECT
public:
    // On the session's connection.
    TqrReportAlquiler(const TfwContext &context, TfwConnection *session, QObject *owner = nullptr);
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void FilterRecord(const QVariant &keyValues, bool &reject) override;
};

namespace kvAL015 {
// "Listado Productos Alquiler".
class TqrALProductos : public TqrRentalProductReport {
    Q_OBJECT
public:
    explicit TqrALProductos(const TfwContext &context, QObject *owner = nullptr);
};
} // namespace kvAL015

namespace kvAL018 {
// The physical and valued inventories of the rental units.
class TqrInventario : public TqrRentalProductReport {
    Q_OBJECT
public:
    explicit TqrInventario(const TfwContext &context, QObject *owner = nullptr);
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void FilterRecord(const QVariant &keyValues, bool &reject) override;
    // The product of the row being printed.
    const TRentalInventory &Line() const { return m_line; }

private:
    void rebuildStock();
    QHash<QString, QList<TRentalStockRow>> m_stock;
    TRentalInventory m_line;
    TfwQuery *m_query = nullptr;
};
} // namespace kvAL018

// "Informe Rentabilidad".
class TqrRentabilidadAlquiler : public TqrRentalProductReport {
    Q_OBJECT
public:
    explicit TqrRentabilidadAlquiler(const TfwContext &context, QObject *owner = nullptr);
    void DoSetupQuery(TfwQueryMaker *maker) override;
};

} // namespace talvo::rental
