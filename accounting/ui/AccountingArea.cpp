#include "accounting/ui/AccountingArea.h"

#include "accounting/ui/LedgerBookLookups.h"

namespace talvo::accounting {

void RegisterArea()
{
    RegisterLedgerBookLookups();
}

} // namespace talvo::accounting
