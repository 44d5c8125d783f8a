/*
 * Runs navigators, queries, commands and a stored procedure against real tables and checks the SQL
 * sent, the rows found and the state left behind. The suite set-up creates the tables once through
 * s_db, and all but one test work through m_conn. Since the tables are shared, a test that writes
 * to fx_lineas empties it again, and the row counts expected elsewhere depend on that. Traced
 * statements are read back from the shared fwTrace object.
 */
#include "framework/data/fwDBQuery.h"

#include <gtest/gtest.h>

#include "framework/data/fwDB.h"
#include "framework/data/fwDebug.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "platform/dataset/core/Field.h"
#include "platform/sql/SqlSession.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/FixtureTables.h"

using namespace talvo;

namespace {

class QueryTest : public test::DataConnectionTest<QueryTest> {
protected:
    // Company 2 has a code that sorts before those of company 1 and one that sorts after them, so
    // a navigator that lost its company condition would stop at A00 or Z99 instead of C01 or c03.
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("fwquery"),
            QStringLiteral("CREATE TABLE \"fx series\" (Serie varchar(3) COLLATE es_ci NOT NULL, Numero int NOT NULL,"
                           " PRIMARY KEY (Serie, Numero));"
                           "INSERT INTO \"fx series\" VALUES ('A', 1), ('A', 2), ('B', 1), ('b', 5);"));
        test::createCustomers(*s_db,
            {{1, QStringLiteral("C01"), QStringLiteral("Uno")}, {1, QStringLiteral("C02"), QStringLiteral("Dos")},
                {1, QStringLiteral("c03"), QStringLiteral("Tres")},
                {2, QStringLiteral("A00"), QStringLiteral("Otra empresa")},
                {2, QStringLiteral("Z99"), QStringLiteral("Otra empresa")}});
        test::createTextLines(*s_db);
    }
};

// Fields as a data component would hand them to its navigator.
struct KeyFields {
    // owned keeps the fields alive and list lends them out as raw pointers, so the struct has to
    // outlive the navigator calls that use it. The pointers stay good while owned grows, because
    // each field has its own heap block.
    std::vector<std::unique_ptr<dataset::Field>> owned;
    QList<dataset::Field *> list;
    KeyFields &add(const char *name, dataset::FieldType type)
    {
        owned.push_back(std::make_unique<dataset::Field>(type));
        owned.back()->setFieldName(QString::fromLatin1(name));
        list << owned.back().get();
        return *this;
    }
};

TEST_F(QueryTest, NavigatorWalksACompanyTable)
{
    KeyFields k;
    k.add("Codigo", dataset::FieldType::String);
    TfwSQLNavigator nav;
    nav.SetDBConnection(m_conn.get());
    nav.SetTableName(QStringLiteral("fx_clientes"));
    nav.SetPerCompany(true);
    // A per-company table is searched only in a company given to it.
    EXPECT_THROW(nav.First(k.list, QVariant(), QVariant()), dataset::DatabaseError);
    // The lambda reads this variable by reference, so setting it to 2 further down reaches the
    // navigator without another SetCompany.
    int company = 1;
    nav.SetCompany([&company] { return company; });

    ASSERT_TRUE(nav.First(k.list, QVariant(), QVariant()));
    EXPECT_EQ(nav.Query()->SQL().join(u'\n'),
        QStringLiteral("Select Top 1 Codigo\n   From [fx_clientes]\n   Where  Empresa = 1\n   Order By Codigo ASC"));
    EXPECT_EQ(nav.KeyValues(), QVariant(QStringLiteral("C01")));

    ASSERT_TRUE(nav.Next(k.list, nav.KeyValues(), QStringLiteral(">")));
    EXPECT_EQ(nav.Query()->SQL().join(u'\n'),
        QStringLiteral("Select Top 1 Codigo\n   From [fx_clientes]\n   Where Codigo > :@Codigo AND  Empresa = 1\n"
                       "   Order By Codigo ASC"));
    EXPECT_EQ(nav.KeyValues(), QVariant(QStringLiteral("C02")));
    // Text keys compare without regard to case, as the server's collation does.
    ASSERT_TRUE(nav.Next(k.list, nav.KeyValues(), QStringLiteral(">")));
    EXPECT_EQ(nav.KeyValues(), QVariant(QStringLiteral("c03")));

    // Past the last row: false, and the last key found stays.
    EXPECT_FALSE(nav.Next(k.list, nav.KeyValues(), QStringLiteral(">")));
    EXPECT_EQ(nav.KeyValues(), QVariant(QStringLiteral("c03")));

    // Starts from c03, which the failed Next left in place, and so finds C02.
    ASSERT_TRUE(nav.Prior(k.list, nav.KeyValues(), QStringLiteral("<")));
    EXPECT_EQ(nav.KeyValues(), QVariant(QStringLiteral("C02")));
    ASSERT_TRUE(nav.Last(k.list, QVariant(), QVariant()));
    EXPECT_EQ(nav.KeyValues(), QVariant(QStringLiteral("c03")));

    // Another company: a new statement, its own rows.
    company = 2;
    ASSERT_TRUE(nav.Last(k.list, QVariant(), QVariant()));
    EXPECT_EQ(nav.KeyValues(), QVariant(QStringLiteral("Z99")));
    EXPECT_TRUE(nav.Query()->SQL().join(u'\n').contains(QStringLiteral("Where  Empresa = 2")));
}

