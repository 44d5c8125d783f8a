#include "accounting/ui/AccountingArea.h"

#include "accounting/LedgerCompanyData.h"
#include "accounting/dmBancosMovimientos.h"
#include "accounting/ui/LedgerBookLookups.h"
#include "accounting/ui/kvLDGJournalTables.h"

namespace talvo::accounting {

void RegisterArea()
{
    // A new company's first fiscal year.
    RegisterLedgerCompanyData();
    RegisterBankStatementData();
    RegisterJournalWindows();
    RegisterLedgerBookLookups();
}

} // namespace talvo::accounting
