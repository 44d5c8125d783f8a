// The product push to the e-commerce platform: off until a job is
// registered, status text and cursor given back on every path, a failing job
// shown as a warning with its prefix, other errors passed on.
#include <gtest/gtest.h>

#include <QStringList>
#include <stdexcept>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/ProductECommerce.h"
#include "tests/masterdata/ProductTestSupport.h"

namespace talvo {
namespace {

// Records what the job was asked and fails when told to.
struct JobLog {
    // One text per job call, arguments included, so a single list comparison checks the order, the
    // number and the arguments of the calls.
    QStringList calls;
    // One entry per job created, so its length also tells how often the factory ran.
    QList<bool> interactive;
    // Stays set until a test changes it, so each later job call fails the same way.
    enum class Failure { None, Business, Other } failure = Failure::None;
};

// Holds no records of its own: the factory gives the job away as a unique_ptr, so it may be gone
// by the time a test looks. What it saw lives in the fixture's JobLog.
class RecordingJob final : public TProductECommerceJob {
public:
    explicit RecordingJob(JobLog &log)
        : m_log(log)
    {
    }
    void SaveProduct(const QString &codigo) override
    {
        // Recorded before fail() can throw, so a failing call still shows up in the log.
        m_log.calls << QStringLiteral("save ") + codigo;
        fail();
    }
    void DeleteProduct(const QString &codigo, bool ask) override
    {
        // The bool goes through arg as an integer: a delete of P2 with ask true reads "delete P2
        // ask=1".
        m_log.calls << QStringLiteral("delete %1 ask=%2").arg(codigo).arg(ask);
        fail();
    }

private:
    // Business throws the database error that the push turns into a warning; Other throws a plain
    // runtime_error, which the push has to let through. None returns normally.
    void fail()
    {
        if (m_log.failure == JobLog::Failure::Business)
            throw dataset::DatabaseError(QStringLiteral("servidor no disponible"));
        if (m_log.failure == JobLog::Failure::Other)
            throw std::runtime_error("fallo interno");
    }
    // A reference, so the log must outlive every job made for it; both fixtures own the log and
    // remove the link in TearDown.
    JobLog &m_log;
};

class ProductECommerceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Replace hands back the sink that was installed before, kept for TearDown. The new one
        // captures this, so it must not stay installed once the fixture is gone.
        m_previousSink = MasterDataServices::Replace(
            &TMasterDataServices::eCommerceStatus, [this](const QString &text) { m_status << text; },
            "eCommerceStatus");
        // A failed push is told through the program's boxes, as the master
        // data's windows give them.
        m_previousAsk = MasterDataServices::Replace(&TMasterDataServices::ask, WindowAsk(), "ask");
    }
    void TearDown() override
    {
        // An empty link takes the registration away. Its factory captures this, and the link
        // outlives the test if it is not reset, so the next test would start with a job
        // registered.
        RegisterProductECommerceLink({});
        MasterDataServices::Replace(&TMasterDataServices::eCommerceStatus, m_previousSink, "eCommerceStatus");
        MasterDataServices::Replace(&TMasterDataServices::ask, m_previousAsk, "ask");
    }
    // Builds a link whose online switch is fixed to the given value and whose factory makes a new
    // job for each push. Calling it again replaces the earlier link.
    void registerJob(bool online)
    {
        TProductECommerceLink link;
        link.onLineProductos = [online] { return online; };
        link.createJob = [this](TfwConnection *, bool interactive) {
            m_log.interactive << interactive;
            return std::make_unique<RecordingJob>(m_log);
        };
        RegisterProductECommerceLink(link);
    }

    JobLog m_log;
    QStringList m_status;
    std::function<void(const QString &)> m_previousSink;
    TfwAsk m_previousAsk;
};

