// The presence reports, the presence calendar and the mass absence change
// walked from the menu of a new installation at 1280x800: each report run
// with "Visualizar" to its preview lines ("Incidencias Marcajes" on a typed
// period), "Presencia Mensual" opening an employee's calendar painted by
// its days, and "Cambios Masivos" writing an absence into the working days
// of a typed period for the ticked employee.
#include <QCheckBox>
#include <QImage>
#include <QTest>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/ui/fwCalendar.h"
#include "framework/forms/ui/fwGrids.h"
#include "hr/ui/kvPE009.h"
#include "hr/ui/kvPE300.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/ListingPreview.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

// Everything runs in one test on one database, and the order of the steps matters. The reports and
// the calendar read the single presence day written by SQL, and the mass change comes last because
// it adds days to the same table and its wait counts all of that table's rows.
class PresenceReportsWalkTest : public FreshProgramTest {
protected:
    // Ana (1) works Monday to Friday 09:00-17:00; on Monday 2 February 2026
    // she was 1.5 hours away without reason and punched in and out.
    void writePresence()
    {
        exec(QStringLiteral("INSERT INTO RHHorariosCab (Empresa, Codigo, Descripcion, MargenEntrada)"
                            " VALUES (1, 'GEN', 'General', 15)"));
        exec(QStringLiteral("INSERT INTO RHHorariosLin (Empresa, Codigo, DesdeFecha) VALUES (1, 'GEN', '2026-01-01')"));
        // generate_series(1, 5) gives one schedule row for each of the days 1 to 5 and none for 6
        // and 7. The mass change relies on that gap: a typed week of seven days must give five
        // absences.
        exec(QStringLiteral("INSERT INTO RHHorariosLinDia (Empresa, Codigo, DesdeFecha, Dia, Tipo, HoraEntrada1,"
                            " HoraSalida1, TotalHoras) SELECT 1, 'GEN', '2026-01-01', d, 0, '0900', '1700', 8"
                            " FROM generate_series(1, 5) d"));
        exec(QStringLiteral("INSERT INTO RHEmpleados (Empresa, Codigo, Nombre, Alias, Estatus, Horario, FechaContrato,"
                            " ControlMarcajes) VALUES (1, 1, 'Ana', 'Ana Sanz', 0, 'GEN', '2020-01-01', 1)"));
        exec(QStringLiteral("INSERT INTO RHMotivosAusencia (Empresa, Codigo, Descripcion, Tipo)"
                            " VALUES (1, 'MED', 'Medico', 1)"));
        // The hours add up to the day, 6.5 worked + 1.5 absent = 8. MotivoAusencia is left unset,
        // which is what PE302 has to report, and this is the only presence row until the mass
        // change.
        exec(QStringLiteral("INSERT INTO RHPresencia (Empresa, Empleado, Fecha, Tipo, HorasJornada, HorasReales,"
                            " HorasAusencia, HorasExtras) VALUES (1, 1, '2026-02-02', 0, 8, 6.5, 1.5, 0)"));
        // From 0900 to 1530 is 6.5 hours, the same as HorasReales above; PE301 and PE304 look for
        // these two punches.
        exec(QStringLiteral("INSERT INTO RHMarcajes (Empresa, Empleado, Fecha, Hora, Operacion, FechaJornada)"
                            " VALUES (1, 1, '2026-02-02', '0900', 0, '2026-02-02'),"
                            " (1, 1, '2026-02-02', '1530', 1, '2026-02-02')"));
    }
    // The report's preview lines; the period typed first when given.
    QStringList runReport(const char *code, const QString &period = QString())
    {
        // A window that does not open gives an empty list, so the caller's search for its texts
        // fails too and the loop goes on to the next report.
        auto *w = fromMenu<reports::TfwModuleLinesReport>(QString::fromLatin1(code));
        if (!w)
            return {};
        noErrors("abrir");
        // An empty period types nothing and leaves the sheet as the window opened it.
        if (!period.isEmpty() && !test::typeIntoSheet(w->Sheet(), QStringLiteral("Periodo"), period)) {
            ADD_FAILURE() << code << ": no Periodo on the sheet";
            return {};
        }
        reports::TfwModuleLReportPreview *preview
            = visualizeListing(w, [this] { return m_messages.texts().join(u'\n'); });
        // The lines are copied out as text before the preview is closed below.
        const QStringList lines = preview ? previewLines(preview) : QStringList();
        shot(code);
        noErrors(code);
        if (preview)
            preview->close();
        close(w);
        return lines;
    }
    static bool anyLineHas(const QStringList &lines, std::initializer_list<const char *> texts)
    {
        // All the texts must stand in the same line: "1530" in one line and "Salida" in another is
        // no match. An empty list of lines gives false.
        for (const QString &line : lines) {
            bool all = true;
            for (const char *t : texts)
                all = all && line.contains(QString::fromUtf8(t));
            if (all)
                return true;
        }
        return false;
    }
};

