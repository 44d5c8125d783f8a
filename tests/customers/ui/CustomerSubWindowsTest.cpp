// The customer card's sub-windows offscreen: the notes memo, the contact
// choice, links attached from a file, the price picker of the delivery
// notes, the price right of the price windows and the customer categories.
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include "customers/ui/kvVE003.h"
#include "customers/ui/kvVE006.h"
#include "customers/ui/kvVE007.h"
#include "customers/ui/kvVE008.h"
#include "customers/ui/kvVE011.h"
#include "customers/ui/kvVE013.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmClientesPrecios.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/SessionState.h"
#include "tests/customers/ui/CustomerWindowTest.h"
#include "tests/support/CustomerChildBuilders.h"
#include "tests/support/DeferredSteps.h"

namespace talvo {
namespace {

// Fixture whose tests each start from customer 1, open one of its windows by class name and check
// the result in the window, the database or the link that returns a choice. Tests that depend on
// the price right set it before the window is created.
class CustomerSubWindowsTest : public test::CustomerWindowTest<CustomerSubWindowsTest> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("customers_subwindows_ui")); }
    void SetUp() override
    {
        test::CustomerWindowTest<CustomerSubWindowsTest>::SetUp();
        test::writeNamedCustomer(*s_db, 1);
    }
    void setPriceRight(bool on)
    {
        // Only this right changes. The others are read from the session and written back with it.
        UserSessionRights rights = State().UserRights();
        rights.mayChangePrices = on;
        State().SetUserRights(rights);
    }
};

TEST_F(CustomerSubWindowsTest, NotesOpenedWithOnlyTheCodeAreWrittenAsAMemo)
{
    // Only the code is passed, not a customer component, so the window has to select the customer
    // itself.
    auto *w = open<TkvVE003>(QStringLiteral("TkvVE003"), 1);
    EXPECT_EQ(w->Customers()->Codigo->AsInteger(), 1);
    EXPECT_TRUE(w->Notes()->IsEmpty());
    // The customer has no notes yet and the set is empty, but Edit is enough to begin them: no
    // Append is needed.
    w->Notes()->DataSet()->Edit();
    w->Notes()->Notas->setAsString(QStringLiteral("Llamar por la tarde"));
    // The edit is still pending here. SaveChanges has to post it, as the test never does.
    w->SaveChanges();
    EXPECT_EQ(test::readCustomerNotes(*s_db, 1), QStringLiteral("Llamar por la tarde"));
    w->Free();
}

TEST_F(CustomerSubWindowsTest, ContactChoiceReturnsTheTwoPartKey)
{
    test::writeCustomerContact(*s_db, {.customer = 1, .name = QStringLiteral("Ana")});
    test::writeCustomerContact(*s_db, {.customer = 1, .name = QStringLiteral("Berta")});
    // As a document's contact field does: shown modally, a row accepted.
    auto *w = static_cast<TkvVE011S *>(CreateModule(QStringLiteral("TkvVE011S")));
    // The link tells the window whose contacts to offer, so it is filled between creating the
    // window and showing it.
    w->Link()->KeyValue = 1;
    // Qt drops a queued step whose context object is gone, so the choice cannot run after the test
    // has ended.
    const test::DeferredContext choosing = test::NewDeferredContext();
    // ShowModuleModal does not return until the window closes, so the choice is queued beforehand
    // and runs inside the modal loop. The guard turns null if the window is destroyed first.
    QTimer::singleShot(0, choosing.get(), [guard = QPointer<TkvVE011S>(w)] {
        if (!guard)
            return;
        // The row is accepted only if Berta is found. Otherwise the window is cancelled below and
        // the mrOk check fails.
        if (guard->Contacts()->DataSet()->Locate(QStringLiteral("Nombre"), QStringLiteral("Berta")))
            guard->SelectRow();
        // A window that did not accept must not hold the test.
        if (guard->ModalResult() != mrOk)
            guard->CloseWithResult(mrCancel);
    });
    EXPECT_EQ(w->ShowModuleModal(), mrOk);
    // The key is the customer's code and the contact's number within it: Berta was written second
    // for customer 1, which gives 1 and 2.
    EXPECT_EQ(w->Link()->ResultValue.toList(), (QVariantList {1, 2}));
    w->Free();
}

