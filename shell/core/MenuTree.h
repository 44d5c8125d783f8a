#pragma once

#include <QString>
#include <QStringList>

// The main menu's catalogue: what a user can open, in menu order.
namespace talvo {

class TfwModule;
class TfwModulesCollection;

// Switches of single installations that add entries of their own.
struct TMenuSwitches {
    bool IntegracionMecalux = false;
    bool AnalisisPlazos = false;
    bool VentasTiendas = false;
    bool VerticalTravia = false;
    QString ShopChainName; // caption of the shop-chain sub-area (VentasTiendas)

    static TMenuSwitches All(const QString &shopChainName);
};

// The switches under the installation's registry key: integer values named
// after each switch (0 or missing: off) and the text "NombreCadenaTiendas".
TMenuSwitches ReadMenuSwitches(const QString &installationKey);
// The shop-chain caption when the installation names none.
QString DefaultShopChainName();

// Fills `catalogue` (emptied first) with the menu in order: nothing permitted
// yet, `PV032` and `VE032` hidden. Returns the workshop sub-area of "Taller",
// created with an empty caption for AdjustMenuTree to name.
TfwModule *BuildMenuTree(TfwModulesCollection &catalogue, const TMenuSwitches &switches);
// The program's catalogue (ModuleCatalogue()) with this installation's switches.
TfwModule *BuildMenuTree();

// What a company changes in the catalogue: the workshop sub-area reads
// "Vehículos" when `otTipo` is 1, "Máquinas" otherwise; with plant-protection
// control `PV032` and `VE032` are listed (never hidden again). A null
// workshop is skipped.
void AdjustMenuTree(TfwModulesCollection &catalogue, TfwModule *workshop, int otTipo, bool plantProtectionControl);

// Whether the current user may open the module of `code` (for modules that
// offer another module's window). A catalogue entry decides by its
// permission, and a restricted one also needs the restricted-area right; any
// other code follows the opener's rule, which refuses what it does not know.
bool IsModuleAllowed(const TfwModulesCollection &catalogue, const QString &code);
// The same over the session's catalogue, for code below the main window.
bool IsModuleAllowed(const QString &code);

// The codes of the entries the program added to the catalogue it was given,
// in their order.
QStringList ProgramAdditionCodes();
// The class name of the module window a code opens ("VE302" -> "TkvVE302").
QString ModuleClassOfCode(const QString &code);

} // namespace talvo
