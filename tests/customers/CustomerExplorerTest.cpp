// The customer explorer's figures on a database, against a table computed
// by hand: a customer alone (the per-customer summaries and the account's
// balance), a document number alone, a project alone (no portfolio,
// credit, CRM or workshop lines), a customer with a starred number; the
// available credit; the stops; the summaries the work-order and rental
// areas attach; how a line is drawn and which window opens behind it.
#include <QSqlQuery>

#include <gtest/gtest.h>

#include "customers/CustomerExplorer.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/CustomerExplorerBuilders.h"

namespace talvo::customers {
namespace {

using testsupport::C;

// "code:records:amount:date" of every line with something in it.
QStringList filledLines(const TCustomerExploration &e)
{
    // A row counts as filled when any one of its three figures is set. The account's balance shows
    // why the count alone will not do: "63:0:71.00:" has an amount but no records and no date. An
    // invalid date prints as nothing after the last colon. Headings and spacers carry no figures,
    // so they drop out here and are checked through lineCodes instead.
    QStringList out;
    for (const TCustomerExplorerRow &r : e.Rows)
        if (r.Registros != 0 || r.Importe != Currency() || r.Fecha.isValid())
            out << QStringLiteral("%1:%2:%3:%4")
                       .arg(r.Codigo)
                       .arg(r.Registros)
                       .arg(r.Importe.toString(2), r.Fecha.date().toString(Qt::ISODate));
    return out;
}

// Takes the code of every row in order, headings and -1 spacers included, so a comparison with it
// fixes both which lines are shown and where they stand.
QList<int> lineCodes(const TCustomerExploration &e)
{
    QList<int> out;
    for (const TCustomerExplorerRow &r : e.Rows)
        out << r.Codigo;
    return out;
}

// An empty text means that the filter is not used. The braces fill the struct by position, so
// customer, document and project must keep this order.
TCustomerExplorerFilter explorerFilter(const char *cliente, const char *documento = "", const char *proyecto = "")
{
    return {QString::fromUtf8(cliente), QString::fromUtf8(documento), QString::fromUtf8(proyecto)};
}

// The lines of every exploration, by filters.
const QList<int> kSales {10, 21, 31, 41, 51, 52};
// These lines appear once a number or a project is given; a customer alone goes from the sales
// lines straight to the ledger. The leading -1 is the spacer before the block, and since each
// later block has its own, that code is not unique within an exploration.
const QList<int> kHistory {-1, 22, 32, 11};
const QList<int> kLedger {-1, 60, 63};
// Code 75, the available credit, is left out because it appears just for a customer alone; those
// cases insert it right after 74.
const QList<int> kPortfolio {-1, 70, 71, 72, 73, 74};
// Two blocks, each with its own spacer, kept in one list because they come and go together: both
// are absent as soon as a project is among the filters.
const QList<int> kCrmAndWorkshop {-1, 80, 81, 82, -1, 90, 91, 92, 93, 94};
const QList<int> kRentals {-1, 100, 101, 102, 103};

// The base is instantiated with the suite's own class, so this suite has its own static s_db,
// separate from that of the summaries suite below.
class CustomerExplorerTest : public test::DataConnectionTest<CustomerExplorerTest> {
protected:
    // Runs once before the first test of the suite, so all its tests read the same rows and none
    // may change them. The database has to be opened first, because the fixture writer receives
    // the object behind s_db.
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("customers_explorer"));
        test::writeCustomerExplorerFixture(*s_db);
    }
    // Builds a new explorer for each call, so nothing held in one exploration can reach the next.
    // The hand-computed amounts belong to the defaults, company 1 and two decimals, and to default
    // credit settings.
    TCustomerExploration explore(const TCustomerExplorerFilter &filter, int company = 1, int decimales = 2)
    {
        TCustomerExplorer explorer(m_owner.get(), m_conn.get(), TCreditCheckSettings {});
        return explorer.Explore(company, decimales, filter);
    }
    // Rows of the tables the explorer reads, to see that nothing changed.
    int rowCount()
    {
        // Adds the row counts of eight tables into one number. Comparing it before and after a run
        // shows inserted or deleted rows, while changed values inside a row are not looked at.
        QSqlQuery q(s_db->connection());
        q.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM Clientes) + (SELECT COUNT(*) FROM AlbaranesVentasCab)"
                              " + (SELECT COUNT(*) FROM FacturasVentas) + (SELECT COUNT(*) FROM Efectos)"
                              " + (SELECT COUNT(*) FROM LDGAsientosLin) + (SELECT COUNT(*) FROM CRMActividades)"
                              " + (SELECT COUNT(*) FROM OTOrdenCab) + (SELECT COUNT(*) FROM ALContratosCab)"));
        return q.next() ? q.value(0).toInt() : -1;
    }
};

