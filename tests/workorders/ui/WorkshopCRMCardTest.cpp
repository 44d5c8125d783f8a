// The CRM activity card names a workshop file through the seam the workshop
// installs: the file's warnings are put through the program's boxes, and a
// file the user goes on with is copied onto the activity.
#include <gtest/gtest.h>

#include "customers/CRMActivityCard.h"
#include "customers/CustomersServices.h"
#include "customers/dmCRM.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/AreaServiceScope.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/WorkshopBuilders.h"
#include "workorders/WorkshopSeams.h"

namespace talvo::workorders {
namespace {

// Assigns a workshop file's key to a new CRM activity, then checks either the fields copied from
// the file or the prompts recorded on the way. The suite setup stores two files once, and each
// test calls openCard, which installs the seams, builds the data set and card, and leaves a record
// being appended. The check runs inside the assignment to Expediente, so a test queues its answers
// before assigning. Each test ends by cancelling its record.
class WorkshopCRMCardTest : public test::DataConnectionTest<WorkshopCRMCardTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("workshop_crm_card"));
        test::writeCompany(*s_db, test::FxMasterCompany {.parameters = {QStringLiteral("OTTipo=1")}});
        test::writeWorkshopFile(*s_db,
            {.id = QStringLiteral("V-1"),
                .description = QStringLiteral("Furgoneta"),
                .registration = QStringLiteral("1234ABC"),
                .brand = QStringLiteral("SEAT"),
                .model = QStringLiteral("Ibiza"),
                .salePrice = QStringLiteral("9500")});
        // One file carries three separate conditions, a block, a status and a notice, so it serves
        // both the refusal and the full run of three questions.
        test::writeWorkshopFile(*s_db,
            {.id = QStringLiteral("V-2"), .blocked = 1, .status = 1, .notice = QStringLiteral("Pendiente de pago")});
    }
    void SetUp() override
    {
        test::DataConnectionTest<WorkshopCRMCardTest>::SetUp();
        ReloadCompanySettings(m_conn.get());
    }
    void TearDown() override
    {
        test::DataConnectionTest<WorkshopCRMCardTest>::TearDown();
        // The settings are not tied to the fixture's connection, so they are cleared here to keep
        // this company's parameters from reaching later tests.
        ClearCompanySettings();
    }
    // The card on a new activity, the seam installed as the program does
    // with the user's right.
    void openCard(bool right)
    {
        // The connection is looked up through the fixture at each call, so the installed seams
        // must not be used once the fixture is gone.
        InstallWorkshopSeams({.connection = [this] { return m_conn.get(); },
            .context = [] { return TfwContext {.Company = 1}; },
            .ask = WindowAsk(),
            .restrictedAreaRight = [right] { return right; }});
        activities = create<TdcCRMActividades>(QStringLiteral("CRMActividades"));
        TCRMActivityContext context;
        // The same right goes to the seams and to the activity context, so the two cannot disagree
        // within a test.
        context.restrictedAreaAccess = right;
        context.today = QDate(2026, 3, 17);
        context.ask = WindowAsk();
        auto *card = new TCRMActivityCard(m_owner.get(), activities, context);
        // The card is attached before the data set opens, so it is already in place when the new
        // record starts.
        card->Attach();
        activities->OpenAndAppend();
    }

    // As members, both scopes are in place before openCard installs the seams and last until the
    // fixture is destroyed.
    test::AreaServiceScope<TCustomersServices, std::shared_ptr<ICRMWorkOrderFiles>> m_files {
        &TCustomersServices::crmWorkOrderFiles, nullptr};
    test::AreaServiceScope<TCustomersServices, QHash<QString, TCRMListMasterFactory>> m_masters {
        &TCustomersServices::crmListMasters, QHash<QString, TCRMListMasterFactory>()};
    TdcCRMActividades *activities = nullptr;
    TfwScriptedMessages messages;
};

TEST_F(WorkshopCRMCardTest, AFileTheUserGoesOnWithIsCopied)
{
    openCard(false);
    activities->Expediente->setAsString(QStringLiteral("V-1"));
    // Yes/no questions and option lists are recorded separately, so both must be empty to show
    // that nothing was asked.
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_TRUE(messages.optionRequests.isEmpty());
    EXPECT_EQ(activities->ExpedienteDescripcion->AsString(), QStringLiteral("Furgoneta"));
    EXPECT_EQ(activities->ExpedienteMatricula->AsString(), QStringLiteral("1234ABC"));
    EXPECT_EQ(activities->ExpedienteMarca->AsString(), QStringLiteral("SEAT"));
    EXPECT_EQ(activities->ExpedienteModelo->AsString(), QStringLiteral("Ibiza"));
    EXPECT_EQ(activities->Precio->AsCurrency(), Currency::fromInt(9500));
    activities->Cancel();
}

// Blocked without the restricted-areas right: "Continuar" is there but
// cannot be chosen, "Cancelar" is preselected; the file is not taken.
TEST_F(WorkshopCRMCardTest, ABlockedFileOffersOnlyCancelWithoutTheRight)
{
    openCard(false);
    // Index 1 is "Continuar": even with that answer queued, the assignment aborts.
    messages.answer(TfwScriptedMessages::option(1));
    EXPECT_THROW(activities->Expediente->setAsString(QStringLiteral("V-2")), EAbort);
    ASSERT_EQ(messages.optionRequests.size(), 1);
    const TfwOptionsRequest &blocked = messages.optionRequests.first();
    EXPECT_EQ(blocked.message, QStringLiteral("Vehículo Bloqueada/o: V-2"));
    EXPECT_EQ(blocked.caption, QStringLiteral("Vehículo"));
    EXPECT_EQ(blocked.optionIndex, 0);
    ASSERT_EQ(blocked.options.size(), 2);
    EXPECT_EQ(blocked.options.at(0), QStringLiteral("Cancelar"));
    EXPECT_EQ(blocked.options.at(1), QStringLiteral("!Continuar")) << "shown disabled";
    // The abort leaves no trace of V-2 in the field, which was empty before.
    EXPECT_TRUE(activities->Expediente->IsNull());
    activities->Cancel();
}

// With the right, going on at each step asks three times and takes the file.
TEST_F(WorkshopCRMCardTest, ABlockedFileOnLeaveWithANoticeAsksThreeTimes)
{
    openCard(true);
    // The answers follow the order of the questions: the block, the leave status, then the notice.
    messages.answer(
        {TfwScriptedMessages::option(1), TfwScriptedMessages::result(mrYes), TfwScriptedMessages::option(1)});
    activities->Expediente->setAsString(QStringLiteral("V-2"));
    EXPECT_EQ(messages.optionRequests.size(), 2);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages.first().text, QStringLiteral("Vehículo esta de Baja\r\n\r\n¿Desea Continuar?"));
    EXPECT_EQ(messages.messages.first().caption, QStringLiteral("V-2"));
    EXPECT_EQ(messages.messages.first().defaultButton, 2) << "No by default";
    // Index 0 holds the block question, and the yes/no one between them went to the other list, so
    // the notice is at 1.
    EXPECT_EQ(messages.optionRequests.at(1).message, QStringLiteral("Pendiente de pago"));
    EXPECT_EQ(messages.optionRequests.at(1).caption, QStringLiteral("Aviso para V-2"));
    EXPECT_EQ(activities->Expediente->AsString(), QStringLiteral("V-2"));
    // A skipped question would leave its answer in the queue.
    EXPECT_EQ(messages.pendingAnswers(), 0);
    activities->Cancel();
}

} // namespace
} // namespace talvo::workorders
