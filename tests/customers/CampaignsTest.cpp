// Campaigns on PostgreSQL: the new code, members typed in the list, the
// header's stamp, excluding every member, the mail's blind copies and the
// export against its golden file.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "customers/Campaigns.h"
#include "customers/dmCRM.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwExecut.h"
#include "framework/util/fwTxtFil.h"
#include "platform/core/FormatSettings.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CRMBuilders.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo::customers {
namespace {

// Stands in for the desktop so that no mail program starts: a launch is only recorded, with the
// program and its arguments at the same index of the two lists, and reported as successful.
class CampaignDesktop final : public TfwDesktop {
public:
    bool StartDetached(const QString &program, const QStringList &arguments) override
    {
        programs << program;
        argumentLists << arguments;
        return true;
    }
    QStringList programs;
    QList<QStringList> argumentLists;
};

class CampaignsTest : public test::DataConnectionTest<CampaignsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("customers_campaigns")); }
    void SetUp() override
    {
        test::DataConnectionTest<CampaignsTest>::SetUp();
        setFormatSettings(FormatSettings::spanish());
        test::writeCompany(*s_db, test::FxMasterCompany());
        // The database is opened once for the suite and the tests reuse campaign 1, so both
        // campaign tables are emptied before each test.
        s_db->clearTables({QStringLiteral("CampanyasCab"), QStringLiteral("CampanyasLin")});
        // SetDesktop hands back the desktop it replaces. TearDown has to put it back, because
        // `desktop` is a member and ends with the fixture.
        m_previousDesktop = SetDesktop(&desktop);
    }
    void TearDown() override
    {
        SetDesktop(m_previousDesktop);
        test::DataConnectionTest<CampaignsTest>::TearDown();
    }
    // The header on campaign 1 and its member list.
    TCampaignMembers *list()
    {
        auto *header = create<TdcCampanyasCab>(QStringLiteral("CampanyasCab"));
        auto *members = create<TdcCampanyasLin>(QStringLiteral("CampanyasLin"));
        auto *m = new TCampaignMembers(m_owner.get(), members, header, 1);
        // WindowAsk sends the questions to the message boxes, where `boxes` answers them from its
        // script.
        m->Ask = WindowAsk();
        // The header is selected last, once the member list hangs on it; the tests then find the
        // members of campaign 1 without a select of their own. The campaign must therefore be
        // written before list() is called.
        header->SelectByPKInCompany(1, 1);
        return m;
    }

    // Replies queued with answer() are used up one per question; texts() keeps the questions in
    // the order they came.
    TfwScriptedMessages boxes;
    CampaignDesktop desktop;
    TfwDesktop *m_previousDesktop = nullptr;
};

TEST_F(CampaignsTest, NewCampaignTakesTheLastCodePlusOne)
{
    auto *numbering = create<TdcCampanyasCab>(QStringLiteral("Numeracion"));
    // With no campaign in the table the numbering starts at 1.
    EXPECT_EQ(NextCampaignCode(*numbering), 1);
    // Codes 2 and 7 leave gaps at 1 and 3 to 6. The gaps are not filled: the next code is 7 + 1 =
    // 8.
    for (int code : {2, 7})
        test::writeCampaign(*s_db, code, QStringLiteral("C"));
    EXPECT_EQ(NextCampaignCode(*numbering), 8);
    // Code 1 is now the latest row written but not the highest, so the answer must stay 8.
    test::writeCampaign(*s_db, 1, QStringLiteral("C"));
    EXPECT_EQ(NextCampaignCode(*numbering), 8);
}

// A typed member takes the customer's data and stamps the header; the same
// customer again is refused with the list's text; an unknown code stays bare.
TEST_F(CampaignsTest, TypedMembersAreCopiedRefusedTwiceAndStampTheHeader)
{
    test::writeCampaign(*s_db, 1, QStringLiteral("Primavera"));
    test::FxMasterCustomer customer;
    customer.code = 5;
    customer.name = QStringLiteral("Cliente Cinco");
    customer.salesman = QStringLiteral("V1");
    test::writeCustomer(*s_db, customer);
    TCampaignMembers *m = list();
    TdcCampanyasLin *members = m->Members();
    EXPECT_TRUE(members->IsEmpty());

    members->Append();
    members->Cliente->setAsInteger(5);
    members->Post();
    // The row reads campaign 1, customer 5, the copied name, an empty value and the copied
    // salesman.
    EXPECT_EQ(test::readCampaignMembers(*s_db), QStringList {QStringLiteral("1|5|Cliente Cinco||V1")});
    // 2024-01-02 10:00 is the stamp a campaign has when writeCampaign stores it, so a different
    // text is enough to show that Post stamped the header.
    EXPECT_NE(test::readCampaigns(*s_db).value(0), QStringLiteral("1|2024-01-02 10:00"));
    EXPECT_EQ(members->Cliente->AsInteger(), 5); // the list was not selected again meanwhile

    members->Append();
    try {
        // The refusal comes when the code is set, before any Post. The appended row stays open,
        // and the next code goes into that same row.
        members->Cliente->setAsInteger(5);
        ADD_FAILURE() << "a member twice";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("El cliente 5 ya esta incluido en esta campaña"));
    }
    // Customer 99 was never written: the code is accepted, and name and salesman stay empty, as in
    // "1|99|||".
    members->Cliente->setAsInteger(99);
    members->Post();
    EXPECT_EQ(test::readCampaignMembers(*s_db),
        (QStringList {QStringLiteral("1|5|Cliente Cinco||V1"), QStringLiteral("1|99|||")}));
}

