#include "tax/TaxBookServices.h"

#include "tax/kvLDGClonarIntracomunitario.h"
#include "tax/kvLDGIVACaja.h"

namespace talvo::tax {

void InstallTaxBookServices()
{
    InstallIntraCommunityCloner();
    InstallCashBasisVatRegistrar();
}

} // namespace talvo::tax
