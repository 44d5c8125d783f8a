// The quote and order listings, the route list and the lead-time analysis on
// PostgreSQL: line amounts in local currency, margins and weights; the route
// list's quantity per customer column summed over all of the customer's rows,
// its total over every row of the warehouse and product however many customer
// columns there are; the days between an order's free date and its delivery
// note; and the windows that open them.
#include "customers/OrderListings.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "customers/ui/OrderListingWindows.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/core/FormatSettings.h"
#include "reports/QueryReportColumns.h"
#include "reports/ReportEngine.h"
#include "reports/fwQueryReport.h"
#include "shell/core/CompanyParameters.h"
#include "tests/customers/ui/CustomerWindowTest.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/OrderListingBuilders.h"
#include "tests/support/RecordedWindowOpens.h"
#include "tests/support/SalesBuilders.h"

namespace talvo::customers {
namespace {

using test::FxSalesKind;

// The tests write their own customers, products and documents, run a report over the test
// connection and compare its screen rows as text. Cells are joined by "|", and a row starting with
// "B:" is a totals row whose title takes up a cell of its own in front of the columns. Reports
// share one database across the suite, so a test relies on SetUp having emptied the tables and
// reloaded the company settings.
class OrderListingsTest : public test::CustomerWindowTest<OrderListingsTest> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("customers_order_listings")); }
    void SetUp() override
    {
        test::CustomerWindowTest<OrderListingsTest>::SetUp();
        // Pins the number format, so that the expected texts do not depend on the machine's own
        // settings.
        setFormatSettings(FormatSettings::spanish());
        test::FxMasterCompany company;
        // Margin kind 2 divides by the sale, not the cost. A line sold at 150 with a cost of 90
        // then gives 60 / 150 = 40, where kind 1 would give 66,67.
        company.parameters = {QStringLiteral("AlmacenCentral=Central"), QStringLiteral("TipoCalculoMArgen=2")};
        test::writeCompany(*s_db, company);
        // Has to follow writeCompany: the parameters just written take effect for the connection
        // through this reload.
        ReloadCompanySettings(m_conn.get());
        // The database outlives a single test, so rows left by an earlier one would turn up as
        // extra report lines or add to the sums.
        s_db->clearTables({QStringLiteral("DocumentosVentasLin"), QStringLiteral("DocumentosVentasCab"),
            QStringLiteral("AlbaranesVentasLin"), QStringLiteral("AlbaranesVentasCab"), QStringLiteral("Movimientos"),
            QStringLiteral("ProductosStocks"), QStringLiteral("Productos"), QStringLiteral("Clientes"),
            QStringLiteral("_ModulesUser")});
        m_opens.emplace();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the recorder goes before the base fixture is torn down.
        m_opens.reset();
        test::CustomerWindowTest<OrderListingsTest>::TearDown();
    }

    // An empty alias is a case of its own: the route list then titles the customer's column
    // "Alias?" and the code.
    void customer(int code, const QString &alias = QString())
    {
        test::FxMasterCustomer c;
        c.code = code;
        c.name = QStringLiteral("Cliente %1").arg(code);
        c.alias = alias;
        test::writeCustomer(*s_db, c);
    }
    void product(const QString &code)
    {
        test::FxProduct p;
        p.code = code;
        p.name = QStringLiteral("Producto ") + code;
        test::writeProduct(*s_db, p);
    }
    // An order of one line of `units` units of `product` for `cliente`.
    void order(const QString &numero, int cliente, const QString &product, const QString &units)
    {
        // Only the ordered units are given. The route tests count on the builder making the units
        // to send equal to them: orders of 5, 3 and 2 must give a total of 10.
        test::writeSalesDocument(*s_db, {.kind = FxSalesKind::Order, .numero = numero, .cliente = cliente},
            {{.producto = product, .unidades = units}});
    }

    // The route list's view: warehouse and product, `plain` columns of the
    // headers, then the total, stock and shortage (the total totalled).
    static void routeView(kvVE260::TqrPrepararPedidos &report, const QStringList &plain = {})
    {
        // The report starts with a view of its own, which has to go first. The order of the calls
        // below is the order of the cells: five fixed columns plus those in `plain`, with the
        // customer columns after them, and the tests pick cells by these positions.
        report.DesignColumns()->clear();
        report.DesignColumns()->Add(QStringLiteral("Almacen"), QStringLiteral("DocumentosVentasLin"));
        report.DesignColumns()->Add(QStringLiteral("Codigo"), QStringLiteral("Productos"));
        for (const QString &field : plain)
            report.DesignColumns()->Add(field, QStringLiteral("DocumentosVentasCab"));
        // Add returns the new column, so the total can be switched on in place. Stock and shortage
        // are left without one and stay blank in the totals row.
        report.DesignColumns()->Add(QStringLiteral("_TotalUnidades"))->Total = true;
        report.DesignColumns()->Add(QStringLiteral("_Stock Actual"));
        report.DesignColumns()->Add(QStringLiteral("_Faltas"));
    }
    // Titles come in column order, so the index of a title is also the index of its cell in a data
    // row.
    static QStringList titles(reports::TLineReport &engine)
    {
        QStringList out;
        for (int i = 0; i < engine.ColumnCount(); ++i)
            out << engine.GetColumn(i)->Title().Caption();
        return out;
    }

    test::ScreenViewer m_viewer;
    // An optional, so that recording starts in SetUp and ends in TearDown. Each test then sees
    // only the windows it opened itself.
    std::optional<test::RecordedWindowOpens> m_opens;
};

