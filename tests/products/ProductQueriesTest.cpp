// The product windows' own search conditions: typed text only as literals,
// the reference search over own and supplier references, the companies a
// group is barred from, and the price review's one statement.

#include "products/ProductQueries.h"

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "masterdata/dmProductos.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo {
namespace {

// Blanks inside the text become "%", so the words must appear in that order with anything between
// them. Text made only of blanks gives no condition, and the caller must then leave the clause
// out.
TEST(ProductQueries, CategorySearchWritesTheTextAsOneLiteral)
{
    EXPECT_EQ(CategorySearchCondition(QStringLiteral("  ")), QString());
    EXPECT_EQ(CategorySearchCondition(QStringLiteral("tor nillo")),
        QStringLiteral("ProductosCategorias.Codigo LIKE '%tor%nillo%' OR ProductosCategorias.Descripcion LIKE "
                       "'%tor%nillo%'"));
    // A quote stays inside the literal.
    EXPECT_EQ(CategorySearchCondition(QStringLiteral("a'b")),
        QStringLiteral("ProductosCategorias.Codigo LIKE '%a''b%' OR ProductosCategorias.Descripcion LIKE '%a''b%'"));
}

// Taking the text also empties the filter it came from; otherwise the same reference would
// restrict the search a second time as an ordinary condition. When both filters are filled, only
// the supplier's is taken and one text is left.
TEST(ProductQueries, MultiReferenceTakesTheSupplierFilterFirst)
{
    const struct {
        const char *supplier;
        const char *own;
        const char *taken;
        int left; // filters left with a text
    } cases[] = {
        {"12*", "", "12*", 0},
        {"", "34", "34", 0},
        {"12*", "34", "12*", 1}, // the own reference stays an ordinary filter
        {"", "", "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.supplier) + "/" + c.own);
        TfwQueryFilters filters;
        filters.Add(QStringLiteral("Productos"), QStringLiteral("Nombre"));
        // Add returns the new filter, so its text can be set in the same statement. The name
        // filter added before it stays empty and never counts as left.
        filters.Add(QStringLiteral("ProductosProveedores"), QStringLiteral("Referencia"))->Expression
            = QString::fromLatin1(c.supplier);
        filters.Add(QStringLiteral("Productos"), QStringLiteral("Referencia"))->Expression = QString::fromLatin1(c.own);
        EXPECT_EQ(TakeMultiReferenceText(filters), QString::fromLatin1(c.taken));
        int left = 0;
        for (const auto &f : filters)
            left += f->Expression.isEmpty() ? 0 : 1;
        EXPECT_EQ(left, c.left);
    }
    EXPECT_EQ(MultiReferenceCondition(QString()), QString());
    // Here "*" becomes "%" and no "%" is put at either end, unlike the category search, so 12*34
    // must match from the first character to the last.
    EXPECT_EQ(MultiReferenceCondition(QStringLiteral("12*34")),
        QStringLiteral("Productos.Referencia LIKE '12%34' OR ProductosProveedores.Referencia LIKE '12%34'"));
}

// These tests run the generated conditions against a real database, because a condition can look
// right as text and still pick the wrong rows.
class ProductQueriesRunTest : public test::DataConnectionTest<ProductQueriesRunTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("products_queries")); }
    void SetUp() override
    {
        test::DataConnectionTest<ProductQueriesRunTest>::SetUp();
        test::FxMasterCompany company;
        company.id = 1;
        test::writeCompany(*s_db, company);
        test::writeProductQueryFixture(*s_db);
    }
    // The product codes (one per row) of a program statement.
    QStringList codes(const QString &sql)
    {
        // The statement goes through the program's own query class rather than the test database
        // handle, and the first column is read as text whatever it is called.
        TfwQuery q;
        q.SetDBConnection(m_conn.get());
        q.SetSQLText(sql);
        q.Open();
        QStringList out;
        for (q.First(); !q.Eof(); q.Next())
            out << q.Fields().at(0)->AsString();
        return out;
    }
};

