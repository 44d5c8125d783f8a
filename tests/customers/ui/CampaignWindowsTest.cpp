// The campaign card offscreen at 1280x800: its embedded member list, the
// member count, a new campaign's code and the find window's answer.
#include <QAction>

#include "framework/data/fwContext.h"
#include "framework/data/fwDBQuery.h"
#include "customers/CampaignSelection.h"
#include "customers/Campaigns.h"
#include "customers/dmCRM.h"
#include "customers/ui/CustomerWindows.h"
#include "customers/ui/kvOT028.h"
#include "masterdata/dmClientes.h"
#include "framework/data/fwFields.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/CRMBuilders.h"

namespace talvo::customers {
namespace {

// Checks the campaign card with its member list, the window that finds a campaign, and the labels
// printed for members. The fixture writes campaigns 1, 2 and 7 and gives campaign 2 the members 3
// and 4, and the expected counts and codes follow from these rows. The card and the finder are
// opened as windows, whereas the label report is built directly on the connection and called step
// by step without printing.
class CampaignWindowsTest
    : public test::AreaWindowTest<CampaignWindowsTest, talvo::customers::RegisterCustomerWindows> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("customers_campaigns_ui")); }
    void SetUp() override
    {
        AreaWindowTest::SetUp();
        s_db->clearTables({QStringLiteral("CampanyasCab"), QStringLiteral("CampanyasLin")});
        // The gap before 7 is deliberate for the numbering check: the highest code plus one is 8,
        // while the first free code would be 3 and the number of campaigns plus one 4.
        for (int code : {1, 2, 7})
            test::writeCampaign(*s_db, code, QStringLiteral("Campaña %1").arg(code));
        for (int customer : {3, 4})
            test::writeCampaignMember(*s_db, {.campaign = 2, .cliente = customer});
    }
};

TEST_F(CampaignWindowsTest, CardShowsItsMembersAndNumbersANewCampaign)
{
    auto *card = open<TkvOT028>(QStringLiteral("TkvOT028"), 2);
    EXPECT_EQ(card->Header()->Codigo->AsInteger(), 2);
    ASSERT_NE(card->Members(), nullptr);
    EXPECT_EQ(card->Members()->Rules()->Members()->DataSet()->RecordCount(), 2);
    EXPECT_EQ(card->MemberCount()->Count(), 2);
    EXPECT_EQ(card->ModuleCaption(), QStringLiteral("Campaña "));
    for (const char *name : {"actExcluirTodos", "actVerFicha", "actCrearEMail", "actExportar", "actNuevaCampanya"})
        EXPECT_NE(card->findChild<QAction *>(QString::fromLatin1(name)), nullptr) << name;

    // The card moves to a new campaign, whose member list must be empty and not keep the two
    // members of campaign 2.
    card->findChild<QAction *>(QStringLiteral("actNuevaCampanya"))->trigger();
    EXPECT_EQ(card->Header()->Codigo->AsInteger(), 8);
    EXPECT_TRUE(card->Members()->Rules()->Members()->IsEmpty());
    // Drops the new campaign before the card is freed.
    card->CancelChanges();
    card->Free();
}

TEST_F(CampaignWindowsTest, FindWindowHandsBackTheChosenCampaign)
{
    auto *find = open<TkvOT028B>(QStringLiteral("TkvOT028B"));
    find->Link()->SetMode(QStringLiteral("LOOKUP"));
    find->BuildQuery();
    ASSERT_EQ(find->RunMaker()->QueryData()->RecordCount(), 3);
    // The last row is campaign 7, as the finder lists its rows by ascending code.
    find->RunMaker()->QueryData()->Last();
    find->RowChosen();
    // The answer may be a list or a single value. A value that is no list converts to an empty
    // one, and the default then supplies the value itself.
    EXPECT_EQ(find->Link()->ResultValue.toList().value(0, find->Link()->ResultValue).toInt(), 7);
    find->Free();
}

// "Copias" outside 1..100 prints one label a member, and says so.
TEST_F(CampaignWindowsTest, LabelCopiesStayWithinOneToAHundred)
{
    kvOT028E::TqrClientesEtiquetas labels(m_conn.get(), SessionContext());
    EXPECT_EQ(labels.DocumentTitle(), QStringLiteral("Etiquetas de Campaña"));
    // A number out of range falls back to 1 and is not cut to the nearest limit: 101 gives 1, not
    // 100. The limit 100 itself is accepted.
    for (const auto &[typed, copies] : {std::pair {0, 1}, {101, 1}, {3, 3}, {100, 100}}) {
        labels.Options().FindField(QStringLiteral("Copias"))->SetValue(typed);
        labels.DoReadOptions();
        EXPECT_EQ(labels.GetCopies(), copies) << typed;
        // The corrected number is written back to the option, so the user sees what will be
        // printed.
        EXPECT_EQ(labels.Options().FindField(QStringLiteral("Copias"))->GetValue().toInt(), copies);
    }
    // A member's first copy stands on the member and its customer.
    test::FxMasterCustomer customer;
    customer.code = 3;
    customer.name = QStringLiteral("Cliente Tres");
    test::writeCustomer(*s_db, customer);
    quint16 copies = 1;
    // Starts as true, so the call has to clear it for a member that can be printed.
    bool skip = true;
    // The key holds the campaign and then the customer; the 1 after it is the number of the copy.
    labels.PrepareRecord(QVariantList {2, 3}, 1, copies, skip);
    EXPECT_FALSE(skip);
    EXPECT_EQ(labels.Clientes->Nombre->AsString(), QStringLiteral("Cliente Tres"));
    // Customer 99 is not a member of campaign 2, so the record is skipped. The flag was false
    // after the call before and must be set anew.
    labels.PrepareRecord(QVariantList {2, 99}, 1, copies, skip);
    EXPECT_TRUE(skip);
}

} // namespace
} // namespace talvo::customers
