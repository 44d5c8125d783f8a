#include "masterdata/MasterDataServices.h"
#include "masterdata/TaxIdVerification.h"

#include <gtest/gtest.h>

namespace {

using talvo::HasTaxIdVerifier;
using talvo::MasterDataServices;
using talvo::TMasterDataServices;
using talvo::VerifyTaxIdWithAgency;

// The card enables its button only while the tax area has installed the
// check, and hands it the kind, the tax identifier and the name as typed;
// the check's answer (a name replaced) comes back.
TEST(TaxIdVerification, RunsOnlyTheInstalledCheck)
{
    MasterDataServices::Replace(&TMasterDataServices::taxIdVerifier, {}, "taxIdVerifier");
    EXPECT_FALSE(HasTaxIdVerifier());
    EXPECT_FALSE(VerifyTaxIdWithAgency(1, QStringLiteral("B12345674"), QStringLiteral("ACME"), true));

    QStringList calls;
    MasterDataServices::Replace(
        &TMasterDataServices::taxIdVerifier,
        [&calls](int kind, const QString &taxId, const QString &name, bool offerRename) {
            calls << QString::number(kind) + QLatin1Char('|') + taxId + QLatin1Char('|') + name;
            return offerRename;
        },
        "taxIdVerifier");
    EXPECT_TRUE(HasTaxIdVerifier());
    EXPECT_TRUE(VerifyTaxIdWithAgency(2, QStringLiteral("B12345674"), QStringLiteral("ACME"), true));
    EXPECT_FALSE(VerifyTaxIdWithAgency(0, QStringLiteral("X"), QStringLiteral("Y"), false));
    EXPECT_EQ(calls, (QStringList {QStringLiteral("2|B12345674|ACME"), QStringLiteral("0|X|Y")}));
    MasterDataServices::Replace(&TMasterDataServices::taxIdVerifier, {}, "taxIdVerifier");
}

} // namespace
