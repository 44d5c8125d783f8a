// The supplier explorer's figures on a database: a supplier alone (amounts
// from the per-supplier summaries, the account's balance), a document number
// with a star (the LIKE form, historic lines, the entries), both together,
// a supplier without an account; the stops; texts with quotes; how a line
// is drawn and which window opens behind it.
#include <QSqlQuery>

#include <gtest/gtest.h>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "purchases/SupplierExplorer.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/PurchaseBuilders.h"

namespace talvo::purchases {
namespace {

using testsupport::C;

// "code:records:amount:date" of every line with something in it.
QStringList filledLines(const TSupplierExploration &e)
{
    QStringList out;
    // One of the three is enough. The account balance has no count and no date but does have an
    // amount, so it is kept and reads "61:0:-61.00:", with nothing after the last colon.
    for (const TSupplierExplorerRow &r : e.Rows)
        if (r.Registros != 0 || r.Importe != Currency() || r.Fecha.isValid())
            out << QStringLiteral("%1:%2:%3:%4")
                       .arg(r.Codigo)
                       .arg(r.Registros)
                       .arg(r.Importe.toString(2), r.Fecha.date().toString(Qt::ISODate));
    return out;
}

// Takes all the lines, empty ones included, with the indentation of their text, so a comparison
// also fixes the headings, the "-1" separators and the order.
QStringList lineTexts(const TSupplierExploration &e)
{
    QStringList out;
    for (const TSupplierExplorerRow &r : e.Rows)
        out << QString::number(r.Codigo) + u'=' + r.Tipo;
    return out;
}

// Leaving out the document searches by supplier alone, which gives other lines than a search with
// a number.
TSupplierExplorerFilter explorerFilter(const char *proveedor, const char *documento = "")
{
    return {QString::fromUtf8(proveedor), QString::fromUtf8(documento)};
}

// The data are written once for the whole suite and shared by its tests, so a test here must not
// change them; rowCount serves to check that a search did not.
class SupplierExplorerTest : public test::DataConnectionTest<SupplierExplorerTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("purchases_supplier_explorer"));
        test::writeSupplierExplorerFixture(*s_db);
    }
    // Builds a new explorer for each search, so nothing can carry over from the one before.
    TSupplierExploration explore(const TSupplierExplorerFilter &filter, int company = 1)
    {
        TSupplierExplorer explorer(m_owner.get(), m_conn.get(), SessionContext());
        return explorer.Explore(company, filter);
    }
    // Rows of the tables the explorer reads, to see that nothing changed.
    int rowCount()
    {
        QSqlQuery q(s_db->connection());
        // Adds up five tables into a single figure, which a test takes before and after its
        // searches.
        q.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM Proveedores) + (SELECT COUNT(*) FROM AlbaranesComprasCab)"
                              " + (SELECT COUNT(*) FROM FacturasCompras) + (SELECT COUNT(*) FROM Efectos)"
                              " + (SELECT COUNT(*) FROM LDGAsientosLin)"));
        // -1 cannot be a sum of counts, so a query that failed does not pass for empty tables.
        return q.next() ? q.value(0).toInt() : -1;
    }
};

