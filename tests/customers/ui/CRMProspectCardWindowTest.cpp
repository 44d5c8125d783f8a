// The prospect card offscreen at 1280x800: the customer card in prospect
// mode with its activity list, and the conversion from its menu.
#include <QAction>
#include <QMenu>

#include "customers/ui/CustomerWindows.h"
#include "customers/ui/kvCRM001.h"
#include "customers/ui/kvCRM002.h"
#include "framework/data/fwFields.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/CustomerCardBuilders.h"
#include "tests/support/CustomerChildBuilders.h"

namespace talvo::customers {
namespace {

// Opens the customer card on a prospect and checks its prospect mode, the embedded activity list
// and the conversion into a customer. A negative code marks the prospect: the fixture writes one
// as -3 and sets the customer counter to 10, so 11 is the next code. The conversion asks for that
// code in a message box, which the test answers through the scripted messages. The current day
// comes from a replaced service, set in SetUp and replaced again in TearDown.
class CRMProspectCardWindowTest
    : public test::AreaWindowTest<CRMProspectCardWindowTest, talvo::customers::RegisterCustomerWindows> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("customers_prospect_ui")); }
    void SetUp() override
    {
        AreaWindowTest::SetUp();
        // A fixed day keeps the tests independent of the date they run on. The replacement reaches
        // beyond this fixture, so TearDown must deal with it again.
        MasterDataServices::Replace(
            &TMasterDataServices::customerToday, [] { return QDate(2024, 6, 10); }, "customerToday");
        test::deleteCustomers(*s_db);
        test::FxMasterCustomer prospect;
        prospect.code = -3;
        prospect.name = QStringLiteral("Prospecto Nuevo");
        prospect.nif = QStringLiteral("B12345674");
        test::writeCustomer(*s_db, prospect);
        // The counter holds the last code used, not the next one.
        test::writeCustomerCounter(*s_db, QStringLiteral("10"));
    }
    void TearDown() override
    {
        MasterDataServices::Replace(&TMasterDataServices::customerToday, {}, "customerToday");
        AreaWindowTest::TearDown();
    }
};

TEST_F(CRMProspectCardWindowTest, ProspectModeMenusAndTheEmbeddedActivityList)
{
    auto *card = open<TkvCRM001>(QStringLiteral("TkvCRM001"), -3);
    TdcClientes *k = card->Customers();
    EXPECT_EQ(card->ModuleCaption(), QStringLiteral("Prospecto / Cliente"));
    EXPECT_TRUE(k->ProspectMode());
    EXPECT_EQ(k->Codigo->DisplayLabel(), QStringLiteral("Código Prospecto"));
    EXPECT_EQ(k->Codigo->AsInteger(), -3);
    // Checked first because the next line reads through the pointer.
    ASSERT_NE(FieldAnnexOf(k->LimiteCredito), nullptr);
    // In prospect mode the credit limit can never be edited, whatever state the record is in.
    EXPECT_EQ(FieldAnnexOf(k->LimiteCredito)->EditRestriction, TfwEditRestriction::Never);
    // Actions are found by object name, so renaming one makes the lookup return null and the test
    // stop at the assertions.
    auto *convert = card->findChild<QAction *>(QStringLiteral("actConvertirCliente"));
    auto *activity = card->findChild<QAction *>(QStringLiteral("actNuevaActividad"));
    ASSERT_NE(convert, nullptr);
    ASSERT_NE(activity, nullptr);
    EXPECT_EQ(convert->text(), QStringLiteral("Convertir en Cliente"));
    EXPECT_TRUE(convert->shortcut().isEmpty());
    EXPECT_EQ(activity->text(), QStringLiteral("Nueva"));
    EXPECT_EQ(activity->shortcut(), QKeySequence(QStringLiteral("Alt+F6")));
    // The default layout embeds the prospect's activity list on the card's row.
    auto *list = qobject_cast<TkvCRM002Base *>(card->FindDockModule(QStringLiteral("TkvCRM002")));
    ASSERT_NE(list, nullptr);
    // The list works on the very dataset of the card and not on a second one, so both stand on the
    // same prospect.
    EXPECT_EQ(list->Master(), k);
    EXPECT_TRUE(list->SharedMaster());
    card->Free();
}

// The menu's conversion asks for the code and leaves the card on the new
// customer; a second one only says it is a customer already.
TEST_F(CRMProspectCardWindowTest, ConvertFromTheMenuShowsTheNewCustomer)
{
    auto *card = open<TkvCRM001>(QStringLiteral("TkvCRM001"), -3);
    // The answer has to be queued before the action runs, since the question comes up while the
    // trigger is being handled.
    boxes.answer(TfwScriptedMessages::text(QStringLiteral("11")));
    card->findChild<QAction *>(QStringLiteral("actConvertirCliente"))->trigger();
    test::settle();
    EXPECT_EQ(card->Customers()->Codigo->AsInteger(), 11);
    // The conversion leaves no prospect behind: -3 is gone once 11 exists, and the counter has
    // moved from 10 to 11.
    EXPECT_FALSE(test::customerExists(*s_db, -3));
    EXPECT_EQ(test::customerCounterLastUsed(*s_db), QStringLiteral("11"));

    // No answer is queued this time. The counter staying at 11 shows that the second attempt used
    // up no code.
    card->findChild<QAction *>(QStringLiteral("actConvertirCliente"))->trigger();
    test::settle();
    EXPECT_TRUE(boxes.texts().contains(QStringLiteral("Esta ficha ya es un cliente")))
        << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(test::customerCounterLastUsed(*s_db), QStringLiteral("11"));
    card->Free();
}

} // namespace
} // namespace talvo::customers
