// A customer's documents offscreen: the bills in their three views, the
// delivery notes and invoices with the caller's preset filters, and the
// selection of active customers.
#include <memory>

#include <QAction>
#include <QPointer>
#include <QTimer>

#include "framework/util/fwModuleOpener.h"
#include "customers/ui/kvVE002A.h"
#include "customers/ui/kvVE002F.h"
#include "customers/ui/kvVE002T.h"
#include "customers/ui/kvVE012.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwClass.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/customers/ui/CustomerWindowTest.h"
#include "tests/support/CustomerChildBuilders.h"
#include "tests/support/DeferredSteps.h"
#include "tests/support/SalesBuilders.h"
#include "tests/support/TreasuryBuilders.h"
#include "treasury/dmEfectos.h"

namespace talvo {
namespace {

using customers::CustomerBillsView;

// Reads the rows in the dataset's own order, so callers can check sorting too. A null or inactive
// dataset gives the same empty list as one with no rows. The walk leaves the cursor past the last
// row, so a caller that then acts on a row must position it again with First() or Locate().
QStringList columnTexts(dataset::DataSet *ds, const QString &field)
{
    QStringList texts;
    if (!ds || !ds->Active())
        return texts;
    for (ds->First(); !ds->Eof(); ds->Next())
        texts << ds->FieldByName(field)->AsString().trimmed();
    return texts;
}

// The document cards the lists open, standing in for the windows of the
// sales and treasury areas: each records its class and the key it got.
struct OpenedCard {
    QString className;
    // Doesn't own the form: the pointer turns null when the card is destroyed elsewhere, which
    // lets lastOpenedCard() skip it when closing.
    QPointer<TfwModuleForm> form;
};
// Filled by the factories registered in SetUpTestSuite() and emptied by lastOpenedCard(). Being
// global, it would carry a card that was never collected over to the next check.
QList<OpenedCard> g_openedCards;

// Flattens a single or composite key into one text, its parts joined by a bar: a bill key of 2
// gives "2".
QString cardKeyText(const QVariant &key)
{
    QStringList parts;
    for (const QVariant &v : KeyValues(key))
        parts << v.toString().trimmed();
    return parts.join(u'|');
}

class CustomerDocumentsTest : public test::CustomerWindowTest<CustomerDocumentsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("customers_documents_ui"));
        for (const char *name : {"TkvVE302", "TkvVE402", "TkvCA601"}) {
            const QString className = QString::fromLatin1(name);
            // The class name is captured by value because the factory is called long after this
            // loop iteration has ended, when a list opens a card.
            RegisterModuleClass(className,
                [className](QWidget *owner, bool embedded, QObject *master) {
                    auto *card = new TfwModuleForm(owner, embedded, master);
                    g_openedCards << OpenedCard {className, card};
                    return card;
                },
                {TfwModuleAccess::Free, QString(), QString()});
        }
    }
    // "class|key" of the last card opened; the cards are closed.
    static QString lastOpenedCard()
    {
        // Stays empty when no card was opened, so the caller's comparison fails instead of the
        // test crashing.
        QString text;
        // The key has to be read before the loop below frees the forms.
        if (!g_openedCards.isEmpty())
            text = g_openedCards.last().className + u'|' + cardKeyText(g_openedCards.last().form->Link()->KeyValue);
        for (const OpenedCard &card : std::as_const(g_openedCards))
            if (card.form)
                card.form->Free();
        g_openedCards.clear();
        return text;
    }
};