TEST_F(SupplierExplorerTest, ASupplierAloneReadsTheSummariesAndTheAccountBalance)
{
    const TSupplierExploration e = explore(explorerFilter("7"));
    // A stopped search leaves a text here, so this comes first and ends the test before the lines
    // are compared.
    ASSERT_EQ(e.Stop, QString());
    EXPECT_EQ(e.Nombre, QStringLiteral("Suministros O'Brien"));
    EXPECT_EQ(e.CuentaContable, QStringLiteral("40000007"));
    EXPECT_EQ(lineTexts(e),
        (QStringList {"10= COMPRAS", "31=     Pedidos Pdtes.", "41=     Albaranes Pdtes. Facturar",
            "51=     Facturas (Importe Neto)", "52=     Facturas Total (con Impuestos)",
            "-1= ", "60= CONTABILIDAD (40000007)", "61=     Saldo Contable", "-1= ", "70= CARTERA (40000007)",
            "71=     Efectos Pdtes.", "73=     Abonos Pdtes."}));
    // Orders and notes in local currency from the summaries (A-101 at rate
    // 2); the balance of the open year's journal (drafts out), without count.
    EXPECT_EQ(filledLines(e),
        (QStringList {"31:2:100.00:2026-03-08", "41:2:210.00:2026-03-05", "51:2:150.00:2026-03-20",
            "52:2:181.50:2026-03-20", "61:0:-61.00:", "71:2:181.50:2026-03-20", "73:1:-20.00:2026-03-22"}));
    // A warning appears when an amount arrives for a code that has no line, so an empty list means
    // that all the figures found their place.
    EXPECT_EQ(e.Warnings, QStringList());
}

TEST_F(SupplierExplorerTest, ADocumentNumberWithAStarFindsLikeAndShowsTheHistory)
{
    const TSupplierExploration e = explore(explorerFilter("", "A-1*"));
    ASSERT_EQ(e.Stop, QString());
    EXPECT_EQ(e.Nombre, QString());
    EXPECT_EQ(lineTexts(e),
        (QStringList {"10= COMPRAS", "31=     Pedidos Pdtes.", "41=     Albaranes Pdtes. Facturar",
            "51=     Facturas (Importe Neto)", "52=     Facturas Total (con Impuestos)",
            "-1= ", "32=     Pedidos Histórico", "11=     Albaranes Histórico", "-1= ", "60= CONTABILIDAD",
            "61=     Apuntes", "-1= ", "70= CARTERA", "71=     Efectos Pdtes.", "73=     Abonos Pdtes."}));
    // The lines' own amounts (A-101's 30 at its document currency); historic
    // notes count their joined lines; entries of A-1% in the journal only.
    EXPECT_EQ(filledLines(e),
        (QStringList {"31:2:100.00:2026-03-08", "41:2:180.00:2026-03-05", "51:2:150.00:2026-03-20",
            "52:2:181.50:2026-03-20", "32:1:70.00:2026-01-10", "11:2:30.00:2026-02-01", "61:4:10.00:2026-03-28",
            "71:2:181.50:2026-03-20", "73:1:-20.00:2026-03-22"}));
}

TEST_F(SupplierExplorerTest, SupplierAndDocumentTogether)
{
    struct Case {
        const char *proveedor;
        const char *documento;
        QStringList filled;
    };
    // A star alone matches any number, so supplier 8 gets the same four figures as when searched
    // without a document. "a-100" finds one note of 150, and "A-12*" leaves out the notes and
    // orders altogether.
    const Case cases[] = {
        // An exact number compares with "=" (case-insensitive like every text).
        {"7", "a-100", {"41:1:150.00:2026-03-01"}},
        {"7", "A-12*",
            {"51:2:150.00:2026-03-20", "52:2:181.50:2026-03-20", "61:2:-111.00:2026-03-28", "71:2:181.50:2026-03-20",
                "73:1:-20.00:2026-03-22"}},
        {"8", "*", {"31:1:8.00:2026-03-03", "41:1:5.00:2026-03-10", "51:1:1.00:2026-03-21", "52:1:1.21:2026-03-21"}},
        // Quotes and wildcards of SQL in a number are only text.
        {"7", "A'1*", {}},
        {"", "A-1'; DELETE FROM Efectos; --", {}},
    };
    // Taken before the loop, so that the number holding a DELETE would show up as a difference at
    // the end if it were ever run as SQL.
    const int before = rowCount();
    for (const Case &c : cases) {
        const TSupplierExploration e = explore(explorerFilter(c.proveedor, c.documento));
        EXPECT_EQ(filledLines(e), c.filled) << c.proveedor << " / " << c.documento;
        // The lines are laid out whether or not something is found: the cases without figures also
        // have all fifteen.
        EXPECT_EQ(e.Rows.size(), 15);
        // Row finds a line by its code, not by its position in the list.
        EXPECT_EQ(e.Row(61)->Tipo, QStringLiteral("     Apuntes"));
    }
    EXPECT_EQ(rowCount(), before);
}

