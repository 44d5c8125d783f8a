// The replenishment reports' windows offscreen: each opens by its class
// name with its caption and its report, the one-document needs on the
// document kind of their card.
#include "framework/data/fwProcess.h"
#include "manufacturing/kvPR361.h"
#include "manufacturing/kvPR363.h"
#include "manufacturing/kvPR586.h"
#include "manufacturing/kvVE221.h"
#include "manufacturing/ui/ManufacturingArea.h"
#include "manufacturing/ui/ReplenishmentWindows.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

namespace talvo {
namespace {

// These tests need the area's database but no rows of their own: they look at which window opens,
// which report it holds and how the report's option fields act on each other. Windows are opened
// by class name and handled through their common base TfwModuleLinesReport, then closed.
class ReplenishmentWindowsTest : public test::AreaWindowTest<ReplenishmentWindowsTest, manufacturing::RegisterArea> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("replenishment_ui")); }
};

TEST_F(ReplenishmentWindowsTest, EachWindowOpensItsReport)
{
    using namespace manufacturing;
    // Tests from left to right, so a null window or report gives false and is not dereferenced. A
    // class derived from the expected one is accepted too.
    const auto is = [](reports::TfwModuleLinesReport *w, const QMetaObject &report) {
        return w && w->Report() && w->Report()->metaObject()->inherits(&report);
    };
    // The report class is kept as a meta object so that it can be table data. Several windows
    // share one report: TkvPR586 and TkvPR586DD, and the three TkvVE221 ones. TkvPR361 has a class
    // of the same name from another namespace.
    const struct {
        const char *className, *caption;
        const QMetaObject *report;
    } windows[] {{"TkvPR363", "Informe Stock a Reponer", &TqrStockAReponer::staticMetaObject},
        {"TkvPR586", "Movimientos Periodo", &TqrMovimientosPeriodo::staticMetaObject},
        {"TkvPR586DD", "Movimientos Periodo", &TqrMovimientosPeriodo::staticMetaObject},
        {"TkvVE221", "Calculo Necesidades Pedidos", &kvVE221::TqrNecesidadesSegunPedidos::staticMetaObject},
        {"TkvVE221D", "Calculo Necesidad Pedido", &kvVE221::TqrNecesidadesSegunPedidos::staticMetaObject},
        {"TkvVE221P", "Calculo Necesidad Presupuesto", &kvVE221::TqrNecesidadesSegunPedidos::staticMetaObject},
        {"TkvPR361", "Lista Producción", &kvPR361::TqrNecesidadesSegunPedidos::staticMetaObject}};
    for (const auto &k : windows) {
        SCOPED_TRACE(k.className);
        auto *w = open<reports::TfwModuleLinesReport>(QLatin1String(k.className));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(k.caption));
        EXPECT_TRUE(is(w, *k.report));
        // Only reports that cast to the kvVE221 class have a kind to check. TkvVE221P must give 1
        // and the others 2, so TkvVE221D expects 2.
        if (auto *needs = qobject_cast<kvVE221::TqrNecesidadesSegunPedidos *>(w->Report())) {
            EXPECT_EQ(needs->Kind(), QLatin1String(k.className) == QLatin1String("TkvVE221P") ? 1 : 2);
        }
        w->close();
    }
}

// A new period in the sheet moves the comparative period to the same
// range a year earlier; a text that names no range leaves it.
TEST_F(ReplenishmentWindowsTest, ThePeriodMovesTheComparativeOne)
{
    auto *w = open<reports::TfwModuleLinesReport>(QStringLiteral("TkvPR586"));
    ASSERT_NE(w, nullptr);
    TfwInputField *period = w->Report()->Options()->FindField(QStringLiteral("Periodo"));
    TfwInputField *comparative = w->Report()->Options()->FindField(QStringLiteral("PeriodoComparativo"));
    ASSERT_TRUE(period && comparative);
    // The handlers are called directly below, so they must be set before the test goes on.
    ASSERT_TRUE(period->OnChange && period->OnButtonClick && comparative->OnButtonClick);
    period->SetValue(QStringLiteral("01/03/2024..31/05/2024"));
    // The test calls the change handler itself after setting the value. Both ends go back one year
    // and come out with dashes: 01/03/2024..31/05/2024 gives 01-03-2023..31-05-2023.
    period->OnChange(*period);
    EXPECT_EQ(comparative->GetValue().toString(), QStringLiteral("01-03-2023..31-05-2023"));
    period->SetValue(QStringLiteral("no es un periodo"));
    period->OnChange(*period);
    // The earlier result must still stand: a text that can't be read as a range neither clears nor
    // changes the comparative period.
    EXPECT_EQ(comparative->GetValue().toString(), QStringLiteral("01-03-2023..31-05-2023"));
    w->close();
}

} // namespace
} // namespace talvo
