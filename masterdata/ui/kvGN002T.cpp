/*
 * Builds two windows over one master-detail pair: a carriers component is the master and a tariffs
 * component the detail. A change of the master row fires OnMasterChange, which runs the virtual
 * SelectTariffs and reloads the grid for the current carrier. TkvGN002S reuses this wiring but
 * reads a two-part key and hands a price back through the link. mfOnCreate has to build the
 * components before LoadData can pick the carrier and load its tariffs.
 */
#include "masterdata/ui/kvGN002T.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/ui/kvGeneralTables.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

TkvGN002T::TkvGN002T(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvGN002T::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    build(true);
}

void TkvGN002T::build(bool acceptMaster)
{
    SetModuleCaption(QStringLiteral("Tarifa Transportista"));
    SetDefaultColumns(QStringLiteral("Codigo;Descripcion;Precio"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_tariffs = TfwDataComponent::Create<TdcTransportistasTarifas>(
        this, QStringLiteral("Tarifas"), m_connection, SessionContext());
    // A master of another type fails the cast and counts as none; the window then makes its own
    // carriers component.
    auto *given = acceptMaster ? qobject_cast<TdcTransportistas *>(Link()->Master.data()) : nullptr;
    if (given) {
        m_carriers = given;
        SetSharedMaster(true);
    } else {
        m_carriers = TfwDataComponent::Create<TdcTransportistas>(
            this, QStringLiteral("Transportistas"), m_connection, SessionContext());
    }
    m_tariffs->OnMasterChange = [this](TfwDataComponent &) { SelectTariffs(); };
    m_tariffs->SetMasterDataSet(m_carriers->DataSet());
    DataSets()->Add(m_carriers->DataSet());
    DataSets()->Add(m_tariffs->DataSet());
    SetMainDataSet(m_carriers->DataSet());
    SetGridDataSet(m_tariffs->DataSet());
    SetCaptionFields(QStringLiteral("Codigo;Descripcion"));
}

void TkvGN002T::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // A shared master already stands on the caller's carrier, and selecting by key would move the
    // caller's data set too.
    if (!SharedMaster())
        SelectCarrier();
    m_tariffs->MasterChanged();
}

void TkvGN002T::SelectCarrier()
{
    m_carriers->SelectByPK(Link()->KeyValue);
}

void TkvGN002T::SelectTariffs()
{
    m_tariffs->SelectWhere(QStringLiteral("Transportista"), 0, QStringLiteral("Codigo"),
        m_carriers->DataSet()->FieldByName(QStringLiteral("Codigo"))->Value(), QStringLiteral("="));
}

// ---------------------------------------------------------------------------

TkvGN002S::TkvGN002S(QWidget *owner, bool embedded, QObject *master)
    : TkvGN002T(owner, embedded, master)
{
}

void TkvGN002S::mfOnCreate()
{
    // Calls the grid base directly: TkvGN002T::mfOnCreate would run build(true) and the components
    // would be created twice.
    TfwModuleFormGrid::mfOnCreate();
    build(false);
    SetEditMode(1);
    SetGridMode(1);
    AddOkMenu();
}

void TkvGN002S::SelectCarrier()
{
    m_carriers->SelectByPK(KeyValues(Link()->KeyValue).value(0));
}

void TkvGN002S::SelectTariffs()
{
    TkvGN002T::SelectTariffs();
    // With the key (7, "28013") the second value gives "28", the code the grid is then placed on.
    const QString province = KeyValues(Link()->KeyValue).value(1).toString().left(2);
    m_tariffs->DataSet()->Locate(QStringLiteral("Codigo"), province);
}

void TkvGN002S::SelectRow()
{
    TkvGN002T::SelectRow();
    dataset::DataSet *ds = m_tariffs->DataSet();
    // With no row there is no price, so the window closes with the result value and modal result
    // untouched.
    if (ds->Active() && !ds->IsEmpty()) {
        Link()->ResultValue = ds->FieldByName(QStringLiteral("Precio"))->AsFloat();
        SetModalResult(mrOk);
    }
    CloseModule();
}

// ---------------------------------------------------------------------------

void ShowCarrierTariffs(TkvGeneralTable &carriers)
{
    TfwDataComponent *dc = carriers.Component();
    dataset::DataSet *ds = dc->DataSet();
    if (ds->IsEditing())
        ds->Post();
    TfwModuleForm *tariffs = CreateModule(QStringLiteral("TkvGN002T"), dc);
    // LoadData selects by this key only if the component was not adopted as master.
    tariffs->Link()->KeyValue = ds->FieldByName(QStringLiteral("Codigo"))->Value();
    tariffs->ShowModule();
}

} // namespace talvo
