// The campaign's member selection on PostgreSQL: which customers the fixed
// conditions list, and adding or removing the selected ones.
#include <gtest/gtest.h>

#include "customers/CampaignSelection.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CRMBuilders.h"
#include "tests/support/CustomerCardBuilders.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo::customers {
namespace {

// Each test starts from the same seven customers and one campaign. The customers differ in one
// condition each, so a wrong list points to the condition that failed.
class CampaignSelectionTest : public test::DataConnectionTest<CampaignSelectionTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("customers_campaign_selection")); }
    void SetUp() override
    {
        test::DataConnectionTest<CampaignSelectionTest>::SetUp();
        test::writeCompany(*s_db, test::FxMasterCompany());
        // Customers, files, orders and campaigns are emptied before each test, because the lists
        // are compared in full and a row left over would show up in them.
        test::deleteCustomers(*s_db);
        s_db->clearTables({QStringLiteral("CampanyasCab"), QStringLiteral("CampanyasLin"),
            QStringLiteral("OTExpedientes"), QStringLiteral("OTOrdenCab")});
        // Customer 2 is the inactive one, with status 1. The negative code goes through the same
        // conditions as the others.
        const struct {
            int code;
            int status;
        } customers[] = {{1, 0}, {2, 1}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {-7, 0}};
        for (const auto &c : customers) {
            test::FxMasterCustomer customer;
            customer.code = c.code;
            customer.name = QStringLiteral("Cliente %1").arg(c.code);
            customer.status = c.status;
            test::writeCustomer(*s_db, customer);
        }
        test::writeWorkOrderFile(*s_db, QStringLiteral("E3"), 3, 1); // its only file is inactive
        test::writeWorkOrder(*s_db, 0, QStringLiteral("C4"), 4); // only an appointment
        test::writeWorkOrder(*s_db, 1, QStringLiteral("P4"), 4); // and an estimate
        // Two active files give customer 5 two rows when the vehicle column is asked for.
        test::writeWorkOrderFile(*s_db, QStringLiteral("V5A"), 5);
        test::writeWorkOrderFile(*s_db, QStringLiteral("V5B"), 5);
        // Unlike the two documents of customer 4, this one has type 2 and counts as a work order,
        // so customer 6 is listed.
        test::writeWorkOrder(*s_db, 2, QStringLiteral("OT6"), 6);
        test::writeCampaign(*s_db, 1, QStringLiteral("Primavera"));
    }
    // The codes the selection lists, with the vehicle column when asked.
    QStringList listed(bool withFile)
    {
        auto *customers = create<TdcClientes>(QStringLiteral("Clientes"));
        auto *files = create<TdcOTExpedientes>(QStringLiteral("OTExpedientes"));
        auto *orders = create<TdcOTOrdenCab>(QStringLiteral("OTOrdenCab"));
        // design holds the sources, columns and order a user would choose. BuildCampaignSelection
        // makes run from it, and run is the query that gets the connection and is read.
        TfwQueryMaker design(CurrentCompany, m_owner.get());
        TfwQueryMaker run(CurrentCompany, m_owner.get());
        for (TfwDataComponent *source : std::initializer_list<TfwDataComponent *> {customers, files, orders})
            design.Sources().Add(source, source->TableName());
        design.Cols().Add(QStringLiteral("Clientes"), QStringLiteral("Codigo"));
        if (withFile)
            design.Cols().Add(QStringLiteral("OTExpedientes"), QStringLiteral("ID"));
        design.Order().Add(QStringLiteral("Clientes"), QStringLiteral("Codigo"));
        if (withFile)
            design.Order().Add(QStringLiteral("OTExpedientes"), QStringLiteral("ID"));
        run.SetConnection(m_conn.get());
        BuildCampaignSelection(run, design, *customers);
        QStringList out;
        dataset::DataSet *rows = run.QueryData();
        for (rows->First(); !rows->Eof(); rows->Next()) {
            // The key is read at the current row, so it belongs to the same row as the file's ID.
            // A customer without a file gives an empty part after the bar, as in "1|".
            QVariant key;
            run.KeyCols().GetFieldValues(key);
            out << key.toString() + (withFile ? u'|' + rows->FieldByName(QStringLiteral("ID"))->AsString() : QString());
        }
        return out;
    }
};

TEST_F(CampaignSelectionTest, ListsActiveCustomersWithoutFilesOrWithAnActiveOneOrAWorkOrder)
{
    // Customer 2 is inactive, 3 has just an inactive file and 4 has no real work order, so these
    // drop out. Customer 5 comes once here, and twice below where the file tells its rows apart.
    EXPECT_EQ(listed(false),
        (QStringList {QStringLiteral("-7"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("6")}));
    EXPECT_EQ(listed(true),
        (QStringList {QStringLiteral("-7|"), QStringLiteral("1|"), QStringLiteral("5|V5A"), QStringLiteral("5|V5B"),
            QStringLiteral("6|")}));
}

TEST_F(CampaignSelectionTest, SelectedRowsAreAddedOnceAndRemovedWhenMembers)
{
    // Both vehicle rows of customer 5, and a customer no longer there.
    QList<int> steps;
    // Of four codes two are added: the second 5 is a duplicate and 99 does not exist, and neither
    // is an error. Progress counts the codes handled, not the members added, so it still runs to
    // 4.
    EXPECT_EQ(AddCampaignMembers(m_conn.get(), 1, 1, {5, 5, 1, 99}, [&](int done) { steps << done; }), 2);
    EXPECT_EQ(steps, (QList<int> {1, 2, 3, 4}));
    EXPECT_EQ(test::readCampaignMembers(*s_db),
        (QStringList {QStringLiteral("1|1|Cliente 1||"), QStringLiteral("1|5|Cliente 5||")}));
    // Adding members also has to change the campaign's own row, which must no longer show this
    // date and time.
    EXPECT_NE(test::readCampaigns(*s_db).value(0), QStringLiteral("1|2024-01-02 10:00"));
    // Already a member: nothing added, nothing said.
    EXPECT_EQ(AddCampaignMembers(m_conn.get(), 1, 1, {1}), 0);

    // Customer 6 is not a member, so it is passed over and the count is 1.
    EXPECT_EQ(RemoveCampaignMembers(m_conn.get(), 1, 1, {6, 5}), 1);
    EXPECT_EQ(test::readCampaignMembers(*s_db), QStringList {QStringLiteral("1|1|Cliente 1||")});
    EXPECT_EQ(
        ExcludeSelectedMembersQuestion(), QStringLiteral("¿Confirma que desea excluir estos clientes de la campaña?"));
}

} // namespace
} // namespace talvo::customers
