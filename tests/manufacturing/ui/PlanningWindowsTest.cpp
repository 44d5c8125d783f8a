// The planning windows offscreen: their captions, the command menu the
// preview shows as tiles and the one-order form's options.
#include <QAction>
#include <QMenu>

#include "framework/data/fwProcess.h"
#include "manufacturing/kvPR580.h"
#include "manufacturing/kvPR583.h"
#include "manufacturing/ui/ManufacturingArea.h"
#include "manufacturing/ui/kvPR580.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductionBuilders.h"

namespace talvo {
namespace {

using namespace manufacturing;

// Opens the planning windows on one database shared by the suite and compares what they present,
// without running any command. Each test opens a window by class name and reaches its parts
// through that window: the preview's popup through Planning(), the option fields through Needs().
// An order number has to be handed over before the options are read, because it arrives there as a
// field value.
class PlanningWindowsTest : public test::AreaWindowTest<PlanningWindowsTest, manufacturing::RegisterArea> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("planning_windows_ui"));
        test::writeWarehouse(*s_db, {});
        test::writeProductionKit(*s_db, {.code = QStringLiteral("K"), .components = {{.element = "C"}}});
    }
};

TEST_F(PlanningWindowsTest, PendingPlanningOffersItsCommandsAsTiles)
{
    auto *w = open<TkvPR580>(QStringLiteral("TkvPR580"));
    EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("Planificación Producción")))
        << w->windowTitle().toStdString();
    // The cast gives null when the preview's menu is not a QMenu, so the assert stops the test
    // before the actions are read.
    auto *menu = qobject_cast<QMenu *>(w->Planning()->PreviewMenu);
    ASSERT_NE(menu, nullptr);
    // Flattens the menu so that one comparison covers texts, order, grouping and check marks: a
    // separator becomes "-" and a checked entry gets a trailing "*". The expected list therefore
    // also says that the first entry is the one checked.
    QStringList entries;
    for (QAction *a : menu->actions())
        entries << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isChecked() ? "*" : ""));
    EXPECT_EQ(entries,
        (QStringList {"Calcular Necesidades Componentes*", "-", "Detalle por Dia", "-", "Planificar / Crear OP",
            "Planificaciones", "-", "Pendiente Servir", "-", "Previsto Entrar de Producción",
            "Previsto Salir para Producción", "-", "Movimientos Periodo", "-", "Stock Actual", "Ficha Producto"}));
    w->Free();
}

TEST_F(PlanningWindowsTest, TheOneOrderFormShowsTheOrderNumberOnly)
{
    auto *w = open<TkvPR583_OP>(QStringLiteral("TkvPR583_OP"));
    EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("Necesidades de Componentes para Producción")));
    w->SetNumeroOP(QStringLiteral("OP7"));
    TfwInputFields *options = w->Needs()->Options();
    EXPECT_TRUE(options->FindField(QStringLiteral("NumeroOP"))->Visible());
    // These two fields are still found by name; they are hidden, not removed from the options.
    EXPECT_FALSE(options->FindField(QStringLiteral("FechaCalculo"))->Visible());
    EXPECT_FALSE(options->FindField(QStringLiteral("IncluirPlanificados"))->Visible());
    EXPECT_EQ(options->FindField(QStringLiteral("NumeroOP"))->GetValue().toString(), QStringLiteral("OP7"));
    w->Free();
}

} // namespace
} // namespace talvo
