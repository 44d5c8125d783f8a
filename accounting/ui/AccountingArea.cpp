#include "accounting/ui/AccountingArea.h"

#include "accounting/LedgerCompanyData.h"
#include "accounting/LedgerRegeneration.h"
#include "accounting/ui/LedgerBookLookups.h"
#include "accounting/ui/kvLDGJournalTables.h"

namespace talvo::accounting {

void RegisterArea()
{
    // A new company's first fiscal year.
    RegisterLedgerCompanyData();
    RegisterJournalWindows();
    RegisterLedgerBookLookups();
    RegisterLedgerRegenerations();
}

} // namespace talvo::accounting
