/*
 * Sets up the grid with the VAT rows of an invoice on top of the shared invoice sub-grid.
 */
#include "sales/ui/kvVE403.h"

#include "sales/dmFacturasVentas.h"

namespace talvo::sales {

TkvVE403::TkvVE403(QWidget *owner, bool embedded, QObject *master)
    : TkvInvoiceSubGrid(owner, embedded, master)
{
}

void TkvVE403::mfOnCreate()
{
    TkvInvoiceSubGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("IVA"));
    // Rows() returns null until this line has run, so use it on a created window.
    m_rows = CreateDetail<TdcFacturasVentasIVA>(QStringLiteral("FacturasVentasIVA"), QStringLiteral("Tipo"));
    SetDefaultColumns(QStringLiteral("Base;PorcIVA;CuotaIVA;PorcRE;CuotaRE;Tipo"));
    SetEditMode(1);
    SetGridMode(1);
}

} // namespace talvo::sales
