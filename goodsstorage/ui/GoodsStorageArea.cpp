#include "goodsstorage/ui/GoodsStorageArea.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "framework/forms/ui/fwModules.h"
#include "goodsstorage/dmMFS.h"
#include "goodsstorage/kvMFStocksCliente.h"
#include "goodsstorage/spMFS.h"
#include "goodsstorage/ui/kvMF002.h"
#include "goodsstorage/ui/kvMF020.h"
#include "goodsstorage/ui/kvMF030.h"
#include "goodsstorage/ui/kvMF047.h"
#include "goodsstorage/ui/kvMF030I.h"
#include "goodsstorage/ui/kvMF071.h"
#include "goodsstorage/ui/kvMF050.h"
#include "goodsstorage/ui/kvMF051.h"
#include "goodsstorage/ui/kvMF055.h"
#include "goodsstorage/ui/kvMF057.h"
#include "goodsstorage/ui/kvMF081.h"
#include "goodsstorage/ui/kvMF084.h"

namespace talvo::goodsstorage {

void RegisterArea()
{
    RegisterMFSViewRegeneration();
    RegisterLookUpListClass(QStringLiteral("TluMFSGrupos"), &TluMFSGrupos::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluClientesConStock"), &TluClientesConStock::staticMetaObject);

    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    const TfwModuleAccessRule free {TfwModuleAccess::Free, {}, {}};
    // Storage products and tariffs under their menu entries; the pickers
    // and the product card's tolerances open from other windows.
    RegisterModuleClass<TkvMF002>(QStringLiteral("TkvMF002"), menu("MF002"));
    RegisterModuleClass<TkvMF010>(QStringLiteral("TkvMF010"), menu("MF010"));
    RegisterModuleClass<TkvMF011>(QStringLiteral("TkvMF011"), menu("MF011"));
    RegisterModuleClass<TkvMF017>(QStringLiteral("TkvMF017"), menu("MF017"));
    RegisterModuleClass<TkvMF002F>(QStringLiteral("TkvMF002F"), free);
    RegisterModuleClass<TkvMF002C>(QStringLiteral("TkvMF002C"), free);
    RegisterModuleClass<TkvMF016>(QStringLiteral("TkvMF016"), free);
    // The ledger's listings; the statement opens on one lot from other
    // windows.
    RegisterModuleClass<TkvMF071>(QStringLiteral("TkvMF071"), menu("MF071"));
    RegisterModuleClass<TkvMF072>(QStringLiteral("TkvMF072"), menu("MF072"));
    RegisterModuleClass<TkvMF073>(QStringLiteral("TkvMF073"), menu("MF073"));
    RegisterModuleClass<TkvMF074>(QStringLiteral("TkvMF074"), menu("MF074"));
    RegisterModuleClass<TkvMF071S>(QStringLiteral("TkvMF071S"), free);
    // The customer stock card and the grid its layout embeds.
    RegisterModuleClass<TkvMF020>(QStringLiteral("TkvMF020"), menu("MF020"));
    RegisterModuleClass<TkvMF020ST>(QStringLiteral("TkvMF020ST"), free);
    // Entries and exits with their searches; the analyses grid embeds in
    // an entry's layout.
    RegisterModuleClass<TkvMF030>(QStringLiteral("TkvMF030"), menu("MF030"));
    RegisterModuleClass<TkvMF031>(QStringLiteral("TkvMF031"), menu("MF031"));
    RegisterModuleClass<TkvMF040>(QStringLiteral("TkvMF040"), menu("MF040"));
    RegisterModuleClass<TkvMF041>(QStringLiteral("TkvMF041"), menu("MF041"));
    RegisterModuleClass<TkvMF030AM>(QStringLiteral("TkvMF030AM"), free);
    // Opened by a new exit's card.
    RegisterModuleClass<TkvMF047>(QStringLiteral("TkvMF047"), free);
    // The entries and exits lists under their menu entries; the document
    // windows open the prints and labels, and the storage periods of a lot
    // open from the stock and document windows.
    RegisterModuleClass<TkvMF032>(QStringLiteral("TkvMF032"), menu("MF032"));
    RegisterModuleClass<TkvMF042>(QStringLiteral("TkvMF042"), menu("MF042"));
    RegisterModuleClass<TkvMF030I>(QStringLiteral("TkvMF030I"), free);
    RegisterModuleClass<TkvMF040I>(QStringLiteral("TkvMF040I"), free);
    RegisterModuleClass<TkvMF030E>(QStringLiteral("TkvMF030E"), free);
    RegisterModuleClass<TkvMF081>(QStringLiteral("TkvMF081"), free);
    // Production orders and their search under their menu entries; the
    // order's detail grids open from the order card or embed in its layout.
    RegisterModuleClass<TkvMF050>(QStringLiteral("TkvMF050"), menu("MF050"));
    RegisterModuleClass<TkvMF060>(QStringLiteral("TkvMF060"), menu("MF060"));
    RegisterModuleClass<TkvMF051>(QStringLiteral("TkvMF051"), free);
    RegisterModuleClass<TkvMF052>(QStringLiteral("TkvMF052"), free);
    RegisterModuleClass<TkvMF053>(QStringLiteral("TkvMF053"), free);
    RegisterModuleClass<TkvMF054>(QStringLiteral("TkvMF054"), free);
    // Order prints, listing and analyses; the order window opens the prints
    // and the invoicing options.
    RegisterModuleClass<TkvMF055>(QStringLiteral("TkvMF055"), menu("MF055"));
    RegisterModuleClass<TkvMF056>(QStringLiteral("TkvMF056"), menu("MF056"));
    RegisterModuleClass<TkvMF058>(QStringLiteral("TkvMF058"), menu("MF058"));
    RegisterModuleClass<TkvMF050I>(QStringLiteral("TkvMF050I"), free);
    RegisterModuleClass<TkvMF051E>(QStringLiteral("TkvMF051E"), free);
    RegisterModuleClass<TkvMF050A>(QStringLiteral("TkvMF050A"), free);
    RegisterModuleClass<TkvMF057>(QStringLiteral("TkvMF057"), free);
    // Storage-time billing and its listing.
    RegisterModuleClass<TkvMF084>(QStringLiteral("TkvMF084"), menu("MF084"));
    RegisterModuleClass<TkvMF083>(QStringLiteral("TkvMF083"), menu("MF083"));
    RegisterModuleClass<TkvMF084A>(QStringLiteral("TkvMF084A"), free);
}

} // namespace talvo::goodsstorage