// Having no account is not an error: the headings show empty brackets and the balance line stays,
// without an amount, which is why 61 is missing from the filled lines.
TEST_F(SupplierExplorerTest, ASupplierWithoutAccountCountsEntriesOfAnEmptyAccount)
{
    const TSupplierExploration e = explore(explorerFilter("8"));
    EXPECT_EQ(e.Row(60)->Tipo, QStringLiteral(" CONTABILIDAD ()"));
    EXPECT_EQ(e.Row(70)->Tipo, QStringLiteral(" CARTERA ()"));
    EXPECT_EQ(e.Row(61)->Tipo, QStringLiteral("     Saldo Contable"));
    EXPECT_EQ(filledLines(e),
        (QStringList {"31:1:8.00:2026-03-03", "41:1:5.00:2026-03-10", "51:1:1.00:2026-03-21", "52:1:1.21:2026-03-21"}));
}

TEST_F(SupplierExplorerTest, StopsAndSuppliersThatDoNotExist)
{
    // With both filters empty the search reports a text in Stop and returns no lines. It does not
    // throw, unlike a supplier that cannot be found.
    EXPECT_EQ(explore(explorerFilter("", "")).Stop, QStringLiteral("Debe rellenar al menos uno de los Filtros"));
    EXPECT_TRUE(explore(explorerFilter("", "")).Rows.isEmpty());
    const int before = rowCount();
    // Another company's supplier, a number that is none, any other text.
    for (const char *supplier : {"99", "O'Brien", "7 OR 1=1", "12345678901"}) {
        // The message must repeat the text as typed. "7 OR 1=1" may not find supplier 7 by its
        // leading digit, and 12345678901 does not fit in a 32-bit integer, yet it has to end as
        // not found like the others.
        try {
            explore(explorerFilter(supplier));
            ADD_FAILURE() << supplier;
        } catch (const EfwDCRecordNotFound &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(supplier))) << e.message().toStdString();
        }
    }
    // Code 7 exists in company 2 as well and code 8 does not, so the company must be part of the
    // lookup.
    EXPECT_NO_THROW(explore(explorerFilter("7"), 2));
    EXPECT_THROW(explore(explorerFilter("8"), 2), EfwDCRecordNotFound);
    EXPECT_EQ(rowCount(), before);
}

// The number never enters the SQL text but travels as the parameter's value, so the quote in "O'B"
// needs no doubling. Each star becomes "%", as "*1*2" becomes "%1%2". A "%" typed by the user also
// selects LIKE and passes unchanged. An empty number adds no condition at all.
TEST(SupplierDocumentConditionTest, AStarMakesALikeOnTheColumn)
{
    struct Case {
        const char *document;
        const char *sql;
        const char *value;
    };
    const Case cases[] = {
        {"", "", ""},
        {"A-1", " AND Numero = :PAM_DOCUMENTO", "A-1"},
        {"A-1*", " AND Numero LIKE :PAM_DOCUMENTO", "A-1%"},
        {"*1*2", " AND Numero LIKE :PAM_DOCUMENTO", "%1%2"},
        {"A%1", " AND Numero LIKE :PAM_DOCUMENTO", "A%1"},
        {"O'B", " AND Numero = :PAM_DOCUMENTO", "O'B"},
    };
    for (const Case &c : cases) {
        const TSupplierDocumentCondition d = SupplierDocumentCondition(QString::fromUtf8(c.document), "Numero");
        EXPECT_EQ(d.Sql, QString::fromUtf8(c.sql)) << c.document;
        EXPECT_EQ(d.Value, QString::fromUtf8(c.value)) << c.document;
    }
}

