/*
 * Asks for an invoice date and, on request, a cash-desk answer, both kept in option nodes that the
 * getters read back. mfOnCreate adds the date node, so it must run before the date is read or set.
 */
#include "sales/ui/kvVE302C.h"

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"

namespace talvo::sales {

namespace {

const QString kFechaFacturaNode = QStringLiteral("FechaFactura");
const QString kPasarPorCajaNode = QStringLiteral("PasarPorCaja");

} // namespace

void TkvVE302C::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Facturar Albarán"));
    SetButtonsKind(reports::bkDialog);
    DataSheet()->AddNode(QStringLiteral("Fecha Factura"), kFechaFacturaNode, ntDate)->SetValue(QDate::currentDate());
}

QDate TkvVE302C::FechaFactura() const
{
    const QVariant value = DataSheet()->FindNode(kFechaFacturaNode)->GetValue();
    // A node holding a date-time yields only its day: 5 March 14:30 is read as 5 March.
    return value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
}

void TkvVE302C::SetFechaFactura(const QDate &fecha)
{
    DataSheet()->FindNode(kFechaFacturaNode)->SetValue(fecha);
}

void TkvVE302C::SetPOSMode()
{
    // A repeated call neither adds the node twice nor resets the user's answer to true.
    if (m_posMode)
        return;
    m_posMode = true;
    DataSheet()->AddNode(QStringLiteral("Pasar por Caja"), kPasarPorCajaNode, ntBoolean)->SetValue(true);
}

bool TkvVE302C::PasarPorCaja() const
{
    // Outside this mode the node does not exist, so the test must precede FindNode.
    if (!m_posMode)
        return false;
    return DataSheet()->FindNode(kPasarPorCajaNode)->GetValue().toBool();
}

void TkvVE302C::Execute()
{
    if (!FechaFactura().isValid())
        RaiseStop(QStringLiteral("Debe indicar la fecha de la factura."));
    SetModalResult(mrOk);
    if (ModalLoop())
        CloseWithResult(mrOk);
    else
        CloseModule();
}

} // namespace talvo::sales
