#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "framework/data/fwSession.h"
#include "framework/util/fwModuleAccess.h"

// Who may open which module window. Every window class either maps to an
// entry of the module catalogue or is declared free (dialogs and lookups
// that any user may open); a class that does neither is refused to everyone
// but administrators.
namespace talvo {

// The logged-in user's group and rights (TfwUserRights, fwSession.h), kept in
// the session; a mutable access, so user-interface thread only.
TfwUserRights &CurrentUserRights();

// One entry of the module catalogue, as the opener needs it.
struct TfwCatalogueEntry {
    QString code;
    QString caption;
    bool permitted = false;
};
// Looks a module code up (ignoring case); by default in ModuleCatalogue().
using TfwCatalogueLookup = std::function<std::optional<TfwCatalogueEntry>(const QString &code)>;
void SetModuleCatalogueLookup(TfwCatalogueLookup lookup);

class TfwModulesCollection;
// The process-wide module catalogue (the menu tree) that the shell fills
// after login, kept in the session; user-interface thread only.
TfwModulesCollection &ModuleCatalogue();

// The rules are kept in the framework's services (moduleAccessRules).
void DeclareModuleAccess(const QString &className, const TfwModuleAccessRule &rule);
std::optional<TfwModuleAccessRule> ModuleAccessRule(const QString &className);

// "TkvVE302" -> "VE302" (at most 100 characters).
QString ModuleCodeOf(const QString &className);

// Where a class name to open came from: the program itself, or typed by the user.
enum class TfwOpenOrigin { Program, Typed };

// Returns when the current user may open the window class; raises EStop otherwise.
void CheckModulePermission(const QString &className, TfwOpenOrigin origin = TfwOpenOrigin::Program);

} // namespace talvo
