/*
 * Adds the customer's category discounts to the sub-form as a child data set, sorted by category
 * and then start date, so that the successive periods of one category stand together.
 */
#include "customers/ui/kvVE009.h"

#include "masterdata/dmClientesPrecios.h"

namespace talvo {

TkvVE009::TkvVE009(QWidget *owner, bool embedded, QObject *master)
    : TkvCustomerSubForm(owner, embedded, master)
{
}

void TkvVE009::mfOnCreate()
{
    TkvCustomerSubForm::mfOnCreate();
    m_discounts = CreateChild<TdcClientesDtos>(
        QStringLiteral("Dtos"), {.order = QStringLiteral("CategoriaProducto, FechaInicio"), .priceRight = true});
    SetModuleCaption(QStringLiteral("Descuentos por Categoria"));
    SetDefaultColumns(QStringLiteral("CategoriaProducto;Dto1;Dto2;FechaInicio;FechaFin"));
}

} // namespace talvo
