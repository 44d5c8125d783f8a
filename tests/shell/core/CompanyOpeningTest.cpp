// The schema-version record and which companies a user group may open.
#include "framework/data/fwDB.h"
#include "shell/core/CompanyOpening.h"
#include "tests/framework/data/DataTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace talvo;

// Works on three companies and the table of bars; a row there forbids a company to a group, and no
// row means it is allowed.
class CompanyOpeningTest : public test::DataConnectionTest<CompanyOpeningTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("companyopening")); }
    void SetUp() override
    {
        test::DataConnectionTest<CompanyOpeningTest>::SetUp();
        // Inserted as 3, 1, 2, so that the order of insertion cannot pass for the number order the
        // tests expect.
        s_db->exec(QStringLiteral("DELETE FROM UsuariosGruposEmpresa; DELETE FROM Empresa;"
                                  "INSERT INTO Empresa (ID, Nombre) VALUES (3, 'TRES'), (1, 'UNO'), (2, 'DOS')"));
    }
    void bar(const QString &group, int company)
    {
        s_db->exec(QStringLiteral("INSERT INTO UsuariosGruposEmpresa (Grupo, Empresa) VALUES ('%1', %2)")
                       .arg(group)
                       .arg(company));
    }
};

TEST_F(CompanyOpeningTest, VersionRecordRoundTripsAndEmptyReadsZero)
{
    s_db->exec(QStringLiteral("DELETE FROM _Properties"));
    EXPECT_EQ(ReadDBVersion(*m_conn), (DBVersion {0, 0}));
    // The table is empty here, so writing has to create the record and not just update it.
    WriteDBVersion(*m_conn, 31, 1);
    EXPECT_EQ(ReadDBVersion(*m_conn), (DBVersion {31, 1}));
    s_db->exec(QStringLiteral("UPDATE _Properties SET Rev = NULL"));
    // A missing revision reads as 0 and leaves the version number 31 intact.
    EXPECT_EQ(ReadDBVersion(*m_conn), (DBVersion {31, 0}));
}

TEST_F(CompanyOpeningTest, VersionQuestionShowsBothVersions)
{
    // Only the database's version is passed in; the 31.0 of the application comes from the program
    // itself.
    EXPECT_EQ(DBVersionQuestionText({31, 1}),
        QStringLiteral("La versión de la aplicación no coincide con la de la Base de Datos. Versión Aplicación: 31.0 "
                       "Versión BD: 31.1 ¿Desea Actualizar la Base de Datos?"));
}

TEST_F(CompanyOpeningTest, GroupBarsOnlyItsOwnCompanies)
{
    bar(QStringLiteral("Ventas"), 1);
    bar(QStringLiteral("Compras"), 2);
    EXPECT_FALSE(IsCompanyAllowed(*m_conn, QStringLiteral("Ventas"), 1));
    EXPECT_TRUE(IsCompanyAllowed(*m_conn, QStringLiteral("Ventas"), 2));
    // A group without any bar may open every company.
    EXPECT_TRUE(IsCompanyAllowed(*m_conn, QStringLiteral("Otro"), 1));
    bar(QStringLiteral("ADMIN"), 1);
    // The administrators' group ignores its bars, and its name is matched whatever the case: the
    // row says ADMIN, the question Admin.
    EXPECT_TRUE(IsCompanyAllowed(*m_conn, QStringLiteral("Admin"), 1));
}

TEST_F(CompanyOpeningTest, FirstUnrestrictedCompanyFollowsTheUsersGroupInNumberOrder)
{
    // Every company bars some group, yet each group still has its own.
    bar(QStringLiteral("Ventas"), 1);
    bar(QStringLiteral("Compras"), 2);
    bar(QStringLiteral("Compras"), 1);
    bar(QStringLiteral("Otro"), 3);
    // Ventas is barred from 1 and gets 2, Compras from 1 and 2 and gets 3, Otro only from 3 and
    // gets 1.
    EXPECT_EQ(FirstUnrestrictedCompany(*m_conn, QStringLiteral("Ventas")), 2);
    EXPECT_EQ(FirstUnrestrictedCompany(*m_conn, QStringLiteral("Compras")), 3);
    EXPECT_EQ(FirstUnrestrictedCompany(*m_conn, QStringLiteral("Otro")), 1);
    bar(QStringLiteral("Ventas"), 2);
    bar(QStringLiteral("Ventas"), 3);
    // With all three companies barred there is none to offer, which is told by -1.
    EXPECT_EQ(FirstUnrestrictedCompany(*m_conn, QStringLiteral("Ventas")), -1);
    bar(QStringLiteral("admin"), 1);
    EXPECT_EQ(FirstUnrestrictedCompany(*m_conn, QStringLiteral("Admin")), 1);
}

TEST_F(CompanyOpeningTest, GroupNameIsAValueNotSql)
{
    bar(QStringLiteral("Ventas"), 1);
    // Pasted into the statement, the quote would end the text and the OR would find the bar of
    // Ventas on company 1. As a value it names a group without bars, so company 1 is allowed.
    const QString hostile = QStringLiteral("x' OR Grupo = 'Ventas");
    EXPECT_TRUE(IsCompanyAllowed(*m_conn, hostile, 1));
    EXPECT_EQ(FirstUnrestrictedCompany(*m_conn, hostile), 1);
}

TEST(CompanyCaptionTest, BlanksAroundDashAndBeforeName)
{
    // Two blanks stand on each side of the dash and three before the name.
    EXPECT_EQ(CompanyCaption(QStringLiteral("TALVO sql"), 3, QStringLiteral("TRES")),
        QStringLiteral("TALVO sql  -  3   TRES"));
}

} // namespace
