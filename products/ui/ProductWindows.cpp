#include "products/ui/ProductWindows.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "framework/forms/ui/fwModules.h"
#include "products/dmTarbase.h"
#include "products/ui/kvPR002.h"
#include "products/ui/kvPR002D.h"
#include "products/ui/kvPR002E.h"
#include "products/ui/kvPR003.h"
#include "products/ui/kvPR006.h"
#include "products/ui/kvPR007.h"
#include "products/ui/kvPR009.h"
#include "products/ui/kvPR012.h"
#include "products/ui/kvPR044.h"
#include "products/ui/kvPR026.h"
#include "products/ui/kvPR010.h"
#include "products/ui/kvPR040.h"
#include "products/ui/kvPR011.h"
#include "products/ui/kvPR002V.h"
#include "products/ui/kvPR002VA.h"
#include "products/ui/kvPR035.h"
#include "products/ui/kvPR101.h"
#include "products/ui/kvPR110.h"
#include "products/ui/ProductLabels.h"
#include "products/ui/ProductListings.h"
#include "products/ui/kvPR051.h"
#include "products/ui/kvPR051I.h"
#include "products/ui/kvPR051IT.h"
#include "products/ui/kvPR051Sections.h"
#include "products/ui/kvPR052.h"
#include "products/ui/kvPR545.h"
#include "products/ui/kvPR548.h"
#include "products/ui/kvPR401.h"
#include "products/ui/kvPR410.h"
#include "products/ui/kvPR900.h"

