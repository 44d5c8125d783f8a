/*
 * Runs the three installers in turn; the cloner alone is installed without the question callback
 * `ask`.
 */
#include "tax/TaxBookServices.h"

#include "tax/kvLDGClonarIntracomunitario.h"
#include "tax/kvLDGIVACaja.h"
#include "tax/kvLDGSII.h"

namespace talvo::tax {

void InstallTaxBookServices(const TfwAsk &ask)
{
    InstallIntraCommunityCloner();
    InstallCashBasisVatRegistrar(ask);
    InstallSIIRecordCanceller(ask);
}

} // namespace talvo::tax
