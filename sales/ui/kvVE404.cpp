/*
 * Sets up the grid with the commission rows of an invoice on top of the shared invoice sub-grid.
 */
#include "sales/ui/kvVE404.h"

#include "sales/dmFacturasVentas.h"

namespace talvo::sales {

TkvVE404::TkvVE404(QWidget *owner, bool embedded, QObject *master)
    : TkvInvoiceSubGrid(owner, embedded, master)
{
}

void TkvVE404::mfOnCreate()
{
    TkvInvoiceSubGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Comisiones Factura"));
    // The last argument, left out by the VAT window, asks for the separate connection.
    m_rows = CreateDetail<TdcFacturasVentasComi>(QStringLiteral("FacturasVentasComi"), QStringLiteral("Linea"), true);
    SetDefaultColumns(QStringLiteral("Vendedor;Base;PorcComision;ImporteComision;"));
    SetEditMode(1);
    SetGridMode(1);
}

} // namespace talvo::sales
