// The sales finders, the customer statistics card, the customer's price
// history and the pending-to-serve detail offscreen on fixture documents.
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "sales/ui/SalesFinders.h"
#include "sales/ui/SalesWindows.h"
#include "sales/ui/kvPR002P.h"
#include "sales/ui/kvVE002E.h"
#include "sales/ui/kvVE302K.h"
#include "stock/ui/StockWindows.h"
#include "stock/ui/TkvPR032.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/FindWindowTestSupport.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/CustomerListBuilders.h"
#include "tests/support/DeferredSteps.h"
#include "tests/support/SalesBuilders.h"
#include "tests/support/TreasuryBuilders.h"

namespace talvo::sales {
namespace {

using testsupport::C;

// The stock area is needed as well: the last test starts from its TkvPR032E window.
void registerWindows()
{
    RegisterStockWindows();
    RegisterSalesWindows();
}

class SalesFindWindowsTest : public test::AreaWindowTest<SalesFindWindowsTest, registerWindows> {
protected:
    // Customer 1 (limit 1000) and customer 2 (no limit); delivery notes in
    // each state, orders, a quote and invoices, most of them of product P001.
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("sales_find_windows"));
        // Cleared first, so the searches by name and code see just the two customers written
        // below.
        test::clearCustomersAndProjects(*s_db);
        for (const auto &[code, name] : {std::pair {1, "Ferreteria Alonso"}, std::pair {2, "Obras Norte"}}) {
            test::FxMasterCustomer customer;
            customer.code = code;
            customer.name = QLatin1String(name);
            // Gives 43000001 for customer 1. The bills further down carry that same account, which
            // is what ties them to the customer in the credit figures.
            customer.account = QStringLiteral("4300000") + QString::number(code);
            test::writeCustomer(*s_db, customer);
        }
        // Customer 2 is left without a limit on purpose of the statistics test, where its
        // available credit must stay blank.
        test::setCustomerCreditLimit(*s_db, 1, QStringLiteral("1000"));
        for (const char *code : {"P001", "P002"}) {
            test::FxProduct product;
            product.code = QLatin1String(code);
            test::writeProduct(*s_db, product);
        }
        test::FxWarehouse other;
        other.code = QStringLiteral("Otro");
        test::writeWarehouse(*s_db, other);
        // P001 has a stock row in both warehouses, so the stock window has to pass on the
        // warehouse of the chosen row and not just the product.
        for (const char *warehouse : {"Central", "Otro"})
            test::writeProductStockRow(*s_db, QStringLiteral("P001"), QLatin1String(warehouse));

        writeDeliveryNotes();
        writeOrdersAndQuote();
        for (const auto &[numero, cliente] : {std::pair {"F000001", 1}, std::pair {"F000002", 2}}) {
            test::FxSalesInvoice invoice;
            invoice.numero = QLatin1String(numero);
            invoice.cliente = cliente;
            test::writeSalesInvoice(*s_db, invoice);
        }
        test::FxBill pending; // pending collection
        pending.account = QStringLiteral("43000001");
        test::writeBill(*s_db, pending);
        // Starts as a copy of the first bill, so it shares the account. The situation of 1 moves
        // its 50 out of the amount to collect, 100, and into the unpaid amount.
        test::FxBill unpaid = pending;
        unpaid.number = 2;
        unpaid.amount = QStringLiteral("50");
        unpaid.situation = 1;
        test::writeBill(*s_db, unpaid);
    }

