#include "stock/StockViews.h"

#include <QStringList>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwTransaction.h"
#include "platform/sql/SqlLiteral.h"
#include "shell/core/ViewRegeneration.h"

namespace talvo {

namespace {

class RegenerationStatus final {
public:
    explicit RegenerationStatus(const QString &text) { ShowRegenerationStatus(text); }
    ~RegenerationStatus() { ShowRegenerationStatus(QString()); }
    RegenerationStatus(const RegenerationStatus &) = delete;
    RegenerationStatus &operator=(const RegenerationStatus &) = delete;
};

// A rebuild reads every source row: it gets no time-out of its own, whatever
// the connection's is.
void runWithoutTimeout(TfwConnection &connection, const QString &sql)
{
    TfwDBCommand command;
    command.SetDBConnection(&connection);
    command.SetCommandTimeout(0);
    command.SetCommandText(sql);
    command.Execute();
}

// The summaries' definitions live with their tables in the database; the
// server rebuilds each one from its own, all of them in one transaction.
void rebuildSummaries(TfwConnection &connection, const QString &status, const QStringList &summaries)
{
    const RegenerationStatus shown(status);
    TfwTransaction transaction(connection);
    for (const QString &summary : summaries)
        runWithoutTimeout(connection, QStringLiteral("EXEC talvo_summary_rebuild ") + sql::quotedString(summary));
    transaction.Commit();
}

} // namespace

void RegenerateStockSummary(TfwConnection &connection)
{
    rebuildSummaries(connection, QStringLiteral("Regenerar Vista Stocks"), {QStringLiteral("VistaProductosStocks")});
}

void RegeneratePendingToServeSummary(TfwConnection &connection)
{
    rebuildSummaries(
        connection, QStringLiteral("Regenerar Vista Stocks Pdt. Servir"), {QStringLiteral("VistaProductosPdtServir")});
}

void RegeneratePendingToReceiveSummary(TfwConnection &connection)
{
    rebuildSummaries(connection, QStringLiteral("Regenerar Vista Stocks Pdt. Recibir"),
        {QStringLiteral("VistaProductosPdtRecibir")});
}

void RegenerateProductionSummaries(TfwConnection &connection)
{
    // In the order of their names, the order in which a writer's statement
    // triggers reach them, so that a writer and the rebuild never wait for
    // each other in a circle.
    rebuildSummaries(connection, QStringLiteral("Regenerar Vistas Producción"),
        {QStringLiteral("VistaOrdenesProduccionCon"), QStringLiteral("VistaOrdenesProduccionEnt"),
            QStringLiteral("VistaProductosOPLanzadasConsumo"), QStringLiteral("VistaProductosOPLanzadasEntrada")});
}

void RegisterStockViewRegenerations()
{
    RegisterViewRegeneration(TViewRegeneration::RegenerateStockView, &RegenerateStockSummary);
    RegisterViewRegeneration(TViewRegeneration::RegeneratePendingToServeView, &RegeneratePendingToServeSummary);
    RegisterViewRegeneration(TViewRegeneration::RegeneratePendingToReceiveView, &RegeneratePendingToReceiveSummary);
    RegisterViewRegeneration(TViewRegeneration::RegenerateProductionViews, &RegenerateProductionSummaries);
}

} // namespace talvo