// The counts add up to 2 + 1 + 0 = 3 and the amounts to 10.5 + 1 - 0.5 = 11. The date moves only
// forward: 1 February does not replace 5 March, and the call without a date leaves it alone.
TEST(SupplierExplorerRowsTest, AddingRaisesTheDateAndWarnsOfAnUnknownCode)
{
    TSupplierExploration e;
    // The line has to exist beforehand, since adding to a code does not create one.
    e.Rows.append({41, QStringLiteral("     Albaranes Pdtes. Facturar"), 0, Currency(), QDateTime()});
    const QDateTime march(QDate(2026, 3, 5), QTime(0, 0));
    AddToSupplierExplorerRow(e, 41, 2, C("10.5"), march);
    AddToSupplierExplorerRow(e, 41, 1, C("1"), QDateTime(QDate(2026, 2, 1), QTime(0, 0)));
    AddToSupplierExplorerRow(e, 41, 0, C("-0.5"));
    AddToSupplierExplorerRow(e, 99, 1, C("1"), march);
    EXPECT_EQ(e.Rows.at(0).Registros, 3);
    EXPECT_EQ(e.Rows.at(0).Importe, C("11"));
    EXPECT_EQ(e.Rows.at(0).Fecha, march);
    EXPECT_EQ(e.Warnings, QStringList {QStringLiteral("No se ha definido el Origen: 99")});
}

TEST(SupplierExplorerLookTest, HeadingsGreyLinesAndOverdueBills)
{
    // A fixed day keeps the limits exact: 58 days back is 23 March and 59 days back is 22 March.
    const QDate today(2026, 5, 20);
    const auto daysAgo = [&](int days) { return QDateTime(today.addDays(-days), QTime(0, 0)); };
    struct Case {
        TSupplierExplorerRow row;
        int dias;
        TSupplierExplorerLook look;
    };
    // The limit itself is not yet overdue: with 58 days allowed, a bill of 58 days is normal and
    // one of 59 is overdue, while allowing 59 makes the latter normal again. A bill without a date
    // is normal even with 0 days allowed.
    const Case cases[] = {
        {{10, " COMPRAS", 0, Currency(), {}}, 58, TSupplierExplorerLook::Heading},
        {{60, " CONTABILIDAD (40000007)", 3, C("5"), daysAgo(90)}, 58, TSupplierExplorerLook::Heading},
        {{-1, " ", 0, Currency(), {}}, 58, TSupplierExplorerLook::Heading},
        {{31, "     Pedidos Pdtes.", 0, Currency(), {}}, 58, TSupplierExplorerLook::Empty},
        {{61, "     Saldo Contable", 0, C("-61"), {}}, 58, TSupplierExplorerLook::Normal},
        {{71, "     Efectos Pdtes.", 0, Currency(), {}}, 58, TSupplierExplorerLook::Empty},
        {{71, "     Efectos Pdtes.", 1, C("10"), daysAgo(58)}, 58, TSupplierExplorerLook::Normal},
        {{71, "     Efectos Pdtes.", 1, C("10"), daysAgo(59)}, 58, TSupplierExplorerLook::Overdue},
        {{71, "     Efectos Pdtes.", 1, C("10"), daysAgo(59)}, 59, TSupplierExplorerLook::Normal},
        {{71, "     Efectos Pdtes.", 1, C("10"), {}}, 0, TSupplierExplorerLook::Normal},
        {{73, "     Abonos Pdtes.", 1, C("-10"), daysAgo(300)}, 58, TSupplierExplorerLook::Normal},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SupplierExplorerLook(c.row, today, c.dias), c.look)
            << c.row.Codigo << " " << c.row.Fecha.toString().toStdString();
}