TEST_F(PresenceReportsWalkTest, ReportsCalendarAndMassChangeFromTheMenu)
{
    writePresence();
    const struct {
        const char *code;
        const char *period;
        std::initializer_list<const char *> texts;
    } reportCases[] {
        {"PE302", "02/02/2026..06/02/2026", {"No hay Motivo Ausencia"}},
        {"PE301", "", {"E(09:00); S(15:30)"}},
        {"PE304", "", {"1530", "Salida"}},
        {"PE330", "", {"Ana Sanz"}},
        {"PE305", "", {"Ana Sanz"}},
        {"PE303", "", {"Ana Sanz"}},
    };
    for (const auto &r : reportCases) {
        // The trace names the report in a failure, since every case shares the same expectation.
        SCOPED_TRACE(r.code);
        const QStringList lines = runReport(r.code, QString::fromLatin1(r.period));
        EXPECT_TRUE(anyLineHas(lines, r.texts)) << lines.join(u'\n').toStdString();
    }

    // "Presencia Mensual": the query lists Ana; her row opens the calendar.
    auto *query = fromMenu<hr::TkvPE030>(QStringLiteral("PE030"));
    ASSERT_NE(query, nullptr);
    ASSERT_TRUE(test::clickButton(query->ExecuteButton()));
    test::waitUntil([query] { return query->ResultPageShown(); });
    QAbstractItemView *grid = query->Grid();
    ASSERT_NE(grid, nullptr);
    // The index taken next needs a first row, so the wait is for rows in the model and not just
    // for the result page.
    ASSERT_TRUE(test::waitUntil([grid] { return grid->model() && grid->model()->rowCount() > 0; }));
    const QModelIndex first = grid->model()->index(0, 1);
    // Scrolling first brings the cell inside the viewport, where the double click at its centre
    // can reach it.
    grid->scrollTo(first);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(first).center());
    test::settle();
    auto *calendar = shownWindow<hr::TkvPE009>(QStringLiteral("TkvPE009"));
    ASSERT_NE(calendar, nullptr);
    // The month is set explicitly so that 2 February 2026 is on show whatever the day the test
    // runs.
    calendar->SetCalendarDate(QDate(2026, 2, 10));
    test::settle();
    shot("PE009");
    TfwCalendar *days = calendar->Calendar();
    const QImage image = days->grab().toImage();
    for (int row = 0; row < 7; ++row)
        for (int column = 0; column < 7; ++column)
            if (days->CellDate(column, row) == QDate(2026, 2, 2)) {
                // The cell is found by its date, because its row and column depend on how the
                // month falls in the grid. The colour is read near the bottom right corner, 4
                // pixels in and 3 up, so other painting at that spot would change the result.
                const QRect cell = days->CellRect(column, row);
                EXPECT_EQ(image.pixelColor(cell.right() - 4, cell.bottom() - 3), QColor(0xD2, 0xFF, 0xD2));
            }
    noErrors("calendario");
    close(calendar);
    close(query);

    // "Cambios Masivos": the reason and the week typed, Ana ticked, "Finalizar".
    auto *mass = fromMenu<hr::TkvPE040>(QStringLiteral("PE040"));
    ASSERT_NE(mass, nullptr);
    EXPECT_EQ(mass->ModuleCaption(), QStringLiteral("Cambios Masivos por Ausencia"));
    ASSERT_TRUE(test::typeIntoSheet(mass->FilterSheet(), QStringLiteral("Motivo Ausencia"), QStringLiteral("MED")));
    // 9 February 2026 is a Monday and the 15th a Sunday, so the period takes in a weekend that
    // must stay without absences.
    ASSERT_TRUE(test::typeIntoSheet(
        mass->FilterSheet(), QStringLiteral("Periodo Ausencia"), QStringLiteral("09/02/2026..15/02/2026")));
    ASSERT_TRUE(test::clickButton(mass->NextButton()));
    test::waitUntil([mass] { return mass->RunMaker()->GetQuery()->Active(); });
    ASSERT_NE(mass->CheckAll(), nullptr);
    // A checkbox answers clicks only over its box and label, so the click goes near the left edge
    // at mid-height instead of the centre.
    QTest::mouseClick(mass->CheckAll(), Qt::LeftButton, Qt::NoModifier, QPoint(6, mass->CheckAll()->height() / 2));
    test::settle();
    ASSERT_EQ(mass->SelectedEmployees(), QList<int> {1});
    // The answer is set before "Finalizar" is clicked, because the question comes up while that
    // click is being handled.
    m_messages.answer(TfwScriptedMessages::result(mrYes)); // "¿Confirma el Cambio Masivo?"
    ASSERT_TRUE(test::clickButton(mass->FinishButton()));
    // The row of 2 February plus five new working days make 6.
    test::waitUntil(
        [this] { return value(QStringLiteral("SELECT count(*) FROM RHPresencia")) == QStringLiteral("6"); });
    test::settle();
    noErrors("cambio masivo");
    // The date filter leaves out 2 February. Each day loses its full 8 hours, and a missing reason
    // would turn the whole concatenated text null, so the comparison covers the reason as well.
    EXPECT_EQ(rows(QStringLiteral("SELECT to_char(Fecha, 'YYYY-MM-DD') || '|' || MotivoAusencia || '|' ||"
                                  " round(HorasAusencia, 2) || '|' || round(HorasReales, 2) FROM RHPresencia"
                                  " WHERE Fecha >= '2026-02-09' ORDER BY Fecha")),
        (QStringList {"2026-02-09|MED|8.00|0.00", "2026-02-10|MED|8.00|0.00", "2026-02-11|MED|8.00|0.00",
            "2026-02-12|MED|8.00|0.00", "2026-02-13|MED|8.00|0.00"}));
    close(mass);
}

} // namespace
} // namespace talvo::endtoend
