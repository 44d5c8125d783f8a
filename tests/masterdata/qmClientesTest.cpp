// Customer name and category queries and the change list of the e-commerce
// customer job.
#include <gtest/gtest.h>

#include <QDateTime>

#include "framework/data/fwDBQuery.h"
#include "masterdata/qmClientes.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace qmclientes_test {

// Runs the customer queries against a test database: category description, name, document format
// with mail data, and the list of changed customers. A query object is tied to a connection and a
// company when built and is then executed several times, so the tests also prove that a failed
// search clears the results of the one before. SetUp empties the customers and their categories.
// The customer() helper writes a row and then sets its change moment, which the change list
// filters on.
class QmClientesTest : public test::DataConnectionTest<QmClientesTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("md_qmclientes")); }
    void SetUp() override
    {
        test::DataConnectionTest<QmClientesTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM Clientes; DELETE FROM ClientesCategorias"));
    }
    // The moment is set by a separate UPDATE after the builder has written the row, so the test
    // decides it. A date without a time means midnight.
    void customer(int company, int code, const QString &name, const char *updated)
    {
        test::FxMasterCustomer c;
        c.company = company;
        c.code = code;
        c.name = name;
        test::writeCustomer(*s_db, c);
        s_db->exec(QStringLiteral("UPDATE Clientes SET Actualizado = '%1' WHERE Empresa = %2 AND Codigo = %3")
                       .arg(QString::fromLatin1(updated))
                       .arg(company)
                       .arg(code));
    }
};

TEST_F(QmClientesTest, StatementsAreTheStoredOnes)
{
    TkvGetDescripcionCategoriaCliente category(nullptr, m_conn.get(), 1);
    // The text is there right after construction, before any Execute. The comparison is exact,
    // down to the mix of spaces and tabs that starts some lines.
    EXPECT_EQ(category.Query()->SQL().Lines(),
        QStringList(
            {QStringLiteral("SELECT Descripcion"), QStringLiteral("FROM"), QStringLiteral("    ClientesCategorias"),
                QStringLiteral("WHERE"), QStringLiteral("    ("), QStringLiteral("\t    Empresa = :PARAM_EMPRESA AND"),
                QStringLiteral("     \tCodigo = :PARAM_CATEGORIA"), QStringLiteral("    )")}));
    dmClientes::TkvGetNombreCliente name(nullptr, m_conn.get(), 1);
    EXPECT_EQ(name.Query()->SQL().Lines(),
        QStringList({QStringLiteral("SELECT Nombre"), QStringLiteral("FROM"), QStringLiteral("    Clientes"),
            QStringLiteral("WHERE"), QStringLiteral("    ("), QStringLiteral("\t    Empresa = :PARAM_EMPRESA AND"),
            QStringLiteral("     \tCodigo = :PARAM_CLIENTE"), QStringLiteral("    )")}));
}

TEST_F(QmClientesTest, CategoryDescription)
{
    s_db->exec(QStringLiteral("INSERT INTO ClientesCategorias (Empresa, Codigo, Descripcion) VALUES "
                              "(1, 'MAYOR', 'Mayoristas'), (2, 'OTRA', 'De otra empresa'), (1, 'O''NEIL', 'Comilla')"));
    TkvGetDescripcionCategoriaCliente query(nullptr, m_conn.get(), 1);
    // Filled beforehand so that the empty result proves Execute cleared it.
    QString text = QStringLiteral("previo");
    query.Execute(QStringLiteral("   "), text);
    EXPECT_EQ(text, QString());
    EXPECT_FALSE(query.Query()->Active()); // a blank category asks nothing
    // "mayor" finds "MAYOR", and "OTRA" gives nothing because it belongs to company 2. "O'NEIL"
    // needs no doubled quote here, unlike in the INSERT, because the code travels as a parameter.
    const std::pair<const char *, const char *> cases[] = {
        {"MAYOR", "Mayoristas"}, {"mayor", "Mayoristas"}, {"OTRA", ""}, {"O'NEIL", "Comilla"}, {"NADA", ""},
        {"MAYOR", "Mayoristas"}, // requeried on the open query
    };
    for (const auto &[code, expected] : cases) {
        // The same text variable goes through all the cases, so "OTRA" must wipe the "Mayoristas"
        // left by the case before it.
        query.Execute(QString::fromLatin1(code), text);
        EXPECT_EQ(text, QString::fromLatin1(expected)) << code;
    }
}

TEST_F(QmClientesTest, NameInTheCurrentCompanyOnly)
{
    customer(1, 12, QStringLiteral("Bar Central"), "2024-01-01");
    customer(2, 13, QStringLiteral("Otra Empresa"), "2024-01-01");
    dmClientes::TkvGetNombreCliente query(nullptr, m_conn.get(), 1);
    ASSERT_TRUE(query.Execute(12));
    EXPECT_EQ(query.Nombre, QStringLiteral("Bar Central"));
    // Customer 13 exists, but in company 2. The answer is false and the name of customer 12 must
    // be gone.
    EXPECT_FALSE(query.Execute(13));
    EXPECT_EQ(query.Nombre, QString());
    dmClientes::TkvGetNombreCliente other(nullptr, m_conn.get(), 2);
    ASSERT_TRUE(other.Execute(13));
    EXPECT_EQ(other.Nombre, QStringLiteral("Otra Empresa"));
}

