/*
 * Runs the card of one machine plan: a header record as the main data set and a lines window
 * docked below it. Creation builds the header component, its rules and the menus, and loading
 * picks the plan from the link or from the last key used. Line commands go to the docked window,
 * which is found by name and then cached. Searching and printing open other modules by name and
 * pass the plan number through the link or through preset filters.
 */
#include "manufacturing/ui/kvPR576.h"

#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "manufacturing/dmProduccionMaquinas.h"
#include "manufacturing/kvPR576.h"
#include "manufacturing/kvPR576L.h"
#include "manufacturing/ui/kvPR576L.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

namespace {

const QString kPlanLinesWindow = QStringLiteral("TkvPR576L");

} // namespace

TkvPR576::TkvPR576(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

void TkvPR576::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Planificación Máquina"));
    // The component comes first because the rules object, the data set list, the dock master and
    // the field annex below are all taken from it.
    m_header = TfwDataComponent::Create<TdcProduccionPlanificacionMaquinasCab>(
        this, QStringLiteral("ProduccionPlanificacionMaquinasCab"), SessionConnection, SessionContext());
    m_rules = new TMachinePlanHeader(this, m_header);
    DataSets()->Add(m_header->DataSet());
    SetMainDataSet(m_header->DataSet());
    // The docked lines window looks for a header component as its link master; when it finds this
    // one it shares it instead of creating its own.
    SetDockMaster(m_header);
    SetCaptionFields(QStringLiteral("DescripcionMaquina;Numero;Titulo"));
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Numero");
    if (actFind) {
        actFind->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
        actFind->setEnabled(true);
    }
    // The button of the number field runs this card's own Find, so the edit module set for the
    // field is cleared.
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_header->Numero)) {
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    }
    buildMenus();
}

QAction *TkvPR576::command(QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run)
{
    QAction *action
        = AddAction(caption, menu, 0, -1, QString(), shortcut, [run = std::move(run)](QAction *) { run(); });
    // The caption doubles as the key for Command(), so a second entry with the same caption would
    // replace the first in the map.
    m_commands.insert(caption, action);
    return action;
}

void TkvPR576::buildMenus()
{
    QMenu *lines = AddMenu(QStringLiteral("Líneas"), QStringLiteral("LineasItem"));
    // Lines() is evaluated when the entry is run, not while the menu is built, so building the
    // menus does not need the docked window to exist.
    command(lines, QStringLiteral("Insertar"), QStringLiteral("Ctrl+Insert"), [this] { Lines()->InsertLine(); });
    command(lines, QStringLiteral("Subir Línea"), QStringLiteral("Ctrl+1"), [this] { Lines()->MoveLineUp(); });
    command(lines, QStringLiteral("Bajar Línea"), QStringLiteral("Ctrl+9"), [this] { Lines()->MoveLineDown(); });
    AddMenuSeparator(lines);
    command(lines, QStringLiteral("Editar Incidencias"), QString(), [this] { Lines()->EditIncidences(); });
    AddMenuSeparator(lines);
    // The false is intoCurrentLine; the button on the grid's code field passes true instead.
    command(lines, QStringLiteral("Agregar OP's"), QString(), [this] { Lines()->AddProductionOrders(false); });
    command(lines, QStringLiteral("Ver Detalle OP"), QString(), [this] { Lines()->ShowProductionOrder(); });
    AddMenuSeparator(lines);
    command(lines, QStringLiteral("Recalcular"), QString(), [this] {
        if (AskYes(WindowAsk(), QStringLiteral("¿Confirma el Recalculo de las líneas?")))
            Lines()->RecalculateAll();
    });

    QMenu *plan = AddMenu(QStringLiteral("Planificación"), QStringLiteral("PlanificacionItem"));
    command(plan, QStringLiteral("Nueva"), QStringLiteral("F6"), [this] {
        // Pending changes are saved before the append moves the header off the current plan.
        SaveChanges();
        m_header->Append();
    });
    AddMenuSeparator(plan);
    command(plan, QStringLiteral("Imprimir"), QString(), [this] { print(); });
    AddMenuSeparator(plan);
    command(plan, QStringLiteral("Refrescar"), QStringLiteral("F5"), [this] { RefreshData(); });
}

TkvPR576L *TkvPR576::Lines() const
{
    // Only a successful lookup is kept, so a call made before the window is docked does not spoil
    // later ones. Callers use the result without testing it and so depend on RaiseStop not
    // returning.
    if (!m_lines)
        m_lines = qobject_cast<TkvPR576L *>(FindDockModule(kPlanLinesWindow));
    if (!m_lines)
        RaiseStop(QStringLiteral("No hay módulo de líneas"));
    return m_lines;
}

