/*
 * Builds a line report by declaring its tables, columns, filters and one option in the
 * constructor, then leaves the running to the query report base class. The overrides supply what
 * the base needs later: the joins and a default order for the query, the totals-only switch once
 * configuration is done, and the drill-down. The table names and the key columns set at
 * construction are what the joins and the drill-down rely on.
 */
#include "purchases/kvPV031.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProveedores.h"
#include "purchases/dmAlbaranesCompras.h"
#include "reports/QueryReportColumns.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::purchases {

namespace {

// These names serve as component names, column sources and join tables. The SQL expression of
// _ImporteDL spells two of them out again, so a change here must be made there too.
const QString kPV031Headers = QStringLiteral("AlbaranesComprasCab");
const QString kPV031Lines = QStringLiteral("AlbaranesComprasLin");
const QString kPV031Suppliers = QStringLiteral("Proveedores");
const QString kPV031Products = QStringLiteral("Productos");
const QString kSoloTotales = QStringLiteral("SoloTotales");

} // namespace

TqrLineReport::TqrLineReport(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    Cabecera = TfwDataComponent::Create<TdcAlbaranesComprasCab>(this, kPV031Headers, connection, context);
    Proveedores = TfwDataComponent::Create<TdcProveedores>(this, kPV031Suppliers, connection, context);
    Lineas = TfwDataComponent::Create<TdcAlbaranesComprasLin>(this, kPV031Lines, connection, context);
    Productos = TfwDataComponent::Create<TdcProductos>(this, kPV031Products, connection, context);
    for (TfwDataComponent *source :
        std::initializer_list<TfwDataComponent *> {Cabecera, Proveedores, Lineas, Productos})
        GetSources().Add(source);
    // Numero has to stay the first key column, because DoDrillDown takes the first key value as
    // the note number.
    GetKeyCols().Add(kPV031Lines, QStringLiteral("Numero"));
    GetKeyCols().Add(kPV031Lines, QStringLiteral("Linea"));
    DesignTitle << QStringLiteral("Histórico Proveedores");

    // The line's amount times its note's rate: an Importe of 200 with a Cotizacion of 1.1 gives
    // 220.
    reports::TfwQueryReportCol *amount = reports::AddServerColumn(*this, QStringLiteral("_ImporteDL"),
        QStringLiteral("AlbaranesComprasLin.Importe * AlbaranesComprasCab.Cotizacion"), QStringLiteral("Importe (DL)"),
        FilterFieldType::BCD);
    amount->Format = CompanySettings(*Maker())->FmtMoneda;

    for (const char *f : {"Fecha", "Numero", "ComProveedor", "ComNombre"})
        DesignColumns()->Add(QLatin1String(f), kPV031Headers);
    for (const char *f : {"Producto", "Descripcion", "Cantidad", "PrecioCompra", "Importe"})
        DesignColumns()->Add(QLatin1String(f), kPV031Lines);
    // Refers to the server column by the same name. This amount is the one totalled, since adding
    // Importe across notes with different rates would mix currencies.
    reports::AddDesignColumn(*this, QStringLiteral("_ImporteDL"), QStringLiteral("Importe (DL)"))->Total = true;

    for (const char *f : {"ComProveedor", "Fecha", "Numero"})
        Filters()->Add(kPV031Headers, QLatin1String(f));
    Filters()->Add(kPV031Lines, QStringLiteral("Producto"));
    Options()->Add(QStringLiteral("Solo Totales"), kSoloTotales, TfwInputField::vtBoolean)->SetValue(false);
}

bool TqrLineReport::SoloTotales() const
{
    const TfwInputField *option = Options()->FindField(kSoloTotales);
    return option && option->GetValue().toBool();
}

void TqrLineReport::SetSoloTotales(bool value)
{
    // Relies on the option added in the constructor; the getter instead reads a missing option as
    // false.
    Options()->FindField(kSoloTotales)->SetValue(value);
}

void TqrLineReport::DoSetupQuery(TfwQueryMaker *maker)
{
    // Left joins starting from the note keep notes without lines, and lines whose product or
    // supplier no longer exists.
    maker->Joins().Add(
        kPV031Headers, QStringLiteral("ComProveedor"), kPV031Suppliers, QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(kPV031Headers, QStringLiteral("Numero"), kPV031Lines, QStringLiteral("Numero"), jtLeft);
    maker->Joins().Add(kPV031Lines, QStringLiteral("Producto"), kPV031Products, QStringLiteral("Codigo"), jtLeft);
    // The default order applies only when none has been chosen, so a chosen sort is kept whole.
    if (maker->Order().Count() == 0) {
        maker->Order().Add(kPV031Headers, QStringLiteral("Fecha"));
        maker->Order().Add(kPV031Lines, QStringLiteral("Numero"));
        maker->Order().Add(kPV031Lines, QStringLiteral("Linea"));
    }
}

void TqrLineReport::DoAfterConfigure()
{
    SetTotalsOnly(SoloTotales());
}

void TqrLineReport::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    const QVariant numero = FirstKeyValue(key);
    // A note without lines also gives a null number here, as the key comes from the lines table.
    if (numero.isValid() && !numero.isNull() && !numero.toString().isEmpty())
        OpenModuleWindow(QStringLiteral("TkvPV302"), numero.toString());
}

} // namespace talvo::purchases
