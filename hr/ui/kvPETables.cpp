/*
 * Gives each small HR table its list window. A derived window supplies only a caption, columns,
 * sort order and data component; TkvPETableGrid does the rest. On creation the base asks for that
 * setup, opens a connection of its own, has the derived class build the component on it and hands
 * the component's data set to the form and the grid. Loading then selects the rows in the order
 * kept at creation.
 */
#include "hr/ui/kvPETables.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/forms/ui/fwModules.h"
#include "hr/dmPersonal.h"

namespace talvo::hr {

namespace {

// The window is passed as owner and the session supplies the context, so the six MakeTable
// overrides differ only in the component type Dc.
template<class Dc> TfwDataComponent *makeHrTable(QObject *owner, TfwConnection *connection)
{
    return TfwDataComponent::Create<Dc>(owner, QStringLiteral("Tabla"), connection, SessionContext());
}

} // namespace

TkvPETableGrid::TkvPETableGrid(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvPETableGrid::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    // GetSetup and MakeTable are pure virtual, so they are asked for here and not in the
    // constructor, where the derived part does not exist yet.
    const Setup setup = GetSetup();
    SetModuleCaption(setup.caption);
    SetDefaultColumns(setup.columns);
    m_order = setup.order;
    m_connection = new TfwConnection(this);
    m_connection->Open();
    // The component is made on the opened connection and must exist before the three calls that
    // use its data set.
    m_table = MakeTable(m_connection);
    DataSets()->Add(m_table->DataSet());
    SetMainDataSet(m_table->DataSet());
    SetGridDataSet(m_table->DataSet());
}

void TkvPETableGrid::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // Needs m_table and m_order, which mfOnCreate sets, so loading must come after creation.
    m_table->SelectAll(m_order);
}

TkvPETableGrid::Setup TkvPE014::GetSetup() const
{
    return {QStringLiteral("Centros Laborales"), QStringLiteral("Codigo;Descripcion"), QStringLiteral("Codigo")};
}
TfwDataComponent *TkvPE014::MakeTable(TfwConnection *connection)
{
    return makeHrTable<TdcRHCentros>(this, connection);
}

TkvPETableGrid::Setup TkvPE015::GetSetup() const
{
    return {QStringLiteral("Departamentos"), QStringLiteral("Codigo;Descripcion"), QStringLiteral("Codigo")};
}
TfwDataComponent *TkvPE015::MakeTable(TfwConnection *connection)
{
    return makeHrTable<TdcRHDepartamentos>(this, connection);
}

TkvPETableGrid::Setup TkvPE016::GetSetup() const
{
    return {QStringLiteral("Causas Inactividad/Baja"), QStringLiteral("Codigo;Descripcion"), QStringLiteral("Codigo")};
}
TfwDataComponent *TkvPE016::MakeTable(TfwConnection *connection)
{
    return makeHrTable<TdcRHCausasInactividad>(this, connection);
}

TkvPETableGrid::Setup TkvPE017::GetSetup() const
{
    return {QStringLiteral("Motivos Ausencia"), QStringLiteral("Codigo;Descripcion;Tipo"), QStringLiteral("Codigo")};
}
TfwDataComponent *TkvPE017::MakeTable(TfwConnection *connection)
{
    return makeHrTable<TdcRHMotivosAusencia>(this, connection);
}

TkvPETableGrid::Setup TkvPE050::GetSetup() const
{
    return {QStringLiteral("Categorías"), QStringLiteral("Codigo;Descripcion"), QStringLiteral("Codigo")};
}
TfwDataComponent *TkvPE050::MakeTable(TfwConnection *connection)
{
    return makeHrTable<TdcRHCategorias>(this, connection);
}

// The only window sorted by two columns: tariffs of one category stay together, ordered by
// TipoJornada within it.
TkvPETableGrid::Setup TkvPE051::GetSetup() const
{
    return {QStringLiteral("Tarifas Categorías"), QStringLiteral("Categoria;TipoJornada;PrecioHoraExtra"),
        QStringLiteral("Categoria, TipoJornada")};
}
TfwDataComponent *TkvPE051::MakeTable(TfwConnection *connection)
{
    return makeHrTable<TdcRHCategoriasTarifas>(this, connection);
}

} // namespace talvo::hr
