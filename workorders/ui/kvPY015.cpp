/*
 * Explores a project: the user enters or picks a code, and the window fills a result table with
 * the rows found for it. The project node is the one input; BuildTree() reads it, checks it, runs
 * the explorer and appends the rows. Each row then decides its own ink when drawn and the window
 * opened for its detail. The function at the end, which turns such a detail into a window with
 * preset filters, also serves the project card and the transfers report.
 */
#include "workorders/ui/kvPY015.h"

#include <QPainter>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmProyectos.h"
#include "reports/ui/fwOpenWithFilters.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/MenuTree.h"
#include "workorders/ProjectExplorer.h"

namespace talvo::workorders {

namespace {

const QString kProjectNode = QStringLiteral("Proyecto");

// The switch has no default, so a compiler that warns about unhandled enum values can point out a
// new look. Normal leaves the switch and shares the final return.
TfwNavigateInk inkOf(customers::TCustomerExplorerLook look)
{
    using L = customers::TCustomerExplorerLook;
    switch (look) {
    case L::Heading:
        return TfwNavigateInk::Heading;
    case L::Empty:
        return TfwNavigateInk::Grey;
    case L::Alert:
        return TfwNavigateInk::Red;
    case L::Good:
        return TfwNavigateInk::Green;
    case L::Normal:
        break;
    }
    return TfwNavigateInk::Normal;
}

} // namespace

TkvPY015::TkvPY015(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleNavigateForm(owner, embedded, master)
{
    SetModuleCaption(QStringLiteral("Proyectos: Explorar"));
}

TkvPY015::~TkvPY015() = default;

void TkvPY015::mfOnCreate()
{
    TfwModuleNavigateForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Proyectos: Explorar"));
    m_explorer = new TProjectExplorer(this, SessionConnection);
    m_projects = TfwDataComponent::Create<TdcProyectos>(
        this, QStringLiteral("Proyectos"), SessionConnection, SessionContext());
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *project = sheet->AddNode(QStringLiteral("Proyecto"), kProjectNode, ntString);
    project->ButtonStyle = 1;
    project->OnButtonClick = [this](TfwDataSheetNode *) { ChooseProject(); };
    // Changing the code drops the result, so one project's rows never stand under another's code.
    project->OnChange = [this](TfwDataSheetNode *) { SetResultDataSet(nullptr); };
    sheet->EndUpdate();
    // Remembered per user; a link value's first element explores at once.
    SetFilterNodes({kProjectNode});

    TfwDBGrid *grid = Grid();
    // Default drawing is off because drawResultCell() paints the cells, with an ink that depends
    // on the row.
    grid->DefaultDrawing = false;
    grid->OnDrawColumnCell = [this](TfwCustomDBGrid &g, QPainter &p, const QRect &r, int, TColumn *column,
                                 TGridDrawState) { drawResultCell(g, p, r, column); };
}

void TkvPY015::SetProject(const QString &project)
{
    SetNodeText(kProjectNode, project);
}

// Opens the finder on the current code and, on mrOk, writes the picked project into the node and
// explores it. After a cancel the node and the results stay as they were.
void TkvPY015::ChooseProject()
{
    TfwModuleForm *finder = CreateModule(QStringLiteral("TkvPY010"));
    finder->Link()->KeyValue = NodeText(kProjectNode);
    QVariant picked;
    bool ok = false;
    ShowModuleModalOwned(finder, {}, [&](int modalResult) {
        ok = modalResult == mrOk;
        picked = finder->Link()->ResultValue;
    });
    if (!ok)
        return;
    SetNodeText(kProjectNode, FirstKeyValue(picked).toString());
    Explore();
}

// Checks the project and fills the result table. The old result is cleared first, so a stop on an
// empty or unknown code leaves no rows of an earlier project.
void TkvPY015::BuildTree()
{
    SetResultDataSet(nullptr);
    const QString project = NodeText(kProjectNode).trimmed();
    // The trimmed code is written back, so " P1 " becomes "P1" in the node too, where OpenDetail()
    // reads it later.
    SetNodeText(kProjectNode, project);
    if (project.isEmpty())
        RaiseStop(ProjectExplorerEmptyStop());
    // Raises if the project does not exist; the caption below relies on its row.
    m_projects->SelectByPKOrRaise(project);
    SetModuleCaption(m_projects->Descripcion->AsString() + QStringLiteral(" - ") + m_projects->Nombre->AsString());
    const TCustomerExploration result = m_explorer->Explore(CurrentCompany, project);
    for (const QString &warning : result.Warnings)
        ShowWarning(warning);
    for (const TCustomerExplorerRow &row : result.Rows)
        AppendResultRow(row.Codigo, row.Tipo, row.Registros, Currency(), row.Importe, row.Fecha);
}

// Receives no row number: it reads the table's current record, and so counts on the grid having
// placed the table on the row being drawn. The look depends on today's date and the company's
// DiasCirculante as well as on the row.
void TkvPY015::drawResultCell(TfwCustomDBGrid &grid, QPainter &painter, const QRect &rect, TColumn *column)
{
    const TCustomerExplorerRow row = customers::ExplorerResultRow(*ResultTable());
    DrawResultCell(grid, painter, rect, column,
        inkOf(ProjectExplorerLook(row, QDate::currentDate(), kvRegistroEmpresaActiva().DiasCirculante)));
}

void TkvPY015::OpenDetail()
{
    TfwMemoryDataSet *table = ResultTable();
    if (!table || !table->Active() || table->IsEmpty())
        return;
    const std::optional<TCustomerExplorerDetail> detail
        = ProjectExplorerDetail(customers::ExplorerResultRow(*table), NodeText(kProjectNode));
    // Some rows have no detail window; opening one of those does nothing.
    if (!detail)
        return;
    // The permission is checked before either way of opening, so a handler in OpenDetailWith is
    // not called for a refused module.
    if (!detail->RequiredModule.isEmpty() && !IsModuleAllowed(detail->RequiredModule))
        RaiseStop(customers::CustomerExplorerLedgerRefusal());
    if (OpenDetailWith)
        OpenDetailWith(*detail);
    else
        OpenProjectWindow(*detail);
}

// Copies the filters into the reports' own type, keeping their order, and opens the window named
// in the detail. A filter of table "T", field "F" and value "5" arrives as the same three values.
void OpenProjectWindow(const customers::TCustomerExplorerDetail &detail, bool ignoreFilterErrors)
{
    QList<reports::TfwPresetFilter> filters;
    for (const customers::TCustomerExplorerFieldFilter &f : detail.Filters)
        filters.append({f.Table, f.Field, f.Value});
    reports::OpenWindowWithFilters(detail.ClassName, detail.Key, filters, detail.Modal, ignoreFilterErrors);
}

} // namespace talvo::workorders