TEST_F(CustomerDocumentsTest, BillViewsListTheCustomersBillsByDueDate)
{
    test::writeNamedCustomer(*s_db, 1, QStringLiteral("43000001"));
    // Bills 1 and 2 belong to customer 1 in different ways, by account and by partner code; bill 4
    // matches neither. Bill 5 matches both but has side 1, so no view may show it. Due dates run
    // against the numbers, so a list sorted by number would fail: bill 2 (April) must come before
    // bill 1 (May).
    const auto bill = [](int number, const char *document, const char *account, int partner, QDate due, int cancelled,
                          int side = 0) {
        test::FxBill b;
        b.number = number;
        b.document = QString::fromLatin1(document);
        b.account = QString::fromLatin1(account);
        b.partner = partner;
        b.dueDate = due;
        b.cancelled = cancelled;
        b.side = side;
        return b;
    };
    for (const test::FxBill &b : {
             bill(1, "POR-CUENTA", "43000001", 0, {2026, 5, 1}, 0),
             bill(2, "POR-CODIGO", "43000009", 1, {2026, 4, 1}, 0),
             bill(3, "CANCELADO", "43000001", 0, {2026, 3, 1}, 1),
             bill(4, "OTRO", "43000009", 2, {2026, 2, 1}, 0),
             bill(5, "A-PAGAR", "43000001", 1, {2026, 1, 1}, 0, 1),
         })
        test::writeBill(*s_db, b);

    auto *w = open<TkvVE002T>(QStringLiteral("TkvVE002T"), 1);
    EXPECT_EQ(w->EditMode(), 1);
    EXPECT_EQ(w->GridMode(), 1);
    const struct {
        CustomerBillsView view;
        const char *caption;
        QStringList documents;
    } cases[] = {
        {CustomerBillsView::Pending, "Efectos Pendientes", {"POR-CODIGO", "POR-CUENTA"}},
        {CustomerBillsView::Cancelled, "Efectos Cancelados", {"CANCELADO"}},
        {CustomerBillsView::All, "Efectos", {"CANCELADO", "POR-CODIGO", "POR-CUENTA"}},
    };
    // The window opens on the pending bills.
    EXPECT_EQ(columnTexts(w->Bills()->DataSet(), QStringLiteral("Documento")), cases[0].documents);
    // Pending comes first although it is already the current view, so triggering it again must
    // leave it checked. The loop ends on the view of all bills, and the row lookup after it works
    // on that list.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        w->ViewAction(c.view)->trigger();
        test::settle();
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(c.caption));
        EXPECT_TRUE(w->ViewAction(c.view)->isChecked());
        EXPECT_EQ(columnTexts(w->Bills()->DataSet(), QStringLiteral("Documento")), c.documents);
    }
    // A row opens its bill card on the bill's key.
    ASSERT_TRUE(w->Bills()->DataSet()->Locate(QStringLiteral("Documento"), QStringLiteral("POR-CODIGO")));
    w->SelectRow();
    test::settle();
    // 2 is the number of POR-CODIGO, the row Locate() stopped on; the lookup is needed because
    // columnTexts() left the cursor at the end.
    EXPECT_EQ(lastOpenedCard(), QStringLiteral("TkvCA601|2"));
    w->Free();
}

// The customer's own bill can be found only through its partner code, since its account differs
// from both accounts tried here. Pasted into a quoted literal, the second account would close it
// and add 'a'='a', which is true for every row, and AJENO would appear.
TEST_F(CustomerDocumentsTest, AnAccountWithQuotesNeverWidensTheBillList)
{
    // No account, then an account that would read as SQL if spliced in.
    for (const char *account : {"", "x' OR 'a'='a"}) {
        SCOPED_TRACE(account);
        test::writeNamedCustomer(*s_db, 1, QString::fromLatin1(account));
        test::FxBill mine;
        mine.number = 1;
        mine.document = QStringLiteral("MIO");
        mine.account = QStringLiteral("43000009");
        mine.partner = 1;
        test::writeBill(*s_db, mine);
        // Copied so that the two bills share the account and differ in number, document and
        // partner; of these only the partner says whose bill it is.
        test::FxBill other = mine;
        other.number = 2;
        other.document = QStringLiteral("AJENO");
        other.partner = 2;
        test::writeBill(*s_db, other);
        auto *w = open<TkvVE002T>(QStringLiteral("TkvVE002T"), 1);
        EXPECT_EQ(columnTexts(w->Bills()->DataSet(), QStringLiteral("Documento")), QStringList {"MIO"});
        w->Free();
        test::settle();
    }
}

