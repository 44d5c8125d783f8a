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

void VerifyTaxIdWithAgency(const QString &taxId, const QString &name)
{
    if (const TaxIdVerifier &verifier = InstalledVerifier())
        verifier(taxId, name);
}

} // namespace talvo
