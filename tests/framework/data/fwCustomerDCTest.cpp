/*
 * Runs data components against a PostgreSQL test database and checks what the customer tables add
 * to them: extra fields from _CustomerDCFields, scripts from _CustomerDCEvents, and the rows that
 * posts and deletes leave in _Audit. Field definitions are inserted once for the suite, while
 * event rows are emptied before each test, so a test inserts its scripts before it creates its
 * component. Scripts never run for real: a fake host logs each run in g_log and fails on chosen
 * texts. Results are read back over the test database's own connection, not the one the components
 * use, so they show what reached the server.
 */
#include "framework/data/fwDataComponent.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "framework/data/fwAudit.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDebug.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwScriptHost.h"
#include "framework/data/fwSession.h"
#include "platform/sql/SqlSession.h"
#include "tests/framework/data/SessionGuard.h"
#include "tests/support/TestDatabase.h"

using namespace talvo;

namespace {

// Stands in for the interpreter: records each run and fails when told to.
struct ScriptLog {
    // One call of Run; changedField is empty when the host was given no field.
    struct Run {
        QString script;
        bool compileFirst;
        QString changedField;
        bool hasDataSet;
    };
    // In the order the scripts ran, so last() is the most recent one.
    QList<Run> runs;
    // Looked up at every run, so clearing it lets a script that failed before succeed the next
    // time.
    QSet<QString> failing; // script texts that fail
};
// Global because the hosts come out of a factory and the tests hold no pointer to them. SetUp
// resets it.
ScriptLog g_log;

// Keeps the pointers it is given without owning them, and reads the field's name only when the
// script runs.
class FakeScriptHost final : public TfwScriptHost {
public:
    void SetScriptText(const QString &text) override { m_text = text; }
    void SetDataSet(dataset::DataSet *ds) override { m_ds = ds; }
    void SetMasterDataSet(dataset::DataSet *) override { }
    void SetChangedField(dataset::Field *f) override { m_field = f; }
    bool Run(bool compileFirst) override
    {
        g_log.runs.append({m_text, compileFirst, m_field ? m_field->FieldName() : QString(), m_ds != nullptr});
        if (g_log.failing.contains(m_text)) {
            // Two lines, so the BeforePost test can see how they are joined in the exception's
            // message.
            m_lines = {"Error en línea 1", "No se puede guardar"};
            return false;
        }
        return true;
    }
    QStringList MessageLines() const override { return m_lines; }

private:
    QString m_text;
    dataset::DataSet *m_ds = nullptr;
    dataset::Field *m_field = nullptr;
    QStringList m_lines;
};

// Sets no AuditFields, which leaves the choice of fields in a delete's audit row to the base
// class.
class TdcH8Articulos : public TfwDataComponent {
    Q_OBJECT
public:
    using TfwDataComponent::TfwDataComponent;
    // Null until DefineFields has run.
    TfwStringField *Codigo = nullptr;
    TfwStringField *Nombre = nullptr;

protected:
    void GetParams(TfwDCParams &p) override
    {
        p.TableName = "h8_articulos";
        p.PrimaryKeyFields = "Codigo";
    }
    void DefineFields() override
    {
        // The order of these calls is the order of the fields. Empresa is not added here, yet the
        // tests find it in front of Codigo.
        Codigo = AddStringField("Codigo");
        Codigo->setDisplayLabel("Código");
        Nombre = AddStringField("Nombre");
        AddDateTimeField("Alta");
        AddFloatField("Precio")->setVisible(false);
    }
};

// Has no rows in _CustomerDCFields, and names its own audit field, so a delete row lists Nombre
// alone.
class TdcH8Familias : public TfwDataComponent {
    Q_OBJECT
public:
    using TfwDataComponent::TfwDataComponent;

protected:
    void GetParams(TfwDCParams &p) override
    {
        p.TableName = "h8_familias";
        p.PrimaryKeyFields = "Codigo";
        AuditFields = "Nombre";
    }
    void DefineFields() override
    {
        AddStringField("Codigo");
        AddStringField("Nombre");
    }
};

class CustomerDCTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_db = new test::TestDatabase("fwcustomerdc");
        // The four definitions differ on purpose. Empresa is a field the component already has,
        // Color carries a display list and is required, Raro has type 9 and no column in the
        // table, and Peso has a number format. h8_stock exists so that its foreign key can make
        // the server refuse a delete.
        s_db->exec("CREATE TABLE h8_familias (Empresa smallint NOT NULL, Codigo varchar(10) COLLATE es_ci NOT NULL,"
                   " Nombre varchar(40) COLLATE es_ci, PRIMARY KEY (Empresa, Codigo));"
                   "CREATE TABLE h8_articulos (Empresa smallint NOT NULL, Codigo varchar(10) COLLATE es_ci NOT NULL,"
                   " Nombre varchar(40) COLLATE es_ci, Alta timestamp(3), Precio double precision,"
                   " Color smallint, Peso double precision, Nota varchar(20) COLLATE es_ci, Familia varchar(10),"
                   " PRIMARY KEY (Empresa, Codigo));"
                   "CREATE TABLE h8_stock (Empresa smallint NOT NULL, Articulo varchar(10) NOT NULL,"
                   " FOREIGN KEY (Empresa, Articulo) REFERENCES h8_articulos (Empresa, Codigo));"
                   "INSERT INTO _CustomerDCFields (TableName, Pos, FieldName, FieldType, DisplayLabel, Required,"
                   " LookukModule, DisplayFormat, EnumText, DisplayWidth) VALUES"
                   " ('h8_articulos', 1, 'Empresa', 1, 'Empresa', 0, '', '', '', 0),"
                   " ('h8_articulos', 2, 'Color', 1, 'Color', 1, 'TkvCO100', '', 'No;Si', 4),"
                   " ('h8_articulos', 3, 'Raro', 9, 'Raro', 0, '', '', '', 0),"
                   " ('h8_articulos', 4, 'Peso', 5, 'Peso', 0, '', '0.00', '', 0)");
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    void SetUp() override
    {
        // The session values come before the connection, which takes its settings from them when
        // it is constructed.
        DBServerName = test::testServer().host;
        DBUserId = test::testServer().user;
        DBName = s_db->name();
        // Company 1 and user 5 are the "|1|5" at the end of the expected audit rows.
        CurrentCompany = 1;
        CurrentUserId = 5;
        m_conn = std::make_unique<TfwConnection>();
        m_conn->Open();
        SessionConnection = m_conn.get();
        m_audit.SetConnection(&m_conn->ADOConnection());
        AuditComponent = &m_audit;
        AuditDataChanges = true;
        // Definitions are cached across components, so without this a test could run with the
        // scripts of the one before it.
        ClearCustomerDefinitionsCache();
        SetScriptHostFactory([](QObject *) { return std::make_unique<FakeScriptHost>(); });
        g_log = {};
        // h8_stock goes first because its rows refer to h8_articulos. _CustomerDCFields is left
        // alone, as only SetUpTestSuite fills it.
        s_db->exec("DELETE FROM h8_stock; DELETE FROM h8_articulos; DELETE FROM h8_familias; DELETE FROM _Audit;"
                   " DELETE FROM _CustomerDCEvents");
    }
    void TearDown() override
    {
        fwTrace()->SetActive(false);
        SetScriptHostFactory(nullptr);
        AuditComponent = nullptr;
        AuditDataChanges = false;
        // The globals let go of the connection and the audit component before those are destroyed.
        SessionConnection = nullptr;
        // The components go before the connection they were created with. Left to the destructor
        // the order would be the opposite, since m_conn is declared after m_owner.
        m_owner.reset();
        m_conn.reset();
    }
    // Hands m_owner over as the owner, so the tests keep plain pointers and delete nothing.
    template<class T> T *create() { return TfwDataComponent::Create<T>(m_owner.get(), QString(), m_conn.get()); }
    // Gives each audit row as Action|TableName|KeyId|Comment|Company|UserCode, oldest first. The
    // tests show action 0 for an insert, 1 for an update and 2 for a delete;
    // "0|h8_articulos|A1||1|5" is an insert without a comment, a null one reading as empty.
    QStringList auditRows()
    {
        QSqlQuery q(s_db->connection());
        q.exec("SELECT Action, TableName, KeyId, COALESCE(Comment, ''), Company, UserCode FROM _Audit ORDER BY ID");
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                           q.value(4).toString(), q.value(5).toString());
        return out;
    }
    // Returns -1 when the query yields no row, which a failed one also does, so an error is not
    // taken for a count of 0.
    int count(const QString &sql)
    {
        QSqlQuery q(s_db->connection());
        q.exec(sql);
        return q.next() ? q.value(0).toInt() : -1;
    }

    // Declared first and so destroyed last, after the connection and the audit component.
    test::SessionGuard m_guard;
    std::unique_ptr<QObject> m_owner = std::make_unique<QObject>();
    std::unique_ptr<TfwConnection> m_conn;
    TAuditComponent m_audit;
    static test::TestDatabase *s_db;
};
test::TestDatabase *CustomerDCTest::s_db = nullptr;

} // namespace

