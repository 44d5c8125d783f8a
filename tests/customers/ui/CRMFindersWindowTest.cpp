// The CRM finders offscreen: activities with or without a known customer,
// a restricted salesman's own only, the pick of the activity card's Find;
// prospects beside customers.
#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "customers/dmCRM.h"
#include "customers/ui/kvCRM003.h"
#include "customers/ui/kvCRM004.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/customers/ui/CustomerWindowTest.h"
#include "tests/support/CRMBuilders.h"
#include "tests/support/CustomerListBuilders.h"
#include "tests/support/DeferredSteps.h"

namespace talvo {
namespace {

// Drives the CRM finder windows against a test database and compares the rows they list with the
// rows just written. The fixture empties the activities and customers before a test and writes
// customer 1 again, so a test knows what a finder can return. Activity rows are read back through
// crmNumbers, which walks the dataset to its end and sorts the numbers, so the finder's own row
// order plays no part. A missing or closed dataset gives an empty list.
QList<int> crmNumbers(dataset::DataSet *ds)
{
    QList<int> n;
    if (!ds || !ds->Active())
        return n;
    for (ds->First(); !ds->Eof(); ds->Next())
        n << ds->FieldByName(QStringLiteral("Numero"))->AsInteger();
    std::sort(n.begin(), n.end());
    return n;
}

class CRMFindersWindowTest : public test::CustomerWindowTest<CRMFindersWindowTest> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("customers_crm004_ui")); }
    void SetUp() override
    {
        test::CustomerWindowTest<CRMFindersWindowTest>::SetUp();
        // Customer 1 is the one customer left after this, so an activity for customer 99 points to
        // nobody.
        s_db->clearTables({QStringLiteral("CRMActividades"), QStringLiteral("Clientes")});
        test::forgetStoredViews(*s_db);
        test::writeNamedCustomer(*s_db, 1);
    }
    void restrictTo(const QString &salesman)
    {
        // The rights are copied, changed and set back whole, so the session's other rights stay as
        // they were.
        UserSessionRights rights = State().UserRights();
        rights.crmUser = salesman;
        rights.crmActivities = true;
        State().SetUserRights(rights);
    }
};

TEST_F(CRMFindersWindowTest, ActivitySearchListsUnknownCustomersAndOnlyTheOwnSalesman)
{
    const int known = test::writeCRMActivity(*s_db, {.cliente = 1});
    const int unknown = test::writeCRMActivity(*s_db, {.cliente = 99});
    const int none = test::writeCRMActivity(*s_db, {});
    const int other = test::writeCRMActivity(*s_db, {.vendedor = QStringLiteral("V2"), .cliente = 1});

    auto *w = open<TkvCRM004>(QStringLiteral("TkvCRM004"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("CRM - Buscar Actividades"));
    w->RunQuery();
    EXPECT_EQ(crmNumbers(w->RunMaker()->QueryData()), (QList<int> {known, unknown, none, other}));
    restrictTo(QStringLiteral("V1"));
    w->RunQuery();
    // V2's activity drops out, while those with customer 99 or with none stay. A join that demands
    // a customer record would lose both.
    EXPECT_EQ(crmNumbers(w->RunMaker()->QueryData()), (QList<int> {known, unknown, none}));
    w->Free();
}

TEST_F(CRMFindersWindowTest, CardsFindSelectsThePickedActivity)
{
    test::writeCRMActivity(*s_db, {.tipo = QStringLiteral("OFERTAR")});
    const int wanted = test::writeCRMActivity(*s_db, {.tipo = QStringLiteral("VENDER")});
    auto *card = open<TkvCRM003>(QStringLiteral("TkvCRM003"));
    const test::DeferredContext picking = test::NewDeferredContext();
    // The zero timer fires once an event loop runs, which happens inside Find, so it has to be
    // queued before that call. The context object ties the timer to this test.
    QTimer::singleShot(0, picking.get(), [wanted] {
        // Find creates its window itself, so the step has to look for it among the open top-level
        // widgets.
        for (QWidget *top : QApplication::topLevelWidgets())
            for (auto *find : top->findChildren<TkvCRM004 *>()) {
                find->RunQuery();
                dataset::DataSet *rows = find->RunMaker()->QueryData();
                if (!rows->Locate(QStringLiteral("Numero"), wanted))
                    find->CloseWithResult(mrCancel);
                else
                    find->RowChosen();
            }
    });
    card->Find();
    ASSERT_FALSE(card->Activities()->IsEmpty());
    // The wanted activity was written second, so a card that merely stood on the first row would
    // fail here.
    EXPECT_EQ(card->Activities()->Numero->AsInteger(), wanted);
    EXPECT_EQ(card->Activities()->Tipo->AsString(), QStringLiteral("VENDER"));
    card->Free();
}

TEST_F(CRMFindersWindowTest, ProspectFinderListsProspectsBesideCustomers)
{
    test::writeNamedCustomer(*s_db, -12);
    auto *w = open<TkvCRM010>(QStringLiteral("TkvCRM010"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("CRM - Buscar Prospectos / Clientes"));
    w->SearchEdit()->setText(QStringLiteral("*"));
    w->Search();
    QStringList codes;
    dataset::DataSet *ds = w->Result();
    ASSERT_TRUE(ds);
    for (ds->First(); !ds->Eof(); ds->Next())
        codes << ds->FieldByName(QStringLiteral("Codigo"))->AsString();
    codes.sort();
    // The codes are sorted as text: the minus sign comes before the digit, hence "-12" before "1".
    EXPECT_EQ(codes, (QStringList {QStringLiteral("-12"), QStringLiteral("1")}));
    w->Free();
}

} // namespace
} // namespace talvo
