/*
 * Shows the loadings of one product line, with the line as the main data set and the loadings as
 * the grid's. mfOnCreate settles which line component to use and builds the rules on it; LoadData
 * then has the rules select the loadings, so it relies on mfOnCreate having run.
 */
#include "workorders/ui/kvOT002PC.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "stock/kvStock.h"
#include "workorders/LoadedProducts.h"
#include "workorders/dmOT.h"

namespace talvo::workorders {

TkvOT002PC::TkvOT002PC(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

TkvOT002PC::~TkvOT002PC() = default;

void TkvOT002PC::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Productos Cargados OT"));
    SetDefaultColumns(QStringLiteral("Fecha;Almacen;Cantidad;Comentario;"));
    // The master must itself be the lines component; an object of another class casts to null and
    // leads to the stand-alone branch.
    m_line = qobject_cast<TdcOTOrdenLin *>(Link()->Master.data());
    if (m_line) {
        SetSharedMaster(true);
    } else {
        // Opened alone: a line never selected, so no loadings show.
        m_line = TfwDataComponent::Create<TdcOTOrdenLin>(
            this, QStringLiteral("OTOrdenLin"), SessionConnection, SessionContext());
    }
    const TCompanySettings company = CompanySettings(*SessionConnection, SessionContext());
    m_rules = new TOTLoadedProducts(
        this, m_line, *SessionConnection, SessionContext(), TWorkshopMarginSettings::Of(*company));
    m_rules->Resolver = [](const TfwRuleNotes &notes) { return ShowRuleNotes(notes); };
    m_rules->Stock()->Ask = WindowAsk();
    DataSets()->Add(m_line->DataSet());
    DataSets()->Add(m_rules->Loadings()->DataSet());
    SetMainDataSet(m_line->DataSet());
    SetGridDataSet(m_rules->Loadings()->DataSet());
    SetCaptionFields(QStringLiteral("Codigo;Descripcion"));
}

void TkvOT002PC::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_rules->SelectLoadings();
}

void TkvOT002PC::NavigateRecord(int direction)
{
    // Moves the line, not the loading. When the line is shared with the product-lines grid, that
    // grid's current record moves with it.
    if (!m_line->Navigate(direction))
        WarningBeep();
}

} // namespace talvo::workorders
