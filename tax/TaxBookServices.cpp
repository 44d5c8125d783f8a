#include "tax/TaxBookServices.h"

#include "tax/kvLDGClonarIntracomunitario.h"
#include "tax/kvLDGIVACaja.h"
#include "tax/kvLDGSII.h"

namespace talvo::tax {

void InstallTaxBookServices()
{
    InstallIntraCommunityCloner();
    InstallCashBasisVatRegistrar();
    InstallSIIRecordCanceller();
}

} // namespace talvo::tax
