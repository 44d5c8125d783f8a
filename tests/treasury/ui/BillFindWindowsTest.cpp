// The bill finders, the journal entry's bill selection and the remittance
// wizards offscreen: what each one offers, the simple search (amounts typed
// with a comma or a point, texts with quotes), the empty key, the row handed
// back to a lookup and "Conforme".
#include <QAction>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/TreasuryBuilders.h"
#include "treasury/ui/TreasuryWindows.h"
#include "treasury/ui/kvCA340A.h"
#include "treasury/ui/kvCA400.h"
#include "treasury/ui/kvCA640A.h"
#include "treasury/ui/kvCA642.h"

namespace talvo {
namespace {

// The tests share two sets of bills: one varied in texts and amounts for the finders, the other
// varied in state for the selections and wizards. A test writes the set it needs after SetUp has
// emptied the table.
class BillFindWindowsTest : public test::AreaWindowTest<BillFindWindowsTest, talvo::treasury::RegisterTreasuryWindows> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("tr_bill_find")); }

    void SetUp() override
    {
        AreaWindowTest::SetUp();
        s_db->clearTables({QStringLiteral("Efectos")});
    }

    // A bill with its document, side, account, name and pending amount.
    static void bill(int number, int side, const char *document, const char *account, const QString &name,
        const char *amount, void (*adjust)(test::FxBill &) = nullptr)
    {
        test::FxBill row;
        row.number = number;
        row.side = side;
        row.document = QString::fromUtf8(document);
        row.account = QString::fromUtf8(account);
        row.name = name;
        row.amount = QString::fromUtf8(amount);
        // The number doubles as the day of April, so it has to lie between 1 and 30 to give a
        // valid date.
        row.dueDate = QDate(2026, 4, number);
        // Runs last, so that it can override any value set above.
        if (adjust)
            adjust(row);
        test::writeBill(*s_db, row);
    }

    // The finder's bills of one side and a few of the other.
    static void finderBills()
    {
        // The set is built around 12.5. Bill 1 has it as amount, bill 3 has "12,5" only in its
        // document, and bill 2's 125 must not be taken for it. Bill 5 repeats the amount and the
        // name "Alfa" on the payable side, so a finder that ignored the side would return it too.
        bill(1, 0, "F-1", "43000001", QStringLiteral("Alfa"), "12.5");
        bill(2, 0, "F-2", "43000001", QStringLiteral("Beta"), "125");
        bill(3, 0, "F-12,5", "43000002", QStringLiteral("Gamma"), "3");
        bill(4, 0, "F-4", "43000002", QStringLiteral("Pinturas O'Brien"), "4");
        bill(5, 1, "P-5", "40000001", QStringLiteral("Alfa Proveedor"), "12.5");
    }

    // A window without a result set reads as an empty list, the same as one whose query found no
    // rows.
    static QStringList column(dataset::DataSet *ds, const char *field)
    {
        return ds ? test::ColumnValues(ds, QString::fromLatin1(field)) : QStringList();
    }

    // Bills of account 43000001 the selection and the wizards must tell apart.
    static void offerBills()
    {
        using Adjust = void (*)(test::FxBill &);
        // The first rows vary side and sign, and the adjusted ones each change what should decide
        // the offer: remittance, state, cancellation or account. Rows without an adjustment keep
        // the account that FxBill has by default.
        const struct {
            int number;
            int side;
            const char *amount;
            Adjust adjust;
        } rows[] = {
            {1, 0, "100", nullptr}, {2, 1, "40", nullptr}, {3, 0, "0", nullptr}, // nothing to collect
            {4, 0, "-10", nullptr}, // a credit
            {5, 1, "-20", nullptr}, // a supplier's credit
            {6, 0, "50", [](test::FxBill &b) { b.remittance = QStringLiteral("R-1"); }},
            {7, 0, "50", [](test::FxBill &b) { b.state = 2; }}, {8, 1, "50", [](test::FxBill &b) { b.state = 3; }},
            {9, 0, "50",
                [](test::FxBill &b) {
                    b.cancelled = 1;
                    b.cancelledOn = QDate(2026, 5, 1);
                }},
            {10, 1, "60", [](test::FxBill &b) { b.account = QStringLiteral("40000001"); }},
            {11, 0, "70", [](test::FxBill &b) { b.state = 1; }}, // printed: still pending
        };
        for (const auto &r : rows) {
            test::FxBill row;
            row.number = r.number;
            row.side = r.side;
            row.document = QStringLiteral("D%1").arg(r.number);
            row.name = QStringLiteral("Nombre %1").arg(r.number);
            row.amount = QString::fromLatin1(r.amount);
            row.dueDate = QDate(2026, 4, r.number);
            if (r.adjust)
                r.adjust(row);
            test::writeBill(*s_db, row);
        }
    }

    // Types into the simple search, runs it and returns the documents in the order of the result.
    template<class W> static QStringList found(W *w, const QString &text)
    {
        w->SearchEdit()->setText(text);
        w->Search();
        return column(w->Result(), "Documento");
    }
};