TEST_F(QmClientesTest, ChangeListLeavesProspectsAndOtherCompaniesOut)
{
    // The codes sit on both sides of the limit: 0 is a real customer and is listed, while the
    // negative -3 is left out. Customers 7 and 8 are stamped one second apart for the check by
    // moment.
    customer(1, 0, QStringLiteral("Contado"), "2024-01-01 00:00:00");
    customer(1, 7, QStringLiteral("Siete"), "2024-03-01 10:00:00");
    customer(1, 8, QStringLiteral("Ocho"), "2024-03-01 09:59:59");
    customer(1, -3, QStringLiteral("Prospecto"), "2024-05-01 00:00:00");
    customer(2, 9, QStringLiteral("Otra"), "2024-05-01 00:00:00");
    TdcClientesSync sync(nullptr, 1);
    sync.SetConnection(m_conn.get());
    // The statement has no ORDER BY, so the codes are sorted before they are compared. The walk
    // leaves the query at its end.
    const auto codes = [&sync] {
        QList<int> out;
        for (sync.Query()->First(); !sync.Query()->Eof(); sync.Query()->Next())
            out << sync.Codigo()->AsInteger();
        std::sort(out.begin(), out.end());
        return out;
    };
    // A null moment means no lower limit, so the second condition is not added at all.
    sync.Open(QDateTime());
    EXPECT_EQ(sync.Query()->SQL().Lines(),
        QStringList({QStringLiteral("SELECT Codigo, Actualizado FROM Clientes WHERE Empresa = 1 AND Codigo >= 0 ")}));
    EXPECT_EQ(codes(), QList<int>({0, 7, 8}));
    sync.Open(QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
    EXPECT_EQ(sync.Query()->SQL().Lines().last(), QStringLiteral("AND Actualizado >= :PAM_TS"));
    // The limit is inclusive: 7, stamped at exactly 10:00:00, is listed and 8, stamped at
    // 09:59:59, is not.
    EXPECT_EQ(codes(), QList<int>({7}));
    // Read after codes() has walked to the end, where the field still gives the only row.
    EXPECT_EQ(sync.Actualizado()->AsDateTime(), QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
}

TEST_F(QmClientesTest, DocumentFormatCopiesAndMailData)
{
    test::FxMasterCompany company;
    company.parameters = QStringList {QStringLiteral("SerieFmtDocB=FormatoB")};
    test::writeCompany(*s_db, company);
    // The settings are loaded from the stored company, so this must follow writeCompany and come
    // before the query that falls back on them.
    ReloadCompanySettings(m_conn.get());
    customer(1, 7, QStringLiteral("Con formato"), "2026-01-01");
    customer(1, 8, QStringLiteral("Sin formato"), "2026-01-01");
    // The spaces around both addresses and the language are there on purpose, as the results are
    // expected trimmed.
    s_db->exec(QStringLiteral("UPDATE Clientes SET FormatoDocumentos = 'Propio', CopiasFra = 2, CopiasALb = 3, "
                              "EMail1 = '  ventas@cli.es ', EMail2 = 'admin@cli.es ', Idioma = ' Frances' "
                              "WHERE Codigo = 7"));

    qmClientes::TkvGetFormatoDocumento query(nullptr, m_conn.get(), 1);
    ASSERT_TRUE(query.Execute(2, 7));
    EXPECT_EQ(query.FormatoDocumentos, QStringLiteral("Propio"));
    EXPECT_EQ(query.CopiasFra, 2);
    EXPECT_EQ(query.CopiasAlb, 3);
    EXPECT_EQ(query.Email1, QStringLiteral("ventas@cli.es"));
    EXPECT_EQ(query.Email2, QStringLiteral("admin@cli.es"));
    EXPECT_EQ(query.Idioma, QStringLiteral("Frances"));

    EXPECT_FALSE(query.Execute(2, 99)); // nothing of the last customer stays
    // False means the customer was not found, yet the format is still usable: it falls back to the
    // one set for the series.
    EXPECT_EQ(query.FormatoDocumentos, QStringLiteral("FormatoB"));
    EXPECT_EQ(query.CopiasAlb, 0);
    EXPECT_TRUE(query.Idioma.isEmpty());

    ASSERT_TRUE(query.Execute(2, 8)); // the series' format
    EXPECT_EQ(query.FormatoDocumentos, QStringLiteral("FormatoB"));
    EXPECT_EQ(query.CopiasFra, 0);
    EXPECT_TRUE(query.Email1.isEmpty());
    // The loaded settings outlive the test, so they are cleared to keep FormatoB out of later
    // ones.
    ClearCompanySettings();
}

} // namespace qmclientes_test
} // namespace talvo
