/*
 * Checks the SQL text that a TfwQueryMaker builds from its collections of sources, columns, joins,
 * filters, group and order items, and then runs such statements against a test database. Small
 * data components describe the tables; a test adds them as sources, fills the other collections,
 * prepares, and compares the text or the rows. The text tests need no server, while the server
 * tests derive from the same fixture, point the session at a database and open the connection.
 * Company number, number and date formats and the word filter switch are process-wide, so the
 * fixture sets them before it creates components. A change to a collection reaches the statement
 * with the next prepare, and Open must follow that prepare.
 */
#include "framework/data/fwQuery.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "framework/data/fwComponentName.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwException.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/DatabaseError.h"
#include "platform/sql/SqlLiteral.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/data/SessionGuard.h"
#include "tests/support/TestDatabase.h"

using namespace talvo;

namespace {

// Customers, kept per company. The fields are chosen for the filter tests: a label that differs
// from the field name, a switchable word filter, an enumeration and a time field.
class TdcQmClientes : public TfwDataComponent {
public:
    using TfwDataComponent::TfwDataComponent;

protected:
    void GetParams(TfwDCParams &p) override
    {
        p.TableName = "Clientes";
        p.PrimaryKeyFields = "Codigo";
        Customizable = false;
    }
    void DefineFields() override
    {
        AddStringField("Codigo")->setDisplayLabel("Código");
        TfwStringField *nombre = AddStringField("Nombre");
        nombre->setDisplayLabel("Nombre cliente");
        // The switch is read while the fields are defined, so changing Words affects components
        // created afterwards and not those that exist already.
        nombre->GetAnnex()->WordFilter = Words;
        AddStringField("Pais");
        TfwSmallintField *tipo = AddSmallintField("Tipo");
        tipo->setDisplayLabel("Tipo cliente");
        // The texts are numbered from 0 in the order written: Normal is 0, Preferente 1 and Moroso
        // 2. The filter "moroso|0" and the display text of customer C2 depend on this order.
        tipo->SetEnumText("|Normal|Preferente|Moroso");
        // Present because filters refuse this field type; RefusedFilterTextsNameTheField expects
        // the message.
        AddTimeField("Hora");
    }

public:
    // Shared by every instance, so a test that turns it on would change later tests if TearDown
    // did not turn it off again.
    static inline bool Words = false;
};

// Orders, kept per company. The date and the amount give the tests a day-first date, a decimal
// comma and a display format to carry over to the result.
class TdcQmPedidos : public TfwDataComponent {
public:
    using TfwDataComponent::TfwDataComponent;

protected:
    void GetParams(TfwDCParams &p) override
    {
        p.TableName = "Pedidos";
        p.PrimaryKeyFields = "Numero";
        Customizable = false;
    }
    void DefineFields() override
    {
        AddIntegerField("Numero");
        AddStringField("Cliente");
        AddDateTimeField("Fecha")->setDisplayFormat("dd/mm/yyyy");
        TfwBCDField *total = AddBCDField("Total");
        total->setDisplayFormat("#,##0.00");
        total->setDisplayLabel("Total pedido");
    }
};

// Order lines. The table name holds a space, so a statement that forgot the brackets around a name
// would show up here.
class TdcQmLineas : public TfwDataComponent {
public:
    using TfwDataComponent::TfwDataComponent;

protected:
    void GetParams(TfwDCParams &p) override
    {
        p.TableName = "Lineas Pedido";
        // Two key fields, separated by a semicolon; AssignKeyFields turns them into two key
        // columns in this order.
        p.PrimaryKeyFields = "Numero;Linea";
        Customizable = false;
    }
    void DefineFields() override
    {
        AddIntegerField("Numero");
        AddIntegerField("Linea");
        AddStringField("Producto");
        AddFloatField("Cantidad");
        AddBCDField("Importe");
    }
};

class TdcQmProductos : public TfwDataComponent {
public:
    using TfwDataComponent::TfwDataComponent;

protected:
    void GetParams(TfwDCParams &p) override
    {
        p.TableName = "Productos";
        p.PrimaryKeyFields = "Codigo";
        Customizable = false;
    }
    void DefineFields() override
    {
        AddStringField("Codigo");
        AddStringField("Descripcion");
    }
};

// Countries, the one table here that belongs to no company.
class TdcQmPaises : public TfwDataComponent {
public:
    using TfwDataComponent::TfwDataComponent;

protected:
    void GetParams(TfwDCParams &p) override
    {
        p.TableName = "Paises";
        p.PrimaryKeyFields = "Codigo";
        // Takes the table out of the company handling: no Empresa condition when it is the first
        // source, and no Empresa pair in a join to it.
        p.PerCompany = false;
        Customizable = false;
    }
    void DefineFields() override
    {
        AddStringField("Codigo");
        AddStringField("Nombre");
    }
};

const QString StatementLineEnd = QStringLiteral("\r\n");

// Builds statement texts; needs a connection object but no server.
class QueryMakerTextTest : public ::testing::Test {
protected:
    // The session values come first because components and makers may read them when created, and
    // the connection comes before the components that are given it. The maker gets no connection
    // of its own and has to find it through its first source.
    void SetUp() override
    {
        setFormatSettings(FormatSettings::spanish());
        CurrentCompany = 1;
        m_conn = std::make_unique<TfwConnection>();
        m_owner = std::make_unique<QObject>();
        clientes = create<TdcQmClientes>();
        pedidos = create<TdcQmPedidos>();
        lineas = create<TdcQmLineas>();
        paises = create<TdcQmPaises>();
        // Given company 1 explicitly; a maker given 0 would take the company of its first source
        // instead.
        qm = new TfwQueryMaker(1, m_owner.get());
    }
    void TearDown() override
    {
        TdcQmClientes::Words = false;
        // The components and the maker belong to m_owner and are held here only as plain pointers.
        // They go before the connection they were created with.
        m_owner.reset();
        m_conn.reset();
    }
    // Creates the component with an empty session context, which leaves it in the session's open
    // company.
    template<class T> T *create()
    {
        return TfwDataComponent::Create<T>(m_owner.get(), QString(), m_conn.get(), SessionContext());
    }
    // Builds the statement without opening it. With autoGroup the maker derives a GROUP BY from
    // the columns that are not aggregates; without it, grouping appears only when the Group
    // collection has items.
    QString prepared(bool autoGroup = false)
    {
        qm->PrepareQuery(autoGroup);
        return qm->SQLText();
    }
    // The lines of the statement; every one must end with CR LF.
    QStringList lines(bool autoGroup = false)
    {
        const QString text = prepared(autoGroup);
        EXPECT_TRUE(text.endsWith(StatementLineEnd));
        // Because the text ends with a line end, the split leaves an empty last piece: "A", line
        // end, "B", line end gives "A", "B" and "". That piece is dropped, so the indexes and
        // sizes used by the tests count real lines.
        QStringList l = text.split(StatementLineEnd);
        l.removeLast();
        return l;
    }

    test::SessionGuard m_guard;
    std::unique_ptr<TfwConnection> m_conn;
    std::unique_ptr<QObject> m_owner;
    TdcQmClientes *clientes = nullptr;
    TdcQmPedidos *pedidos = nullptr;
    TdcQmLineas *lineas = nullptr;
    TdcQmPaises *paises = nullptr;
    TfwQueryMaker *qm = nullptr;
};

// The smallest statement with each of the usual parts: two columns, a filter with a wildcard and a
// sort item. The company condition is not filled in here, since the maker adds it itself.
void fillCustomerExample(TfwCustomQueryMaker *qm, TfwDataComponent *clientes)
{
    qm->Sources().Add(clientes);
    qm->Cols().Add("Clientes", "Codigo");
    qm->Cols().Add("Clientes", "Nombre");
    qm->Filters().Add("Clientes", "Nombre")->Expression = "A*";
    qm->Order().Add("Clientes", "Nombre");
}

// The company condition comes before the filter and leaves Empresa without brackets. "A*" becomes
// 'A%%'; in a LIKE pattern two percent signs in a row match the same texts as one.
const char *const NineLines = "SELECT\r\n"
                              "    [Clientes].[Codigo], [Clientes].[Nombre]\r\n"
                              "FROM\r\n"
                              "    [Clientes]\r\n"
                              "WHERE\r\n"
                              "    ([Clientes].Empresa = 1) AND\r\n"
                              "    ([Clientes].[Nombre] LIKE 'A%%')\r\n"
                              "ORDER BY\r\n"
                              "    [Clientes].[Nombre]\r\n";

} // namespace

