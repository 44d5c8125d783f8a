#pragma once

#include <QString>

#include <functional>

namespace talvo {

// The check of a tax identifier against the tax agency belongs to the tax
// screens; the customer card and the sales documents call it through this
// seam, which the tax area
// fills at start. While nothing is installed their buttons stay off.
using TaxIdVerifier = std::function<void(const QString &taxId, const QString &name)>;

void SetTaxIdVerifier(TaxIdVerifier verifier);
bool HasTaxIdVerifier();
// Runs the installed check; does nothing when none is installed.
void VerifyTaxIdWithAgency(const QString &taxId, const QString &name);

} // namespace talvo