TEST_F(ProductECommerceTest, WithoutARegisteredJobTheLinkIsOff)
{
    // Nothing is registered here, so the test relies on the other tests having reset the link in
    // their TearDown.
    EXPECT_FALSE(ProductECommerceLinkActive());
    TfwScriptedMessages messages;
    // A null connection will do in this fixture: without a link there is no job, and the recording
    // factory ignores the connection.
    SaveProductToECommerce(nullptr, QStringLiteral("P1"));
    DeleteProductFromECommerce(nullptr, QStringLiteral("P1"));
    EXPECT_TRUE(m_status.isEmpty());
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(ProductECommerceTest, RegisteringTheLinkSwitchesTheProductMasterOn)
{
    // A registered job is not enough on its own: the link counts as active only when its
    // onLineProductos answers true.
    registerJob(false);
    EXPECT_FALSE(ProductECommerceLinkActive());
    registerJob(true);
    EXPECT_TRUE(ProductECommerceLinkActive());
}

TEST_F(ProductECommerceTest, PushesCallTheJobWithTheirStatusTexts)
{
    registerJob(true);
    TfwScriptedMessages messages;
    SaveProductToECommerce(nullptr, QStringLiteral("P1"));
    DeleteProductFromECommerce(nullptr, QStringLiteral("P2"));
    EXPECT_EQ(m_log.calls, (QStringList {QStringLiteral("save P1"), QStringLiteral("delete P2 ask=1")}));
    // The job is made without questions; the delete asks on its own.
    EXPECT_EQ(m_log.interactive, (QList<bool> {false, false}));
    // Each push writes two entries, its text before the work and an empty one after it, so two
    // pushes give four. A missing clear would show as a shorter list.
    EXPECT_EQ(m_status,
        (QStringList {QStringLiteral("Guardando cambios Producto en ylos..."), QString(),
            QStringLiteral("Borrando Producto en ylos..."), QString()}));
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_TRUE(IsDefaultCursor());
}

TEST_F(ProductECommerceTest, AFailingJobIsShownAsAWarningWithItsPrefix)
{
    registerJob(true);
    m_log.failure = JobLog::Failure::Business;
    // Both pushes have the same signature, so a function pointer lets one loop check them with
    // their own warning text.
    struct Case {
        void (*push)(TfwConnection *, const QString &);
        QString warning;
    } cases[] = {
        {SaveProductToECommerce, QStringLiteral("Error Guardando Producto en ylos: servidor no disponible")},
        {DeleteProductFromECommerce, QStringLiteral("Error Borrando Producto en ylos: servidor no disponible")},
    };
    for (const Case &c : cases) {
        // The status list belongs to the fixture and keeps growing, so it is emptied to hold the
        // entries of this push alone.
        m_status.clear();
        // Made anew in each round, so the count of one warning starts from zero for both pushes.
        TfwScriptedMessages messages;
        c.push(nullptr, QStringLiteral("P1"));
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.texts().value(0), c.warning);
        EXPECT_EQ(messages.messages.value(0).type, mtWarning);
        // The last entry has to be the empty one: the text must not stay on screen after the job
        // has thrown.
        EXPECT_EQ(m_status.value(m_status.size() - 1), QString());
        EXPECT_TRUE(IsDefaultCursor());
    }
}

TEST_F(ProductECommerceTest, OtherErrorsPassOnWithTheStatusCleared)
{
    registerJob(true);
    m_log.failure = JobLog::Failure::Other;
    TfwScriptedMessages messages;
    // The exception has to arrive with its own type and without a box; only the caller can decide
    // about an error that is not a database error.
    EXPECT_THROW(SaveProductToECommerce(nullptr, QStringLiteral("P1")), std::runtime_error);
    EXPECT_TRUE(messages.messages.isEmpty());
    // Two entries: the text written before the job ran and the empty one written while the
    // exception was on its way out.
    ASSERT_EQ(m_status.size(), 2);
    EXPECT_EQ(m_status.value(1), QString());
    EXPECT_TRUE(IsDefaultCursor());
}

