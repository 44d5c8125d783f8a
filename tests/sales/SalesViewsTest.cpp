// The regeneration operations of the sales summaries, the recalculation of
// the lines' VAT-inclusive prices and amounts, and the last sale of a
// product to a customer.
#include <QSqlError>
#include <QSqlQuery>

#include "documents/SalesLineAmounts.h"
#include "framework/data/fwDBQuery.h"
#include "sales/SalesViews.h"
#include "shell/core/ViewRegeneration.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/SummaryCheck.h"

namespace talvo {
namespace {

// The database is shared by the whole suite and the registered handlers outlive a test, so SetUp
// empties the tables and TearDown takes the handlers out again.
class SalesViewsTest : public test::DataConnectionTest<SalesViewsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("sales_views")); }
    void SetUp() override
    {
        test::DataConnectionTest<SalesViewsTest>::SetUp();
        // The tests reuse keys, such as note A1 of company 1, so rows left by an earlier one would
        // collide with new ones or change the totals. Lines go before their headers.
        s_db->exec(QStringLiteral("DELETE FROM AlbaranesVentasLin; DELETE FROM AlbaranesVentasCab;"
                                  " DELETE FROM DocumentosVentasLin; DELETE FROM DocumentosVentasCab;"
                                  " DELETE FROM Movimientos; DELETE FROM ProductosStocks"));
    }
    void TearDown() override
    {
        // Casts each number from 1 to ViewRegenerationCount to an operation and registers an empty
        // handler for it, so the next test starts with none and has to register its own.
        for (int op = 1; op <= ViewRegenerationCount; ++op)
            RegisterViewRegeneration(TViewRegeneration(op), {});
        RegisterVATInclusiveRecalc({});
        // The hook set by the rebuild test holds a reference to a list local to that test; left in
        // place, a later status would write to a destroyed object.
        SetRegenerationStatusHook({});
        test::DataConnectionTest<SalesViewsTest>::TearDown();
    }

    // Returns the first column of each row as text. A failed query is recorded as a failure and
    // gives an empty list; a NULL comes out as an empty string.
    static QStringList column(const QString &sql)
    {
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    // The rows are chosen to make a wrong grouping visible: number A1 exists in companies 1 and 2,
    // P1 under two document types, and one note has neither customer nor VAT rate. The two lines
    // of A1 in company 1 share 21 and 5.2, so together they add up to 10 + 5 = 15.
    static void someDocuments()
    {
        s_db->exec(QStringLiteral(
            "INSERT INTO AlbaranesVentasCab (Empresa, Numero, Fecha, Estado, VenCliente) VALUES"
            " (1, 'A1', '2024-03-01', 0, 10), (1, 'A2', '2024-03-02', 1, 10), (2, 'A1', '2024-03-03', 0, NULL);"
            " INSERT INTO AlbaranesVentasLin (Empresa, Numero, Linea, IVA, RE, Importe, ImporteConIVA,"
            " ImporteSuplidos, ImporteCoste) VALUES (1, 'A1', 1, 21, 5.2, 10, 12.62, 1, 4),"
            " (1, 'A1', 2, 21, 5.2, 5, 6.31, 0, 2), (1, 'A2', 1, 10, 0, 7, 7.7, 0, 3), (2, 'A1', 1, NULL, NULL, 3, 3, "
            "0, 0);"
            " INSERT INTO DocumentosVentasCab (Empresa, TipoDoc, Numero, Fecha, Estado, VenCliente) VALUES"
            " (1, 1, 'P1', '2024-03-01', 0, 10), (1, 2, 'P1', '2024-03-01', 1, 20);"
            " INSERT INTO DocumentosVentasLin (Empresa, TipoDoc, Numero, Linea, IVA, RE, Importe, ImporteConIVA)"
            " VALUES (1, 1, 'P1', 1, 21, 0, 50, 60.5), (1, 2, 'P1', 1, 21, 0, 8, 9.68), (1, 2, 'P1', 2, 4, 0, 2, "
            "2.08)"));
    }
};

