/*
 * Stores a window's query designs in a test database and checks how they are listed, read,
 * renamed, deleted and turned into text, together with the filter and option values kept per user.
 * A views object works on the query maker it is given: saving writes that maker's columns, filters
 * and order, and loading replaces them. Designs are rows of type 2 in _Modules, user values are
 * rows in _ModulesUser named after the view. The suite shares one database, and SetUp empties both
 * tables before it opens a connection and builds the views over m_design. Results are read back
 * with plain SQL through the test database's own connection.
 */
#include "framework/forms/store/fwQueryViews.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "framework/data/fwDB.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwUserStore.h"
#include "framework/forms/store/fwFormStore.h"
#include "framework/forms/store/fwModulesXMLCodec.h"
#include "platform/core/FormText.h"
#include "tests/framework/data/SessionGuard.h"
#include "tests/support/TestDatabase.h"

using namespace talvo;

namespace {

// The ID that the designs and user values are stored under. The INSERT statements below spell the
// same text out, so the two must change together.
const QString kModule = QStringLiteral("TkvPrueba");

class QueryViewsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_db = new test::TestDatabase("fwqueryviews"); }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    void SetUp() override
    {
        // The connection is built without a target of its own, so the session has to point at the
        // test database before Open.
        test::PointSessionAt(*s_db);
        s_db->exec("DELETE FROM _Modules; DELETE FROM _ModulesUser");
        m_conn = std::make_unique<TfwConnection>();
        m_conn->Open();
        m_views = std::make_unique<TfwQueryViews>(m_conn.get(), kModule, &m_design);
        // There is no such file in the temporary directory, so a load finds nothing to import
        // until a test names a file of its own.
        m_views->DefaultsFile = m_dir.filePath("none.xml");
    }
    void TearDown() override
    {
        // The views were given a raw pointer to the connection, so they go first.
        m_views.reset();
        m_conn.reset();
    }
    // Gives one string per row with its columns joined by a bar. A NULL comes out as an empty
    // text. A failing statement is recorded as a test failure and yields an empty list, so the
    // caller's comparison still runs.
    QStringList rows(const QString &sql)
    {
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QStringList out;
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.record().count(); ++i)
                cols << q.value(i).toString();
            out << cols.join(u'|');
        }
        return out;
    }
    // A design of two columns, three filters and one order item.
    static void defineDesign(TfwQueryMaker &maker)
    {
        maker.Cols().Add("Clientes", "Codigo");
        // The quotes and the accented letter make the round trip through the design text depend on
        // correct quoting and decoding.
        maker.Cols().Add("Clientes", "Nombre")->SetDisplayLabel("Razón \"Social\"");
        maker.Cols().GetItem(1)->DisplayFormat = "#,##0.00";
        maker.Filters().Add("Clientes", "Codigo");
        maker.Filters().Add("Clientes", "Nombre");
        maker.Filters().Add("Clientes", "Poblacion");
        maker.Order().Add("Clientes", "Nombre", true);
    }
    // Flattens a maker into lines that can be compared as a list. An empty label or format still
    // leaves its separating space, so a plain column reads "C Clientes.Movil" followed by two
    // spaces. Calculated columns are left out and have to be checked on their own.
    static QStringList describe(TfwQueryMaker &maker)
    {
        QStringList out;
        for (const auto &c : maker.Cols())
            out << "C " + c->TableName + "." + c->FieldName + " " + c->StoredLabel() + " " + c->DisplayFormat;
        for (const auto &f : maker.Filters())
            out << "F " + f->TableName + "." + f->FieldName + " " + f->Expression;
        for (const auto &o : maker.Order())
            out << "O " + o->TableName + "." + o->FieldName + (o->Descendent ? " desc" : "");
        return out;
    }
    // Saves a design of one column through a maker of its own, so that m_design keeps what the
    // test put into it.
    void storeView(const QString &name, const QString &firstColumn)
    {
        TfwQueryMaker maker {CurrentCompany};
        maker.Cols().Add("Clientes", firstColumn);
        TfwQueryViews views(m_conn.get(), kModule, &maker);
        views.SaveView(name);
    }

    QTemporaryDir m_dir;
    test::SessionGuard m_guard;
    TfwQueryMaker m_design {CurrentCompany};
    std::unique_ptr<TfwConnection> m_conn;
    std::unique_ptr<TfwQueryViews> m_views;
    // Created and deleted by the suite hooks, not by each test. Its tables therefore outlive a
    // test, and only the rows that SetUp deletes start afresh.
    static inline test::TestDatabase *s_db = nullptr;
};