// The product master's own posts and deletes reaching the registered job.
class ProductPushTest : public test::ProductDatabaseTest<ProductPushTest> {
protected:
    // Runs once for the suite, so its tests share one database; the base SetUp empties the product
    // tables before each of them.
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("md_productpush")); }
    void TearDown() override
    {
        // The link goes first, because its factory captures this and writes into members of this
        // fixture; the base then takes down the rest.
        RegisterProductECommerceLink({});
        test::ProductDatabaseTest<ProductPushTest>::TearDown();
    }
    void registerJob(bool online)
    {
        TProductECommerceLink link;
        link.onLineProductos = [online] { return online; };
        // Unlike the other fixture's factory, it notes the connection and drops the interactive
        // flag, so a test can check which connection a post hands on.
        link.createJob = [this](TfwConnection *connection, bool) {
            m_connections << connection;
            return std::make_unique<RecordingJob>(m_log);
        };
        RegisterProductECommerceLink(link);
    }
    // Counts the rows through s_db and not through the component, so the answer is what the table
    // holds. count(*) gives one row even for an unknown code, so next() fails only on a real
    // error.
    int stored(const QString &code)
    {
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM Productos WHERE Codigo = '%1'").arg(code)) && q.next());
        return q.value(0).toInt();
    }

    JobLog m_log;
    QList<TfwConnection *> m_connections;
};

TEST_F(ProductPushTest, OneSaveAfterAPostOnlyWithBothSwitchesOn)
{
    // The first row has all three flags on and each further row turns one of them off, so a wrong
    // push points at the switch that was ignored.
    struct Case {
        const char *name;
        bool registered, online, sync;
        int saves;
    } const cases[] = {
        {"all on", true, true, true, 1},
        {"online products off", true, false, true, 0},
        {"component not syncing", true, true, false, 0},
        {"no job registered", false, true, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // P1 is posted again in every case, so the row of the case before has to go first.
        s_db->exec(QStringLiteral("DELETE FROM Productos"));
        m_log.calls.clear();
        m_connections.clear();
        // The previous case's link is still registered at this point; without the reset "no job
        // registered" would run with a job.
        RegisterProductECommerceLink({});
        if (c.registered)
            registerJob(c.online);
        TfwScriptedMessages messages;
        auto *dc = newProduct(QStringLiteral("P1"));
        dc->SyncToECommerce = c.sync;
        dc->Post();
        EXPECT_EQ(m_log.calls, c.saves ? QStringList {QStringLiteral("save P1")} : QStringList());
        if (c.saves) {
            // The job must work on the connection the fixture holds, not on one of its own.
            EXPECT_EQ(m_connections.value(0), m_conn.get());
        }
        EXPECT_TRUE(messages.messages.isEmpty());
    }
}

TEST_F(ProductPushTest, AFailingJobWarnsAndTheProductStaysStored)
{
    registerJob(true);
    m_log.failure = JobLog::Failure::Business;
    TfwScriptedMessages messages;
    auto *dc = newProduct(QStringLiteral("P1"));
    dc->SyncToECommerce = true;
    // The job throws during this call, yet Post returns normally: the error ends as the warning
    // checked below and does not undo the stored row.
    dc->Post();
    EXPECT_EQ(
        messages.texts(), QStringList {QStringLiteral("Error Guardando Producto en ylos: servidor no disponible")});
    EXPECT_EQ(stored(QStringLiteral("P1")), 1);
    EXPECT_TRUE(IsDefaultCursor());
}

TEST_F(ProductPushTest, TheDeletedProductsCodeReachesTheDelete)
{
    // Both rows are written straight to the table before the job is registered, so no save is
    // logged for them. P8 is there to show that the delete touches one row only.
    writeProduct([](test::FxProduct &p) { p.code = QStringLiteral("P7"); });
    writeProduct([](test::FxProduct &p) { p.code = QStringLiteral("P8"); });
    registerJob(true);
    auto *dc = create<TdcProductos>();
    dc->SyncToECommerce = true;
    ASSERT_TRUE(dc->SelectByPK(QStringLiteral("P7")));
    dc->Delete();
    // The whole log is compared, so the delete must name the removed row's code and must not send
    // a save as well.
    EXPECT_EQ(m_log.calls, QStringList {QStringLiteral("delete P7 ask=1")});
    EXPECT_EQ(stored(QStringLiteral("P7")), 0);
    EXPECT_EQ(stored(QStringLiteral("P8")), 1);
}

} // namespace
} // namespace talvo
