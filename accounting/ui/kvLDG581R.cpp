/*
 * Edits the distribution of one centre in a grid whose rows belong to the distribution object, not
 * to a query of this form. Creation wires those rows to the grid, LoadData fills them for the
 * link's key, and CanClose confirms and saves them.
 */
#include "accounting/ui/kvLDG581R.h"

#include "accounting/kvLDG581.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

TkvLDG581R::TkvLDG581R(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvLDG581R::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_reparto = new TLDGRepartoCentroIndirecto(this, m_connection, SessionContext());
    SetModuleCaption(QStringLiteral("Reparto Centro Indirecto"));
    SetDefaultColumns(QStringLiteral("CentroDirecto;CentroDirectoDescripcion;PorcentajeReparto"));
    dataset::DataSet *rows = m_reparto->Rows()->DataSet();
    DataSets()->Add(rows);
    SetMainDataSet(rows);
    SetGridDataSet(rows);
}

void TkvLDG581R::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_reparto->Load(Link()->KeyValue.toString());
    // Replaces the general caption set at creation, now that the centre is loaded.
    SetModuleCaption(m_reparto->Caption());
}

// Closing is the moment of saving. A refused confirmation or an exception returns false, which
// keeps the window open with its rows.
bool TkvLDG581R::CanClose()
{
    try {
        if (!m_reparto->ConfirmClose(WindowAsk()))
            return false;
        m_reparto->Save();
    } catch (const MessageError &e) {
        ShowError(e.message());
        return false;
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
        return false;
    }
    // The base class is asked last, so by then the rows have already been saved, even if it
    // refuses to close.
    return TfwModuleFormGrid::CanClose();
}

} // namespace talvo