TEST_F(BillFindWindowsTest, FinderSimpleSearchReadsAmountsAndKeepsQuotesAsText)
{
    finderBills();
    // "12,5" is tried both as text and as a number, so it finds document F-12,5 and the bill of
    // 12.50. "12.5" appears in no document and finds only the amount. The words of "pinturas
    // brien" match separately. "_" must find nothing: left as an SQL LIKE wildcard it would match
    // every document.
    const struct {
        const char *finder;
        const char *text;
        QStringList documents;
    } cases[] = {
        {"TkvCA602", "12,5", {"F-12,5", "F-1"}}, // the text in the document and the amount
        {"TkvCA602", "12.5", {"F-1"}},
        {"TkvCA602", " 12.50 ", {"F-1"}},
        {"TkvCA602", "alfa", {"F-1"}},
        {"TkvCA602", "43000002", {"F-4", "F-12,5"}},
        {"TkvCA602", "O'Brien", {"F-4"}},
        {"TkvCA602", "pinturas brien", {"F-4"}},
        {"TkvCA602", "x'; DELETE FROM Efectos --", {}},
        {"TkvCA602", "_", {}},
        {"TkvCA402", "12,5", {"P-5"}},
        {"TkvCA402", "alfa", {"P-5"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.finder) + " " + c.text);
        auto *w = open<TkvCA400Base>(QString::fromLatin1(c.finder));
        QStringList documents = found(w, QString::fromUtf8(c.text));
        QStringList expected = c.documents;
        // Both lists are sorted, since only which bills are found matters here and not their
        // order.
        documents.sort();
        expected.sort();
        EXPECT_EQ(documents, expected);
        w->Free();
    }
    // Bill 4 can still be read and is not settled, so the search text that contained a DELETE was
    // handled as plain text.
    EXPECT_EQ(test::billSettlement(*s_db, 1, 4), QStringLiteral("0|0||0"));
}

TEST_F(BillFindWindowsTest, FinderKeysAndLookupResult)
{
    finderBills();
    // An empty or blank key must give an empty result and not the full list. Numeric keys work as
    // text or as integer, but only within the finder's own side: 5 is a payable, so the receivable
    // finder does not show it.
    const struct {
        const char *finder;
        QVariant key;
        QStringList documents;
    } cases[] = {
        {"TkvCA602", QVariant(QString()), {}},
        {"TkvCA602", QVariant(QStringLiteral("  ")), {}},
        {"TkvCA602", QVariant(QStringLiteral("2")), {"F-2"}},
        {"TkvCA602", QVariant(5), {}}, // a payable
        {"TkvCA402", QVariant(5), {"P-5"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.finder) + " " + c.key.toString().toStdString());
        // Created step by step because the lookup mode and the key have to be on the link before
        // ShowModule.
        auto *w = static_cast<TkvCA400Base *>(CreateModule(QString::fromLatin1(c.finder)));
        w->Link()->SetMode(QStringLiteral("LOOKUP"));
        w->Link()->KeyValue = c.key;
        w->ShowModule();
        test::settle();
        QStringList expected = c.documents;
        EXPECT_EQ(column(w->Result(), "Documento"), expected);
        if (!expected.isEmpty()) {
            // The result is read straight after AcceptRow, before settle(), because the window may
            // be destroyed once pending events run. Afterwards either a deleted or a hidden window
            // is accepted, and Free is called only if it still exists.
            QPointer<TkvCA400Base> guard(w);
            w->AcceptRow();
            EXPECT_EQ(w->Link()->ResultKind(), QStringLiteral("PK"));
            EXPECT_EQ(w->Link()->ResultValue.toInt(), c.key.toInt());
            EXPECT_EQ(w->ModalResult(), mrOk);
            test::settle();
            EXPECT_TRUE(guard.isNull() || !guard->isVisible());
            if (guard)
                guard->Free();
        } else {
            w->Free();
        }
    }
}