TEST_F(QueryTest, NavigatorOnACompoundKeyWithABlankInTheTableName)
{
    KeyFields k;
    k.add("Serie", dataset::FieldType::String).add("Numero", dataset::FieldType::Integer);
    TfwSQLNavigator nav;
    nav.SetDBConnection(m_conn.get());
    nav.SetTableName(QStringLiteral("fx series"));
    nav.SetPerCompany(false);

    ASSERT_TRUE(nav.First(k.list, QVariant(), QVariant()));
    EXPECT_EQ(nav.Query()->SQL().join(u'\n'),
        QStringLiteral("Select Top 1 Serie, Numero\n   From [fx series]\n   Order By Serie ASC, Numero ASC"));
    // A key of several fields comes back as a list in field order, while a single field gives its
    // bare value.
    EXPECT_EQ(nav.KeyValues(), QVariant(QVariantList {QStringLiteral("A"), 1}));

    const QVariant gt = QVariantList {QStringLiteral(">"), QStringLiteral(">")};
    // Each column is compared on its own and both conditions must hold. From A, 0 the rows of A
    // fail Serie > A, so the search lands on B, 1 and not on A, 1.
    ASSERT_TRUE(nav.Next(k.list, QVariantList {QStringLiteral("A"), 0}, gt));
    EXPECT_EQ(nav.Query()->SQL().join(u'\n'),
        QStringLiteral("Select Top 1 Serie, Numero\n   From [fx series]\n"
                       "   Where Serie > :@Serie AND Numero > :@Numero\n   Order By Serie ASC, Numero ASC"));
    EXPECT_EQ(nav.KeyValues(), QVariant(QVariantList {QStringLiteral("B"), 1}));

    ASSERT_TRUE(nav.Last(k.list, QVariant(), QVariant()));
    const QVariant last = nav.KeyValues();
    // Both columns sort downwards. The collation treats b and B as one series, so Numero decides
    // between them and 5 wins over 1.
    EXPECT_EQ(last.toList().value(1).toInt(), 5);
    EXPECT_FALSE(nav.Next(k.list, last, gt));
    EXPECT_EQ(nav.KeyValues(), last);

    const QVariant lt = QVariantList {QStringLiteral("<"), QStringLiteral("<")};
    // Serie below B leaves the two A rows, both with Numero below 5, and the descending order
    // picks 2.
    ASSERT_TRUE(nav.Prior(k.list, QVariantList {QStringLiteral("B"), 5}, lt));
    EXPECT_EQ(nav.KeyValues(), QVariant(QVariantList {QStringLiteral("A"), 2}));

    // Wrong numbers of values and operators.
    EXPECT_THROW(nav.Next(k.list, QVariantList {QStringLiteral("A"), 1}, QStringLiteral(">")), EfwException);
}

