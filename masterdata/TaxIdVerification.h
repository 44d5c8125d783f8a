#pragma once

#include <QString>

#include "masterdata/MasterDataServices.h"

namespace talvo {
namespace dataset {
class Field;
} // namespace dataset

// The check of a tax identifier with the agency (TaxIdVerifier,
// TMasterDataServices::taxIdVerifier).
bool HasTaxIdVerifier();
// Runs the installed check; false when none is installed.
bool VerifyTaxIdWithAgency(int kind, const QString &taxId, const QString &name, bool offerRename);

// A tax identifier typed into a document's field: trimmed; blank empties
// the field; one not valid for its kind and country asks the field's
// confirmation ending in "no reconocido" (Cancel preselected, which aborts);
// the normalised identifier is stored.
void SetTypedTaxId(dataset::Field &field, int kind, const QString &country, const QString &text);

} // namespace talvo
