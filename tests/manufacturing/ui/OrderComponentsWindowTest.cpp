// "Componentes Conjunto" offscreen: the import from the file the user picks,
// offered again next time, and the conversion factor kept to the holders of
// the restricted-area right.
#include <QAction>

#include "framework/data/fwFields.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvPR550DC.h"
#include "manufacturing/ui/ManufacturingArea.h"
#include "manufacturing/ui/kvPR550DC.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo {
namespace {

// Products live for the whole suite, while SetUp clears the production orders and rebuilds OP1
// before each test. The tests read OrdenesProduccionCabComponentes without a filter by order, so
// their expected rows hold only while no component of an earlier test is left behind.
class OrderComponentsWindowTest : public test::AreaWindowTest<OrderComponentsWindowTest, manufacturing::RegisterArea> {
protected:
    using Base = test::AreaWindowTest<OrderComponentsWindowTest, manufacturing::RegisterArea>;
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("production_components_ui"));
        // ".", TUBO and CAJA are the codes the import test expects to find in the component rows.
        for (const char *code : {"KIT", ".", "TUBO", "CAJA"})
            test::writeProductionProduct(*s_db, {.code = QString::fromLatin1(code)});
    }
    void SetUp() override
    {
        Base::SetUp();
        test::clearProductionOrders(*s_db);
        test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP1")});
    }
    void setRight(bool on)
    {
        // Works on a copy of the session's rights and changes one flag, so the other rights keep
        // their values. The tests call it before they open the window.
        UserSessionRights rights = State().UserRights();
        rights.restrictedAreaAccess = on;
        State().SetUserRights(rights);
    }
    static QAction *action(QWidget *w, const QString &caption)
    {
        // The search goes through all descendants and compares the whole caption, trailing dots
        // included. A hidden or disabled action would still be found, so nullptr means that the
        // window has no such action at all.
        for (QAction *a : w->findChildren<QAction *>())
            if (a->text() == caption)
                return a;
        return nullptr;
    }
};

TEST_F(OrderComponentsWindowTest, ImportsThePickedFileAndOffersItNextTime)
{
    // TALVO_SOURCE_DIR must point to the source tree; when it is unset the path starts at /tests
    // and the import file is not found there.
    const QString file = qEnvironmentVariable("TALVO_SOURCE_DIR")
        + QStringLiteral("/tests/manufacturing/data/componentes_descripciones.txt");
    auto *w = open<TkvPR550DC>(QStringLiteral("TkvPR550DC"), QStringLiteral("OP1"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Componentes Conjunto"));
    // The answers are queued before the call and in the order of use: first the file, then Enter
    // for the box that follows.
    boxes.answer({TfwScriptedMessages::file(file), TfwScriptedMessages::enter()});
    w->ImportFromFile();
    // Stops the test here when no file was asked for, since first() must not be called on an empty
    // list.
    ASSERT_FALSE(boxes.fileRequests.isEmpty());
    EXPECT_EQ(boxes.fileRequests.first().defaultExt, QStringLiteral("txt"));
    // Lines are numbered in steps of 10000, and the two CAJA rows stay separate lines, 30000 and
    // 40000, instead of being merged by product.
    EXPECT_EQ(testsupport::QueryRows(s_db->connection(),
                  QStringLiteral("SELECT LineaComponente || ' ' || Producto FROM OrdenesProduccionCabComponentes"
                                 " ORDER BY LineaComponente")),
        (QStringList {"10000 .", "20000 TUBO", "30000 CAJA", "40000 CAJA"}));
    EXPECT_EQ(w->Components()->DataSet()->RecordCount(), 4);
    w->Free();

    // Cancelled the next time: the same file is offered and nothing is written.
    w = open<TkvPR550DC>(QStringLiteral("TkvPR550DC"), QStringLiteral("OP1"));
    boxes.answer(TfwScriptedMessages::cancel());
    w->ImportFromFile();
    // The list of requests runs on across both windows: one from the import above and one from
    // this cancelled call.
    ASSERT_EQ(boxes.fileRequests.size(), 2);
    EXPECT_EQ(boxes.fileRequests.last().fileName, file);
    EXPECT_EQ(w->Components()->DataSet()->RecordCount(), 4);
    w->Free();
}

TEST_F(OrderComponentsWindowTest, ConversionFactorOnlyForTheRestrictedAreaRight)
{
    setRight(false);
    auto *w = open<TkvPR550DC>(QStringLiteral("TkvPR550DC"), QStringLiteral("OP1"));
    // Without the right the action is missing, not disabled, while the import command is still
    // there.
    EXPECT_EQ(action(w, QStringLiteral("Factor Conversión...")), nullptr);
    EXPECT_NE(action(w, QStringLiteral("Importar...")), nullptr);
    w->Free();

    setRight(true);
    // Written before the window opens. With quantity 2 and factor 2.5 the stored quantity must
    // become 2 × 2.5 = 5.
    test::writeOrderComponent(
        *s_db, QStringLiteral("OP1"), {.line = 10000, .product = QStringLiteral("CAJA"), .quantity = 2});
    w = open<TkvPR550DC>(QStringLiteral("TkvPR550DC"), QStringLiteral("OP1"));
    ASSERT_NE(action(w, QStringLiteral("Factor Conversión...")), nullptr);
    // The factor is typed with a decimal comma, as a user would enter it.
    boxes.answer(TfwScriptedMessages::text(QStringLiteral("2,5")));
    w->ApplyConversionFactor();
    EXPECT_EQ(testsupport::QueryRows(
                  s_db->connection(), QStringLiteral("SELECT Cantidad FROM OrdenesProduccionCabComponentes")),
        QStringList {QStringLiteral("5")});
    w->Free();
}

} // namespace
} // namespace talvo