TEST_F(BillFindWindowsTest, SelectionAndWizardsOfferOnlyPendingBills)
{
    offerBills();
    // Sorted as integers, because as texts 11 would come before 2.
    const auto numbers = [](const QStringList &texts) {
        QList<int> out;
        for (const QString &t : texts)
            out << t.toInt();
        std::sort(out.begin(), out.end());
        return out;
    };
    // The selection works on one account, which leaves out bill 10 of 40000001. It does offer the
    // zero bill 3 and the credits 4 and 5. The C and P variants split the same list into
    // receivables and payables.
    const struct {
        const char *window;
        QList<int> offered;
    } selections[] = {
        {"TkvCA642", {1, 2, 3, 4, 5, 11}},
        {"TkvCA642C", {1, 3, 4, 11}},
        {"TkvCA642P", {2, 5}},
    };
    for (const auto &c : selections) {
        SCOPED_TRACE(c.window);
        auto *w = open<TkvCA642>(QString::fromLatin1(c.window), QStringLiteral("43000001"));
        EXPECT_EQ(numbers(column(w->Result(), "Numero")), c.offered);
        w->Free();
    }
    // The wizards get no account, so bill 10 appears. The receivable wizard leaves out the zero
    // bill 3 and the credit 4, while the payable one keeps the supplier's credit 5.
    const struct {
        const char *window;
        QList<int> offered;
    } wizards[] = {
        {"TkvCA640A", {1, 11}},
        {"TkvCA340A", {2, 5, 10}},
    };
    for (const auto &c : wizards) {
        SCOPED_TRACE(c.window);
        auto *w = open<TkvBillWizardBase>(QString::fromLatin1(c.window));
        w->Run();
        TfwQuery *ds = w->RunMaker()->GetQuery();
        EXPECT_EQ(numbers(column(ds, "Numero")), c.offered);
        // Goes through the selection members as well as the query, to show that the picked numbers
        // are the bills that were offered.
        w->SelectAll();
        ASSERT_EQ(w->GetSelectedCount(), c.offered.size());
        QList<int> picked;
        for (int i = 0; i < w->GetSelectedCount(); ++i)
            picked << w->GetSelectedBill(i);
        std::sort(picked.begin(), picked.end());
        EXPECT_EQ(picked, c.offered);
        w->Free();
    }
}

TEST_F(BillFindWindowsTest, ConformeSettlesTheTickedBillsIntoTheEntry)
{
    offerBills();
    test::writeFiscalYear(*s_db, test::FxFiscalYear {.year = 2026});
    test::writeSmallChart(*s_db);
    // The entry's date, 20 May 2026, differs from the bills' due dates in April, so the settlement
    // check below can tell which of them was used.
    test::FxJournalEntry entry;
    entry.year = 2026;
    entry.number = 8;
    entry.date = QDate(2026, 5, 20);
    entry.state = 0;
    entry.month = 5;
    test::writeJournalEntry(*s_db, entry);

    auto *w = open<TkvCA642>(QStringLiteral("TkvCA642"), QStringLiteral("43000001"));
    // Ties the window to entry 8 of 2026. The 3 comes back as the last part of the two bill lines
    // expected below.
    w->SetEntry(2026, 8, 3);
    EXPECT_EQ(w->ConformeAction()->text(), QStringLiteral("Conforme"));
    w->ProcessSelection(); // nothing ticked: nothing happens
    EXPECT_TRUE(test::entryLineRows(*s_db, 1, 2026, 8).isEmpty());
    dataset::DataSet *ds = w->Result();
    ASSERT_NE(ds, nullptr);
    TfwBookmarkList *ticked = w->Grid()->SelectedRows();
    for (int number : {1, 2}) {
        // Ticking acts on the current row, so the dataset has to be moved to each bill first.
        ASSERT_TRUE(ds->Locate(QStringLiteral("Numero"), number));
        ticked->setCurrentRowSelected(true);
    }
    QPointer<TkvCA642> guard(w);
    w->ProcessSelection();
    EXPECT_EQ(w->ModalResult(), mrOk);
    // The collected 100 goes to H and the paid 40 to D, each with its bill's due date and
    // document. Two lines without account then take the opposite sides, so D and H both add up to
    // 140. The line numbers advance by 10000.
    EXPECT_EQ(test::entryLineRows(*s_db, 1, 2026, 8),
        (QStringList {QStringLiteral("10000|43000001||H|100.00|COBRO FACTURA VTO: 01-04-26|D1|1|3"),
            QStringLiteral("20000|43000001||D|40.00|PAGO FACTURA VTO: 02-04-26|D2|2|3"),
            QStringLiteral("30000|||D|100.00|VARIOS|VARIOS||"), QStringLiteral("40000|||H|40.00|VARIOS|VARIOS||")}));
    // The bill is settled on the entry's date, not on its due date or today's.
    EXPECT_EQ(test::billSettlement(*s_db, 1, 1), QStringLiteral("1|3|2026-05-20|1"));
    test::settle();
    if (guard)
        guard->Free();
}

} // namespace
} // namespace talvo