void TkvPR576::print()
{
    TfwModuleForm *report = CreateModule(QStringLiteral("TkvPR576I"));
    if (!report)
        return;
    // The filter on the number limits the listing to the plan on the card.
    if (TfwFieldFilters *presets = PresetFiltersOf(report))
        presets->Add(QStringLiteral("ProduccionPlanificacionMaquinasCab"), QStringLiteral("Numero"),
            m_header->Numero->AsString());
    ShowModuleModalOwned(report);
}

void TkvPR576::selectPlan(const QVariant &key)
{
    // A key that yields no plan falls back to a select on number 0, so the header is queried in
    // either case. LoadData relies on this in INSERT mode, where it passes a null key and then
    // appends.
    if (!m_header->SelectByPK(FirstKeyValue(key)))
        m_header->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Numero"), -1, QStringLiteral("="));
}

void TkvPR576::LoadData()
{
    TfwMFData::LoadData();
    if (Link()->Mode() == QLatin1String("INSERT")) {
        selectPlan(QVariant());
        m_header->Append();
        return;
    }
    // A key given in the link wins over the remembered one.
    selectPlan(HasLinkKey() ? Link()->KeyValue : LastKey);
}

void TkvPR576::ReloadData()
{
    // The current line is kept across the reload.
    int linea = 0;
    if (TkvPR576L *lines = qobject_cast<TkvPR576L *>(FindDockModule(kPlanLinesWindow))) {
        TdcProduccionPlanificacionMaquinasLin *l = lines->Planner()->Lines();
        if (l->Active() && !l->IsEmpty())
            linea = l->Linea->AsInteger();
    }
    selectPlan(m_header->Numero->Value());
    TfwMFData::ReloadData();
    if (TkvPR576L *lines = qobject_cast<TkvPR576L *>(FindDockModule(kPlanLinesWindow)); lines && linea != 0)
        lines->Planner()->Lines()->DataSet()->Locate(QStringLiteral("Linea"), linea);
}

void TkvPR576::NavigateRecord(int direction)
{
    if (!m_header->Navigate(direction))
        WarningBeep();
}

void TkvPR576::AfterShowModule()
{
    // The pages are activated first and Lines() is called last, so the docked window is looked up
    // and cached on opening, and a missing one is reported now and not at the first line command.
    ActivateAllPages();
    TfwMFData::AfterShowModule();
    Lines();
}

void TkvPR576::Find()
{
    // Saving comes first because a choice moves the header to another plan.
    SaveChanges();
    TfwModuleForm *find = CreateModule(QStringLiteral("TkvPR576B"));
    if (!find)
        return;
    // LOOKUP makes the search window return the chosen key instead of opening another card; the
    // current number goes along as its key.
    find->Link()->SetMode(QStringLiteral("LOOKUP"));
    if (m_header->Active() && !m_header->IsEmpty())
        find->Link()->KeyValue = m_header->Numero->Value();
    QVariant chosen;
    ShowModuleModalOwned(find, {}, [&chosen, find](int modalResult) {
        if (modalResult == mrOk)
            chosen = find->Link()->ResultValue;
    });
    // chosen is filled only on OK, so after a cancel the card stays on its plan.
    if (chosen.isValid() && !chosen.isNull())
        selectPlan(chosen);
    FocusActiveEditor(this);
}

QString TkvPR576::BuildDefaultLayout() const
{
    m_header->ReadColumnSizes();
    const auto row = [](std::initializer_list<const char *> fields) {
        TfwCardLayoutRow items;
        for (const char *f : fields)
            items.append({.Field = QString::fromLatin1(f)});
        return items;
    };
    TfwCardLayoutDescription card;
    card.Groups = {
        {.Caption = QStringLiteral("Planificación"),
            .Rows = {row({"Numero", "Estado"}), row({"Titulo"}), row({"Centro", "Almacen"})}},
        {.Caption = QStringLiteral("Máquina"),
            .Rows = {row({"CodMaquina"}), row({"DescripcionMaquina"}), row({"UnidadesHora", "MargenTiempo"})}},
        {.Caption = QStringLiteral("Periodo"),
            .Rows = {row({"FechaInicio"}), row({"DiasAPlanificar"}), row({"FechaFin"})}},
    };
    card.Rows = {row({"Comentario"})};
    // This marks Comentario, the single item of the single row set just above; a row appended
    // before this line would take the mark instead.
    card.Rows.last().last().Fill = true;
    // The panel's module name is the constant that Lines() and ReloadData search by, so the three
    // must stay the same.
    return AddBottomDockPanels(BuildDescribedLayout(card),
        {{.Name = QStringLiteral("DockLineas"), .Module = kPlanLinesWindow, .Height = 300}});
}

} // namespace talvo
