// The product find window offscreen: the simple search over code, name,
// alias, barcode and reference, the status and restricted filters, the stock
// columns by warehouse, the price with VAT, and the keys a modal window
// returns.
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "platform/dataset/core/DataSet.h"
#include "products/ui/kvPR010.h"
#include "tests/support/ProductBuilders.h"
#include "tests/products/ui/ProductWindowTest.h"
#include "tests/support/DeferredSteps.h"

namespace talvo {
namespace {

// Types texts into the product search, runs it and compares the rows it gives, column by column
// where needed. found() does this for the tests that use an open window, and it reads the result
// afresh on every call, so options and user rights changed in between must take effect. The modal
// test calls it from a queued step, because showing a modal window holds up the test until the
// window closes.
class ProductFindWindowTest : public test::ProductWindowTest<ProductFindWindowTest> {
protected:
    static void SetUpTestSuite() { OpenProductsDatabase(QStringLiteral("products_find")); }
    void SetUp() override
    {
        test::ProductWindowTest<ProductFindWindowTest>::SetUp();
        test::writeFindWindowFixture(*s_db);
    }
    // Returns the named column of every row in result order and leaves the dataset past its last
    // row. A window with no result gives an empty list, just as a search without matches does.
    static QStringList found(TkvPR010 *w, const QString &text, const char *column = "Codigo")
    {
        w->SearchEdit()->setText(text);
        w->Search();
        QStringList out;
        dataset::DataSet *ds = w->Result();
        if (!ds)
            return out;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            // A column the result lacks shows up as "?", so a wrong name fails the comparison
            // instead of using a null field.
            dataset::Field *f = ds->FieldByName(QString::fromLatin1(column));
            out << (f ? f->DisplayText() : QStringLiteral("?"));
        }
        return out;
    }
};

TEST_F(ProductFindWindowTest, SimpleSearchStatusAndRestriction)
{
    // The first three rows run one text and widen the answer step by step: P1 alone, then P3 with
    // status 1, then P4 once restricted access is granted as well.
    const struct {
        const char *text;
        int status; // 0 "Solo Activos", 1 "Todos"
        bool restrictedAccess;
        QStringList codes;
    } cases[] = {
        {"tornillo acero", 0, false, {"P1"}},
        {"tornillo acero", 1, false, {"P1", "P3"}},
        {"tornillo acero", 1, true, {"P1", "P3", "P4"}},
        {"acero", 0, false, {"P1", "P2"}}, // the alias too
        {"acero tornillo", 0, false, {}}, // the words in their order
        {"o'brien", 0, false, {"P5"}},
        {"1/2\"", 0, false, {"P5"}},
        {"8412345678905", 0, false, {"P5"}},
        {"ref-9", 0, false, {"P5"}},
        {"_", 0, false, {}}, // a typed underscore is no wildcard
        {"x'; DELETE FROM Productos --", 0, false, {}},
    };
    auto *w = open<TkvPR010>(QStringLiteral("TkvPR010"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Buscar Productos"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The current rights are copied and only one flag is changed, so the others stay as the
        // session had them. The window stays open over all rows and must notice each change.
        UserSessionRights rights = State().UserRights();
        rights.restrictedAreaAccess = c.restrictedAccess;
        State().SetUserRights(rights);
        w->Options().FindField(QStringLiteral("Estatus"))->SetValue(c.status);
        EXPECT_EQ(found(w, QString::fromUtf8(c.text)), c.codes);
    }
    // The last text holds a quote and a DELETE. The count of 6 shows that it was searched for as
    // plain text and removed nothing.
    EXPECT_EQ(test::productCountAllCompanies(*s_db), 6);
    w->Free();
}

TEST_F(ProductFindWindowTest, StockColumnsByWarehouseAndPriceWithVAT)
{
    auto *w = open<TkvPR010>(QStringLiteral("TkvPR010"));
    // Added before the first search, because found() reads the column from the result by name.
    w->DesignMaker()->Cols().Add(QStringLiteral("STOCKS"), QStringLiteral("StockActual"));
    // Without a warehouse the stock is the sum over all of them: 7 in Central and 5 in Norte give
    // 12. No stock shows as an empty text, not as 0. O'Brien checks that a quote in the name does
    // no harm.
    const struct {
        const char *warehouse;
        QStringList stocks; // P1, P2
    } cases[] = {
        {"", {"12", ""}},
        {"Central", {"7", ""}},
        {"Norte", {"5", ""}},
        {"Sur", {"", ""}},
        {"O'Brien", {"", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.warehouse);
        w->Options().FindField(QStringLiteral("StockAlmacen"))->SetValue(QString::fromUtf8(c.warehouse));
        QStringList stocks = found(w, QStringLiteral("P"), "StockActual");
        // The count must be known before the last entry is dropped, otherwise the remaining two
        // might not be P1 and P2.
        ASSERT_EQ(stocks.size(), 3); // P1, P2, P5
        stocks.removeLast();
        // Only the part before the decimal comma is compared: "7,00" would become "7", and an
        // empty text stays empty.
        for (QString &s : stocks)
            s = s.trimmed().section(u',', 0, 0);
        EXPECT_EQ(stocks, c.stocks);
    }
    EXPECT_EQ(found(w, QStringLiteral("P"), "TarifaVentaConIVA").mid(0, 2),
        (QStringList {QStringLiteral("121"), QStringLiteral("12,25")}));
    w->Free();
}

TEST_F(ProductFindWindowTest, ModalWindowReturnsTheSelectedKeys)
{
    // Multiple selection is on in both rows. Several ticked lines come back as kind MS with the
    // codes joined by "|", and a single one comes back as PK.
    const struct {
        QStringList selected;
        const char *kind;
        const char *result;
    } cases[] = {
        {{"P1", "P2", "P5"}, "MS", "P1|P2|P5"},
        {{"P2"}, "PK", "P2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        auto *w = static_cast<TkvPR010 *>(CreateModule(QStringLiteral("TkvPR010")));
        w->Link()->SetMode(QStringLiteral("LOOKUP"));
        w->SetMultiSelect(true);
        QPointer<TkvPR010> guard(w);
        const QStringList selected = c.selected;
        // The context bounds the queued call's life: once it is destroyed, Qt no longer runs the
        // timer's function.
        const test::DeferredContext scope = test::NewDeferredContext();
        // Queued before the window is shown, because ShowModuleModal() returns only after the
        // window has closed. The zero timer fires as soon as the modal event loop runs.
        QTimer::singleShot(0, scope.get(), [guard, selected] {
            if (!guard)
                return;
            found(guard, QStringLiteral("P"));
            dataset::DataSet *ds = guard->Result();
            TfwBookmarkList *rowsSelected = guard->Grid()->SelectedRows();
            if (ds && rowsSelected)
                for (const QString &code : selected) {
                    // Selecting works on the current row, so each code is located first. A code
                    // that is not found is simply not selected.
                    if (ds->Locate(QStringLiteral("Codigo"), code))
                        rowsSelected->setCurrentRowSelected(true);
                }
            guard->AcceptRow();
            // If accepting did not close the window, this cancels it. The test then fails on the
            // mrOk check instead of waiting for ever.
            if (guard && guard->Shown() && guard->ModalResult() != mrOk)
                guard->CloseWithResult(mrCancel);
        });
        EXPECT_EQ(w->ShowModuleModal(), mrOk);
        // The window must outlive its modal loop, since the answer is read from its link
        // afterwards.
        ASSERT_TRUE(guard);
        EXPECT_EQ(w->Link()->ResultKind(), QString::fromLatin1(c.kind));
        EXPECT_EQ(w->Link()->ResultValue.toString(), QString::fromLatin1(c.result));
        w->Free();
        test::settle();
    }
}

} // namespace
} // namespace talvo