// One report object is run twice, first as the order list and then as the quote list, to show that
// the document kind alone decides which rows and which windows it uses.
TEST_F(OrderListingsTest, OrderListAmountsInLocalCurrencyWeightsAndMargins)
{
    customer(1);
    product(QStringLiteral("P1"));
    product(QStringLiteral("P2"));
    // P2 gets no measures, which is why A2 and the quote show 0 for both weights and the volume.
    test::setProductMeasures(*s_db, QStringLiteral("P1"),
        {.pesoBruto = QStringLiteral("3"), .pesoNeto = QStringLiteral("2.5"), .volumen = QStringLiteral("0.2")});
    // A1: in a currency of 1.5, sent, surcharge and outlays on the line.
    test::writeSalesDocument(*s_db, {.kind = FxSalesKind::Order, .numero = QStringLiteral("A1"), .cotizacion = 1.5},
        {{.producto = QStringLiteral("P1"),
            .unidades = QStringLiteral("10"),
            .importe = QStringLiteral("100"),
            .importeSuplidos = QStringLiteral("3"),
            .importeCoste = QStringLiteral("90"),
            .importeRecargo = QStringLiteral("2")}});
    // The cost price gives 10 × 8 = 80 while the stored line cost is 90. Gross profit uses the
    // first and the margin the second, so swapping them would change the row.
    test::setSalesDocumentColumns(*s_db, FxSalesKind::Order, QStringLiteral("A1"), 1,
        {{QStringLiteral("ImporteEnviado"), 5}, {QStringLiteral("PrecioCosteDL"), 8}});
    // A2: sold below its cost.
    test::writeSalesDocument(*s_db, {.kind = FxSalesKind::Order, .numero = QStringLiteral("A2")},
        {{.producto = QStringLiteral("P2"), .importe = QStringLiteral("50"), .importeCoste = QStringLiteral("60")}});
    // Here both costs agree at 60, as the line keeps the builder's quantity of one: 50 − 60 = −10.
    test::setSalesDocumentColumns(
        *s_db, FxSalesKind::Order, QStringLiteral("A2"), 1, {{QStringLiteral("PrecioCosteDL"), 60}});
    // A quote of the same number is not an order.
    test::writeSalesDocument(*s_db, {.kind = FxSalesKind::Quote, .numero = QStringLiteral("A1")},
        {{.producto = QStringLiteral("P2"), .importe = QStringLiteral("7")}});

    kvVE220::TqrDocumentosVentas report(m_conn.get(), SessionContext());
    // Kind 2 selects orders and 1 quotes. It has to be set before Run, as it decides which of the
    // two documents numbered A1 is listed.
    report.SetDocumentKind(2);
    report.DesignColumns()->clear();
    report.DesignColumns()->Add(QStringLiteral("Numero"), QStringLiteral("DocumentosVentasLin"));
    // Only the margin is totalled, so its total must be worked out from sums that the view itself
    // does not total: (200 − 150) / 200 = 25. Averaging the lines' 40 and −20 would give 10. The
    // QByteArray makes the comparison one of text, not of pointers.
    for (const char *name :
        {"_SumaImportes", "_ImporteDL", "_BenefBrutoDL", "_Margen", "_PesoBruto", "_PesoNeto", "_Volumen"})
        report.DesignColumns()->Add(QLatin1String(name))->Total = QByteArray(name) == "_Margen";
    // Without an explicit order the server may return the rows in any sequence, and the comparison
    // below is by position.
    report.GetOrder().Add(QStringLiteral("DocumentosVentasLin"), QStringLiteral("Numero"));
    report.Run();
    ASSERT_NE(report.LineReport(), nullptr);
    // A1: 100 + 5 + 2 + 3 in its own currency; 100 × 1.5 = 150, less 10 × 8;
    // margin over the sale (150 − 90) / 150; weights and volume × 10.
    // A2: (50 − 60) / 50. The total's margin is that of the sums: 150 against 200.
    EXPECT_EQ(test::screenRows(*report.LineReport()),
        (QStringList {QStringLiteral("A1|110|150|70|40|30|25|2"), QStringLiteral("A2|50|50|-10|-20|0|0|0"),
            QStringLiteral("B:TOTALES (2)|||||25|||")}));

    // The values are kind, number and line, and are recorded as the window's parameters. A null
    // value opens nothing, so three calls leave two entries.
    report.DoDrillDown(nullptr, nullptr, QVariantList {QStringLiteral("2"), QStringLiteral("A2"), QStringLiteral("1")});
    report.DoDrillDown(nullptr, nullptr, QVariant());
    report.SetDocumentKind(1);
    report.DoDrillDown(nullptr, nullptr, QVariantList {QStringLiteral("1"), QStringLiteral("A1"), QStringLiteral("1")});
    EXPECT_EQ(m_opens->opened, (QStringList {QStringLiteral("TkvVE202=2,A2,1"), QStringLiteral("TkvVE102=1,A1,1")}));

    // The quote list shows the quote alone.
    report.Run();
    ASSERT_NE(report.LineReport(), nullptr);
    // The view and the order set above still hold for this second run. The quote has no cost, so
    // its whole 7 is profit and the margin is 7 / 7 = 100.
    EXPECT_EQ(test::screenRows(*report.LineReport()),
        (QStringList {QStringLiteral("A1|7|7|7|100|0|0|0"), QStringLiteral("B:TOTALES (1)|||||100|||")}));
}

