/*
 * Adds the customer's workshop operation prices to the sub-form as a child data set sorted by
 * Tipo, and after each load puts the cursor on the first row, provided the data set is open.
 */
#include "customers/ui/kvVE013.h"

#include "masterdata/dmClientesPrecios.h"

namespace talvo {

TkvVE013::TkvVE013(QWidget *owner, bool embedded, QObject *master)
    : TkvCustomerSubForm(owner, embedded, master)
{
}

void TkvVE013::mfOnCreate()
{
    TkvCustomerSubForm::mfOnCreate();
    m_prices = CreateChild<TdcOTOperacionesTarifasClientes>(
        QStringLiteral("Operaciones"), {.order = QStringLiteral("Tipo"), .priceRight = true});
    SetModuleCaption(QStringLiteral("Precios por Operación Taller"));
    SetDefaultColumns(QStringLiteral("Tipo;Precio;Dto1;"));
}

void TkvVE013::LoadData()
{
    TkvCustomerSubForm::LoadData();
    if (m_prices->DataSet()->Active())
        m_prices->DataSet()->First();
}

} // namespace talvo
