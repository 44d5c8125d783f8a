/*
 * Lists a product's past sale prices for a customer and returns the row the user picks. LoadData
 * merges the setters' values with the link's key before it opens the query, and SelectRow hands
 * the choice back through both Choice and the link's result value.
 */
#include "sales/ui/kvVE302K.h"

#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwGrids.h"

namespace talvo::sales {

void TkvVE302K::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Histórico Precios Cliente"));
    m_history = new TkvHistoricoPreciosCliente(this, SessionConnection);
    DataSets()->Add(m_history->Rows());
    AddOkMenu();
}

void TkvVE302K::readKey()
{
    const QVariant key = Link()->KeyValue;
    if (key.typeId() != QMetaType::QVariantList)
        return;
    const QVariantList parts = key.toList();
    // A part of the key counts only while its member is still empty: with customer 7 set
    // beforehand, the key [9, A1, date] leaves 7 and fills in A1. Missing parts leave the member
    // empty.
    if (m_cliente == 0)
        m_cliente = parts.value(0).toInt();
    if (m_producto.isEmpty())
        m_producto = parts.value(1).toString();
    if (!m_fecha.isValid())
        m_fecha = parts.value(2).toDate();
}

void TkvVE302K::LoadData()
{
    TfwModuleFormGrid::LoadData();
    readKey();
    if (!m_producto.isEmpty())
        SetModuleCaption(QStringLiteral("Histórico Precios Cliente: ") + m_producto);
    TfwQuery *rows = m_history->Rows();
    m_history->Open(CurrentCompany, m_cliente, m_producto, m_fecha);
    SetMainDataSet(rows);
    SetGridDataSet(rows);
    SetDefaultColumns(QStringLiteral("Fecha;Numero;Cantidad;UnidadMedida;PrecioVenta;DtoLinea1;DtoLinea2;DtoLinea3;"
                                     "DtoCantidad;DtoCliente;Importe"));
    if (TfwDBGrid *grid = Grid())
        grid->SetReadOnly(true);
}

void TkvVE302K::SelectRow()
{
    TfwQuery *rows = m_history->Rows();
    // Without a row the window stays open.
    if (!rows->Active() || rows->IsEmpty())
        return;
    m_choice = TSalesPriceChoice::OfRow(*rows);
    Link()->ResultValue = m_choice.ToList();
    CloseWithResult(mrOk);
}

} // namespace talvo::sales
