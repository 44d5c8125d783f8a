// The container billing windows offscreen: the storage invoicing, its
// settings and the notes' list open with their captions; the inspections,
// irregularities and billing lines opened alone show the rows of the
// container their key names, and the card docks them; a billing line typed
// by hand takes its product's name and price from the catalogue and its
// amount from quantity and price.
#include "customs/dmGDA.h"
#include "customs/ui/CustomsArea.h"
#include "customs/ui/kvGD031I.h"
#include "customs/ui/kvGD041.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/core/Currency.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/ContainerBuilders.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo::customs {
namespace {

// RegisterArea is passed as a template argument, so the base can register the customs windows that
// the tests then open by name.
class ContainerBillingWindowsTest : public test::AreaWindowTest<ContainerBillingWindowsTest, RegisterArea> {
protected:
    using Base = test::AreaWindowTest<ContainerBillingWindowsTest, RegisterArea>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("customs_container_billing_windows")); }
    void SetUp() override
    {
        Base::SetUp();
        test::clearContainers(*s_db);
        s_db->clearTables({QStringLiteral("_ModulesUser")});
        test::writeCustomer(*s_db, {.code = 7, .name = QStringLiteral("Importadora Sur")});
        test::writeContainerTariff(*s_db, QStringLiteral("T1"), QStringLiteral("General"));
        // The tests rely on how the rows are spread: container 1 has two billing lines and an
        // invoiced inspection but no irregularity, container 2 has one billing line and one
        // irregularity.
        for (int number : {1, 2})
            test::writeContainer(*s_db, {.number = number});
        test::writeContainerBilling(*s_db, {.number = 1, .line = 1});
        test::writeContainerBilling(*s_db, {.number = 1, .line = 2, .amount = QStringLiteral("0")});
        test::writeContainerBilling(*s_db, {.number = 2, .line = 1});
        test::writeContainerInspection(*s_db, {.number = 1, .invoiced = 1});
        test::writeContainerIrregularity(*s_db, {.number = 2});
    }
};

TEST_F(ContainerBillingWindowsTest, StorageInvoicingWindowsOpen)
{
    const struct {
        const char *name, *caption;
    } windows[] = {
        {"TkvGD041", "Facturar Almacenaje"},
        {"TkvGD041P", "Parámetros"},
        {"TkvGD041A", "Albaranes Generados"},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(w.name);
        auto *form = open<TfwModuleForm>(QString::fromLatin1(w.name));
        ASSERT_NE(form, nullptr);
        // Compares just the start of the caption, so a window may add to it. The expected text is
        // read as UTF-8 because of the accent in Parámetros.
        EXPECT_TRUE(form->ModuleCaption().startsWith(QString::fromUtf8(w.caption)))
            << form->ModuleCaption().toStdString();
        // Each window is closed and the event handling left to settle before the next one opens,
        // so the windows do not overlap.
        form->CloseModule();
        test::settle();
    }
}

TEST_F(ContainerBillingWindowsTest, GridsShowTheirContainersRows)
{
    // The second argument is the key, here the container's number. Two rows are expected although
    // three billing lines are stored, as the third belongs to container 2.
    auto *lines = open<TkvGD031F>(QStringLiteral("TkvGD031F"), 1);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->Numero(), 1);
    EXPECT_EQ(lines->GetGridDataSet()->RecordCount(), 2);
    EXPECT_FALSE(lines->NothingPending());
    lines->CloseModule();

    auto *inspections = open<TkvGD031I>(QStringLiteral("TkvGD031I"), 1);
    ASSERT_NE(inspections, nullptr);
    // HasRows is checked along with AllInvoiced, so the second answer is known to rest on a real
    // inspection and not on an empty grid.
    EXPECT_TRUE(inspections->HasRows());
    EXPECT_TRUE(inspections->AllInvoiced());
    inspections->CloseModule();

    // Takes both containers, so a window that ignored its key and showed all irregularities would
    // fail on container 1.
    const struct {
        int number;
        bool rows;
    } irregularities[] = {{1, false}, {2, true}};
    for (const auto &c : irregularities) {
        auto *w = open<TkvGD031N>(QStringLiteral("TkvGD031N"), c.number);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->HasRows(), c.rows) << c.number;
        w->CloseModule();
    }
    test::settle();

    // The card is opened through the general form type; the test asks that it opens and is visible
    // with container 1's rows present.
    auto *card = open<TfwModuleForm>(QStringLiteral("TkvGD031"), 1);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
    card->CloseModule();
    test::settle();
}

TEST_F(ContainerBillingWindowsTest, HandLineTakesTheProductsNameAndPrice)
{
    test::writeProduct(*s_db,
        {.code = QStringLiteral("SERV1"),
            .name = QStringLiteral("Desconsolidado"),
            .salesPrice = QStringLiteral("2.5")});
    auto *w = open<TkvGD031F>(QStringLiteral("TkvGD031F"), 2);
    ASSERT_NE(w, nullptr);
    dataset::DataSet *ds = w->GetGridDataSet();
    ds->Append();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Linea"))->AsInteger(), 2);
    // An unknown product is refused when the field is set, not at Post, and the row stays open for
    // the valid code that follows.
    EXPECT_ANY_THROW(ds->FieldByName(QStringLiteral("Producto"))->setAsString(QStringLiteral("NOEXISTE")));
    ds->FieldByName(QStringLiteral("Producto"))->setAsString(QStringLiteral("SERV1"));
    // Name and price are filled in by setting the product, before the row is posted.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Descripcion"))->AsString(), QStringLiteral("Desconsolidado"));
    EXPECT_DOUBLE_EQ(ds->FieldByName(QStringLiteral("Precio"))->AsFloat(), 2.5);
    // The amount follows from the quantity without a further call: 3 at 2.5 gives 7.5. It is
    // compared as Currency, so the check is exact.
    ds->FieldByName(QStringLiteral("Cantidad"))->setAsFloat(3);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Importe"))->AsCurrency(), Currency::parse(QStringLiteral("7.5")));
    ds->Post();
    // Reads the table itself and not the grid: the line written in SetUp and the posted one make
    // two.
    EXPECT_EQ(test::containerBillingRows(*s_db, 2).size(), 2);
    w->CloseModule();
    test::settle();
}

} // namespace
} // namespace talvo::customs
