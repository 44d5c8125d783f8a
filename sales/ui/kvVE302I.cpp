/*
 * Provides two small helper windows for delivery-note lines. The first opens a connection of its
 * own, reads the tariffs of the product given as the link's key and hands the current row's
 * PrecioVenta back as the link's result value. The second works directly on the lines component
 * passed as master, so moving through its records moves the caller's lines as well.
 */
#include "sales/ui/kvVE302I.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "masterdata/dmProductosTarifas.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/ui/SalesDuplicateSheet.h"

namespace talvo::sales {

// ---- TkvVE302I

TkvVE302I::TkvVE302I(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

TkvVE302I::~TkvVE302I() = default;

void TkvVE302I::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    auto *connection = new TfwConnection(this);
    connection->Open();
    m_tariffs = TfwDataComponent::Create<TdcProductosTarifas>(this, QString(), connection, SessionContext());
    SetModuleCaption(m_tariffs->GetCaption());
    SetMainDataSet(m_tariffs->DataSet());
    SetGridDataSet(m_tariffs->DataSet());
    SetCaptionFields(QStringLiteral("Producto"));
    SetDefaultColumns(QStringLiteral("Tarifa;PrecioVenta"));
    SetGridMode(1);
    AddOkMenu();
}

void TkvVE302I::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_tariffs->SelectWhere(
        QStringLiteral("Producto"), 0, QStringLiteral("Tarifa"), Link()->KeyValue, QStringLiteral("="));
}

void TkvVE302I::SelectRow()
{
    if (m_tariffs->Active() && !m_tariffs->IsEmpty()) {
        Link()->ResultValue = m_tariffs->DataSet()->FieldByName(QStringLiteral("PrecioVenta"))->Value();
        SetModalResult(mrOk);
    }
    // With no row to take, ModalResult is left as it was, so an empty list closes as cancelled
    // unless mrOk had already been set, and the result value is not written.
    CloseWithModalResult(this, ModalResult() == mrOk ? mrOk : mrCancel);
}

// ---- TkvVE302M

TkvVE302M::TkvVE302M(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormNotes(owner, embedded, master)
{
}

TkvVE302M::~TkvVE302M() = default;

void TkvVE302M::mfOnCreate()
{
    TfwModuleFormNotes::mfOnCreate();
    // Any other master leaves the window empty.
    m_lines = qobject_cast<TdcAlbaranesVentasLin *>(Link()->Master.data());
    // Leaving here keeps the caption, data set and field unset; NavigateRecord checks the same
    // pointer and then only beeps.
    if (!m_lines)
        return;
    SetModuleCaption(QStringLiteral("Memo"));
    SetCaptionFields(QStringLiteral("Numero;Linea;Producto"));
    SetSharedMaster(true);
    SetDataSet(m_lines->DataSet());
    SetDataField(QStringLiteral("Memo"));
}

void TkvVE302M::NavigateRecord(int direction)
{
    if (!m_lines || !m_lines->Navigate(direction))
        WarningBeep();
}

} // namespace talvo::sales