// The data set numbers its field types its own way; filters and query
// columns keep the platform's codes, which saved views rely on.
TEST(FilterTypeCodes, DataSetTypesMapToThePlatformsCodes)
{
    using dataset::FieldType;
    // The codes are not a running count: they jump from 11 to 14 and from 16 to 25, and a type
    // without a code gives 0. Because views are saved with them, an existing code must not be
    // renumbered.
    const std::pair<FieldType, int> cases[]
        = {{FieldType::String, 1}, {FieldType::Smallint, 2}, {FieldType::Integer, 3}, {FieldType::Word, 4},
            {FieldType::Boolean, 5}, {FieldType::Float, 6}, {FieldType::Currency, 7}, {FieldType::BCD, 8},
            {FieldType::Date, 9}, {FieldType::Time, 10}, {FieldType::DateTime, 11}, {FieldType::AutoInc, 14},
            {FieldType::Blob, 15}, {FieldType::Memo, 16}, {FieldType::Largeint, 25}, {FieldType::Unknown, 0}};
    for (const auto &[type, code] : cases)
        EXPECT_EQ(int(FilterTypeCode(type)), code) << dataset::fieldTypeName(type).toStdString();
}

TEST_F(QueryMakerTextTest, CustomerExampleGivesNineLines)
{
    fillCustomerExample(qm, clientes);
    EXPECT_EQ(prepared(), QString::fromUtf8(NineLines));
    EXPECT_EQ(qm->QueryData()->Name(), "QueryData");
    // The maker was given no connection, so its data set has taken the one of the first source.
    EXPECT_EQ(qm->QueryData()->DBConnection(), m_conn.get());
}

TEST_F(QueryMakerTextTest, SelectListHoldsFourColumnsALine)
{
    qm->Sources().Add(paises);
    // Nine columns at four a line give 4, 4 and 1. The same two names repeat on purpose: columns
    // added by the caller are not merged, and a full line keeps its trailing comma and space.
    for (int i = 1; i <= 9; ++i)
        qm->Cols().Add("Paises", i % 2 ? "Codigo" : "Nombre");
    const QStringList l = lines();
    ASSERT_GE(l.size(), 4);
    EXPECT_EQ(l[1], "    [Paises].[Codigo], [Paises].[Nombre], [Paises].[Codigo], [Paises].[Nombre], ");
    EXPECT_EQ(l[2], "    [Paises].[Codigo], [Paises].[Nombre], [Paises].[Codigo], [Paises].[Nombre], ");
    EXPECT_EQ(l[3], "    [Paises].[Codigo]");
    EXPECT_EQ(l[4], "FROM");
    // Without columns, and no company condition for a table of every company.
    qm->Cols().Clear();
    // An empty column list selects everything, and the asterisk stands at the start of its line
    // without the usual indent.
    EXPECT_EQ(prepared(), "SELECT\r\n*\r\nFROM\r\n    [Paises]\r\n");
}

TEST_F(QueryMakerTextTest, GroupAndSortItemsTheSourcesDoNotOfferAreLeftOut)
{
    qm->Sources().Add(clientes);
    qm->Cols().Add("Clientes", "Pais");
    // Marked as an aggregate so that an automatic grouping leaves it out. Its name also becomes
    // one that a sort item without a table may use.
    qm->Cols().AddExpression("Cuantos", "COUNT(*)")->Aggregate = true;
    // An item without a table must match the name of a calculated column as a whole. This text
    // matches none, so it is dropped without an error.
    qm->Cols().Add("", "x) FROM Usuarios --");
    qm->Group().Add("Clientes", "Pais");
    qm->Group().Add("", "Pais; DROP TABLE Clientes");
    qm->Group().Add("Usuarios", "Password");
    qm->Order().Add("Clientes", "Pais", true);
    // Starts with the name of a calculated column, but the whole text is not that name, so it is
    // left out.
    qm->Order().Add("", "Cuantos; DROP TABLE Clientes");
    EXPECT_EQ(lines(),
        (QStringList {"SELECT", "    [Clientes].[Pais], (COUNT(*)) AS Cuantos", "FROM", "    [Clientes]", "WHERE",
            "    ([Clientes].Empresa = 1)", "GROUP BY", "    [Clientes].[Pais]", "ORDER BY",
            "    [Clientes].[Pais] DESC"}));
    // A sort item without a table may name a calculated column of the result.
    qm->Group().Clear();
    qm->Order().Clear();
    qm->Order().Add("", "cuantos", true);
    // Six lines come before it: SELECT, the columns, FROM, the table, WHERE and the company
    // condition. The name is found regardless of case and written as the sort item spells it.
    EXPECT_EQ(lines().mid(6), (QStringList {"ORDER BY", "    [cuantos] DESC"}));
}

TEST_F(QueryMakerTextTest, OrderAndKeyColumnsJoinTheSelectAndTheGrouping)
{
    qm->Sources().Add(pedidos);
    qm->Cols().Add("Pedidos", "Cliente");
    // An aggregate stays out of the GROUP BY, while the plain expression after it goes in, by its
    // expression and not by its alias.
    qm->Cols().AddExpression("Suma", "SUM(Pedidos.Total)")->Aggregate = true;
    qm->Cols().AddExpression("Anio", "YEAR(Pedidos.Fecha)");
    qm->KeyCols().Add("pedidos", "cliente"); // already a column, case ignored
    // Fecha is not among the columns, so preparing adds it to the select list and to the grouping;
    // a grouped statement cannot sort by a column it does not group.
    qm->Order().Add("Pedidos", "Fecha", true);
    qm->Top = 10;
    qm->Distinct = true;
    qm->Having = "SUM(Pedidos.Total) > 0";
    EXPECT_EQ(prepared(true),
        "SELECT Distinct  TOP 10\r\n"
        "    [Pedidos].[Cliente], (SUM(Pedidos.Total)) AS Suma, (YEAR(Pedidos.Fecha)) AS Anio, [Pedidos].[Fecha]\r\n"
        "FROM\r\n    [Pedidos]\r\n"
        "WHERE\r\n    ([Pedidos].Empresa = 1)\r\n"
        "GROUP BY\r\n    [Pedidos].[Cliente], YEAR(Pedidos.Fecha), [Pedidos].[Fecha]\r\n"
        "HAVING\r\n    SUM(Pedidos.Total) > 0\r\n"
        "ORDER BY\r\n    [Pedidos].[Fecha] DESC\r\n");
    // Preparing changes the collection itself: three columns were added here, and the sort item
    // brought the fourth. The key column brought none, since Cliente was already there.
    EXPECT_EQ(qm->Cols().Count(), 4);

    // A grouping of the caller's own gains the order items it lacks.
    qm->Group().Clear();
    // The group now holds Cliente and the order holds Fecha and Cliente, so only Fecha is missing
    // and gets added. This happens without autoGroup, and the calculated column Anio is not added
    // to the grouping.
    qm->Group().Add("Pedidos", "Cliente");
    qm->Order().Add("Pedidos", "Cliente");
    qm->Having.clear();
    qm->Top = 0;
    qm->Distinct = false;
    const QStringList l = lines();
    ASSERT_GE(l.size(), 9);
    EXPECT_EQ(l[6], "GROUP BY");
    EXPECT_EQ(l[7], "    [Pedidos].[Cliente], [Pedidos].[Fecha]");
}

