// The product explorer offscreen: a key array explores at once with trimmed
// filters, the stops and the warning reach the user, a changed filter empties
// the result, the filters come back on reopening, and a line opens the
// movement history with its filters.
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "framework/data/fwDB.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "platform/dataset/core/Field.h"
#include "products/ui/ProductWindows.h"
#include "products/ui/kvPR011.h"
#include "stock/ui/StockLinesReports.h"
#include "stock/ui/StockWindows.h"
#include "tests/support/ProductBuilders.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

namespace talvo {
namespace {

// Drives the explorer window over a database written afresh for each test and reads back the
// sheet's filters, the result grid and table, and the recorded messages. Tests get the window from
// open(), which sets the key before showing it. They then change filters through setNode() or the
// window's setters and explore again with the execute button. SetUp() puts the test's connection
// and an ADMIN user into globals that the windows share, and TearDown() undoes this in an order
// that matters.
class ProductExplorerWindowTest : public test::DataConnectionTest<ProductExplorerWindowTest> {
protected:
    using Base = test::DataConnectionTest<ProductExplorerWindowTest>;
    static void SetUpTestSuite()
    {
        // Both sets are registered before the first test because open() creates its window from a
        // class name, and one test expects a second window to open from a result line.
        RegisterProductWindows();
        RegisterStockWindows();
        OpenDatabase(QStringLiteral("products_explorer_window"));
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // m_dir belongs to the fixture object, so each test has its own registry file and nothing
        // kept there reaches the next test.
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("TALVOSQL.ini")));
        Base::SetUp();
        // The session connection is a global. The earlier value is kept so TearDown() can put it
        // back, and m_conn is read only after Base::SetUp() has run.
        m_previousSession = SessionConnection;
        SessionConnection = m_conn.get();
        m_main = test::ShowTestMainWindow(QSize(1280, 800));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        CurrentUserId = 1;
        test::writeExplorerWindowFixture(*s_db);
    }
    void TearDown() override
    {
        // Pending events run first, while the main window and this test's session connection are
        // still in place.
        test::settle();
        test::CloseTestMainWindow(m_main);
        SessionConnection = m_previousSession;
        CurrentUserRights() = TfwUserRights();
        CurrentUserId = 0;
        Base::TearDown();
        // The registry has to leave the temporary file before m_dir is destroyed with the fixture,
        // because QTemporaryDir then deletes the directory.
        TfwApplicationRegistry::SetStorageFile(QString());
    }
    // The key goes into the link before ShowModule(), since the window acts on it while opening.
    // Without an argument the key is an invalid QVariant, which stands for no key. The cast is
    // unchecked, so the class name and the type must stay in step.
    TkvPR011 *open(const QVariant &key = QVariant())
    {
        auto *w = static_cast<TkvPR011 *>(CreateModule(QStringLiteral("TkvPR011")));
        w->Link()->KeyValue = key;
        w->ShowModule();
        test::settle();
        return w;
    }
    static QString node(TkvPR011 *w, const char *name)
    {
        return w->DataSheet()->FindNode(QLatin1String(name))->GetValue().toString();
    }
    // Goes through the sheet node as typing a filter would, so a change here also empties the
    // shown result. The name must be a node of the sheet, because FindNode()'s answer is used at
    // once.
    static void setNode(TkvPR011 *w, const char *name, const QString &value)
    {
        w->DataSheet()->FindNode(QLatin1String(name))->SetValue(value);
    }
    // isHidden() tells whether the grid itself was hidden. isVisible() would also be false when a
    // parent is not on screen.
    static bool resultShown(TkvPR011 *w) { return !w->Grid()->isHidden(); }
    // Gives every message recorded so far, oldest first. A test that checks one step only clears
    // boxes.messages before it.
    QStringList texts() const
    {
        QStringList out;
        for (const TfwMessageRequest &m : boxes.messages)
            out << m.text;
        return out;
    }