    // A000001..A000004 in states 0..3, all of customer 1 but A000002. Their
    // P001 lines carry the prices and discounts the price history shows.
    static void writeDeliveryNotes()
    {
        // The order of the rows matters: each takes the next state from the counter below, so a
        // row inserted in the middle would shift the states the filter test expects.
        const struct {
            const char *numero;
            int cliente;
            QDate fecha;
            const char *proyecto;
            const char *precio;
            const char *unidad;
            const char *dtos[5];
        } notes[] = {
            {"A000001", 1, {2024, 1, 10}, "OBRA1", "10", "CAJA", {"5", "2", "0", "1", "3"}},
            {"A000002", 2, {2024, 2, 10}, "", "11", "", {"0", "0", "0", "0", "0"}},
            {"A000003", 1, {2024, 3, 10}, "OBRA1", "12", "", {"4", "0", "0", "0", "0"}},
            {"A000004", 1, {2024, 4, 10}, "", "14", "", {"0", "0", "0", "0", "0"}},
        };
        // Matched by position with dtos: the first name takes the first value, and so on.
        // A000001's five discounts all differ, so two swapped columns would show in the price
        // history.
        const char *discounts[] = {"DtoLinea1", "DtoLinea2", "DtoLinea3", "DtoCantidad", "DtoCliente"};
        // Runs from 0 for A000001 to 3 for A000004. In the filter test ">Impreso" finds the last
        // two and "<Facturado" the first two, so those names stand for 1 and 2.
        int estado = 0;
        for (const auto &n : notes) {
            test::FxSalesHeader header;
            header.numero = QLatin1String(n.numero);
            header.cliente = n.cliente;
            header.fecha = n.fecha;
            header.estado = estado++;
            test::FxSalesLine line;
            line.precio = QLatin1String(n.precio);
            // A second product on each note gives the price history, which is asked for P001,
            // lines it has to leave out.
            test::FxSalesLine otherProduct;
            otherProduct.linea = 2;
            otherProduct.producto = QStringLiteral("P002");
            test::writeSalesDocument(*s_db, header, {line, otherProduct});
            // The 0 addresses the header, while the call with 1 below addresses the P001 line.
            test::setSalesDocumentColumns(*s_db, test::FxSalesKind::DeliveryNote, header.numero, 0,
                {{QStringLiteral("VenNombre"), n.cliente == 1 ? "Ferreteria Alonso" : "Obras Norte"},
                    {QStringLiteral("Proyecto"), QLatin1String(n.proyecto)}});
            QVariantMap pricing {{QStringLiteral("UnidadMedida"), QLatin1String(n.unidad)}};
            for (int i = 0; i < 5; ++i)
                pricing.insert(QLatin1String(discounts[i]), QLatin1String(n.dtos[i]));
            test::setSalesDocumentColumns(*s_db, test::FxSalesKind::DeliveryNote, header.numero, 1, pricing);
        }
        // A000003 alone names a source quote, which makes it the single hit of the "source quote"
        // filter.
        test::setSalesDocumentColumns(*s_db, test::FxSalesKind::DeliveryNote, QStringLiteral("A000003"), 0,
            {{QStringLiteral("NumPresupuesto"), QStringLiteral("Q000001")}});
    }

    // Orders of customer 1: P000001 in "Edición" with three lines still to
    // serve and one of another product, P000002 served, P000003 in history;
    // quote Q000001.
    static void writeOrdersAndQuote()
    {
        const auto line = [](int linea, const char *producto, const char *almacen, const char *unidades) {
            test::FxSalesLine l;
            l.linea = linea;
            l.producto = QLatin1String(producto);
            l.almacen = QLatin1String(almacen);
            l.unidades = QLatin1String(unidades);
            return l;
        };
        test::FxSalesHeader order;
        order.kind = test::FxSalesKind::Order;
        order.numero = QStringLiteral("P000001");
        test::writeSalesDocument(*s_db, order,
            {line(1, "P001", "Central", "5"), line(2, "P001", "Otro", "3"), line(3, "P002", "Central", "4"),
                line(4, "P001", "Central", "6")});
        test::setSalesDocumentColumns(
            *s_db, order.kind, order.numero, 1, {{QStringLiteral("UnidadesEnviadas"), QStringLiteral("2")}});
        test::setSalesDocumentColumns(
            *s_db, order.kind, order.numero, 4, {{QStringLiteral("Atributo1"), QStringLiteral("ROJO")}});
        // The header is reused, so the kind stays Order and the state stays 0 until it is set to 1
        // for the third order.
        order.numero = QStringLiteral("P000002");
        test::FxSalesLine served = line(1, "P001", "Central", "1");
        served.cantAEnviar = QStringLiteral("0");
        test::writeSalesDocument(*s_db, order, {served});
        // One unit ordered and one sent: the order is still in editing, but nothing of it is left
        // to serve.
        test::setSalesDocumentColumns(
            *s_db, order.kind, order.numero, 1, {{QStringLiteral("UnidadesEnviadas"), QStringLiteral("1")}});
        order.numero = QStringLiteral("P000003");
        order.estado = 1;
        // Its 7 units were never sent; only the state of the order keeps them out of the pending
        // figures.
        test::writeSalesDocument(*s_db, order, {line(1, "P001", "Central", "7")});
        // A fresh header, as the reused one now carries the history state. The quote's 9 units
        // must not count as pending either.
        test::FxSalesHeader quote;
        quote.kind = test::FxSalesKind::Quote;
        quote.numero = QStringLiteral("Q000001");
        test::writeSalesDocument(*s_db, quote, {line(1, "P001", "Central", "9")});
    }

