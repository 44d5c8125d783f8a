#pragma once

#include <QString>

#include "masterdata/MasterDataServices.h"

namespace talvo {

// The check of a tax identifier with the agency (TaxIdVerifier,
// TMasterDataServices::taxIdVerifier).
bool HasTaxIdVerifier();
// Runs the installed check; false when none is installed.
bool VerifyTaxIdWithAgency(int kind, const QString &taxId, const QString &name, bool offerRename);

} // namespace talvo
