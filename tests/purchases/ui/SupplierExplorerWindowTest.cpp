// The supplier explorer offscreen at 1280x800: a link value explores at
// once, a supplier alone and a document number with a star fill the result,
// the stops reach the user, the filters come back on reopening, the lines
// are drawn black, grey or red, the ledger line needs the account statement
// and the bills line opens the payables finder with its filters.
#include <QImage>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/queries/fwFindForm.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "platform/dataset/core/Field.h"
#include "purchases/ui/PurchasesArea.h"
#include "purchases/ui/kvPV015.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PurchaseBuilders.h"
#include "tests/support/TreasuryBuilders.h"
#include "treasury/ui/TreasuryWindows.h"

namespace talvo::purchases {
namespace {

// The colour a line's text is drawn in.
enum class Ink { Black, Grey, Red };

// The base class takes a single registering function as its template argument, so both areas are
// joined here.
void registerExplorerWindows()
{
    RegisterArea();
    // The payables finder behind the bills lines.
    treasury::RegisterTreasuryWindows();
}

// Each test opens the explorer, fills its nodes or passes a link value, and reads the outcome from
// the result table, the drawn grid, the collected messages or the windows opened. The database
// lasts for the whole suite, while the fixture is written again before each test.
class SupplierExplorerWindowTest : public test::AreaWindowTest<SupplierExplorerWindowTest, registerExplorerWindows> {
protected:
    using Base = test::AreaWindowTest<SupplierExplorerWindowTest, registerExplorerWindows>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("purchases_explorer_window")); }
    void SetUp() override
    {
        Base::SetUp();
        // Nodes come back when the window is reopened, so what an earlier test's user left stored
        // must go before the next one opens a window.
        s_db->clearTables({QStringLiteral("_ModulesUser")});
        test::writeSupplierExplorerFixture(*s_db);
    }
    void TearDown() override
    {
        // The catalogue outlives a window, and one test fills it with restricted rights. It is
        // emptied after each test so that those entries do not decide what the next one may open.
        ModuleCatalogue().Clear();
        Base::TearDown();
    }
    // Without a key the window opens on the remembered nodes and waits. A list, supplier first and
    // document second, fills the nodes and explores at once.
    TkvPV015 *open(const QVariant &key = QVariant())
    {
        return test::OpenTestModule<TkvPV015>(QStringLiteral("TkvPV015"), key);
    }
    static QString node(TkvPV015 *w, const char *name)
    {
        return w->DataSheet()->FindNode(QLatin1String(name))->GetValue().toString();
    }
    static void setNode(TkvPV015 *w, const char *name, const QString &value)
    {
        w->DataSheet()->FindNode(QLatin1String(name))->SetValue(value);
    }
    // isHidden looks at the grid's own state, where isVisible would also be false because of a
    // hidden parent.
    static bool resultShown(TkvPV015 *w) { return !w->Grid()->isHidden(); }
    // "code|Tipo|records|amount|date" of every line of the result table.
    static QStringList resultLines(TkvPV015 *w)
    {
        QStringList out;
        TfwMemoryDataSet *t = w->ResultTable();
        for (t->First(); !t->Eof(); t->Next()) {
            const auto field = [t](const char *name) { return t->FieldByName(QLatin1String(name)); };
            // A null date leaves the last part empty, so a heading ends in a bar, as in "10|
            // COMPRAS|0|0.00|".
            out << QStringList {field("Codigo")->AsString(), field("Descripcion")->AsString(),
                field("Registros")->AsString(), field("Importe")->AsCurrency().toString(2),
                field("Fecha")->IsNull() ? QString() : field("Fecha")->AsDateTime().date().toString(Qt::ISODate)}
                       .join(u'|');
        }
        return out;
    }
    // Puts the result on the line of `codigo`; its row number.
    static int goToLine(TkvPV015 *w, int codigo)
    {
        TfwMemoryDataSet *t = w->ResultTable();
        int row = 0;
        for (t->First(); !t->Eof(); t->Next(), ++row)
            if (t->FieldByName(QStringLiteral("Codigo"))->AsInteger() == codigo)
                return row;
        ADD_FAILURE() << "no line " << codigo;
        return -1;
    }
    static void pressEnter(TkvPV015 *w)
    {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        // sendEvent delivers the key straight to the grid, with no need for focus, and returns
        // once it is handled; settle then lets queued work run before the test looks at the
        // outcome.
        QApplication::sendEvent(w->Grid(), &enter);
        test::settle();
    }
    // The darkest pixel inside the cells of `row` tells the text's colour.
    static Ink inkOfRow(TkvPV015 *w, int row)
    {
        TfwDBGrid *grid = w->Grid();
        // The viewport is grabbed, not the whole grid, because visualRect answers in viewport
        // coordinates; with the headers in the picture the rows would be offset.
        const QImage image = grid->viewport()->grab().toImage();
        QColor darkest(Qt::white);
        for (int column = 0; column < grid->model()->columnCount(); ++column) {
            // Two pixels are cut from each side to keep the cell borders out of the search.
            const QRect cell = grid->visualRect(grid->model()->index(row, column)).adjusted(2, 2, -2, -2);
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    // Smoothed glyph edges blend with the background, so the pixel with the lowest
                    // colour sum is the nearest to the real text colour.
                    if (c.red() + c.green() + c.blue() < darkest.red() + darkest.green() + darkest.blue())
                        darkest = c;
                }
        }
        // Red is tested first because its green part is low too: pure red (255, 0, 0) differs by
        // 255 and stops here, while black would otherwise also match it on green alone. A mid grey
        // (128, 128, 128) differs by 0 and passes the limit of 90 below; black does not.
        if (darkest.red() - darkest.green() > 100)
            return Ink::Red;
        return darkest.green() > 90 ? Ink::Grey : Ink::Black;
    }
    // Reading does not empty the collected messages, so a test clears them before a step whose
    // messages it counts.
    QStringList texts() const
    {
        QStringList out;
        for (const TfwMessageRequest &m : boxes.messages)
            out << m.text;
        return out;
    }
    // Gives the first subwindow whose content is of the wanted class, or null when none is, so
    // callers check before use.
    template<class Window> Window *openedWindow() const
    {
        for (QMdiSubWindow *sub : test::TestMdiArea(m_main)->subWindowList())
            if (auto *found = qobject_cast<Window *>(sub->widget()))
                return found;
        return nullptr;
    }
};