TEST_F(QueryViewsTest, DesignTextCarriesColumnsFiltersAndOrderBackIntoAnotherMaker)
{
    defineDesign(m_design);
    // The description compared below includes the filter expressions, so the design text has to
    // carry this one too.
    m_design.Filters().GetItem(0)->Expression = "1..100";
    m_design.CalculatedCols().AddExpression("Total", "Precio * Cantidad");
    const QString text = m_views->DesignText();
    EXPECT_TRUE(text.startsWith("object TfwModuleQueryStore")) << text.toStdString();
    EXPECT_FALSE(text.contains("ColType")) << "derived values are not stored";

    TfwQueryMaker other {CurrentCompany};
    // A column that the text does not mention. It must be gone afterwards, which shows that
    // reading replaces the collections and does not append to them.
    other.Cols().Add("Otra", "Columna");
    TfwQueryViews(m_conn.get(), kModule, &other).ReadDesignText(text);
    EXPECT_EQ(describe(other), describe(m_design));
    EXPECT_EQ(other.CalculatedCols().Count(), 0) << "calculated columns belong to the window";

    // The style decides the class name on the first line of the text, here for the same maker.
    TfwQueryViews wizard(m_conn.get(), kModule, &m_design, TfwQueryViewStyle::Wizard());
    EXPECT_TRUE(wizard.DesignText().startsWith("object TfwModuleQueryWizardStore"));
}

TEST_F(QueryViewsTest, OlderTextsWithExpressionAndColumnTypeStillRead)
{
    // The column has an expression but no table, and both items carry a column type. The reader
    // accepts these entries without keeping them: the column arrives with an empty table name,
    // described as "C .Total" and two spaces.
    const QString text = "object TfwModuleQueryStore\r\n"
                         "  Columns = <\r\n"
                         "    item\r\n"
                         "      FieldName = 'Total'\r\n"
                         "      Expression = 'Precio * Cantidad'\r\n"
                         "      ColType = qcExpression\r\n"
                         "    end>\r\n"
                         "  Order = <\r\n"
                         "    item\r\n"
                         "      TableName = 'Clientes'\r\n"
                         "      FieldName = 'Codigo'\r\n"
                         "      ColType = qcField\r\n"
                         "    end>\r\n"
                         "end\r\n";
    m_views->ReadDesignText(text);
    EXPECT_EQ(describe(m_design), (QStringList {"C .Total  ", "O Clientes.Codigo"}));
}

TEST_F(QueryViewsTest, MalformedDesignLeavesTheMakerAsItWas)
{
    defineDesign(m_design);
    const QStringList before = describe(m_design);
    // The text breaks off inside the open column list. Its header is valid, so the reader must
    // find the error before it clears or fills any collection of the maker.
    EXPECT_THROW(m_views->ReadDesignText("object TfwModuleQueryStore\r\n  Columns = <\r\n"), FormTextError);
    EXPECT_EQ(describe(m_design), before);
}

