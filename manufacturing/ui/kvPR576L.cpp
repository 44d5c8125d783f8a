/*
 * Shows and edits the lines of a machine plan in a grid, and the incidences of one line in a
 * second window. The grid window looks after data binding, dialogs and row colours, and leaves
 * inserting, moving, recalculating and adding orders to TMachinePlanLines. Each window shares the
 * record its link master offers if that has the right type, and creates its own component
 * otherwise. For incidences the lines component itself is passed as master, so both windows work
 * on the same line.
 */
#include "manufacturing/ui/kvPR576L.h"

#include <QApplication>
#include <QPainter>

#include "framework/forms/core/fwMessages.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "manufacturing/dmProduccionMaquinas.h"
#include "manufacturing/kvPR576L.h"
#include "manufacturing/kvPR576LI.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

namespace {

// Grey, red and orange for the three marked states. Default gives an invalid colour, which the
// cell painter takes as leaving the pen as it is.
QColor planLineColour(TPlanLineColour colour)
{
    switch (colour) {
    case TPlanLineColour::Finished:
        return QColor(128, 128, 128);
    case TPlanLineColour::BeyondPlan:
        return QColor(255, 0, 0);
    case TPlanLineColour::Overdue:
        return QColor(255, 128, 0);
    case TPlanLineColour::Default:
        break;
    }
    return QColor();
}

} // namespace

TkvPR576L::TkvPR576L(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvPR576L::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    // Docked in the plan card, the master is the card's header and is shared. With no master, or
    // one of another type, the cast gives null and the window makes its own header. m_shared
    // records which case holds, for LoadData.
    if (auto *given = qobject_cast<TdcProduccionPlanificacionMaquinasCab *>(Link()->Master.data())) {
        m_header = given;
        m_shared = true;
        SetSharedMaster(true);
    } else {
        m_header = TfwDataComponent::Create<TdcProduccionPlanificacionMaquinasCab>(
            this, QStringLiteral("ProduccionPlanificacionMaquinasCab"), SessionConnection, SessionContext());
    }
    m_planner = new TMachinePlanLines(this, m_header);
    m_planner->Ask = WindowAsk();
    SetModuleCaption(QStringLiteral("Planificación Máquinas Líneas"));
    SetDefaultColumns(QStringLiteral(
        "TipoLinea;Codigo;Descripcion;Cant;TiempoPrevisto;FechaInicio;FechaFinPrevista;TiempoAcumulado;"
        "NumeroIncidencias;TiempoIncidencias;FechaFinReal;TiempoReal;ResetTiempoAcumulado;MargenTiempo;Comentario;"));
    DataSets()->Add(m_header->DataSet());
    DataSets()->Add(m_planner->Lines()->DataSet());
    // The main record is the header while the grid shows the lines, so two different data sets are
    // set here.
    SetMainDataSet(m_header->DataSet());
    SetGridDataSet(m_planner->Lines()->DataSet());
    SetGridMode(0);
    SetEditMode(0);

    TdcProduccionPlanificacionMaquinasLin *lines = m_planner->Lines();
    if (TfwFieldAnnex *annex = FieldAnnexOf(lines->Codigo))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { codeButton(); };
    // The casts give the braced list one element type, which the loop needs to deduce it.
    for (dataset::Field *f : {static_cast<dataset::Field *>(lines->NumeroIncidencias),
             static_cast<dataset::Field *>(lines->TiempoIncidencias)})
        if (TfwFieldAnnex *annex = FieldAnnexOf(f))
            annex->OnButtonClick = [this](TfwFieldAnnex &) { EditIncidences(); };

    if (TfwDBGrid *grid = Grid()) {
        grid->OnDrawColumnCell
            = [this](TfwCustomDBGrid &g, QPainter &p, const QRect &r, int, TColumn *column, TGridDrawState) {
                  // The painted row is the data set's read position.
                  const QColor colour = RowColour();
                  if (colour.isValid())
                      p.setPen(colour);
                  g.DrawCellText(p, r, column);
              };
        // With default drawing off, the cell text comes from the handler above, which sets the pen
        // before it draws.
        grid->DefaultDrawing = false;
    }
}

void TkvPR576L::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // A shared header is placed by the card that owns it, and selecting here would move the card
    // as well. The lines are selected last because they depend on the header's plan.
    if (!m_shared)
        m_header->SelectByPK(FirstKeyValue(Link()->KeyValue));
    m_planner->SelectLines();
}

QColor TkvPR576L::RowColour() const
{
    TdcProduccionPlanificacionMaquinasLin *lines = m_planner->Lines();
    if (!lines->Active() || lines->IsEmpty())
        return QColor();
    // The current time is passed on each call, so a line's colour can change at a repaint without
    // the data being loaded again.
    return planLineColour(m_planner->LineColour(QDateTime::currentDateTime()));
}

void TkvPR576L::InsertLine()
{
    m_planner->InsertLine();
}

void TkvPR576L::MoveLineUp()
{
    m_planner->MoveLineUp();
}

void TkvPR576L::MoveLineDown()
{
    m_planner->MoveLineDown();
}

void TkvPR576L::RecalculateAll()
{
    m_planner->RecalculateAll();
}

