// Work schedules and a presence day walked from the menu of a new
// installation at 1280x800, as a user does: "Horarios" > "Entrar" takes a
// new schedule typed into its card, a period typed into its grid and its
// Monday and Tuesday typed into the day rows (Tuesday starting from
// Monday's times); "Duplicar Horario" copies it into another schedule;
// "Calendario Fiestas" takes a holiday; an employee's Monday opens on the
// presence card prefilled from the schedule, its punches seeded from the
// schedule and one of them retyped, the day rebuilt from them and saved.
#include <QLineEdit>
#include <QTest>

#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "hr/WorkScheduleEditing.h"
#include "hr/dmPersonal.h"
#include "hr/ui/kvPE101.h"
#include "hr/ui/kvPE201.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/GridTyping.h"
#include "tests/framework/forms/ui/ModalAnswers.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

class PresenceDayWalkTest : public FreshProgramTest {
protected:
    // The cell typed and the editor left with Return.
    QString cell(TfwDBGrid *grid, const char *field, const QString &text)
    {
        const QString missing = typeIntoCell(grid, grid->currentIndex().row(), field, text);
        if (missing.isEmpty())
            pressInGrid(grid, Qt::Key_Return);
        return missing;
    }
    // The button at the right end of a card's edit clicked.
    bool clickEditButton(TfwDBEdit *e)
    {
        if (!e || !test::ensureActive(e))
            return false;
        QTest::mouseClick(e, Qt::LeftButton, Qt::NoModifier, QPoint(e->width() - 4, e->height() / 2));
        test::settle();
        return true;
    }
};

