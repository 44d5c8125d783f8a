/*
 * Builds the listing of purchase quotes or orders as a query over document headers, lines,
 * suppliers and products. The constructor sets up the sources, server-side columns, design
 * columns, filters and the totals-only option, then selects orders. SetDocumentType switches the
 * kind, and DoSetupQuery later reads that kind to restrict the rows, so it has to be chosen before
 * the query is made. The line key declared in the constructor comes back in DoDrillDown, which
 * uses it to open the matching document card.
 */
#include "purchases/kvPV220.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProveedores.h"
#include "purchases/PurchaseDocumentComponents.h"
#include "purchases/dmDocumentosCompras.h"
#include "reports/QueryReportColumns.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::purchases {

namespace {

// These names serve as component names and as the source names in keys, joins and filters. The
// first, second and fourth also appear literally in the SQL expressions below, so a change here
// has to be made there too.
const QString kListingHeaders = QStringLiteral("DocumentosComprasCab");
const QString kListingLines = QStringLiteral("DocumentosComprasLin");
const QString kListingSuppliers = QStringLiteral("Proveedores");
const QString kListingProducts = QStringLiteral("Productos");
const QString kListingSoloTotales = QStringLiteral("SoloTotales");

} // namespace

TqrDocumentosCompras::TqrDocumentosCompras(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    Cabecera = TfwDataComponent::Create<TdcDocumentosComprasCab>(this, kListingHeaders, connection, context);
    Lineas = TfwDataComponent::Create<TdcDocumentosComprasLin>(this, kListingLines, connection, context);
    Proveedores = TfwDataComponent::Create<TdcProveedores>(this, kListingSuppliers, connection, context);
    Productos = TfwDataComponent::Create<TdcProductos>(this, kListingProducts, connection, context);
    for (TfwDataComponent *source :
        std::initializer_list<TfwDataComponent *> {Cabecera, Lineas, Proveedores, Productos})
        GetSources().Add(source);
    // The order of these three fields matters: DoDrillDown takes the number from position 1 and
    // passes the whole list on to the card.
    for (const char *f : {"TipoDoc", "Numero", "Linea"})
        GetKeyCols().Add(kListingLines, QLatin1String(f));

    // Calculated on the server for each line; a line without product has
    // no weight nor volume.
    const struct {
        const char *name;
        const char *expression;
        const char *caption;
    } computed[] = {
        {"_ImporteDL", "DocumentosComprasLin.Importe * COALESCE(DocumentosComprasCab.Cotizacion, 0)", "Importe (DL)"},
        {"_PesoBruto", "DocumentosComprasLin.Cantidad * COALESCE(Productos.PesoBruto, 0)", "Peso Bruto"},
        {"_PesoNeto", "DocumentosComprasLin.Cantidad * COALESCE(Productos.PesoNeto, 0)", "Peso Neto"},
        {"_Volumen", "DocumentosComprasLin.Cantidad * COALESCE(Productos.Volumen, 0)", "Volumen"},
    };
    // COALESCE turns a missing rate or product value into 0, so the result is 0 instead of null.
    // An amount of 200 at a rate of 1.5 gives 300, and with no rate it gives 0.
    for (const auto &c : computed) {
        // The comparison is between pointers, which works because c refers to the elements of
        // computed itself. Only the first column, the amount, is BCD and takes the company's money
        // format; the weights and the volume are floats.
        reports::TfwQueryReportCol *col = reports::AddServerColumn(*this, QLatin1String(c.name),
            QLatin1String(c.expression), QString::fromUtf8(c.caption),
            c.name == computed[0].name ? FilterFieldType::BCD : FilterFieldType::Float);
        if (c.name == computed[0].name)
            col->Format = CompanySettings(*Maker())->FmtMoneda;
    }

    for (const char *f : {"Fecha", "Numero", "ComProveedor", "ComNombre"})
        DesignColumns()->Add(QLatin1String(f), kListingHeaders);
    for (const char *f : {"Producto", "Descripcion", "Cantidad", "PrecioCompra", "Importe"})
        DesignColumns()->Add(QLatin1String(f), kListingLines);
    // The computed columns are offered to the design with their total switched on, unlike the
    // plain fields added above.
    for (const auto &c : computed)
        reports::AddDesignColumn(*this, QLatin1String(c.name), QString::fromUtf8(c.caption))->Total = true;

    for (const char *f : {"ComProveedor", "Fecha", "Numero", "Estado"})
        Filters()->Add(kListingHeaders, QLatin1String(f));
    Filters()->Add(kListingLines, QStringLiteral("Producto"));
    Options()->Add(QStringLiteral("Solo Totales"), kListingSoloTotales, TfwInputField::vtBoolean)->SetValue(false);
    // Needs Cabecera, so it comes after the sources are created; it also gives the listing its
    // first title.
    SetDocumentType(pdkOrder);
}

void TqrDocumentosCompras::SetDocumentType(int kind)
{
    m_kind = kind;
    Cabecera->SetTipoDoc(kind);
    // The title is a list, so it is emptied first; without that, switching the kind would add a
    // second title to the first.
    DesignTitle.clear();
    DesignTitle << (kind == pdkQuote ? QStringLiteral("Listado Presupuestos Compra")
                                     : QStringLiteral("Lista Pedidos Compra"));
}

bool TqrDocumentosCompras::SoloTotales() const
{
    // A missing option reads as false here, whereas SetSoloTotales counts on the option added by
    // the constructor.
    const TfwInputField *option = Options()->FindField(kListingSoloTotales);
    return option && option->GetValue().toBool();
}

void TqrDocumentosCompras::SetSoloTotales(bool value)
{
    Options()->FindField(kListingSoloTotales)->SetValue(value);
}

void TqrDocumentosCompras::DoSetupQuery(TfwQueryMaker *maker)
{
    // The left joins keep headers without lines and lines without product. A header without lines
    // gives a row whose line key is empty, which DoDrillDown has to expect.
    maker->Joins().Add(
        kListingHeaders, QStringLiteral("TipoDoc;Numero"), kListingLines, QStringLiteral("TipoDoc;Numero"), jtLeft);
    maker->Joins().Add(
        kListingHeaders, QStringLiteral("ComProveedor"), kListingSuppliers, QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(kListingLines, QStringLiteral("Producto"), kListingProducts, QStringLiteral("Codigo"), jtLeft);
    // Quotes and orders share the same tables, so this condition keeps the other kind out of the
    // listing.
    maker->Filters().Add(kListingHeaders, QStringLiteral("TipoDoc"))->Expression = QString::number(m_kind);
    // The default order by date, number and line applies only when no order has been chosen.
    if (maker->Order().Count() == 0) {
        maker->Order().Add(kListingHeaders, QStringLiteral("Fecha"));
        maker->Order().Add(kListingLines, QStringLiteral("Numero"));
        maker->Order().Add(kListingLines, QStringLiteral("Linea"));
    }
}

void TqrDocumentosCompras::DoAfterConfigure()
{
    // The option is read at this point because its value may have changed during the
    // configuration.
    SetTotalsOnly(SoloTotales());
}

void TqrDocumentosCompras::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    const QVariantList parts = key.toList();
    // A total row, or a header without lines, brings no complete key: fewer than three parts or an
    // empty number opens nothing.
    if (parts.size() < 3 || parts.at(1).toString().isEmpty())
        return;
    OpenModuleWindow(m_kind == pdkQuote ? QStringLiteral("TkvPV102") : QStringLiteral("TkvPV202"), parts);
}

} // namespace talvo::purchases
