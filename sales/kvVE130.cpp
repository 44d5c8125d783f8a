/*
 * Sets up the quote report on the shared sales document base: document type 1, a caption, and the
 * list of data sets, by name, that a print format can draw on.
 */
#include "sales/kvVE130.h"

namespace talvo::sales {

TqrPresupuestosVentas::TqrPresupuestosVentas(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TqrDocumentosVentas(owner, connection, context, 1)
{
    ReportCaption = QStringLiteral("Presupuestos Ventas");
    documents::OfferDataSets(*this,
        {"dcDocumentosVentasCab", "dcDocumentosVentasLin", "dcClientes", "CabeceraVars", "dcProductos", "LineasVars",
            "dcFormasPago", "dcClientesCtaPago", "dcTransportistas", "dcPortes", "dcVendedores", "dcProyectos",
            "dcProductosTraducciones", "dcPaises"});
}

} // namespace talvo::sales
