/*
 * Each entry pairs a summary's name with the aggregate query that recomputes it from the order
 * lines. SummariesDifferences compares the two over one connection, and the collector turns a
 * mismatch into text under a mutex. Sessions call CheckSummaries after their commits, and the test
 * reads the collected list at the end.
 */
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <mutex>

#include "tests/support/SummaryCheck.h"

// The summaries of the production order lines with the GROUP BY each must
// equal (SummaryCheck.h), in the summaries' column order.
namespace talvo::test {

struct ProductionSummary {
    const char *name;
    const char *groupBy;
};

// COALESCE counts a null quantity as zero while COUNT(*) still counts its line: units 5, null and
// 3 give 8 over 3 lines.
inline constexpr ProductionSummary kOrderOutput {"VistaOrdenesProduccionEnt",
    "SELECT Empresa, Numero, Almacen, SUM(COALESCE(Unidades, 0)), SUM(COALESCE(UnidadesRechazo, 0)),"
    " SUM(COALESCE(Cantidad, 0)), SUM(COALESCE(CantidadRechazo, 0)), COUNT(*) FROM OrdenesProduccionEnt"
    " GROUP BY Empresa, Numero, Almacen"};
inline constexpr ProductionSummary kOrderConsumption {"VistaOrdenesProduccionCon",
    "SELECT Empresa, Numero, Almacen, SUM(COALESCE(CantNecesaria, 0)), SUM(COALESCE(CantConsumida, 0)), COUNT(*)"
    " FROM OrdenesProduccionCon GROUP BY Empresa, Numero, Almacen"};
// Grouping by product merges the lines of several orders. Estado sits on the header, so a change
// of that state alone moves an order's lines in or out of this sum.
inline constexpr ProductionSummary kLaunchedOutput {"VistaProductosOPLanzadasEntrada",
    "SELECT l.Empresa, l.Producto, l.Almacen, SUM(COALESCE(l.CantidadNecesaria, 0)), SUM(COALESCE(l.Cantidad, 0)),"
    " SUM(COALESCE(l.CantidadRechazo, 0)), COUNT(*) FROM OrdenesProduccionEnt l JOIN OrdenesProduccionCab c"
    " ON c.Empresa = l.Empresa AND c.Numero = l.Numero WHERE c.Estado = 1 GROUP BY l.Empresa, l.Producto, l.Almacen"};
inline constexpr ProductionSummary kLaunchedConsumption {"VistaProductosOPLanzadasConsumo",
    "SELECT l.Empresa, l.Producto, l.Almacen, SUM(COALESCE(l.CantNecesaria, 0)), SUM(COALESCE(l.CantConsumida, 0)),"
    " COUNT(*) FROM OrdenesProduccionCon l JOIN OrdenesProduccionCab c ON c.Empresa = l.Empresa"
    " AND c.Numero = l.Numero WHERE c.Estado = 1 GROUP BY l.Empresa, l.Producto, l.Almacen"};
// CheckSummaries walks this array only, so a summary defined above but not listed here goes
// unchecked.
inline constexpr const ProductionSummary *kProductionSummaries[]
    = {&kOrderOutput, &kOrderConsumption, &kLaunchedOutput, &kLaunchedConsumption};

// The failures sessions working at once meet, and the check of the
// summaries above each runs after its commits; any thread.
class ProductionSessionFailures {
public:
    void Fail(const QString &text)
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_failures << text;
    }
    // The copied QSqlDatabase still refers to the caller's connection, which Qt ties to one
    // thread, so each session passes its own. The queries run without the lock, which only Fail
    // takes.
    void CheckSummaries(QSqlDatabase db, const QString &after)
    {
        const QStringList d = SummariesDifferences(db, kProductionSummaries);
        if (!d.isEmpty())
            Fail(after + QStringLiteral(": ") + d.join(u'\n'));
    }
    // Returns a copy, so the caller can read it while other threads still add.
    QStringList Failures()
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        return m_failures;
    }

private:
    std::mutex m_lock;
    QStringList m_failures;
};

} // namespace talvo::test