TEST_F(PresenceDayWalkTest, SchedulesHolidayAndAnEmployeesDayRebuiltFromPunches)
{
    // "Horarios" > "Entrar": a new schedule.
    auto *card = fromMenu<hr::TkvPE201>(QStringLiteral("PE201"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->ModuleCaption(), QStringLiteral("Horarios"));
    noErrors("abrir horarios");
    ASSERT_TRUE(test::clickWindowMenuItem(card, QStringLiteral("Acci&ones"), QStringLiteral("Nuevo Horario")));
    type(card, "Codigo", QStringLiteral("TURNO"));
    type(card, "Descripcion", QStringLiteral("Turno partido"));
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descripcion FROM RHHorariosCab WHERE Empresa = 1")),
        QStringList {QStringLiteral("TURNO|Turno partido")});
    noErrors("guardar el horario");

    // Its period from 1 January typed into the card's grid.
    TfwDBGrid *periods = card->PeriodsGrid();
    ASSERT_TRUE(test::ensureActive(periods));
    // Down on the empty grid starts its first row.
    ASSERT_TRUE(test::clickCell(periods, periods->model()->index(0, 0)) || true);
    pressInGrid(periods, Qt::Key_Down);
    ASSERT_EQ(cell(periods, "DesdeFecha", QStringLiteral("01-01-2026")), QString());
    pressInGrid(periods, Qt::Key_Down);
    if (periods->DataSet()->State() == dataset::DataSetState::Insert)
        pressInGrid(periods, Qt::Key_Escape);
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, to_char(DesdeFecha, 'YYYY-MM-DD') FROM RHHorariosLin")),
        QStringList {QStringLiteral("TURNO|2026-01-01")});
    noErrors("guardar el periodo");

    // Its days: Monday typed, Tuesday started from Monday's times.
    QStringList typing;
    {
        const test::DeferredContext answering = test::answerModals<hr::TkvPE201D>({[&typing](hr::TkvPE201D *d) {
            TfwDBGrid *grid = d->Grid();
            if (!test::ensureActive(grid)) {
                typing << QStringLiteral("sin rejilla");
                d->close();
                return;
            }
            pressInGrid(grid, Qt::Key_Down);
            typing << QString::number(d->Days()->Dia->AsInteger());
            for (const auto &[field, text] : {std::pair {"HoraEntrada1", "0900"}, std::pair {"HoraSalida1", "1300"},
                     std::pair {"HoraEntrada2", "1500"}, std::pair {"HoraSalida2", "1900"}}) {
                const QString missing = typeIntoCell(grid, grid->currentIndex().row(), field, QLatin1String(text));
                if (!missing.isEmpty())
                    typing << missing;
                pressInGrid(grid, Qt::Key_Return);
            }
            // Down writes Monday and starts Tuesday with the same times.
            pressInGrid(grid, Qt::Key_Down);
            typing << QString::number(d->Days()->Dia->AsInteger()) + d->Days()->HoraSalida2->AsString();
            const QString missing
                = typeIntoCell(grid, grid->currentIndex().row(), "HoraEntrada1", QStringLiteral("0900"));
            if (!missing.isEmpty())
                typing << missing;
            pressInGrid(grid, Qt::Key_Return);
            pressInGrid(grid, Qt::Key_Down);
            if (d->Days()->DataSet()->State() == dataset::DataSetState::Insert)
                pressInGrid(grid, Qt::Key_Escape);
            d->close();
        }});
        card->Controller()->OpenPeriodDays();
    }
    EXPECT_EQ(typing, (QStringList {QStringLiteral("1"), QStringLiteral("21900")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Dia, HoraEntrada1, HoraSalida1, HoraEntrada2, HoraSalida2, TotalHoras"
                                  " FROM RHHorariosLinDia ORDER BY Dia")),
        (QStringList {QStringLiteral("1|0900|1300|1500|1900|8.0000"), QStringLiteral("2|0900|1300|1500|1900|8.0000")}));
    shot("horario");
    noErrors("dias del horario");

    // "Duplicar Horario" into TURNO2.
    {
        const test::DeferredContext answering = test::answerModals<hr::TkvPE201DU>({[](hr::TkvPE201DU *d) {
            d->SetTarget(QStringLiteral("TURNO2"));
            test::clickButton(d->btnOk());
        }});
        ASSERT_TRUE(test::clickWindowMenuItem(card, QStringLiteral("Acci&ones"), QStringLiteral("Duplicar Horario")));
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, coalesce(Descripcion, ''), count(*) FROM RHHorariosCab"
                                  " JOIN RHHorariosLinDia USING (Empresa, Codigo) GROUP BY Codigo, Descripcion"
                                  " ORDER BY Codigo")),
        (QStringList {QStringLiteral("TURNO|Turno partido|2"), QStringLiteral("TURNO2||2")}));
    noErrors("duplicar");
    if (auto *copy = shownWindow<hr::TkvPE201>(QStringLiteral("TkvPE201")); copy && copy != card)
        close(copy);
    close(card);

    // "Calendario Fiestas": a holiday typed into the grid.
    auto *holidays = fromMenu<hr::TkvPE220>(QStringLiteral("PE220"));
    ASSERT_NE(holidays, nullptr);
    EXPECT_EQ(holidays->ModuleCaption(), QStringLiteral("Calendario Fiestas"));
    TfwDBGrid *grid = holidays->Grid();
    ASSERT_TRUE(test::ensureActive(grid));
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetInsert"));
    ASSERT_EQ(cell(grid, "Fecha", QStringLiteral("06-01-2026")), QString());
    ASSERT_EQ(cell(grid, "Descripcion", QStringLiteral("Reyes")), QString());
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    EXPECT_EQ(rows(QStringLiteral("SELECT to_char(Fecha, 'YYYY-MM-DD'), Descripcion FROM RHCalendarioFiestas")),
        QStringList {QStringLiteral("2026-01-06|Reyes")});
    shot("fiestas");
    close(holidays);
    noErrors("fiestas");

    // An employee's Monday, as the calendar opens it.
    exec(
        QStringLiteral("INSERT INTO RHEmpleados (Empresa, Codigo, Nombre, Apellido1, Estatus, Horario,"
                       " ControlMarcajes, FechaContrato) VALUES (1, 7, 'Marta', 'Ruiz', 0, 'TURNO', 1, '2020-01-01')"));
    TfwModuleForm *opened = CreateModule(QStringLiteral("TkvPE101"));
    opened->Link()->KeyValue = QVariantList {7, QStringLiteral("02-03-2026")};
    opened->ShowModule();
    auto *presence = shownWindow<hr::TkvPE101>(QStringLiteral("TkvPE101"));
    ASSERT_NE(presence, nullptr);
    hr::TdcRHPresencia *day = presence->Presence();
    ASSERT_EQ(day->State(), dataset::DataSetState::Insert);
    EXPECT_EQ(day->HorasJornada->AsCurrency(), Currency::fromInt(8));

    // The punch count's button: the schedule's four punches; the last one
    // retyped at 19:30.
    QStringList punched;
    {
        const test::DeferredContext answering = test::answerModals<hr::TkvPE101M>({[&punched](hr::TkvPE101M *m) {
            TfwDBGrid *punches = m->Grid();
            punched << QString::number(m->Punches()->DataSet()->RecordCount());
            if (!test::ensureActive(punches)) {
                m->close();
                return;
            }
            m->Punches()->Last();
            test::settle();
            const QString missing
                = typeIntoCell(punches, punches->currentIndex().row(), "Hora", QStringLiteral("1930"));
            if (!missing.isEmpty())
                punched << missing;
            pressInGrid(punches, Qt::Key_Return);
            if (m->Punches()->IsEditing())
                m->Punches()->Post();
            m->close();
        }});
        ASSERT_TRUE(clickEditButton(edit(presence, "CALMarcajes")));
    }
    EXPECT_EQ(punched, QStringList {QStringLiteral("4")});
    EXPECT_EQ(day->State(), dataset::DataSetState::Edit);
    EXPECT_EQ(day->HorasReales->AsCurrency(), Currency::parse(QStringLiteral("8.5")));
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Empleado, to_char(Fecha, 'YYYY-MM-DD'), HorarioAplicado, HorasJornada,"
                                  " HorasReales, HorasAusencia FROM RHPresencia")),
        QStringList {QStringLiteral("7|2026-03-02|TURNO|8.0000|8.5000|0.0000")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Operacion, Hora FROM RHMarcajes WHERE Empleado = 7 ORDER BY Hora")),
        (QStringList {
            QStringLiteral("0|0900"), QStringLiteral("1|1300"), QStringLiteral("0|1500"), QStringLiteral("1|1930")}));
    shot("presencia");
    close(presence);
    noErrors("presencia");
}

} // namespace
} // namespace talvo::endtoend
