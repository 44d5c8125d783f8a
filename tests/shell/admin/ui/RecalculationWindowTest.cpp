// "Recalcular": the sheet's switches choose the groups, the users are warned
// first and the window closes when the run ends.
#include "shell/admin/ui/TkvGN091.h"

#include <gtest/gtest.h>

#include <QPointer>

#include "framework/data/fwDB.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "shell/core/ViewRegeneration.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

namespace {

using namespace talvo;

// Replaces the real regenerations by recorders that only note their number, so the test sees which
// ones the window runs and in what order without rebuilding anything. The recorders are registered
// before the window is created and removed when the test ends. The window is expected to close
// itself after the run, which is why the fixture holds it through a guarded pointer.
class RecalculationWindowTest : public test::DataConnectionTest<RecalculationWindowTest> {
protected:
    static void SetUpTestSuite()
    {
        RegisterModuleClass<TkvGN091>(QStringLiteral("TkvGN091"), {TfwModuleAccess::Free, {}, {}});
        OpenDatabase(QStringLiteral("admin_gn091"));
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        // The number is captured by value, so each recorder keeps its own; the fixture is captured
        // by pointer, which ties the recorders to the life of this test.
        for (int op = 1; op <= ViewRegenerationCount; ++op)
            RegisterViewRegeneration(TViewRegeneration(op), [this, op](TfwConnection &) { order << op; });
        m_previousSession = SessionConnection;
        SessionConnection = m_conn.get();
        m_main = test::ShowTestMainWindow(QSize(800, 600));
        m_window = static_cast<TkvGN091 *>(CreateModule(QStringLiteral("TkvGN091")));
        m_window->ShowModule();
        test::settle();
    }
    void TearDown() override
    {
        // Null after a finished run, as the window has then closed and deleted itself.
        if (m_window)
            m_window->CloseModule();
        test::CloseTestMainWindow(m_main);
        SessionConnection = m_previousSession;
        // The recorders point into this fixture, so they are replaced by empty functions before it
        // is destroyed.
        for (int op = 1; op <= ViewRegenerationCount; ++op)
            RegisterViewRegeneration(TViewRegeneration(op), {});
        DataConnectionTest::TearDown();
    }

    TfwScriptedMessages boxes;
    TfwConnection *m_previousSession = nullptr;
    QMainWindow *m_main = nullptr;
    QPointer<TkvGN091> m_window;
    QList<int> order;
};

TEST_F(RecalculationWindowTest, ChosenGroupsRunAfterTheWarningAndTheWindowCloses)
{
    // The node's name and its caption differ: code looks it up as "Saldos", the user reads
    // "Contable".
    EXPECT_EQ(m_window->DataSheet()->NodeByName(QStringLiteral("Saldos"))->GetCaption(), QStringLiteral("Contable"));
    m_window->DataSheet()->NodeByName(QStringLiteral("Ventas"))->SetValue(true);
    m_window->DataSheet()->NodeByName(QStringLiteral("Saldos"))->SetValue(true);
    boxes.answer({TfwScriptedMessages::enter(), TfwScriptedMessages::enter()});
    m_window->Execute();
    // Ventas is switched on first and Saldos second, yet the numbers come out ascending;
    // regenerations of groups left off do not appear.
    EXPECT_EQ(order, (QList<int> {10, 11, 12, 13, 17, 18}));
    EXPECT_EQ(boxes.texts(),
        (QStringList {QStringLiteral("Por favor pida a todos los usuarios de TALVO que salgan antes de continuar con "
                                     "este Recalculo. Gracias"),
            QStringLiteral("Recalculo Finalizado")}));
    // Lets the pending events run, so that the closed window is really destroyed before the
    // pointer is checked.
    test::settle();
    EXPECT_TRUE(m_window.isNull());
}

} // namespace