TEST_F(CustomerDCTest, CustomerFieldsFollowTheComponentsOwnFields)
{
    auto *ar = create<TdcH8Articulos>();
    QStringList names;
    for (const dataset::Field *f : ar->DataSet()->Fields())
        names << f->FieldName();
    // The definition of Empresa adds no second field and Raro adds none at all; Color and Peso
    // follow the component's own fields in Pos order.
    EXPECT_EQ(names, (QStringList {"Empresa", "Codigo", "Nombre", "Alta", "Precio", "Color", "Peso"}));
    auto *color = ar->DataSet()->FieldByName("Color");
    EXPECT_TRUE(color->Required());
    EXPECT_EQ(color->DisplayWidth(), 4);
    EXPECT_EQ(FieldAnnexOf(color)->EditModule, "TkvCO100");
    EXPECT_EQ(ar->DataSet()->FieldByName("Peso")->DisplayFormat(), "0.00");

    // Tables without definitions get none.
    EXPECT_EQ(create<TdcH8Familias>()->DataSet()->Fields().size(), 3);

    s_db->exec("INSERT INTO h8_articulos (Empresa, Codigo, Color) VALUES (1, 'A1', 1), (1, 'A2', 0)");
    // Sorted by Codigo, so A1 with Color 1 comes first. The value is an index into 'No;Si': 1
    // shows "Si" and 0 shows "No".
    ASSERT_TRUE(ar->SelectAllCurrentCompany("Codigo"));
    EXPECT_EQ(color->DisplayText(), "Si");
    ar->Next();
    EXPECT_EQ(color->DisplayText(), "No");
}

