#include "framework/data/fwRowReader.h"

#include <gtest/gtest.h>

#include "framework/data/fwDB.h"
#include "platform/sql/SqlSession.h"
#include "tests/framework/data/DataTestSupport.h"

using namespace talvo;

namespace {

class RowReaderTest : public test::DataConnectionTest<RowReaderTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("fwrowreader"),
            QStringLiteral("CREATE TABLE fx_rows (Codigo int NOT NULL PRIMARY KEY, Nombre varchar(20), "
                           "Importe numeric(15, 4), Fecha timestamp, Marca int);"
                           "INSERT INTO fx_rows VALUES (1, 'Uno', 12.3456, '2024-05-31 17:45', 1), "
                           "(2, NULL, NULL, NULL, 0), (3, 'Tres', -0.5, '2024-01-01', 7);"));
    }
};

// A shared head of columns and a side's own after it, as the posting units
// declare theirs.
struct HeadColumns : TfwColumns {
    TfwColumn<int> Codigo {this, "Codigo"};
    TfwColumn<QString> Nombre {this, "Nombre"};
};

struct RowColumns : HeadColumns {
    TfwColumn<Currency> Importe {this, "Importe"};
    TfwColumn<QDate> Fecha {this, "Fecha"};
    TfwColumn<bool> Marca {this, "Marca"};
    TfwColumn<int> Doble {this, "Doble = Codigo * 2"};
    const QString Sql = Select("FROM fx_rows ORDER BY Codigo");
};

TEST(RowColumns, ListFollowsTheDeclarationsHeadFirst)
{
    const RowColumns c;
    EXPECT_EQ(c.List(), QStringLiteral("Codigo, Nombre, Importe, Fecha, Marca, Doble = Codigo * 2"));
    EXPECT_EQ(c.Sql, QStringLiteral("SELECT ") + c.List() + QStringLiteral(" FROM fx_rows ORDER BY Codigo"));
    EXPECT_EQ(c.Count(), 6);
    EXPECT_EQ(c.Codigo.Index(), 0);
    EXPECT_EQ(c.Importe.Index(), 2);
    EXPECT_EQ(c.Doble.Index(), 5);
}

// Each column reads its own value as its type; a null reads empty, nought
// or false, and is told apart from a value.
TEST_F(RowReaderTest, ReadsEachColumnByItsPlaceAsItsType)
{
    const RowColumns c;
    struct Expected {
        int codigo;
        QString nombre;
        Currency importe;
        QDate fecha;
        bool marca;
        bool nullName;
    };
    const std::vector<Expected> cases {
        {1, QStringLiteral("Uno"), Currency::parse(QStringLiteral("12.3456")), QDate(2024, 5, 31), true, false},
        {2, QString(), Currency(), QDate(), false, true},
        {3, QStringLiteral("Tres"), Currency::parse(QStringLiteral("-0.5")), QDate(2024, 1, 1), true, false},
    };
    QSqlQuery q = m_conn->ADOConnection().exec(c.Sql);
    const TfwRow row(q);
    for (const Expected &e : cases) {
        SCOPED_TRACE(e.codigo);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(row[c.Codigo], e.codigo);
        EXPECT_EQ(row[c.Nombre], e.nombre);
        EXPECT_EQ(row.IsNull(c.Nombre), e.nullName);
        EXPECT_EQ(row[c.Importe], e.importe);
        EXPECT_EQ(row[c.Fecha], e.fecha);
        EXPECT_EQ(row[c.Marca], e.marca);
        EXPECT_EQ(row[c.Doble], e.codigo * 2);
    }
    EXPECT_FALSE(q.next());
}

} // namespace
