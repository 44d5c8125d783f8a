#pragma once

#include <array>

#include "framework/data/fwContext.h"
#include "manufacturing/dmProduccion.h"
#include "platform/core/Currency.h"
#include "reports/fwQueryReport.h"

// The listings of production order lines across orders: consumption lines
// (kvPR514) and output lines with their rejection percentages (kvPR518),
// both opening the order card on a line; and what the production listings
// and analyses share: the rejection percentage and the conditions that hide
// restricted orders and lines from a user without the restricted-area right.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcProductos;
} // namespace talvo

namespace talvo::manufacturing {

// Rejected as a percentage of `base`: 0 when nothing was rejected, 100 on a
// 0 base, otherwise rejected x 100 / base to four decimals.
Currency ProductionRejectPercent(Currency rejected, Currency base);

// "(table.field IS NULL OR table.field <> 1)": rows not flagged, a NULL
// flag counting as not flagged.
QString ProductionUnflaggedCondition(const QString &table, const QString &field);

// Adds `condition` (SQL) to the statement as a fixed filter.
void AddProductionListingCondition(TfwQueryMaker *maker, const QString &condition);

// Opens the order card on `numero` (nothing for an empty one).
void OpenProductionOrderCard(const QVariant &numero);

// The value of a column the report's statement reads, by field name (an
// expression column, or `table`'s field); 0 when not read or NULL.
Currency ProductionQueryValue(const reports::TfwQueryLineReport &report, const QString &table, const QString &field);

// The base of both listings: the order header, one kind of its lines and
// the lines' products, "Solo Totales", and the drill-down to the order.
class TqrProductionLinesListing : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    TdcOrdenesProduccionCab *Cabecera = nullptr;
    TdcProductos *Productos = nullptr;

    bool SoloTotales() const;
    void SetSoloTotales(bool value);

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

protected:
    TqrProductionLinesListing(
        const TfwContext &context, const TProductionRights &rights, const QString &linesTable, QObject *owner);
    // The header, `lines` and the products as the report's tables; the
    // lines' key is the row key.
    void AddSources(TfwConnection *connection, TfwDataComponent *lines);
    // The conditions that keep a user without the right from the order's
    // hidden lines.
    virtual void AddRestrictedLineConditions(TfwQueryMaker *maker) = 0;

    TfwContext m_context;
    QString m_linesTable;
    TProductionRights m_rights;
};

namespace kvPR514 {
// "Listado Consumos de O.P.": the consumption lines of the orders.
class TqrOrdenesProduccion : public TqrProductionLinesListing {
    Q_OBJECT
public:
    TqrOrdenesProduccion(TfwConnection *connection, const TfwContext &context, const TProductionRights &rights,
        QObject *owner = nullptr);

    TdcOrdenesProduccionCon *Lineas = nullptr;

protected:
    void AddRestrictedLineConditions(TfwQueryMaker *maker) override;
};
} // namespace kvPR514

namespace kvPR518 {
// "Listado Resultados de O.P.": the output lines of the orders with their
// rejection as a percentage of the quantity produced (_PorcRechazo) and of
// the quantity to produce (_PorcRechazo2), which a total band takes from its
// own sums.
class TqrOrdenesProduccion : public TqrProductionLinesListing {
    Q_OBJECT
public:
    TqrOrdenesProduccion(TfwConnection *connection, const TfwContext &context, const TProductionRights &rights,
        QObject *owner = nullptr);

    TdcOrdenesProduccionEnt *Lineas = nullptr;

    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;

protected:
    void AddRestrictedLineConditions(TfwQueryMaker *maker) override;

private:
    struct Sums {
        Currency rechazo;
        Currency cantidad;
        Currency necesaria;
    };
    Sums lineValues() const;

    std::array<Sums, 6> m_sums {};
};
} // namespace kvPR518

} // namespace talvo::manufacturing
