// The category change list of the e-commerce synchronisation: company as
// digits, the moment as a parameter, locating a code whatever its case.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "framework/data/fwDBQuery.h"
#include "masterdata/qmProductos.h"
#include "tests/framework/data/DataTestSupport.h"

namespace talvo {
namespace {

// Checks which product categories are reported as changed for a company, and that one can be
// located among them. One list object is opened three times, first without a moment, then with
// one, then for another company, and its statement and rows are compared after each opening.
class CategoriasSyncTest : public test::DataConnectionTest<CategoriasSyncTest> {
protected:
    // The columns the list reads, for a database without the category table.
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("md_categoriassync"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS ProductosCategorias (Empresa smallint NOT NULL, "
                           "Codigo varchar(60) COLLATE es_ci NOT NULL, FechaModificada timestamp(3), "
                           "PRIMARY KEY (Empresa, Codigo))"));
    }
    void add(int company, const QString &code, const QString &changed)
    {
        // The code and the date are passed in one arg() call, which fills both places at once, so
        // a percent sign in the code would not be taken for a place to fill.
        s_db->exec(QStringLiteral("INSERT INTO ProductosCategorias (Empresa, Codigo, FechaModificada) "
                                  "VALUES (%1, '%2', '%3')")
                       .arg(company)
                       .arg(code, changed));
    }
};

TEST_F(CategoriasSyncTest, ChangedSinceAMomentAndLocatedWhateverTheCase)
{
    add(1, QStringLiteral("Camisas"), QStringLiteral("2025-03-01 10:00:00"));
    add(1, QStringLiteral("Camisas:Manga Corta"), QStringLiteral("2025-03-05 09:30:00"));
    add(2, QStringLiteral("Gorras"), QStringLiteral("2025-03-05 09:30:00"));

    TdcProductosCategoriasSync sync;
    sync.SetConnection(m_conn.get());
    sync.Open(1, QDateTime());
    EXPECT_EQ(sync.Query()->SQL().Text(),
        QStringLiteral("SELECT Codigo, FechaModificada FROM ProductosCategorias WHERE Empresa = 1"));
    EXPECT_TRUE(sync.Locate(QStringLiteral("CAMISAS")));
    // Locate moves the query to the row it finds, and the field shows the code as stored, not as
    // it was typed.
    EXPECT_EQ(sync.Query()->FieldByName(QStringLiteral("Codigo"))->AsString(), QStringLiteral("Camisas"));
    EXPECT_TRUE(sync.Locate(QStringLiteral("camisas:manga corta")));
    // "Gorras" exists, but in company 2, so it is not among the open rows.
    EXPECT_FALSE(sync.Locate(QStringLiteral("Gorras")));

    // On or after the moment: the row stamped exactly then is listed.
    sync.Open(1, QDateTime(QDate(2025, 3, 5), QTime(9, 30)));
    EXPECT_EQ(sync.Query()->SQL().Text(),
        QStringLiteral("SELECT Codigo, FechaModificada FROM ProductosCategorias WHERE Empresa = 1\n"
                       "AND FechaModificada >= :PAM_TS"));
    EXPECT_EQ(test::ColumnValues(sync.Query(), QStringLiteral("Codigo")),
        QStringList {QStringLiteral("Camisas:Manga Corta")});
    // Locate searches only the rows now open. "Camisas" was found before, but its change of 1
    // March lies before the moment.
    EXPECT_FALSE(sync.Locate(QStringLiteral("Camisas")));

    // Opening without a moment must also remove the condition that the previous opening added.
    sync.Open(2, QDateTime());
    EXPECT_EQ(sync.Query()->SQL().Text(),
        QStringLiteral("SELECT Codigo, FechaModificada FROM ProductosCategorias WHERE Empresa = 2"));
    EXPECT_EQ(test::ColumnValues(sync.Query(), QStringLiteral("Codigo")), QStringList {QStringLiteral("Gorras")});
}

} // namespace
} // namespace talvo
