/*
 * Decides whether the current user may open a window class. Access rules are declared per class
 * name and kept in the services, while the user's rights and the module catalogue come from the
 * session. CheckModulePermission brings the three together and either returns or raises through
 * refuse, so callers need no result to test.
 */
#include "framework/forms/core/fwPermissions.h"

#include <QHash>

#include "framework/data/fwExceptions.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwServices.h"

namespace talvo {

namespace {

// CheckModulePermission relies on this never returning: the code after each call assumes the test
// was passed.
[[noreturn]] void refuse(const QString &caption, const QString &className)
{
    RaiseStop(QStringLiteral("Permiso Denegado para el Módulo: ") + caption + QStringLiteral(" (") + className + u')');
}

} // namespace

TfwUserRights &CurrentUserRights()
{
    return Session().EditValues("CurrentUserRights").CurrentUserRights;
}

TfwModulesCollection &ModuleCatalogue()
{
    return Session().ModuleCatalogue();
}

void SetModuleCatalogueLookup(TfwCatalogueLookup lookup)
{
    ReplaceService(&TfwServices::catalogueLookup, std::move(lookup), "ModuleCatalogueLookup");
}

void DeclareModuleAccess(const QString &className, const TfwModuleAccessRule &rule)
{
    // The table is copied, changed and put back whole. Upper-case keys make class names match in
    // any case, and declaring a class again replaces its rule.
    QHash<QString, TfwModuleAccessRule> rules = Service(&TfwServices::moduleAccessRules);
    rules.insert(className.toUpper(), rule);
    ReplaceService(&TfwServices::moduleAccessRules, std::move(rules), "ModuleAccessRules");
}

std::optional<TfwModuleAccessRule> ModuleAccessRule(const QString &className)
{
    const QHash<QString, TfwModuleAccessRule> rules = Service(&TfwServices::moduleAccessRules);
    const auto it = rules.constFind(className.toUpper());
    if (it == rules.constEnd())
        return std::nullopt;
    return *it;
}

QString ModuleCodeOf(const QString &className)
{
    // A name of three characters or fewer gives an empty code, which matches no catalogue entry
    // and so ends in a refusal for a class that is not free.
    return className.mid(3, 100);
}

void CheckModulePermission(const QString &className, TfwOpenOrigin origin)
{
    // Administrators pass before any other test, so even a typed class name opens for them.
    const TfwUserRights &user = Session().Values().CurrentUserRights;
    if (user.isAdmin())
        return;
    // A class name the user typed could name any window at all.
    if (origin == TfwOpenOrigin::Typed)
        refuse(className, className);
    const TfwModuleAccessRule rule = ModuleAccessRule(className).value_or(TfwModuleAccessRule());
    // The right is an extra condition: it is tested before free access, so a free window can still
    // require it, and holding it does not replace the catalogue test below.
    if (!rule.right.isEmpty() && !user.hasRight(rule.right))
        refuse(className, className);
    if (rule.access == TfwModuleAccess::Free)
        return;
    const QString codes = rule.catalogueCode.isEmpty() ? ModuleCodeOf(className) : rule.catalogueCode;
    const TfwCatalogueLookup lookup = Service(&TfwServices::catalogueLookup);
    std::optional<TfwCatalogueEntry> refused;
    // One permitted code is enough: for "VE302; VE303" with only VE303 permitted, the first piece
    // is remembered as refused and the second returns.
    for (const QString &piece : codes.split(u';', Qt::SkipEmptyParts)) {
        const QString code = piece.trimmed().toUpper();
        std::optional<TfwCatalogueEntry> entry;
        // An installed lookup replaces the session's catalogue completely; a code it does not find
        // is not searched there.
        if (lookup) {
            entry = lookup(code);
        } else if (const TfwModule *m = ModuleCatalogue().FindByCode(code)) {
            entry = TfwCatalogueEntry {m->Code, m->Caption, m->Permitted};
        }
        if (entry && entry->permitted)
            return;
        // The first refused entry is kept because its caption names the module in the message.
        if (entry && !refused)
            refused = entry;
    }
    // Not in the catalogue and not declared free: nobody but an administrator.
    if (!refused)
        refuse(className, className);
    refuse(refused->caption, className);
}

} // namespace talvo
