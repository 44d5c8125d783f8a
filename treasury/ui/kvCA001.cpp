/*
 * Lists the banks by code on a connection of its own and turns a chosen row into either a modal
 * result or an opened card. mfOnCreate builds the data component that LoadData fills and SelectRow
 * reads, so it has to run first.
 */
#include "treasury/ui/kvCA001.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/forms/ui/fwModules.h"
#include "masterdata/dmBancos.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

void TkvCA001::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_banks = TfwDataComponent::Create<TdcBancos>(this, QStringLiteral("dcBancos"), m_connection, SessionContext());
    SetModuleCaption(QStringLiteral("Bancos"));
    SetDefaultColumns(QStringLiteral("Codigo;Nombre"));
    DataSets()->Add(m_banks->DataSet());
    SetMainDataSet(m_banks->DataSet());
    SetGridDataSet(m_banks->DataSet());
    SetEditMode(1);
    SetGridMode(1);
}

void TkvCA001::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_banks->SelectAll(QStringLiteral("Codigo"));
}

void TkvCA001::SelectRow()
{
    const dataset::DataSet *ds = m_banks->DataSet();
    if (!ds->Active() || ds->IsEmpty())
        return;
    const QString code = m_banks->Codigo->AsString();
    // A modal caller reads the code from the link, so the result is stored before the window
    // closes.
    if (ModalLoop()) {
        Link()->SetResultKind(QStringLiteral("PK"));
        Link()->ResultValue = code;
        CloseWithResult(mrOk);
        return;
    }
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvCA003"));
    // The key is set before ShowModule so that the card has it when shown.
    card->Link()->KeyValue = code;
    card->ShowModule();
}

} // namespace talvo