TEST_F(SupplierExplorerWindowTest, ALinkValueFillsBothNodesAndExploresAtOnce)
{
    // The blanks around both values are deliberate: the nodes must hold them trimmed.
    QPointer<TkvPV015> w = open(QVariantList {QStringLiteral(" 7 "), QStringLiteral("A-1* ")});
    EXPECT_EQ(node(w, "Proveedor"), QStringLiteral("7"));
    EXPECT_EQ(node(w, "Documento"), QStringLiteral("A-1*"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Suministros O'Brien"));
    ASSERT_TRUE(resultShown(w));
    EXPECT_EQ(w->ResultTable()->RecordCount(), 15);
    // The supplier's own entries of those documents.
    EXPECT_EQ(resultLines(w).at(10), QStringLiteral("61|     Apuntes|2|-111.00|2026-03-28"));
    w->Free();

    // A value that is not an array only opens the window (on the last nodes).
    w = open(QStringLiteral("8"));
    // The "8" is ignored: supplier 7 is the node remembered from the window just closed, and
    // nothing is explored.
    EXPECT_EQ(node(w, "Proveedor"), QStringLiteral("7"));
    EXPECT_FALSE(resultShown(w));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Proveedores: Explorar"));
    w->Free();
}

TEST_F(SupplierExplorerWindowTest, ASupplierAloneAndADocumentNumberAlone)
{
    QPointer<TkvPV015> w = open();
    w->SetSupplier(QStringLiteral("7"));
    w->ExecuteButton()->click();
    EXPECT_EQ(texts(), QStringList());
    EXPECT_EQ(resultLines(w),
        (QStringList {"10| COMPRAS|0|0.00|", "31|     Pedidos Pdtes.|2|100.00|2026-03-08",
            "41|     Albaranes Pdtes. Facturar|2|210.00|2026-03-05",
            "51|     Facturas (Importe Neto)|2|150.00|2026-03-20",
            "52|     Facturas Total (con Impuestos)|2|181.50|2026-03-20", "-1| |0|0.00|",
            "60| CONTABILIDAD (40000007)|0|0.00|", "61|     Saldo Contable|0|-61.00|", "-1| |0|0.00|",
            "70| CARTERA (40000007)|0|0.00|", "71|     Efectos Pdtes.|2|181.50|2026-03-20",
            "73|     Abonos Pdtes.|1|-20.00|2026-03-22"}));

    // A changed node empties the result until the next exploration.
    setNode(w, "Proveedor", QString());
    EXPECT_FALSE(resultShown(w));
    setNode(w, "Documento", QStringLiteral("A-1*"));
    w->ExecuteButton()->click();
    EXPECT_TRUE(resultShown(w));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Proveedores: Explorar"));
    const QStringList lines = resultLines(w);
    ASSERT_EQ(lines.size(), 15);
    // A document adds a separator and two history lines at positions 5 to 7, taking the result
    // from 12 lines to 15 and moving the accounting heading to position 9.
    EXPECT_EQ(lines.mid(5, 3),
        (QStringList {"-1| |0|0.00|", "32|     Pedidos Histórico|1|70.00|2026-01-10",
            "11|     Albaranes Histórico|2|30.00|2026-02-01"}));
    EXPECT_EQ(lines.at(2), QStringLiteral("41|     Albaranes Pdtes. Facturar|2|180.00|2026-03-05"));
    // No supplier is given, so the heading carries no account in brackets.
    EXPECT_EQ(lines.at(9), QStringLiteral("60| CONTABILIDAD|0|0.00|"));
    // All four entries of the documents count here, adding up to 10.00; with supplier 7 as well,
    // the same line shows 2 entries and -111.00.
    EXPECT_EQ(lines.at(10), QStringLiteral("61|     Apuntes|4|10.00|2026-03-28"));
    w->Free();
}

TEST_F(SupplierExplorerWindowTest, StopsAndUnknownSuppliersLeaveNoResult)
{
    // Starts with a result on show, so that the first stop has something to take away.
    QPointer<TkvPV015> w = open(QVariantList {QStringLiteral("7")});
    ASSERT_TRUE(resultShown(w));
    const struct {
        const char *proveedor;
        const char *documento;
        const char *shown; // a text the message holds
    } cases[] = {
        {"  ", " ", "Debe rellenar al menos uno de los Filtros"},
        {"99", "", "99"},
        {"O'Brien", "A-1*", "O'Brien"},
    };
    for (const auto &c : cases) {
        boxes.messages.clear();
        setNode(w, "Proveedor", QString::fromUtf8(c.proveedor));
        setNode(w, "Documento", QString::fromUtf8(c.documento));
        w->ExecuteButton()->click();
        // Must stop the test on a mismatch, since the next line reads the first message.
        ASSERT_EQ(texts().size(), 1) << c.proveedor;
        EXPECT_TRUE(texts().at(0).contains(QString::fromUtf8(c.shown))) << texts().at(0).toStdString();
        EXPECT_FALSE(resultShown(w)) << c.proveedor;
    }
    EXPECT_EQ(node(w, "Proveedor"), QStringLiteral("O'Brien"));
    // Nothing was written by the quoted text: the supplier is still there.
    boxes.messages.clear();
    w->SetSupplier(QStringLiteral("7"));
    w->ExecuteButton()->click();
    EXPECT_EQ(texts(), QStringList());
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Suministros O'Brien"));
    w->Free();
}

TEST_F(SupplierExplorerWindowTest, TheNodesComeBackAndSetSupplierEmptiesTheDocument)
{
    QPointer<TkvPV015> w = open();
    setNode(w, "Documento", QStringLiteral("A-1*"));
    w->SetSupplier(QStringLiteral("8"));
    // SetSupplier drops the document already typed, which is why the next one is set after it.
    EXPECT_EQ(node(w, "Documento"), QString());
    setNode(w, "Documento", QStringLiteral("B-2*"));
    // Execute was never clicked, so this also shows that nodes are remembered without an
    // exploration.
    w->Free();
    test::settle();

    w = open();
    EXPECT_EQ(node(w, "Proveedor"), QStringLiteral("8"));
    EXPECT_EQ(node(w, "Documento"), QStringLiteral("B-2*"));
    EXPECT_FALSE(resultShown(w)) << "restored nodes wait for the user";
    w->Free();
}

TEST_F(SupplierExplorerWindowTest, HeadingsBlackEmptyLinesGreyAndOldBillsRed)
{
    // Supplier 9 owes one bill and nothing else.
    test::FxSupplier supplier;
    supplier.code = 9;
    supplier.name = QStringLiteral("Solo Efectos");
    supplier.account = QStringLiteral("40000009");
    test::writeSupplier(*s_db, supplier);
    test::FxBill bill;
    bill.number = 20;
    bill.side = 1;
    bill.document = QStringLiteral("Z-1");
    bill.account = supplier.account;
    // One day apart, the two ages pin the limit: a bill dated 59 days back is red, one of 58 days
    // is still black. Dates are counted from today so that the result does not change with the
    // calendar.
    for (const auto &[days, ink] : {std::pair {59, Ink::Red}, std::pair {58, Ink::Black}}) {
        bill.invoiceDate = QDate::currentDate().addDays(-days);
        test::writeBill(*s_db, bill);
        QPointer<TkvPV015> w = open(QVariantList {QStringLiteral("9")});
        ASSERT_TRUE(resultShown(w));
        EXPECT_EQ(inkOfRow(w, goToLine(w, 71)), ink) << days << " days";
        // Orders have no records for this supplier, hence grey. The headings 10 and 70 have none
        // either but must stay black.
        EXPECT_EQ(inkOfRow(w, goToLine(w, 31)), Ink::Grey);
        EXPECT_EQ(inkOfRow(w, goToLine(w, 10)), Ink::Black);
        EXPECT_EQ(inkOfRow(w, goToLine(w, 70)), Ink::Black);
        w->Free();
        test::settle();
    }
}

TEST_F(SupplierExplorerWindowTest, TheLedgerLineNeedsTheAccountStatement)
{
    CurrentUserRights().groupName = QStringLiteral("COMPRAS");
    ModuleCatalogue().Clear();
    ModuleCatalogue().Add(2, QStringLiteral("PV015"), QStringLiteral("Explorar"), false, true, true, true);
    // This entry differs from the explorer's only in its second flag, which is enough to refuse
    // the statement while the explorer itself still opens.
    ModuleCatalogue().Add(2, QStringLiteral("LDG531"), QStringLiteral("Extractos"), false, false, true, true);
    QPointer<TkvPV015> w = open(QVariantList {QStringLiteral("7"), QStringLiteral("A-1*")});
    ASSERT_TRUE(resultShown(w));
    goToLine(w, 61);
    pressEnter(w);
    EXPECT_EQ(texts(),
        QStringList {QStringLiteral("No tiene permisos para acceder a este modulo. Para acceder a este módulo este "
                                    "usuario tiene que tener permisos para entrar en Contable-Histórico-Extracto")});
    // The one subwindow is the explorer, so the refusal left no statement window behind.
    EXPECT_EQ(test::TestMdiArea(m_main)->subWindowList().size(), 1);
    // Headings open nothing.
    boxes.messages.clear();
    goToLine(w, 60);
    pressEnter(w);
    EXPECT_EQ(texts(), QStringList());
    EXPECT_EQ(test::TestMdiArea(m_main)->subWindowList().size(), 1);
    w->Free();
}

TEST_F(SupplierExplorerWindowTest, TheBillsLineOpensThePayablesWithItsFilters)
{
    QPointer<TkvPV015> w = open(QVariantList {QStringLiteral("7"), QStringLiteral("A-1*")});
    // Only the move of the cursor matters here; the row number is not needed.
    goToLine(w, 73);
    pressEnter(w);
    EXPECT_EQ(texts(), QStringList());
    // The finder is looked up by its general class, so the class name is checked afterwards to
    // tell which finder opened.
    auto *payables = openedWindow<TfwModuleFind>();
    ASSERT_NE(payables, nullptr);
    EXPECT_EQ(payables->ClassName(), QStringLiteral("TkvCA402"));
    QStringList filters;
    for (int i = 0; i < payables->GetPresetFilters()->Count(); ++i) {
        const TfwFieldFilter *f = payables->GetPresetFilters()->GetItem(i);
        filters << f->TableName + u'.' + f->FieldName + u'=' + f->Expression;
    }
    // Supplier 7 reaches the finder as its account, 40000007, and the document keeps its star, so
    // the finder applies the same pattern.
    EXPECT_EQ(filters,
        (QStringList {
            "Efectos.Cuenta=40000007", "Efectos.Documento=A-1*", "Efectos.Cancelado=No", "Efectos.Situacion=Abono"}));
    payables->Free();
    w->Free();
}

} // namespace
} // namespace talvo::purchases
