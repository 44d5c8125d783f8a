/*
 * Shows the product types in a grid where several can be ticked, and hands the ticked codes back
 * as one string. LoadData fills the list and ticks the preselected codes; SelectRow later turns
 * the ticks into codes. The ticks are kept as bookmarks in text form, so both methods have to move
 * the data set's cursor to work with them.
 */
#include "products/ui/kvPR026.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "masterdata/dmProductosClasificacion.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

TkvPR026::TkvPR026(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGridMultiSelect(owner, embedded, master)
{
}

void TkvPR026::mfOnCreate()
{
    TfwModuleFormGridMultiSelect::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_types
        = TfwDataComponent::Create<TdcProductosTipos>(this, QStringLiteral("Tipos"), m_connection, SessionContext());
    SetModuleCaption(QStringLiteral("Productos Tipos"));
    SetDefaultColumns(QStringLiteral("Codigo;Descripcion"));
    DataSets()->Add(m_types->DataSet());
    SetMainDataSet(m_types->DataSet());
    SetGridDataSet(m_types->DataSet());
    AddOkMenu();
}

void TkvPR026::LoadData()
{
    TfwModuleFormGridMultiSelect::LoadData();
    dataset::DataSet *ds = m_types->DataSet();
    ds->DisableControls();
    // Turns the controls back on however the method is left, even by an exception.
    struct Enable {
        dataset::DataSet *ds;
        ~Enable() { ds->EnableControls(); }
    } enable {ds};
    m_types->SelectAll(QStringLiteral("Codigo"));
    // Ticking acts on the current row, so each code is located first. Codes no longer in the table
    // are skipped.
    for (const QString &code : PreselectedKeys)
        if (ds->Locate(QStringLiteral("Codigo"), code, dataset::LocateCaseInsensitive))
            Selection()->setCurrentRowSelected(true);
    if (!PreselectedKeys.isEmpty())
        ds->Locate(QStringLiteral("Codigo"), PreselectedKeys.first(), dataset::LocateCaseInsensitive);
}

void TkvPR026::SelectRow()
{
    dataset::DataSet *ds = m_types->DataSet();
    QStringList codes;
    if (ds->Active()) {
        // Ticked rows "A" and "B" give "A|B". With no ticks the result is an empty string, still
        // closed with mrOk.
        for (int i = 0; i < Selection()->Count(); ++i) {
            ds->GotoBookmark(dataset::Bookmark::fromText(Selection()->Items(i)));
            codes << m_types->Codigo->AsString();
        }
    }
    Link()->ResultValue = codes.join(u'|');
    CloseWithResult(mrOk);
}

} // namespace talvo
