// The change history of a record (Ctrl+F9) with a fixed today: the active
// record and the record set of a document's lines, keys with wildcards, the
// period texts and the day names.
#include "shell/admin/ui/TkvGN111.h"

#include <gtest/gtest.h>

#include <QTabBar>
#include <QTemporaryDir>

#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/admin/AuditHistory.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/support/FixtureTables.h"
#include "tests/support/data/FixtureComponents.h"

namespace {

using namespace talvo;

// Ages are counted back from this date, so the results don't depend on the day of the run:
// 2026-03-11 is one day back and gives "Ayer", 2026-03-09 gives "3 dias", and 2026-01-01 gives "70
// dias" (31 days of January, 28 of February and 11 of March).
const QDate kToday(2026, 3, 12); // a Thursday

// The database is filled once and shared by the tests of this fixture, so a test that adds rows
// has to remove them again. The session, the audit switch and the fixed date are globals: SetUp
// sets them for each test and TearDown puts them back.
class AuditHistoryWindowTest : public test::DataConnectionTest<AuditHistoryWindowTest> {
protected:
    static void SetUpTestSuite()
    {
        RegisterModuleClass<TkvGN111>(QStringLiteral("TkvGN111"), {TfwModuleAccess::Free, {}, {}});
        OpenDatabase(QStringLiteral("admin_gn111"));
        // Document 10 stands beside document 1 because its key begins with the same digit, which a
        // careless prefix search for "1" would also find.
        test::createOrders(*s_db, {{1, 1, QStringLiteral("C1")}, {1, 10, QStringLiteral("C2")}},
            {{1, 1, 1, QStringLiteral("a")}, {1, 1, 2, QStringLiteral("b")}, {1, 10, 1, QStringLiteral("c")}});
        // Only the first three entries may appear for the lines of document 1. Each of the others
        // differs in one respect: document 10, company 2, or the header table. The entry of 23:59
        // lies one minute before the fixed day and must still read "Ayer", as days count by the
        // calendar and not by elapsed hours.
        s_db->exec(QStringLiteral(
            "INSERT INTO Usuarios (ID, Nombre, Login, Grupo) VALUES (3, 'Ana Pérez', 'ana', 'ADMIN');"
            " INSERT INTO _Audit (Date, Company, UserCode, Device, TableId, Action, TableName, KeyId, Comment) VALUES"
            " ('2026-03-12 09:30', 1, 3, 'PC1', 0, 0, 'fx_pedidos_lineas', '1;2', 'alta'),"
            " ('2026-03-11 23:59', 1, 3, 'PC1', 0, 1, 'fx_pedidos_lineas', '1;2', 'Texto=''x'''),"
            " ('2026-03-09 08:00', 1, 3, 'PC2', 0, 1, 'fx_pedidos_lineas', '1;1', 'Texto=''y'''),"
            " ('2026-03-09 08:00', 1, 3, 'PC2', 0, 1, 'fx_pedidos_lineas', '10;1', 'otro documento'),"
            " ('2026-03-09 08:00', 2, 3, 'PC2', 0, 1, 'fx_pedidos_lineas', '1;2', 'otra empresa'),"
            " ('2026-03-09 08:00', 1, 3, 'PC2', 0, 2, 'fx_pedidos', '1;2', 'otra tabla')"));
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("TALVOSQL.ini")));
        DataConnectionTest::SetUp();
        m_previousSession = SessionConnection;
        SessionConnection = m_conn.get();
        // The window warns when this switch is off, and the first test expects no message at all.
        AuditDataChanges = true;
        SetAuditHistoryToday(kToday);
        m_main = test::ShowTestMainWindow(QSize(1000, 700));
    }
    // The window closes while the session connection and the fixed date are still in place. The
    // global connection pointer goes back to its earlier value before the base class tears down,
    // so it doesn't outlast this test's connection.
    void TearDown() override
    {
        test::CloseTestMainWindow(m_main);
        SetAuditHistoryToday(QDate());
        AuditDataChanges = false;
        SessionConnection = m_previousSession;
        DataConnectionTest::TearDown();
        TfwApplicationRegistry::SetStorageFile(QString());
    }
    // The master is the data component whose current record the history is about. The cast relies
    // on the name having been registered with this very class in SetUpTestSuite.
    TkvGN111 *open(QObject *master)
    {
        auto *w = static_cast<TkvGN111 *>(CreateModule(QStringLiteral("TkvGN111"), master));
        w->ShowModule();
        test::settle();
        return w;
    }
    // Walks the window's own data set and joins the display texts of each row, giving for example
    // "Hoy|2|alta". It reads what the user sees and not the stored value: the stored key "1;2" is
    // expected as "2". The cursor is left behind the last row.
    static QStringList rows(TkvGN111 *w, const QString &fields = QStringLiteral("Periode;KeyId;Comment"))
    {
        QStringList out;
        dataset::DataSet *ds = w->History()->DataSet();
        for (ds->First(); !ds->Eof(); ds->Next()) {
            QStringList parts;
            for (const QString &f : fields.split(u';'))
                parts << ds->FieldByName(f)->DisplayText();
            out << parts.join(u'|');
        }
        return out;
    }

    TfwScriptedMessages boxes;
    QTemporaryDir m_dir;
    TfwConnection *m_previousSession = nullptr;
    QMainWindow *m_main = nullptr;
};

