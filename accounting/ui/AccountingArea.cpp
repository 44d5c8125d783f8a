#include "accounting/ui/AccountingArea.h"

namespace talvo::accounting {

void RegisterArea()
{
}

} // namespace talvo::accounting