    void SetUp() override
    {
        AreaWindowTest::SetUp();
        // Views stored by an earlier test would otherwise carry over into the windows of this one.
        test::forgetStoredViews(*s_db);
        // Notes which window would be opened, and with what key, so that a finder can be checked
        // without its card. It is set up after the base fixture and let go before it in TearDown.
        m_recorder = std::make_unique<test::RecordedWindowOpener>();
    }
    void TearDown() override
    {
        m_recorder.reset();
        AreaWindowTest::TearDown();
    }

    std::unique_ptr<test::RecordedWindowOpener> m_recorder;
};

// Each finder lists its own kind of document only; a chosen row opens the
// card by class name on the document's key.
TEST_F(SalesFindWindowsTest, FindersListTheirDocumentsAndOpenTheCard)
{
    const struct {
        const char *className;
        const char *caption;
        QStringList numbers;
        const char *chosen;
        const char *card;
        QVariant key;
    } cases[] = {
        {"TkvVE101", "Buscar Presupuestos Ventas", {"Q000001"}, "Q000001", "TkvVE102",
            QVariantList {1, QStringLiteral("Q000001")}},
        {"TkvVE201", "Buscar Pedidos Ventas", {"P000001", "P000002", "P000003"}, "P000002", "TkvVE202",
            QVariantList {2, QStringLiteral("P000002")}},
        {"TkvVE301", "Buscar Albaranes Ventas", {"A000001", "A000002", "A000003", "A000004"}, "A000003", "TkvVE302",
            QStringLiteral("A000003")},
        {"TkvVE401", "Buscar Facturas Ventas", {"F000001", "F000002"}, "F000002", "TkvVE402",
            QStringLiteral("F000002")},
    };
    // Quotes and orders are opened on a pair of kind and number, with 1 and 2 as kinds; delivery
    // notes and invoices on the number alone.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.className);
        auto *w = open<TkvSalesFinder>(QLatin1String(c.className));
        EXPECT_EQ(w->ModuleCaption(), QLatin1String(c.caption));
        // The asterisk asks for the whole list. Orders in history belong to it too, so P000003 is
        // expected.
        EXPECT_EQ(test::FoundNumbers(w, QStringLiteral("*")), c.numbers);
        ASSERT_TRUE(w->Result()->Locate(QStringLiteral("Numero"), QLatin1String(c.chosen)));
        // One recorder serves the whole loop; without clearing it the size check would fail from
        // the second finder on.
        m_recorder->opened.clear();
        w->AcceptRow();
        ASSERT_EQ(m_recorder->opened.size(), 1);
        EXPECT_EQ(std::get<0>(m_recorder->opened[0]), QLatin1String(c.card));
        EXPECT_EQ(std::get<1>(m_recorder->opened[0]), c.key);
        EXPECT_FALSE(std::get<2>(m_recorder->opened[0]));
        w->Free();
        // The freed window is given the chance to finish before the next finder is created.
        test::settle();
    }
}

