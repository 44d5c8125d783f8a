#include "sales/DocumentCardLayouts.h"

#include "sales/SalesTexts.h"

namespace talvo::sales {

namespace {

// The customer's data as a document copies it (the Ven... fields).
TfwCardLayoutGroup customerGroup()
{
    return {QStringLiteral("Cliente"),
        {{CardField("VenCliente", 7)}, {CardField("VenNombre", 28)}, {CardField("NIF", 12)},
            {CardField("VenDirec1", 25)}, {CardField("VenPoblacion", 18)}, {CardField("VenCPostal", 7)},
            {CardField("FormaPago", 10)}}};
}

} // namespace

TfwCardLayoutItem CardField(const char *name, int chars, const QString &caption)
{
    return {.Field = QString::fromLatin1(name), .Caption = caption, .Chars = chars};
}

TfwCardLayoutItem CardFieldOf(const QString &dataSet, const char *name, int chars, const QString &caption)
{
    return {.Field = QString::fromLatin1(name), .DataSet = dataSet, .Caption = caption, .Chars = chars};
}

TfwCardLayoutItem CardFillField(const char *name)
{
    return {.Field = QString::fromLatin1(name), .Fill = true};
}

TfwCardLayoutGroup ShipToCardGroup(const QString &dataSet)
{
    return {QStringLiteral("Dirección de Envío"),
        {{CardFieldOf(dataSet, "EnvCodigo", 6, QStringLiteral("Código"))},
            {CardFieldOf(dataSet, "EnvNombre", 28, QStringLiteral("Nombre"))},
            {CardFieldOf(dataSet, "EnvDirec1", 25, QStringLiteral("Dirección"))},
            {CardFieldOf(dataSet, "EnvPoblacion", 18, QStringLiteral("Población"))},
            {CardFieldOf(dataSet, "EnvCPostal", 7, QStringLiteral("C. Postal"))},
            {CardFieldOf(dataSet, "EnvEstado", 18, QStringLiteral("Provincia"))}}};
}

TfwCardLayoutGroup ControllerTotalsCardGroup(const char *totalField)
{
    const QString variables = QStringLiteral("Variables");
    return {QStringLiteral("Totales"),
        {{CardFieldOf(variables, "SumaImportes")}, {CardFieldOf(variables, "ImporteIVA")},
            {CardFieldOf(variables, totalField)}}};
}

QList<TfwGridColumnLayout> DocumentLineColumns(const char *priceField)
{
    return {
        {.Field = QStringLiteral("Producto"), .Chars = 12},
        {.Field = QStringLiteral("Descripcion"), .Chars = 36},
        {.Field = QStringLiteral("Cantidad"), .Chars = 9},
        {.Field = QString::fromLatin1(priceField), .Chars = 10},
        {.Field = QStringLiteral("DtoLinea1"), .Chars = 6},
        {.Field = QStringLiteral("Importe"), .Chars = 11, .ReadOnly = true},
        {.Field = QStringLiteral("IVA"), .Chars = 5},
    };
}

void AddHiddenKeyColumns(QList<TfwGridColumnLayout> &columns, std::initializer_list<const char *> keys)
{
    for (const char *key : keys)
        columns << TfwGridColumnLayout {.Field = QString::fromLatin1(key), .ReadOnly = true, .Visible = false};
}

TfwCardLayoutDescription SalesDocumentCardLayout(int kind)
{
    TfwCardLayoutDescription d;
    d.Groups = {{kind == sdkOrder ? QStringLiteral("Pedido") : QStringLiteral("Presupuesto"),
                    {{CardField("Serie")}, {CardField("Numero", 12)}, {CardField("Fecha")}, {CardField("FechaEntrega")},
                        {CardField("Estado")}, {CardField("SuReferencia", 12)}, {CardField("Almacen", 10)}}},
        customerGroup(), ShipToCardGroup(), ControllerTotalsCardGroup("TotalConIVA")};
    d.Rows = {{CardFillField("Comentario")}};
    d.Lines = DocumentLineColumns("PrecioVenta");
    d.Lines << TfwGridColumnLayout {.Field = QStringLiteral("FechaEntrega")}
            << TfwGridColumnLayout {.Field = QStringLiteral("Almacen"), .Chars = 8};
    if (kind == sdkOrder)
        d.Lines << TfwGridColumnLayout {.Field = QStringLiteral("CantEnviada"), .Chars = 9, .ReadOnly = true};
    AddHiddenKeyColumns(d.Lines, {"TipoDoc", "Numero", "Linea"});
    return d;
}

TfwCardLayoutDescription DeliveryNoteCardLayout()
{
    TfwCardLayoutDescription d;
    d.Groups = {{QStringLiteral("Albarán"),
                    {{CardField("Serie")}, {CardField("Numero", 12)}, {CardField("Fecha")}, {CardField("Estado")},
                        {CardField("SuReferencia", 12)}, {CardField("NumPedido", 12)}, {CardField("Almacen", 10)}}},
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
    return QStringLiteral("EnvioFactura");
}

TfwCardLayoutDescription SalesInvoiceCardLayout()
{
    TfwCardLayoutDescription d;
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