// Each "Mostrar" item sums its own column; an item out of the list sums the
// quantity ordered.
TEST_F(OrderListingsTest, RouteListShowsTheChosenQuantity)
{
    customer(1, QStringLiteral("ANA"));
    product(QStringLiteral("P"));
    // Units, quantity, units to send and quantity to send all differ, so the figure shown tells
    // which column was summed.
    test::writeSalesDocument(*s_db, {.kind = FxSalesKind::Order, .numero = QStringLiteral("A1")},
        {{.producto = QStringLiteral("P"),
            .unidades = QStringLiteral("12"),
            .cantidad = QStringLiteral("24"),
            .unidadesAEnviar = QStringLiteral("10"),
            .cantAEnviar = QStringLiteral("20")}});
    // Items 0, 3, 4 and 5 read a stored column each: 10, 20, 12 and 24. Item 1 is what remains for
    // the first trip, 10 − 4 = 6, and item 2 the 4 kept back. Item 9 is not in the list and gives
    // the same 24 as item 5.
    const struct {
        int item;
        const char *quantity; // nullptr: no line
        bool secondTrip = true; // 4 of the units kept for a second trip
    } cases[] = {{0, "10"}, {1, "6"}, {2, "4"}, {3, "20"}, {4, "12"}, {5, "24"}, {9, "24"},
        // None kept for a second trip: everything goes on the first.
        {1, "10", false}, {2, nullptr, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << (c.secondTrip ? "" : " without second trip"));
        // The same order serves all the cases, so the column is written each time; the null value
        // removes the 4 left by the case before.
        test::setSalesDocumentColumns(*s_db, FxSalesKind::Order, QStringLiteral("A1"), 1,
            {{QStringLiteral("UnidadesAEnviar2Viaje"), c.secondTrip ? QVariant(4) : QVariant()}});
        kvVE260::TqrPrepararPedidos report(m_conn.get(), SessionContext());
        routeView(report);
        report.SetMagnitud(c.item);
        report.Run();
        ASSERT_NE(report.LineReport(), nullptr);
        // A null pointer gives an empty text here, which the branch without a line does not use.
        const QString q = QLatin1String(c.quantity);
        // The cells are warehouse, product, total, stock, shortage and the one customer. With no
        // stock the shortage equals the total. When nothing is to be sent the data row disappears,
        // but the customer's column remains and totals 0.
        const QStringList expected = c.quantity ? QStringList {QStringLiteral("Central|P|%1|0|%1|%1").arg(q),
                                         QStringLiteral("B:TOTALES (1)|||%1|||%1").arg(q)}
                                                : QStringList {QStringLiteral("B:TOTALES (0)|||0|||0")};
        EXPECT_EQ(test::screenRows(*report.LineReport()), expected);
    }
}

