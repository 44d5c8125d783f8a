// A machine plan walked from the menu of a new installation at 1280x800:
// "Producción" > "Marcajes" > "Planificación Máquinas" opens the plan card;
// "Planificación" > "Nueva" starts a plan, the machine and the days typed
// into the card's edits and saved; "Líneas" > "Agregar OP's" opens the
// order picker, where both launched orders are clicked and accepted with
// F4; the plan's start is typed again and "Recalcular" re-times the lines;
// the first line is moved down with "Bajar Línea". The plan and its lines
// are checked in the rows. The work centre, the machine and the launched
// orders are written by SQL on the test's connection, as no window of the
// first start makes them.
#include <QTest>

#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "manufacturing/dmProduccionMaquinas.h"
#include "manufacturing/kvPR576L.h"
#include "manufacturing/ui/kvPR576.h"
#include "manufacturing/ui/kvPR576B.h"
#include "manufacturing/ui/kvPR576L.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/framework/forms/ui/ModalAnswers.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

class MachinePlanningWalkTest : public FreshProgramTest {
protected:
    // Centre C1 on the company's first warehouse; machine M1 of that centre
    // makes 10 an hour with 0:15 of set-up; two launched orders of today.
    void writePlanningMasters()
    {
        const QString warehouse = value(QStringLiteral("SELECT MIN(Codigo) FROM Almacenes WHERE Empresa = 1"));
        ASSERT_FALSE(warehouse.isEmpty()) << "a new company has a warehouse";
        exec(QStringLiteral("INSERT INTO Centros (Empresa, Codigo, Descripcion, Almacen, Serie) VALUES"
                            " (1, 'C1', 'Taller', '%1', 1)")
                 .arg(warehouse));
        exec(QStringLiteral("INSERT INTO ProduccionMaquinas (Empresa, Codigo, Descripcion, Centro, Estatus,"
                            " UnidadesHora, MargenTiempo, FechaCreado, FechaActualizado, Operador) VALUES"
                            " (1, 'M1', 'Prensa', 'C1', 0, 10, 0.25 / 24, now(), now(), 1)"));
        exec(QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre, TipoProducto, UnidadMedidaBase,"
                            " Estatus, Bloqueado, DimVariantes) VALUES (1, 'KIT', 'Producto KIT', 'MP', 'UD', 0, 0,"
                            " 0)"));
        exec(QStringLiteral("INSERT INTO OrdenesProduccionCab (Empresa, Numero, Tipo, Serie, Fecha,"
                            " FechaFinalizacionPrevista, CodConjunto, DescripcionConjunto, AlmacenProduccion,"
                            " Unidades, Cantidad, Estado, Centro, Bloqueada, TipoTareaMarcaje, FechaCreado) VALUES"
                            " (1, 'A000001', 0, 1, CURRENT_DATE, CURRENT_DATE, 'KIT', 'Producto KIT', '%1', 20, 20,"
                            " 1, 'C1', 0, 'P', now()), (1, 'A000002', 0, 1, CURRENT_DATE, CURRENT_DATE, 'KIT',"
                            " 'Producto KIT', '%1', 10, 10, 1, 'C1', 0, 'P', now())")
                 .arg(warehouse));
    }

    QStringList lineRows()
    {
        return rows(QStringLiteral("SELECT l.Linea, l.Codigo, to_char(l.FechaInicio, 'HH24:MI'),"
                                   " to_char(l.FechaFinPrevista, 'HH24:MI'),"
                                   " to_char(l.TiempoAcumulado * interval '1 day', 'HH24:MI')"
                                   " FROM ProduccionPlanificacionMaquinasLin l ORDER BY l.Linea"));
    }
};