    TfwScriptedMessages boxes;
    QTemporaryDir m_dir;
    TfwConnection *m_previousSession = nullptr;
    QMainWindow *m_main = nullptr;
};

TEST_F(ProductExplorerWindowTest, AKeyArrayExploresWithTrimmedFilters)
{
    // The array holds product, then warehouse. Both carry blanks on purpose: " P1 " must reach the
    // sheet as "P1" and "A1 " as "A1".
    QPointer<TkvPR011> w = open(QVariantList {QStringLiteral(" P1 "), QStringLiteral("A1 ")});
    EXPECT_EQ(node(w, "Producto"), QStringLiteral("P1"));
    EXPECT_EQ(node(w, "Almacen"), QStringLiteral("A1"));
    // The caption turns into the product's name although nobody clicked the button, so opening
    // with the array was enough to explore.
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Tornillo"));
    EXPECT_TRUE(resultShown(w));
    EXPECT_TRUE(w->ResultTable()->FieldByName(QStringLiteral("Unidades"))->Visible());
    EXPECT_EQ(w->ResultTable()->RecordCount(), 17);
    // This message is a warning and not a stop: the 17 lines above are there all the same.
    EXPECT_EQ(texts(), QStringList {QStringLiteral("No se ha definido el Origen: 106")});

    // Any changed filter empties the result until the next exploration.
    setNode(w, "VariantesAtributo2", QStringLiteral("XL"));
    // Setting the node is enough to hide the grid. Figures for the old filters must not stand
    // beside the new ones, and only the button brings a result back.
    EXPECT_FALSE(resultShown(w));
    w->ExecuteButton()->click();
    EXPECT_TRUE(resultShown(w));
    EXPECT_EQ(w->ResultTable()->RecordCount(), 14) << "no minimum or production lines for a variant";
    w->Free();
}

TEST_F(ProductExplorerWindowTest, AKeyThatIsNotAnArrayIsIgnored)
{
    // The same product code as a plain string instead of a list. Nothing is filled in or explored,
    // and the caption stays the window's own.
    QPointer<TkvPR011> w = open(QStringLiteral("P1"));
    EXPECT_EQ(node(w, "Producto"), QString());
    EXPECT_FALSE(resultShown(w));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Productos: Explorar"));
    w->Free();
}

TEST_F(ProductExplorerWindowTest, StopsAreShownAndLeaveTheResultEmpty)
{
    QPointer<TkvPR011> w = open();
    w->SetProducto(QStringLiteral("P1"));
    w->ExecuteButton()->click();
    // The result has to be visible first, or the check that it disappears later would prove
    // nothing.
    ASSERT_TRUE(resultShown(w));
    // The same filters once the product is gone: no earlier figures stay.
    test::deleteAllProducts(*s_db);
    // The first exploration may have left messages of its own, and the next comparison is with the
    // complete list.
    boxes.messages.clear();
    w->ExecuteButton()->click();
    EXPECT_EQ(texts(), QStringList {QStringLiteral("No existe este Producto")});
    EXPECT_FALSE(resultShown(w));
    // Two blanks count as no product, so the first row is asked for a product or a batch. P2 is
    // filled in but not in the table, so it gets the other stop.
    const struct {
        const char *producto;
        const char *lote;
        const char *stop;
    } cases[] = {
        {"  ", "", "Debe rellenar el Código del Producto o el Número de Lote"},
        {"P2", "", "No existe este Producto"},
    };
    for (const auto &c : cases) {
        boxes.messages.clear();
        setNode(w, "Producto", QString::fromLatin1(c.producto));
        setNode(w, "Lote", QString::fromLatin1(c.lote));
        w->ExecuteButton()->click();
        EXPECT_EQ(texts(), QStringList {QString::fromUtf8(c.stop)});
        EXPECT_FALSE(resultShown(w));
        // Hiding the grid is not enough: the table behind it must hold no lines either.
        EXPECT_EQ(w->ResultTable()->RecordCount(), 0);
    }
    // A batch alone explores the movements, and the caption goes back.
    boxes.messages.clear();
    // No product is named here, so the exploration works although all products were deleted above.
    // Batch L9 finds its 8 lines from the movements.
    setNode(w, "Producto", QString());
    setNode(w, "Lote", QStringLiteral("L9"));
    w->ExecuteButton()->click();
    EXPECT_EQ(texts(), QStringList());
    EXPECT_EQ(w->ResultTable()->RecordCount(), 8);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Productos: Explorar"));
    w->Free();
}

