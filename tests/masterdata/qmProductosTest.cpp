// Product queries: name and attributes by code, the first free text's
// values, and the change lists read by the e-commerce synchronisation.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "framework/data/fwDBQuery.h"
#include "masterdata/qmProductos.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

// Runs the product queries against a test database: name and attributes by code, the distinct
// first free texts offered in a list, and the products changed since a moment. SetUp empties the
// products, and addProduct() stores one through the shared builder and then sets the columns these
// queries read. Most tests add a product of company 2 as well, to prove that it stays out of the
// results of company 1.
class QmProductosTest : public test::DataConnectionTest<QmProductosTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("md_qmproductos")); }
    void SetUp() override
    {
        test::DataConnectionTest<QmProductosTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM Productos"));
    }

    // The second attribute is "B" for each product, and the third is not set here. An empty free
    // text is stored as NULL, not as an empty text.
    void addProduct(int company, const QString &code, const QString &name, const QString &attribute1,
        const QString &libre, const QDateTime &changed)
    {
        test::FxProduct p;
        p.company = company;
        p.code = code;
        p.name = name;
        test::writeProduct(*s_db, p);
        // The first arg() call fills %1 to %3 together and the next two fill %4 and %5. The moment
        // is written in whole seconds, so a test that compares it must not use fractions.
        s_db->exec(QStringLiteral("UPDATE Productos SET Atributo1 = '%1', Atributo2 = 'B', LibreTexto1 = %2, "
                                  "Actualizado = '%3' WHERE Empresa = %4 AND Codigo = '%5'")
                       .arg(attribute1, libre.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(libre),
                           changed.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
                       .arg(company)
                       .arg(code));
    }
};

TEST_F(QmProductosTest, NameAndAttributesByCode)
{
    const QDateTime t(QDate(2025, 3, 1), QTime(10, 0));
    addProduct(1, QStringLiteral("CAMISA"), QStringLiteral("Camisa lisa"), QStringLiteral("M"), QString(), t);
    addProduct(2, QStringLiteral("POLO"), QStringLiteral("Polo"), QStringLiteral("L"), QString(), t);

    TkvGetNombreProducto q(nullptr, m_conn.get(), 1);
    // Compared line by line and exactly, so the tabs and spaces that start the lines count too.
    EXPECT_EQ(q.Query()->SQL().Lines(),
        (QStringList {QStringLiteral("SELECT Nombre, Atributo1, Atributo2, Atributo3, Atributo4"),
            QStringLiteral("FROM"), QStringLiteral("    Productos"), QStringLiteral("WHERE"), QStringLiteral("    ("),
            QStringLiteral("\t    Empresa = :PARAM_EMPRESA AND"), QStringLiteral("     \tCodigo = :PARAM_PRODUCTO"),
            QStringLiteral("    )")}));
    ASSERT_TRUE(q.Execute(QStringLiteral("CAMISA")));
    EXPECT_EQ(q.Nombre, QStringLiteral("Camisa lisa"));
    EXPECT_EQ(q.Atributo1, QStringLiteral("M"));
    EXPECT_EQ(q.Atributo2, QStringLiteral("B"));
    EXPECT_TRUE(q.Atributo3.isEmpty());

    // Unknown, another company's and blank codes clear the results.
    for (const QString &code : {QStringLiteral("NADA"), QStringLiteral("POLO"), QStringLiteral("   ")}) {
        // Run again before each code so that the results are filled. Without it, empty results
        // after the first round would prove nothing.
        ASSERT_TRUE(q.Execute(QStringLiteral("CAMISA")));
        EXPECT_FALSE(q.Execute(code)) << code.toStdString();
        EXPECT_TRUE(q.Nombre.isEmpty());
        EXPECT_TRUE(q.Atributo1.isEmpty());
        EXPECT_TRUE(q.Atributo2.isEmpty());
    }
}

TEST_F(QmProductosTest, BlankCodeRunsNothing)
{
    TkvGetNombreProducto q(nullptr, m_conn.get(), 1);
    EXPECT_FALSE(q.Execute(QString()));
    // The query was not even opened: a blank code is answered without asking the database.
    EXPECT_FALSE(q.Query()->Active());
}

TEST_F(QmProductosTest, FreeTextValuesOfTheCompany)
{
    const QDateTime t(QDate(2025, 3, 1), QTime(10, 0));
    addProduct(1, QStringLiteral("A"), QStringLiteral("A"), QString(), QStringLiteral("Verano"), t);
    addProduct(1, QStringLiteral("B"), QStringLiteral("B"), QString(), QStringLiteral("Invierno"), t);
    addProduct(1, QStringLiteral("C"), QStringLiteral("C"), QString(), QStringLiteral("Verano"), t);
    // "Otoño" belongs to company 2 and must not be offered.
    addProduct(2, QStringLiteral("D"), QStringLiteral("D"), QString(), QStringLiteral("Otoño"), t);
    TluProductosLibreTexto1 list;
    list.SetCompany(1);
    list.PrepareList();
    ASSERT_TRUE(list.OpenList());
    // "Verano" is stored for two products but listed once, and the values come sorted although
    // "Invierno" was added second.
    EXPECT_EQ(test::ColumnValues(list.Query(), QStringLiteral("LibreTexto1")),
        (QStringList {QStringLiteral("Invierno"), QStringLiteral("Verano")}));
    list.CloseListEntry();
}

TEST_F(QmProductosTest, ChangeListSinceAMoment)
{
    const QDateTime early(QDate(2025, 3, 1), QTime(10, 0));
    const QDateTime later(QDate(2025, 3, 5), QTime(9, 30));
    addProduct(1, QStringLiteral("A"), QStringLiteral("A"), QString(), QString(), early);
    addProduct(1, QStringLiteral("B"), QStringLiteral("B"), QString(), QString(), later);
    addProduct(2, QStringLiteral("C"), QStringLiteral("C"), QString(), QString(), later);

    TdcProductosSync sync;
    sync.SetConnection(m_conn.get());
    // Set to 1 for the whole test, while Open is given its company as an argument.
    CurrentCompany = 1;
    sync.Open(1, QDateTime());
    EXPECT_EQ(
        sync.Query()->SQL().Text(), QStringLiteral("SELECT Codigo, Actualizado FROM Productos WHERE Empresa = 1"));
    // The statement has no ORDER BY, so the order of the rows is not fixed and the codes are
    // sorted before the comparison.
    QStringList all = test::ColumnValues(sync.Query(), QStringLiteral("Codigo"));
    all.sort();
    EXPECT_EQ(all, (QStringList {QStringLiteral("A"), QStringLiteral("B")}));

    // The moment equals the stamp of "B", which must still be listed because the limit is
    // inclusive. "A", changed four days earlier, drops out.
    sync.Open(1, later);
    EXPECT_EQ(sync.Query()->SQL().Text(),
        QStringLiteral("SELECT Codigo, Actualizado FROM Productos WHERE Empresa = 1\n"
                       "AND Actualizado >= :PAM_TS"));
    EXPECT_EQ(test::ColumnValues(sync.Query(), QStringLiteral("Codigo")), QStringList {QStringLiteral("B")});

    // CurrentCompany is still 1 here, so getting only "C" shows that the argument decides the
    // company. The limit of the previous opening is gone as well.
    sync.Open(2, QDateTime());
    EXPECT_EQ(test::ColumnValues(sync.Query(), QStringLiteral("Codigo")), QStringList {QStringLiteral("C")});
}

} // namespace
} // namespace talvo
