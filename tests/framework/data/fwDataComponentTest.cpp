/*
 * Runs data components against a small database and checks the SQL they build, the rows they leave
 * open and the errors they raise. The suite creates its tables once, with customers and orders for
 * companies 1 and 2 and a country table that has no company column, so the tests share these rows
 * and put back or cancel what they change. A select rewrites the component's query and opens it;
 * the tests then compare the exact text, line breaks and double spaces included, and read the
 * columns from the data set. The company in that text comes from the session's CurrentCompany or
 * from the context handed to Create.
 */
#include "framework/data/fwDataComponent.h"

#include <gtest/gtest.h>

#include "framework/data/dmEmpresa.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDebug.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "platform/sql/SqlSession.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/FixtureTables.h"
#include "tests/support/data/FixtureComponents.h"

using namespace talvo;

namespace {

class TdcFxPaises : public TfwDataComponent {
    Q_OBJECT
public:
    using TfwDataComponent::TfwDataComponent;

protected:
    void GetParams(TfwDCParams &p) override
    {
        // The dot and the space are deliberate: the select must bracket the whole name as
        // [fx.paises x], and the data set's default name must turn both characters into
        // underscores.
        p.TableName = "fx.paises x";
        p.PrimaryKeyFields = "Codigo";
        // Without a company the select carries no "Empresa = n" condition, even when the session
        // has a current company.
        p.PerCompany = false;
        Customizable = false;
    }
    void DefineFields() override
    {
        AddStringField("Codigo");
        AddStringField("Nombre");
    }
};

// Declares what the test asks for, to reach the construction errors.
class TdcFxBad : public TfwDataComponent {
    Q_OBJECT
public:
    using TfwDataComponent::TfwDataComponent;
    // Static because GetParams runs while Create is still building the component, before the
    // caller has an object to configure. Set it before each Create.
    static inline TfwDCParams next;

protected:
    void GetParams(TfwDCParams &p) override
    {
        p = next;
        Customizable = false;
    }
    // Codigo is the one declared field, so a key that names another field, such as Falta, cannot
    // be resolved.
    void DefineFields() override { AddStringField("Codigo"); }
};

class DataComponentTest : public test::DataConnectionTest<DataComponentTest> {
protected:
    static void SetUpTestSuite()
    {
        // The key's collation matters to the lookups: SelectByPK("pt") has to find the stored
        // 'PT'.
        OpenDatabase("fwdatacomponent",
            "CREATE TABLE \"fx.paises x\" (Codigo varchar(3) COLLATE es_ci PRIMARY KEY,"
            " Nombre varchar(40) COLLATE es_ci);"
            "INSERT INTO \"fx.paises x\" VALUES ('ES', 'España'), ('PT', 'Portugal');");
        // C01 exists in both companies under different names, so a select that lost its company
        // condition would show the wrong name or an extra row. C02 belongs to company 1 alone,
        // which makes it the key that company 2 must not find.
        test::createCustomers(*s_db, {{1, "C01", "Uno"}, {1, "C02", "Dos"}, {2, "C01", "Otra"}});
        test::createOrders(*s_db, {{1, 10, "C01"}, {1, 11, "C02"}, {2, 10, "C01"}},
            {{1, 10, 1, "a"}, {1, 10, 2, "b"}, {1, 11, 1, "c"}});
    }
    static QStringList column(TfwDataComponent *dc, const char *field)
    {
        return test::ColumnValues(dc->DataSet(), field);
    }
};

} // namespace