TEST_F(CustomerDCTest, DefinitionsAreReadOncePerSessionAndTable)
{
    // Switched on before the first component is created, since that is where the definitions are
    // read.
    fwTrace()->SetActive(true);
    create<TdcH8Articulos>();
    create<TdcH8Articulos>();
    int fieldReads = 0, eventReads = 0;
    for (const QString &line : fwTrace()->Lines()) {
        // Lines starting with [PostgreSQL] are skipped, so a statement that is also traced under
        // that prefix counts once.
        fieldReads += line.contains("FROM _CustomerDCFields") && !line.startsWith("[PostgreSQL]") ? 1 : 0;
        eventReads += line.contains("FROM _CustomerDCEvents") && !line.startsWith("[PostgreSQL]") ? 1 : 0;
    }
    EXPECT_EQ(fieldReads, 1);
    EXPECT_EQ(eventReads, 1);
}

TEST_F(CustomerDCTest, FailingBeforePostScriptRefusesThePost)
{
    // Event 6 runs at Post and is reported as BeforePost; event 11 runs when a new row is started.
    s_db->exec("INSERT INTO _CustomerDCEvents (TableName, Event, ScriptText) VALUES"
               " ('h8_articulos', 6, 'rechaza'), ('h8_articulos', 11, 'nuevo')");
    g_log.failing = {"rechaza"};
    auto *ar = create<TdcH8Articulos>();
    ar->OpenAndAppend();
    // Only 'nuevo' has run so far. ASSERT stops the test here if the list is empty, before runs[0]
    // is read.
    ASSERT_EQ(g_log.runs.size(), 1);
    EXPECT_EQ(g_log.runs[0].script, "nuevo");
    EXPECT_TRUE(g_log.runs[0].compileFirst);
    EXPECT_TRUE(g_log.runs[0].hasDataSet);
    ar->Codigo->setAsString("X1");
    // Color is required by its definition, so it gets a value and the refusal comes from the
    // script.
    ar->DataSet()->FieldByName("Color")->setValue(0);
    // Caught by hand instead of with EXPECT_THROW because the message is checked too: the host's
    // lines joined by line breaks, two blank lines, then the table and the event.
    try {
        ar->Post();
        FAIL() << "posted";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(),
            "Error en línea 1\nNo se puede guardar\n\n\n"
            "[Script Personalizado en Tabla: h8_articulos y Evento: BeforePost]");
    }
    // The refused row stays pending in Insert, which is why the same Post can be tried again
    // below.
    EXPECT_EQ(ar->State(), dataset::DataSetState::Insert);
    EXPECT_EQ(count("SELECT count(*) FROM h8_articulos"), 0);
    EXPECT_TRUE(auditRows().isEmpty());

    // A failed script compiles again next time; a good one compiles once.
    EXPECT_THROW(ar->Post(), EStop);
    EXPECT_TRUE(g_log.runs.last().compileFirst);
    g_log.failing.clear();
    ar->Post();
    // This is the script's first success, so it was still compiled for this run; only the next
    // Post finds it compiled.
    EXPECT_TRUE(g_log.runs.last().compileFirst);
    EXPECT_EQ(count("SELECT count(*) FROM h8_articulos"), 1);
    ar->Edit();
    ar->Nombre->setAsString("Otro");
    ar->Post();
    EXPECT_FALSE(g_log.runs.last().compileFirst);
}