TEST_F(CustomerSubWindowsTest, AttachingADocumentSetsTheLinkAndItsKind)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The dialog is asked for a file that must exist, so an empty one is created. Its content
    // plays no part.
    const QString file = dir.filePath(QStringLiteral("contrato.pdf"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.close();
    auto *w = open<TkvVE008>(QStringLiteral("TkvVE008"), 1);
    w->Links()->DataSet()->Append();
    w->Links()->Nombre->setAsString(QStringLiteral("Contrato"));
    // The answer is queued before the call that asks for the file.
    boxes.answer(TfwScriptedMessages::file(file));
    w->AttachDocument();
    ASSERT_EQ(boxes.fileRequests.size(), 1);
    EXPECT_TRUE(boxes.fileRequests.first().mustExist);
    // The test has filled in only the name, so both the path and the kind come from attaching.
    EXPECT_EQ(w->Links()->Vinculo->AsString(), file);
    EXPECT_EQ(w->Links()->Tipo->AsInteger(), 1);
    // The row is posted so that the cancelled attach below starts from Browse.
    w->Links()->DataSet()->Post();

    // The next attach starts at the file the row already links.
    boxes.answer(TfwScriptedMessages::cancel());
    w->AttachDocument();
    ASSERT_EQ(boxes.fileRequests.size(), 2);
    EXPECT_EQ(boxes.fileRequests.last().fileName, file);
    // Cancelling must leave the row alone: had the attach begun an edit before asking, the state
    // would no longer be Browse.
    EXPECT_EQ(w->Links()->DataSet()->State(), dataset::DataSetState::Browse);
    w->Free();
}

TEST_F(CustomerSubWindowsTest, ModalPriceListPicksTheReferenceUpperCased)
{
    // The reference is stored in lower case, so "REF-A" in the result shows that the conversion
    // happens when the row is picked.
    test::writeCustomerPrice(
        *s_db, {.customer = 1, .product = QStringLiteral("P001"), .reference = QStringLiteral("ref-a")});
    setPriceRight(true);
    auto *w = static_cast<TkvVE007 *>(CreateModule(QStringLiteral("TkvVE007")));
    w->Link()->KeyValue = 1;
    // This mode, set before showing, is what makes the window return a row. The second half of the
    // test opens it without the mode.
    w->Link()->SetMode(QStringLiteral("SELECT"));
    const test::DeferredContext picking = test::NewDeferredContext();
    QTimer::singleShot(0, picking.get(), [guard = QPointer<TkvVE007>(w)] {
        if (!guard)
            return;
        // The single price row is already current, so it is accepted without a search. As with the
        // contacts, a window that does not accept is cancelled so that the modal call returns.
        guard->SelectRow();
        if (guard->ModalResult() != mrOk)
            guard->CloseWithResult(mrCancel);
    });
    EXPECT_EQ(w->ShowModuleModal(), mrOk);
    EXPECT_EQ(w->Link()->ResultKind(), QStringLiteral("REF-A"));
    w->Free();
    test::settle();

    // Shown normally, accepting a row neither returns nor closes.
    auto *shown = open<TkvVE007>(QStringLiteral("TkvVE007"), 1);
    EXPECT_EQ(shown->Prices()->Producto->AsString(), QStringLiteral("P001"));
    shown->SelectRow();
    // Pending events are run first, so a close that was merely queued would be noticed by the
    // checks that follow.
    test::settle();
    EXPECT_TRUE(shown->Link()->ResultKind().isEmpty());
    EXPECT_TRUE(shown->isVisible());
    shown->Free();
}

TEST_F(CustomerSubWindowsTest, PriceWindowsAreReadOnlyWithoutThePriceRight)
{
    // The three classes are opened through their common base, which is where both modes are read.
    // With and without the right, that makes six windows.
    for (const char *className : {"TkvVE007", "TkvVE009", "TkvVE013"}) {
        for (bool right : {false, true}) {
            SCOPED_TRACE(testing::Message() << className << " right " << right);
            setPriceRight(right);
            auto *w = open<TkvCustomerSubForm>(QString::fromLatin1(className), 1);
            EXPECT_EQ(w->EditMode(), right ? 0 : 1);
            EXPECT_EQ(w->GridMode(), right ? 0 : 1);
            w->Free();
            test::settle();
        }
    }
}

TEST_F(CustomerSubWindowsTest, OperationPricesAreStampedAndOrderedByType)
{
    setPriceRight(true);
    // The user must be set before the rows are posted, as the 7 is expected in each stored row.
    CurrentUserId = 7;
    auto *w = open<TkvVE013>(QStringLiteral("TkvVE013"), 1);
    // PINTURA is entered before CHAPA, so an order by type differs from the order of entry.
    for (const char *type : {"PINTURA", "CHAPA"}) {
        w->OperationPrices()->DataSet()->Append();
        w->OperationPrices()->Tipo->setAsString(QString::fromLatin1(type));
        w->OperationPrices()->Precio->setAsString(QStringLiteral("25"));
        w->OperationPrices()->DataSet()->Post();
    }
    // Type and price were typed in, while the 7 is the current user, stamped without the test
    // setting any such field.
    EXPECT_EQ(test::readCustomerOperationPrices(*s_db, 1), (QStringList {"CHAPA|25|7|1", "PINTURA|25|7|1"}));
    w->Free();
    test::settle();
    // A second window reads the rows afresh, and its first row shows that the window itself sorts
    // by type.
    auto *again = open<TkvVE013>(QStringLiteral("TkvVE013"), 1);
    EXPECT_EQ(again->OperationPrices()->Tipo->AsString(), QStringLiteral("CHAPA"));
    again->Free();
}

TEST_F(CustomerSubWindowsTest, CategoriesListTheCompanysRowsByCode)
{
    // No key is passed: the categories are not tied to a customer.
    auto *w = open<TkvVE006>(QStringLiteral("TkvVE006"));
    for (const char *code : {"MAYORISTA", "DETALLE"}) {
        w->Categories()->DataSet()->Append();
        w->Categories()->Codigo->setAsString(QString::fromLatin1(code));
        w->Categories()->DataSet()->Post();
    }
    w->Free();
    test::settle();
    // The codes were entered in reverse order, so the list is read in a new window, where DETALLE
    // must come before MAYORISTA.
    auto *again = open<TkvVE006>(QStringLiteral("TkvVE006"));
    QStringList codes;
    dataset::DataSet *ds = again->Categories()->DataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
        codes << again->Categories()->Codigo->AsString();
    EXPECT_EQ(codes, (QStringList {"DETALLE", "MAYORISTA"}));
    again->Free();
}

} // namespace
} // namespace talvo