// Each delivery note has an invoice with the same number, customer and project, so one table of
// expected numbers serves both windows.
TEST_F(CustomerDocumentsTest, DocumentListsTakeTheCallersCustomerAndProject)
{
    for (int code : {1, 2})
        test::writeNamedCustomer(*s_db, code);
    const struct {
        const char *numero;
        int customer;
        const char *project;
    } documents[] = {{"D1", 1, ""}, {"D2", 1, "OBRA"}, {"D3", 2, "OBRA"}};
    for (const auto &d : documents) {
        test::FxSalesHeader note;
        note.numero = QString::fromLatin1(d.numero);
        note.cliente = d.customer;
        test::writeSalesDocument(*s_db, note, {});
        test::FxSalesInvoice invoice;
        invoice.numero = QString::fromLatin1(d.numero);
        invoice.cliente = d.customer;
        test::writeSalesInvoice(*s_db, invoice);
        // An empty project text ends at its first character, so D1 is given no project and must be
        // missing whenever the project filter is set.
        if (*d.project) {
            test::setDeliveryNoteProject(*s_db, note.numero, QString::fromLatin1(d.project));
            test::setInvoiceProject(*s_db, invoice.numero, QString::fromLatin1(d.project));
        }
    }
    // An empty value means no filter on that field. The project alone crosses customers (D2 and
    // D3), while both together must narrow the list: customer 2 with OBRA leaves D3, not D2.
    const struct {
        const char *customer, *project;
        QStringList numbers;
    } cases[] = {{"1", "", {"D1", "D2"}}, {"", "OBRA", {"D2", "D3"}}, {"2", "OBRA", {"D3"}}};
    for (const char *className : {"TkvVE002A", "TkvVE002F"}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << className << " " << c.customer << "/" << c.project);
            auto *w = static_cast<TkvCustomerDocumentsQuery *>(CreateModule(QString::fromLatin1(className)));
            // Both filters are set between creating the window and showing it, as a calling window
            // would do.
            w->Cliente = QString::fromLatin1(c.customer);
            w->Proyecto = QString::fromLatin1(c.project);
            w->ShowModule();
            test::settle();
            w->RunQuery();
            test::settle();
            QStringList numbers = columnTexts(w->RunMaker()->QueryData(), QStringLiteral("Numero"));
            // Sorted because this test checks which documents are listed, not their order.
            numbers.sort();
            EXPECT_EQ(numbers, c.numbers);
            // A row opens its document card on the document's number.
            w->RunMaker()->QueryData()->First();
            // Taken from the dataset and not from the sorted list, whose first entry may be
            // another row. RowChosen() acts on this current row.
            const QString first = w->RunMaker()->QueryData()->FieldByName(QStringLiteral("Numero"))->AsString();
            w->RowChosen();
            test::settle();
            EXPECT_EQ(lastOpenedCard(),
                (QString::fromLatin1(className) == QLatin1String("TkvVE002A") ? QStringLiteral("TkvVE302|")
                                                                              : QStringLiteral("TkvVE402|"))
                    + first);
            w->Free();
            test::settle();
        }
    }
}

TEST_F(CustomerDocumentsTest, SelectionOffersOnlyActiveCustomersAndReturnsTheTicked)
{
    for (int code : {1, 2, 3})
        test::writeNamedCustomer(*s_db, code, QString(), code == 3 ? 1 : 0);
    // As a promotion does: shown modally, the rows ticked and finished, the
    // choice read after OK.
    auto *w = static_cast<TkvVE012 *>(CreateModule(QStringLiteral("TkvVE012")));
    const auto offered = std::make_shared<QStringList>();
    const test::DeferredContext choosing = test::NewDeferredContext();
    // Queued before the modal call, which blocks until the window closes; the timer fires inside
    // its event loop. The guard covers a window already destroyed, and Qt drops the call if the
    // context object is gone first.
    QTimer::singleShot(0, choosing.get(), [guard = QPointer<TkvVE012>(w), offered] {
        if (!guard)
            return;
        guard->Run();
        TfwQuery *result = guard->RunMaker()->GetQuery();
        *offered = columnTexts(result, QStringLiteral("Codigo"));
        // Starts over from the first row because columnTexts() has run to the end; each pass ticks
        // the current row.
        for (result->First(); !result->Eof(); result->Next())
            guard->ToggleRow();
        // An exception must not escape into the Qt event loop. After a failure the result is not
        // mrOk, so the window is cancelled below and the assertion on the modal result reports it.
        try {
            guard->Finish();
        } catch (...) {
        }
        // A wizard that did not finish must not hold the test.
        if (guard && guard->ModalResult() != mrOk)
            guard->CloseWithResult(mrCancel);
    });
    ASSERT_EQ(w->ShowModuleModal(), mrOk);
    EXPECT_EQ(*offered, (QStringList {"1", "2"}));
    EXPECT_EQ(w->SelectedCount(), 2);
    // Positions count from zero, so customers 1 and 2 sit at 0 and 1. The selection is still
    // readable after the modal call returns, and the window is freed only afterwards.
    EXPECT_EQ(w->SelectedCustomer(1), 2);
    EXPECT_EQ(w->SelectedCustomer(0), 1);
    w->Free();
    test::settle();

    // A filter asking for withdrawn customers finds none.
    auto *filtered = static_cast<TkvVE012 *>(CreateModule(QStringLiteral("TkvVE012")));
    // Customer 3 is the only one written with status 1. The preset is added to the window's own
    // restriction to active customers and doesn't replace it, so no row can meet both.
    filtered->GetPresetFilters()->Add(QStringLiteral("Clientes"), QStringLiteral("Estatus"), QStringLiteral("1"));
    filtered->ShowModule();
    test::settle();
    filtered->Run();
    test::settle();
    EXPECT_TRUE(columnTexts(filtered->RunMaker()->GetQuery(), QStringLiteral("Codigo")).isEmpty());
    filtered->Free();
}

} // namespace
} // namespace talvo
