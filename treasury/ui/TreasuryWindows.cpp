#include "treasury/ui/TreasuryWindows.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "treasury/ui/kvCA001.h"
#include "treasury/ui/kvCA003.h"
#include "treasury/ui/kvCA005.h"
#include "treasury/ui/kvCA340A.h"
#include "treasury/ui/kvCA400.h"
#include "treasury/ui/kvCA401.h"
#include "treasury/ui/kvCA420.h"
#include "treasury/ui/kvCA426.h"
#include "treasury/ui/kvCA428.h"
#include "treasury/ui/kvCA625.h"
#include "treasury/ui/kvCA621.h"
#include "treasury/ui/kvCA640.h"
#include "treasury/ui/kvCA640A.h"
#include "treasury/ui/kvCA640B.h"
#include "treasury/ui/kvCA640C.h"
#include "treasury/ui/kvCA642.h"
#include "treasury/ui/kvCA641.h"
#include "treasury/ui/kvCA643.h"
#include "treasury/ui/kvCA644.h"
#include "treasury/ui/kvCA701.h"
#include "treasury/ui/kvCA702.h"
#include "treasury/ui/kvCX001.h"
#include "treasury/ui/kvCX002.h"
#include "treasury/ui/kvCX010.h"
#include "treasury/ui/kvCX013.h"
#include "treasury/ui/kvCX015.h"
#include "treasury/ui/kvCX020.h"
#include "treasury/ui/kvCX030.h"
#include "treasury/ui/kvLDG511R.h"
#include "treasury/ui/kvLDG551I.h"
#include "treasury/ui/kvLDG555.h"
#include "treasury/ui/kvLDG550.h"
#include "treasury/ui/kvLDG521E.h"