TEST_F(DataComponentTest, CompanyTablesSeeOnlyTheirCompany)
{
    auto *cl = create<TdcFxClientes>();
    auto *pa = create<TdcFxPaises>();
    ASSERT_TRUE(cl->SelectAll("Codigo"));
    EXPECT_EQ(column(cl, "Nombre"), (QStringList {"Uno", "Dos"}));
    EXPECT_EQ(cl->Query()->SQL().Text(), "Select *\n   From [fx_clientes]\n   Where Empresa = 1\n   Order By Codigo");
    ASSERT_TRUE(pa->SelectAll("Codigo"));
    EXPECT_EQ(column(pa, "Codigo"), (QStringList {"ES", "PT"}));
    EXPECT_EQ(pa->Query()->SQL().Text(), "Select *\n   From [fx.paises x]\n   Order By Codigo");

    // Another company's component on the same connection.
    cl = TfwDataComponent::Create<TdcFxClientes>(m_owner.get(), QString(), m_conn.get(), {.Company = 2});
    ASSERT_TRUE(cl->SelectByPK("C01"));
    EXPECT_EQ(column(cl, "Nombre"), QStringList {"Otra"});
    // The company is written into the text as a number while the key travels as the parameter
    // :@Codigo. Two keys of one company therefore give the same text, which is what lets a
    // prepared statement be used again.
    EXPECT_EQ(
        cl->Query()->SQL().Text(), "Select *\n   From [fx_clientes]\n   Where  Empresa = 2 AND Codigo = :@Codigo");
    // C02 is a row of company 1, so the component of company 2 reports no row.
    EXPECT_FALSE(cl->SelectByPK("C02"));
    ASSERT_TRUE(pa->SelectByPK("pt"));
    EXPECT_EQ(pa->Query()->SQL().Text(), "Select *\n   From [fx.paises x]\n   Where Codigo = :@Codigo");
    // An explicit company is written also for tables without one.
    EXPECT_TRUE(cl->SelectByPKInCompany(1, "C02"));
}

TEST_F(DataComponentTest, FieldsStartWithTheHiddenCompanyAndTakeTheColumnSize)
{
    auto *cl = create<TdcFxClientes>();
    QStringList names;
    for (const dataset::Field *f : cl->DataSet()->Fields())
        names << f->FieldName();
    // Empresa stands first, ahead of the component's other fields, so code that walks the fields
    // by position meets the company before the key.
    EXPECT_EQ(names, (QStringList {"Empresa", "Codigo", "Nombre"}));
    ASSERT_NE(cl->GetCompanyField(), nullptr);
    EXPECT_FALSE(cl->GetCompanyField()->Visible());
    EXPECT_EQ(cl->GetCompanyField()->GetAnnex()->EditRestriction, TfwEditRestriction::Never);
    // The default name is "dc" plus the table name, with characters that do not fit a name
    // replaced: "fx.paises x" gives dcfx_paises_x. A name passed to Create is used as it is.
    EXPECT_EQ(cl->DataSet()->Name(), "dcfx_clientes");
    EXPECT_EQ(create<TdcFxPaises>()->DataSet()->Name(), "dcfx_paises_x");
    EXPECT_EQ(create<TdcFxPaises>("Propio")->DataSet()->Name(), "Propio");
    // Fields belong to the component's owner.
    EXPECT_EQ(cl->Codigo->parent(), m_owner.get());

    // The sizes are read after a select, once the query has been opened on the real columns.
    cl->SelectByPK("C01");
    EXPECT_EQ(cl->Codigo->Size(), 10);
    EXPECT_EQ(cl->Nombre->Size(), 200);
    // Size and display width are separate values: Nombre has size 200 but display width 150.
    EXPECT_EQ(cl->Nombre->DisplayWidth(), 150);
}

TEST_F(DataComponentTest, NewRowsGetTheCurrentCompany)
{
    // Set before the component is created; with no company in a context, the new row takes the
    // session's 2.
    CurrentCompany = 2;
    auto *cl = create<TdcFxClientes>();
    cl->OpenAndAppend();
    EXPECT_EQ(cl->GetCompanyField()->AsInteger(), 2);
    EXPECT_TRUE(cl->IsEmpty() || cl->State() == dataset::DataSetState::Insert);
    // The row is dropped, not posted, because the later tests count on the suite's shared rows.
    cl->Cancel();
}