TEST_F(AuditHistoryWindowTest, ActiveRecordAndItsRecordSet)
{
    auto *orders = create<TdcFxPedidos>();
    auto *lines = create<TdcFxLineas>();
    lines->OnMasterChange = [](TfwDataComponent &dc) {
        dc.SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Linea"),
            dc.MasterDataSet()->FieldByName("Numero")->Value(), "=");
    };
    lines->SetMasterDataSet(orders->DataSet());
    ASSERT_TRUE(orders->SelectAll(QStringLiteral("Numero")));
    lines->DataSet()->Last(); // line 1;2

    TkvGN111 *w = open(lines);
    EXPECT_TRUE(w->Tabs()->isVisibleTo(w));
    EXPECT_EQ(w->Tabs()->tabText(0), QStringLiteral(" Registro Activo "));
    EXPECT_EQ(w->Tabs()->tabText(1), QStringLiteral(" Conjunto Registros"));
    // The first tab matches the whole key "1;2", newest entry first. The same key in company 2 and
    // in the header table must stay out.
    EXPECT_EQ(rows(w), (QStringList {QStringLiteral("Hoy|2|alta"), QStringLiteral("Ayer|2|Texto='x'")}));
    EXPECT_EQ(rows(w, QStringLiteral("Date;User;UserName;Action;Device")).first(),
        QStringLiteral("jue 12-03-26   09:30|ana|Ana Pérez|Insertar|PC1"));
    EXPECT_TRUE(boxes.texts().isEmpty());

    w->Tabs()->setCurrentIndex(1);
    // Every line of document 1 and no line of document 10.
    EXPECT_EQ(rows(w),
        (QStringList {
            QStringLiteral("Hoy|2|alta"), QStringLiteral("Ayer|2|Texto='x'"), QStringLiteral("3 dias|1|Texto='y'")}));
    // The history is read-only.
    w->History()->DataSet()->First();
    EXPECT_ANY_THROW(w->History()->DataSet()->Delete());
    EXPECT_EQ(w->History()->DataSet()->RecordCount(), 3);
    w->CloseModule();
}