TEST_F(QueryTest, ExecSQLCountsRows)
{
    TfwQuery q;
    q.SetDBConnection(m_conn.get());
    // The table has to be empty before this insert, since the closing DELETE expects to remove
    // just these 3 rows.
    q.SQL() << QStringLiteral("INSERT INTO fx_lineas (id, txt) VALUES (1, 'a'), (2, 'b'), (3, 'c')");
    EXPECT_EQ(q.ExecSQL(), 3);
    q.SetSQLText(QStringLiteral("UPDATE fx_lineas SET txt = :@txt WHERE id >= :@id"));
    q.ParamByName(QStringLiteral("@txt"))->setValue(QStringLiteral("x"));
    q.ParamByName(QStringLiteral("@id"))->setValue(2);
    EXPECT_EQ(q.ExecSQL(), 2);
    EXPECT_EQ(q.RowsAffected(), 2);
    q.SetSQLText(QStringLiteral("DELETE FROM fx_lineas WHERE id > 100"));
    EXPECT_EQ(q.ExecSQL(), 0);
    q.SetSQLText(QStringLiteral("DELETE FROM fx_lineas"));
    EXPECT_EQ(q.ExecSQL(), 3);
}

TEST_F(QueryTest, ChangingTheTextClosesTheQuery)
{
    TfwQuery q;
    q.SetDBConnection(m_conn.get());
    q.SetSQLText(QStringLiteral("SELECT Codigo FROM fx_clientes WHERE Empresa = 1 ORDER BY Codigo"));
    int hooks = 0;
    q.SetAfterOpenCursor([&](TfwQuery &sender) {
        EXPECT_EQ(&sender, &q);
        ++hooks;
    });
    q.Open();
    EXPECT_EQ(q.RecordCount(), 3);
    EXPECT_EQ(hooks, 1);
    // Even the same text, set again, closes the query: the setter does not skip equal text.
    q.SetSQLText(q.SQL().join(u'\n'));
    EXPECT_FALSE(q.Active());
    q.Open();
    // SQL returns the live list, so a line appended to it counts as a change of text and closes
    // the query too.
    q.SQL() << QStringLiteral("");
    EXPECT_FALSE(q.Active());
}

TEST_F(QueryTest, MonitorRecordsTextTimeAndSeparator)
{
    TfwQuery q;
    q.SetDBConnection(m_conn.get());
    q.SetSQLText(QStringLiteral("SELECT Top 1 Codigo FROM fx_clientes ORDER BY Codigo"));
    q.Open();
    q.Close();
    EXPECT_TRUE(fwTrace()->Lines().isEmpty());

    fwTrace()->SetActive(true);
    q.Open();
    q.Close();
    q.SetSQLText(QStringLiteral("DELETE FROM fx_lineas WHERE id < 0"));
    q.ExecSQL();
    // Seven lines make two runs: the SELECT gives its text, the translated text, the time and the
    // separator, and the DELETE, which needs no translation, gives three.
    const QStringList lines = fwTrace()->Lines();
    // The text the server ran follows the program's own only where they differ.
    ASSERT_EQ(lines.size(), 7) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("SELECT Top 1 Codigo FROM fx_clientes ORDER BY Codigo"));
    EXPECT_TRUE(lines[1].startsWith(TfwTraceStatement::translatedPrefix())) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("LIMIT")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(" ms")));
    EXPECT_EQ(lines[3], QStringLiteral("----------------------"));
    EXPECT_EQ(lines[4], QStringLiteral("DELETE FROM fx_lineas WHERE id < 0"));
    EXPECT_TRUE(lines[5].endsWith(QStringLiteral(" ms")));
    EXPECT_EQ(lines[6], QStringLiteral("----------------------"));

    // An open that only learns the columns is marked.
    fwTrace()->SetActive(false);
    fwTrace()->SetActive(true);
    q.SetSQLText(QStringLiteral("SELECT Codigo FROM fx_clientes"));
    q.OpenFieldInfoOnly();
    EXPECT_EQ(fwTrace()->Lines().value(0), QStringLiteral("[InfoQuery]: SELECT Codigo FROM fx_clientes"));
    EXPECT_EQ(fwTrace()->Lines().value(2), QStringLiteral("----------------------"));
}

