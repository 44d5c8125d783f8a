/*
 * Sets up the order report on the shared sales document base with document type 2 and adds one
 * lookup, the product notes, which follows the product of the current line.
 */
#include "sales/kvVE230.h"

#include "masterdata/dmProductosClasificacion.h"
#include "sales/SalesDocumentComponents.h"

namespace talvo::sales {

TqrPedidosVentas::TqrPedidosVentas(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TqrDocumentosVentas(owner, connection, context, 2)
{
    ReportCaption = QStringLiteral("Pedidos Ventas");
    // Created before OfferDataSets, which is given its name along with the others.
    m_notes
        = TfwDataComponent::Create<TdcProductosNotas>(this, QStringLiteral("dcProductosNotas"), connection, context);
    documents::OfferDataSets(*this,
        {"dcDocumentosVentasCab", "dcDocumentosVentasLin", "dcClientes", "dcProductos", "CabeceraVars", "LineasVars",
            "dcFormasPago", "dcClientesCtaPago", "dcTransportistas", "dcPortes", "dcVendedores", "dcProyectos",
            "dcProductosTraducciones", "dcProductosNotas", "dcPaises"});
}

void TqrPedidosVentas::LineScrolled(dataset::DataSet &)
{
    m_notes->SelectByPK(DocumentLines()->Producto->Value());
}

} // namespace talvo::sales
