// The customer explorer offscreen at 1280x800: a link value explores at
// once, a project alone shows no portfolio, credit, CRM or workshop lines,
// the stops reach the user and leave no result, only the customer comes
// back on reopening, the lines are drawn black, grey, red or green, every
// line hands its window and preset filters to the opener, and the ledger
// line needs the account statement.
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include "customers/CustomerExplorer.h"
#include "customers/ui/CustomerWindows.h"
#include "customers/ui/kvVE015.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "platform/dataset/core/Field.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/CustomerExplorerBuilders.h"

namespace talvo::customers {
namespace {

// The colour a line's text is drawn in.
enum class Ink { Black, Grey, Red, Green };

// Each test drives a real window but stops short of opening others: open() swaps the window's
// detail opener for a recorder, so a line opened with Enter ends as one text in `opened`, while
// the user's messages collect in `boxes.messages`. The helpers that read the result move its one
// cursor, so a test has to place it with goToLine() just before pressEnter().
class CustomerExplorerWindowTest
    : public test::AreaWindowTest<CustomerExplorerWindowTest, customers::RegisterCustomerWindows> {
protected:
    using Base = test::AreaWindowTest<CustomerExplorerWindowTest, customers::RegisterCustomerWindows>;
    // The database is opened once for the suite, while SetUp() writes the data again before each
    // test, so a test may change customers or stored values without upsetting the next.
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("customers_explorer_window")); }
    void SetUp() override
    {
        Base::SetUp();
        // Tests that open without a key count on an empty customer, as the project test does, so
        // what an earlier window stored must be gone before the next test begins.
        s_db->clearTables({QStringLiteral("_ModulesUser")});
        test::writeCustomerExplorerFixture(*s_db);
    }
    void TearDown() override
    {
        // The catalogue is shared by the whole process. Entries added by the permissions test
        // would still be there in later tests if they were not cleared here.
        ModuleCatalogue().Clear();
        Base::TearDown();
    }
    // Without a key the window opens with no link value. The recorder is attached after the window
    // has opened, so an exploration started by the link value has already run by then; it catches
    // the lines opened later. The lambda holds `this`, so the window must be freed before the
    // fixture ends.
    TkvVE015 *open(const QVariant &key = QVariant())
    {
        TkvVE015 *w = test::OpenTestModule<TkvVE015>(QStringLiteral("TkvVE015"), key);
        if (w)
            w->OpenDetailWith = [this](const TCustomerExplorerDetail &d) {
                QStringList filters;
                // The first equals sign is added here and the rest belongs to the filter value,
                // which may carry its own operator: a value of ">=Cerrada" is recorded as
                // "OTOrdenCab.Estado=>=Cerrada".
                for (const TCustomerExplorerFieldFilter &f : d.Filters)
                    filters << f.Table + u'.' + f.Field + u'=' + f.Value;
                // The bars stay even when a part is empty. A modal window with key 100 and no
                // filters gives "TkvVE002E|100||modal", and one that is not modal with a key alone
                // ends in a bar, as in "TkvLDG531D|43000100|".
                opened << d.ClassName + u'|' + d.Key.toString() + u'|' + filters.join(u',') + (d.Modal ? "|modal" : "");
            };
        return w;
    }
    static QString node(TkvVE015 *w, const char *name)
    {
        // The node found is used without a check, so `name` must be one the sheet has, such as
        // Cliente, Documento or Proyecto.
        return w->DataSheet()->FindNode(QLatin1String(name))->GetValue().toString();
    }
    static void setNode(TkvVE015 *w, const char *name, const QString &value)
    {
        w->DataSheet()->FindNode(QLatin1String(name))->SetValue(value);
    }
    // isHidden() tells whether the grid itself was hidden, whatever the state of its parents,
    // which isVisible() would mix in.
    static bool resultShown(TkvVE015 *w) { return !w->Grid()->isHidden(); }
    // "code|Tipo|records|amount|date" of every line of the result table.
    static QStringList resultLines(TkvVE015 *w)
    {
        QStringList out;
        // The walk leaves the result past its last line, so the cursor has to be placed again
        // before a line is opened.
        TfwMemoryDataSet *t = w->ResultTable();
        for (t->First(); !t->Eof(); t->Next()) {
            const auto field = [t](const char *name) { return t->FieldByName(QLatin1String(name)); };
            // A null date gives an empty last part rather than an invalid date's text, so a
            // separator line reads "-1| |0|0.00|".
            out << QStringList {field("Codigo")->AsString(), field("Descripcion")->AsString(),
                field("Registros")->AsString(), field("Importe")->AsCurrency().toString(2),
                field("Fecha")->IsNull() ? QString() : field("Fecha")->AsDateTime().date().toString(Qt::ISODate)}
                       .join(u'|');
        }
        return out;
    }
    // The codes are copied out in result order, which lets a caller loop over them while
    // goToLine() moves the cursor. Separators have code -1 and repeat, so a code does not always
    // name a single line.
    static QList<int> resultCodes(TkvVE015 *w)
    {
        QList<int> out;
        TfwMemoryDataSet *t = w->ResultTable();
        for (t->First(); !t->Eof(); t->Next())
            out << t->FieldByName(QStringLiteral("Codigo"))->AsInteger();
        return out;
    }
    // Puts the result on the line of `codigo`; its row number.
    static int goToLine(TkvVE015 *w, int codigo)
    {
        // Returning from inside the loop leaves the cursor on the line found, which is what
        // pressEnter() acts on. The count from 0 serves both as the grid's row and as the index in
        // resultLines(). Of repeated codes the first is taken.
        TfwMemoryDataSet *t = w->ResultTable();
        int row = 0;
        for (t->First(); !t->Eof(); t->Next(), ++row)
            if (t->FieldByName(QStringLiteral("Codigo"))->AsInteger() == codigo)
                return row;
        ADD_FAILURE() << "no line " << codigo;
        // The failure is recorded without stopping the test, and -1 is no valid row for the
        // caller.
        return -1;
    }
    static void pressEnter(TkvVE015 *w)
    {
        // The key press goes straight to the grid with sendEvent(), so the test does not depend on
        // the offscreen window having the keyboard focus.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(w->Grid(), &enter);
        test::settle();
    }
    // The darkest pixel inside the cells of `row` tells the text's colour.
    static Ink inkOfRow(TkvVE015 *w, int row)
    {
        // Text is drawn with softened edges that blend into the background, so the darkest pixel
        // of the row comes nearest to the real ink. visualRect() is in viewport coordinates, which
        // is why the viewport is grabbed and not the whole grid.
        TfwDBGrid *grid = w->Grid();
        const QImage image = grid->viewport()->grab().toImage();
        QColor darkest(Qt::white);
        for (int column = 0; column < grid->model()->columnCount(); ++column) {
            // Two pixels are cut from each side so that the grid lines are not taken for the text.
            const QRect cell = grid->visualRect(grid->model()->index(row, column)).adjusted(2, 2, -2, -2);
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.red() + c.green() + c.blue() < darkest.red() + darkest.green() + darkest.blue())
                        darkest = c;
                }
        }
        // Hue is tested before brightness: pure red (255, 0, 0) differs by 255 and is Red here,
        // but its green part of 0 would pass for Black in the last test. A green of (0, 128, 0)
        // differs by 128 and is Green. A grey of (128, 128, 128) has no difference, and its 128 is
        // above 90, so it is Grey.
        if (darkest.red() - darkest.green() > 100)
            return Ink::Red;
        if (darkest.green() - darkest.red() > 60)
            return Ink::Green;
        return darkest.green() > 90 ? Ink::Grey : Ink::Black;
    }
    QStringList texts() const
    {
        QStringList out;
        for (const TfwMessageRequest &m : boxes.messages)
            out << m.text;
        return out;
    }

    // "class|key|Table.Field=value,...[|modal]" of every window asked for.
    QStringList opened;
};

