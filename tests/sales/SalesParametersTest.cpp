// The sales' company parameters are declared by the area: a key added to its
// list reaches a new company, the company window's rows and the readers, and
// the area's settings start from the declared defaults.
#include <gtest/gtest.h>

#include "sales/SalesEditor.h"
#include "sales/SalesParameters.h"
#include "shell/core/CompanyParameterDeclarations.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/MenuTree.h"
#include "shell/core/SessionState.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

// Parameter declarations are shared by the whole test program, so a test that changes them must
// not leave them changed for the next one.
class SalesParametersTest : public test::LedgerTest<SalesParametersTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("sales_parameters")); }
    void TearDown() override
    {
        // Runs even when an assertion has ended the test early, so the added key never outlives
        // its test.
        ForgetCompanySettings();
        sales::RegisterSalesParameters();
        test::LedgerTest<SalesParametersTest>::TearDown();
    }
    // The settings of company 2 stored with `parameters`.
    TCompanySettings settingsOf(const QStringList &parameters)
    {
        // Every call rewrites the same company 2. What was remembered of it is dropped between the
        // write and the read, so that each case sees its own parameters.
        test::FxMasterCompany company;
        company.id = 2;
        company.parameters = parameters;
        test::writeCompany(*s_db, company);
        ForgetCompanySettings();
        return CompanySettings(*m_conn, 2);
    }
};

// Keeps the display order, which the position check below relies on.
QStringList shownKeys()
{
    QStringList keys;
    for (const TCompanyParameterDeclaration *d : ShownCompanyParameters(TMenuSwitches {}))
        keys << d->key;
    return keys;
}

TEST_F(SalesParametersTest, AKeyAddedToAnAreaReachesEveryReader)
{
    // Registering replaces the area's whole list, so the new key is added to a copy of the full
    // one; registering it alone would drop the others.
    std::vector<TCompanyParameterDeclaration> list = sales::SalesParameters();
    // The default 7 and the starting value 15 differ on purpose: a new company gets 15 written
    // out, while a reader that finds no usable value gets 7.
    list.push_back({.key = "PruebaDiasMargen",
        .kind = TCompanyParameterKind::Integer,
        .defaultValue = 7,
        .group = "Ventas>Margen",
        .caption = "Días de Prueba",
        .after = "PermiteMargenMinimo",
        .startingValue = "15"});
    RegisterCompanyParameters(QStringLiteral("sales"), std::move(list));
    const TCompanyParameter<int> dias {QStringLiteral("PruebaDiasMargen")};

    // The line breaks on both sides make sure that the entry is a complete line of its own.
    EXPECT_TRUE(StartingCompanyParameters().contains(QStringLiteral("\r\nPruebaDiasMargen=15\r\n")));
    const QStringList shown = shownKeys();
    ASSERT_TRUE(shown.contains(QStringLiteral("PruebaDiasMargen")));
    EXPECT_EQ(
        shown.indexOf(QStringLiteral("PruebaDiasMargen")), shown.indexOf(QStringLiteral("PermiteMargenMinimo")) + 1);
    // Looked up in lower case, so finding it shows that case does not matter.
    EXPECT_EQ(FindCompanyParameter(QStringLiteral("pruebadiasmargen"))->group, QStringLiteral("Ventas>Margen"));

    // A stored 20 is read as 20; text that is no number and a missing key both give 7, not the
    // starting 15.
    const struct {
        QStringList parameters;
        int expected;
    } cases[] = {{{QStringLiteral("PruebaDiasMargen=20")}, 20}, {{QStringLiteral("PruebaDiasMargen=x")}, 7}, {{}, 7}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.parameters.join(u',').toStdString());
        EXPECT_EQ(dias(*settingsOf(c.parameters)), c.expected);
    }

    // Declaring the area again leaves only its own keys.
    sales::RegisterSalesParameters();
    EXPECT_FALSE(shownKeys().contains(QStringLiteral("PruebaDiasMargen")));
    EXPECT_TRUE(shownKeys().contains(QStringLiteral("AvisaMargenMinimo")));
}

// The record, the area's document settings and the declaration agree on
// every value, the missing key's default included.
TEST_F(SalesParametersTest, TheDocumentSettingsReadTheDeclaredMarginWarning)
{
    const TCompanyParameter<bool> avisa {QStringLiteral("AvisaMargenMinimo")};
    // Any non-zero number means true, as -1 shows, and the word False is understood as well as 0.
    // The empty text stands for a company without the key.
    const struct {
        const char *line;
        bool expected;
    } cases[] = {
        {"", true}, {"AvisaMargenMinimo=0", false}, {"AvisaMargenMinimo=-1", true}, {"AvisaMargenMinimo=False", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        // An empty text becomes an empty list, not a list holding one blank parameter.
        const QStringList parameters = *c.line ? QStringList {QString::fromLatin1(c.line)} : QStringList {};
        const TCompanySettings settings = settingsOf(parameters);
        EXPECT_EQ(settings->AvisaMargenMinimo, c.expected);
        EXPECT_EQ(avisa(*settings), c.expected);
        EXPECT_EQ(sales::TSalesDocumentSettings::Of(*settings, UserSessionRights {}).AvisaMargenMinimo, c.expected);
    }
    // Settings built without any company must already carry the declared default.
    EXPECT_TRUE(sales::TSalesDocumentSettings {}.AvisaMargenMinimo);
}

} // namespace
} // namespace talvo
