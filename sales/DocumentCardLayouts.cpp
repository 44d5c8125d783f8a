/*
 * Builds the default designs of the sales cards as plain descriptions that a window lays out
 * later. Each builder sets the groups of header fields, then the rows, then the line columns: the
 * shared ones first, its own appended, the keys added last as hidden columns. Fields are given by
 * name in strings, so the compiler does not notice a misspelt or renamed one.
 */
#include "sales/DocumentCardLayouts.h"

#include "documents/DocumentCardParts.h"
#include "sales/SalesTexts.h"

namespace talvo::sales {

namespace {

using documents::AddHiddenKeyColumns;
using documents::CardField;
using documents::CardFillField;
using documents::ControllerTotalsCardGroup;
using documents::DocumentLineColumns;
using documents::ShipToCardGroup;

// The customer's data as a document copies it (the Ven... fields).
TfwCardLayoutGroup customerGroup()
{
    // Quotes, orders and delivery notes share this group because their headers use the same field
    // names. The invoice header has names without the prefix, such as Nombre for VenNombre, and so
    // builds a group of its own.
    return {QStringLiteral("Cliente"),
        {{CardField("VenCliente", 7)}, {CardField("VenNombre", 28)}, {CardField("NIF", 12)},
            {CardField("VenDirec1", 25)}, {CardField("VenPoblacion", 18)}, {CardField("VenCPostal", 7)},
            {CardField("FormaPago", 10)}}};
}

} // namespace

TfwCardLayoutDescription SalesDocumentCardLayout(int kind)
{
    TfwCardLayoutDescription d;
    // Only the title depends on the kind here, and any value other than sdkOrder is titled as a
    // quote.
    d.Groups = {{kind == sdkOrder ? QStringLiteral("Pedido") : QStringLiteral("Presupuesto"),
                    {{CardField("Serie")}, {CardField("Numero", 12)}, {CardField("Fecha")}, {CardField("FechaEntrega")},
                        {CardField("Estado")}, {CardField("SuReferencia", 12)}, {CardField("Almacen", 10)},
                        {CardField("PuntoOperacional", 10)}}},
        customerGroup(), ShipToCardGroup(), ControllerTotalsCardGroup("TotalConIVA")};
    d.Rows = {{CardFillField("Comentario")}};
    d.Lines = DocumentLineColumns("PrecioVenta");
    d.Lines << TfwGridColumnLayout {.Field = QStringLiteral("FechaEntrega")}
            << TfwGridColumnLayout {.Field = QStringLiteral("Almacen"), .Chars = 8};
    // The sent quantity is shown for orders only, and read-only, so it cannot be typed over in the
    // grid.
    if (kind == sdkOrder)
        d.Lines << TfwGridColumnLayout {.Field = QStringLiteral("CantEnviada"), .Chars = 9, .ReadOnly = true};
    // The line keys differ by document: TipoDoc belongs to them here, Empresa on the invoice, and
    // the delivery note has neither.
    AddHiddenKeyColumns(d.Lines, {"TipoDoc", "Numero", "Linea"});
    return d;
}

TfwCardLayoutDescription DeliveryNoteCardLayout()
{
    TfwCardLayoutDescription d;
    d.Groups = {{QStringLiteral("Albarán"),
                    {{CardField("Serie")}, {CardField("Numero", 12)}, {CardField("Fecha")}, {CardField("Estado")},
                        {CardField("SuReferencia", 12)}, {CardField("NumPedido", 12)}, {CardField("Almacen", 10)},
                        {CardField("PuntoOperacional", 10)}}},
        customerGroup(), ShipToCardGroup(), ControllerTotalsCardGroup("TotalAlbaranConIVA")};
    d.Rows = {{CardField("NumFactura", 12), CardFillField("Comentario")}};
    d.Lines = DocumentLineColumns("PrecioVenta");
    d.Lines << TfwGridColumnLayout {.Field = QStringLiteral("Almacen"), .Chars = 8}
            << TfwGridColumnLayout {.Field = QStringLiteral("NumeroSerie"), .Chars = 12};
    AddHiddenKeyColumns(d.Lines, {"Numero", "Linea"});
    return d;
}

QString InvoiceShipToDataSet()
{
    // The ship-to group takes its data set name from here, so the card and the code that supplies
    // the data can share one spelling.
    return QStringLiteral("EnvioFactura");
}

TfwCardLayoutDescription SalesInvoiceCardLayout()
{
    TfwCardLayoutDescription d;
    // The totals are four fields of the invoice itself, where the other cards use the controller's
    // totals group.
    d.Groups = {{QStringLiteral("Factura"),
                    {{CardField("Serie")}, {CardField("Numero", 12)}, {CardField("Fecha")}, {CardField("Estado")},
                        {CardField("FormaPago", 10)}, {CardField("Proyecto", 10)}}},
        {QStringLiteral("Cliente"),
            {{CardField("Cliente", 7)}, {CardField("Nombre", 28)}, {CardField("NIF", 12)}, {CardField("Direc1", 25)},
                {CardField("Poblacion", 18)}, {CardField("CPostal", 7)}, {CardField("ClienteEstado", 18)}}},
        ShipToCardGroup(InvoiceShipToDataSet()),
        {QStringLiteral("Totales"),
            {{CardField("ImporteNeto")}, {CardField("ImporteIVA")}, {CardField("TotalFactura")},
                {CardField("Comision")}}}};
    d.Rows = {{CardFillField("Comentario")}, {CardField("Observaciones", 40), CardFillField("CertificacionTexto")}};
    d.Lines = DocumentLineColumns("PrecioVenta");
    d.Lines << TfwGridColumnLayout {.Field = QStringLiteral("NumAlbaran"), .Chars = 12};
    AddHiddenKeyColumns(d.Lines, {"Empresa", "Numero", "Linea"});
    return d;
}

} // namespace talvo::sales
