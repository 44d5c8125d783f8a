// The machine-planning windows offscreen: the masters' lists, the plan card
// with its docked lines grid, its commands and the lines' colours.
#include <QMenu>
#include <QPointer>

#include "framework/data/fwFields.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "manufacturing/dmProduccionMaquinas.h"
#include "manufacturing/kvPR576L.h"
#include "manufacturing/ui/ManufacturingArea.h"
#include "manufacturing/ui/kvPR570.h"
#include "manufacturing/ui/kvPR576.h"
#include "manufacturing/ui/kvPR576L.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/manufacturing/ui/WindowLooks.h"

namespace talvo::manufacturing {
namespace {

// The database is filled once for both tests. The plan card test adds a plan to it, so the
// masters' expectations must not depend on plans.
class MachinePlanningWindowsTest : public test::AreaWindowTest<MachinePlanningWindowsTest, RegisterArea> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("machine_planning_windows"));
        test::writeWorkCentre(*s_db, QStringLiteral("C1"), QStringLiteral("A1"));
        // M2 has status 1, the withdrawn machine, and goes in before the default M1. The list is
        // expected as M1, M2, so it cannot simply follow the order of insertion.
        test::writeMachine(*s_db, {.code = "M2", .name = "Cortadora", .status = 1});
        test::writeMachine(*s_db, {});
        test::writePlanOperation(*s_db, {});
        // Both orders are in state 1, and the card test adds them to its plan by number.
        test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP1"), .quantity = "20", .state = 1});
        test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP2"), .quantity = "10", .state = 1});
    }
};

TEST_F(MachinePlanningWindowsTest, MastersListEveryRowWithTheirShownColumns)
{
    struct Case {
        const char *className;
        const char *caption;
        QStringList columns;
        QStringList codes;
    };
    // The suite writes no incidents, so that list is expected empty while its caption and columns
    // are still checked.
    const Case cases[] = {
        {"TkvPR570", "Máquinas", {"Codigo", "Descripcion", "UnidadesHora", "MargenTiempo", "Centro", "Estatus"},
            // A withdrawn machine is listed too.
            {"M1", "M2"}},
        {"TkvPR571", "Incidencias", {"Codigo", "Descripcion", "Comentario"}, {}},
        {"TkvPR575", "Operaciones Producción", {"Codigo", "Descripcion", "TiempoPreparacion", "Comentario"},
            {"LIMPIEZA"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.className);
        // The guarded pointer becomes null if the window is destroyed, so it does not dangle once
        // the window is closed at the end of the pass.
        QPointer<TkvPlanningMasterGrid> w = open<TkvPlanningMasterGrid>(QString::fromUtf8(c.className));
        ASSERT_TRUE(w);
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(test::VisibleColumns(w), c.columns);
        EXPECT_EQ(test::ColumnValues(w->Component()->DataSet(), QStringLiteral("Codigo")), c.codes);
        w->close();
    }
}

TEST_F(MachinePlanningWindowsTest, ThePlanCardDocksItsLinesAndOffersTheirCommands)
{
    QPointer<TkvPR576> w = open<TkvPR576>(QStringLiteral("TkvPR576"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Planificación Máquina"));
    TkvPR576L *lines = w->Lines();
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->ModuleCaption(), QStringLiteral("Planificación Máquinas Líneas"));
    EXPECT_EQ(test::VisibleColumns(lines).mid(0, 4),
        (QStringList {QStringLiteral("TipoLinea"), QStringLiteral("Codigo"), QStringLiteral("Descripcion"),
            QStringLiteral("Cant")}));
    // The menu has no name to look for, so it is recognised by holding the card's Insertar action.
    const QMenu *menu = nullptr;
    for (const QMenu *m : w->findChildren<QMenu *>())
        if (m->actions().contains(w->Command(QStringLiteral("Insertar"))))
            menu = m;
    ASSERT_TRUE(menu);
    EXPECT_EQ(test::MenuTexts(menu),
        (QStringList {QStringLiteral("Insertar"), QStringLiteral("Subir Línea"), QStringLiteral("Bajar Línea"),
            QStringLiteral("-"), QStringLiteral("Editar Incidencias"), QStringLiteral("-"),
            QStringLiteral("Agregar OP's"), QStringLiteral("Ver Detalle OP"), QStringLiteral("-"),
            QStringLiteral("Recalcular")}));

    // A new plan on the card, lines added through the docked grid's rules.
    TdcProduccionPlanificacionMaquinasCab *header = w->Header();
    header->Append();
    // Machine, start and number of days are set before any order is added, so the planner has a
    // plan to place the lines in: one day from 1 March at 8:00.
    header->CodMaquina->setAsString(QStringLiteral("M1"));
    header->FechaInicio->setAsDateTime(QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
    header->DiasAPlanificar->setAsInteger(1);
    ASSERT_TRUE(lines->Planner()->AddProductionOrders(QStringLiteral("OP1|OP2"), false));
    // No plan was written before, so the header has number 1 once the orders are added.
    EXPECT_EQ(header->Numero->AsInteger(), 1);
    EXPECT_EQ(test::ColumnValues(lines->Planner()->Lines()->DataSet(), QStringLiteral("Codigo")),
        (QStringList {QStringLiteral("OP1"), QStringLiteral("OP2")}));

    // The rows paint in their colours.
    EXPECT_FALSE(lines->Grid()->grab().isNull());

    // Row colours: both lines ended long ago (orange); the first finished (grey).
    dataset::DataSet *ds = lines->Planner()->Lines()->DataSet();
    // Lines are numbered in steps of 10000, so OP1 is 10000 and OP2 is 20000. RowColour reads the
    // current record, which is why each check locates its line first.
    ASSERT_TRUE(ds->Locate(QStringLiteral("Linea"), 20000));
    EXPECT_EQ(lines->RowColour(), QColor(255, 128, 0));
    ASSERT_TRUE(ds->Locate(QStringLiteral("Linea"), 10000));
    lines->Planner()->Lines()->Edit();
    // A real end date makes the line finished, and grey then wins over the orange it would have
    // for having ended in the past.
    lines->Planner()->Lines()->FechaFinReal->setAsDateTime(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    lines->Planner()->Lines()->Post();
    ASSERT_TRUE(ds->Locate(QStringLiteral("Linea"), 10000));
    EXPECT_EQ(lines->RowColour(), QColor(128, 128, 128));
    // Beyond the plan's end: red.
    header->Edit();
    // With 0 days the plan ends before the second line does. The header is still being edited, so
    // the colour follows the unposted value, and red wins over the orange seen above.
    header->DiasAPlanificar->setAsInteger(0);
    ASSERT_TRUE(ds->Locate(QStringLiteral("Linea"), 20000));
    EXPECT_EQ(lines->RowColour(), QColor(255, 0, 0));
    // The change of days served only the colour check; cancelling it leaves no open edit when the
    // window closes.
    header->Cancel();
    w->close();
}

} // namespace
} // namespace talvo::manufacturing