// The Empresa pair is written only where both sides are sources kept per company. Pedidos to
// Clientes gets it, Clientes to Paises does not, and Otros, which is no source, does not either.
TEST_F(QueryMakerTextTest, PerCompanyJoinsTieTheCompany)
{
    qm->Sources().Add(pedidos);
    qm->Sources().Add(clientes);
    qm->Sources().Add(paises);
    qm->Cols().Add("Pedidos", "Numero");
    qm->Joins().Add("Pedidos", "Cliente", "Clientes", "Codigo", jtInner);
    qm->Joins().Add("Clientes", "Pais", "Paises", "Codigo", jtLeft);
    // Field lists pair by position: Codigo with Cliente, then Pais with Pais.
    qm->Joins().Add("Clientes", "Codigo;Pais", "Otros", "Cliente;Pais", jtRight);
    // Clientes and Paises are sources too, yet FROM lists only Pedidos: a source brought in by a
    // join is not listed a second time.
    EXPECT_EQ(prepared(),
        "SELECT\r\n    [Pedidos].[Numero]\r\nFROM\r\n    [Pedidos]\r\n"
        "    INNER JOIN [Clientes] ON ([Pedidos].Empresa = [Clientes].Empresa) AND\r\n"
        "         ([Pedidos].[Cliente] = [Clientes].[Codigo])\r\n"
        "    LEFT JOIN [Paises] ON ([Clientes].[Pais] = [Paises].[Codigo])\r\n"
        "    RIGHT JOIN [Otros] ON ([Clientes].[Codigo] = [Otros].[Cliente]) AND\r\n"
        "         ([Clientes].[Pais] = [Otros].[Pais])\r\n"
        "WHERE\r\n    ([Pedidos].Empresa = 1)\r\n");

    // Another company, or none at all.
    qm->CompanyNumber = 7;
    EXPECT_TRUE(prepared().contains("WHERE\r\n    ([Pedidos].Empresa = 7)\r\n"));
    qm->CompanyFilter = false;
    EXPECT_FALSE(prepared().contains("WHERE"));
    // The company condition goes with the first source only (and a column
    // of a table that is no longer a source or joined is left out).
    qm->Joins().Clear();
    qm->Sources().Clear();
    qm->Sources().Add(paises);
    qm->Sources().Add(clientes);
    qm->CompanyFilter = true;
    // The column Pedidos.Numero is still in the collection, but its table is gone. Once the last
    // usable column is left out, the select list falls back to the asterisk.
    EXPECT_EQ(prepared(), "SELECT\r\n*\r\nFROM\r\n    [Paises], [Clientes]\r\n");
}

TEST_F(QueryMakerTextTest, JoinKindsDerivedTablesAndIndexedViews)
{
    qm->Sources().Add(clientes);
    // The hint is written between the table name and ON, on this join alone.
    qm->Joins().Add("Clientes", "Codigo", "VentasCliente", "Cliente", jtLeft)->NoExpand = true;
    TfwQueryJoin *derived = qm->Joins().Add("Clientes", "Codigo", "Ult", "Cliente", jtFull);
    // The text goes between parentheses, and the join's table name, Ult, becomes its alias. It
    // brings its own line end, which puts the closing parenthesis on a line by itself.
    derived->SubQuery = "SELECT Cliente FROM Pedidos\r\n";
    qm->Joins().AddSQLDirect("CROSS JOIN Paises");
    // A kind without join words of its own leaves them blank, while the table and the condition
    // are still written; hence the five spaces before [Raro].
    qm->Joins().Add("Clientes", "Pais", "Raro", "Codigo", 9);
    EXPECT_EQ(prepared(),
        "SELECT\r\n*\r\nFROM\r\n    [Clientes]\r\n"
        "    LEFT JOIN [VentasCliente] WITH (NOEXPAND) ON ([Clientes].[Codigo] = [VentasCliente].[Cliente])\r\n"
        "    FULL JOIN (\r\n"
        "    SELECT Cliente FROM Pedidos\r\n"
        "    ) [Ult] ON ([Clientes].[Codigo] = [Ult].[Cliente])\r\n"
        "    CROSS JOIN Paises\r\n"
        "     [Raro] ON ([Clientes].[Pais] = [Raro].[Codigo])\r\n"
        "WHERE\r\n    ([Clientes].Empresa = 1)\r\n");

    // Fields that do not pair make no statement.
    qm->Joins().Clear();
    // Two fields on the left and one on the right: Pais would have no partner, so preparing throws
    // instead of writing a shorter condition.
    qm->Joins().Add("Clientes", "Codigo;Pais", "Paises", "Codigo", jtLeft);
    EXPECT_THROW(qm->Prepare(), EQueryMakerError);
}

TEST_F(QueryMakerTextTest, EveryNameIsBracketed)
{
    qm->Sources().Add(lineas);
    qm->Sources().Add(pedidos);
    qm->Cols().Add("Lineas Pedido", "Importe");
    qm->Cols().Add("", "Numero"); // no table and no calculated column: left out
    qm->Joins().Add("Lineas Pedido", "Numero", "Pedidos", "Numero", jtInner);
    qm->Order().Add("Lineas Pedido", "Linea");
    // In the select list, FROM, the joins and the company condition alike.
    EXPECT_EQ(prepared(),
        "SELECT\r\n    [Lineas Pedido].[Importe], [Lineas Pedido].[Linea]\r\n"
        "FROM\r\n    [Lineas Pedido]\r\n"
        "    INNER JOIN [Pedidos] ON ([Lineas Pedido].Empresa = [Pedidos].Empresa) AND\r\n"
        "         ([Lineas Pedido].[Numero] = [Pedidos].[Numero])\r\n"
        "WHERE\r\n    ([Lineas Pedido].Empresa = 1)\r\n"
        "ORDER BY\r\n    [Lineas Pedido].[Linea]\r\n");
    qm->Joins().Clear();
    // Without a join, the sources stand side by side in FROM, separated by commas.
    EXPECT_TRUE(prepared().contains("FROM\r\n    [Lineas Pedido], [Pedidos]\r\n"));
}

TEST_F(QueryMakerTextTest, FiltersWriteTheirConditions)
{
    qm->Sources().Add(clientes);
    qm->Sources().Add(pedidos);
    // Switched off so that a WHERE can come only from the filter under test.
    qm->CompanyFilter = false;
    struct Case {
        const char *table;
        const char *field;
        const char *expression;
        bool raw;
        const char *where; // empty: no WHERE at all
    };
    // An empty expression, an unknown field or an unknown table writes nothing. "moroso|0" mixes
    // an enumeration text, looked up as 2, with a plain number. Under the Spanish settings "20,5"
    // is written as 20.5 and 31-01-2024 is read day first. Names keep the spelling of the filter,
    // as in [clientes].[nombre]. A raw expression follows its field unchanged, or stands alone
    // when there is no field.
    const Case cases[] = {
        {"Clientes", "Nombre", "", false, ""},
        {"Clientes", "NoExiste", "x", false, ""},
        {"Otra", "Nombre", "x", false, ""},
        {"clientes", "nombre", "o'Brien", false, "([clientes].[nombre] = 'o''Brien')"},
        {"Clientes", "Tipo", "moroso|0", false, "([Clientes].[Tipo] = 2 OR [Clientes].[Tipo] = 0)"},
        {"Pedidos", "Total", "10..20,5", false, "([Pedidos].[Total] >= 10 AND [Pedidos].[Total] <= 20.5)"},
        {"Pedidos", "Fecha", "31-01-2024", false,
            "([Pedidos].[Fecha] = CONVERT(DATETIME, '2024-01-31 00:00:00:00', 102))"},
        {"Pedidos", "Numero", "= :Param_Numero", true, "([Pedidos].[Numero] = :Param_Numero)"},
        {"", "", "Pedidos.Numero > 3", true, "(Pedidos.Numero > 3)"},
        {"Clientes", "Nombre", "x' --", false, "([Clientes].[Nombre] = 'x'' --')"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expression);
        qm->Filters().Clear();
        TfwQueryFilter *f = qm->Filters().Add(c.table, c.field);
        f->Expression = c.expression;
        f->Raw = c.raw;
        const QString text = prepared();
        // A filter that writes nothing must not leave an empty WHERE behind. A written one is
        // compared up to the end of the text, so a further condition after it would fail as well.
        if (QString(c.where).isEmpty())
            EXPECT_FALSE(text.contains("WHERE")) << text.toStdString();
        else
            EXPECT_TRUE(text.endsWith("WHERE\r\n    " + QString(c.where) + "\r\n")) << text.toStdString();
    }

    // Two filters are joined by AND on separate lines; ClearExpressions drops both.
    qm->Filters().Clear();
    qm->Filters().Add("Clientes", "Nombre")->Expression = "A";
    // The bar means OR within one filter; separate filters are joined by AND. The parentheses
    // around each filter keep the two from mixing.
    qm->Filters().Add("Clientes", "Pais")->Expression = "ES|PT";
    EXPECT_TRUE(prepared().endsWith("WHERE\r\n    ([Clientes].[Nombre] = 'A') AND\r\n"
                                    "    ([Clientes].[Pais] = 'ES' OR [Clientes].[Pais] = 'PT')\r\n"));
    EXPECT_NE(qm->Filters().Find("CLIENTES", "pais"), nullptr);
    // The filter was added by names alone; preparing has filled in its component and field.
    EXPECT_EQ(qm->Filters().GetItem(0)->DataComponent, clientes);
    EXPECT_EQ(qm->Filters().GetItem(0)->Field, clientes->DataSet()->FindField("Nombre"));
    // Empties the expressions but keeps the filter items, which is why item 0 can be given a new
    // expression further down.
    qm->Filters().ClearExpressions();
    EXPECT_FALSE(prepared().contains("WHERE"));

    // A field whose annex asks for word filters matches word beginnings.
    TdcQmClientes::Words = true;
    // Needs a new component, because the existing one defined its fields while the switch was off.
    auto *words = create<TdcQmClientes>();
    // Both components describe the table Clientes, so the old one has to go or the lookup by table
    // name could find its field without the word filter.
    qm->Sources().Clear();
    qm->Sources().Add(words);
    qm->Filters().GetItem(0)->Expression = "jo ga";
    EXPECT_TRUE(prepared().contains("([Clientes].[Nombre] LIKE 'jo% %ga%')"));
}