// The code of the line picks the window, and the filters of the search are handed on to it as
// field filters. An empty filter adds no entry, so a search by number alone carries no supplier or
// account condition.
TEST(SupplierExplorerDetailTest, EachLineOpensItsWindowWithTheNodeTexts)
{
    using F = TSupplierExplorerFieldFilter;
    // The spaces around 7 are there on purpose: the windows must receive "7".
    const TSupplierExplorerFilter both = explorerFilter(" 7 ", "A-1*");
    const TSupplierExplorerFilter number = explorerFilter("", "A-1*");
    const TSupplierExplorerFilter supplier = explorerFilter("7");
    // The text is a filler, so the choice of window cannot rest on it.
    const auto row = [](int codigo, qint64 registros = 0) {
        return TSupplierExplorerRow {codigo, QStringLiteral("     x"), registros, Currency(), {}};
    };
    struct Case {
        TSupplierExplorerRow row;
        TSupplierExplorerFilter filter;
        const char *className;
        QVariant key;
        QList<F> filters;
        const char *required;
    };
    const QString cab = QStringLiteral("DocumentosComprasCab");
    const QString alb = QStringLiteral("AlbaranesComprasCab");
    const QString fra = QStringLiteral("FacturasCompras");
    const QString ef = QStringLiteral("Efectos");
    const QString ldg = QStringLiteral("LDGAsientosLin");
    const Case cases[] = {
        {row(11), both, "TkvPV002H", {}, {{alb, "ComProveedor", "7"}, {alb, "Numero", "A-1*"}}, ""},
        {row(31), both, "TkvPV201", {},
            {{cab, "ComProveedor", "7"}, {cab, "Numero", "A-1*"}, {cab, "Estado", "<=Impreso"}}, ""},
        {row(32), number, "TkvPV201", {}, {{cab, "Numero", "A-1*"}, {cab, "Estado", "<=Histórico"}}, ""},
        {row(41), supplier, "TkvPV301", {}, {{alb, "ComProveedor", "7"}, {alb, "Estado", "<Facturado"}}, ""},
        {row(51), both, "TkvPV401", {}, {{fra, "Proveedor", "7"}, {fra, "Numero", "A-1*"}}, ""},
        {row(52), number, "TkvPV401", {}, {{fra, "Numero", "A-1*"}}, ""},
        {row(61), supplier, "TkvLDG531D", QStringLiteral("40000007"), {}, "LDG531"},
        {row(61, 4), both, "TkvLDG541D", {}, {{ldg, "Cuenta", "40000007"}, {ldg, "Documento", "A-1*"}}, "LDG531"},
        {row(61, 4), number, "TkvLDG541D", {}, {{ldg, "Documento", "A-1*"}}, "LDG531"},
        {row(71), both, "TkvCA402", {},
            {{ef, "Cuenta", "40000007"}, {ef, "Documento", "A-1*"}, {ef, "Cancelado", "No"}, {ef, "Situacion", " "}},
            ""},
        {row(73), number, "TkvCA402", {},
            {{ef, "Documento", "A-1*"}, {ef, "Cancelado", "No"}, {ef, "Situacion", "Abono"}}, ""},
    };
    for (const Case &c : cases) {
        // The account is handed over in every case, though the searches by number alone must not
        // use it in their filters.
        const std::optional<TSupplierExplorerDetail> d
            = SupplierExplorerDetail(c.row, c.filter, QStringLiteral("40000007"));
        // Reading an empty optional would be undefined, so the test stops here if the line opens
        // nothing.
        ASSERT_TRUE(d.has_value()) << c.row.Codigo;
        EXPECT_EQ(d->ClassName, QString::fromLatin1(c.className)) << c.row.Codigo;
        EXPECT_EQ(d->Key, c.key) << c.row.Codigo;
        EXPECT_EQ(d->Filters, c.filters) << c.row.Codigo;
        EXPECT_EQ(d->RequiredModule, QString::fromLatin1(c.required)) << c.row.Codigo;
    }
    // Headings and separators open no window, even when both filters are filled.
    for (int heading : {10, -1, 60, 70})
        EXPECT_FALSE(SupplierExplorerDetail(row(heading), both, QString()).has_value()) << heading;
}

} // namespace
} // namespace talvo::purchases
