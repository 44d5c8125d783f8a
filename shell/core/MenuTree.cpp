/*
 * Turns the static row table into the module catalogue and decides whether the current user may
 * open a module. BuildMenuTree filters the rows by the installation's switches and returns the
 * workshop entry, which AdjustMenuTree then captions for the company, so building comes first and
 * the pointer belongs to the build that returned it. IsModuleAllowed asks the catalogue and turns
 * to the opener's permission check only for codes the catalogue lacks.
 */
#include "shell/core/MenuTree.h"

#include "framework/data/fwExceptions.h"
#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/util/fwClass.h"
#include "shell/core/MenuTreeData.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/RestrictedArea.h"

namespace talvo {

namespace {

// A new switch needs a case here besides its field and its registry read; without one the final
// return leaves its rows out of the menu.
bool switchOn(const TMenuSwitches &s, menutree::TMenuSwitch which)
{
    using menutree::TMenuSwitch;
    switch (which) {
    case TMenuSwitch::None:
        return true;
    case TMenuSwitch::IntegracionMecalux:
        return s.IntegracionMecalux;
    case TMenuSwitch::AnalisisPlazos:
        return s.AnalisisPlazos;
    case TMenuSwitch::VentasTiendas:
        return s.VentasTiendas;
    case TMenuSwitch::VerticalTravia:
        return s.VerticalTravia;
    }
    return false;
}

} // namespace

TMenuSwitches TMenuSwitches::All(const QString &shopChainName)
{
    TMenuSwitches s;
    s.IntegracionMecalux = s.AnalisisPlazos = s.VentasTiendas = s.VerticalTravia = true;
    s.ShopChainName = shopChainName;
    return s;
}

QString DefaultShopChainName()
{
    return QStringLiteral("Tiendas");
}

TMenuSwitches ReadMenuSwitches(const QString &installationKey)
{
    const TfwApplicationRegistry registry(installationKey);
    TMenuSwitches s;
    s.IntegracionMecalux = registry.ReadInteger(QStringLiteral("IntegracionMecalux"), 0) != 0;
    s.AnalisisPlazos = registry.ReadInteger(QStringLiteral("AnalisisPlazos"), 0) != 0;
    s.VentasTiendas = registry.ReadInteger(QStringLiteral("VentasTiendas"), 0) != 0;
    s.VerticalTravia = registry.ReadInteger(QStringLiteral("VerticalTravia"), 0) != 0;
    s.ShopChainName = registry.ReadString(QStringLiteral("NombreCadenaTiendas"), DefaultShopChainName());
    return s;
}

TfwModule *BuildMenuTree(TfwModulesCollection &catalogue, const TMenuSwitches &switches)
{
    catalogue.Clear();
    TfwModule *workshop = nullptr;
    for (int i = 0; i < menutree::kRowCount; ++i) {
        const menutree::TMenuTreeRow &row = menutree::kRows[i];
        // Each row is tested alone: leaving out an area does not leave out the deeper rows that
        // follow it, so those need the same switch in the table.
        if (!switchOn(switches, row.only))
            continue;
        const QString caption
            = (row.flags & menutree::kShopChain) ? switches.ShopChainName : QString::fromUtf8(row.caption);
        TfwModule *m = catalogue.Add(row.level, QString::fromUtf8(row.code), caption,
            (row.flags & menutree::kRestricted) != 0, false, true, (row.flags & menutree::kHidden) == 0);
        m->Addition = (row.flags & menutree::kProgramAddition) != 0;
        // The first flagged row wins. If none is added the result stays null, which AdjustMenuTree
        // accepts.
        if ((row.flags & menutree::kWorkshop) && !workshop)
            workshop = m;
    }
    return workshop;
}

TfwModule *BuildMenuTree()
{
    return BuildMenuTree(ModuleCatalogue(), ReadMenuSwitches(InstallationKey()));
}

void AdjustMenuTree(TfwModulesCollection &catalogue, TfwModule *workshop, int otTipo, bool plantProtectionControl)
{
    // The caption is written whole, so a second call for another company replaces the first one's
    // text.
    if (workshop)
        workshop->Caption = (otTipo == 1 ? QStringLiteral("Vehículo") : QStringLiteral("Máquina")) + u's';
    if (!plantProtectionControl)
        return;
    for (int i = 0; i < catalogue.Count(); ++i) {
        TfwModule *m = catalogue.Items(i);
        // No early exit after a match, because both codes have to be found.
        if (m->Code == QLatin1String("PV032") || m->Code == QLatin1String("VE032"))
            m->Visible = true;
    }
}

QStringList ProgramAdditionCodes()
{
    QStringList codes;
    for (int i = 0; i < menutree::kRowCount; ++i) {
        // Rows with an empty code have nothing to open and are skipped. The installation's
        // switches are not consulted, so a code can be listed here although BuildMenuTree left its
        // row out.
        if ((menutree::kRows[i].flags & menutree::kProgramAddition) && *menutree::kRows[i].code)
            codes << QString::fromUtf8(menutree::kRows[i].code);
    }
    return codes;
}

QString ModuleClassOfCode(const QString &code)
{
    return QStringLiteral("Tkv") + code;
}

bool IsModuleAllowed(const TfwModulesCollection &catalogue, const QString &code)
{
    // An entry found here settles the answer, even when it is a refusal. The restricted-area right
    // is asked for only when the entry is both permitted and restricted.
    if (const TfwModule *m = catalogue.FindByCode(code))
        return m->Permitted && (!m->Restricted || CurrentUserHoldsRestrictedAreaRight());
    try {
        // A refusal arrives as EStop and becomes false; other exceptions pass through to the
        // caller.
        CheckModulePermission(ModuleClassOfCode(code));
    } catch (const EStop &) {
        return false;
    }
    return true;
}

bool IsModuleAllowed(const QString &code)
{
    return IsModuleAllowed(Session().ModuleCatalogue(), code);
}

} // namespace talvo