TEST_F(QueryMakerTextTest, RefusedFilterTextsNameTheField)
{
    qm->Sources().Add(clientes);
    struct Case {
        const char *field;
        const char *expression;
        const char *message;
    };
    // A message starts with "Filtro" and the field's display label, so Codigo is reported as
    // Código. The cases are a wildcard with no text, a text that is neither an enumeration entry
    // nor a number, an operator after the bar where a value is expected, and a field type filters
    // do not handle.
    const Case cases[] = {
        {"Nombre", "*", "Filtro Nombre cliente: Comodínes (*) colocados incorrectamente"},
        {"Tipo", "x", "Filtro Tipo cliente: [x] Valor Incorrecto"},
        {"Codigo", "A|=B", "Filtro Código: Caracter inválido en expresión de filtro: '='"},
        {"Hora", "10:00", "Filtro Hora: Filter Field type not supported"},
    };
    for (const Case &c : cases) {
        qm->Filters().Clear();
        qm->Filters().Add("Clientes", c.field)->Expression = c.expression;
        try {
            qm->Prepare();
            ADD_FAILURE() << c.expression;
        } catch (const EfwException &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
}

TEST_F(QueryMakerTextTest, ColumnFiltersAndCalculatedColumns)
{
    qm->Sources().Add(clientes);
    qm->CompanyFilter = false;
    // A calculated column is only on offer: it enters the statement when an item of Cols names it,
    // as "saldo" does below.
    TfwQueryCol *saldo
        = qm->CalculatedCols().AddExpression("Saldo", "(SELECT 1)", "Saldo vivo", FilterFieldType::Float, "0.00");
    // Lets the column be asked for as a field of Clientes; the lookup ignores case, and the alias
    // is written in the spelling declared here.
    saldo->TableName = "Clientes";
    // A field no source has is written as the calculated column of that name.
    qm->Cols().Add("Clientes", "saldo");
    qm->Cols().Add("Clientes", "Nombre");
    TfwQueryCol *total = qm->Cols().AddExpression("Total", "Clientes.A + Clientes.B");
    EXPECT_EQ(total->DisplayLabel(), "Total");
    // An expression has no source field to take a type from. With Float declared, ">5" is written
    // as a number and not as quoted text.
    total->DataType = FilterFieldType::Float;
    TfwQueryFilter *onExpression = qm->Filters().Add("", "Total");
    // Ties the filter to the expression. The condition repeats the expression itself, since SQL
    // does not let a WHERE use an alias of its own select list.
    onExpression->Column = total;
    onExpression->Expression = ">5";
    // A filter on a column the program declares is written; the column of a
    // table that is neither a source nor joined is left out of the result.
    TfwQueryFilter *onOtherTable = qm->Filters().Add("Otra Tabla", "Fecha");
    // The declared type is enough to write the date condition even though no source has the table.
    // The column itself stays out of both the select list and the grouping.
    onOtherTable->Column = qm->Cols().AddLabeled("Otra Tabla", "Fecha", FilterFieldType::DateTime, "Fecha alta");
    onOtherTable->Expression = "01-02-2024";
    // None of the columns is an aggregate, so the automatic grouping takes in the three that were
    // written. The doubled parentheses around SELECT 1 are those of the expression plus those the
    // maker puts around any expression.
    EXPECT_EQ(prepared(true),
        "SELECT\r\n    ((SELECT 1)) AS Saldo, [Clientes].[Nombre], (Clientes.A + Clientes.B) AS Total\r\n"
        "FROM\r\n    [Clientes]\r\n"
        "WHERE\r\n    (Clientes.A + Clientes.B > 5) AND\r\n"
        "    ([Otra Tabla].[Fecha] = CONVERT(DATETIME, '2024-02-01 00:00:00:00', 102))\r\n"
        "GROUP BY\r\n    (SELECT 1), [Clientes].[Nombre], Clientes.A + Clientes.B\r\n");

    onOtherTable->Expression = "ayer no";
    try {
        qm->Prepare();
        ADD_FAILURE();
    } catch (const EQueryMakerError &e) {
        // The message uses the label given to the column, "Fecha alta", and not its field name.
        EXPECT_EQ(e.message(), "Filtro Fecha alta: [ayer no] Periodo Incorrecto");
    }

    // The name serves as an alias without brackets and so must be a valid identifier. One with a
    // space, an empty one or one starting with a digit is refused when added, before a statement
    // is built.
    EXPECT_THROW(qm->Cols().AddExpression("Mal nombre", "1"), EComponentError);
    EXPECT_THROW(qm->Group().AddExpression("", "1"), EComponentError);
    try {
        qm->Cols().AddExpression("1x", "1");
    } catch (const EComponentError &e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("''1x'' no es un nombre de Componente válido"));
    }
}

TEST_F(QueryMakerTextTest, CollectionsAndClear)
{
    TfwQuerySource *s = qm->Sources().Add(clientes, "Cli");
    EXPECT_EQ(s->GetCaption(), "Cli");
    // Without a caption of its own, a source goes by its table name.
    EXPECT_EQ(qm->Sources().Add(pedidos)->GetCaption(), "Pedidos");
    EXPECT_EQ(qm->Sources().FindByTable("PEDIDOS")->DataComponent, pedidos);
    EXPECT_EQ(qm->Sources().FindByTable("Nada"), nullptr);
    try {
        // A missing component is an error for the sources, while AddDataComponents below returns
        // null and AssignKeyFields leaves its list as it was.
        qm->Sources().Add(nullptr);
        ADD_FAILURE();
    } catch (const EQueryMakerError &e) {
        EXPECT_EQ(e.message(), "TfwQuerySources: ADataComponent is nil in Add Method");
    }
    try {
        // Blanks alone count as an empty text.
        qm->Joins().AddSQLDirect("  ");
        ADD_FAILURE();
    } catch (const EQueryMakerError &e) {
        EXPECT_EQ(e.message(), "TfwQueryJoins- AddSQLDirect: sql is empty");
    }
    EXPECT_EQ(qm->Joins().AddDataComponents(clientes, nullptr, jtLeft), nullptr);

    qm->KeyCols().AssignKeyFields(lineas);
    ASSERT_EQ(qm->KeyCols().Count(), 2);
    EXPECT_EQ(qm->KeyCols().GetItem(1)->TableName, "Lineas Pedido");
    EXPECT_EQ(qm->KeyCols().GetItem(1)->FieldName, "Linea");
    qm->KeyCols().AssignKeyFields(nullptr);
    EXPECT_EQ(qm->KeyCols().Count(), 2);
    EXPECT_NE(qm->Cols().Add("Clientes", "Nombre"), nullptr);
    EXPECT_NE(qm->Cols().Find("clientes", "NOMBRE"), nullptr);
    EXPECT_EQ(qm->Cols().Find("Pedidos", "Nombre"), nullptr);
    // The default label is table and field together; the labels of the source fields come in only
    // through SetInheritFieldProperties.
    EXPECT_EQ(qm->Cols().GetItem(0)->DisplayLabel(), "Clientes.Nombre");

    qm->CalculatedCols().AddExpression("X", "1");
    qm->Group().Add("Clientes", "Nombre");
    qm->Order().Add("Clientes", "Nombre");
    qm->Filters().Add("Clientes", "Nombre");
    qm->Joins().Add("Clientes", "Codigo", "Pedidos", "Cliente", jtLeft);
    qm->Top = 5;
    qm->Distinct = true;
    qm->Having = "COUNT(*) > 1";
    qm->CompanyFilter = false;
    // Empties the collections and sets Top back to 0, but leaves Distinct, Having and
    // CompanyFilter as they were. Whoever reuses a maker for another statement has to reset those
    // three.
    qm->Clear();
    // Counts cannot be negative, so a sum of 0 means that each of the eight collections is empty.
    EXPECT_EQ(qm->Sources().Count() + qm->Cols().Count() + qm->KeyCols().Count() + qm->CalculatedCols().Count()
            + qm->Filters().Count() + qm->Group().Count() + qm->Order().Count() + qm->Joins().Count(),
        0);
    EXPECT_EQ(qm->Top, 0);
    EXPECT_TRUE(qm->Distinct);
    EXPECT_EQ(qm->Having, "COUNT(*) > 1");
    EXPECT_FALSE(qm->CompanyFilter);
}

TEST_F(QueryMakerTextTest, SourceFieldsAndFilterBindingGoByTable)
{
    qm->Sources().Add(clientes);
    qm->Sources().Add(pedidos);
    EXPECT_EQ(qm->FindSourceField("Clientes", "Nombre"), clientes->DataSet()->FindField("Nombre"));
    // Differs from Find on columns and filters, and from FindByTable, which ignore case.
    EXPECT_EQ(qm->FindSourceField("CLIENTES", "Nombre"), nullptr); // the table name compares exactly
    EXPECT_EQ(qm->FindSourceField("Clientes", "Nada"), nullptr);

    TfwQueryFilter *known = qm->Filters().Add("Pedidos", "Numero");
    TfwQueryFilter *noField = qm->Filters().Add("Clientes", "Nada");
    TfwQueryFilter *noTable = qm->Filters().Add("Paises", "Codigo");
    // Binding goes in two steps and raises no error. An unknown field still gets the component of
    // its table, and an unknown table leaves both pointers null.
    qm->Filters().BindFields(qm->Sources());
    EXPECT_EQ(known->DataComponent, pedidos);
    EXPECT_EQ(known->Field, pedidos->DataSet()->FindField("Numero"));
    EXPECT_EQ(noField->DataComponent, clientes);
    EXPECT_EQ(noField->Field, nullptr);
    EXPECT_EQ(noTable->DataComponent, nullptr);
    EXPECT_EQ(noTable->Field, nullptr);
}

TEST_F(QueryMakerTextTest, AssignCopiesTheCollectionsAndThePrefixLeadsTheStatement)
{
    fillCustomerExample(qm, clientes);
    qm->Joins().Add("Clientes", "Codigo", "Pedidos", "Cliente", jtLeft);
    qm->Cols().AddExpression("Dos", "1 + 1");
    TfwQueryFilter *onColumn = qm->Filters().Add("", "Dos");
    onColumn->Expression = ">1";
    // Points into this maker's own columns: after Codigo and Nombre, the expression is item 2.
    onColumn->Column = qm->Cols().GetItem(2);
    const QString design = prepared();
    ASSERT_EQ(design.count("1 + 1"), 2) << design.toStdString(); // in the columns and in the filter

    auto *run = new TfwQueryMaker(1, m_owner.get());
    // Put there to be replaced: after Assign the count is 2, so the copy does not add to what the
    // target held.
    run->Filters().Add("Pedidos", "Numero")->Expression = "1";
    run->Assign(*qm);
    run->PrepareQuery(false);
    EXPECT_EQ(run->SQLText(), design);
    ASSERT_EQ(run->Filters().Count(), 2);
    // The column pointer must lead to the copy at the same position. If it still led into qm's
    // columns, it would dangle once qm cleared them.
    EXPECT_EQ(run->Filters().GetItem(1)->Column, run->Cols().GetItem(2));
    // The copies are the run maker's own.
    run->Filters().GetItem(0)->Expression = "B*";
    EXPECT_EQ(qm->Filters().GetItem(0)->Expression, "A*");

    run->PrefixText = "SET DATEFIRST 1";
    run->PrepareQuery(false);
    // The prefix has 15 characters, the two line ends 4 and "SEL" 3, which makes 22. The empty
    // line sets the prefix apart from the statement.
    EXPECT_EQ(run->SQLText().left(22), "SET DATEFIRST 1\r\n\r\nSEL");
}

TEST_F(QueryMakerTextTest, SetUpFaults)
{
    try {
        qm->Prepare();
        ADD_FAILURE();
    } catch (const EQueryMakerError &e) {
        EXPECT_EQ(e.message(), "No Query Maker Table Sources defined");
    }
    try {
        qm->Requery();
        ADD_FAILURE();
    } catch (const EQueryMakerError &e) {
        EXPECT_EQ(e.message(), "TfwQueryMaker: Requery error Dataset is not active");
    }
    // The maker's own connection wins over the source's.
    TfwConnection other;
    // Set before the source is added; the source's m_conn must not replace it.
    qm->SetConnection(&other);
    qm->Sources().Add(clientes);
    qm->Prepare();
    EXPECT_EQ(qm->QueryData()->DBConnection(), &other);
}

TEST_F(QueryMakerTextTest, AMakerWithoutACompanySelectsInItsFirstSourcesCompany)
{
    // The session's company is 1; the data a maker works on may be company 2's.
    auto *ordersOfTwo = TfwDataComponent::Create<TdcQmPedidos>(m_owner.get(), "P2", m_conn.get(), {.Company = 2});
    auto *customersOfTwo = TfwDataComponent::Create<TdcQmClientes>(m_owner.get(), "C2", m_conn.get(), {.Company = 2});
    struct Case {
        const char *name;
        int given;
        TfwDataComponent *first;
        TfwDataComponent *second;
        int expected;
    };
    // A given company of 0 means none. In the last case the first source has no company of its
    // own, so the open company 1 counts, even though the second source works in company 2.
    const Case cases[] {
        {"given a company, it keeps it", 4, ordersOfTwo, clientes, 4},
        {"none given: the first source's", 0, ordersOfTwo, clientes, 2},
        {"none given, a source without a context: the open one", 0, pedidos, customersOfTwo, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new maker for each case, since the company is settled when the first source is added
        // and stays from then on.
        TfwQueryMaker maker(c.given);
        maker.Sources().Add(c.first);
        // A later source does not change it.
        maker.Sources().Add(c.second);
        // Already settled here, before anything is prepared.
        EXPECT_EQ(maker.CompanyNumber, c.expected);
        maker.Cols().Add("Pedidos", "Numero");
        maker.Prepare();
        EXPECT_TRUE(maker.SQLText().contains(QStringLiteral("([Pedidos].Empresa = %1)").arg(c.expected)))
            << maker.SQLText().toStdString();
    }
}

TEST_F(QueryMakerTextTest, ReadOnlyAndForwardOnlyComeBackToTheSavedTypes)
{
    // Kept for the comparison at the end: switching the two options off must restore whatever was
    // set before, not some fixed default.
    const auto cursor = qm->QueryData()->CursorType();
    const auto lock = qm->QueryData()->LockType();
    qm->SetForwardOnly(true);
    qm->SetReadOnly(true);
    EXPECT_EQ(qm->QueryData()->CursorType(), dataset::CursorType::ForwardOnly);
    EXPECT_EQ(qm->QueryData()->LockType(), dataset::LockType::ReadOnly);
    qm->SetForwardOnly(false);
    qm->SetReadOnly(false);
    EXPECT_EQ(qm->QueryData()->CursorType(), cursor);
    EXPECT_EQ(qm->QueryData()->LockType(), lock);
}

// ---- on the server -------------------------------------------------------

namespace {

// Runs the same kind of statements on real tables. The database is shared by the whole suite and
// filled once, so a test must leave the rows as it found them; several count the 5 customers.
class QueryMakerDbTest : public QueryMakerTextTest {
protected:
    static void SetUpTestSuite()
    {
        s_db = new test::TestDatabase("fwquerymaker");
        // Company 2 repeats customer C1, order 1 and product P1, so a missing company condition
        // brings in extra rows instead of passing unnoticed. The es_ci columns compare without
        // regard to case. The view takes the part of the indexed view in the join test, and the
        // one table name with a space has to be quoted.
        s_db->exec(
            "DROP TABLE IF EXISTS clientes, pedidos, \"lineas pedido\", productos, paises CASCADE;"
            "CREATE TABLE clientes (Empresa smallint NOT NULL, Codigo varchar(10) COLLATE es_ci NOT NULL,"
            " Nombre varchar(60) COLLATE es_ci, Pais varchar(3) COLLATE es_ci, Tipo smallint, Hora time,"
            " PRIMARY KEY (Empresa, Codigo));"
            "INSERT INTO clientes VALUES (1, 'C1', 'Álvarez', 'ES', 1, NULL), (1, 'C2', 'alba', 'PT', 2, NULL),"
            " (1, 'C3', 'Beltrán', 'ES', 0, NULL), (2, 'C1', 'Amaya', 'ES', 0, NULL), (1, 'C4', 'ALONSO', NULL, 0, "
            "NULL);"
            "CREATE TABLE pedidos (Empresa smallint NOT NULL, Numero int NOT NULL, Cliente varchar(10) COLLATE es_ci,"
            " Fecha timestamp, Total numeric(19,4), PRIMARY KEY (Empresa, Numero));"
            "INSERT INTO pedidos VALUES (1, 1, 'C1', '2024-01-05', 100.5), (1, 2, 'C2', '2024-02-01', 20),"
            " (2, 1, 'C1', '2024-01-06', 999), (1, 3, 'C1', '2024-03-01', 7.25);"
            "CREATE TABLE \"lineas pedido\" (Empresa smallint NOT NULL, Numero int NOT NULL, Linea int NOT NULL,"
            " Producto varchar(10) COLLATE es_ci, Cantidad float8, Importe numeric(19,4),"
            " PRIMARY KEY (Empresa, Numero, Linea));"
            "INSERT INTO \"lineas pedido\" VALUES (1, 1, 1, 'P1', 2, 50.25), (1, 1, 2, 'P2', 1, 50.25),"
            " (1, 2, 1, 'P1', 4, 20), (2, 1, 1, 'P1', 9, 999), (1, 3, 1, 'P2', 1, 7.25);"
            "CREATE TABLE productos (Empresa smallint NOT NULL, Codigo varchar(10) COLLATE es_ci NOT NULL,"
            " Descripcion varchar(40) COLLATE es_ci, PRIMARY KEY (Empresa, Codigo));"
            "INSERT INTO productos VALUES (1, 'P1', 'Tornillo'), (1, 'P2', 'Tuerca'), (2, 'P1', 'Otro');"
            "CREATE TABLE paises (Codigo varchar(3) COLLATE es_ci PRIMARY KEY, Nombre varchar(40) COLLATE es_ci);"
            "INSERT INTO paises VALUES ('ES', 'España'), ('PT', 'Portugal');"
            "CREATE VIEW ventascliente AS SELECT Empresa, Cliente, SUM(Total) AS Vendido, COUNT(*) AS Pedidos"
            " FROM pedidos GROUP BY Empresa, Cliente;");
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    void SetUp() override
    {
        // Has to come before the base SetUp, which creates the connection, so that the connection
        // opened below goes to the test database.
        test::PointSessionAt(*s_db);
        QueryMakerTextTest::SetUp();
        m_conn->Open();
        productos = create<TdcQmProductos>();
    }
    QStringList column(const char *field) const { return test::ColumnValues(qm->QueryData(), field); }
    // Reads through the test database's own connection, independently of the maker and the
    // program's connection, so it shows what is really stored.
    static int count(const char *sql)
    {
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(sql) && q.next()) << sql;
        return q.value(0).toInt();
    }

    TdcQmProductos *productos = nullptr;
    static test::TestDatabase *s_db;
};
test::TestDatabase *QueryMakerDbTest::s_db = nullptr;

} // namespace

TEST_F(QueryMakerDbTest, CustomerExampleRunsAndBindsItsColumns)
{
    fillCustomerExample(qm, clientes);
    qm->KeyCols().AssignKeyFields(clientes);
    qm->Prepare();
    ASSERT_EQ(qm->SQLText(), QString::fromUtf8(NineLines));
    qm->Open();
    // Case ignored, accents kept: "Álvarez" does not begin with A.
    EXPECT_EQ(column("Codigo"), (QStringList {"C2", "C4"}));
    ASSERT_NE(qm->Cols().GetItem(0)->Field(), nullptr);
    EXPECT_EQ(qm->Cols().GetItem(1)->Field()->FieldName().toLower(), "nombre");
    EXPECT_EQ(qm->Cols().GetItem(1)->Field()->DisplayLabel(), "Clientes.Nombre");
    // The key column is also a select column, so both share one result field and the key is not
    // selected twice.
    EXPECT_EQ(qm->KeyCols().GetItem(0)->Field(), qm->Cols().GetItem(0)->Field());
    EXPECT_EQ(qm->KeyCols().KeyFieldNames().toLower(), "codigo");
    qm->QueryData()->First();
    // A single column gives its plain value, several give a list, and an empty collection gives a
    // list holding one null value.
    EXPECT_EQ(qm->KeyCols().FieldValues(), QVariant("C2"));
    EXPECT_EQ(qm->Cols().FieldValues(), QVariant(QVariantList {"C2", "alba"}));
    EXPECT_EQ(TfwQueryCols().FieldValues(), QVariant(QVariantList {QVariant()}));

    // Labels and formats of the source fields, enumeration texts shown, and
    // those of a calculated column standing for a field.
    qm->Cols().Add("Clientes", "Tipo");
    qm->CalculatedCols()
        .AddExpression("Puntos", "Clientes.Tipo * 1.5", "Puntos cliente", FilterFieldType::Float, "0.00")
        ->TableName
        = "Clientes";
    qm->Cols().Add("Clientes", "Puntos");
    // The open result still has the old two columns; the ones just added get a field only after a
    // new prepare and open.
    qm->Prepare();
    qm->Open();
    // Takes effect on fields that are already bound: the label "Clientes.Nombre" seen above
    // becomes "Nombre cliente".
    qm->SetInheritFieldProperties(true);
    dataset::Field *tipo = qm->Cols().GetItem(2)->Field();
    ASSERT_NE(tipo, nullptr);
    EXPECT_EQ(qm->Cols().GetItem(1)->Field()->DisplayLabel(), "Nombre cliente");
    EXPECT_EQ(tipo->DisplayLabel(), "Tipo cliente");
    qm->QueryData()->First();
    // The first row is C2 with Tipo 2, the third entry of the enumeration. Text keeps the stored
    // number while DisplayText shows the entry.
    EXPECT_EQ(tipo->DisplayText(), "Moroso");
    EXPECT_EQ(tipo->Text(), "2");
    dataset::Field *puntos = qm->Cols().GetItem(3)->Field();
    ASSERT_NE(puntos, nullptr);
    EXPECT_EQ(puntos->DisplayLabel(), "Puntos cliente");
    EXPECT_EQ(puntos->DisplayFormat(), "0.00");
    // Tipo 2 times 1.5 is 3, shown with the two decimals of the declared format and the Spanish
    // decimal comma.
    EXPECT_EQ(puntos->DisplayText(), "3,00");
    qm->Requery();
    EXPECT_EQ(column("Codigo"), (QStringList {"C2", "C4"}));
}

TEST_F(QueryMakerDbTest, FiveJoinsWithADerivedTableAndAnIndexedView)
{
    qm->Sources().Add(lineas);
    qm->Sources().Add(pedidos);
    qm->Sources().Add(clientes);
    qm->Sources().Add(productos);
    qm->Sources().Add(paises);
    // A join made from two components comes without fields; both sides have to be filled in before
    // preparing.
    qm->Joins().AddDataComponents(lineas, pedidos, jtInner)->RightFields = "Numero";
    qm->Joins().GetItem(0)->LeftFields = "Numero";
    qm->Joins().Add("Pedidos", "Cliente", "Clientes", "Codigo", jtInner);
    qm->Joins().Add("Lineas Pedido", "Producto", "Productos", "Codigo", jtInner);
    qm->Joins().Add("Clientes", "Pais", "Paises", "Codigo", jtLeft);
    // The view is no source: the join names its company itself.
    qm->Joins().Add("Pedidos", "Empresa;Cliente", "VentasCliente", "Empresa;Cliente", jtLeft)->NoExpand = true;
    TfwQueryJoin *last = qm->Joins().Add("Clientes", "Codigo", "Ult", "Cliente", jtLeft);
    // The maker does not look into the subquery, so it names its company itself and keeps 1 even
    // when CompanyNumber changes later.
    last->SubQuery = "SELECT Cliente, MAX(Numero) AS UltimoNumero FROM Pedidos WHERE Empresa = 1 GROUP BY Cliente\r\n";
    qm->Cols().Add("Lineas Pedido", "Numero");
    qm->Cols().Add("Lineas Pedido", "Linea");
    qm->Cols().Add("Clientes", "Nombre");
    qm->Cols().Add("Productos", "Descripcion");
    qm->Cols().Add("Paises", "Nombre");
    qm->Cols().Add("VentasCliente", "Vendido");
    qm->Cols().Add("Ult", "UltimoNumero");
    qm->Cols().Add("Pedidos", "Total");
    // Only order 1 of company 1 falls in January; orders 2 and 3 are from February and March. Its
    // two lines are the two rows expected, the higher line first.
    qm->Filters().Add("Pedidos", "Fecha")->Expression = "01-01-2024..31-01-2024";
    qm->Order().Add("Lineas Pedido", "Linea", true);
    qm->SetInheritFieldProperties(true);
    qm->Prepare();
    const QString text = qm->SQLText();
    EXPECT_TRUE(text.contains("    INNER JOIN [Productos] ON ([Lineas Pedido].Empresa = [Productos].Empresa) AND\r\n"
                              "         ([Lineas Pedido].[Producto] = [Productos].[Codigo])\r\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("    LEFT JOIN [Paises] ON ([Clientes].[Pais] = [Paises].[Codigo])\r\n"))
        << text.toStdString();
    qm->Open();
    // Company 2's rows share numbers and codes with company 1's: the joins keep them out.
    EXPECT_EQ(column("Linea"), (QStringList {"2", "1"}));
    EXPECT_EQ(column("Descripcion"), (QStringList {"Tuerca", "Tornillo"}));
    // The view adds up both of C1's orders, 100.50 and 7.25, because the date filter applies to
    // the joined rows and not to what the view sums.
    EXPECT_EQ(column("Vendido"), (QStringList {"107,75", "107,75"}));
    EXPECT_EQ(column("UltimoNumero"), (QStringList {"3", "3"}));
    dataset::Field *total = qm->Cols().GetItem(7)->Field();
    EXPECT_EQ(total->DisplayLabel(), "Total pedido");
    EXPECT_EQ(total->DisplayFormat(), "#,##0.00");
    // The component gives this field no label, so the field name stands in for it.
    EXPECT_EQ(qm->Cols().GetItem(4)->Field()->DisplayLabel(), "Nombre");

    // Another company sees its own rows.
    qm->CompanyNumber = 2;
    qm->Prepare();
    qm->Open();
    // Company 2's order 1 is also from January, and its product P1 is "Otro". The subquery for
    // company 1 cannot remove the row, since it is attached by a left join.
    EXPECT_EQ(column("Descripcion"), (QStringList {"Otro"}));
}

TEST_F(QueryMakerDbTest, AnUnchangedStatementIsPreparedOnce)
{
    fillCustomerExample(qm, clientes);
    qm->Prepare();
    qm->Open();
    qm->Prepare();
    qm->Open();
    // The second round built the same text, so the data set kept its prepared statement.
    EXPECT_EQ(qm->QueryData()->prepareCount(), 1);
    qm->Unprepare();
    EXPECT_FALSE(qm->Prepared());
    qm->Prepare();
    qm->Open();
    // Unprepare drops the statement, so the same text has to be prepared again; a changed filter
    // then gives the third.
    EXPECT_EQ(qm->QueryData()->prepareCount(), 2);
    qm->Filters().GetItem(0)->Expression = "B*";
    qm->Prepare();
    qm->Open();
    EXPECT_EQ(qm->QueryData()->prepareCount(), 3);
    EXPECT_EQ(column("Nombre"), (QStringList {"Beltrán"}));
}

TEST_F(QueryMakerDbTest, RawFiltersTakeParameters)
{
    qm->Sources().Add(clientes);
    qm->Cols().Add("Clientes", "Nombre");
    TfwQueryFilter *f = qm->Filters().Add("Clientes", "Codigo");
    f->Raw = true;
    f->Expression = "= :Param_Codigo";
    qm->Prepare();
    ASSERT_NE(qm->ParamByName("Param_Codigo"), nullptr);
    // The parameter exists only once the statement is prepared, so its value is set between
    // Prepare and Open. The lower case value still finds C3 through the column's collation.
    qm->ParamByName("Param_Codigo")->setValue("c3");
    qm->Open();
    EXPECT_EQ(column("Nombre"), (QStringList {"Beltrán"}));
}

TEST_F(QueryMakerDbTest, HostileFilterTextsStayLiterals)
{
    qm->Sources().Add(clientes);
    qm->Cols().Add("Clientes", "Codigo");
    TfwQueryFilter *f = qm->Filters().Add("Clientes", "Nombre");
    // No customer has such a name, so zero rows show that the text was compared as a value. "%"
    // and "_lba" would find rows if they acted as LIKE wildcards; in a filter only the asterisk
    // does.
    for (const char *text :
        {"x' --", "a'/*", "' OR 1 --", "%", "_lba", "x'; DELETE FROM clientes; --", "' OR ''='", "alba';--", "alba]"}) {
        SCOPED_TRACE(text);
        f->Expression = text;
        qm->Prepare();
        qm->Open();
        EXPECT_EQ(qm->QueryData()->RecordCount(), 0);
    }
    // Refused where a value begins, or as a left-over operator; inside a value
    // they stay in its literal (above).
    for (const char *text : {";DELETE FROM clientes", "[Nombre]", "=alba", "alba' OR Nombre <> '"}) {
        SCOPED_TRACE(text);
        f->Expression = text;
        EXPECT_THROW(qm->Prepare(), EfwException);
    }
    // The same maker works again after the refusals, and the row found shows that the earlier
    // texts changed nothing.
    f->Expression = "alba";
    qm->Prepare();
    qm->Open();
    EXPECT_EQ(column("Codigo"), QStringList {"C2"});
}

// A view read back from storage (or imported) may name anything: only what
// the sources or the calculated columns offer reaches the statement, the rest
// stays in the collections unbound.
TEST_F(QueryMakerDbTest, StoredNamesTheSourcesDoNotOfferNeverReachTheStatement)
{
    const QString hostile = "1;UPDATE/**/clientes/**/SET/**/Nombre='X';SELECT/**/Clientes.Codigo";
    qm->Sources().Add(clientes);
    qm->CalculatedCols().AddExpression("Puntos", "Clientes.Tipo * 2");
    qm->Cols().Add("Clientes", "Codigo");
    qm->Cols().Add("", hostile);
    qm->Cols().Add("Clientes", hostile);
    qm->Cols().Add("Usuarios", "Password");
    // Without a table, but the exact name of a calculated column, so it is written.
    qm->Cols().Add("", "Puntos");
    qm->Cols().Add("clientes", "nombre");
    qm->Order().Add("", hostile);
    qm->Order().Add("Clientes", "Nombre] DESC; DROP TABLE clientes --");
    qm->Order().Add("Clientes", "Codigo", true);
    // Filters on unknown names are dropped in the same way, leaving the company condition alone in
    // the WHERE.
    qm->Filters().Add("", hostile)->Expression = "1";
    qm->Filters().Add("Usuarios", "Password")->Expression = "x*";
    qm->Prepare();
    EXPECT_EQ(qm->SQLText(),
        "SELECT\r\n"
        "    [Clientes].[Codigo], (Clientes.Tipo * 2) AS Puntos, [clientes].[nombre]\r\n"
        "FROM\r\n"
        "    [Clientes]\r\n"
        "WHERE\r\n"
        "    ([Clientes].Empresa = 1)\r\n"
        "ORDER BY\r\n"
        "    [Clientes].[Codigo] DESC\r\n");
    qm->Open();
    EXPECT_EQ(column("Codigo"), (QStringList {"C4", "C3", "C2", "C1"}));
    EXPECT_EQ(qm->QueryData()->Fields().size(), 3);
    // The three columns left out keep their places in the collection without a field, so binding
    // has to skip them: the result fields 0, 1 and 2 belong to columns 0, 4 and 5.
    for (int i : {1, 2, 3})
        EXPECT_EQ(qm->Cols().GetItem(i)->Field(), nullptr) << i;
    ASSERT_NE(qm->Cols().GetItem(4)->Field(), nullptr);
    EXPECT_EQ(qm->Cols().GetItem(5)->Field()->FieldName().toLower(), "nombre");
    EXPECT_EQ(count("SELECT count(*) FROM clientes WHERE Nombre = 'X'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM clientes"), 5);

    // Whatever the program writes itself goes on being one statement only.
    qm->Having = "1 = 1; DELETE FROM clientes";
    EXPECT_THROW(qm->Prepare(), EQueryMakerError);
    EXPECT_EQ(count("SELECT count(*) FROM clientes"), 5);
}

TEST_F(QueryMakerDbTest, ADataSetOpensOneStatementOnly)
{
    TfwQuery q;
    q.SetDBConnection(m_conn.get());
    // The last text has no semicolon between its two statements, so looking for a separator would
    // not be enough to tell them apart.
    for (const char *text : {"SELECT Codigo FROM clientes; UPDATE clientes SET Nombre = 'X'",
             "SELECT 1;UPDATE/**/clientes/**/SET/**/Nombre='X';SELECT/**/clientes.Codigo FROM clientes",
             "SELECT Codigo FROM clientes DELETE FROM clientes"}) {
        SCOPED_TRACE(text);
        q.SetSQLText(text);
        // The text is accepted when set and refused on opening, which leaves the data set closed.
        EXPECT_THROW(q.Open(), dataset::DatabaseError);
        EXPECT_FALSE(q.Active());
    }
    EXPECT_EQ(count("SELECT count(*) FROM clientes WHERE Nombre = 'X'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM clientes"), 5);
    // A closing semicolon with nothing after it still counts as one statement. Four of the five
    // customers belong to company 1.
    q.SetSQLText("SELECT Codigo FROM clientes WHERE Empresa = 1;");
    q.Open();
    EXPECT_EQ(q.RecordCount(), 4);
}

// A server, database or role may read a backslash as an escape; the
// program's connections set the standard reading, so a typed value with a
// backslash and a quote stays inside its literal.
TEST(StandardStrings, ABackslashInAValueStaysInItsLiteralWhereTheDatabaseSaysOtherwise)
{
    // A database of its own, because the setting changed below would reach the sessions of other
    // tests too.
    test::TestDatabase db(QStringLiteral("fwstrings"));
    // PostgreSQL applies a database setting to sessions that start later, so it must be stored
    // before the program's connection opens.
    db.exec("DROP TABLE IF EXISTS clientes CASCADE;"
            "CREATE TABLE clientes (Empresa smallint NOT NULL, Codigo varchar(10) COLLATE es_ci NOT NULL,"
            " Nombre varchar(60) COLLATE es_ci, Pais varchar(3) COLLATE es_ci, Tipo smallint, Hora time,"
            " PRIMARY KEY (Empresa, Codigo));"
            "INSERT INTO clientes VALUES (1, 'C1', 'Ana', 'ES', 0, NULL);"
            "ALTER DATABASE "
        + db.name() + " SET standard_conforming_strings = off");
    // Gives an empty text when the query fails, which matches neither value and so fails the
    // comparison.
    const auto setting = [](const QSqlDatabase &connection) {
        QSqlQuery q(connection);
        return q.exec("SHOW standard_conforming_strings") && q.next() ? q.value(0).toString() : QString();
    };
    // What every new session of this database starts with.
    QSqlQuery stored(db.connection());
    // Makes sure the setting is really stored as off. Otherwise the "on" checked below could
    // simply be the server's default.
    ASSERT_TRUE(stored.exec("SELECT array_to_string(s.setconfig, ',') FROM pg_db_role_setting s"
                            " JOIN pg_database d ON d.oid = s.setdatabase WHERE d.datname = current_database()")
        && stored.next());
    EXPECT_EQ(stored.value(0).toString(), "standard_conforming_strings=off");

    test::SessionGuard guard;
    test::PointSessionAt(db);
    CurrentCompany = 1;
    setFormatSettings(FormatSettings::spanish());
    TfwConnection conn;
    conn.Open();
    EXPECT_EQ(setting(conn.Database()), "on");
    // Declared after the connection and before the maker, so on leaving the test the maker goes
    // first, then the component and last the connection.
    QObject owner;
    auto *clientes = TfwDataComponent::Create<TdcQmClientes>(&owner, QString(), &conn, SessionContext());
    // Read with backslash escapes, its literal would end after "x'" and the
    // UPDATE would run.
    const QString value = "x\\'); UPDATE clientes SET Nombre=CHR(88); --";
    TfwQueryMaker qm(1);
    qm.Sources().Add(clientes);
    qm.Cols().Add("Clientes", "Codigo");
    // As a find window writes typed text into its condition.
    TfwQueryFilter *raw = qm.Filters().Add(QString(), QString());
    raw->Raw = true;
    raw->Expression = "Clientes.Nombre = " + sql::quotedString(value);
    qm.Prepare();
    qm.Open();
    // No customer has that name, and the stored name is still "Ana", so the whole text was read as
    // one value.
    EXPECT_EQ(qm.QueryData()->RecordCount(), 0);
    QSqlQuery check(db.connection());
    ASSERT_TRUE(check.exec("SELECT Nombre FROM clientes") && check.next());
    EXPECT_EQ(check.value(0).toString(), "Ana");
}

TEST_F(QueryMakerDbTest, ResultFieldsThatDoNotMatchTheColumnsAreRefused)
{
    qm->Sources().Add(clientes);
    qm->Cols().Add("Clientes", "Codigo");
    qm->Prepare();
    // Added after preparing: the statement selects one column while the collection now holds two.
    // Open pairs result fields with columns and refuses the mismatch, so a change to the columns
    // needs a new Prepare first.
    qm->Cols().Add("Clientes", "Nombre");
    try {
        qm->Open();
        ADD_FAILURE();
    } catch (const EQueryMakerError &e) {
        EXPECT_EQ(e.message(), "TfwQueryMaker: Error mapping Select Fields with Query Fields");
    }
}