TEST_F(CustomerDCTest, DataChangeScriptRunsOncePerChangedDataField)
{
    s_db->exec("INSERT INTO _CustomerDCEvents (TableName, Event, ScriptText) VALUES ('h8_articulos', 10, 'cambio')");
    auto *ar = create<TdcH8Articulos>();
    ar->OpenAndAppend();
    // Drops whatever starting the row has logged, so only the two assignments count.
    g_log.runs.clear();
    // Nombre is set before Codigo, against the field order, so the list shows the order of the
    // changes.
    ar->Nombre->setAsString("Tornillo");
    ar->Codigo->setAsString("T1");
    QStringList changed;
    for (const auto &r : g_log.runs)
        changed << r.changedField;
    EXPECT_EQ(changed, (QStringList {"Nombre", "Codigo"}));
    ar->Cancel();
}

TEST_F(CustomerDCTest, AuditRowsOnlyForChangesThatHappened)
{
    auto *ar = create<TdcH8Articulos>();
    ar->OpenAndAppend();
    ar->Codigo->setAsString("A1");
    ar->DataSet()->FieldByName("Color")->setValue(1);
    // 21 characters, longer than the audit keeps: the update row shows the first 15 followed by
    // "...".
    ar->Nombre->setAsString("Un nombre de veinte c");
    ar->Post();
    ar->Edit();
    ar->Nombre->setAsString("Corto");
    // Alta changes as well, but from null, and the expected update row does not mention it. That
    // row holds the old value of Nombre, not the new one.
    ar->DataSet()->FieldByName("Alta")->setValue(QDateTime::currentDateTime());
    ar->Post();
    EXPECT_EQ(
        auditRows(), (QStringList {"0|h8_articulos|A1||1|5", "1|h8_articulos|A1|Nombre='Un nombre de ve...'|1|5"}));

    // A post the server refuses (duplicate key) leaves no audit row.
    ar->Append();
    ar->Codigo->setAsString("A1");
    ar->DataSet()->FieldByName("Color")->setValue(1);
    EXPECT_THROW(ar->Post(), sql::SqlError);
    // Drops the refused row, so that the component can select again.
    ar->Cancel();
    EXPECT_EQ(auditRows().size(), 2);

    // A delete refused by a foreign key leaves no audit row either.
    s_db->exec("INSERT INTO h8_stock VALUES (1, 'A1')");
    ASSERT_TRUE(ar->SelectByPK("A1"));
    EXPECT_THROW(ar->Delete(), sql::SqlError);
    EXPECT_EQ(auditRows().size(), 2);
    EXPECT_EQ(count("SELECT count(*) FROM h8_articulos"), 1);

    s_db->exec("DELETE FROM h8_stock");
    ASSERT_TRUE(ar->SelectByPK("A1"));
    // Read before the delete, while the row is still there to read. Comparing with the display
    // text spares the test from knowing the date format.
    const QString alta = ar->DataSet()->FieldByName("Alta")->DisplayText();
    EXPECT_FALSE(alta.isEmpty());
    ar->Delete();
    ASSERT_EQ(auditRows().size(), 3);
    // Without AuditFields: the first two visible fields after company and key.
    EXPECT_EQ(auditRows().last(), "2|h8_articulos|A1|Nombre='Corto';Alta=" + alta + "|1|5");
}