TEST_F(CustomerExplorerTest, FilterCombinationsGiveTheHandComputedLines)
{
    // Each case states its result twice: codes is the whole layout, empty lines included, and
    // filled holds just the lines with figures. A line that is shown but empty, such as 75 for
    // customer 100, appears in the first and not in the second.
    struct Case {
        const char *cliente;
        const char *documento;
        const char *proyecto;
        QList<int> codes;
        QStringList filled;
    };
    // The cases can be checked against each other. Number A-61 gives 100.00 on 51 and 121.00 on
    // 52, while customer 100 alone gives 150.00 and 181.50; the difference is a second invoice of
    // 50.00, or 60.50 with tax, the same amount as the unpaid bill on 72. The ledger line changes
    // with the filter too: A-61 alone finds three entries that add up to 0.00, "A*1" with customer
    // 100 finds just the account's own entry of 121.00, and the customer alone shows the balance
    // of 71.00 with no count or date.
    const Case cases[] = {
        // A customer alone: counts from the headers, amounts from the
        // summaries (the workshop's and the rentals' sum their lines), the
        // account's balance without count (the draft entry left out), bills
        // by situation.
        {"100", "", "", kSales + kLedger + kPortfolio + QList<int> {75} + kCrmAndWorkshop + kRentals,
            {"21:1:150.00:2026-03-02", "31:1:200.00:2026-03-08", "41:2:75.00:2026-03-12", "51:2:150.00:2026-03-25",
                "52:2:181.50:2026-03-25", "63:0:71.00:", "71:1:121.00:2026-03-20", "72:1:60.50:2026-03-25",
                "73:1:-20.00:2026-03-22", "74:1:15.00:2026-03-26", "81:2:0.00:2026-03-09", "82:1:0.00:2026-02-15",
                "91:1:0.00:2026-03-04", "92:1:80.00:2026-03-06", "93:2:130.00:2026-03-11", "94:1:60.00:2026-02-20",
                "101:1:24.00:2026-03-14", "102:2:47.00:2026-03-13", "103:1:20.00:2026-01-05"}},
        // A number alone: the history lines, the journal lines of the
        // number (drafts out), no credit line.
        {"", "A-61", "", kSales + kHistory + kLedger + kPortfolio + kCrmAndWorkshop + kRentals,
            {"51:1:100.00:2026-03-20", "52:1:121.00:2026-03-20", "63:3:0.00:2026-03-20", "71:1:121.00:2026-03-20",
                "82:1:0.00:2026-02-15"}},
        // A project alone: the line sums of its documents; no portfolio,
        // credit, CRM or workshop lines though an activity has the project.
        {"", "", "OBRA1", kSales + kHistory + kLedger + kRentals,
            {"21:1:150.00:2026-03-02", "31:1:200.00:2026-03-08", "41:1:50.00:2026-03-10", "51:1:100.00:2026-03-20",
                "52:1:121.00:2026-03-20", "11:2:25.00:2026-02-01", "63:1:121.00:2026-03-20", "101:1:24.00:2026-03-14",
                "102:1:40.00:2026-03-01"}},
        // A customer and "A*1" (LIKE 'A%1'): historic states counted apart,
        // the journal of the customer's account, the line sums of the work
        // orders and rental documents.
        {"100", "A*1", "", kSales + kHistory + kLedger + kPortfolio + kCrmAndWorkshop + kRentals,
            {"31:1:200.00:2026-03-08", "41:1:50.00:2026-03-10", "51:1:100.00:2026-03-20", "52:1:121.00:2026-03-20",
                "32:1:40.00:2026-01-20", "11:2:25.00:2026-02-01", "63:1:121.00:2026-03-20", "71:1:121.00:2026-03-20",
                "74:1:15.00:2026-03-26", "81:1:0.00:2026-03-03", "82:1:0.00:2026-02-15", "93:2:130.00:2026-03-11",
                "101:1:24.00:2026-03-14", "102:1:40.00:2026-03-01"}},
        // An exact number is an equality (case-insensitive like every text).
        {"100", "a-31", "", kSales + kHistory + kLedger + kPortfolio + kCrmAndWorkshop + kRentals,
            {"41:1:50.00:2026-03-10"}},
        // A customer and a project together.
        {"100", "", "OBRA*", kSales + kHistory + kLedger + kRentals,
            {"21:1:150.00:2026-03-02", "31:1:200.00:2026-03-08", "41:1:50.00:2026-03-10", "51:1:100.00:2026-03-20",
                "52:1:121.00:2026-03-20", "11:2:25.00:2026-02-01", "63:1:121.00:2026-03-20", "101:1:24.00:2026-03-14",
                "102:1:40.00:2026-03-01"}},
        // A customer that invoices to itself with a limit: the credit left,
        // rounded to the company's decimals; the ledger of an account
        // without entries stays empty.
        {"101", "", "", kSales + kLedger + kPortfolio + QList<int> {75} + kCrmAndWorkshop + kRentals,
            {"21:1:9.00:2026-03-05", "75:1:1000.56:"}},
        // Invoiced to another customer: no credit line figures.
        {"102", "", "", kSales + kLedger + kPortfolio + QList<int> {75} + kCrmAndWorkshop + kRentals, {}},
        // Quotes and wildcards of SQL in a number are only text.
        {"100", "A'1*", "", kSales + kHistory + kLedger + kPortfolio + kCrmAndWorkshop + kRentals, {}},
        {"", "A-1'; DELETE FROM Efectos; --", "", kSales + kHistory + kLedger + kPortfolio + kCrmAndWorkshop + kRentals,
            {}},
    };
    // Counted once around the whole loop. Efectos is among the counted tables, so the number that
    // contains a DELETE on it would show here if its text were ever run as a statement.
    const int before = rowCount();
    for (const Case &c : cases) {
        const TCustomerExploration e = explore(explorerFilter(c.cliente, c.documento, c.proyecto));
        // The first part is made a std::string so that the + signs join text; two plain char
        // pointers could not be added.
        const std::string label = std::string(c.cliente) + " / " + c.documento + " / " + c.proyecto;
        // Fatal on purpose of the later checks: a stopped exploration has no rows to compare, so
        // the test ends here and shows the stop's text with the filters that caused it.
        ASSERT_EQ(e.Stop, QString()) << label;
        EXPECT_EQ(lineCodes(e), c.codes) << label;
        EXPECT_EQ(filledLines(e), c.filled) << label;
        // A figure whose code has no row leaves a warning, so an empty list shows that every
        // figure found its line in the layout.
        EXPECT_EQ(e.Warnings, QStringList()) << label;
    }
    EXPECT_EQ(rowCount(), before);
}