namespace talvo::treasury {

void RegisterTreasuryWindows()
{
    // The bill card and its dialogs, the bill finders, the journal entry's
    // bill selection, the remittance cards' bill wizards, the default search
    // and the bulk cancellation and deletion.
    {
        const auto menu = [](const char *code) {
            return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
        };
        const TfwModuleAccessRule free {TfwModuleAccess::Free, {}, {}};
        RegisterModuleClass<TkvCA402>(QStringLiteral("TkvCA402"), menu("CA402"));
        RegisterModuleClass<TkvCA602>(QStringLiteral("TkvCA602"), menu("CA602"));
        RegisterModuleClass<TkvCA642>(QStringLiteral("TkvCA642"), free);
        RegisterModuleClass<TkvCA642C>(QStringLiteral("TkvCA642C"), free);
        RegisterModuleClass<TkvCA642P>(QStringLiteral("TkvCA642P"), free);
        RegisterModuleClass<TkvCA640A>(QStringLiteral("TkvCA640A"), free);
        RegisterModuleClass<TkvCA340A>(QStringLiteral("TkvCA340A"), free);
        RegisterModuleClass<TkvCA401>(QStringLiteral("TkvCA401"), menu("CA401"));
        RegisterModuleClass<TkvCA601>(QStringLiteral("TkvCA601"), menu("CA601"));
        // "Cobrar / Pagar Efecto" serves both bill cards.
        RegisterModuleClass<TkvCA401D>(QStringLiteral("TkvCA401D"), menu("CA401;CA601"));
        RegisterModuleClass<TkvCA401I>(QStringLiteral("TkvCA401I"), free);
        RegisterModuleClass<TkvCA643>(QStringLiteral("TkvCA643"), menu("CA643"));
        // The remittance cards, their finders and dialogs; the posting
        // dialogs follow their cards.
        RegisterModuleClass<TkvCA640>(QStringLiteral("TkvCA640"), menu("CA640"));
        RegisterModuleClass<TkvCA340>(QStringLiteral("TkvCA340"), menu("CA340"));
        RegisterModuleClass<TkvCA640B>(QStringLiteral("TkvCA640B"), free);
        RegisterModuleClass<TkvCA340B>(QStringLiteral("TkvCA340B"), free);
        RegisterModuleClass<TkvCA641>(QStringLiteral("TkvCA641"), free);
        RegisterModuleClass<TkvCA341>(QStringLiteral("TkvCA341"), free);
        RegisterModuleClass<TkvCA640C>(QStringLiteral("TkvCA640C"), free);
        RegisterModuleClass<TkvCA640D>(QStringLiteral("TkvCA640D"), menu("CA640"));
        RegisterModuleClass<TkvCA340D>(QStringLiteral("TkvCA340D"), menu("CA340"));
        // The receipts and the cheques.
        RegisterModuleClass<TkvCA621>(QStringLiteral("TkvCA621"), menu("CA621"));
        RegisterModuleClass<TkvCA630C>(QStringLiteral("TkvCA630C"), free);
        RegisterModuleClass<TkvCA340E>(QStringLiteral("TkvCA340E"), free);
        RegisterModuleClass<TkvCA702>(QStringLiteral("TkvCA702"), menu("CA702"));
        RegisterModuleClass<TkvCA701>(QStringLiteral("TkvCA701"), menu("CA701"));
        // The cash-desk master grids; the desk card and a desk's users follow
        // the desk list.
        RegisterModuleClass<TkvCX002>(QStringLiteral("TkvCX002"), menu("CX002"));
        RegisterModuleClass<TkvCX004>(QStringLiteral("TkvCX004"), menu("CX004"));
        RegisterModuleClass<TkvCX005>(QStringLiteral("TkvCX005"), menu("CX005"));
        RegisterModuleClass<TkvCX001>(QStringLiteral("TkvCX001"), menu("CX002"));
        RegisterModuleClass<TkvCX003>(QStringLiteral("TkvCX003"), menu("CX002"));
        // The manual cash movement, the count and their embedded grids (under
        // their card's right, wherever a layout embeds them), the count finder
        // and the movement reports.
        RegisterModuleClass<TkvCX013>(QStringLiteral("TkvCX013"), menu("CX013"));
        RegisterModuleClass<TkvCX013E>(QStringLiteral("TkvCX013E"), menu("CX013"));
        // The collection and payment cards share their grids and bill finders.
        RegisterModuleClass<TkvCX011>(QStringLiteral("TkvCX011"), menu("CX011"));
        RegisterModuleClass<TkvCX012>(QStringLiteral("TkvCX012"), menu("CX012"));
        RegisterModuleClass<TkvCX010D>(QStringLiteral("TkvCX010D"), free);
        RegisterModuleClass<TkvCX010E>(QStringLiteral("TkvCX010E"), free);
        RegisterModuleClass<TkvCA644C>(QStringLiteral("TkvCA644C"), free);
        RegisterModuleClass<TkvCA644P>(QStringLiteral("TkvCA644P"), free);
        RegisterModuleClass<TkvCX015>(QStringLiteral("TkvCX015"), menu("CX015"));
        RegisterModuleClass<TkvCX010I>(QStringLiteral("TkvCX010I"), menu("CX010I"));
        RegisterModuleClass<TkvCX030>(QStringLiteral("TkvCX030"), menu("CX030"));
        RegisterModuleClass<TkvCX030D>(QStringLiteral("TkvCX030D"), menu("CX030"));
        RegisterModuleClass<TkvCX031>(QStringLiteral("TkvCX031"), free);
        RegisterModuleClass<TkvCX020>(QStringLiteral("TkvCX020"), menu("CX020"));
        RegisterModuleClass<TkvCX020D>(QStringLiteral("TkvCX020D"), free);
        RegisterModuleClass<TkvCX021>(QStringLiteral("TkvCX021"), menu("CX021"));
        // The bills of a ledger account, opened from the account card and the chart.
        RegisterModuleClass<TkvLDG511R>(QStringLiteral("TkvLDG511R"), menu("LDG500"));
        // The bills of a journal entry line's account, and the entry editor's
        // bill windows.
        RegisterModuleClass<TkvLDG521E>(QStringLiteral("TkvLDG521E"), free);
        InstallEntryBillWindows();
    }
    // The bank reconciliation card, its views, dialogs and entry window.
    RegisterBankReconciliationWindows();
    // The portfolio listings, the risk statistic and payment forecast (and
    // the listings their cells open), the check against the ledger and the
    // financial planning.
    {
        const auto menu = [](const char *code) {
            return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
        };
        const TfwModuleAccessRule free {TfwModuleAccess::Free, {}, {}};
        RegisterModuleClass<TkvCA420>(QStringLiteral("TkvCA420"), menu("CA420"));
        RegisterModuleClass<TkvCA620>(QStringLiteral("TkvCA620"), menu("CA620"));
        RegisterModuleClass<TkvCA625D>(QStringLiteral("TkvCA625D"), free);
        RegisterModuleClass<TkvCA425D>(QStringLiteral("TkvCA425D"), free);
        RegisterModuleClass<TkvCA625>(QStringLiteral("TkvCA625"), menu("CA625"));
        RegisterModuleClass<TkvCA425>(QStringLiteral("TkvCA425"), menu("CA425"));
        RegisterModuleClass<TkvCA426>(QStringLiteral("TkvCA426"), menu("CA426"));
        RegisterModuleClass<TkvCA428>(QStringLiteral("TkvCA428"), menu("CA428"));
    }
    // The banks: the list (the cards' pick list), the card and the listing.
    {
        const auto menu = [](const char *code) {
            return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
        };
        const TfwModuleAccessRule free {TfwModuleAccess::Free, {}, {}};
        RegisterModuleClass<TkvCA001>(QStringLiteral("TkvCA001"), free);
        RegisterModuleClass<TkvCA003>(QStringLiteral("TkvCA003"), menu("CA003"));
        RegisterModuleClass<TkvCA005>(QStringLiteral("TkvCA005"), menu("CA005"));
        // The options of a statement import.
        RegisterModuleClass<TkvLDG551I>(QStringLiteral("TkvLDG551I"), free);
        // The bank entities and their statement concepts.
        RegisterModuleClass<TkvLDG555>(QStringLiteral("TkvLDG555"), menu("LDG555"));
        RegisterModuleClass<TkvLDG555C>(QStringLiteral("TkvLDG555C"), free);
    }
}

} // namespace talvo::treasury