TEST_F(QueryTest, TableQueryKeys)
{
    TfwTableQuery q;
    q.SetDBConnection(m_conn.get());
    q.SetSQLText(QStringLiteral("SELECT Serie, Numero FROM [fx series] ORDER BY Serie, Numero"));
    q.Open();
    // Names are separated by semicolons and looked up as they are set, so an unknown one throws
    // here and not when the values are read.
    q.SetPrimaryKeyFields(QStringLiteral("Serie;Numero"));
    EXPECT_EQ(q.KeyFields().size(), 2);
    EXPECT_EQ(q.GetKeyValues(), QVariant(QVariantList {QStringLiteral("A"), 1}));
    q.SetPrimaryKeyFields(QStringLiteral("Numero"));
    EXPECT_EQ(q.GetKeyValues(), QVariant(1));
    q.SetPrimaryKeyFields(QStringLiteral("  "));
    EXPECT_TRUE(q.KeyFields().isEmpty());
    // Without key fields the result is still a list, holding one null value, so a caller cannot
    // test for an empty list.
    EXPECT_EQ(q.GetKeyValues(), QVariant(QVariantList {QVariant()}));
    try {
        q.SetPrimaryKeyFields(QStringLiteral("Serie;Nada"));
        FAIL();
    } catch (const dataset::DatabaseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("PrimaryKeyField Nada not Found."));
    }
}

TEST_F(QueryTest, DataQueryForwardsEveryEventWithItsNumber)
{
    m_conn->ADOConnection().execute(QStringLiteral("DELETE FROM fx_lineas"));
    TfwDataQuery q;
    q.SetDBConnection(m_conn.get());
    q.SetSQLText(QStringLiteral("SELECT id, txt FROM fx_lineas ORDER BY id"));
    QList<int> numbers;
    QStringList order;
    q.SetAllEventHandlers([&](quint8 n) {
        numbers << n;
        order << QStringLiteral("slot");
    });
    q.setEvent(dataset::DataSetEvent::BeforePost, [&](dataset::DataSet &) { order << QStringLiteral("public"); });
    q.Open();
    // Opening an empty result raises 14 and then 15, and nothing else.
    EXPECT_EQ(numbers, (QList<int> {14, 15}));
    numbers.clear();
    order.clear();
    q.Append();
    q.FieldByName(QStringLiteral("id"))->setValue(7);
    q.FieldByName(QStringLiteral("txt"))->setValue(QStringLiteral("siete"));
    q.Post();
    // Append starts with 2 and 12. For 11, 6 and 7 only presence is checked, so other events may
    // come between.
    EXPECT_EQ(numbers.mid(0, 2), (QList<int> {2, 12}));
    EXPECT_TRUE(numbers.contains(11));
    EXPECT_TRUE(numbers.contains(6));
    EXPECT_TRUE(numbers.contains(7));
    // The public event property runs before the slot of the same event.
    const qsizetype pub = order.indexOf(QStringLiteral("public"));
    ASSERT_GE(pub, 0);
    // numbers has entries for slots only, while order also has the one public entry. If that sits
    // at position 3, three slots ran before it and the next one is numbers[3], which has to be 6,
    // the slot for BeforePost.
    EXPECT_EQ(numbers.indexOf(6), pub);
    // Read past the data query, straight from the table, to prove that Post wrote the row to the
    // database.
    EXPECT_EQ(m_conn->ADOConnection().scalar(QStringLiteral("SELECT txt FROM fx_lineas WHERE id = 7")).toString(),
        QStringLiteral("siete"));
    m_conn->ADOConnection().execute(QStringLiteral("DELETE FROM fx_lineas"));
}