TEST_F(QueryViewsTest, LoadFallsBackToTheFirstStoredNameThenToTheDefaultsFile)
{
    // Nothing stored, nothing in the file: nothing read, the design stays.
    defineDesign(m_design);
    // LoadView returns the name of the view it read, and an empty text when there was none.
    EXPECT_EQ(m_views->LoadView("Estandard"), "");
    EXPECT_EQ(m_design.Cols().Count(), 2);

    // The window's designs in the file are imported; the first by name wins.
    TfwQueryMaker a {CurrentCompany};
    a.Cols().Add("Clientes", "Telefono");
    // All three entries of the file share this one design, so only the returned name tells which
    // of them was chosen.
    const QString design = TfwQueryViews(m_conn.get(), kModule, &a).DesignText();
    const QString file = m_dir.filePath("TalvoModules.xml");
    // "Pendientes" is written before "Abiertos", so getting "Abiertos" below proves the choice
    // goes by name and not by file order. The entry of the other class must not reach the table.
    ASSERT_TRUE(writeModulesXml(file,
        {{kModule, "Pendientes", 2, "", design}, {kModule, "Abiertos", 2, "", design},
            {"TkvOtro", "Ajena", 2, "", design}}));
    m_views->DefaultsFile = file;
    EXPECT_EQ(m_views->LoadView("Estandard"), "Abiertos");
    EXPECT_EQ(describe(m_design), QStringList {"C Clientes.Telefono  "});
    EXPECT_EQ(rows("SELECT ID, Name, Type FROM _Modules ORDER BY Name"),
        (QStringList {"TkvPrueba|Abiertos|2", "TkvPrueba|Pendientes|2"}));

    // A stored active view is read as it is; a missing one gives the first.
    storeView("Zeta", "Movil");
    // The stored name is "Zeta". It is found regardless of case, and the caller gets back the
    // spelling it asked with.
    EXPECT_EQ(m_views->LoadView("zeta"), "zeta");
    EXPECT_EQ(describe(m_design), QStringList {"C Clientes.Movil  "});
    // The table now has views of this window, so the first of them by name is taken: "Abiertos"
    // comes before "Pendientes" and "Zeta".
    EXPECT_EQ(m_views->LoadView("Borrada"), "Abiertos");
    EXPECT_EQ(m_views->ViewNames(), (QStringList {"Abiertos", "Pendientes", "Zeta"}));
}

TEST_F(QueryViewsTest, OtherKindsAndClassesAreNotViewsOfTheWindow)
{
    // One row has the right class but another type, the other has the right type but another
    // class. Either would appear in the list if one of the two conditions were dropped.
    s_db->exec("INSERT INTO _Modules (ID, Name, Type) VALUES ('TkvPrueba', 'Informe', 3), ('TkvOtro', 'A', 2)");
    EXPECT_TRUE(m_views->ViewNames().isEmpty());
    EXPECT_EQ(m_views->FirstViewName(), "");
    // The apostrophe would end the string literal early if the class name were pasted unquoted
    // into the SQL, both on saving and on listing.
    TfwQueryViews quote(m_conn.get(), "Tkv'X", &m_design);
    quote.SaveView("V");
    EXPECT_EQ(quote.ViewNames(), QStringList {"V"});
}

