// The common build of the customer child windows, on a contacts window of
// the test's own: a shared or own customer, the child rows following it,
// the customer saved before its first child row, and the price right.
#include "customers/ui/CustomerSubForm.h"
#include "framework/data/fwDB.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/SessionState.h"
#include "tests/customers/ui/CustomerWindowTest.h"
#include "tests/support/CustomerChildBuilders.h"

namespace talvo {
namespace {

// Carries a test's choice to the window. The window is created from its class name, so the choice
// cannot be passed to its constructor. It is read once, while the window is being created, and
// must therefore be set before open().
struct SubFormFixtureSetup {
    bool priceRight = false;
};
// Shared by all the tests of the suite, so SetUp puts it back to its defaults before each one.
SubFormFixtureSetup g_subFormSetup;

class TkvFxCustomerContacts : public TkvCustomerSubForm {
public:
    using TkvCustomerSubForm::TkvCustomerSubForm;

protected:
    void mfOnCreate() override
    {
        // The common build runs first, and the child rows are then added to the window it has
        // prepared.
        TkvCustomerSubForm::mfOnCreate();
        CreateChild<TdcClientesContactos>(
            QStringLiteral("Contactos"), {.order = QStringLiteral("Nombre"), .priceRight = g_subFormSetup.priceRight});
    }
};

// Returns the names in the data set's own order, so callers check the sorting too. It walks the
// real cursor and leaves it at the end.
QStringList gridNames(dataset::DataSet *ds)
{
    QStringList names;
    for (ds->First(); !ds->Eof(); ds->Next())
        names << ds->FieldByName(QStringLiteral("Nombre"))->AsString();
    return names;
}

class CustomerSubFormTest : public test::CustomerWindowTest<CustomerSubFormTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("customers_subform_ui"));
        // open() finds the window by this name, so the class is registered once, before any test
        // runs.
        RegisterModuleClass<TkvFxCustomerContacts>(QStringLiteral("TkvFxCustomerContacts"));
    }
    void SetUp() override
    {
        test::CustomerWindowTest<CustomerSubFormTest>::SetUp();
        g_subFormSetup = {};
        for (int code : {1, 2}) {
            test::FxMasterCustomer customer;
            customer.code = code;
            customer.name = QStringLiteral("Cliente %1").arg(code);
            test::writeCustomer(*s_db, customer);
        }
        // Zoe is written before Ana so that the order by Nombre can be told from the order of
        // entry.
        test::writeCustomerContact(*s_db, {.customer = 1, .name = QStringLiteral("Zoe")});
        test::writeCustomerContact(*s_db, {.customer = 1, .name = QStringLiteral("Ana")});
        test::writeCustomerContact(*s_db, {.customer = 2, .name = QStringLiteral("Luis")});
    }
};

TEST_F(CustomerSubFormTest, OwnCustomerByKeyAndNavigation)
{
    // The key comes here as a list of one value, and as a plain number in the other tests. Both
    // forms must select the customer. With no customer component passed in, the window makes its
    // own.
    auto *w = open<TkvFxCustomerContacts>(QStringLiteral("TkvFxCustomerContacts"), QVariantList {1});
    EXPECT_FALSE(w->SharedMaster());
    EXPECT_EQ(w->MainDataSet(), w->Customers()->DataSet());
    EXPECT_EQ(gridNames(w->Child()->DataSet()), (QStringList {"Ana", "Zoe"}));
    // Moving the customer must bring its contacts along: the child rows go from Ana and Zoe to
    // Luis without the test touching the child.
    w->GoToRecord(2);
    test::settle();
    EXPECT_EQ(w->Customers()->Codigo->AsInteger(), 2);
    EXPECT_EQ(gridNames(w->Child()->DataSet()), QStringList {"Luis"});
    w->Free();
}

TEST_F(CustomerSubFormTest, UnsavedNewCustomerIsSavedBeforeItsFirstChildRow)
{
    // Created without an owner, so it is the test that deletes it at the end.
    auto *customers
        = TfwDataComponent::Create<TdcClientes>(nullptr, QStringLiteral("Clientes"), m_conn.get(), SessionContext());
    customers->SelectByPK(1);
    auto *w = open<TkvFxCustomerContacts>(QStringLiteral("TkvFxCustomerContacts"), 1, customers);
    EXPECT_TRUE(w->SharedMaster());
    EXPECT_EQ(w->Customers(), customers);

    dataset::DataSet *master = customers->DataSet();
    // The new customer is left in the middle of its edit, with its fields set but nothing posted.
    master->Append();
    customers->Codigo->setValue(20);
    customers->Nombre->setValue(QStringLiteral("Nuevo"));
    customers->DataSet()->FieldByName(QStringLiteral("FormaPago"))->setValue(QStringLiteral("CONTADO"));
    test::settle();
    // Without this check the later one would prove little: customer 20 must be missing now for its
    // row to be the work of the child's Append.
    ASSERT_FALSE(test::customerExists(*s_db, 20));

    dataset::DataSet *contacts = w->Child()->DataSet();
    // Append alone must post the customer, before the contact itself has been posted, so that no
    // contact is stored for a customer that is not there.
    contacts->Append();
    EXPECT_EQ(master->State(), dataset::DataSetState::Browse);
    EXPECT_TRUE(test::customerExists(*s_db, 20));
    contacts->FieldByName(QStringLiteral("Nombre"))->setValue(QStringLiteral("Primera"));
    contacts->Post();
    // The test sets only the name. The number 1 is given on saving, and it starts anew for
    // customer 20 although other customers already have contacts.
    EXPECT_EQ(test::readCustomerContacts(*s_db, 20), QStringList {"1|Primera"});
    w->Free();
    test::settle();
    // The window works on this component, so it is freed and settled first.
    delete customers;
}

TEST_F(CustomerSubFormTest, PriceRightMakesTheWindowReadOnly)
{
    // Mode 1 needs both conditions: a window that asks for the price right and a user without it.
    // The last case has such a user too, but its window does not ask, so it stays at 0.
    const struct {
        bool priceRight, mayChangePrices;
        int mode;
    } cases[] = {{true, false, 1}, {true, true, 0}, {false, false, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.priceRight << c.mayChangePrices);
        g_subFormSetup.priceRight = c.priceRight;
        // The rights are copied, changed and set back whole, which keeps the user's other rights
        // as they were.
        UserSessionRights rights = State().UserRights();
        rights.mayChangePrices = c.mayChangePrices;
        State().SetUserRights(rights);
        auto *w = open<TkvFxCustomerContacts>(QStringLiteral("TkvFxCustomerContacts"), 1);
        EXPECT_EQ(w->EditMode(), c.mode);
        EXPECT_EQ(w->GridMode(), c.mode);
        w->Free();
        test::settle();
    }
}

} // namespace
} // namespace talvo