TEST_F(QueryTest, AQueryOutlivesItsConnection)
{
    // Owned by the test and not taken from the fixture, because it is destroyed while the query is
    // still open.
    auto conn = std::make_unique<TfwConnection>();
    conn->Open();
    TfwQuery q;
    q.SetDBConnection(conn.get());
    q.SetSQLText(QStringLiteral("SELECT Codigo FROM fx_clientes WHERE Empresa = :@e ORDER BY Codigo"));
    q.ParamByName(QStringLiteral("@e"))->setValue(2);
    q.Open();
    conn.reset();
    // The rows fetched stay browsable; a new run has no connection.
    EXPECT_EQ(q.DBConnection(), nullptr);
    q.Last();
    EXPECT_EQ(q.FieldByName(QStringLiteral("Codigo"))->AsString(), QStringLiteral("Z99"));
    // Closing gives up the rows fetched, so opening again has to run the statement, and that
    // throws without a connection.
    q.Close();
    EXPECT_THROW(q.Open(), dataset::DatabaseError);
}

TEST_F(QueryTest, CommandAndStoredProcedure)
{
    s_db->exec(QStringLiteral("CREATE OR REPLACE FUNCTION fx_suma(a int, b int) RETURNS int LANGUAGE sql AS "
                              "$$ SELECT a + b $$"));
    TfwDBCommand cmd;
    cmd.SetDBConnection(m_conn.get());
    cmd.SetCommandText(QStringLiteral("INSERT INTO fx_lineas (id, txt) VALUES (:@id, 'cmd')"));
    cmd.Execute({{QStringLiteral("@id"), 50}});
    EXPECT_EQ(cmd.RowsAffected(), 1);
    EXPECT_EQ(m_conn->ADOConnection().scalar(QStringLiteral("SELECT txt FROM fx_lineas WHERE id = 50")).toString(),
        QStringLiteral("cmd"));
    m_conn->ADOConnection().execute(QStringLiteral("DELETE FROM fx_lineas"));

    // A command's own time-out holds while it runs, and only then.
    s_db->exec(QStringLiteral("CREATE OR REPLACE FUNCTION fx_timeout() RETURNS text LANGUAGE sql AS "
                              "$$ SELECT current_setting('statement_timeout') $$"));
    const QString before = m_conn->ADOConnection().scalar(QStringLiteral("SELECT fx_timeout()")).toString();
    // The time-out is in seconds. The server reports a duration in the largest unit that divides
    // it exactly: 4000 is not a whole number of minutes, so it reads back as 4000s, where 3600
    // would read 1h.
    cmd.SetCommandTimeout(4000);
    // The inserted text is the setting seen by the command itself, which shows that the time-out
    // was in force during the run.
    cmd.SetCommandText(QStringLiteral("INSERT INTO fx_lineas (id, txt) VALUES (51, fx_timeout())"));
    cmd.Execute();
    EXPECT_EQ(m_conn->ADOConnection().scalar(QStringLiteral("SELECT txt FROM fx_lineas WHERE id = 51")).toString(),
        QStringLiteral("4000s"));
    EXPECT_EQ(m_conn->ADOConnection().scalar(QStringLiteral("SELECT fx_timeout()")).toString(), before);
    // Row 51 is there already, so this run fails, and the earlier time-out has to come back on the
    // error path as well.
    cmd.SetCommandText(QStringLiteral("INSERT INTO fx_lineas (id, txt) VALUES (51, 'twice')"));
    EXPECT_THROW(cmd.Execute(), std::exception);
    EXPECT_EQ(m_conn->ADOConnection().scalar(QStringLiteral("SELECT fx_timeout()")).toString(), before);
    m_conn->ADOConnection().execute(QStringLiteral("DELETE FROM fx_lineas"));

    TfwDBStoredProc sp;
    sp.SetDBConnection(m_conn.get());
    sp.SetProcedureName(QStringLiteral("fx_suma"));
    // The two values reach a and b, and the function's result, 2 + 40 = 42, is what ExecProc
    // returns.
    sp.Parameters() << TfwProcParameter {QStringLiteral("@a"), 2} << TfwProcParameter {QStringLiteral("@b"), 40};
    EXPECT_EQ(sp.ExecProc(), QVariant(42));
}

} // namespace