// A component made with a context works for its company whatever the
// session's: selects, the navigator and new rows.
TEST_F(DataComponentTest, ContextCompanyScopesSelectsNavigationAndNewRows)
{
    auto *cl = TfwDataComponent::Create<TdcFxClientes>(m_owner.get(), QString(), m_conn.get(), {.Company = 2});
    // The session has to be on company 1 here, or the checks below would pass without the context
    // playing any part.
    ASSERT_EQ(int(CurrentCompany), 1);
    EXPECT_EQ(cl->Company(), 2);
    ASSERT_TRUE(cl->SelectAll("Codigo"));
    EXPECT_EQ(column(cl, "Nombre"), QStringList {"Otra"});
    EXPECT_FALSE(cl->SelectByPK("C02"));
    // The arguments after the field are the row limit (0 for none), the order, the value and the
    // operator.
    ASSERT_TRUE(cl->SelectWhere("Codigo", 0, QString(), "C01", "="));
    EXPECT_EQ(column(cl, "Nombre"), QStringList {"Otra"});

    TfwSQLNavigator *nav = cl->GetNavigator();
    // Null key values ask for the first row of all. For company 2 that is its single customer,
    // C01.
    ASSERT_TRUE(nav->First(cl->GetKeyFieldList(), QVariant(), QVariant()));
    EXPECT_TRUE(nav->Query()->SQL().join(u'\n').contains("Empresa = 2"));
    EXPECT_EQ(nav->KeyValues(), QVariant("C01"));

    // The session moving on changes nothing for it.
    CurrentCompany = 3;
    cl->OpenAndAppend();
    EXPECT_EQ(cl->GetCompanyField()->AsInteger(), 2);
    cl->Cancel();
    EXPECT_EQ(cl->Context().Company, 2);
}

TEST_F(DataComponentTest, SameSelectTextKeepsThePreparedStatement)
{
    auto *cl = create<TdcFxClientes>();
    // The monitor must be on before the first select, because the number of its lines is later
    // used to show that a statement ran again.
    fwTrace()->SetActive(true);
    ASSERT_TRUE(cl->SelectByPK("C01"));
    const QString text = cl->Query()->SQL().Text();
    ASSERT_TRUE(cl->Query()->Prepared());
    const int linesAfterFirst = int(fwTrace()->Lines().size());
    // The counter is compared, not the Prepared flag alone, since a statement prepared a second
    // time would also report itself as prepared.
    const int prepares = cl->Query()->prepareCount();
    ASSERT_TRUE(cl->SelectByPK("C02"));
    EXPECT_EQ(cl->Query()->prepareCount(), prepares);
    EXPECT_EQ(cl->Nombre->AsString(), "Dos");
    EXPECT_EQ(cl->Query()->SQL().Text(), text);
    EXPECT_TRUE(cl->Query()->Prepared());
    // The second select only re-ran the statement: the monitor shows it again.
    EXPECT_GT(fwTrace()->Lines().size(), linesAfterFirst);
    // A condition on the key field alone builds the same text as SelectByPK, so this call also
    // runs on the statement already prepared.
    EXPECT_TRUE(cl->SelectWhere(QStringList {"Codigo"}, 0, "", QVariantList {"C01"}, "="));
    EXPECT_EQ(cl->Nombre->AsString(), "Uno");
    EXPECT_EQ(cl->Query()->prepareCount(), prepares);
    // Another text is a new statement.
    EXPECT_TRUE(cl->SelectWhere("Nombre", 1, "Codigo", "dos", "="));
    EXPECT_EQ(cl->Query()->SQL().Text(),
        "Select Top 1 *\n   From [fx_clientes]\n   Where  Empresa = 1 AND Nombre = :@Nombre\n   Order By Codigo");
    EXPECT_GT(cl->Query()->prepareCount(), prepares);
}