// Each operation, run twice in a row from an emptied or a damaged summary,
// leaves the GROUP BY of its definition, showing "Regenerar " and the view;
// the program's definition of the view gives the same rows.
TEST_F(SalesViewsTest, EachOperationRebuildsItsSummaryAndMatchesTheViewDefinition)
{
    struct Operation {
        TViewRegeneration operation;
        const char *view;
        // SQL that spoils the summary table directly. Between them the four entries change an
        // amount, remove all rows, add a row for a document that does not exist and falsify a
        // count, so a rebuild has to correct, insert and delete.
        const char *damage;
    };
    const Operation operations[] = {
        {TViewRegeneration::RegenerateSalesDeliveryTotalsView, "VistaAlbaranesVentasTotales",
            "UPDATE VistaAlbaranesVentasTotales SET Importe = Importe + 1"},
        {TViewRegeneration::RegenerateSalesDeliveryCustomerView, "VistaAlbaranesVentasClientes",
            "DELETE FROM VistaAlbaranesVentasClientes"},
        {TViewRegeneration::RegenerateSalesDocumentTotalsView, "VistaDocumentosVentasTotales",
            "INSERT INTO VistaDocumentosVentasTotales VALUES (9, 9, 'X', 0, 0, 1, 1, 0, 0, 1)"},
        {TViewRegeneration::RegenerateSalesDocumentCustomerView, "VistaDocumentosVentasClientes",
            "UPDATE VistaDocumentosVentasClientes SET NumMovi = 5"},
    };
    someDocuments();
    // Has to come before RunViewRegeneration, since TearDown leaves the operations with empty
    // handlers.
    RegisterSalesViewRegenerations();
    QStringList statuses;
    // Empty texts are dropped, and the rest pile up over all the operations, which is why the
    // check below looks for a contained text and not for an exact list.
    SetRegenerationStatusHook([&statuses](const QString &text) {
        if (!text.isEmpty())
            statuses << text;
    });
    for (const Operation &op : operations) {
        const QString view = QString::fromLatin1(op.view);
        // A real view made from the program's definition, under a prefixed name so that it does
        // not clash with the summary itself. It is evaluated at each query, so it also gives the
        // right rows after the lines change.
        const QString plain = QStringLiteral("Prueba") + view;
        TfwDBCommand create;
        create.SetDBConnection(m_conn.get());
        create.SetCommandText(
            QStringLiteral("CREATE VIEW ") + plain + QStringLiteral(" AS ") + SalesSummaryViewSelect(view));
        create.Execute();
        const QString groupBy = QStringLiteral("SELECT * FROM ") + plain;
        // Shows that the summary was right before the damage; from the second operation on, it
        // also covers the doubling of the amounts done at the end of the previous turn.
        ASSERT_EQ(test::SummaryDifferences(s_db->connection(), view, groupBy), QStringList()) << op.view;
        s_db->exec(QString::fromLatin1(op.damage));
        // Without this, damage that changed nothing would let a rebuild that does nothing pass.
        ASSERT_NE(test::SummaryDifferences(s_db->connection(), view, groupBy), QStringList()) << op.view;
        // The first run repairs the damage; the second starts from a correct summary and must not
        // duplicate or add up its rows.
        for (int run = 0; run < 2; ++run) {
            ASSERT_TRUE(RunViewRegeneration(op.operation, *m_conn));
            EXPECT_EQ(test::SummaryDifferences(s_db->connection(), view, groupBy), QStringList()) << op.view;
        }
        EXPECT_TRUE(statuses.contains(QStringLiteral("Regenerar ") + view)) << op.view;
        // Still kept by its triggers after the rebuild.
        s_db->exec(QStringLiteral("UPDATE AlbaranesVentasLin SET Importe = Importe * 2;"
                                  " UPDATE DocumentosVentasLin SET Importe = Importe * 2"));
        // The doubling accumulates over the loop: the line of 10 stands at 20 after the first
        // operation and at 160 after the fourth.
        EXPECT_EQ(test::SummaryDifferences(s_db->connection(), view, groupBy), QStringList()) << op.view;
    }
    // A name that is not one of the summaries gives an empty text, not an error.
    EXPECT_EQ(SalesSummaryViewSelect(QStringLiteral("VistaOtra")), QString());
}