// Typed text matches number, customer name or code; quotes, "--" and
// statements are only text to look for.
TEST_F(SalesFindWindowsTest, TypedTextIsOnlyText)
{
    const struct {
        const char *text;
        QStringList numbers;
    } cases[] = {
        {"A000002", {"A000002"}},
        {"alonso", {"A000001", "A000003", "A000004"}},
        {"2", {"A000002"}}, // customer 2's, and the number that holds a 2
        {"x' OR '1'='1", {}},
        {"A000001'--", {}},
        {"--", {}},
        {"'; DELETE FROM AlbaranesVentasCab; --", {}},
        {"[A]%", {}},
    };
    // One window serves all the cases, so each search must also replace the result of the one
    // before. The notes are dated 2024, yet "2" finds A000002 alone: dates are not searched.
    // "[A]%" would match all four numbers if it were read as a LIKE pattern with a bracket set.
    auto *w = open<TkvVE301>(QStringLiteral("TkvVE301"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(test::FoundNumbers(w, QString::fromUtf8(c.text)), c.numbers);
    }
    EXPECT_EQ(test::FoundNumbers(w, QStringLiteral("*")).size(), 4) << "the typed statement deleted nothing";
    w->Free();
}

// Filters preset by the opener apply before the first search, through the
// filter parser: states by their names, lists, and quotes as text.
TEST_F(SalesFindWindowsTest, PresetFiltersSearchAtOnce)
{
    struct Preset {
        const char *field;
        const char *expression;
    };
    const struct {
        const char *name;
        QList<Preset> presets;
        QStringList numbers;
    } cases[] = {
        {"after Impreso", {{"Estado", ">Impreso"}}, {"A000003", "A000004"}},
        {"before Facturado", {{"Estado", "<Facturado"}}, {"A000001", "A000002"}},
        {"customer and state", {{"VenCliente", "1"}, {"Estado", "<Facturado"}}, {"A000001"}},
        {"list of numbers", {{"Numero", "A000001|A000004"}}, {"A000001", "A000004"}},
        {"project", {{"Proyecto", "OBRA1"}}, {"A000001", "A000003"}},
        {"source quote", {{"NumPresupuesto", "Q000001"}}, {"A000003"}},
        {"quoted number", {{"Numero", "A000001' OR '1'='1"}}, {}},
    };
    // Several presets on one window must hold together: "<Facturado" alone gives A000001 and
    // A000002, and adding customer 1 leaves A000001. Within a single expression the bar separates
    // alternatives.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Created here and not through open(), because the filters have to be in place before
        // ShowModule runs the first search.
        auto *w = static_cast<TkvVE301 *>(CreateModule(QStringLiteral("TkvVE301")));
        for (const Preset &p : c.presets)
            w->GetPresetFilters()->Add(
                QStringLiteral("AlbaranesVentasCab"), QLatin1String(p.field), QString::fromUtf8(p.expression));
        w->ShowModule();
        test::settle();
        // Preset filters bring the window up outside its simple mode; the numbers are then read
        // from the result as it stands, with nothing typed.
        EXPECT_FALSE(w->SimpleMode());
        EXPECT_EQ(test::ResultNumbers(w), c.numbers);
        w->Free();
        test::settle();
    }
}

// Linked in mode "LOOKUP" the finder hands back the chosen number and opens
// no card.
TEST_F(SalesFindWindowsTest, LookupReturnsTheChosenNumber)
{
    auto *w = static_cast<TkvVE301 *>(CreateModule(QStringLiteral("TkvVE301")));
    w->Link()->SetMode(QStringLiteral("LOOKUP"));
    // Becomes null if the window is destroyed, so the deferred step and the checks after the modal
    // run can tell.
    QPointer<TkvVE301> guard(w);
    const test::DeferredContext scope = test::NewDeferredContext();
    // ShowModuleModal does not return until the window closes, so the user's steps are queued
    // beforehand and run inside its event loop. The context object ties the timer to the test:
    // once it is gone, the step no longer fires.
    QTimer::singleShot(0, scope.get(), [guard] {
        if (!guard)
            return;
        test::FoundNumbers(guard, QStringLiteral("A000002"));
        guard->AcceptRow();
        // If AcceptRow did not close the window, it is cancelled here. The test then fails on the
        // mrOk check instead of waiting in the modal loop for good.
        if (guard && guard->Shown() && guard->ModalResult() != mrOk)
            guard->CloseWithResult(mrCancel);
    });
    EXPECT_EQ(w->ShowModuleModal(), mrOk);
    ASSERT_TRUE(guard);
    EXPECT_EQ(w->Link()->ResultKind(), QStringLiteral("PK"));
    EXPECT_EQ(w->Link()->ResultValue.toString(), QStringLiteral("A000002"));
    EXPECT_TRUE(m_recorder->opened.isEmpty());
    // The modal run ends without destroying the window, which is why its link could still be read
    // above and why it is freed by hand.
    w->Free();
}