TEST_F(CustomerDCTest, AuditSwitchesAndDeleteFields)
{
    auto *fa = create<TdcH8Familias>();
    // The global switch alone is enough to stop the audit, although the component's own
    // AuditEnabled has not been touched.
    AuditDataChanges = false;
    fa->OpenAndAppend();
    fa->DataSet()->FieldByName("Codigo")->setAsString("F1");
    fa->DataSet()->FieldByName("Nombre")->setAsString("Ferretería");
    fa->Post();
    EXPECT_TRUE(auditRows().isEmpty());

    AuditDataChanges = true;
    // Now the other way round: the session audits, but this component does not.
    fa->AuditEnabled = false;
    fa->Edit();
    fa->DataSet()->FieldByName("Nombre")->setAsString("Otra");
    fa->Post();
    EXPECT_TRUE(auditRows().isEmpty());

    fa->AuditEnabled = true;
    // With both switches on, the delete writes the only row, holding the value stored by the
    // unaudited update.
    fa->Delete();
    EXPECT_EQ(auditRows(), QStringList {"2|h8_familias|F1|Nombre='Otra'|1|5"});
}

namespace {

// Refuses rows without a name unless told to skip the check.
class TdcH8Checked : public TdcH8Familias {
    Q_OBJECT
public:
    using TdcH8Familias::TdcH8Familias;
    // Lets the test tell a check that was not called from one that was called and ignored.
    int validations = 0;

protected:
    void Validate() override
    {
        // Counted before the test of the field, so refused posts count too.
        ++validations;
        if (DataSet()->FieldByName("Nombre")->IsNull())
            RaiseFieldError(DataSet()->FieldByName("Nombre"), "Falta el nombre");
    }
};

} // namespace

TEST_F(CustomerDCTest, ValidateRefusesThePostUnlessSkipped)
{
    auto *fa = create<TdcH8Checked>();
    fa->OpenAndAppend();
    fa->DataSet()->FieldByName("Codigo")->setAsString("F9");
    EXPECT_THROW(fa->Post(), EfwDCError);
    EXPECT_EQ(count("SELECT count(*) FROM h8_familias"), 0);
    EXPECT_TRUE(auditRows().isEmpty());

    fa->SkipValidation = true;
    // Taken after the refused Post, which has already raised the count.
    const int before = fa->validations;
    // Posts the same pending row, still without a name.
    fa->Post();
    EXPECT_EQ(fa->validations, before);
    EXPECT_EQ(count("SELECT count(*) FROM h8_familias"), 1);
    EXPECT_EQ(auditRows(), QStringList {"0|h8_familias|F9||1|5"}); // the audit still runs
}

TEST_F(CustomerDCTest, RepostingTheMasterWritesNoUpdateAudit)
{
    // Inserted directly over the test connection, so this row leaves no audit of its own.
    s_db->exec("INSERT INTO h8_familias VALUES (1, 'F1', 'Uno')");
    auto *master = create<TdcH8Familias>();
    auto *detail = create<TdcH8Familias>();
    ASSERT_TRUE(master->SelectByPK("F1"));
    detail->SetMasterDataSet(master->DataSet());
    // Shows that the master really was posted; without it an empty audit could just mean that
    // nothing happened.
    int posts = 0;
    master->DataSet()->setEvent(dataset::DataSetEvent::BeforePost, [&](dataset::DataSet &) { ++posts; });
    detail->RepostMaster();
    EXPECT_EQ(posts, 1);
    // The marks of a repost must be gone once RepostMaster returns, or later posts would still
    // look like reposts.
    EXPECT_EQ(master->DataSet()->Tag(), 0);
    EXPECT_FALSE(detail->Reposting());
    EXPECT_TRUE(auditRows().isEmpty());
}

#include "fwCustomerDCTest.moc"