TEST_F(CustomerExplorerWindowTest, ALinkValueFillsTheNodesAndExploresAtOnce)
{
    // The values are taken by position as customer, document and project. The spaces around the
    // first two must be gone from the nodes, and the empty third leaves the project unused.
    QPointer<TkvVE015> w = open(QVariantList {QStringLiteral(" 100 "), QStringLiteral("A*1 "), QString()});
    EXPECT_EQ(node(w, "Cliente"), QStringLiteral("100"));
    EXPECT_EQ(node(w, "Documento"), QStringLiteral("A*1"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Talleres O'Neill"));
    ASSERT_TRUE(resultShown(w));
    const QStringList lines = resultLines(w);
    ASSERT_EQ(lines.size(), 34);
    // Four lines from index 6 cover a separator and the whole group of historical documents, so a
    // line with no records, one with a single record and one with two are compared together.
    EXPECT_EQ(lines.mid(6, 4),
        (QStringList {"-1| |0|0.00|", "22|     Presupuestos Histórico|0|0.00|",
            "32|     Pedidos Histórico|1|40.00|2026-01-20", "11|     Albaranes Histórico|2|25.00|2026-02-01"}));
    EXPECT_EQ(lines.at(11), QStringLiteral("60| CONTABILIDAD (43000100)|0|0.00|"));
    EXPECT_EQ(lines.at(18), QStringLiteral("74|     a Cuenta|1|15.00|2026-03-26"));
    w->Free();

    // A value that is not an array only opens the window, on the last customer.
    w = open(QStringLiteral("101"));
    // The 101 handed over is ignored. The 100 comes from the window just freed, and the caption
    // stays the general one because nothing has been explored.
    EXPECT_EQ(node(w, "Cliente"), QStringLiteral("100"));
    EXPECT_EQ(node(w, "Documento"), QString());
    EXPECT_FALSE(resultShown(w));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Clientes: Explorar"));
    w->Free();
}

TEST_F(CustomerExplorerWindowTest, AProjectAloneShowsNoPortfolioCreditCrmOrWorkshop)
{
    QPointer<TkvVE015> w = open();
    setNode(w, "Proyecto", QStringLiteral("OBRA1"));
    w->ExecuteButton()->click();
    EXPECT_EQ(texts(), QStringList());
    ASSERT_TRUE(resultShown(w));
    EXPECT_EQ(
        resultCodes(w), (QList<int> {10, 21, 31, 41, 51, 52, -1, 22, 32, 11, -1, 60, 63, -1, 100, 101, 102, 103}));
    EXPECT_EQ(resultLines(w).at(12), QStringLiteral("63|     Saldo|1|121.00|2026-03-20"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Clientes: Explorar"));

    // A changed node empties the result until the next exploration.
    setNode(w, "Proyecto", QString());
    // Emptying the project is a change like any other, so the result goes at once, before the
    // button is pressed again.
    EXPECT_FALSE(resultShown(w));
    w->SetCliente(QStringLiteral("101"));
    w->ExecuteButton()->click();
    ASSERT_TRUE(resultShown(w));
    // Both helpers start from the first line, so it does not matter which of them runs first. The
    // row found by goToLine() is the index of the same line in the list.
    EXPECT_EQ(resultLines(w).at(goToLine(w, 75)), QStringLiteral("75| CRÉDITO DISPONIBLE|1|1000.56|"));
    w->Free();
}

TEST_F(CustomerExplorerWindowTest, StopsLeaveNoResult)
{
    QPointer<TkvVE015> w = open(QVariantList {QStringLiteral("100")});
    ASSERT_TRUE(resultShown(w));
    // Blanks alone count as nothing filled in, an unknown code must be named in the message, and a
    // code with an apostrophe must come back in it unchanged. Checking a fragment leaves the rest
    // of the wording free.
    const struct {
        const char *cliente;
        const char *documento;
        const char *proyecto;
        const char *shown; // a text the message holds
    } cases[] = {
        {"  ", " ", "  ", "Debe rellenar al menos uno de los Filtros"},
        {"999", "", "", "999"},
        {"O'Neill", "A*1", "", "O'Neill"},
    };
    for (const auto &c : cases) {
        // Cleared for each case, so the single message counted below belongs to this click. That
        // count is an ASSERT because the next line reads the first message.
        boxes.messages.clear();
        setNode(w, "Cliente", QString::fromUtf8(c.cliente));
        setNode(w, "Documento", QString::fromUtf8(c.documento));
        setNode(w, "Proyecto", QString::fromUtf8(c.proyecto));
        w->ExecuteButton()->click();
        ASSERT_EQ(texts().size(), 1) << c.cliente;
        EXPECT_TRUE(texts().at(0).contains(QString::fromUtf8(c.shown))) << texts().at(0).toStdString();
        EXPECT_FALSE(resultShown(w)) << c.cliente;
    }
    // The nodes were trimmed before the exploration.
    EXPECT_EQ(node(w, "Cliente"), QStringLiteral("O'Neill"));
    w->Free();
}

TEST_F(CustomerExplorerWindowTest, OnlyTheCustomerComesBackAndSetClienteEmptiesTheOthers)
{
    QPointer<TkvVE015> w = open();
    setNode(w, "Documento", QStringLiteral("A*1"));
    setNode(w, "Proyecto", QStringLiteral("OBRA1"));
    w->SetCliente(QStringLiteral("102"));
    EXPECT_EQ(node(w, "Documento"), QString());
    EXPECT_EQ(node(w, "Proyecto"), QString());
    // Both are filled again after SetCliente() emptied them. Otherwise the empty nodes of the
    // reopened window would prove nothing about what is restored.
    setNode(w, "Documento", QStringLiteral("B-2*"));
    setNode(w, "Proyecto", QStringLiteral("OBRA1"));
    w->Free();
    test::settle();

    w = open();
    EXPECT_EQ(node(w, "Cliente"), QStringLiteral("102"));
    EXPECT_EQ(node(w, "Documento"), QString());
    EXPECT_EQ(node(w, "Proyecto"), QString());
    EXPECT_FALSE(resultShown(w)) << "a restored customer waits for the user";
    w->Free();
}

TEST_F(CustomerExplorerWindowTest, HeadingsBlackEmptyGreyUnpaidRedCreditGreen)
{
    // Customer 100 covers the headings, a line with documents, the bills and a grey credit line;
    // customer 101, whose available credit is 1000.56 in the project test, gives the green one.
    // goToLine() supplies the row to measure, which is therefore also the current one.
    QPointer<TkvVE015> w = open(QVariantList {QStringLiteral("100")});
    ASSERT_TRUE(resultShown(w));
    EXPECT_EQ(inkOfRow(w, goToLine(w, 10)), Ink::Black);
    EXPECT_EQ(inkOfRow(w, goToLine(w, 70)), Ink::Black);
    EXPECT_EQ(inkOfRow(w, goToLine(w, 21)), Ink::Black);
    EXPECT_EQ(inkOfRow(w, goToLine(w, 72)), Ink::Red);
    // The fixture's pending bill is months old.
    EXPECT_EQ(inkOfRow(w, goToLine(w, 71)), Ink::Red);
    EXPECT_EQ(inkOfRow(w, goToLine(w, 75)), Ink::Grey);
    w->Free();
    test::settle();

    w = open(QVariantList {QStringLiteral("101")});
    ASSERT_TRUE(resultShown(w));
    EXPECT_EQ(inkOfRow(w, goToLine(w, 75)), Ink::Green);
    EXPECT_EQ(inkOfRow(w, goToLine(w, 31)), Ink::Grey);
    w->Free();
}

TEST_F(CustomerExplorerWindowTest, EveryLineHandsItsWindowAndFiltersToTheOpener)
{
    QPointer<TkvVE015> w = open(QVariantList {QStringLiteral("100"), QStringLiteral("A*1")});
    ASSERT_TRUE(resultShown(w));
    QStringList byLine;
    // The document is set here as well, so the expected texts show it as a second filter wherever
    // the line's table takes one. Codes that open nothing, such as headings and separators, add no
    // entry to `byLine`.
    for (const int codigo : resultCodes(w)) {
        opened.clear();
        goToLine(w, codigo);
        pressEnter(w);
        if (!opened.isEmpty())
            byLine << QString::number(codigo) + u'>' + opened.join(u';');
    }
    EXPECT_EQ(texts(), QStringList());
    const QString doc = QStringLiteral("DocumentosVentasCab.Vencliente=100,DocumentosVentasCab.Numero=A*1,");
    const QString alb = QStringLiteral("AlbaranesVentasCab.Vencliente=100,AlbaranesVentasCab.Numero=A*1,");
    // Bills and ledger entries are filtered by the customer's account, 43000100, and not by the
    // code 100 that the sales, CRM and workshop windows receive.
    const QString bills = QStringLiteral("Efectos.Cuenta=43000100,Efectos.Documento=A*1,Efectos.Cancelado=No,");
    const QString ot = QStringLiteral("OTOrdenCab.Vencliente=100,OTOrdenCab.Numero=A*1,");
    EXPECT_EQ(byLine,
        (QStringList {"21>TkvVE101||" + doc + "DocumentosVentasCab.Estado=Edición",
            "31>TkvVE201||" + doc + "DocumentosVentasCab.Estado=Edición",
            "41>TkvVE301||" + alb + "AlbaranesVentasCab.Estado=<Facturado",
            "51>TkvVE401||FacturasVentas.Cliente=100,FacturasVentas.Numero=A*1",
            "52>TkvVE401||FacturasVentas.Cliente=100,FacturasVentas.Numero=A*1",
            "22>TkvVE101||" + doc + "DocumentosVentasCab.Estado=Histórico",
            "32>TkvVE201||" + doc + "DocumentosVentasCab.Estado=Histórico",
            "11>TkvVE301||" + alb + "AlbaranesVentasCab.Estado=>Impreso",
            "63>TkvLDG541D||LDGAsientosLin.Cuenta=43000100,LDGAsientosLin.Documento=A*1",
            "71>TkvCA602||" + bills + "Efectos.Situacion= ", "72>TkvCA602||" + bills + "Efectos.Situacion=Impagado",
            "73>TkvCA602||" + bills + "Efectos.Situacion=Abono", "74>TkvCA602||" + bills + "Efectos.Situacion=A Cuenta",
            "81>TkvCRM004||CRMActividades.Cliente=100,CRMActividades.VinculoDocumento=A*1,"
            "CRMActividades.Estado=Pendiente",
            "82>TkvCRM004||CRMActividades.Cliente=100,CRMActividades.VinculoDocumento=A*1,"
            "CRMActividades.Estado=Finalizada",
            "91>TkvOT006||" + ot + "OTOrdenCab.Estado=Pendiente", "92>TkvOT016||" + ot + "OTOrdenCab.Estado=Edición",
            "93>TkvOT001||" + ot + "OTOrdenCab.Estado=Abierta", "94>TkvOT001||" + ot + "OTOrdenCab.Estado=>=Cerrada",
            "101>TkvAL202||ALPresupuestosCab.Vencliente=100,ALPresupuestosCab.Numero=A*1,"
            "ALPresupuestosCab.Estado=Edición",
            "102>TkvAL302||ALContratosCab.Vencliente=100,ALContratosCab.Numero=A*1,ALContratosCab.Estado=<=Vigente",
            "103>TkvAL302||ALContratosCab.Vencliente=100,ALContratosCab.Numero=A*1,"
            "ALContratosCab.Estado=Finalizado"}));

    // A customer alone: the account statement on the account, the credit card modally.
    w->SetCliente(QStringLiteral("100"));
    w->ExecuteButton()->click();
    opened.clear();
    goToLine(w, 63);
    pressEnter(w);
    goToLine(w, 75);
    pressEnter(w);
    EXPECT_EQ(opened, (QStringList {"TkvLDG531D|43000100|", "TkvVE002E|100||modal"}));
    w->Free();
}

TEST_F(CustomerExplorerWindowTest, TheLedgerLineNeedsTheAccountStatement)
{
    CurrentUserRights().groupName = QStringLiteral("VENTAS");
    ModuleCatalogue().Clear();
    // Beyond name and caption, the two entries differ in the fifth argument alone, true for VE015
    // and false for LDG531. That is what lets the explorer open while the statement is refused.
    // They are added before the window is opened.
    ModuleCatalogue().Add(2, QStringLiteral("VE015"), QStringLiteral("Explorar"), false, true, true, true);
    ModuleCatalogue().Add(2, QStringLiteral("LDG531"), QStringLiteral("Extractos"), false, false, true, true);
    QPointer<TkvVE015> w = open(QVariantList {QStringLiteral("100")});
    ASSERT_TRUE(resultShown(w));
    goToLine(w, 63);
    pressEnter(w);
    EXPECT_EQ(texts(),
        QStringList {QStringLiteral("No tiene permisos para acceder a este modulo. Para acceder a este módulo este "
                                    "usuario tiene que tener permisos para entrar en Contable-Histórico-Extracto")});
    // The refusal comes before the opener is called, so nothing is recorded.
    EXPECT_EQ(opened, QStringList());
    // Other lines still open.
    boxes.messages.clear();
    goToLine(w, 71);
    pressEnter(w);
    EXPECT_EQ(texts(), QStringList());
    EXPECT_EQ(opened.size(), 1);
    w->Free();
}

} // namespace
} // namespace talvo::customers
