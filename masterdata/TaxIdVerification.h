#pragma once

#include <QString>

#include <functional>

namespace talvo {

// The check of a tax identifier against the tax agency belongs to the tax
// screens; the customer card, the account card and the sales documents call
// it through this seam (TMasterDataServices::taxIdVerifier), which the tax
// area fills at start. While nothing is installed their buttons stay off.
//
// `kind` is the identification kind kept with the record (TipoNIF: 0 or 1 a
// Spanish NIF, 2 an intra-community VAT number, 3 and above refused);
// `offerRename` lets the check replace the fiscal name where the company
// uses the identifier. True only when it did: the caller reloads its record.
using TaxIdVerifier = std::function<bool(int kind, const QString &taxId, const QString &name, bool offerRename)>;

bool HasTaxIdVerifier();
// Runs the installed check; false when none is installed.
bool VerifyTaxIdWithAgency(int kind, const QString &taxId, const QString &name, bool offerRename);

} // namespace talvo