TEST_F(QueryViewsTest, UserValuesComeBackByPositionUntilTheFirstMismatchAndOptionsByName)
{
    defineDesign(m_design);
    TfwInputFields options;
    options.Add("Desde", "FechaDesde", TfwInputField::vtDate);
    options.Add("Solo pendientes", "Pendientes", TfwInputField::vtBoolean);
    options.GetItem(0)->SetValue(QDate(2024, 2, 29));
    options.GetItem(1)->SetValue(true);
    m_design.Filters().GetItem(0)->Expression = "1..100";
    m_design.Filters().GetItem(1)->Expression = "*casa";
    m_design.Filters().GetItem(2)->Expression = "Madrid";

    TfwModuleUserStore user(&m_conn->ADOConnection(), kModule, 7);
    // The null pointer says that there are no finish options. The 3 is a number stored along with
    // the values, and RestoreUserValues returns it later.
    m_views->SaveUserValues(user, "Mia", &options, nullptr, 3);
    EXPECT_EQ(rows("SELECT VarName FROM _ModulesUser WHERE Usr = 7"), QStringList {"UserData.Mia"});

    struct Case {
        const char *label;
        QStringList fields; // the design's filter fields on reading
        QStringList expected;
    };
    // In the third case position 0 still matches, so it gets "1..100". Position 1 is now Provincia
    // where Nombre was saved, and restoring stops there. Poblacion at position 2 has its old name
    // and place but comes after the mismatch, so it stays empty.
    const Case cases[] = {
        {"same design", {"Codigo", "Nombre", "Poblacion"}, {"1..100", "*casa", "Madrid"}},
        {"third removed by another user", {"Codigo", "Nombre"}, {"1..100", "*casa"}},
        {"second changed: the rest start empty", {"Codigo", "Provincia", "Poblacion"}, {"1..100", "", ""}},
        {"names ignore case", {"CODIGO", "nombre", "Poblacion", "Nuevo"}, {"1..100", "*casa", "Madrid", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        TfwQueryMaker design {CurrentCompany};
        // The old expression makes an expected empty text meaningful: it shows that the restore
        // cleared the filter. The table name in capitals differs from the saved one, so tables are
        // compared without regard to case as well.
        for (const QString &f : c.fields)
            design.Filters().Add("CLIENTES", f)->Expression = "viejo";
        TfwQueryViews views(m_conn.get(), kModule, &design);
        // "fechadesde" differs from the saved name only in case and must get its date. "Otra" was
        // never saved and must stay without a value. The saved "Pendientes" has no counterpart
        // here and is passed over.
        TfwInputFields restored;
        restored.Add("Desde", "fechadesde", TfwInputField::vtDate);
        restored.Add("Otra", "Otra", TfwInputField::vtText);
        // A second store loaded from the table, so the values come from the database and not from
        // what the saving store still holds in memory.
        TfwModuleUserStore reader(&m_conn->ADOConnection(), kModule, 7);
        reader.Load();
        EXPECT_EQ(views.RestoreUserValues(reader, "Mia", &restored, nullptr), 3);
        QStringList expressions;
        for (const auto &f : design.Filters())
            expressions << f->Expression;
        EXPECT_EQ(expressions, c.expected);
        EXPECT_EQ(restored.GetItem(0)->GetValue(), QVariant(QDate(2024, 2, 29)));
        EXPECT_FALSE(restored.GetItem(1)->GetValue().isValid());
    }

    // Another view, or no stored values: every expression empty.
    TfwModuleUserStore reader(&m_conn->ADOConnection(), kModule, 7);
    reader.Load();
    // m_design still has the three expressions set at the top of the test, so the empty texts
    // below show that a view without stored values clears them.
    EXPECT_EQ(m_views->RestoreUserValues(reader, "Otra", &options, nullptr), 0);
    for (const auto &f : m_design.Filters())
        EXPECT_EQ(f->Expression, "");
}

TEST_F(QueryViewsTest, WizardValuesKeepTheFinishOptionsUnderTheirOwnName)
{
    defineDesign(m_design);
    TfwQueryViews wizard(m_conn.get(), kModule, &m_design, TfwQueryViewStyle::Wizard());
    TfwInputFields options, finish;
    options.Add("Serie", "Serie", TfwInputField::vtText)->SetValue("A");
    finish.Add("Imprimir", "Imprimir", TfwInputField::vtBoolean)->SetValue(true);
    const QString text = wizard.UserValuesText(&options, &finish, 2);
    EXPECT_TRUE(text.startsWith("object TfwModuleQueryWizardUserStore")) << text.toStdString();
    EXPECT_EQ(wizard.UserValuesName("V"), "UserQuery.V");
    // The wizard has one grid value for all its views, while the find style adds the view's name
    // and so keeps one per view.
    EXPECT_EQ(wizard.GridValueName("V"), "Grid");
    EXPECT_EQ(TfwQueryViews(m_conn.get(), kModule, &m_design, TfwQueryViewStyle::Find()).GridValueName("V"), "Grid.V");

    // Both values are changed first, so the old ones can only come back from the text. The options
    // and the finish options are separate lists and must each recover their own.
    options.GetItem(0)->SetValue("B");
    finish.GetItem(0)->SetValue(false);
    EXPECT_EQ(wizard.RestoreUserValuesText(text, &options, &finish), 2);
    EXPECT_EQ(options.GetItem(0)->GetValue(), QVariant("A"));
    EXPECT_EQ(finish.GetItem(0)->GetValue(), QVariant(true));
}

TEST_F(QueryViewsTest, NamesTakenAreRefusedAlsoWhenRenamingToTheSameName)
{
    storeView("Abiertos", "Codigo");
    storeView("Pendientes", "Nombre");
    defineDesign(m_design);
    // Differs from the stored name only in case and still counts as taken.
    EXPECT_FALSE(m_views->CreateView("abiertos"));
    EXPECT_FALSE(m_views->RenameView("Abiertos", "Abiertos"));
    EXPECT_FALSE(m_views->RenameView("Abiertos", "Pendientes"));
    EXPECT_EQ(m_views->ViewNames(), (QStringList {"Abiertos", "Pendientes"}));

    EXPECT_TRUE(m_views->CreateView("Nueva"));
    // CreateView stored the maker's current design under the new name, so reading it back yields
    // the two columns of defineDesign again.
    EXPECT_TRUE(m_views->ReadView("Nueva"));
    EXPECT_EQ(m_design.Cols().Count(), 2);

    s_db->exec(
        "INSERT INTO _ModulesUser (ID, Usr, VarName, V_Object) VALUES ('TkvPrueba', 1, 'UserData.Abiertos', 'x')");
    EXPECT_TRUE(m_views->RenameView("Abiertos", "Cerrados"));
    EXPECT_EQ(m_views->ViewNames(), (QStringList {"Cerrados", "Nueva", "Pendientes"}));
    EXPECT_TRUE(m_views->ReadView("Cerrados"));
    // The maker last held the design of "Nueva" with two columns. The single Codigo column shows
    // that the renamed row kept its own design.
    EXPECT_EQ(describe(m_design), QStringList {"C Clientes.Codigo  "});
    EXPECT_EQ(rows("SELECT VarName FROM _ModulesUser"), QStringList {"UserData.Abiertos"})
        << "the users' values keep the old name";
}

TEST_F(QueryViewsTest, DeleteRemovesTheDesignAndOnlyThatViewsUserRowsWhenAsked)
{
    storeView("Abiertos", "Codigo");
    storeView("Pendientes", "Nombre");
    // Two rows belong to the view to be deleted, under different users. The others must survive:
    // two of another view, two whose names carry no view, and one of another class with a matching
    // name.
    s_db->exec("INSERT INTO _ModulesUser (ID, Usr, VarName, V_Object) VALUES"
               " ('TkvPrueba', 1, 'Grid.Abiertos', 'x'), ('TkvPrueba', 2, 'UserData.Abiertos', 'x'),"
               " ('TkvPrueba', 1, 'Grid.Pendientes', 'x'), ('TkvPrueba', 1, 'UserData.Pendientes', 'x'),"
               " ('TkvPrueba', 1, 'Grid', 'x'), ('TkvPrueba', 1, 'ActiveModel', 'x'),"
               " ('TkvOtro', 1, 'Grid.Abiertos', 'x')");

    // An unknown name is reported as false. The five rows expected further down also prove that
    // this call removed no user values, although it asked for it.
    EXPECT_FALSE(m_views->DeleteView("Ninguna", true));
    // The find style names its grid value after the view, so deleting with user rows covers
    // Grid.Abiertos as well as UserData.Abiertos.
    TfwQueryViews find(m_conn.get(), kModule, &m_design, TfwQueryViewStyle::Find());
    EXPECT_TRUE(find.DeleteView("Abiertos", true));
    EXPECT_EQ(find.ViewNames(), QStringList {"Pendientes"});
    EXPECT_EQ(rows("SELECT ID || '/' || VarName FROM _ModulesUser ORDER BY 1"),
        (QStringList {"TkvOtro/Grid.Abiertos", "TkvPrueba/ActiveModel", "TkvPrueba/Grid", "TkvPrueba/Grid.Pendientes",
            "TkvPrueba/UserData.Pendientes"}));

    // Without the users' rows (the query window's delete) they stay.
    EXPECT_TRUE(m_views->DeleteView("Pendientes", false));
    EXPECT_TRUE(m_views->ViewNames().isEmpty());
    // The same five rows as before, including the two that carry the name of the view just
    // deleted.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM _ModulesUser"), QStringList {"5"});
}

} // namespace