// The order number in the view splits the source rows, yet the list must still give one line per
// warehouse and product, with a customer's quantities added up in a single cell.
TEST_F(OrderListingsTest, RouteListSumsEveryRowOfACustomerAndOfTheLine)
{
    customer(1, QStringLiteral("ZOE"));
    customer(2);
    customer(3, QStringLiteral("ANA"));
    for (const char *code : {"P", "Q", "R"})
        product(QLatin1String(code));
    // Customer 1 orders P twice: a view with the order number splits its
    // quantity into two rows.
    order(QStringLiteral("A1"), 1, QStringLiteral("P"), QStringLiteral("5"));
    order(QStringLiteral("A2"), 1, QStringLiteral("P"), QStringLiteral("3"));
    order(QStringLiteral("A3"), 2, QStringLiteral("P"), QStringLiteral("2"));
    // Nothing to send of Q: no line.
    order(QStringLiteral("A4"), 3, QStringLiteral("Q"), QStringLiteral("0"));
    // More R in stock than ordered.
    order(QStringLiteral("A5"), 3, QStringLiteral("R"), QStringLiteral("2"));
    // P is short by 10 − 4 = 6. R has 5 in stock against 2 ordered, and its shortage is shown as
    // −3, not cut off at 0.
    test::writeStockEntry(*s_db, QStringLiteral("P"), QStringLiteral("Central"), QStringLiteral("4"));
    test::writeStockEntry(*s_db, QStringLiteral("R"), QStringLiteral("Central"), QStringLiteral("5"));

    kvVE260::TqrPrepararPedidos report(m_conn.get(), SessionContext());
    routeView(report, {QStringLiteral("Numero")});
    report.GetOrder().Add(QStringLiteral("DocumentosVentasCab"), QStringLiteral("Numero"));
    report.Run();
    ASSERT_NE(report.LineReport(), nullptr);
    // Columns in alias order; a customer without alias is "Alias?".
    QStringList customers = titles(*report.LineReport()).mid(6);
    // ANA is customer 3 and ZOE customer 1, so this order can only come from the alias. The place
    // of the customer without alias is left open, and the titles are sorted before the full
    // comparison.
    EXPECT_TRUE(customers.indexOf(QStringLiteral("ANA 3")) < customers.indexOf(QStringLiteral("ZOE 1")));
    customers.sort();
    EXPECT_EQ(customers, (QStringList {QStringLiteral("ANA 3"), QStringLiteral("Alias? 2"), QStringLiteral("ZOE 1")}));
    QStringList rows;
    for (const QString &row : test::screenRows(*report.LineReport())) {
        // Warehouse, product, total, stock, shortage, then the customers by code.
        QStringList cells = row.split(u'|');
        QStringList line;
        // The totals row has its title in front of the column cells. Taking it off first lets the
        // same indexes serve both kinds of row.
        if (row.startsWith(QLatin1String("B:")))
            line << cells.takeFirst();
        const QStringList names = titles(*report.LineReport());
        // Cell 2, the order number, is skipped, since the line for P stands for three orders.
        // Cells 3 to 5 are total, stock and shortage.
        line << cells.mid(0, 2).join(u'|') << cells.mid(3, 3).join(u'|');
        // Customers are looked up by title because their column positions are not fixed. A missing
        // title gives index −1 and so an empty cell, which fails the comparison instead of reading
        // out of range.
        for (const char *title : {"ZOE 1", "Alias? 2", "ANA 3"})
            line << cells.value(names.indexOf(QLatin1String(title)));
        rows << line.join(u'|');
    }
    // ZOE's 8 is 5 + 3 from her two orders, and the total of 12 is P's 10 plus R's 2. Q has no
    // line, as its only order has nothing to send.
    EXPECT_EQ(rows,
        (QStringList {QStringLiteral("Central|P|10|4|6|8|2|"), QStringLiteral("Central|R|2|5|-3|||2"),
            QStringLiteral("B:TOTALES (2)|||12|||8|2|2")}));
}