// The price with VAT is filled only where it is missing or 0; the amount
// with VAT takes each of the five discounts once, in cascade, rounded to the
// header's currency decimals. A stored formula that applied the customer
// discount twice and never the quantity discount would give 90.25 in the
// "quantity and customer" case.
TEST_F(SalesViewsTest, VATInclusiveRecalculationFollowsTheLineAmountRule)
{
    // The values are pieces of SQL text, pasted as they are into the INSERT, which is what allows
    // "NULL" for a price or a header.
    struct Case {
        const char *name;
        int company;
        const char *header; // MonedaDecimales; NULL: no header
        const char *price; // PrecioVenta
        const char *priceWithVAT; // PrecioVentaConIVA as stored
        const char *vat, *surcharge, *unitTax, *quantity;
        // One text for five columns. Its order has to follow the column list of the INSERT, and
        // its ", " separator is also used to split it for the C++ calculation.
        const char *discounts; // DtoLinea1, DtoLinea2, DtoLinea3, DtoCantidad, DtoCliente
        const char *expectedPrice;
        const char *expectedAmount;
    };
    // Worked amounts: 10 x 1.21 = 12.10, times 3 = 36.30. The unit tax is added before VAT and
    // surcharge: (10 + 0.5) x 1.262 = 13.251, expected as 13.25. Quantity and customer discounts
    // give 100 x 0.80 x 0.95 = 76, and three of 10 give 100 x 0.9 x 0.9 x 0.9 = 72.90. With 1.2346
    // x 3 x 0.9 = 3.33342, four decimals leave 3.3334 and two leave 3.33.
    const Case cases[] = {
        {"missing price with VAT", 1, "2", "10", "NULL", "21", "0", "0", "3", "0, 0, 0, 0, 0", "12.1000", "36.3000"},
        {"zero price with VAT, surcharge and unit tax", 1, "2", "10", "0", "21", "5.2", "0.5", "2", "0, 0, 0, 0, 0",
            "13.2500", "26.5000"},
        {"stored price with VAT kept", 2, "2", "10", "12", "21", "0", "0", "2", "0, 0, 0, 0, 0", "12.0000", "24.0000"},
        {"quantity and customer discounts", 1, "2", "80", "100", "21", "0", "0", "1", "0, 0, 0, 20, 5", "100.0000",
            "76.0000"},
        {"line discounts in cascade", 1, "2", "80", "100", "21", "0", "0", "1", "10, 10, 10, 0, 0", "100.0000",
            "72.9000"},
        {"four decimals", 1, "4", "1", "1.2346", "21", "0", "0", "3", "10, 0, 0, 0, 0", "1.2346", "3.3334"},
        {"no header: two decimals", 1, "NULL", "1", "1.2346", "21", "0", "0", "3", "10, 0, 0, 0, 0", "1.2346",
            "3.3300"},
    };
    // Numbers the cases N1, N2 and so on, so that cases of the same company get different keys.
    // The checking loop counts again from 0 over the same array to find them.
    int n = 0;
    for (const Case &c : cases) {
        ++n;
        for (const char *table : {"Documentos", "Albaranes"}) {
            const bool documents = qstrcmp(table, "Documentos") == 0;
            // The third case, of company 2, gives "2, 2, 'N3'" for documents, with the document
            // type in the middle, and "2, 'N3'" for delivery notes.
            const QString key = documents ? QStringLiteral("%1, 2, 'N%2'").arg(c.company).arg(n)
                                          : QStringLiteral("%1, 'N%2'").arg(c.company).arg(n);
            const QString keyColumns
                = documents ? QStringLiteral("Empresa, TipoDoc, Numero") : QStringLiteral("Empresa, Numero");
            if (qstrcmp(c.header, "NULL") != 0)
                s_db->exec(QStringLiteral("INSERT INTO %1VentasCab (%2, MonedaDecimales) VALUES (%3, %4)")
                               .arg(QLatin1String(table), keyColumns, key, QLatin1String(c.header)));
            // The first arg call fills the nine lowest markers at once, and the second fills %10
            // with the five discounts. The stored amount starts at 999, which no case expects, so
            // a line the recalculation skips is noticed.
            s_db->exec(QStringLiteral("INSERT INTO %1VentasLin (%2, Linea, PrecioVenta, PrecioVentaConIVA, IVA, RE,"
                                      " IPV, CantAFacturar, DtoLinea1, DtoLinea2, DtoLinea3, DtoCantidad, DtoCliente,"
                                      " ImporteConIVA) VALUES (%3, 1, %4, %5, %6, %7, %8, %9, %10, 999)")
                           .arg(QLatin1String(table), keyColumns, key, QLatin1String(c.price),
                               QLatin1String(c.priceWithVAT), QLatin1String(c.vat), QLatin1String(c.surcharge),
                               QLatin1String(c.unitTax), QLatin1String(c.quantity))
                           .arg(QLatin1String(c.discounts)));
        }
    }
    RegisterSalesViewRegenerations();
    ASSERT_TRUE(RecalcVATInclusiveAmounts(*m_conn));
    n = 0;
    for (const Case &c : cases) {
        ++n;
        for (const char *table : {"Documentos", "Albaranes"}) {
            // Compared as text, so the four decimals count too: the first case must read "12.1000
            // 36.3000". The one-element list also requires exactly one line per key, and a NULL in
            // either column would make the whole text NULL and fail.
            EXPECT_EQ(column(QStringLiteral("SELECT PrecioVentaConIVA || ' ' || ImporteConIVA FROM %1VentasLin"
                                            " WHERE Empresa = %2 AND Numero = 'N%3'")
                                 .arg(QLatin1String(table))
                                 .arg(c.company)
                                 .arg(n)),
                QStringList {QLatin1String(c.expectedPrice) + QLatin1Char(' ') + QLatin1String(c.expectedAmount)})
                << c.name << " " << table;
        }
        // What the line components compute for the same line.
        documents::SalesLineInput in;
        // Repeats the rule for a line without header, two decimals, because the C++ calculation
        // gets the decimals from its caller.
        in.decimals = qstrcmp(c.header, "NULL") == 0 ? 2 : QByteArray(c.header).toInt();
        // Starts from the price after the recalculation, not from the stored one, which may be
        // NULL or 0.
        in.priceWithVAT = Currency::parse(QLatin1String(c.expectedPrice));
        in.quantityToInvoice = Currency::parse(QLatin1String(c.quantity));
        const QStringList discounts = QString::fromLatin1(c.discounts).split(QStringLiteral(", "));
        // The position decides which discount it is: 0 to 2 are the line discounts, 3 the quantity
        // discount and 4 the customer discount.
        for (int i = 0; i < 5; ++i)
            in.discounts[std::size_t(i)] = Currency::parse(discounts[i]);
        // Both calculations are held to the same expected amount, so a change of rule or rounding
        // in one of them alone fails here.
        EXPECT_EQ(documents::CalculateSalesLine(in).ImporteConIVA, Currency::parse(QLatin1String(c.expectedAmount)))
            << c.name;
    }
    // Nothing left to change: a second run writes no line.
    EXPECT_EQ(RecalcSalesVATInclusiveAmounts(*m_conn), 0);
}

