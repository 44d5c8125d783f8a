/*
 * Asks for an invoice number and date on a two-row option sheet and hands them back to the caller.
 * The sheet's nodes are the only storage: the setters write to them and the getters read them, so
 * both work only after mfOnCreate has added the nodes.
 */
#include "purchases/ui/kvPV302C.h"

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"

namespace talvo::purchases {

namespace {

const QString kNumeroFactura = QStringLiteral("NumeroFactura");
const QString kFechaFactura = QStringLiteral("FechaFactura");

} // namespace

void TkvPV302C::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Facturar Albarán Compras"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("Numero Factura"), kNumeroFactura, ntString);
    sheet->AddNode(QStringLiteral("Fecha Factura"), kFechaFactura, ntDate);
    sheet->EndUpdate();
}

QString TkvPV302C::NumeroFactura() const
{
    return DataSheet()->FindNode(kNumeroFactura)->GetValue().toString();
}

void TkvPV302C::SetNumeroFactura(const QString &numero)
{
    DataSheet()->FindNode(kNumeroFactura)->SetValue(numero);
}

QDate TkvPV302C::FechaFactura() const
{
    const QVariant value = DataSheet()->FindNode(kFechaFactura)->GetValue();
    // The node may hold a date with time or a plain date; either way the caller gets just the
    // date.
    return value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
}

void TkvPV302C::SetFechaFactura(const QDate &fecha)
{
    DataSheet()->FindNode(kFechaFactura)->SetValue(fecha);
}

void TkvPV302C::Execute()
{
    // The result is set before the way of closing is chosen, so it is OK both inside a modal loop
    // and when the window is simply closed.
    SetModalResult(mrOk);
    if (ModalLoop())
        CloseWithResult(mrOk);
    else
        CloseModule();
}

} // namespace talvo::purchases