TEST_F(CustomerExplorerTest, TheTextsOfTheLines)
{
    // Row finds a line by its code and the result is used at once, so each code asked for must
    // belong to the layout of that filter. Code 22, for example, is asked of the number's
    // exploration below, since a customer alone has no history lines.
    const TCustomerExploration customer = explore(explorerFilter("100"));
    EXPECT_EQ(customer.Nombre, QStringLiteral("Talleres O'Neill"));
    EXPECT_EQ(customer.CuentaContable, QStringLiteral("43000100"));
    // The leading blanks are part of the text: headings begin with one and detail lines with five.
    // The headings of the ledger and the portfolio also carry the customer's account in brackets.
    EXPECT_EQ(customer.Row(60)->Tipo, QStringLiteral(" CONTABILIDAD (43000100)"));
    EXPECT_EQ(customer.Row(70)->Tipo, QStringLiteral(" CARTERA (43000100)"));
    EXPECT_EQ(customer.Row(63)->Tipo, QStringLiteral("     Saldo"));
    EXPECT_EQ(customer.Row(75)->Tipo, QStringLiteral(" CRÉDITO DISPONIBLE"));
    // Bills on account name their line; without them it stays blank.
    EXPECT_EQ(customer.Row(74)->Tipo, QStringLiteral("     a Cuenta"));
    // Customer 101 has no bills on account, so 74 stays in the layout but without a name, and
    // CustomerExplorerLook treats such a line as a heading.
    EXPECT_EQ(explore(explorerFilter("101")).Row(74)->Tipo, QString());
    const TCustomerExploration number = explore(explorerFilter("", "A-61"));
    EXPECT_EQ(number.Nombre, QString());
    // With a number alone there is no customer and so no account to name, and the heading ends
    // without the brackets.
    EXPECT_EQ(number.Row(60)->Tipo, QStringLiteral(" CONTABILIDAD"));
    EXPECT_EQ(number.Row(22)->Tipo, QStringLiteral("     Presupuestos Histórico"));
    EXPECT_EQ(number.Row(103)->Tipo, QStringLiteral("     Contratos Históricos"));
}

