// Master data components open windows through the module-window hook; the
// window layer's opener creates the class by name, hands it the key and, when
// modal, waits for it and returns its result key.
#include <QTimer>

#include <gtest/gtest.h>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

namespace talvo {
namespace {

class TkvFxInspecciones : public TfwModuleForm {
public:
    using TfwModuleForm::TfwModuleForm;
    static inline QVariant givenKey;
    void PrepareShow() override
    {
        givenKey = Link()->KeyValue;
        Link()->ResultValue = QString(Link()->KeyValue.toString() + QStringLiteral("-2024"));
        QTimer::singleShot(0, this, [this] { CloseWithResult(mrOk); });
    }
};

// Hands back two keys as a multiple selection.
class TkvFxVarios : public TfwModuleForm {
public:
    using TfwModuleForm::TfwModuleForm;
    void PrepareShow() override
    {
        Link()->SetResultKind(QStringLiteral("MS"));
        Link()->ResultValue = QStringLiteral("A|B");
        QTimer::singleShot(0, this, [this] { CloseWithResult(mrOk); });
    }
};

class ModuleWindowOpenerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterModuleClass<TkvFxInspecciones>(
            QStringLiteral("TkvFxInspecciones"), TfwModuleAccessRule {TfwModuleAccess::Free, QString(), QString()});
        RegisterModuleClass<TkvFxVarios>(
            QStringLiteral("TkvFxVarios"), TfwModuleAccessRule {TfwModuleAccess::Free, QString(), QString()});
    }
    void SetUp() override
    {
        m_main = test::ShowTestMainWindow(QSize(800, 600));
        m_before = SetModuleWindowOpener(nullptr);
        InstallModuleWindowOpener();
    }
    void TearDown() override
    {
        SetModuleWindowOpener(m_before);
        test::CloseTestMainWindow(m_main);
    }
    QMainWindow *m_main = nullptr;
    TfwModuleWindowOpener m_before;
};

TEST_F(ModuleWindowOpenerTest, ModalWindowGetsTheKeyAndGivesBackItsResult)
{
    const QVariant result = OpenModuleWindow(QStringLiteral("TkvFxInspecciones"), QStringLiteral("ALM1"), true);
    EXPECT_EQ(TkvFxInspecciones::givenKey, QVariant(QStringLiteral("ALM1")));
    EXPECT_EQ(result, QVariant(QStringLiteral("ALM1-2024")));
}

// Several keys come back with their kind, never as one "A|B" key.
TEST_F(ModuleWindowOpenerTest, AMultipleSelectionKeepsItsKind)
{
    const QVariant result = OpenModuleWindow(QStringLiteral("TkvFxVarios"), QVariant(), true);
    const QVariantMap expected {
        {QStringLiteral("ResultKind"), QStringLiteral("MS")}, {QStringLiteral("Value"), QStringLiteral("A|B")}};
    EXPECT_EQ(result, QVariant(expected));
}

TEST(ModuleWindowOpener, WithoutAnOpenerNothingOpens)
{
    const TfwModuleWindowOpener before = SetModuleWindowOpener(nullptr);
    EXPECT_TRUE(OpenModuleWindow(QStringLiteral("TkvFxInspecciones"), 1, true).isNull());
    SetModuleWindowOpener(before);
}

} // namespace
} // namespace talvo
