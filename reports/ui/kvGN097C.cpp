/*
 * Builds a grid over the formats' header table on a connection the form opens for itself, and
 * hands the chosen code back through the form's link. One data set serves as both the main and the
 * grid data set, so the row under the cursor is the one SelectRow reads.
 */
#include "reports/ui/kvGN097C.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "platform/dataset/core/DataSet.h"
#include "reports/dmFormatosDocumentos.h"

namespace talvo {

TkvGN097C::TkvGN097C(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvGN097C::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Fomatos"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_formats = TfwDataComponent::Create<TdcFormatosDocumentosCab>(
        this, QStringLiteral("dcFormatosDocumentosCab"), m_connection, SessionContext());
    DataSets()->Add(m_formats->DataSet());
    SetMainDataSet(m_formats->DataSet());
    SetGridDataSet(m_formats->DataSet());
    SetGridMode(1);
    SetEditMode(1);
    SetDefaultColumns(QStringLiteral("Codigo;Descripcion"));
    AddOkMenu();
}

void TkvGN097C::LoadData()
{
    m_formats->SelectAll(0, QStringLiteral("Codigo"));
}

// With no row to take, the form stays open and the link is left untouched. The result has to be on
// the link before CloseWithResult ends the form.
void TkvGN097C::SelectRow()
{
    dataset::DataSet *rows = m_formats->DataSet();
    if (!rows->Active() || rows->IsEmpty())
        return;
    Link()->SetResultKind(QStringLiteral("PK"));
    Link()->ResultValue = m_formats->Codigo->AsString();
    CloseWithResult(mrOk);
}

} // namespace talvo