TEST_F(CustomerExplorerTest, StopsAndCustomersThatDoNotExist)
{
    // Three empty filters are reported through Stop with no rows and without an exception, unlike
    // an unknown customer, which throws.
    EXPECT_EQ(explore(explorerFilter("", "", "")).Stop, QStringLiteral("Debe rellenar al menos uno de los Filtros"));
    EXPECT_TRUE(explore(explorerFilter("", "", "")).Rows.isEmpty());
    const int before = rowCount();
    // None of these texts may be taken for an existing customer. "100 OR 1=1" must not be read as
    // its leading 100, and 12345678901 is above 2147483647, the largest 32-bit integer. All of
    // them end in the same exception as the plain unknown code 999.
    for (const char *customer : {"999", "O'Neill", "100 OR 1=1", "12345678901"}) {
        // The failure is reached just when explore returns normally, and being non-fatal it lets
        // the remaining texts run. The message must quote the code as typed, so the user can see
        // which one was not found. An exception of another type is not caught here and fails the
        // test.
        try {
            explore(explorerFilter(customer));
            ADD_FAILURE() << customer;
        } catch (const EfwDCRecordNotFound &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(customer))) << e.message().toStdString();
        }
    }
    // Customer 100 is of company 1 only.
    EXPECT_THROW(explore(explorerFilter("100"), 2), EfwDCRecordNotFound);
    EXPECT_EQ(rowCount(), before);
}

// The work-order and rental areas give their summaries a definition; a
// customer alone then reads its amounts from them. A database of its own:
// the definition stays.
class CustomerExplorerSummariesTest : public test::DataConnectionTest<CustomerExplorerSummariesTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("customers_explorer_summaries"));
        test::writeCustomerExplorerFixture(*s_db);
    }
};

