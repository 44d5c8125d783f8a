/*
 * Lists the prices a product was bought at from one supplier and returns the row the user picks.
 * mfOnCreate prepares the history object, LoadData settles supplier and product and opens it, and
 * SelectRow stores the choice both in the window and in the link's result.
 */
#include "purchases/ui/kvPV302H.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwGrids.h"

namespace talvo::purchases {

void TkvPV302H::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Precios Históricos"));
    // Its own connection: the caller's line may be in the middle of an edit.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_history = new TkvHistoricoPreciosProveedor(this, m_connection, SessionContext());
    DataSets()->Add(m_history->Rows());
    AddOkMenu();
}

void TkvPV302H::readKey()
{
    const QVariant key = Link()->KeyValue;
    if (key.typeId() != QMetaType::QVariantList)
        return;
    const QVariantList parts = key.toList();
    // The key fills only what the setters left at 0 or empty. After SetProveedor(5), a key [7,
    // "X"] gives supplier 5 and product "X". A short key leaves the rest at 0 or empty.
    if (m_proveedor == 0)
        m_proveedor = parts.value(0).toInt();
    if (m_producto.isEmpty())
        m_producto = parts.value(1).toString();
}

void TkvPV302H::LoadData()
{
    TfwModuleFormGrid::LoadData();
    readKey();
    // Supplier 12 and product "AB" give "12/AB - Precios Históricos", so this must follow readKey.
    SetModuleCaption(QString::number(m_proveedor) + u'/' + m_producto + QStringLiteral(" - Precios Históricos"));
    TfwQuery *rows = m_history->Rows();
    m_history->Open(CurrentCompany, m_proveedor, m_producto);
    SetMainDataSet(rows);
    SetGridDataSet(rows);
    if (TfwDBGrid *grid = Grid())
        grid->SetReadOnly(true);
}

void TkvPV302H::SelectRow()
{
    TfwQuery *rows = m_history->Rows();
    // Without a row to take, the window closes as cancelled and HasChoice keeps its value.
    if (!rows->Active() || rows->IsEmpty()) {
        CloseWithResult(mrCancel);
        return;
    }
    m_choice = TPurchasePriceChoice::OfRow(*rows);
    m_hasChoice = true;
    Link()->ResultValue = m_choice.ToList();
    CloseWithResult(mrOk);
}

} // namespace talvo::purchases