// Beyond 250 customers the columns stop at the 250th in alias order; the
// total still counts every customer's rows.
TEST_F(OrderListingsTest, RouteListKeepsTwoHundredFiftyColumnsAndTotalsEveryRow)
{
    product(QStringLiteral("P"));
    // The orders are of one unit, each for a customer of its own. The aliases are padded with
    // zeros, so alias order matches the customer numbers and the 250th column is C250.
    test::writeOneLineOrders(*s_db, {.count = 260, .product = QStringLiteral("P")});
    kvVE260::TqrPrepararPedidos report(m_conn.get(), SessionContext());
    routeView(report);
    report.Run();
    ASSERT_NE(report.LineReport(), nullptr);
    // Stops the test here on a wrong size, as first() and last() below need a list that is not
    // empty.
    ASSERT_EQ(report.CustomerColumns().size(), kvVE260::TqrPrepararPedidos::MaxCustomers);
    EXPECT_EQ(report.CustomerColumns().first().caption, QStringLiteral("C001 1"));
    EXPECT_EQ(report.CustomerColumns().last().caption, QStringLiteral("C250 250"));
    const QStringList names = titles(*report.LineReport());
    EXPECT_EQ(names.size(), 5 + 250);
    const QStringList rows = test::screenRows(*report.LineReport());
    ASSERT_FALSE(rows.isEmpty());
    const QStringList cells = rows.first().split(u'|');
    // The total is 260 and not 250: the ten customers without a column still count. With no stock
    // written, all 260 are missing.
    EXPECT_EQ(cells.mid(0, 5),
        (QStringList {QStringLiteral("Central"), QStringLiteral("P"), QStringLiteral("260"), QStringLiteral("0"),
            QStringLiteral("260")}));
    EXPECT_EQ(cells.value(names.indexOf(QStringLiteral("C250 250"))), QStringLiteral("1"));
}

TEST_F(OrderListingsTest, LeadTimesCountFromTheOrdersFreeDate)
{
    customer(1);
    for (const char *numero : {"P1", "P2"})
        test::writeSalesDocument(
            *s_db, {.kind = FxSalesKind::Order, .numero = QLatin1String(numero)}, {{.producto = QString()}});
    // Line number 0 addresses the document's header instead of one of its lines. P2 is left
    // without a free date.
    test::setSalesDocumentColumns(
        *s_db, FxSalesKind::Order, QStringLiteral("P1"), 0, {{QStringLiteral("LibreFecha1"), QDate(2024, 1, 10)}});
    test::writeSalesDocument(*s_db, {.kind = FxSalesKind::Quote, .numero = QStringLiteral("Q1")}, {});
    const struct {
        const char *note;
        QDate date;
        const char *order;
    } notes[] = {
        {"N1", QDate(2024, 1, 15), "P1"}, // five days after the free date
        {"N2", QDate(2024, 1, 8), "P1"}, // before it
        {"N3", QDate(2024, 1, 15), "P2"}, // an order without free date
        {"N4", QDate(2024, 1, 15), ""}, // from no order
        {"N5", QDate(2024, 1, 15), "Q1"}, // a quote's number
    };
    for (const auto &n : notes) {
        test::writeSalesDocument(*s_db, {.numero = QLatin1String(n.note), .fecha = n.date}, {});
        // An empty order number skips the update, so N4 refers to no order.
        if (*n.order)
            test::setSalesDocumentColumns(*s_db, FxSalesKind::DeliveryNote, QLatin1String(n.note), 0,
                {{QStringLiteral("NumPedido"), QLatin1String(n.order)}});
    }
    kvVE295::TqrAnalisis report(m_conn.get(), SessionContext());
    report.DesignColumns()->clear();
    report.DesignColumns()->Add(QStringLiteral("Numero"), QStringLiteral("AlbaranesVentasCab"));
    report.DesignColumns()->Add(QStringLiteral("Numero"), QStringLiteral("DocumentosVentasCab"));
    reports::AddDesignColumn(report, QStringLiteral("Direfencia"), QStringLiteral("Días de Diferencia"));
    // Drops the order the report starts with, so that the note number alone decides the sequence
    // of the rows.
    report.GetOrder().Clear();
    report.GetOrder().Add(QStringLiteral("AlbaranesVentasCab"), QStringLiteral("Numero"));
    report.Run();
    ASSERT_NE(report.LineReport(), nullptr);
    EXPECT_EQ(titles(*report.LineReport()).last(), QStringLiteral("Días de Diferencia"));
    // The 15th less the 10th gives 5, and the 8th gives −2, so the sign is kept. Without a free
    // date N3 is still listed, with a blank and not a 0. N4 and N5 are left out because their
    // number matches no order.
    EXPECT_EQ(test::screenRows(*report.LineReport()),
        (QStringList {QStringLiteral("N1|P1|5"), QStringLiteral("N2|P1|-2"), QStringLiteral("N3|P2|")}));
    // This report takes the note number as a plain value, not as a list; a null again opens
    // nothing.
    report.DoDrillDown(nullptr, nullptr, QStringLiteral("N2"));
    report.DoDrillDown(nullptr, nullptr, QVariant());
    EXPECT_EQ(m_opens->opened, QStringList {QStringLiteral("TkvVE302=N2")});
}