TEST_F(CustomerExplorerSummariesTest, ACustomerAloneReadsTheAttachedSummaries)
{
    // Each call passes a summary's name, its query as text and the tables the query reads. The
    // queries stand between single quotes, so a quote inside one would have to be doubled. They
    // group by state because the explorer splits its lines by state, and the work orders also by
    // Clase. The joins include Empresa, so equal document numbers of two companies stay apart.
    // Rental amounts are multiplied by the exchange rate inside the sum: the finished contract's
    // 20.00 is 10.00 at rate 2.
    s_db->exec(QStringLiteral(
        "SELECT talvo_summary_attach('VistaOT_Clientes',"
        " 'SELECT c.Empresa, c.VenCliente, c.Clase, c.Estado, SUM(COALESCE(l.Importe, 0)) AS Importe,"
        " COUNT(*) AS NumMovi FROM OTOrdenLin l JOIN OTOrdenCab c ON c.Empresa = l.Empresa AND c.Clase = l.Clase"
        " AND c.Numero = l.Numero GROUP BY c.Empresa, c.VenCliente, c.Clase, c.Estado',"
        " ARRAY['otordenlin', 'otordencab']);"
        " SELECT talvo_summary_attach('VistaALContratosClientes',"
        " 'SELECT c.Empresa, c.VenCliente, c.Estado, SUM(l.Precio * l.CantAFacturar * c.Cotizacion) AS Importe,"
        " COUNT(*) AS NumMovi FROM ALContratosLin l JOIN ALContratosCab c ON c.Empresa = l.Empresa"
        " AND c.Numero = l.Numero GROUP BY c.Empresa, c.VenCliente, c.Estado',"
        " ARRAY['alcontratoslin', 'alcontratoscab']);"
        " SELECT talvo_summary_attach('VistaALPresupuestosClientes',"
        " 'SELECT c.Empresa, c.VenCliente, c.Estado, SUM(l.Precio * l.CantAFacturar * c.Cotizacion) AS Importe,"
        " COUNT(*) AS NumMovi FROM ALPresupuestosLin l JOIN ALPresupuestosCab c ON c.Empresa = l.Empresa"
        " AND c.Numero = l.Numero GROUP BY c.Empresa, c.VenCliente, c.Estado',"
        " ARRAY['alpresupuestoslin', 'alpresupuestoscab'])"));
    // Created after the summaries are attached, with the same company, decimals and settings that
    // explore uses in the other suite, so that the figures can be compared.
    TCustomerExplorer explorer(m_owner.get(), m_conn.get(), TCreditCheckSettings {});
    const TCustomerExploration e = explorer.Explore(1, 2, explorerFilter("100"));
    // Keeps the filled lines with a code above 90, read from the text before the first colon. That
    // leaves 91 to 94 and 101 to 103, the lines whose amounts depend on the attached summaries.
    // The expected values equal the end of the first case for customer 100 in the other suite:
    // attaching the summaries changes where the amounts come from, not what they are.
    QStringList workshopAndRentals;
    for (const QString &line : filledLines(e))
        if (line.section(u':', 0, 0).toInt() > 90)
            workshopAndRentals << line;
    // Estimate T-1 80; open orders 120 + 10; closed O-2 60; the pending
    // rental quote 24; contracts 40 + 7 current, 20 at rate 2 finished.
    EXPECT_EQ(workshopAndRentals,
        (QStringList {"91:1:0.00:2026-03-04", "92:1:80.00:2026-03-06", "93:2:130.00:2026-03-11",
            "94:1:60.00:2026-02-20", "101:1:24.00:2026-03-14", "102:2:47.00:2026-03-13", "103:1:20.00:2026-01-05"}));
}

TEST(CustomerFilterConditionTest, AStarMakesALikeOnTheColumn)
{
    struct Case {
        const char *text;
        const char *sql;
        const char *value;
    };
    // The condition begins with " AND", so it can be added to a WHERE that already has a term, and
    // empty text adds nothing. The value travels apart from the SQL as a parameter, which is why
    // the quote in O'B is not doubled. A typed "%" selects LIKE just as a star does, so "A%1" and
    // "A*1" give the same condition and value.
    const Case cases[] = {
        {"", "", ""},
        {"A-1", " AND Numero = :PAM_DOCUMENTO", "A-1"},
        {"A*1", " AND Numero LIKE :PAM_DOCUMENTO", "A%1"},
        {"*1*2", " AND Numero LIKE :PAM_DOCUMENTO", "%1%2"},
        {"A%1", " AND Numero LIKE :PAM_DOCUMENTO", "A%1"},
        {"O'B", " AND Numero = :PAM_DOCUMENTO", "O'B"},
    };
    for (const Case &c : cases) {
        // The parameter's name is passed without its colon, which the function writes into the SQL
        // itself.
        const TCustomerFilterCondition d
            = CustomerFilterCondition(QString::fromUtf8(c.text), "Numero", QStringLiteral("PAM_DOCUMENTO"));
        EXPECT_EQ(d.Sql, QString::fromUtf8(c.sql)) << c.text;
        EXPECT_EQ(d.Value, QString::fromUtf8(c.value)) << c.text;
    }
}