void TkvPR576L::EditIncidences()
{
    TdcProduccionPlanificacionMaquinasLin *lines = m_planner->Lines();
    // An open edit is posted first, so the incidences window starts from a stored line; only then
    // is it checked that there is a line at all.
    if (lines->IsEditing())
        lines->Post();
    if (!lines->Active() || lines->IsEmpty())
        return;
    auto *window = qobject_cast<TkvPR576LI *>(CreateModule(QStringLiteral("TkvPR576LI"), lines));
    if (!window)
        return;
    // An incidence still being edited is posted whatever the modal result, and before the recount
    // below, so that it is counted.
    ShowModuleModalOwned(window, {}, [window](int) {
        if (window->Rules()->Incidences()->IsEditing())
            window->Rules()->Incidences()->Post();
    });
    m_planner->RecountIncidences();
}

void TkvPR576L::AddProductionOrders(bool intoCurrentLine)
{
    TfwModuleForm *picker = CreateModule(QStringLiteral("TkvPR576OP"));
    if (!picker)
        return;
    // The planner decides which orders the picker starts with; its filters are handed over before
    // the window is shown.
    if (TfwFieldFilters *presets = PresetFiltersOf(picker))
        for (const TPlanOrderFilter &f : m_planner->ProductionOrderFilters())
            presets->Add(f.Table, f.Field, f.Value);
    QString numbers;
    const int result = ShowModuleModalOwned(picker, {}, [&numbers, picker](int modalResult) {
        if (modalResult == mrOk)
            numbers = picker->Link()->ResultValue.toString();
    });
    // Nothing is added unless the picker closed with OK. numbers then holds the order numbers as
    // one text, such as "12|7", which the planner takes as it is.
    if (result != mrOk)
        return;
    TfwHourglass hourglass;
    // The grid takes the focus only when the planner reports that orders were added.
    if (m_planner->AddProductionOrders(numbers, intoCurrentLine) && Grid()) {
        Grid()->SetSelectedIndex(1);
        Grid()->setFocus();
    }
}

void TkvPR576L::ShowProductionOrder()
{
    // Type 1 is the kind of line whose code is a production order number. Other types, a blank
    // code or an empty grid leave the command without effect.
    TdcProduccionPlanificacionMaquinasLin *lines = m_planner->Lines();
    if (!lines->Active() || lines->IsEmpty() || lines->TipoLinea->AsInteger() != 1
        || lines->Codigo->AsString().trimmed().isEmpty())
        return;
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvPR550"));
    if (!card)
        return;
    card->Link()->KeyValue = lines->Codigo->AsString();
    card->ShowModule();
}

void TkvPR576L::codeButton()
{
    TdcProduccionPlanificacionMaquinasLin *lines = m_planner->Lines();
    // The line type decides what the code refers to: 1 picks production orders into the current
    // line, 2 searches for an operation, and other types have no search.
    const int kind = lines->TipoLinea->AsInteger();
    if (kind == 1) {
        AddProductionOrders(true);
        return;
    }
    if (kind != 2)
        return;
    TfwModuleForm *find = CreateModule(QStringLiteral("TkvPR575B"));
    if (!find)
        return;
    // The search window gets the line's present code as its key.
    find->Link()->KeyValue = lines->Codigo->AsString();
    QString code;
    ShowModuleModalOwned(find, {}, [&code, find](int modalResult) {
        if (modalResult == mrOk)
            code = FirstKeyValue(find->Link()->ResultValue).toString();
    });
    // The code stays empty when the search is cancelled, and the line is then left untouched, not
    // even put into edit.
    if (code.isEmpty())
        return;
    // A field can be written only while its data set is in edit; an edit already under way is kept
    // and not restarted.
    if (!lines->IsEditing())
        lines->Edit();
    lines->Codigo->setAsString(code);
}

// ---- TkvPR576LI

TkvPR576LI::TkvPR576LI(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvPR576LI::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    // EditIncidences passes its lines component as master, so the window normally shares that
    // line. Without one it creates a component of its own, and the rules below work the same way
    // on either.
    auto *line = qobject_cast<TdcProduccionPlanificacionMaquinasLin *>(Link()->Master.data());
    if (!line)
        line = TfwDataComponent::Create<TdcProduccionPlanificacionMaquinasLin>(
            this, QStringLiteral("ProduccionPlanificacionMaquinasLin"), SessionConnection, SessionContext());
    else
        SetSharedMaster(true);
    m_rules = new TMachinePlanLineIncidences(this, line);
    SetModuleCaption(QStringLiteral("Incidencias Producción"));
    SetCaptionFields(QStringLiteral("Codigo;Descripcion"));
    SetDefaultColumns(QStringLiteral(
        "CodIncidencia;Descripcion;FechaInicio;TiempoPrevisto;FechaFinPrevista;FechaFinReal;TiempoReal;Comentario;"));
    DataSets()->Add(line->DataSet());
    DataSets()->Add(m_rules->Incidences()->DataSet());
    SetMainDataSet(line->DataSet());
    SetGridDataSet(m_rules->Incidences()->DataSet());
    SetGridMode(0);
    SetEditMode(0);
}

void TkvPR576LI::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // The line is not positioned here, so a shared one must already stand on the wanted record;
    // EditIncidences sees to that by returning early when there is no line.
    m_rules->SelectIncidences();
}

} // namespace talvo
