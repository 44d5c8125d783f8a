/*
 * Shows the analytic centres in a grid and leads from a centre to its distribution window.
 * Creation opens the connection, builds the centres component and attaches the rules to it; rows
 * are only selected later, in LoadData. The menu action and the ellipsis button in the grid both
 * end in Distribute, which saves first, runs the other window modally and then rereads the grid.
 */
#include "accounting/ui/kvLDG581.h"

#include <QMenu>

#include "accounting/dmLDGCentros.h"
#include "accounting/kvLDG581.h"
#include "accounting/ui/kvLDG581R.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

TkvLDG581::TkvLDG581(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvLDG581::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_centres
        = TfwDataComponent::Create<TdcLDGCentros>(this, QStringLiteral("Centros"), m_connection, SessionContext());
    m_centres->CalcRepartoOn = true;
    m_rules = new TLDGCentrosRules(this, m_centres, WindowAsk());
    m_rules->Attach();
    SetModuleCaption(QStringLiteral("Centros Analítica"));
    SetDefaultColumns(QStringLiteral("Codigo;Descripcion;Tipo;Estatus;CALReparto;"));
    DataSets()->Add(m_centres->DataSet());
    SetMainDataSet(m_centres->DataSet());
    SetGridDataSet(m_centres->DataSet());
    QMenu *menu = AddMenu(QStringLiteral("Reparto"));
    AddAction(QStringLiteral("Reparto"), menu, 0, -1, QStringLiteral("actReparto"), QString(),
        [this](QAction *) { Distribute(); });
    // The handler serves the whole grid, so it checks the column: a button in another column must
    // not open the distribution. With no selected column it does nothing.
    Grid()->OnEditButtonClick = [this] {
        const TColumn *column = Grid()->SelectedColumn();
        if (column && Grid()->ColumnField(column) == m_centres->CALReparto)
            Distribute();
    };
}

void TkvLDG581::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_centres->SelectAll(QStringLiteral("Codigo"));
}

void TkvLDG581::ModuleShown()
{
    TfwModuleFormGrid::ModuleShown();
    // Columns are matched by name, ignoring case, because their position is not fixed. If the
    // column is absent no button is set, and the menu action still works.
    for (int i = 0; i < Grid()->Columns().count(); ++i) {
        TColumn *column = Grid()->Columns().item(i);
        if (column->FieldName().compare(QStringLiteral("CALReparto"), Qt::CaseInsensitive) == 0)
            column->setButtonStyle(TColumn::cbsEllipsis);
    }
}

void TkvLDG581::Distribute()
{
    // An empty code means there is nothing to distribute, so the method leaves before a window is
    // created.
    const QString code = m_rules->SaveForDistribution();
    if (code.isEmpty())
        return;
    TfwModuleForm *form = CreateModule(QStringLiteral("TkvLDG581R"));
    form->Link()->SetKeyKind(QStringLiteral("PK"));
    // TkvLDG581R::LoadData reads this key to know which centre to load, so it has to be set before
    // the window is shown.
    form->Link()->KeyValue = code;
    ShowModuleModalOwned(form);
    // The modal window writes through a connection of its own, so the rows here are read again.
    // The saved code then brings the cursor back to the same centre.
    m_centres->Refresh();
    m_centres->LocateByPK(code);
}

// CreateModule finds windows by these names, so the text used in Distribute must match the one
// registered here.
void RegisterCostCentreWindows()
{
    RegisterModuleClass<TkvLDG581>(QStringLiteral("TkvLDG581"));
    // Opened only by the centres window, under its right.
    RegisterModuleClass<TkvLDG581R>(
        QStringLiteral("TkvLDG581R"), {TfwModuleAccess::Catalogue, QStringLiteral("LDG581"), QString()});
}

} // namespace talvo
