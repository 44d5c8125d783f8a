#include "shell/admin/ui/AdminWindows.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "shell/admin/ui/TGN902.h"
#include "shell/admin/ui/TGN905.h"
#include "shell/admin/ui/TMenuAccess.h"
#include "shell/admin/ui/TfwHelpForm.h"
#include "shell/admin/ui/TkvActualizarBD.h"
#include "shell/admin/ui/TkvGN081.h"
#include "shell/admin/ui/TkvGN085.h"
#include "shell/admin/ui/TkvGN087.h"
#include "shell/admin/ui/TkvGN091.h"
#include "shell/admin/ui/TkvGN099.h"
#include "shell/admin/ui/TkvGN903.h"
#include "shell/admin/ui/TkvGN910.h"
#include "shell/admin/ui/TkvGN110.h"
#include "shell/admin/ui/TkvGN111.h"
#include "shell/admin/ui/TkvGN112.h"
#include "shell/admin/ui/TkvGN907.h"

namespace talvo {

void RegisterAdministrationWindows()
{
    // Every administration window is added here, next to its access rule.
    // Opened by the system command "Parámetros Generales".
    RegisterModuleClass<TGN902>(QStringLiteral("TGN902"), {TfwModuleAccess::Catalogue, QStringLiteral("SI115"), {}});
    // Backup and restore run under their restricted system commands.
    RegisterModuleClass<TGN905>(QStringLiteral("TGN905"), {TfwModuleAccess::Catalogue, QStringLiteral("SI104"), {}});
    RegisterModuleClass<TGN906>(QStringLiteral("TGN906"), {TfwModuleAccess::Catalogue, QStringLiteral("SI105"), {}});
    // The update wizard: the version check (administrators only) and "SI054".
    RegisterModuleClass<TkvActualizarBD>(
        QStringLiteral("TkvActualizarBD"), {TfwModuleAccess::Catalogue, QStringLiteral("SI054"), {}});
    RegisterModuleClass<TkvGN110>(QStringLiteral("TkvGN110")); // catalogue GN110
    RegisterModuleClass<TkvGN110A>(QStringLiteral("TkvGN110A")); // catalogue GN110A
    // The change history every data window opens (Ctrl+F9) shows other users'
    // changes: it takes the right of the change listing (GN110).
    RegisterModuleClass<TkvGN111>(
        QStringLiteral("TkvGN111"), {TfwModuleAccess::Catalogue, QStringLiteral("GN110"), {}});
    // Help opens over any window for every user; editing a text asks for the
    // restricted-area right (TfwHelpForm::RequireEditRight).
    RegisterModuleClass<TfwHelpForm>(QStringLiteral("TfwHelpForm"), {TfwModuleAccess::Free, {}, {}});
    RegisterModuleClass<TkvGN112>(QStringLiteral("TkvGN112")); // catalogue GN112
    RegisterModuleClass<TkvGN907>(QStringLiteral("TkvGN907")); // catalogue GN907
    RegisterModuleClass<TkvGN091>(QStringLiteral("TkvGN091")); // catalogue GN091
    RegisterModuleClass<TkvGN087>(QStringLiteral("TkvGN087")); // catalogue GN087
    RegisterModuleClass<TkvGN088>(QStringLiteral("TkvGN088")); // catalogue GN088
    RegisterModuleClass<TkvGN903>(QStringLiteral("TkvGN903")); // catalogue GN903
    RegisterModuleClass<TkvGN911>(QStringLiteral("TkvGN911")); // catalogue GN911
    // A company's accounting copied, exported and imported: restricted
    // entries of the accounting menu.
    RegisterModuleClass<TkvLDG594>(QStringLiteral("TkvLDG594")); // catalogue LDG594
    RegisterModuleClass<TkvLDG597>(QStringLiteral("TkvLDG597")); // catalogue LDG597
    RegisterModuleClass<TkvLDG598>(QStringLiteral("TkvLDG598")); // catalogue LDG598
    // The export has no menu entry: it is opened by its code and takes the
    // right of the import (a restricted entry).
    RegisterModuleClass<TkvGN910>(
        QStringLiteral("TkvGN910"), {TfwModuleAccess::Catalogue, QStringLiteral("GN911"), {}});
    // Users: the list is a restricted catalogue entry; its dialog shares its
    // right. The plain grid has no entry: administrators only.
    RegisterModuleClass<TkvGN081>(QStringLiteral("TkvGN081"));
    RegisterModuleClass<TkvGN081A>(
        QStringLiteral("TkvGN081A"), {TfwModuleAccess::Catalogue, QStringLiteral("GN081"), {}});
    RegisterModuleClass<TkvGN080>(QStringLiteral("TkvGN080"));
    // The module designs (Ctrl+Alt+F) have no catalogue entry: administrators
    // only, and the text window they open with them.
    RegisterModuleClass<TkvGN099>(QStringLiteral("TkvGN099"));
    RegisterModuleClass<TkvGN099A>(QStringLiteral("TkvGN099A"));
    // Groups (a restricted catalogue entry) and the company access they open.
    RegisterModuleClass<TkvGN085>(QStringLiteral("TkvGN085"));
    RegisterModuleClass<TkvGN086>(
        QStringLiteral("TkvGN086"), {TfwModuleAccess::Catalogue, QStringLiteral("GN085"), {}});
    // The rights editor is part of the groups window (GN085): the same right.
    RegisterModuleClass<TMenuAccess>(
        QStringLiteral("TMenuAccess"), {TfwModuleAccess::Catalogue, QStringLiteral("GN085"), {}});
}

} // namespace talvo
