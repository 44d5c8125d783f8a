#include "masterdata/TaxIdVerification.h"

#include "masterdata/MasterDataServices.h"

namespace talvo {

bool HasTaxIdVerifier()
{
    return static_cast<bool>(MasterDataServices::Get(&TMasterDataServices::taxIdVerifier));
}

bool VerifyTaxIdWithAgency(int kind, const QString &taxId, const QString &name, bool offerRename)
{
    if (const TaxIdVerifier verifier = MasterDataServices::Get(&TMasterDataServices::taxIdVerifier))
        return verifier(kind, taxId, name, offerRename);
    return false;
}

} // namespace talvo