// The history lists the customer's lines of the product up to the date, the
// latest first; OK hands back the chosen row's unit, price and discounts.
TEST_F(SalesFindWindowsTest, PriceHistoryReturnsSevenValues)
{
    auto *w = static_cast<TkvVE302K *>(CreateModule(QStringLiteral("TkvVE302K")));
    // Customer, product and last date. The date is the very day of A000003, so the list also shows
    // that the limit includes that day.
    w->Link()->KeyValue = QVariantList {1, QStringLiteral("P001"), QDate(2024, 3, 10)};
    QPointer<TkvVE302K> guard(w);
    const test::DeferredContext scope = test::NewDeferredContext();
    QTimer::singleShot(0, scope.get(), [guard] {
        if (!guard)
            return;
        // If the row is missing nothing is selected, and the cancel below turns that into a failed
        // mrOk check.
        if (guard->History()->Rows()->Locate(QStringLiteral("Numero"), QStringLiteral("A000001")))
            guard->SelectRow();
        if (guard && guard->Shown() && guard->ModalResult() != mrOk)
            guard->CloseWithResult(mrCancel);
    });
    EXPECT_EQ(w->ShowModuleModal(), mrOk);
    ASSERT_TRUE(guard);
    QStringList listed;
    TfwQuery *rows = w->History()->Rows();
    // The rows are still readable after the window has closed, because it is freed only at the end
    // of the test.
    for (rows->First(); !rows->Eof(); rows->Next())
        listed << rows->FieldByName(QStringLiteral("Numero"))->AsString();
    // Not A000004 (later), nor A000002 (another customer).
    EXPECT_EQ(listed, (QStringList {"A000003", "A000001"}));
    const QVariantList result = w->Link()->ResultValue.toList();
    ASSERT_EQ(result.size(), 7);
    EXPECT_EQ(result[0].toString(), QStringLiteral("CAJA"));
    // The price, then the discounts in the order of the fixture's names: three line discounts,
    // quantity, customer. The unit CAJA sits at index 0 of the result, hence the i + 1 in the
    // loop.
    const Currency expected[] = {C("10"), C("5"), C("2"), C("0"), C("1"), C("3")};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(result[i + 1].value<Currency>(), expected[i]) << i;
    EXPECT_EQ(w->Choice().dtoCliente, C("3"));
    w->Free();
}