TEST_F(ProductExplorerWindowTest, SetProductoEmptiesBatchAndVariantAndFiltersComeBack)
{
    QPointer<TkvPR011> w = open();
    w->SetAlmacen(QStringLiteral("A1"));
    w->SetLote(QStringLiteral("L1"));
    setNode(w, "VariantesAtributo1", QStringLiteral("ROJO"));
    setNode(w, "VariantesAtributo3", QStringLiteral("XL"));
    // The product is set last on purpose. It empties the batch and the variant attributes entered
    // before it, while warehouse A1 stays.
    w->SetProducto(QStringLiteral("P1"));
    EXPECT_EQ(QStringList({node(w, "Producto"), node(w, "Almacen"), node(w, "Lote"), node(w, "VariantesAtributo1"),
                  node(w, "VariantesAtributo3")}),
        (QStringList {"P1", "A1", "", "", ""}));
    // Entered after the product, so these two are not emptied. They are what the second opening
    // must show, with attributes 1 and 3 still blank.
    w->SetLote(QStringLiteral("L2"));
    setNode(w, "VariantesAtributo2", QStringLiteral("M"));
    w->Free();
    test::settle();

    // No key is passed this time, so the values seen can only be those kept from the closed
    // window.
    w = open();
    EXPECT_EQ(QStringList({node(w, "Producto"), node(w, "Almacen"), node(w, "Lote"), node(w, "VariantesAtributo1"),
                  node(w, "VariantesAtributo2"), node(w, "VariantesAtributo3")}),
        (QStringList {"P1", "A1", "L2", "", "M", ""}));
    w->Free();
}

TEST_F(ProductExplorerWindowTest, ALineOpensTheMovementHistoryWithItsFilters)
{
    QPointer<TkvPR011> w = open(QVariantList {QStringLiteral("P1"), QStringLiteral("A1")});
    TfwMemoryDataSet *table = w->ResultTable();
    // Return acts on the grid's current line, so the table is first moved to the one with code
    // 105. If there is none the loop runs to the end, and the assertion below stops the test.
    for (table->First(); !table->Eof(); table->Next())
        if (table->FieldByName(QStringLiteral("Codigo"))->AsInteger() == 105)
            break;
    ASSERT_FALSE(table->Eof());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // sendEvent() delivers the key straight to the grid before returning, so the grid needs no
    // keyboard focus.
    QApplication::sendEvent(w->Grid(), &enter);
    test::settle();

    TkvPR002H *history = nullptr;
    // The history opens as a child of the main window's MDI area and is recognised there by its
    // type.
    for (QMdiSubWindow *sub : test::TestMdiArea(m_main)->subWindowList())
        if (auto *h = qobject_cast<TkvPR002H *>(sub->widget()))
            history = h;
    ASSERT_NE(history, nullptr);
    QStringList filters;
    for (int i = 0; i < history->FieldFilters()->Count(); ++i) {
        const TfwFieldFilter *f = history->FieldFilters()->GetItem(i);
        filters << f->TableName + u'.' + f->FieldName + u'=' + f->Expression;
    }
    // Sorted so that the check does not depend on the order in which the filters were added.
    // Product and warehouse match the explorer's key, while Origen=Venta was not in that key and
    // comes from the chosen line.
    filters.sort();
    EXPECT_EQ(filters, (QStringList {"Movimientos.Almacen=A1", "Movimientos.Origen=Venta", "Movimientos.Producto=P1"}));
    history->Free();
    w->Free();
}

} // namespace
} // namespace talvo
