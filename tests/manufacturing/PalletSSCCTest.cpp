// The SSCC of pallets and output labels: counter 28 and the manufacturer
// number, the number held until the row is saved or cancelled, and the
// code refused when the serial no longer fits in 18 digits.
#include <gtest/gtest.h>

#include <memory>

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwCodeChecks.h"
#include "manufacturing/PalletSSCC.h"
#include "masterdata/dmConta.h"
#include "platform/core/MessageError.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo::manufacturing {
namespace {

const QDate kPalletDay(2026, 12, 28);

class PalletSSCCTest : public test::DataConnectionTest<PalletSSCCTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("production_pallet_sscc"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
    }

    void SetUp() override
    {
        test::DataConnectionTest<PalletSSCCTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM Contadores WHERE Codigo = 28"));
        setManufacturer(QStringLiteral("8410000"));
        m_counters = create<TdcContadores>();
    }

    void setManufacturer(const QString &number)
    {
        SetCompanyParameter(m_conn.get(), 1, QStringLiteral("NumeroEANFabricante"), number);
    }
    // The counter's last number as a number (stepping back keeps the
    // width of the number it steps back from).
    qint64 lastUsedValue() { return lastUsed().toLongLong(); }
    QString lastUsed()
    {
        const QStringList r = testsupport::QueryRows(
            s_db->connection(), QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Codigo = 28"));
        return r.isEmpty() ? QString() : r.first();
    }
    void setLastUsed(const QString &number)
    {
        s_db->exec(QStringLiteral("UPDATE Contadores SET UltimoUsado = '%1' WHERE Codigo = 28").arg(number));
    }

    TdcContadores *m_counters = nullptr;
};

TEST_F(PalletSSCCTest, NumbersFromCounterTwentyEightWithTheExtensionDigit)
{
    THeldSSCCNumber held;
    const QString first = BuildSSCC(*m_counters, 1, kPalletSSCCExtension, kPalletDay, held);
    EXPECT_EQ(first.size(), 18);
    EXPECT_TRUE(first.startsWith(QStringLiteral("08410000")));
    EXPECT_TRUE(GS1CheckDigitMatches(first));
    EXPECT_EQ(held.Number, lastUsed());
    EXPECT_EQ(held.Day, kPalletDay);

    // Counter value 123: the codes of the table.
    setLastUsed(QStringLiteral("122"));
    EXPECT_EQ(BuildSSCC(*m_counters, 1, kPalletSSCCExtension, kPalletDay, held), QStringLiteral("084100000000001235"));
    setLastUsed(QStringLiteral("122"));
    EXPECT_EQ(
        BuildSSCC(*m_counters, 1, kOutputLabelSSCCExtension, kPalletDay, held), QStringLiteral("184100000000001232"));
    KeepSSCCNumber(held);
    EXPECT_FALSE(held.IsHeld());
    EXPECT_EQ(lastUsed(), QStringLiteral("123"));

    // An 8-digit prefix leaves 8 digits to the serial: still 18 digits.
    setManufacturer(QStringLiteral("84123456"));
    setLastUsed(QStringLiteral("6"));
    EXPECT_EQ(
        BuildSSCC(*m_counters, 1, kOutputLabelSSCCExtension, kPalletDay, held), QStringLiteral("184123456000000071"));
}

TEST_F(PalletSSCCTest, RefusalsLeaveTheCounterAsItWas)
{
    THeldSSCCNumber held;
    BuildSSCC(*m_counters, 1, kPalletSSCCExtension, kPalletDay, held);
    KeepSSCCNumber(held);

    // A serial that no longer fits: refused, the number given back.
    setManufacturer(QStringLiteral("84123456"));
    setLastUsed(QStringLiteral("99999999"));
    EXPECT_THROW(BuildSSCC(*m_counters, 1, kPalletSSCCExtension, kPalletDay, held), MessageError);
    EXPECT_EQ(lastUsedValue(), 99999999);
    EXPECT_FALSE(held.IsHeld());

    // A manufacturer number that is no integer takes no number.
    for (const char *bad : {"", "84A10"}) {
        setManufacturer(QString::fromLatin1(bad));
        try {
            BuildSSCC(*m_counters, 1, kPalletSSCCExtension, kPalletDay, held);
            ADD_FAILURE() << bad;
        } catch (const MessageError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' no es un valor entero válido").arg(QString::fromLatin1(bad)));
        }
        EXPECT_EQ(lastUsedValue(), 99999999);
    }
}

TEST_F(PalletSSCCTest, CancellingGivesTheNumberBackOnlyWhileItIsTheLast)
{
    THeldSSCCNumber held;
    BuildSSCC(*m_counters, 1, kPalletSSCCExtension, kPalletDay, held);
    KeepSSCCNumber(held);
    const QString before = lastUsed();

    BuildSSCC(*m_counters, 1, kPalletSSCCExtension, kPalletDay, held);
    EXPECT_NE(lastUsed(), before);
    EXPECT_TRUE(GiveBackSSCCNumber(*m_counters, 1, held));
    EXPECT_EQ(lastUsed(), before);
    EXPECT_FALSE(held.IsHeld());
    EXPECT_FALSE(GiveBackSSCCNumber(*m_counters, 1, held));

    // Another session takes a later number: the cancel leaves the counter.
    BuildSSCC(*m_counters, 1, kPalletSSCCExtension, kPalletDay, held);
    TfwConnection other;
    other.Open();
    auto *otherCounters = TfwDataComponent::Create<TdcContadores>(m_owner.get(), QString(), &other, SessionContext());
    THeldSSCCNumber otherHeld;
    BuildSSCC(*otherCounters, 1, kPalletSSCCExtension, kPalletDay, otherHeld);
    const QString afterOther = lastUsed();
    EXPECT_EQ(afterOther, otherHeld.Number);
    EXPECT_FALSE(GiveBackSSCCNumber(*m_counters, 1, held));
    EXPECT_EQ(lastUsed(), afterOther);
    delete otherCounters;
}

} // namespace
} // namespace talvo::manufacturing
