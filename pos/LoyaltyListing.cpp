/*
 * Builds a line report of card movements joined to their cards. The constructor opens a connection
 * of its own, registers both tables as sources and declares keys, columns and filters by field
 * name; DoSetupQuery then adds the join, and DoDrillDown passes a line's key to the module window.
 */
#include "pos/LoyaltyListing.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "pos/dmTarjetas.h"

namespace talvo::pos {

namespace {

const QString kMovimientos = QStringLiteral("TarjetasMovimientos");
const QString kTarjetas = QStringLiteral("Tarjetas");
// A card is identified by type and number together, so this one list serves as both sides of the
// join.
const QString kCardKey = QStringLiteral("TipoTarjeta;Numero");

} // namespace

TqrTarjetas::TqrTarjetas(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    m_connection = new TfwConnection(this);
    m_connection->Open();
    GetSources().Add(TfwDataComponent::Create<TdcTarjetasMovimientos>(this, kMovimientos, m_connection, context));
    GetSources().Add(TfwDataComponent::Create<TdcTarjetas>(this, kTarjetas, m_connection, context));
    for (TfwQueryCols *cols : {&GetKeyCols(), DrillDownColumns()})
        for (const char *f : {"TipoTarjeta", "Numero", "Fecha"})
            cols->Add(kMovimientos, QLatin1String(f));
    DesignTitle << QStringLiteral("Histórico Movimientos de Tarjetas");
    for (const char *f : {"TipoTarjeta", "Numero", "Fecha", "CodigoCliente", "NombreCliente", "CodOperacion",
             "TipoMovimiento", "Cantidad", "Unidad", "Documento"})
        DesignColumns()->Add(QLatin1String(f), kMovimientos);
    for (const char *f : {"TipoTarjeta", "Numero", "Fecha", "CodigoCliente", "CodOperacion"})
        Filters()->Add(kMovimientos, QLatin1String(f));
}

void TqrTarjetas::DoSetupQuery(TfwQueryMaker *maker)
{
    // The left join keeps a movement in the listing even when no card row matches it.
    maker->Joins().Add(kMovimientos, kCardKey, kTarjetas, kCardKey, jtLeft);
}

void TqrTarjetas::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    // Only a call without a band and with a real key opens a window.
    if (band || !key.isValid() || key.isNull())
        return;
    OpenModuleWindow(QStringLiteral("TkvTAR015"), key, false);
}

} // namespace talvo::pos
