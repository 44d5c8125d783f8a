// Supplier name and document-format queries.
#include <gtest/gtest.h>

#include "framework/data/fwDBQuery.h"
#include "masterdata/qmProveedores.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

// Runs the supplier name and document-format queries against a test database and checks their SQL
// text, the rows they find for a company and the values they leave in their public members.
// Proveedores is emptied before each test, so a test writes its own suppliers through s_db and
// reads them back through a query, usually on m_conn. The format result depends on two sources,
// the company's series parameters and the supplier's own row, so that test also stores a company
// and reloads the settings before it asks.
class QmProveedoresTest : public test::DataConnectionTest<QmProveedoresTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("md_qmproveedores")); }
    void SetUp() override
    {
        test::DataConnectionTest<QmProveedoresTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM Proveedores"));
    }
    void TearDown() override
    {
        // The company settings live outside the fixture, so formats loaded by useCompany would
        // otherwise still be in force for the next test.
        ClearCompanySettings();
        test::DataConnectionTest<QmProveedoresTest>::TearDown();
    }
    // Stores the company with these Name=Value lines, then reloads. The reload reads what was just
    // stored, so the order matters, and a second call has to replace the first set.
    void useCompany(const QStringList &parameters)
    {
        test::FxMasterCompany company;
        company.parameters = parameters;
        test::writeCompany(*s_db, company);
        ReloadCompanySettings(m_conn.get());
    }
};

TEST_F(QmProveedoresTest, StatementsAreTheStoredOnes)
{
    TkvGetNombreProveedor name(nullptr, m_conn.get(), 1);
    // The comparison is line by line and counts blanks, so the mixed tabs and spaces are part of
    // the expected text.
    EXPECT_EQ(name.Query()->SQL().Lines(),
        QStringList({QStringLiteral("SELECT Nombre"), QStringLiteral("FROM"), QStringLiteral("    Proveedores"),
            QStringLiteral("WHERE"), QStringLiteral("    ("), QStringLiteral("\t    Empresa = :PARAM_EMPRESA AND"),
            QStringLiteral("     \tCodigo = :PARAM_Proveedor"), QStringLiteral("    )")}));
    qmProveedores::TkvGetFormatoDocumento format(nullptr, m_conn.get(), 1);
    EXPECT_EQ(
        format.Query()->SQL().Lines().first(), QStringLiteral("SELECT FormatoDocumentos, Email1, Email2, Idioma"));
    EXPECT_EQ(format.Query()->SQL().Lines().mid(1), name.Query()->SQL().Lines().mid(1));
}

TEST_F(QmProveedoresTest, NameInTheCurrentCompanyOnly)
{
    test::FxSupplier s;
    s.code = 12;
    s.name = QStringLiteral("Maderas O'Neill");
    test::writeSupplier(*s_db, s);
    s.company = 2;
    s.code = 13;
    s.name = QStringLiteral("Otra Empresa");
    test::writeSupplier(*s_db, s);

    TkvGetNombreProveedor query(nullptr, m_conn.get(), 1);
    ASSERT_TRUE(query.Execute(12));
    EXPECT_EQ(query.Nombre, QStringLiteral("Maderas O'Neill"));
    EXPECT_FALSE(query.Execute(13)); // of company 2
    // A miss also empties Nombre, so the name found for 12 is not left over.
    EXPECT_TRUE(query.Nombre.isEmpty());
    EXPECT_TRUE(query.Execute(12)); // requeried
    TkvGetNombreProveedor other(nullptr, m_conn.get(), 2);
    ASSERT_TRUE(other.Execute(13));
    EXPECT_EQ(other.Nombre, QStringLiteral("Otra Empresa"));
}

TEST_F(QmProveedoresTest, NameWithAConnectionOfItsOwn)
{
    test::FxSupplier s;
    s.code = 3;
    s.name = QStringLiteral("Propia");
    test::writeSupplier(*s_db, s);
    // Without a connection passed in, the query must still reach the database that s_db wrote to.
    TkvGetNombreProveedor query(nullptr, nullptr, 1);
    ASSERT_TRUE(query.Execute(3));
    EXPECT_EQ(query.Nombre, QStringLiteral("Propia"));
}

struct FormatCase {
    const char *name;
    QStringList parameters;
    int series;
    QString ownFormat;
    int supplier;
    bool found;
    QString expected;
};

TEST_F(QmProveedoresTest, DocumentFormat)
{
    // The last letter follows the series number: B serves series 2, while series 3 has no entry
    // here and falls back to A.
    const QStringList both = {QStringLiteral("SerieFmtDocA=FormatoA"), QStringLiteral("SerieFmtDocB=FormatoB")};
    const FormatCase cases[] = {
        {"the series' format", both, 2, QString(), 7, true, QStringLiteral("FormatoB")},
        {"series 1's when the series has none", both, 3, QString(), 7, true, QStringLiteral("FormatoA")},
        {"series 1's for no series", both, 0, QString(), 7, true, QStringLiteral("FormatoA")},
        {"series 1's for a series out of range", both, 27, QString(), 7, true, QStringLiteral("FormatoA")},
        {"Estandard without any", {}, 2, QString(), 7, true, QStringLiteral("Estandard")},
        {"the supplier's own replaces it", both, 2, QStringLiteral("Propio"), 7, true, QStringLiteral("Propio")},
        {"an unknown supplier keeps the series default", both, 2, QStringLiteral("Propio"), 99, false,
            QStringLiteral("FormatoB")},
    };
    for (const FormatCase &c : cases) {
        SCOPED_TRACE(c.name);
        useCompany(c.parameters);
        test::FxSupplier s;
        s.code = 7;
        s.documentFormat = c.ownFormat;
        // The blanks around these values must be gone when the query returns them.
        s.email1 = QStringLiteral("  compras@prov.es ");
        s.email2 = QStringLiteral("admin@prov.es ");
        s.language = QStringLiteral(" Ingles");
        // Supplier 7 is written even when the case asks for 99, so that miss comes from the code
        // and not from an empty table.
        test::writeSupplier(*s_db, s);
        qmProveedores::TkvGetFormatoDocumento query(nullptr, m_conn.get(), 1);
        EXPECT_EQ(query.Execute(c.series, c.supplier), c.found);
        EXPECT_EQ(query.FormatoDocumentos, c.expected);
        if (c.found) {
            EXPECT_EQ(query.Email1, QStringLiteral("compras@prov.es"));
            EXPECT_EQ(query.Email2, QStringLiteral("admin@prov.es"));
            EXPECT_EQ(query.Idioma, QStringLiteral("Ingles"));
        }
    }
}

} // namespace
} // namespace talvo