TEST(CustomerExplorerRowsTest, AddingRaisesTheDateAndWarnsOfAnUnknownCode)
{
    TCustomerExploration e;
    // The row has to exist beforehand, because adding looks for the code and does not create a
    // line. It starts from zero with an invalid date, so the first valid date replaces it.
    e.Rows.append({41, QStringLiteral("     Albaranes Pdtes. Facturar"), 0, Currency(), QDateTime()});
    const QDateTime march(QDate(2026, 3, 5), QTime(0, 0));
    AddToCustomerExplorerRow(e, 41, 2, C("10.5"), march);
    // An older date must not pull the line back: after 5 March, adding 1 February leaves March in
    // place while its record and amount still count. The next call gives no date at all and does
    // not clear the one held. Totals: 2 + 1 + 0 records and 10.5 + 1 - 0.5 = 11.
    AddToCustomerExplorerRow(e, 41, 1, C("1"), QDateTime(QDate(2026, 2, 1), QTime(0, 0)));
    AddToCustomerExplorerRow(e, 41, 0, C("-0.5"));
    // There is no row 99, so this amount is left out of row 41 and its code goes into the warning.
    AddToCustomerExplorerRow(e, 99, 1, C("1"), march);
    EXPECT_EQ(e.Rows.at(0).Registros, 3);
    EXPECT_EQ(e.Rows.at(0).Importe, C("11"));
    EXPECT_EQ(e.Rows.at(0).Fecha, march);
    EXPECT_EQ(e.Warnings, QStringList {QStringLiteral("No se ha definido el Origen: 99")});
}

TEST(CustomerExplorerLookTest, HeadingsGreyLinesOldAndUnpaidBillsAndTheCredit)
{
    // A fixed day instead of the clock keeps the ages below exact on whatever day the test runs.
    const QDate today(2026, 5, 20);
    const auto daysAgo = [&](int days) { return QDateTime(today.addDays(-days), QTime(0, 0)); };
    using L = TCustomerExplorerLook;
    struct Case {
        TCustomerExplorerRow row;
        int dias;
        L look;
    };
    // Pending bills (71) turn to Alert when older than dias, not on the day itself: 58 days with a
    // limit of 58 is Normal, 59 is Alert, and 59 with a limit of 59 is Normal again. Unpaid bills
    // (72) are an Alert at one day old, and 73 and 74 stay Normal even at 300. An amount without
    // records, as in 63, is enough for Normal. On the credit line a count of 0 means no figure,
    // hence Empty, while a count of 1 with zero credit is an Alert.
    const Case cases[] = {
        {{10, " VENTAS", 0, Currency(), {}}, 58, L::Heading},
        {{60, " CONTABILIDAD (43000100)", 3, C("5"), daysAgo(90)}, 58, L::Heading},
        {{-1, " ", 0, Currency(), {}}, 58, L::Heading},
        {{74, "", 0, Currency(), {}}, 58, L::Heading},
        {{21, "     Presupuestos Pdtes.", 0, Currency(), {}}, 58, L::Empty},
        {{63, "     Saldo", 0, C("71"), {}}, 58, L::Normal},
        {{71, "     Efectos Pdtes.", 1, C("10"), daysAgo(58)}, 58, L::Normal},
        {{71, "     Efectos Pdtes.", 1, C("10"), daysAgo(59)}, 58, L::Alert},
        {{71, "     Efectos Pdtes.", 1, C("10"), daysAgo(59)}, 59, L::Normal},
        {{72, "     Impagados Pdtes.", 1, C("10"), daysAgo(1)}, 58, L::Alert},
        {{72, "     Impagados Pdtes.", 0, Currency(), {}}, 58, L::Empty},
        {{73, "     Abonos Pdtes.", 1, C("-10"), daysAgo(300)}, 58, L::Normal},
        {{74, "     a Cuenta", 1, C("15"), daysAgo(300)}, 58, L::Normal},
        // The credit line is no heading despite its text.
        {{75, " CRÉDITO DISPONIBLE", 0, Currency(), {}}, 58, L::Empty},
        {{75, " CRÉDITO DISPONIBLE", 1, C("0.01"), {}}, 58, L::Good},
        {{75, " CRÉDITO DISPONIBLE", 1, C("-5"), {}}, 58, L::Alert},
        {{75, " CRÉDITO DISPONIBLE", 1, Currency(), {}}, 58, L::Alert},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CustomerExplorerLook(c.row, today, c.dias), c.look)
            << c.row.Codigo << " " << c.row.Fecha.toString().toStdString();
}