TEST_F(AuditHistoryWindowTest, WithoutAuditingItWarnsAndStillLoads)
{
    AuditDataChanges = false;
    auto *orders = create<TdcFxPedidos>();
    ASSERT_TRUE(orders->SelectAll(QStringLiteral("Numero")));
    // The entry is added here because the fixture's only header entry has the key "1;2", which
    // doesn't match the key "1" of this order.
    s_db->exec(QStringLiteral("INSERT INTO _Audit (Date, Company, TableId, Action, TableName, KeyId, Comment) VALUES"
                              " ('2026-01-01 10:00', 1, 0, 0, 'fx_pedidos', '1', 'cabecera')"));
    TkvGN111 *w = open(orders);
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("No esta activada la auditoria de cambios")});
    EXPECT_FALSE(w->Tabs()->isVisibleTo(w));
    EXPECT_EQ(rows(w), QStringList {QStringLiteral("70 dias|1|cabecera")});
    s_db->exec(QStringLiteral("DELETE FROM _Audit WHERE Comment = 'cabecera'"));
    w->CloseModule();
}

class AuditHistoryKeysTest : public test::DataConnectionTest<AuditHistoryKeysTest> {
protected:
    static void SetUpTestSuite()
    {
        // "AB1;1" is the row that gives a wrong match away: it would fit "A_1;1" if the underscore
        // counted as a LIKE wildcard. In the same way an unescaped "A%1" would find all three keys
        // that begin with A.
        OpenDatabase(QStringLiteral("admin_gn111_keys"),
            QStringLiteral("INSERT INTO _Audit (Company, TableId, Action, TableName, KeyId, Comment) VALUES"
                           " (1, 0, 1, 'T', 'A_1;1', 'propia'), (1, 0, 1, 'T', 'AB1;1', 'comodin'),"
                           " (1, 0, 1, 'T', 'A%1;1', 'porcentaje'), (1, 0, 1, 'T', 'O''Brien', 'comilla')"));
    }
    QStringList comments(const TAuditHistoryKey &key)
    {
        auto *rows = TfwMemoryDataComponent::Create<TdcAuditoriaDataComponent>(m_owner.get());
        LoadAuditHistory(rows, m_conn.get(), QStringLiteral("T"), 1, key, kToday);
        return test::ColumnValues(rows->DataSet(), QStringLiteral("Comment"));
    }
};

TEST_F(AuditHistoryKeysTest, KeyTextsAreTakenLiterally)
{
    // With recordSet the last key value is dropped, so "A_1" and "1" look for whatever belongs to
    // "A_1". A key of one value has nothing to drop, so "O'Brien" finds its entry either way, and
    // its quote must not break the SQL.
    const struct {
        QStringList keys;
        bool recordSet;
        QStringList expected;
    } cases[] = {
        {{QStringLiteral("A_1"), QStringLiteral("1")}, true, {QStringLiteral("propia")}},
        {{QStringLiteral("A%1"), QStringLiteral("1")}, true, {QStringLiteral("porcentaje")}},
        {{QStringLiteral("A_1"), QStringLiteral("1")}, false, {QStringLiteral("propia")}},
        {{QStringLiteral("O'Brien")}, false, {QStringLiteral("comilla")}},
        {{QStringLiteral("O'Brien")}, true, {QStringLiteral("comilla")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(comments(AuditHistoryKey(c.keys, QStringLiteral("T"), c.recordSet)), c.expected)
            << c.keys.join(u';').toStdString() << c.recordSet;
}

TEST(AuditHistoryTexts, PeriodsAndCaptions)
{
    EXPECT_EQ(AuditPeriodText(kToday, kToday), QStringLiteral("Hoy"));
    EXPECT_EQ(AuditPeriodText(kToday.addDays(-1), kToday), QStringLiteral("Ayer"));
    EXPECT_EQ(AuditPeriodText(kToday.addDays(-3), kToday), QStringLiteral("3 dias"));
    // The caption names the values being searched: both, "1 - 2", for the single record and just
    // "1" for the record set.
    EXPECT_EQ(AuditHistoryKey({QStringLiteral("1"), QStringLiteral("2")}, QStringLiteral("Líneas"), false).caption,
        QStringLiteral("Auditoria cambios - Líneas: 1 - 2"));
    EXPECT_EQ(AuditHistoryKey({QStringLiteral("1"), QStringLiteral("2")}, QStringLiteral("Líneas"), true).caption,
        QStringLiteral("Auditoria cambios - Líneas: 1"));
}

} // namespace
