/*
 * Shows a customer's price rows as a child of the customer sub-form and, in a modal loop, hands
 * the chosen row back through the link. The child component made at creation is what loading, the
 * product popup and the row choice all read.
 */
#include "customers/ui/kvVE007.h"

#include "framework/forms/ui/fwFieldPopups.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "masterdata/dmClientesPrecios.h"

namespace talvo {

TkvVE007::TkvVE007(QWidget *owner, bool embedded, QObject *master)
    : TkvCustomerSubForm(owner, embedded, master)
{
}

void TkvVE007::mfOnCreate()
{
    TkvCustomerSubForm::mfOnCreate();
    m_prices = CreateChild<TdcClientesPrecios>(QStringLiteral("Precios"),
        {.order = QStringLiteral("Producto, FechaInicio"), .globalConnection = true, .priceRight = true});
    m_prices->ShowProductName = true;
    SetModuleCaption(QStringLiteral("Precios/Descuentos por Producto"));
    SetDefaultColumns(QStringLiteral("Producto;CALNombreProducto;Precio;Dto1;Dto2;ReferenciaCliente"));
    SetFieldPopup(*this, m_prices->Producto, {{QStringLiteral("Ficha"), [this] {
                                                   TfwModuleForm *card = CreateModule(QStringLiteral("TkvPR002"));
                                                   card->Link()->KeyValue = m_prices->Producto->AsString();
                                                   card->ShowModule();
                                               }}});
}

void TkvVE007::LoadData()
{
    TkvCustomerSubForm::LoadData();
    if (m_prices->DataSet()->Active())
        m_prices->DataSet()->First();
}

void TkvVE007::SelectRow()
{
    TkvCustomerSubForm::SelectRow();
    const dataset::DataSet *ds = m_prices->DataSet();
    // Without a modal loop nobody waits for a result, so accepting a row does no more than the
    // inherited handling.
    if (!ModalLoop() || !ds->Active() || ds->IsEmpty())
        return;
    // The link must hold the result before the window closes; a reference ab-12 goes back as
    // AB-12.
    Link()->SetResultKind(m_prices->ReferenciaCliente->AsString().toUpper());
    CloseWithResult(mrOk);
}

} // namespace talvo