// The views a report starts with run on the server.
TEST_F(OrderListingsTest, DefaultViewsListTheirRows)
{
    customer(1, QStringLiteral("ANA"));
    product(QStringLiteral("P"));
    order(QStringLiteral("A1"), 1, QStringLiteral("P"), QStringLiteral("3"));
    test::writeSalesDocument(
        *s_db, {.kind = FxSalesKind::Quote, .numero = QStringLiteral("Q1")}, {{.producto = QStringLiteral("P")}});
    test::writeSalesDocument(*s_db, {.numero = QStringLiteral("N1")}, {});
    // Links the note to order A1; the lead-time list leaves out notes that come from no order.
    test::setSalesDocumentColumns(*s_db, FxSalesKind::DeliveryNote, QStringLiteral("N1"), 0,
        {{QStringLiteral("NumPedido"), QStringLiteral("A1")}});
    std::vector<std::unique_ptr<reports::TfwQueryLineReport>> reports;
    for (int kind : {1, 2}) {
        auto list = std::make_unique<kvVE220::TqrDocumentosVentas>(m_conn.get(), SessionContext());
        list->SetDocumentKind(kind);
        reports.push_back(std::move(list));
    }
    reports.push_back(std::make_unique<kvVE260::TqrPrepararPedidos>(m_conn.get(), SessionContext()));
    reports.push_back(std::make_unique<kvVE295::TqrAnalisis>(m_conn.get(), SessionContext()));
    for (const auto &report : reports) {
        SCOPED_TRACE(report->DesignTitle.value(0).toStdString());
        report->Run();
        ASSERT_NE(report->LineReport(), nullptr);
        const QStringList rows = test::screenRows(*report->LineReport());
        // Rows beginning with "B" are taken for totals, so no data row here may start with that
        // letter. One row must remain in each report: the quote, the order, the product to deliver
        // and the delivery note.
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const QString &r) { return !r.startsWith(u'B'); }), 1)
            << rows.join(u' ').toStdString();
    }
}

TEST_F(OrderListingsTest, WindowsOpenOnTheirReports)
{
    const struct {
        const char *className;
        const char *caption;
        int kind; // of the quote and order list; 0 another report
    } cases[] = {{"TkvVE120", "Lista de Presupuestos", 1}, {"TkvVE220", "Lista de Pedidos", 2},
        {"TkvVE260", "Lista Reparto", 0}, {"TkvVE295", "Analisis Plazos Entrega", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.className);
        auto *w = open<reports::TfwModuleLinesReport>(QLatin1String(c.className));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->ModuleCaption(), QLatin1String(c.caption));
        // The quote and order windows share one report class, so the kind and the title are what
        // tell them apart. For the others the loop only checks that a report exists.
        if (c.kind != 0) {
            auto *report = qobject_cast<kvVE220::TqrDocumentosVentas *>(w->Report());
            ASSERT_NE(report, nullptr);
            EXPECT_EQ(report->DocumentKind(), c.kind);
            EXPECT_EQ(report->DesignTitle.value(0), QLatin1String(c.caption));
        } else {
            EXPECT_NE(w->Report(), nullptr);
        }
        w->Free();
        test::settle();
    }
    // Opened again outside the loop to check the route list's own class and its options.
    auto *w = open<reports::TfwModuleLinesReport>(QStringLiteral("TkvVE260"));
    ASSERT_NE(w, nullptr);
    auto *route = qobject_cast<kvVE260::TqrPrepararPedidos *>(w->Report());
    ASSERT_NE(route, nullptr);
    // "Mostrar" starts on no item: the first is used.
    EXPECT_EQ(route->Options()->FindField(QStringLiteral("Magnitud"))->GetItems().value(0),
        QStringLiteral("Unidades a Enviar"));
    w->Free();
    test::settle();
}

} // namespace
} // namespace talvo::customers