namespace talvo {

void RegisterProductWindows()
{
    const TfwModuleAccessRule free {TfwModuleAccess::Free, {}, {}};
    RegisterModuleClass<TkvPR002D>(QStringLiteral("TkvPR002D"), free);
    RegisterModuleClass<TkvPR002M>(QStringLiteral("TkvPR002M"), free);
    // The card's sub-windows, opened by class name.
    RegisterModuleClass<TkvPR003>(QStringLiteral("TkvPR003"), free);
    RegisterModuleClass<TkvPR006>(QStringLiteral("TkvPR006"), free);
    RegisterModuleClass<TkvPR006C>(QStringLiteral("TkvPR006C"), free);
    RegisterModuleClass<TkvPR007>(QStringLiteral("TkvPR007"), free);
    RegisterModuleClass<TkvPR008>(QStringLiteral("TkvPR008"), free);
    RegisterModuleClass<TkvPR008I>(QStringLiteral("TkvPR008I"), free);
    RegisterModuleClass<TkvPR009>(QStringLiteral("TkvPR009"), free);
    RegisterModuleClass<TkvPR013>(QStringLiteral("TkvPR013"), free);
    RegisterModuleClass<TkvPR018>(QStringLiteral("TkvPR018"), free);
    RegisterModuleClass<TkvPR019>(QStringLiteral("TkvPR019"), free);
    RegisterModuleClass<TkvPR027>(QStringLiteral("TkvPR027"), free);
    RegisterModuleClass<TkvPR027I>(QStringLiteral("TkvPR027I"), free);
    RegisterModuleClass<TkvPR028>(QStringLiteral("TkvPR028"), free);
    RegisterModuleClass<TkvPR029>(QStringLiteral("TkvPR029"), free);
    // Opened by the lookups and windows that need them.
    RegisterModuleClass<TkvPR004B>(QStringLiteral("TkvPR004B"), free);
    RegisterModuleClass<TkvPR010M>(QStringLiteral("TkvPR010M"), free);
    RegisterModuleClass<TkvPR012>(QStringLiteral("TkvPR012"), free);
    // Menu windows open under their menu code.
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    RegisterModuleClass<TkvPR002>(QStringLiteral("TkvPR002"), menu("PR002"));
    RegisterModuleClass<TkvPR002E>(QStringLiteral("TkvPR002E"), free);
    RegisterModuleClass<TkvPR010>(QStringLiteral("TkvPR010"), menu("PR010"));
    RegisterModuleClass<TkvPR010E>(QStringLiteral("TkvPR010E"), free);
    RegisterModuleClass<TkvPR011>(QStringLiteral("TkvPR011"), menu("PR011"));
    RegisterModuleClass<TkvPR004>(QStringLiteral("TkvPR004"), menu("PR004"));
    // The seasons are opened from their lookups, not from the menu.
    RegisterModuleClass<TkvPR036>(QStringLiteral("TkvPR036"), free);
    RegisterModuleClass<TkvPR014>(QStringLiteral("TkvPR014"), free);
    RegisterModuleClass<TkvPR015>(QStringLiteral("TkvPR015"), menu("PR015"));
    RegisterModuleClass<TkvPR016>(QStringLiteral("TkvPR016"), free);
    RegisterModuleClass<TkvPR017>(QStringLiteral("TkvPR017"), free);
    RegisterModuleClass<TkvPR024>(QStringLiteral("TkvPR024"), free);
    RegisterModuleClass<TkvPR025>(QStringLiteral("TkvPR025"), free);
    RegisterModuleClass<TkvPR026>(QStringLiteral("TkvPR026"), free);
    RegisterModuleClass<TkvPR040>(QStringLiteral("TkvPR040"), menu("PR040"));
    RegisterModuleClass<TkvPR041>(QStringLiteral("TkvPR041"), menu("PR041"));
    RegisterModuleClass<TkvPR042>(QStringLiteral("TkvPR042"), menu("PR042"));
    RegisterModuleClass<TkvPR044>(QStringLiteral("TkvPR044"), menu("PR044"));
    // Technical sheets: the revisions of a product from its card, the
    // sections embedded by the editor's layout, the editor and its dialog
    // from the list (their permission comes with the product card's).
    RegisterModuleClass<TkvPR050>(QStringLiteral("TkvPR050"), free);
    RegisterModuleClass<TkvPR051>(QStringLiteral("TkvPR051"), free);
    RegisterModuleClass<TkvPR051D>(QStringLiteral("TkvPR051D"), free);
    RegisterModuleClass<kvPR051IT::TkvPR051IT>(QStringLiteral("TkvPR051IT"), free);
    RegisterSheetSectionWindows();
    RegisterModuleClass<TkvPR052>(QStringLiteral("TkvPR052"), menu("PR052"));
    RegisterModuleClass<TkvPR051I>(QStringLiteral("TkvPR051I"), free);
    RegisterModuleClass<TkvPR051IL>(QStringLiteral("TkvPR051IL"), free);
    RegisterModuleClass<TkvPR051IP>(QStringLiteral("TkvPR051IP"), free);
    RegisterModuleClass<TkvPR051IIN>(QStringLiteral("TkvPR051IIN"), free);
    // Laboratory samples: the card and tables from the menu; the lines
    // embedded by the card's layout, the duplication from the card.
    RegisterModuleClass<TkvPR545>(QStringLiteral("TkvPR545"), menu("PR545"));
    RegisterModuleClass<TkvPR545L>(QStringLiteral("TkvPR545L"), free);
    RegisterModuleClass<TkvPR545D>(QStringLiteral("TkvPR545D"), free);
    RegisterModuleClass<TkvPR545S>(QStringLiteral("TkvPR545S"), free);
    RegisterModuleClass<TkvPR545EB>(QStringLiteral("TkvPR545EB"), free);
    RegisterModuleClass<TkvPR545P>(QStringLiteral("TkvPR545P"), free);
    RegisterModuleClass<TkvPR545E>(QStringLiteral("TkvPR545E"), free);
    RegisterModuleClass<TkvPR546>(QStringLiteral("TkvPR546"), menu("PR546"));
    RegisterModuleClass<TkvPR547>(QStringLiteral("TkvPR547"), menu("PR547"));
    RegisterModuleClass<TkvPR548>(QStringLiteral("TkvPR548"), menu("PR548"));
    RegisterModuleClass<TkvPR549>(QStringLiteral("TkvPR549"), menu("PR549"));

    // Variants: the card and the value lists of the product card and of the
    // templates, opened or embedded by class name.
    RegisterModuleClass<TkvPR002VD>(QStringLiteral("TkvPR002VD"), free);
    RegisterModuleClass<TkvPR002VA1>(QStringLiteral("TkvPR002VA1"), free);
    RegisterModuleClass<TkvPR002VA2>(QStringLiteral("TkvPR002VA2"), free);
    RegisterModuleClass<TkvPR002VA3>(QStringLiteral("TkvPR002VA3"), free);
    RegisterModuleClass<TkvPR035>(QStringLiteral("TkvPR035"), free);
    RegisterModuleClass<TkvPR035B>(QStringLiteral("TkvPR035B"), free);
    RegisterModuleClass<TkvPR035D1>(QStringLiteral("TkvPR035D1"), free);
    RegisterModuleClass<TkvPR035D2>(QStringLiteral("TkvPR035D2"), free);
    RegisterModuleClass<TkvPR035D3>(QStringLiteral("TkvPR035D3"), free);
    // The document lines open the selector through the window opener, which
    // knows classes by name only.
    RegisterModuleClass<TkvPR002VU>(QStringLiteral("TkvPR002VU"), free);
    // Made by class from the variants card.
    DeclareModuleAccess(QStringLiteral("TkvPR002VT"), free);
    DeclareModuleAccess(QStringLiteral("TkvPR002VS"), free);

    // Kits.
    RegisterModuleClass<TkvPR101>(QStringLiteral("TkvPR101"), menu("PR101"));
    RegisterModuleClass<TkvPR110>(QStringLiteral("TkvPR110"), menu("PR110"));
    RegisterModuleClass<TkvPR102>(QStringLiteral("TkvPR102"), free);
    RegisterModuleClass<TkvPR002X>(QStringLiteral("TkvPR002X"), free);
    // The kit card and the product duplication open it through the opener.
    RegisterModuleClass<TkvPR101D>(QStringLiteral("TkvPR101D"), free);

    // Listings and labels; the cards open the detail ones with their key.
    RegisterModuleClass<TkvPR020>(QStringLiteral("TkvPR020"), menu("PR020"));
    RegisterModuleClass<TkvPR021>(QStringLiteral("TkvPR021"), menu("PR021"));
    RegisterModuleClass<TkvPR022>(QStringLiteral("TkvPR022"), menu("PR022"));
    RegisterModuleClass<TkvPR023>(QStringLiteral("TkvPR023"), menu("PR023"));
    RegisterModuleClass<TkvPR023E>(QStringLiteral("TkvPR023E"), menu("PR023E"));
    RegisterModuleClass<TkvPR034>(QStringLiteral("TkvPR034"), menu("PR034"));
    RegisterModuleClass<TkvPR120>(QStringLiteral("TkvPR120"), menu("PR120"));
    RegisterModuleClass<TkvPR122>(QStringLiteral("TkvPR122"), menu("PR122"));
    RegisterModuleClass<TkvPR101I>(QStringLiteral("TkvPR101I"), free);
    RegisterModuleClass<TkvPR121>(QStringLiteral("TkvPR121"), free);
    RegisterModuleClass<TkvPR002HC>(QStringLiteral("TkvPR002HC"), free);
    // The base-tariff catalogue: its brands and finder from the menu, the
    // finder also from the product finder and document lines; the
    // spreadsheet import and the creation dialog are made by class.
    RegisterModuleClass<TkvPR401>(QStringLiteral("TkvPR401"), menu("PR401"));
    RegisterLookUpListClass(QStringLiteral("TluTarbaseCab"), &TluTarbaseCab::staticMetaObject);
    RegisterModuleClass<TkvPR410>(QStringLiteral("TkvPR410"), menu("PR410"));
    DeclareModuleAccess(QStringLiteral("TkvPR402"), free);
    DeclareModuleAccess(QStringLiteral("TkvPR402D"), free);
    DeclareModuleAccess(QStringLiteral("TkvPR402IVA"), free);
    DeclareModuleAccess(QStringLiteral("TkvPR402R"), free);
    DeclareModuleAccess(QStringLiteral("TkvPR410P"), free);
    // Document and stock windows open the reader import by class name.
    RegisterModuleClass<TkvPR900>(QStringLiteral("TkvPR900"), free);
    DeclareModuleAccess(QStringLiteral("TkvPR900R"), free);
}

} // namespace talvo
