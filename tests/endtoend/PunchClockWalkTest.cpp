// The workshop's punch clock walked from the menu of a new installation at
// 1280x800: "Taller" > "Marcajes" > "Fichador" opens the clock's card; the
// operator's number and a work order with one task are typed into its
// edits (the task fills in by itself) and F4 confirms. A second
// confirmation of the same operator closes the first punch at its time and
// leaves the second open. The clock's time is fixed through its seam; the
// operator, the task type and the order are written by SQL on the test's
// connection, as no window of the first start makes them.
#include <QApplication>
#include <QTest>

#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "tests/endtoend/WorkOrderWalk.h"
#include "tests/support/WorkshopBuilders.h"
#include "workorders/PunchClock.h"
#include "workorders/ui/kvOT045.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

using workorders::TkvOT045;
using workorders::TkvPR560;

class PunchClockWalkTest : public WorkOrderCardWalk {
protected:
    void writeClockMasters()
    {
        exec(QStringLiteral("INSERT INTO RHEmpleados (Empresa, Codigo, Nombre, Alias, Estatus, FechaAlta)"
                            " VALUES (1, 7, 'Ana', 'Ana', 0, now())"));
        exec(QStringLiteral("INSERT INTO OTOperarios (Empresa, Empleado, Planificar) VALUES (1, 7, 1)"));
        exec(QStringLiteral("INSERT INTO OTTareasTipos (Empresa, Codigo, Descripcion, PedirOT)"
                            " VALUES (1, 'MEC', 'Mecanica', 1)"));
        test::writeWorkOrder(m_db->Database(),
            {.number = QStringLiteral("A1"),
                .customer = 430,
                .lines = {{.line = 10000, .description = QStringLiteral("Frenos"), .task = 1}}});
        exec(QStringLiteral("UPDATE OTOrdenLin SET TipoTarea = 'MEC' WHERE Empresa = 1 AND Numero = 'A1'"));
    }
    // The operator and the order typed, then F4 in the card.
    void punch(TkvOT045 *w, const QDateTime &at)
    {
        w->Clock()->Now = [at] { return at; };
        type(w, "Operario", QStringLiteral("7"));
        type(w, "OT", QStringLiteral("A1"));
        EXPECT_EQ(w->WorkOrderClock()->EntryRow()->OTTarea->AsString(), QStringLiteral("1")) << "the only task";
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : static_cast<QWidget *>(w), Qt::Key_F4);
        test::settle();
    }
};

TEST_F(PunchClockWalkTest, TwoConfirmationsCloseThePunchAndOpenTheNext)
{
    writeOrderMasters();
    writeClockMasters();
    auto *w = fromMenu<TkvOT045>(QStringLiteral("OT045"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Fichador"));
    noErrors("abrir");
    shot("fichador");

    const QDate day = QDate::currentDate();
    punch(w, QDateTime(day, QTime(8, 0)));
    noErrors("primer marcaje");
    EXPECT_TRUE(w->WorkOrderClock()->EntryRow()->Operario->IsNull()) << "a new entry after the punch";
    punch(w, QDateTime(day, QTime(9, 30)));
    noErrors("segundo marcaje");
    shot("fichador_marcado");
    const QString d = day.toString(Qt::ISODate);
    EXPECT_EQ(rows(QStringLiteral("SELECT Operario, NombreOperario, to_char(FechaInicio, 'HH24:MI'),"
                                  " COALESCE(to_char(FechaFin, 'HH24:MI'), ''), OT, Tarea, TipoTarea, DescripcionTarea,"
                                  " COALESCE(to_char(Horas, 'FM0.0000'), ''), Modo, to_char(FechaInicio, 'YYYY-MM-DD')"
                                  " FROM OTMarcajes ORDER BY FechaInicio")),
        (QStringList {QStringLiteral("7|Ana|08:00|09:30|A1|1|MEC|Frenos|1.5000|1|") + d,
            QStringLiteral("7|Ana|09:30||A1|1|MEC|Frenos||1|") + d}));
    close(w);
    noErrors("cerrar");
}

// The factory's clock: "Producción" > "Fichar" opens the same card on
// production orders; a launched order typed into "Nº O.P." gives the task
// type and the description from the order, and a second confirmation
// closes the first punch. The order is written by SQL as no window of the
// first start launches one.
TEST_F(PunchClockWalkTest, TheFactoryClockPunchesALaunchedProductionOrder)
{
    writeClockMasters();
    exec(QStringLiteral("INSERT INTO OTTareasTipos (Empresa, Codigo, Descripcion, PedirOT) VALUES (1, 'FAB',"
                        " 'Fabricacion', 1)"));
    exec(QStringLiteral("INSERT INTO OrdenesProduccionCab (Empresa, Numero, Tipo, Serie, Fecha,"
                        " FechaFinalizacionPrevista, CodConjunto, DescripcionConjunto, Descripcion, Unidades, Cantidad,"
                        " Estado, Bloqueada, TipoTareaMarcaje, FechaCreado) VALUES (1, 'OP7', 0, 1, CURRENT_DATE,"
                        " CURRENT_DATE, 'KIT', 'Mesa', 'Roble', 5, 5, 1, 0, 'FAB', now())"));
    auto *w = fromMenu<TkvPR560>(QStringLiteral("PR560"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Fichador"));
    noErrors("abrir");
    const QDate day = QDate::currentDate();
    for (const QTime at : {QTime(7, 0), QTime(11, 15)}) {
        w->Clock()->Now = [day, at] { return QDateTime(day, at); };
        type(w, "Operario", QStringLiteral("7"));
        type(w, "OP", QStringLiteral("OP7"));
        EXPECT_EQ(w->FactoryClock()->EntryRow()->DescripcionTarea->AsString(), QStringLiteral("Mesa - Roble"));
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : static_cast<QWidget *>(w), Qt::Key_F4);
        test::settle();
        noErrors("marcaje");
    }
    shot("fichador_fabrica");
    EXPECT_EQ(rows(QStringLiteral("SELECT Operario, to_char(FechaInicio, 'HH24:MI'),"
                                  " COALESCE(to_char(FechaFin, 'HH24:MI'), ''), OP, TipoTarea, DescripcionTarea,"
                                  " COALESCE(to_char(Horas, 'FM0.0000'), ''), COALESCE(OT, '')"
                                  " FROM OTMarcajes ORDER BY FechaInicio")),
        (QStringList {QStringLiteral("7|07:00|11:15|OP7|FAB|Mesa - Roble|4.2500|"),
            QStringLiteral("7|11:15||OP7|FAB|Mesa - Roble||")}));
    close(w);
    noErrors("cerrar");
}

} // namespace
} // namespace talvo::endtoend
