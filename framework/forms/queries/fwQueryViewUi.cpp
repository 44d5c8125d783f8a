/*
 * Builds the view controls of query windows and runs the commands behind them. Menu actions and
 * sheet nodes do no work themselves: they call the std::function steps their window supplied, and
 * an empty step is skipped. TfwViewCommands puts those steps in order around the TfwQueryViews
 * calls that store and delete designs. Name dialogs and field selectors first look for a
 * replacement in the services, so the commands can run without a screen.
 */
#include "framework/forms/queries/fwQueryViewUi.h"

#include <QActionGroup>
#include <QMenu>
#include <QPointer>
#include <utility>

#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/store/fwQueryViews.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModuleStoreForm.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/forms/ui/fwSelectors.h"
#include "framework/util/fwServices.h"

namespace talvo {

namespace {

// Works on the maker's own sources, calculated columns and collection, not on copies. The selector
// holds plain pointers into the maker, which is fine as it lives just for this call.
template<class Selector, class Collection> bool runViewSelector(TfwCustomQueryMaker &maker, Collection &collection)
{
    Selector selector;
    selector.Sources = &maker.Sources();
    selector.CalculatedCols = &maker.CalculatedCols();
    return selector.Execute(collection);
}

} // namespace

std::optional<QString> AskViewName(const QString &caption, const QString &preset)
{
    // The answer of an installed prompt goes back as it is, without the trimming the dialog's name
    // gets below, so callers still test for an empty name.
    if (const TfwViewNamePrompt prompt = Service(&TfwServices::viewNamePrompt))
        return prompt(caption, preset);
    TfwNormalCursorWhileAsking arrow;
    TfwFormDlgAskName dialog;
    dialog.setWindowTitle(caption);
    dialog.NewName = preset;
    if (!dialog.Execute())
        return std::nullopt;
    return dialog.NewName.trimmed();
}

bool RunDesignSelector(TfwDesignPart part, TfwCustomQueryMaker &maker)
{
    if (const TfwDesignSelector select = Service(&TfwServices::designSelector))
        return select(part, maker);
    switch (part) {
    case TfwDesignPart::Columns:
        return runViewSelector<TfwColumnsSelectorEx>(maker, maker.Cols());
    case TfwDesignPart::Filters:
        return runViewSelector<TfwFiltersSelectorEx>(maker, maker.Filters());
    case TfwDesignPart::Order:
        return runViewSelector<TfwOrderSelectorEx>(maker, maker.Order());
    }
    // Reached just for a value outside the enum; it counts as "nothing changed".
    return false;
}

void RunAfterEvent(QObject *owner, std::function<void()> step)
{
    // The queued call lets the current handler return to the event loop first. The QPointer turns
    // null when owner is destroyed, so a step that uses the window is dropped instead of running
    // on a dead object.
    QMetaObject::invokeMethod(
        owner,
        [guard = QPointer<QObject>(owner), step = std::move(step)] {
            if (guard && step)
                step();
        },
        Qt::QueuedConnection);
}

TfwDataSheetNode *AddViewNode(TfwCustomDataSheet *sheet, const QString &activeView, QMenu *viewsMenu,
    std::function<void(const QString &name)> onChange)
{
    TfwDataSheetNode *node = sheet->AddNode(QStringLiteral("Vista"), QStringLiteral("Vista"), ntString);
    node->SetValue(activeView);
    node->PopupMenu = viewsMenu;
    node->LookupClass = QStringLiteral("TluVistasQuery");
    node->OnButtonClick = [sheet](TfwDataSheetNode *n) { sheet->ShowNodeMenu(n); };
    // Attached after SetValue above, so filling in the active view at build time does not report a
    // change and switch views.
    node->OnChange = [onChange = std::move(onChange)](TfwDataSheetNode *n) {
        if (onChange)
            onChange(n->GetValue().toString());
    };
    return node;
}

TfwDataSheetNode *AddMoreFiltersNode(TfwCustomDataSheet *sheet, std::function<void()> onClick)
{
    // The filter group sits at index 2, so at least three nodes must exist; with two, the indexes
    // end at 1 and there is nothing to hang the button under. Callers must expect nullptr.
    if (sheet->ItemCount() <= 2)
        return nullptr;
    TfwDataSheetNode *group = sheet->GetItem(2);
    TfwDataSheetNode *node = sheet->AddChildNode(
        group, QStringLiteral("[Más Filtros...]"), ntButtonText, QStringLiteral("AGREGARMASFILTROS"));
    node->OnButtonClick = [onClick = std::move(onClick)](TfwDataSheetNode *) {
        if (onClick)
            onClick();
    };
    return node;
}

bool ChooseMoreFilters(TfwCustomDataSheet *sheet, TfwCustomQueryMaker &maker, const std::function<void()> &refresh)
{
    TfwHourglass wait;
    // Taken before the selector runs, because refresh rebuilds the sheet and the index is all that
    // carries over from the old nodes.
    const int node = sheet->GetSelectedItem();
    if (!RunDesignSelector(TfwDesignPart::Filters, maker))
        return false;
    refresh();
    // If node 9 was current and the rebuilt sheet has 7 nodes, index 9 cannot be selected and the
    // last one, 6, is taken.
    if (!sheet->TrySelectItem(node))
        sheet->TrySelectItem(sheet->ItemCount() - 1);
    return true;
}

QMenu *CreateViewsMenu(QWidget *parent, bool mayDesign, const TfwViewMenuCommands &commands, TfwCommandGuard guard)
{
    auto *menu = new QMenu(parent);
    auto add = [menu, &guard](const QString &caption, const std::function<void()> &run) {
        QAction *action = menu->addAction(caption);
        // run and guard are captured by value: the actions fire long after this function has
        // returned, when the commands struct and the guard argument may be gone.
        QObject::connect(action, &QAction::triggered, menu, [run, guard] {
            if (!run)
                return;
            if (guard)
                guard(run);
            else
                run();
        });
        return action;
    };
    add(QStringLiteral("Diseñar..."), commands.Design)->setEnabled(mayDesign);
    menu->addSeparator();
    add(QStringLiteral("&Nueva..."), commands.NewView);
    add(QStringLiteral("&Guardar Como..."), commands.SaveViewAs);
    add(QStringLiteral("&Eliminar..."), commands.DeleteView);
    menu->addSeparator();
    add(QStringLiteral("Importar..."), commands.Import);
    add(QStringLiteral("Exportar..."), commands.Export);
    menu->addSeparator();
    add(QStringLiteral("Propiedades"), commands.Properties);
    return menu;
}

void FillViewChoiceMenu(QMenu *menu, const QStringList &names, const QString &activeView, bool mayDesign,
    std::function<void(const QString &name)> choose, std::function<void()> design)
{
    // The menu is refilled from scratch, so it can be called again whenever the stored views
    // change.
    menu->clear();
    auto *group = new QActionGroup(menu);
    for (const QString &name : names) {
        QAction *action = menu->addAction(name);
        action->setCheckable(true);
        action->setActionGroup(group);
        // Case is ignored, so an active view "ventas" ticks the item "Ventas". The group is
        // exclusive by default, which keeps at most one item ticked.
        action->setChecked(name.compare(activeView, Qt::CaseInsensitive) == 0);
        QObject::connect(action, &QAction::triggered, menu, [choose, name] {
            if (choose)
                choose(name);
        });
    }
    menu->addSeparator();
    QAction *designAction = menu->addAction(QStringLiteral("Diseñar"));
    designAction->setEnabled(mayDesign);
    QObject::connect(designAction, &QAction::triggered, menu, [design = std::move(design)] {
        if (design)
            design();
    });
}

// ---- commands

TfwViewCommands::TfwViewCommands(TfwModuleStoreForm *form, TfwQueryViews *views)
    : m_form(form)
    , m_views(views)
{
}

// Each step relies on the one before: the name is settled and found free, the old view's values
// are put away, and then the new name becomes active, is stored, loaded and designed. A cancel or
// a taken name returns before anything has changed.
bool TfwViewCommands::NewView()
{
    m_form->CheckDesignRight();
    const std::optional<QString> name = AskViewName(NewViewCaption, QString());
    if (!name || name->isEmpty())
        return false;
    // A new view never replaces the design of another one.
    if (m_views->Exists(*name)) {
        ShowWarning(QString::fromUtf8(kViewNameTaken));
        return false;
    }
    // Must come before SetActiveView; afterwards the values would be kept under the new name
    // instead of the old view's.
    if (SaveUserValues)
        SaveUserValues();
    if (SetActiveView)
        SetActiveView(*name);
    m_views->SaveView(*name);
    if (SwitchView)
        SwitchView(*name);
    if (DesignQuery)
        DesignQuery();
    return true;
}

// Here the new name becomes active before the user's values are saved, the reverse of NewView, so
// the values go with the new view and the old one keeps what it had. There is no Exists test
// either: a name already in use goes straight to SaveView.
bool TfwViewCommands::SaveViewAs()
{
    m_form->CheckDesignRight();
    const std::optional<QString> name = AskViewName(SaveAsCaption, ActiveView ? ActiveView() : QString());
    if (!name || name->isEmpty())
        return false;
    if (SetActiveView)
        SetActiveView(*name);
    m_views->SaveView(*name);
    if (SaveUserValues)
        SaveUserValues();
    if (SwitchView)
        SwitchView(*name);
    return true;
}

bool TfwViewCommands::DeleteView()
{
    m_form->CheckDesignRight();
    const QString view = ActiveView ? ActiveView() : QString();
    if (!ConfirmYes(QStringLiteral("¿Esta seguro que desea borrar la Vista: ") + view + QStringLiteral("?")))
        return false;
    // When nothing was deleted the window stays on its view, as neither of the steps below runs.
    if (!m_views->DeleteView(view, false))
        return false;
    // AfterDelete replaces the default switch rather than adding to it, so a window that sets it
    // must itself leave the deleted view.
    if (AfterDelete)
        AfterDelete();
    else if (SwitchView)
        SwitchView(m_views->FirstViewName());
    return true;
}

} // namespace talvo