// Letting the row go by its blank key leaves the select on no row, even when
// run again, and the next key select reads the row as it is then.
TEST_F(DataComponentTest, TheBlankKeyLetsTheRowGoAndTheNextSelectReadsItAfresh)
{
    auto *cl = create<TdcFxClientes>();
    ASSERT_TRUE(cl->SelectByPK("C01"));
    cl->SelectBlankKey(QString());
    EXPECT_TRUE(cl->Active());
    EXPECT_TRUE(cl->IsEmpty());
    cl->Refresh();
    EXPECT_TRUE(cl->IsEmpty()) << "run again, the select still names no row";
    // Written through the suite's own database object, not the component, so the component can
    // only learn the new name by querying again.
    s_db->exec("UPDATE fx_clientes SET Nombre = 'Uno bis' WHERE Empresa = 1 AND Codigo = 'C01'");
    ASSERT_TRUE(cl->SelectByPK("C01"));
    EXPECT_EQ(cl->Nombre->AsString(), "Uno bis");
    s_db->exec("UPDATE fx_clientes SET Nombre = 'Uno' WHERE Empresa = 1 AND Codigo = 'C01'");
    // Another select open: the blank key is selected.
    ASSERT_TRUE(cl->SelectAll("Codigo"));
    // Here the open select is the one over all rows, so the query's text has to change to the key
    // select before it can name no row.
    cl->SelectBlankKey(QString());
    EXPECT_TRUE(cl->IsEmpty());
    EXPECT_EQ(
        cl->Query()->SQL().Text(), "Select *\n   From [fx_clientes]\n   Where  Empresa = 1 AND Codigo = :@Codigo");
}

TEST_F(DataComponentTest, ValueThatCannotBeAParameterMeansNoRowsButServerErrorsReachTheCaller)
{
    auto *pe = create<TdcFxPedidos>();
    // The text cannot be converted for the numeric key. The call answers false and leaves the data
    // set open and empty, and the same component then finds order 10.
    EXPECT_FALSE(pe->SelectByPK("no es un número"));
    EXPECT_TRUE(pe->Active());
    EXPECT_TRUE(pe->IsEmpty());
    EXPECT_TRUE(pe->SelectByPK(10));

    auto *cl = create<TdcFxClientes>();
    // An unknown column or table is refused by the server, and that error must not be turned into
    // an empty result.
    EXPECT_THROW(cl->SelectWhere(-1, "NoExiste", 0, "", "x", "="), sql::SqlError);
    EXPECT_THROW(cl->OpenSQL("Select * From fx_no_existe"), sql::SqlError);
}

