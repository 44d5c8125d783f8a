#include "framework/forms/core/fwPermissions.h"

#include <QHash>

#include "framework/data/fwExceptions.h"
#include "framework/util/fwClass.h"

namespace talvo {

namespace {

TfwCatalogueLookup g_catalogue;

QHash<QString, TfwModuleAccessRule> &rules()
{
    static QHash<QString, TfwModuleAccessRule> table;
    return table;
}

[[noreturn]] void refuse(const QString &caption, const QString &className)
{
    RaiseStop(QStringLiteral("Permiso Denegado para el Módulo: ") + caption + QStringLiteral(" (") + className + u')');
}

} // namespace

bool TfwUserRights::hasRight(const QString &right) const
{
    if (right.compare(QLatin1String("PermisoDisenyar"), Qt::CaseInsensitive) == 0)
        return mayDesign;
    if (right.compare(QLatin1String("PermisoBorrar"), Qt::CaseInsensitive) == 0)
        return mayDelete;
    return false;
}

TfwUserRights &CurrentUserRights()
{
    static TfwUserRights rights;
    return rights;
}

TfwModulesCollection &ModuleCatalogue()
{
    static TfwModulesCollection catalogue;
    return catalogue;
}

void SetModuleCatalogueLookup(TfwCatalogueLookup lookup)
{
    g_catalogue = std::move(lookup);
}

void DeclareModuleAccess(const QString &className, const TfwModuleAccessRule &rule)
{
    rules().insert(className.toUpper(), rule);
}

std::optional<TfwModuleAccessRule> ModuleAccessRule(const QString &className)
{
    const auto it = rules().constFind(className.toUpper());
    if (it == rules().constEnd())
        return std::nullopt;
    return *it;
}

QString ModuleCodeOf(const QString &className)
{
    return className.mid(3, 100);
}

void CheckModulePermission(const QString &className, TfwOpenOrigin origin)
{
    const TfwUserRights &user = CurrentUserRights();
    if (user.isAdmin())
        return;
    // A class name the user typed could name any window at all.
    if (origin == TfwOpenOrigin::Typed)
        refuse(className, className);
    const TfwModuleAccessRule rule = ModuleAccessRule(className).value_or(TfwModuleAccessRule());
    if (!rule.right.isEmpty() && !user.hasRight(rule.right))
        refuse(className, className);
    if (rule.access == TfwModuleAccess::Free)
        return;
    const QString code = (rule.catalogueCode.isEmpty() ? ModuleCodeOf(className) : rule.catalogueCode).toUpper();
    std::optional<TfwCatalogueEntry> entry;
    if (g_catalogue) {
        entry = g_catalogue(code);
    } else if (const TfwModule *m = ModuleCatalogue().FindByCode(code)) {
        entry = TfwCatalogueEntry {m->Code, m->Caption, m->Permitted};
    }
    // Not in the catalogue and not declared free: nobody but an administrator.
    if (!entry)
        refuse(className, className);
    if (!entry->permitted)
        refuse(entry->caption, className);
}

} // namespace talvo