// R4 is expected twice: the join gives one row per matching supplier reference and nothing here
// removes duplicates. Code that wants each product once has to see to that itself.
TEST_F(ProductQueriesRunTest, MultiReferenceFindsOwnAndSupplierReferencesOnly)
{
    // The parenthesis opened here is closed by each statement below. The condition contains an OR,
    // and without the parentheses the company test would bind to its first half only.
    const QString from = QStringLiteral("SELECT Productos.Codigo FROM Productos ") + MultiReferenceJoin()
        + QStringLiteral(" WHERE Productos.Empresa = 1 AND (");
    EXPECT_EQ(codes(from + MultiReferenceCondition(QStringLiteral("12*34")) + QStringLiteral(") ORDER BY 1")),
        (QStringList {"R1", "R3", "R4", "R4", "R5"}));
    // Without "*" the whole reference must match.
    EXPECT_EQ(codes(from + MultiReferenceCondition(QStringLiteral("1234")) + QStringLiteral(") ORDER BY 1")),
        QStringList {"R5"});
    // The apostrophe belongs to the reference searched for, so it must arrive doubled inside the
    // literal for R7 to be found.
    EXPECT_EQ(codes(from + MultiReferenceCondition(QStringLiteral("A'B")) + QStringLiteral(") ORDER BY 1")),
        QStringList {"R7"});
}

// VENTAS loses S2, while ADMIN and a group without barred companies see all three products. The
// name with a quote behaves like any unknown group; had its OR been run as SQL, the result would
// have differed.
TEST_F(ProductQueriesRunTest, BarredCompaniesAreLeftOut)
{
    const QString base = QStringLiteral("SELECT Codigo FROM Productos WHERE Codigo LIKE 'S%'");
    const struct {
        const char *group;
        QStringList expected;
    } cases[] = {
        {"VENTAS", {"S1", "S3"}},
        {"ADMIN", {"S1", "S2", "S3"}},
        {"OTRO", {"S1", "S2", "S3"}},
        // A hostile group name is a value, not SQL.
        {"VENTAS' OR 1=1 OR Grupo = 'x", {"S1", "S2", "S3"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.group);
        const QString condition = AllowedCompaniesCondition(QStringLiteral("Productos"), QString::fromLatin1(c.group));
        // The condition may be empty, and then the AND must go as well or the statement would end
        // in a dangling AND.
        EXPECT_EQ(codes(base + (condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition)
                      + QStringLiteral(" ORDER BY Codigo")),
            c.expected);
    }
}

// One maker and one data component serve all the rows; only the text of the reference filter
// changes between them.
TEST_F(ProductQueriesRunTest, ReviewStatementKeepsTypedValuesLiteralAndScoped)
{
    auto *products = TfwDataComponent::Create<TdcProductos>(
        m_owner.get(), QStringLiteral("Productos"), m_conn.get(), SessionContext());
    TfwQueryMaker maker(CurrentCompany, m_owner.get());
    maker.SetConnection(m_conn.get());
    // The company number scopes the statement. S1 is in the list for an empty reference, while S2
    // and S3, which belong to other companies, are not.
    maker.CompanyNumber = 1;
    maker.Sources().Add(products, QStringLiteral("Productos"));
    // The pointer is kept because the loop writes each typed text into this same filter. The
    // filter belongs to the maker, so it is valid only as long as the maker lives.
    TfwQueryFilter *reference = maker.Filters().Add(QStringLiteral("Productos"), QStringLiteral("Referencia"));
    maker.Order().Add(QStringLiteral("Productos"), QStringLiteral("Codigo"));
    const struct {
        const char *typed;
        QStringList expected;
    } cases[] = {
        {"A'B", {"R7"}},
        {"12*", {"R1", "R2", "R5", "R6"}},
        {"x'; DELETE FROM Productos; --", {}},
        {"", {"R1", "R2", "R3", "R4", "R5", "R6", "R7", "S1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // An empty text puts no restriction on the reference and returns the eight products of the
        // company. The text with a DELETE is just a reference that no product has, so it finds
        // nothing.
        reference->Expression = QString::fromUtf8(c.typed);
        const QString sql = ProductReviewSql(maker);
        EXPECT_TRUE(sql.startsWith(QStringLiteral("SELECT *\r\nFROM Productos")));
        products->OpenSQL(sql);
        QStringList found;
        for (products->First(); !products->Eof(); products->Next())
            found << products->Codigo->AsString();
        EXPECT_EQ(found, c.expected);
    }
    // A raw condition of a stored view may not add a statement: refused as
    // written or when opened, and nothing is deleted.
    TfwQueryFilter *raw = maker.Filters().Add(QString(), QString());
    // The reference filter is still empty from the last row, so the raw text is the only condition
    // added. Raw text is not turned into a literal, which is why it needs a check of its own.
    raw->Raw = true;
    raw->Expression = QStringLiteral("1 = 1; DELETE FROM Productos");
    EXPECT_ANY_THROW(products->OpenSQL(ProductReviewSql(maker)));
    // Eight is the number of products listed above for an empty reference, so a single deleted row
    // would show here.
    EXPECT_EQ(test::productCount(*s_db, 1), 8);
}

} // namespace
} // namespace talvo