TEST_F(DataComponentTest, ErrorsNameTheClass)
{
    auto *cl = create<TdcFxClientes>();
    try {
        // Two fields and two values come with a single "=", which is refused as a wrong number of
        // arguments.
        cl->SelectWhere(1, QStringList {"Codigo", "Nombre"}, 0, "", QVariantList {"a", "b"}, "=");
        FAIL();
    } catch (const EfwDCError &e) {
        EXPECT_EQ(e.message(), "Select Where: Invalid Number of Arguments (Objeto:TdcFxClientes)");
    }
    try {
        cl->SelectByPKOrRaise("ZZ");
        FAIL();
    } catch (const EfwDCRecordNotFound &e) {
        EXPECT_EQ(e.message(), "La clave \"ZZ\" no existe en la tabla \"fx_clientes\".");
    }
    try {
        // C02 exists in company 1, so asking for it in company 2 fails, and the message then adds
        // the company searched.
        cl->SelectByPKInCompanyOrRaise(2, "C02");
        FAIL();
    } catch (const EfwDCRecordNotFound &e) {
        EXPECT_EQ(e.message(), "La clave \"C02\" no existe en la tabla \"fx_clientes\". (De la Empresa: 2)");
    }

    struct Case {
        TfwDCParams params;
        bool connection;
        const char *message;
    };
    // Each case spoils one thing: the table name, the key, the connection, or a key field that is
    // not among the declared ones. The last message does not carry the class name.
    const Case cases[] = {
        {{"", "Codigo", true}, true, "Param.TableName can't be null (Objeto:TdcFxBad)"},
        {{"fx_clientes", "", true}, true, "Param.PrimaryKeyFields can't be null (Objeto:TdcFxBad)"},
        {{"fx_clientes", "Codigo", true}, false, "Connection is nil. (Objeto:TdcFxBad)"},
        {{"fx_clientes", "Falta", true}, true, "PrimaryKeyField Falta not Found."},
    };
    for (const Case &c : cases) {
        TdcFxBad::next = c.params;
        try {
            TfwDataComponent::Create<TdcFxBad>(
                m_owner.get(), "", c.connection ? m_conn.get() : nullptr, SessionContext());
            // ADD_FAILURE lets the loop go on; FAIL would return from the test and leave the
            // remaining cases unchecked.
            ADD_FAILURE() << c.message;
        } catch (const dataset::DatabaseError &e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

TEST_F(DataComponentTest, CompoundKeysTakeTheirValuesInKeyOrder)
{
    auto *li = create<TdcFxLineas>();
    ASSERT_TRUE(li->SelectByPK(QVariantList {10, 2}));
    EXPECT_EQ(li->DataSet()->FieldByName("Texto")->AsString(), "b");
    EXPECT_EQ(li->GetPKValues(), QVariant(QVariantList {10, 2}));
    EXPECT_TRUE(li->LocateByPK(QVariantList {10, 2}));
    // One value for a compound key fills only the first parameter.
    EXPECT_FALSE(li->SelectByPK(10));
    // A list shorter than the key throws, unlike the single value above, which merely finds
    // nothing.
    EXPECT_THROW(li->SelectByPK(QVariantList {10}), std::out_of_range);
}

TEST_F(DataComponentTest, DetailFollowsItsMaster)
{
    auto *pe = create<TdcFxPedidos>();
    auto *li = create<TdcFxLineas>();
    int selects = 0;
    // The handler does the detail's select itself: it reads the master's current order number and
    // opens the lines for it.
    li->OnMasterChange = [&](TfwDataComponent &dc) {
        ++selects;
        const QVariant numero = dc.MasterDataSet()->FieldByName("Numero")->Value();
        dc.SelectWhere("Numero", 0, "Linea", numero, "=");
    };
    li->SetMasterDataSet(pe->DataSet());
    // Linking the data set is enough to settle the linking field; no call has set it by hand.
    EXPECT_EQ(li->MasterFields(), "Numero");

    ASSERT_TRUE(pe->SelectAll("Numero"));
    EXPECT_EQ(column(li, "Texto"), (QStringList {"a", "b"}));
    // Moving from order 10 to 11 replaces lines a and b with c, without a direct call on the
    // detail.
    pe->Next();
    EXPECT_EQ(li->MasterValues(), QVariant(11));
    EXPECT_EQ(column(li, "Texto"), QStringList {"c"});
    // A lower bound, since the link may notify more often than the two master rows shown.
    EXPECT_GE(selects, 2);

    // New detail rows: company and the master's key before OnNewRecord.
    QVariantList seen;
    li->OnNewRecord = [&](TfwDataComponent &dc) {
        seen << dc.GetCompanyField()->Value() << dc.DataSet()->FieldByName("Numero")->Value();
    };
    li->Append();
    // The handler already sees company 1 and order 11, so both were filled in before it was
    // called.
    EXPECT_EQ(seen, (QVariantList {1, 11}));
    li->Cancel();

    EXPECT_THROW(li->SetMasterFields("NoHay"), EfwDCError);
}

TEST_F(DataComponentTest, CompanyComponentListsEveryCompanyWithoutCustomerQueries)
{
    test::setCompanies(*s_db, {{1, "Primera", "A1"}, {2, "Segunda", "B2"}});
    // With the cache emptied and the monitor on, a lookup of customer definitions during creation
    // would have to query and so leave a line to find.
    ClearCustomerDefinitionsCache();
    fwTrace()->SetActive(true);
    SessionConnection = m_conn.get();
    auto *em = create<TdcEmpresa>();
    SessionConnection = nullptr;
    for (const QString &line : fwTrace()->Lines())
        EXPECT_FALSE(line.contains("_Customer")) << line.toStdString();
    EXPECT_FALSE(em->PerCompany());
    EXPECT_EQ(em->GetCompanyField(), nullptr);
    EXPECT_EQ(em->GetCaption(), "Empresa");
    EXPECT_EQ(em->ID->DisplayLabel(), "Nº");
    EXPECT_FALSE(em->Parametros->Visible());
    // A current company of 2 must not narrow the list, as this component is not per company.
    CurrentCompany = 2;
    ASSERT_TRUE(em->SelectAll("ID"));
    EXPECT_EQ(column(em, "Nombre"), (QStringList {"Primera", "Segunda"}));
}

#include "fwDataComponentTest.moc"