TEST(CustomerExplorerDetailTest, EachLineOpensItsWindowWithTheNodeTexts)
{
    using F = TCustomerExplorerFieldFilter;
    // The blanks around 100 are deliberate: the expected filters hold "100", so the customer has
    // to be trimmed before it reaches a window.
    const TCustomerExplorerFilter all = explorerFilter(" 100 ", "A*1", "OBRA1");
    const TCustomerExplorerFilter number = explorerFilter("", "A*1");
    const TCustomerExplorerFilter customer = explorerFilter("100");
    // Every row gets the same indented text and no figures, so the window can depend on the code
    // alone, and a line opens its window even when it is empty.
    const auto row = [](int codigo) {
        return TCustomerExplorerRow {codigo, QStringLiteral("     x"), 0, Currency(), {}};
    };
    struct Case {
        int codigo;
        TCustomerExplorerFilter filter;
        TCustomerExplorerDetail detail;
    };
    // Key, Modal and RequiredModule keep their defaults, so the comparisons below also prove that
    // an ordinary line sets none of them.
    const auto opens = [](const char *className, const QList<F> &filters) {
        TCustomerExplorerDetail d;
        d.ClassName = QString::fromLatin1(className);
        d.Filters = filters;
        return d;
    };
    // Both ledger windows need the same module; the key is given just when the window opens on one
    // account.
    const auto ledger = [&opens](const char *className, const QList<F> &filters, const QVariant &key = {}) {
        TCustomerExplorerDetail d = opens(className, filters);
        d.Key = key;
        d.RequiredModule = QStringLiteral("LDG531");
        return d;
    };
    const auto modal = [&opens](const char *className, const QVariant &key) {
        TCustomerExplorerDetail d = opens(className, {});
        d.Key = key;
        d.Modal = true;
        return d;
    };
    const QString cab = QStringLiteral("DocumentosVentasCab");
    const QString alb = QStringLiteral("AlbaranesVentasCab");
    const QString fra = QStringLiteral("FacturasVentas");
    const QString ef = QStringLiteral("Efectos");
    const QString ldg = QStringLiteral("LDGAsientosLin");
    const QString crm = QStringLiteral("CRMActividades");
    const QString ot = QStringLiteral("OTOrdenCab");
    const QString alp = QStringLiteral("ALPresupuestosCab");
    const QString alc = QStringLiteral("ALContratosCab");
    // Filters are compared as lists, so their order counts as well as their content.
    const QList<F> allDocs = {{alb, "Vencliente", "100"}, {alb, "Numero", "A*1"}, {alb, "Proyecto", "OBRA1"}};
    // A state may carry its operator in the text: 11 and 41 open the same window, one with
    // ">Impreso" and the other with "<Facturado". The ledger line changes window with the filter:
    // a customer alone opens the account by its key, while an added number or project opens the
    // entries, filtered by account if a customer was given. A project is not passed on for 91,
    // although the filter has one. Situacion for pending bills is a single blank, not an empty
    // text.
    const Case cases[] = {
        {11, all, opens("TkvVE301", allDocs + QList<F> {{alb, "Estado", ">Impreso"}})},
        {41, customer, opens("TkvVE301", {{alb, "Vencliente", "100"}, {alb, "Estado", "<Facturado"}})},
        {21, all,
            opens("TkvVE101",
                {{cab, "Vencliente", "100"}, {cab, "Numero", "A*1"}, {cab, "Proyecto", "OBRA1"},
                    {cab, "Estado", "Edición"}})},
        {22, number, opens("TkvVE101", {{cab, "Numero", "A*1"}, {cab, "Estado", "Histórico"}})},
        {31, customer, opens("TkvVE201", {{cab, "Vencliente", "100"}, {cab, "Estado", "Edición"}})},
        {32, number, opens("TkvVE201", {{cab, "Numero", "A*1"}, {cab, "Estado", "Histórico"}})},
        {51, all, opens("TkvVE401", {{fra, "Cliente", "100"}, {fra, "Numero", "A*1"}, {fra, "Proyecto", "OBRA1"}})},
        {52, number, opens("TkvVE401", {{fra, "Numero", "A*1"}})},
        {63, customer, ledger("TkvLDG531D", {}, QStringLiteral("43000100"))},
        {63, all,
            ledger("TkvLDG541D", {{ldg, "Cuenta", "43000100"}, {ldg, "Documento", "A*1"}, {ldg, "Proyecto", "OBRA1"}})},
        {63, number, ledger("TkvLDG541D", {{ldg, "Documento", "A*1"}})},
        {71, customer,
            opens("TkvCA602", {{ef, "Cuenta", "43000100"}, {ef, "Cancelado", "No"}, {ef, "Situacion", " "}})},
        {72, number,
            opens("TkvCA602", {{ef, "Documento", "A*1"}, {ef, "Cancelado", "No"}, {ef, "Situacion", "Impagado"}})},
        {73, customer,
            opens("TkvCA602", {{ef, "Cuenta", "43000100"}, {ef, "Cancelado", "No"}, {ef, "Situacion", "Abono"}})},
        {74, customer,
            opens("TkvCA602", {{ef, "Cuenta", "43000100"}, {ef, "Cancelado", "No"}, {ef, "Situacion", "A Cuenta"}})},
        {75, customer, modal("TkvVE002E", QStringLiteral("100"))},
        {81, all,
            opens("TkvCRM004",
                {{crm, "Cliente", "100"}, {crm, "VinculoDocumento", "A*1"}, {crm, "Proyecto", "OBRA1"},
                    {crm, "Estado", "Pendiente"}})},
        {82, customer, opens("TkvCRM004", {{crm, "Cliente", "100"}, {crm, "Estado", "Finalizada"}})},
        {91, all, opens("TkvOT006", {{ot, "Vencliente", "100"}, {ot, "Numero", "A*1"}, {ot, "Estado", "Pendiente"}})},
        {92, customer, opens("TkvOT016", {{ot, "Vencliente", "100"}, {ot, "Estado", "Edición"}})},
        {93, number, opens("TkvOT001", {{ot, "Numero", "A*1"}, {ot, "Estado", "Abierta"}})},
        {94, customer, opens("TkvOT001", {{ot, "Vencliente", "100"}, {ot, "Estado", ">=Cerrada"}})},
        {101, all,
            opens("TkvAL202",
                {{alp, "Vencliente", "100"}, {alp, "Numero", "A*1"}, {alp, "Estado", "Edición"},
                    {alp, "Proyecto", "OBRA1"}})},
        {102, customer, opens("TkvAL302", {{alc, "Vencliente", "100"}, {alc, "Estado", "<=Vigente"}})},
        {103, all,
            opens("TkvAL302",
                {{alc, "Vencliente", "100"}, {alc, "Numero", "A*1"}, {alc, "Proyecto", "OBRA1"},
                    {alc, "Estado", "Finalizado"}})},
    };
    for (const Case &c : cases) {
        // The account is passed in each case, yet the expected filters of the number alone do not
        // contain it: it is used just when the filter names a customer.
        const std::optional<TCustomerExplorerDetail> d
            = CustomerExplorerDetail(row(c.codigo), c.filter, QStringLiteral("43000100"));
        ASSERT_TRUE(d.has_value()) << c.codigo;
        EXPECT_EQ(d->ClassName, c.detail.ClassName) << c.codigo;
        EXPECT_EQ(d->Key, c.detail.Key) << c.codigo;
        EXPECT_EQ(d->Filters, c.detail.Filters) << c.codigo;
        EXPECT_EQ(d->Modal, c.detail.Modal) << c.codigo;
        EXPECT_EQ(d->RequiredModule, c.detail.RequiredModule) << c.codigo;
    }
    // Headings, spacers and the credit line without a customer open nothing.
    for (int heading : {10, -1, 60, 70, 80, 90, 100})
        EXPECT_FALSE(CustomerExplorerDetail(row(heading), all, QString()).has_value()) << heading;
    // The credit window is opened by the customer's code as its key, so without a customer there
    // is nothing to open it on.
    EXPECT_FALSE(CustomerExplorerDetail(row(75), number, QString()).has_value());
}

} // namespace
} // namespace talvo::customers
