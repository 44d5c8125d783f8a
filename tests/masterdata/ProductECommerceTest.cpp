// The product push to the e-commerce platform: off until a job is
// registered, status text and cursor given back on every path, a failing job
// shown as a warning with its prefix, other errors passed on.
#include <gtest/gtest.h>

#include <QStringList>
#include <stdexcept>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "masterdata/ProductECommerce.h"

namespace talvo {
namespace {

// Records what the job was asked and fails when told to.
struct JobLog {
    QStringList calls;
    QList<bool> interactive;
    enum class Failure { None, Business, Other } failure = Failure::None;
};

class RecordingJob final : public TProductECommerceJob {
public:
    explicit RecordingJob(JobLog &log)
        : m_log(log)
    {
    }
    void SaveProduct(const QString &codigo) override
    {
        m_log.calls << QStringLiteral("save ") + codigo;
        fail();
    }
    void DeleteProduct(const QString &codigo, bool ask) override
    {
        m_log.calls << QStringLiteral("delete %1 ask=%2").arg(codigo).arg(ask);
        fail();
    }

private:
    void fail()
    {
        if (m_log.failure == JobLog::Failure::Business)
            throw dataset::DatabaseError(QStringLiteral("servidor no disponible"));
        if (m_log.failure == JobLog::Failure::Other)
            throw std::runtime_error("fallo interno");
    }
    JobLog &m_log;
};

class ProductECommerceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousSink = SetProductECommerceStatusSink([this](const QString &text) { m_status << text; });
    }
    void TearDown() override
    {
        RegisterProductECommerceLink({});
        SetProductECommerceStatusSink(m_previousSink);
    }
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
    TProductECommerceStatusSink m_previousSink;
};

TEST_F(ProductECommerceTest, WithoutARegisteredJobTheLinkIsOff)
{
    EXPECT_FALSE(ProductECommerceLinkActive());
    TfwScriptedMessages messages;
    SaveProductToECommerce(nullptr, QStringLiteral("P1"));
    DeleteProductFromECommerce(nullptr, QStringLiteral("P1"));
    EXPECT_TRUE(m_status.isEmpty());
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(ProductECommerceTest, LinkFollowsTheOnlineSetting)
{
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
    struct Case {
        void (*push)(TfwConnection *, const QString &);
        QString warning;
    } cases[] = {
        {SaveProductToECommerce, QStringLiteral("Error Guardando Producto en ylos: servidor no disponible")},
        {DeleteProductFromECommerce, QStringLiteral("Error Borrando Producto en ylos: servidor no disponible")},
    };
    for (const Case &c : cases) {
        m_status.clear();
        TfwScriptedMessages messages;
        c.push(nullptr, QStringLiteral("P1"));
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.texts().value(0), c.warning);
        EXPECT_EQ(messages.messages.value(0).type, mtWarning);
        EXPECT_EQ(m_status.value(m_status.size() - 1), QString());
        EXPECT_TRUE(IsDefaultCursor());
    }
}

TEST_F(ProductECommerceTest, OtherErrorsPassOnWithTheStatusCleared)
{
    registerJob(true);
    m_log.failure = JobLog::Failure::Other;
    TfwScriptedMessages messages;
    EXPECT_THROW(SaveProductToECommerce(nullptr, QStringLiteral("P1")), std::runtime_error);
    EXPECT_TRUE(messages.messages.isEmpty());
    ASSERT_EQ(m_status.size(), 2);
    EXPECT_EQ(m_status.value(1), QString());
    EXPECT_TRUE(IsDefaultCursor());
}

} // namespace
} // namespace talvo
