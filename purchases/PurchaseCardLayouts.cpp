/*
 * Builds default card designs as plain descriptions: groups of fields, rows below them and line
 * columns. Each function starts from pieces shared with other documents and adds what its own
 * document needs. Quotes, orders and notes share supplierGroup(), while the invoice lists its
 * supplier fields itself because their names lack the Com prefix. The order of the appends is the
 * order of the line columns, with the hidden keys added last.
 */
#include "purchases/PurchaseCardLayouts.h"

#include "documents/DocumentCardParts.h"
#include "purchases/PurchaseDocumentComponents.h"

namespace talvo::purchases {

using documents::CardField;
using documents::CardFillField;

namespace {

// The supplier's data as a document copies it (the Com... fields).
TfwCardLayoutGroup supplierGroup()
{
    return {QStringLiteral("Proveedor"),
        {{CardField("ComProveedor", 7)}, {CardField("ComNombre", 28)}, {CardField("NIF", 12)},
            {CardField("ComDirec1", 25)}, {CardField("ComPoblacion", 18)}, {CardField("ComCPostal", 7)},
            {CardField("FormaPago", 10)}}};
}

} // namespace

// Any kind other than pdkOrder gets the quote's title and columns, so a new kind would need its
// own case here.
TfwCardLayoutDescription PurchaseDocumentCardLayout(int kind)
{
    TfwCardLayoutDescription d;
    d.Groups = {{kind == pdkOrder ? QStringLiteral("Pedido") : QStringLiteral("Presupuesto"),
                    {{CardField("Serie")}, {CardField("Numero", 12)}, {CardField("Fecha")}, {CardField("FechaEntrega")},
                        {CardField("Estado")}, {CardField("NReferencia", 12)}, {CardField("Almacen", 10)}}},
        supplierGroup(), documents::ShipToCardGroup(), documents::ControllerTotalsCardGroup("TotalConIVA")};
    d.Rows = {{CardFillField("Comentario")}};
    d.Lines = documents::DocumentLineColumns("PrecioCompra");
    d.Lines << TfwGridColumnLayout {.Field = QStringLiteral("FechaEntrega")}
            << TfwGridColumnLayout {.Field = QStringLiteral("Almacen"), .Chars = 8};
    // Only an order shows the received quantity, and it cannot be edited in the grid.
    if (kind == pdkOrder)
        d.Lines << TfwGridColumnLayout {.Field = QStringLiteral("CantRecibida"), .Chars = 9, .ReadOnly = true};
    // Quotes and orders come from this one function, and their line keys include TipoDoc; the
    // note's keys below do without it.
    documents::AddHiddenKeyColumns(d.Lines, {"TipoDoc", "Numero", "Linea"});
    return d;
}

TfwCardLayoutDescription PurchaseNoteCardLayout()
{
    TfwCardLayoutDescription d;
    d.Groups = {{QStringLiteral("Albarán"),
                    {{CardField("Serie")}, {CardField("Numero", 12)}, {CardField("Fecha")}, {CardField("Estado")},
                        {CardField("ProvAlbaran", 14)}, {CardField("NReferencia", 12)}, {CardField("Almacen", 10)}}},
        supplierGroup(), documents::ShipToCardGroup(), documents::ControllerTotalsCardGroup("TotalConIVA")};
    // Both fields stand in a single row, the invoice number with a set size and the comment as the
    // fill field.
    d.Rows = {{CardField("NumFactura", 12), CardFillField("Comentario")}};
    d.Lines = documents::DocumentLineColumns("PrecioCompra");
    d.Lines << TfwGridColumnLayout {.Field = QStringLiteral("Almacen"), .Chars = 8}
            << TfwGridColumnLayout {.Field = QStringLiteral("NumeroSerie"), .Chars = 12};
    documents::AddHiddenKeyColumns(d.Lines, {"Numero", "Linea"});
    return d;
}

// Keeps the name in one place, so the layout below and the code that supplies the data set can
// agree on it.
QString PurchaseInvoiceShipToDataSet()
{
    return QStringLiteral("EnvioFacturaCompra");
}

TfwCardLayoutDescription PurchaseInvoiceCardLayout()
{
    TfwCardLayoutDescription d;
    // The ship-to group is given a data set name here, unlike in the other cards, because the
    // address belongs to a delivery note and not to the invoice. The totals are also listed by
    // hand, from three invoice fields, in place of the shared totals group.
    d.Groups = {
        {QStringLiteral("Factura"),
            {{CardField("Serie")}, {CardField("Numero", 12)}, {CardField("FraProveedor", 14)}, {CardField("FechaFra")},
                {CardField("FechaRegistro")}, {CardField("Estado")}, {CardField("FormaPago", 10)}}},
        {QStringLiteral("Proveedor"),
            {{CardField("Proveedor", 7)}, {CardField("Nombre", 28)}, {CardField("NIF", 12)}, {CardField("Direc1", 25)},
                {CardField("Poblacion", 18)}, {CardField("CPostal", 7)}, {CardField("ProveedorEstado", 18)}}},
        documents::ShipToCardGroup(PurchaseInvoiceShipToDataSet()),
        {QStringLiteral("Totales"),
            {{CardField("ImporteNeto")}, {CardField("ImporteIVA")}, {CardField("TotalFactura")}}}};
    d.Rows = {{CardFillField("Observaciones")}};
    d.Lines = documents::DocumentLineColumns("PrecioCompra");
    // One invoice can hold lines of several notes, so each line shows its note number.
    d.Lines << TfwGridColumnLayout {.Field = QStringLiteral("NumAlbaran"), .Chars = 12};
    // The query repeats the note's company and number after the invoice's.
    documents::AddHiddenKeyColumns(d.Lines, {"Empresa", "Numero", "Empresa_1", "Numero_1", "Linea"});
    return d;
}

} // namespace talvo::purchases
