#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QMenu;
class QObject;
class QWidget;

namespace talvo {

class TfwCustomDataSheet;
class TfwCustomQueryMaker;
class TfwDataSheetNode;
class TfwModuleStoreForm;
class TfwQueryViews;

// What the windows with saved views share on screen: the "Vista" node, the
// views menus, and the name-dialog commands over TfwQueryViews.

// The name dialog of the view commands; tests replace it in the framework's
// services (viewNamePrompt); none: the dialog.
using TfwViewNamePrompt = std::function<std::optional<QString>(const QString &caption, const QString &preset)>;
// The name typed (a blank one is refused by the dialog), none when cancelled.
std::optional<QString> AskViewName(const QString &caption, const QString &preset);

// The field selectors a design runs over the maker's sources and calculated
// columns; true when the user changed something. Tests replace them in the
// framework's services (designSelector).
enum class TfwDesignPart { Columns, Filters, Order };
using TfwDesignSelector = std::function<bool(TfwDesignPart part, TfwCustomQueryMaker &maker)>;
bool RunDesignSelector(TfwDesignPart part, TfwCustomQueryMaker &maker);

// Runs step after the event being handled, unless owner is gone by then: a
// sheet node's event must not rebuild the sheet, nor a button's click close
// the window holding it.
void RunAfterEvent(QObject *owner, std::function<void()> step);

// The top node "Vista": the active view as value, the stored query views of
// the window in front as its list, the views menu on its button and popup.
// onChange runs with the typed or chosen name (not for the value set here).
TfwDataSheetNode *AddViewNode(TfwCustomDataSheet *sheet, const QString &activeView, QMenu *viewsMenu,
    std::function<void(const QString &name)> onChange);
// "[Más Filtros...]" as the last child of the filter group (node index 2).
TfwDataSheetNode *AddMoreFiltersNode(TfwCustomDataSheet *sheet, std::function<void()> onClick);

// "[Más Filtros...]": the filter selector over the maker; when the user
// changed something, refresh rebuilds the sheet (and stores the view) and the
// node that was current stays so, else the last one. False when unchanged.
bool ChooseMoreFilters(TfwCustomDataSheet *sheet, TfwCustomQueryMaker &maker, const std::function<void()> &refresh);

// The views menu of query windows: "Diseñar..." (enabled with the design
// right), "&Nueva...", "&Guardar Como...", "&Eliminar...", "Importar...",
// "Exportar...", "Propiedades".
struct TfwViewMenuCommands {
    std::function<void()> Design;
    std::function<void()> NewView;
    std::function<void()> SaveViewAs;
    std::function<void()> DeleteView;
    std::function<void()> Import;
    std::function<void()> Export;
    std::function<void()> Properties;
};
// Each command runs through guard when one is given (the window's own
// error handling).
using TfwCommandGuard = std::function<void(const std::function<void()> &command)>;
QMenu *CreateViewsMenu(
    QWidget *parent, bool mayDesign, const TfwViewMenuCommands &commands, TfwCommandGuard guard = nullptr);

// The find window's views menu: one checkable item per stored view (the
// active one ticked), a separator and "Diseñar" (enabled with the design right).
void FillViewChoiceMenu(QMenu *menu, const QStringList &names, const QString &activeView, bool mayDesign,
    std::function<void(const QString &name)> choose, std::function<void()> design);

// "&Nueva...", "&Guardar Como..." and "&Eliminar..." of a window: each
// checks the design right first ("No tiene permisos para realizar esta
// acción."), then asks and runs the window's own steps.
class TfwViewCommands final {
public:
    TfwViewCommands(TfwModuleStoreForm *form, TfwQueryViews *views);

    QString NewViewCaption = QStringLiteral("Nueva Vista");
    QString SaveAsCaption = QStringLiteral("Guardar Vista como");

    // The window's steps.
    std::function<QString()> ActiveView;
    std::function<void()> SaveUserValues;
    std::function<void(const QString &name)> SetActiveView;
    std::function<void(const QString &name)> SwitchView;
    std::function<void()> DesignQuery;
    // After a view was deleted; without one the window switches to the first
    // stored view (or the imported defaults).
    std::function<void()> AfterDelete;

    // New view: the user's values of the old view are kept, the present
    // design is stored under the new name, read back and designed.
    bool NewView();
    // The present design and the user's values under another name; the old
    // view stays as it was.
    bool SaveViewAs();
    // After "¿Esta seguro que desea borrar la Vista: " + view + "?"; the
    // users' values of the view stay.
    bool DeleteView();

private:
    TfwModuleStoreForm *m_form;
    TfwQueryViews *m_views;
};

} // namespace talvo