// The card shows the customer's credit figures, whether the customer comes
// as key or as the caller's customers component; without a limit there is
// no available credit to show.
TEST_F(SalesFindWindowsTest, StatisticsShowTheCustomersCreditFigures)
{
    TdcClientes *customers
        = TfwDataComponent::Create<TdcClientes>(nullptr, QStringLiteral("Clientes"), m_conn.get(), SessionContext());
    // Created without an owner, so this pointer deletes it. It is declared outside the loop and so
    // outlives the windows that receive it as master.
    const std::unique_ptr<TdcClientes> owned(customers);
    // The "master" case passes an empty key, so customer 2 can reach the window only through this
    // component.
    customers->SelectByPK(2);
    const struct {
        const char *name;
        QVariant key;
        TdcClientes *master;
        const char *nombre;
        Currency limit, toInvoice, toServe, toCollect, unpaid, available;
        bool availableShown;
    } cases[] = {
        // Each note and order line is worth 12.1 with VAT: 1000 - 100 - 50
        // - 24.2 (A000001) - 48.4 (the four lines of P000001).
        {"key", 1, nullptr, "Ferreteria Alonso", C("1000"), C("24.2"), C("48.4"), C("100"), C("50"), C("777.4"), true},
        {"master", QVariant(), customers, "Obras Norte", C("0"), C("24.2"), C("0"), C("0"), C("0"), C("-24.2"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Customer 2 has no limit and one note to invoice, A000002 with 24.2, so its available
        // credit is 0 - 24.2 = -24.2.
        auto *w = open<TkvVE002E>(QStringLiteral("TkvVE002E"), c.key, c.master);
        EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Estadísticas Cliente"));
        const TCustomerCreditFigures &f = w->Figures();
        EXPECT_TRUE(f.found);
        EXPECT_EQ(w->FigureBox(QStringLiteral("Nombre"))->text(), QLatin1String(c.nombre));
        EXPECT_EQ(f.limiteCredito, c.limit);
        EXPECT_EQ(f.pdteFacturar, c.toInvoice);
        EXPECT_EQ(f.pdteServir, c.toServe);
        EXPECT_EQ(f.pdteCobrar, c.toCollect);
        EXPECT_EQ(f.pdteImpagados, c.unpaid);
        EXPECT_EQ(f.creditoDisponible, c.available);
        // The limit less what is available: 1000 - 777.4 = 222.6 for customer 1, and 0 - (-24.2) =
        // 24.2 for customer 2.
        EXPECT_EQ(f.creditoConsumido, c.limit - c.available);
        // The negative figure is still computed and checked above; without a limit only its box
        // stays empty.
        EXPECT_EQ(!w->FigureBox(QStringLiteral("CreditoDisponible"))->text().isEmpty(), c.availableShown);
        EXPECT_FALSE(w->FigureBox(QStringLiteral("PdteFacturar"))->text().isEmpty());
        EXPECT_TRUE(w->FigureBox(QStringLiteral("LimiteCredito"))->isReadOnly());
        w->Free();
        test::settle();
    }
    // No customer 999 was written. The window must open all the same, report nothing found and
    // leave the boxes blank instead of showing zeros.
    auto *unknown = open<TkvVE002E>(QStringLiteral("TkvVE002E"), 999);
    EXPECT_FALSE(unknown->Figures().found);
    EXPECT_TRUE(unknown->FigureBox(QStringLiteral("LimiteCredito"))->text().isEmpty());
    unknown->Free();
}

// The lines of the detail run to the caller: "Numero|Linea|pending units".
QStringList pendingLines(TkvPR002P *w)
{
    w->StartReport(3);
    test::settle();
    QStringList out;
    TfwQuery *rows = w->Report()->Maker()->QueryData();
    // Each row becomes one string, such as "P000001|1|3" for order, line and units left; a whole
    // number of units prints without decimals.
    for (rows->First(); !rows->Eof(); rows->Next())
        out << rows->FieldByName(QStringLiteral("Numero"))->AsString() + u'|'
                + rows->FieldByName(QStringLiteral("Linea"))->AsString() + u'|'
                + QString::number(rows->FieldByName(QStringLiteral("_PdtServir"))->AsFloat());
    // Sorted, so the comparison does not depend on the order in which the query returns the rows.
    out.sort();
    return out;
}

// The stock window's pending-to-serve button opens the detail on the
// product and the row's warehouse: order lines in "Edición" with units left.
TEST_F(SalesFindWindowsTest, PendingToServeFromTheStockWindow)
{
    // The recorder would only note the opening of the detail. Here the window itself is wanted, so
    // the previous opener goes back first and the module opener is then installed.
    SetModuleWindowOpener(m_recorder->Previous());
    InstallModuleWindowOpener();
    auto *stocks = open<TkvPR032E>(QStringLiteral("TkvPR032E"), QVariantList {1, QStringLiteral("P001")});
    // The row has to be current before the button is used, since the detail takes its warehouse
    // from it.
    ASSERT_TRUE(stocks->GetGridDataSet()->Locate(QStringLiteral("Almacen"), QStringLiteral("Central")));
    stocks->OpenColumnReport(QStringLiteral("StockPdtServir"));
    test::settle();
    TkvPR002P *detail = nullptr;
    // OpenColumnReport hands back no window, so the detail is looked up among the widgets of the
    // application.
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *form = qobject_cast<TkvPR002P *>(widget))
            detail = form;
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->ModuleCaption(), QStringLiteral("Detalle Stock Pdt. Servir: P001"));
    EXPECT_EQ(pendingLines(detail), (QStringList {"P000001|1|3", "P000001|4|6"}));
    detail->Free();
    stocks->Free();
    test::settle();

    // An opener's attribute filter narrows it further.
    auto *red = static_cast<TkvPR002P *>(CreateModule(QStringLiteral("TkvPR002P")));
    // Product, warehouse and filter are set directly on the window, with no stock window in
    // between, and before ShowModule so that the report starts from them.
    red->Producto = QStringLiteral("P001");
    red->Almacen = QStringLiteral("Central");
    red->FieldFilters()->Add(
        QStringLiteral("DocumentosVentasLin"), QStringLiteral("Atributo1"), QStringLiteral("ROJO"));
    red->ShowModule();
    test::settle();
    EXPECT_EQ(pendingLines(red), (QStringList {"P000001|4|6"}));
    red->Free();
}

} // namespace
} // namespace talvo::sales
