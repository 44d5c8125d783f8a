/*
 * Sets up a grid window that runs on a connection of its own, with one data set registered as both
 * the main one and the grid's. Creation has to come before LoadData, which selects through the
 * component made there and sorts the rows by Codigo.
 */
#include "customers/ui/kvVE006.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "masterdata/dmClientes.h"

namespace talvo {

TkvVE006::TkvVE006(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvVE006::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Categorias Clientes"));
    SetDefaultColumns(QStringLiteral("Codigo;Descripcion"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_categories = TfwDataComponent::Create<TdcClientesCategorias>(
        this, QStringLiteral("Categorias"), m_connection, SessionContext());
    DataSets()->Add(m_categories->DataSet());
    SetMainDataSet(m_categories->DataSet());
    SetGridDataSet(m_categories->DataSet());
}

void TkvVE006::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_categories->SelectAll(QStringLiteral("Codigo"));
}

} // namespace talvo
