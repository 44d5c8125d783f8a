/*
 * Builds two query reports on production orders: the orders themselves, and the consumption lines
 * that still have a quantity to consume. Each constructor declares the tables, keys, columns and
 * the filters on offer, and DoSetupQuery then completes the query with joins, fixed conditions and
 * a default order. Opening a row goes through DoDrillDown to one shared helper, which opens the
 * order card by the order number. That number therefore has to be the first drill-down column in
 * both reports.
 */
#include "manufacturing/ProductionOrderLists.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "manufacturing/dmProduccion.h"
#include "reports/QueryReportColumns.h"

namespace talvo {

namespace {

// Used both to create the data components and to name their tables in columns, filters and joins,
// so the two uses have to stay equal.
const QString kListCab = QStringLiteral("OrdenesProduccionCab");
const QString kListCon = QStringLiteral("OrdenesProduccionCon");

// What a consumption line still has to consume.
const QString kPendingConsumption = QStringLiteral(
    "(COALESCE(OrdenesProduccionCon.CantNecesaria, 0) - COALESCE(OrdenesProduccionCon.CantConsumida, 0))");

// Takes the first value of the row's key as the order number; a blank one opens nothing.
void openOrderCard(const QVariant &key)
{
    const QString numero = FirstKeyValue(key).toString().trimmed();
    if (!numero.isEmpty())
        OpenModuleWindow(QStringLiteral("TkvPR550"), numero, false);
}

} // namespace

// ---- TqrOrdenesProduccionLista

TqrOrdenesProduccionLista::TqrOrdenesProduccionLista(
    TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    Cabecera = TfwDataComponent::Create<TdcOrdenesProduccionCab>(this, kListCab, connection, context);
    GetSources().Add(Cabecera);
    // The order number both identifies a row and is what openOrderCard receives.
    for (TfwQueryCols *keys : {&GetKeyCols(), DrillDownColumns()})
        keys->Add(kListCab, QStringLiteral("Numero"));
    DesignTitle << QStringLiteral("Ordenes de Producción");
    for (const char *f : {"Numero", "Fecha", "FechaFinalizacionPrevista", "CodConjunto", "DescripcionConjunto",
             "AlmacenProduccion", "Cantidad", "Estado"})
        DesignColumns()->Add(QLatin1String(f), kListCab);
    for (const char *f : {"CodConjunto", "Estado", "Fecha", "FechaFinalizacionPrevista", "AlmacenProduccion", "Tipo"})
        Filters()->Add(kListCab, QLatin1String(f));
}

void TqrOrdenesProduccionLista::DoSetupQuery(TfwQueryMaker *maker)
{
    // The default order, by date and then number, applies only when the query has none yet, so an
    // order already set is kept.
    if (maker->Order().Count() == 0) {
        maker->Order().Add(kListCab, QStringLiteral("Fecha"));
        maker->Order().Add(kListCab, QStringLiteral("Numero"));
    }
}

void TqrOrdenesProduccionLista::DoDrillDown(
    reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    // Only a drill-down that comes without a band opens the card; one on a band does nothing.
    if (!band)
        openOrderCard(key);
}

// ---- TqrComponentesPdtConsumir

TqrComponentesPdtConsumir::TqrComponentesPdtConsumir(
    TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    Cabecera = TfwDataComponent::Create<TdcOrdenesProduccionCab>(this, kListCab, connection, context);
    Lineas = TfwDataComponent::Create<TdcOrdenesProduccionCon>(this, kListCon, connection, context);
    GetSources().Add(Cabecera);
    GetSources().Add(Lineas);
    // An order can have several consumption lines, so the row key needs Linea as well, while the
    // drill-down column stays Numero alone because the card is opened by order.
    for (const char *f : {"Numero", "Linea"})
        GetKeyCols().Add(kListCon, QLatin1String(f));
    DrillDownColumns()->Add(kListCon, QStringLiteral("Numero"));
    DesignTitle << QStringLiteral("Componentes Pdt. Consumir");
    for (const char *f : {"Numero", "Fecha", "CodConjunto", "Estado"})
        DesignColumns()->Add(QLatin1String(f), kListCab);
    for (const char *f : {"Producto", "Descripcion", "Almacen", "CantNecesaria", "CantConsumida"})
        DesignColumns()->Add(QLatin1String(f), kListCon);
    // The column and the condition in DoSetupQuery share one expression, so the quantity shown is
    // the one the rows were chosen by. The design column finds it by the same name,
    // "_PdtConsumir".
    reports::AddServerColumn(*this, QStringLiteral("_PdtConsumir"), kPendingConsumption,
        QStringLiteral("Pdt. Consumir"), FilterFieldType::BCD);
    reports::AddDesignColumn(*this, QStringLiteral("_PdtConsumir"), QStringLiteral("Pdt. Consumir"))->Total = true;
    for (const char *f : {"Producto", "Almacen"})
        Filters()->Add(kListCon, QLatin1String(f));
    for (const char *f : {"Fecha", "Estado"})
        Filters()->Add(kListCab, QLatin1String(f));
}

void TqrComponentesPdtConsumir::DoSetupQuery(TfwQueryMaker *maker)
{
    // Joined on company and number together, since the number alone would also match an order of
    // another company with the same number. Being inner, the join drops lines without a header.
    maker->Joins().Add(kListCab, QStringLiteral("Empresa;Numero"), kListCon, QStringLiteral("Empresa;Numero"), jtInner);
    // Raw because the condition compares a calculation over two columns, not one field. Needed 10
    // and consumed 4 leaves 6 and is listed; needed 10 and consumed NULL leaves 10; needed 5 and
    // consumed 8 gives -3 and is left out. Estado is not tested here, so only the report's own
    // filter limits the lines to orders in a given state.
    TfwQueryFilter *pending = maker->Filters().Add(QString(), QString());
    pending->Raw = true;
    pending->Expression = kPendingConsumption + QStringLiteral(" > 0");
    if (maker->Order().Count() == 0) {
        maker->Order().Add(kListCab, QStringLiteral("Fecha"));
        maker->Order().Add(kListCon, QStringLiteral("Numero"));
        maker->Order().Add(kListCon, QStringLiteral("Linea"));
    }
}

void TqrComponentesPdtConsumir::DoDrillDown(
    reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    if (!band)
        openOrderCard(key);
}

} // namespace talvo
