#include "masterdata/TaxIdVerification.h"

#include <utility>

namespace talvo {

namespace {

TaxIdVerifier &InstalledVerifier()
{
    static TaxIdVerifier verifier;
    return verifier;
}

} // namespace

void SetTaxIdVerifier(TaxIdVerifier verifier)
{
    InstalledVerifier() = std::move(verifier);
}

bool HasTaxIdVerifier()
{
    return static_cast<bool>(InstalledVerifier());
}

bool VerifyTaxIdWithAgency(int kind, const QString &taxId, const QString &name, bool offerRename)
{
    if (const TaxIdVerifier &verifier = InstalledVerifier())
        return verifier(kind, taxId, name, offerRename);
    return false;
}

} // namespace talvo
