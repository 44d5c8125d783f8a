#include "masterdata/TaxIdVerification.h"

#include <gtest/gtest.h>

namespace {

using talvo::HasTaxIdVerifier;
using talvo::SetTaxIdVerifier;
using talvo::VerifyTaxIdWithAgency;

// The card enables its button only while the tax area has installed the
// check, and hands it the tax identifier and the name as typed.
TEST(TaxIdVerification, RunsOnlyTheInstalledCheck)
{
    SetTaxIdVerifier({});
    EXPECT_FALSE(HasTaxIdVerifier());
    VerifyTaxIdWithAgency(QStringLiteral("B12345674"), QStringLiteral("ACME"));

    QStringList calls;
    SetTaxIdVerifier([&calls](const QString &taxId, const QString &name) { calls << taxId + QLatin1Char('|') + name; });
    EXPECT_TRUE(HasTaxIdVerifier());
    VerifyTaxIdWithAgency(QStringLiteral("B12345674"), QStringLiteral("ACME"));
    EXPECT_EQ(calls, QStringList {QStringLiteral("B12345674|ACME")});
    SetTaxIdVerifier({});
}

} // namespace
