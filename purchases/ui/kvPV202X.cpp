/*
 * Shows the rows of one query in a grid and opens a document from the current row. mfOnCreate
 * creates the query on the window's own connection and binds it as both grid and main data set;
 * LoadData later opens it with the key from the link. SelectRow then builds the key of the
 * document window from two of its fields.
 */
#include "purchases/ui/kvPV202X.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDBQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "purchases/PurchaseOrderWindowRules.h"

namespace talvo::purchases {

TkvPV202X::TkvPV202X(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

TkvPV202X::~TkvPV202X() = default;

void TkvPV202X::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_query = NewPendingReceiptsQuery(this, m_connection);
    SetEditMode(1);
    SetGridMode(1);
    SetModuleCaption(QStringLiteral("Pendientes de Recibir"));
    SetDefaultColumns(QStringLiteral("Numero;Producto;Descripcion;FechaEntrega;Cantidad;NumeroOP;NumeroOT;"));
    DataSets()->Add(m_query);
    SetGridDataSet(m_query);
    SetMainDataSet(m_query);
    // The caption follows the product of the current row.
    SetCaptionFields(QStringLiteral("Producto"));
}

void TkvPV202X::LoadData()
{
    TfwModuleFormGrid::LoadData();
    const QVariantList key = Link()->KeyValue.toList();
    // Reading past the end of the list gives an invalid value, so a missing key item arrives as 0
    // or an empty string.
    OpenPendingReceipts(
        m_query, key.value(0).toInt(), key.value(1).toString(), key.value(2).toString(), key.value(3).toInt());
}

void TkvPV202X::SelectRow()
{
    if (m_query->Active() && !m_query->IsEmpty())
        OpenModuleWindow(QStringLiteral("TkvPV202"),
            QVariantList {m_query->FieldByName(QStringLiteral("TipoDoc"))->Value(),
                m_query->FieldByName(QStringLiteral("Numero"))->Value()});
}

} // namespace talvo::purchases