TEST_F(SalesViewsTest, LastSaleOfAProductToACustomer)
{
    // Customer 10 buys P1 in company 1 on notes A1 and A2, so the later one, of May, is the answer
    // although its Estado is 2. A5 is later still but holds P2, A3 belongs to customer 20 and A4
    // to company 2.
    s_db->exec(QStringLiteral(
        "INSERT INTO AlbaranesVentasCab (Empresa, Numero, Fecha, Estado, VenCliente) VALUES"
        " (1, 'A1', '2024-03-01', 0, 10), (1, 'A2', '2024-05-01', 2, 10), (1, 'A3', '2024-07-01', 0, 20),"
        " (2, 'A4', '2024-09-01', 0, 10), (1, 'A5', '2024-08-01', 0, 10);"
        " INSERT INTO AlbaranesVentasLin (Empresa, Numero, Linea, Producto) VALUES (1, 'A1', 1, 'P1'),"
        " (1, 'A2', 1, 'P1'), (1, 'A2', 2, 'P2'), (1, 'A3', 1, 'P1'), (2, 'A4', 1, 'P1'), (1, 'A5', 1, 'P2')"));
    struct Case {
        int company;
        const char *product;
        int customer;
        QDate expected; // null: none
    };
    const Case cases[] = {
        {1, "P1", 10, QDate(2024, 5, 1)}, // later notes of other customers, companies or products ignored
        {1, "p1", 10, QDate(2024, 5, 1)}, // codes compare without case
        {1, "P2", 10, QDate(2024, 8, 1)},
        {2, "P1", 10, QDate(2024, 9, 1)},
        {1, "P3", 10, QDate()},
        {1, "", 10, QDate()},
        {1, "P1", 99, QDate()},
    };
    // A single object serves all the cases, so the searches without result, which come after
    // successful ones, also show that no earlier date is carried over.
    TkvGetFechaUltimaVentaProductoCliente lastSale(m_conn.get());
    for (const Case &c : cases)
        EXPECT_EQ(lastSale.Execute(c.company, QString::fromLatin1(c.product), c.customer).date(), c.expected)
            << c.company << " " << c.product << " " << c.customer;
}

} // namespace
} // namespace talvo