TEST_F(MachinePlanningWalkTest, PlansTwoOrdersRetimesThemAndMovesALineDown)
{
    writePlanningMasters();
    if (HasFatalFailure())
        return;
    auto *w = fromMenu<TkvPR576>(QStringLiteral("PR576"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Planificación Máquina"));
    TkvPR576L *lines = w->Lines();
    ASSERT_NE(lines, nullptr);
    EXPECT_TRUE(lines->isVisible());
    noErrors("abrir");

    // A new plan of M1 for five days, saved.
    ASSERT_TRUE(test::clickWindowMenuItem(w, QStringLiteral("Planificación"), QStringLiteral("Nueva")));
    TdcProduccionPlanificacionMaquinasCab *header = w->Header();
    ASSERT_EQ(header->DataSet()->State(), dataset::DataSetState::Insert);
    type(w, "CodMaquina", QStringLiteral("M1"));
    EXPECT_EQ(header->DescripcionMaquina->AsString(), QStringLiteral("Prensa"));
    EXPECT_EQ(header->Centro->AsString(), QStringLiteral("C1"));
    type(w, "DiasAPlanificar", QStringLiteral("5"));
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    noErrors("guardar");
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, CodMaquina, Centro, DiasAPlanificar,"
                                  " FechaFin = FechaInicio + interval '5 days' - interval '1 minute'"
                                  " FROM ProduccionPlanificacionMaquinasCab")),
        QStringList {QStringLiteral("1|M1|C1|5|true")});
    shot("planificacion_maquina");

    // Both launched orders picked: each clicked, then F4.
    {
        const test::DeferredContext picking = test::answerModals<TkvPR576OP>({[](TkvPR576OP *picker) {
            test::waitUntil([picker] { return picker->ResultOpen() && picker->ResultRowCount() == 2; });
            TfwDBGrid *grid = picker->Grid();
            if (!grid || picker->ResultRowCount() != 2) {
                picker->CloseModule();
                return;
            }
            for (int row = 0; row < 2; ++row)
                test::clickCell(grid, grid->model()->index(row, 0));
            // " Selecciona ", F4 in the active window.
            test::ensureActive(grid);
            QTest::keyClick(grid, Qt::Key_F4);
            test::settle();
        }});
        ASSERT_TRUE(test::clickWindowMenuItem(w, QStringLiteral("Líneas"), QStringLiteral("Agregar OP's")));
    }
    noErrors("agregar");
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, TipoLinea, Codigo, Cant FROM ProduccionPlanificacionMaquinasLin"
                                  " ORDER BY Linea")),
        (QStringList {QStringLiteral("10000|1|A000001|20"), QStringLiteral("20000|1|A000002|10")}));

    // Started again tomorrow at 08:00 and re-timed.
    const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("dd-MM-yyyy"));
    type(w, "FechaInicio", tomorrow + QStringLiteral(" 08:00"));
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    m_messages.answer(TfwScriptedMessages::result(mrYes));
    ASSERT_TRUE(test::clickWindowMenuItem(w, QStringLiteral("Líneas"), QStringLiteral("Recalcular")));
    noErrors("recalcular");
    EXPECT_EQ(lineRows(),
        (QStringList {
            QStringLiteral("10000|A000001|08:00|10:15|02:15"), QStringLiteral("20000|A000002|10:15|11:30|03:30")}));

    // The first line moved down.
    TfwDBGrid *grid = lines->Grid();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(test::clickCell(grid, grid->model()->index(0, 1)));
    ASSERT_EQ(lines->Planner()->Lines()->Linea->AsInteger(), 10000);
    ASSERT_TRUE(test::clickWindowMenuItem(w, QStringLiteral("Líneas"), QStringLiteral("Bajar Línea")));
    noErrors("bajar");
    EXPECT_EQ(lineRows(),
        (QStringList {
            QStringLiteral("10000|A000002|08:00|09:15|01:15"), QStringLiteral("20000|A000001|09:15|11:30|03:30")}));
    EXPECT_EQ(lines->Planner()->Lines()->Codigo->AsString(), QStringLiteral("A000001"));
    shot("planificacion_lineas");
    close(w);
    noErrors("cerrar");
}

} // namespace
} // namespace talvo::endtoend
