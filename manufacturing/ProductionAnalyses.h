#pragma once

#include <QHash>
#include <QStringList>
#include <array>
#include <functional>

#include "framework/data/fwContext.h"
#include "framework/data/fwFilterParser.h"
#include "manufacturing/dmProduccion.h"
#include "platform/core/Currency.h"
#include "reports/fwQueryReport.h"

// The analyses of production orders: detailed cost (kvPR535), productivity
// (kvPR536), lead time (kvPR538) and summarised cost (kvPR540). Every one
// hides restricted orders, restricted consumption lines and output lines
// pending verification from a user without the restricted-area right, and
// opens the order card on a line.
namespace talvo {
class TfwConnection;
class TdcProductos;
} // namespace talvo

namespace talvo::manufacturing {

// The derived table "Analisis" of the detailed cost analysis: a row per
// order (Nivel 0: its kit, quantities and costs) and per order and consumed
// product (Nivel 1; per batch and expiry too when `detailBatches`).
QString CostAnalysisTableSql(int company, bool detailBatches, const TProductionRights &rights);
// The derived table "Analisis" of the productivity analysis: a row per
// order, output product and unforeseen-rejection result, and a row per order
// and section with its hours, operators and hours x operators
// (HorasOperarios).
QString ProductivityAnalysisTableSql(int company, const TProductionRights &rights);

// What the analyses over the order header share: its own connection or the
// one given, "Solo Totales", the header's restricted filter and the
// drill-down (`silentDrillDown`: an error opening the card is ignored).
class TqrProductionAnalysis : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    TdcOrdenesProduccionCab *Cabecera = nullptr;
    TdcProductos *Productos = nullptr;

    bool SoloTotales() const;
    void SetSoloTotales(bool value);

    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

protected:
    TqrProductionAnalysis(TfwConnection *connection, const TfwContext &context, const TProductionRights &rights,
        bool silentDrillDown, QObject *owner);
    // The order number of a row key.
    virtual QVariant OrderOfKey(const QVariant &key) const;
    void AddRestrictedHeaderCondition(TfwQueryMaker *maker) const;
    // A column of the derived table offered to the designer.
    TfwQueryCol *AddDerivedColumn(
        const QString &table, const QString &name, const QString &label, FilterFieldType type);
    // A computed column; `onTotals` only: detail lines leave it empty.
    reports::TfwQueryReportCol *AddComputedColumn(const QString &name, const QString &title, const QString &format,
        std::function<void(reports::TLineReportCol &, reports::TLineSummaryLevel)> calc);
    virtual void ClearSums() { }

    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
    TProductionRights m_rights;
    bool m_silentDrillDown = false;
};

namespace kvPR535 {
// "Analisis Costos Producción" (detailed): the orders with their kit's
// quantities and costs and each consumed product; the total bands show the
// planned cost and the output's cost less the consumption's.
class TqrAnalisisProduccion : public TqrProductionAnalysis {
    Q_OBJECT
public:
    TqrAnalisisProduccion(TfwConnection *connection, const TfwContext &context, const TProductionRights &rights,
        QObject *owner = nullptr);

    bool DetallarLotes() const;
    void SetDetallarLotes(bool value);

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;

protected:
    QVariant OrderOfKey(const QVariant &key) const override;
    void ClearSums() override { m_sums.fill(Sums {}); }

private:
    struct Sums {
        Currency coste;
        Currency costeEntrada;
        Currency consumo;
    };
    std::array<Sums, 6> m_sums {};
};
} // namespace kvPR535

namespace kvPR536 {
// "Analisis Productividad": the orders' output and hours per section, the
// number of incidences, and on total bands the quantity produced per hour
// worked by one operator.
class TqrAnalisisProduccion : public TqrProductionAnalysis {
    Q_OBJECT
public:
    TqrAnalisisProduccion(TfwConnection *connection, const TfwContext &context, const TProductionRights &rights,
        QObject *owner = nullptr);

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;

protected:
    QVariant OrderOfKey(const QVariant &key) const override;
    void ClearSums() override { m_sums.fill(Sums {}); }

private:
    struct Sums {
        Currency producida;
        double horasOperarios = 0;
    };
    std::array<Sums, 6> m_sums {};
};
} // namespace kvPR536

namespace kvPR538 {
// "Analisis Plazos Producción": the output lines of the orders with the days
// from a line's start to its date ("Días de Diferencia").
class TqrAnalisisProduccion : public TqrProductionAnalysis {
    Q_OBJECT
public:
    TqrAnalisisProduccion(TfwConnection *connection, const TfwContext &context, const TProductionRights &rights,
        QObject *owner = nullptr);

    TdcOrdenesProduccionEnt *Lineas = nullptr;

    void DoSetupQuery(TfwQueryMaker *maker) override;
};
} // namespace kvPR538

namespace kvPR540 {
// "Analisis Costos Producción" (summarised): a line per order with its
// produced and rejected quantities, rejection percentages (on total bands
// from their sums), consumption amount in all and per product type, unit
// cost and deviation from the order's price.
class TqrAnalisisCostosResumido : public TqrProductionAnalysis {
    Q_OBJECT
public:
    TqrAnalisisCostosResumido(TfwConnection *connection, const TfwContext &context, const TProductionRights &rights,
        QObject *owner = nullptr);

    // The product-type columns made at creation ("_CostePor" + code).
    QStringList TypeColumns() const { return m_typeColumns; }

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;

protected:
    void ClearSums() override { m_sums.fill(Sums {}); }

private:
    struct Order {
        int estado = 0;
        Currency cantidad;
        Currency precio;
        Currency producida;
        Currency rechazada;
        Currency consumo;
        QHash<QString, Currency> porTipo; // type code in upper case; "" no type
        Currency costeUnidad() const;
        Currency desvio() const;
    };
    struct Sums {
        Currency cantidad;
        Currency producida;
        Currency rechazada;
    };
    void readOrder();

    QStringList m_typeColumns;
    Order m_order;
    std::array<Sums, 6> m_sums {};
};
} // namespace kvPR540

} // namespace talvo::manufacturing
