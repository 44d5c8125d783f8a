/*
 * Passes tax id checks to the verifier installed in the master data's services and stores typed
 * ids in normalised form.
 */
#include "masterdata/TaxIdVerification.h"

#include "masterdata/MasterDataServices.h"

#include "framework/data/fwFields.h"
#include "framework/util/fwCodeChecks.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

bool HasTaxIdVerifier()
{
    return static_cast<bool>(MasterDataServices::Get(&TMasterDataServices::taxIdVerifier));
}

bool VerifyTaxIdWithAgency(int kind, const QString &taxId, const QString &name, bool offerRename)
{
    if (const TaxIdVerifier verifier = MasterDataServices::Get(&TMasterDataServices::taxIdVerifier))
        return verifier(kind, taxId, name, offerRename);
    // Without a verifier the answer is false, just like a failed check; HasTaxIdVerifier tells the
    // two apart.
    return false;
}

void SetTypedTaxId(dataset::Field &field, int kind, const QString &country, const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        field.setValue(QString());
        return;
    }
    // Asks before anything is stored, so an abort leaves the field's former value.
    if (!ValidateTaxIdOfType(kind, country, trimmed))
        ConfirmFieldOrAbort(&field, QStringLiteral("no reconocido"), 2);
    field.setValue(NormalizeTaxId(trimmed));
}

} // namespace talvo