TEST_F(CampaignsTest, ExcludeAllAsksThenLeavesNoMemberAndANewStamp)
{
    test::writeCampaign(*s_db, 1, QStringLiteral("Primavera"));
    for (int customer : {1, 2, 3})
        test::writeCampaignMember(*s_db, {.cliente = customer});
    TCampaignMembers *m = list();
    // One script serves both calls: the first gets No and must change nothing, the second gets
    // Yes.
    boxes.answer({TfwScriptedMessages::result(mrNo), TfwScriptedMessages::result(mrYes)});
    m->ExcludeAll();
    EXPECT_EQ(test::readCampaignMembers(*s_db).size(), 3);
    // A refused exclusion must leave the header's stamp alone too, not only the three members.
    EXPECT_EQ(test::readCampaigns(*s_db), QStringList {QStringLiteral("1|2024-01-02 10:00")});
    m->ExcludeAll();
    EXPECT_EQ(boxes.texts().value(0),
        QStringLiteral("¿Confirma que desea excluir todos los Clientes/Prospectos de esta Campaña?"));
    EXPECT_TRUE(test::readCampaignMembers(*s_db).isEmpty());
    EXPECT_NE(test::readCampaigns(*s_db).value(0), QStringLiteral("1|2024-01-02 10:00"));
    // The open dataset has to be empty as well, with no new select by the test, or the list would
    // still show the excluded members.
    EXPECT_TRUE(m->Members()->IsEmpty());
}

TEST_F(CampaignsTest, MailHasTheDescriptionAndEveryAddressAsBlindCopy)
{
    test::writeCampaign(*s_db, 1, QStringLiteral("Ofertas de primavera"));
    // Only the second address is filled, with blanks around it: it is still used, and trimmed.
    test::writeCampaignMember(*s_db, {.cliente = 1, .email2 = QStringLiteral(" solo2@x.es ")});
    test::writeCampaignMember(
        *s_db, {.cliente = 2, .email1 = QStringLiteral("a@y.es"), .email2 = QStringLiteral("b@y.es")});
    // An address of blanks alone counts as none, so customer 3 adds no --bcc.
    test::writeCampaignMember(*s_db, {.cliente = 3, .email1 = QStringLiteral("  ")});
    TCampaignMembers *m = list();
    boxes.answer({TfwScriptedMessages::result(mrNo), TfwScriptedMessages::result(mrYes)});
    m->CreateEMail();
    EXPECT_TRUE(desktop.programs.isEmpty());
    m->CreateEMail();
    EXPECT_EQ(boxes.texts().value(0), QStringLiteral("¿Confirma la creación de los \"Email\"?"));
    ASSERT_EQ(desktop.argumentLists.size(), 1);
    // Each address has its own --bcc, by customer and then first address before second. The
    // description is the body, and the closing "mailto:" names no recipient, so the members do not
    // see one another's addresses.
    EXPECT_EQ(desktop.argumentLists[0],
        (QStringList {QStringLiteral("--utf8"), QStringLiteral("--bcc"), QStringLiteral("solo2@x.es"),
            QStringLiteral("--bcc"), QStringLiteral("a@y.es"), QStringLiteral("--bcc"), QStringLiteral("b@y.es"),
            QStringLiteral("--body"), QStringLiteral("Ofertas de primavera"), QStringLiteral("mailto:")}));
}

// Three members, three lines of 19 tab-ended columns, no title line, in the
// ANSI code page with CR LF.
TEST_F(CampaignsTest, ExportEqualsTheGoldenFile)
{
    test::writeCampaign(*s_db, 1, QStringLiteral("Primavera"));
    // The ñ and á take one byte each in the ANSI code page but two in UTF-8, so a wrong encoding
    // changes the bytes compared below.
    test::writeCampaignMember(*s_db,
        {.cliente = -3,
            .nombre = QStringLiteral("Peña Ibáñez"),
            .poblacion = QStringLiteral("Logroño"),
            .email1 = QStringLiteral("p@x.es")});
    test::writeCampaignMember(
        *s_db, {.cliente = 2, .nombre = QStringLiteral("Dos"), .comentario = QStringLiteral("Llamar")});
    test::writeCampaignMember(*s_db, {.cliente = 10, .nombre = QStringLiteral("Diez")});
    TCampaignMembers *m = list();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("campanya.xls"));
    WriteCampaignExport(path, *m->Members());
    QFile written(path);
    // Opened without QIODevice::Text, as is the golden file, so that CR LF is compared byte by
    // byte and not turned into LF.
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // TALVO_SOURCE_DIR must hold the root of the source tree. When it is unset the path starts at
    // /tests and the ASSERT on opening the golden file stops the test.
    QFile golden(
        qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/tests/customers/data/campaign-export.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), golden.readAll());
}

} // namespace
} // namespace talvo::customers
