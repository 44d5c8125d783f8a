// The workshop's punch queries on PostgreSQL: the operators at work (open
// punches on work orders, or on production orders and projects), an
// order's hours per task, its open punches, punched and planned hours and
// last task, an operator's open punch, and the appointments of the
// planning calendar's days read once for a month.
#include "workorders/qmOT.h"

#include <QDate>
#include <QDateTime>

#include "framework/data/fwContext.h"
#include "framework/data/fwDBQuery.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/PersonnelBuilders.h"
#include "tests/support/WorkshopBuilders.h"
#include "tests/support/WorkshopFindBuilders.h"

namespace talvo::workorders {
namespace {

const QDate kDay(2026, 3, 2);

// A moment of the test's day as the builders write it.
QString at(const char *time, const QDate &day = kDay)
{
    return day.toString(Qt::ISODate) + u' ' + QLatin1String(time) + QStringLiteral(":00");
}

class PunchQueriesTest : public test::DataConnectionTest<PunchQueriesTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("workorders_punch_queries")); }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        test::clearPersonnel(*s_db);
        test::clearWorkshop(*s_db);
        s_db->clearTables({QStringLiteral("OTTareasTipos")});
        m_context.Company = 1;
    }
    // The rows of a query's result, the named columns joined by '|'.
    static QStringList rows(dataset::DataSet *ds, const QStringList &columns)
    {
        if (!ds || !ds->Active())
            return {QStringLiteral("<closed>")};
        QStringList out;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            QStringList cells;
            for (const QString &c : columns) {
                const dataset::Field *f = ds->FindField(c);
                cells << (f ? f->AsString() : QStringLiteral("?"));
            }
            out << cells.join(u'|');
        }
        return out;
    }
    // An operator of the workshop: an employee with his operator row.
    static void operatorOf(int code, const char *alias, int status = 0, const char *surname = "")
    {
        test::writeEmployee(*s_db,
            {.code = code,
                .name = QLatin1String(alias),
                .surname = QLatin1String(surname),
                .alias = QLatin1String(alias),
                .status = status});
        test::writeWorkshopOperator(*s_db, {.employee = code, .alias = QLatin1String(alias), .status = status});
    }
    // A punch on a work order; open without an end.
    static void punch(int employee, const QString &start, const QString &order, const QString &end = {},
        const QString &taskType = {}, int task = 0, const QString &hours = {})
    {
        test::writeWorkshopPunch(*s_db,
            {.employee = employee,
                .start = start,
                .end = end,
                .order = order,
                .task = task,
                .taskType = taskType,
                .hours = hours});
    }

    TfwContext m_context;
};

// Every active operator once per open punch of his; one at rest shows empty
// punch columns; an inactive one is never listed. The columns carry the
// components' labels.
TEST_F(PunchQueriesTest, OperatorsAtWorkOnWorkOrders)
{
    operatorOf(1, "Ana");
    operatorOf(2, "Berta");
    operatorOf(3, "Carlos", 1);
    operatorOf(4, "Dora");
    test::writeWorkshopTaskType(*s_db, QStringLiteral("MEC"), QStringLiteral("Mecanica"));
    test::writeWorkOrder(*s_db,
        {.clase = 2,
            .number = QStringLiteral("A1"),
            .file = QStringLiteral("E1"),
            .description = QStringLiteral("Coche")});
    test::setWorkOrderColumns(*s_db, 2, QStringLiteral("A1"),
        {{QStringLiteral("VenNombre"), QStringLiteral("Cliente Uno")},
            {QStringLiteral("Marca"), QStringLiteral("SEAT")}});
    punch(1, at("08:00"), QStringLiteral("A1"), {}, QStringLiteral("MEC"));
    // Berta's punch is closed, Carlos is no longer active.
    punch(2, at("07:00"), QStringLiteral("A1"), at("08:00"));
    punch(3, at("08:00"), QStringLiteral("A1"));
    // Two open punches after a manual edit: listed twice.
    punch(4, at("08:00"), QStringLiteral("A1"));
    punch(4, at("09:00"), QStringLiteral("A1"));

    TqpEstadoMarcajesOperarios status(nullptr, m_conn.get(), m_context);
    status.Execute();
    const QStringList columns {"Empleado", "Alias", "OT", "TipoTarea", "Descripcion", "Expediente",
        "DescripcionExpediente", "VenNombre", "Marca"};
    const QStringList shown = rows(status.DataSet(), columns);
    ASSERT_EQ(shown.size(), 4) << shown.join(u'\n').toStdString();
    EXPECT_EQ(shown.at(0), QStringLiteral("1|Ana|A1|MEC|Mecanica|E1|Coche|Cliente Uno|SEAT"));
    EXPECT_EQ(shown.at(1), QStringLiteral("2|Berta|||||||"));
    EXPECT_EQ(shown.mid(2), QStringList(2, QStringLiteral("4|Dora|A1|||E1|Coche|Cliente Uno|SEAT")));

    dataset::DataSet *ds = status.DataSet();
    const struct {
        const char *column;
        const char *label;
        int width; // 0: not checked
    } labels[] = {
        {"Empleado", "Cod. Operario", 6},
        {"Alias", "Nombre Operario", 20},
        {"Descripcion", "Desc. Tipo Tarea", 15},
        {"DescripcionTarea", "Descripción Tarea", 30},
        {"OT", "Nº O.T.", 0},
        {"FechaInicio", "Fecha Inicio Marcaje", 0},
        {"VenNombre", "Nombre Cliente", 0},
        {"Modelo", "Modelo", 25},
    };
    for (const auto &l : labels) {
        SCOPED_TRACE(l.column);
        const dataset::Field *f = ds->FieldByName(QLatin1String(l.column));
        EXPECT_EQ(f->DisplayLabel(), QString::fromUtf8(l.label));
        if (l.width > 0) {
            EXPECT_EQ(f->DisplayWidth(), l.width);
        }
    }

    // Refreshed after Berta starts work: still on her row.
    ASSERT_TRUE(ds->Locate(QStringLiteral("Empleado"), 2));
    punch(2, at("10:00"), QStringLiteral("A1"));
    status.RefreshKeepingRow();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Empleado"))->AsInteger(), 2);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("OT"))->AsString(), QStringLiteral("A1"));
    EXPECT_EQ(status.Runs(), 2);
}

// The production side lists the production order and project of the open
// punch, by alias and then surname, with no work-order columns.
TEST_F(PunchQueriesTest, OperatorsAtWorkOnProductionOrdersAndProjects)
{
    operatorOf(1, "Luis", 0, "Zapata");
    operatorOf(2, "Luis", 0, "Abad");
    punch(1, at("08:00"), {});
    test::setWorkshopPunchColumns(*s_db, 1, at("08:00"), {{QStringLiteral("OP"), QStringLiteral("OP7")}});
    punch(2, at("08:30"), {});
    test::setWorkshopPunchColumns(*s_db, 2, at("08:30"), {{QStringLiteral("Proyecto"), QStringLiteral("PY1")}});
    TqpEstadoMarcajesOPOperarios status(nullptr, m_conn.get(), m_context);
    status.Execute();
    EXPECT_EQ(rows(status.DataSet(), {"Empleado", "OP", "Proyecto"}),
        (QStringList {QStringLiteral("2||PY1"), QStringLiteral("1|OP7|")}));
    EXPECT_EQ(status.DataSet()->FindField(QStringLiteral("VenNombre")), nullptr);
    EXPECT_EQ(status.DataSet()->FieldByName(QStringLiteral("OP"))->DisplayLabel(), QStringLiteral("Nº O.P."));
}

// The hours of an order per task, refreshed back on the same task.
TEST_F(PunchQueriesTest, OrderHoursPerTask)
{
    operatorOf(1, "Ana");
    const auto worked = [](int task, const char *from, const char *to, const char *hours) {
        punch(1, at(from), QStringLiteral("A1"), at(to), {}, task, QLatin1String(hours));
        test::setWorkshopPunchColumns(
            *s_db, 1, at(from), {{QStringLiteral("DescripcionTarea"), QStringLiteral("Tarea %1").arg(task)}});
    };
    worked(1, "08:00", "09:30", "1.5");
    worked(1, "10:00", "10:30", "0.5");
    worked(2, "11:00", "12:00", "1");
    punch(1, at("13:00"), QStringLiteral("B2"), {}, {}, 1);
    TqpResumentMarcajesOT summary(nullptr, m_conn.get(), m_context);
    summary.Execute(QStringLiteral("A1"));
    dataset::DataSet *ds = summary.DataSet();
    QStringList shown = rows(ds, {"Tarea", "DescripcionTarea", "Horas"});
    shown.sort();
    EXPECT_EQ(shown, (QStringList {QStringLiteral("1|Tarea 1|2"), QStringLiteral("2|Tarea 2|1")}));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Horas"))->DisplayFormat(), QStringLiteral("#,##0.00;; "));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Tarea"))->DisplayLabel(), QStringLiteral("Tarea OT"));

    ASSERT_TRUE(ds->Locate(QStringLiteral("Tarea"), 2));
    worked(3, "14:00", "15:00", "1");
    summary.RefreshKeepingRow();
    EXPECT_EQ(ds->RecordCount(), 3);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Tarea"))->AsInteger(), 2);
    EXPECT_EQ(summary.Order(), QStringLiteral("A1"));
}

// The single answers of an order and an operator; none of them is an error
// when nothing matches.
TEST_F(PunchQueriesTest, CountsSumsAndLastValues)
{
    operatorOf(1, "Ana");
    operatorOf(2, "Berta");
    punch(1, at("08:00"), QStringLiteral("A1"), at("09:00"), {}, 0, QStringLiteral("1"));
    punch(1, at("09:00"), QStringLiteral("A1"), at("09:20"), {}, 0, QStringLiteral("0.3333"));
    punch(1, at("10:00"), QStringLiteral("A1"));
    // Operation lines count; product lines and the quote of the same number
    // do not.
    test::writeWorkOrder(*s_db,
        {.clase = 2,
            .number = QStringLiteral("A1"),
            .lines = {{.kind = 0, .line = 1, .quantity = QStringLiteral("2"), .task = 1},
                {.kind = 0, .line = 2, .quantity = QStringLiteral("1.5"), .task = 4},
                {.kind = 1, .line = 3, .quantity = QStringLiteral("9"), .task = 7}}});
    test::writeWorkOrder(*s_db,
        {.clase = 1,
            .number = QStringLiteral("A1"),
            .lines = {{.kind = 0, .line = 1, .quantity = QStringLiteral("5"), .task = 9}}});
    test::writeWorkOrder(*s_db, {.clase = 2, .number = QStringLiteral("B2")});

    TqpBuscarMarcajesPdtesCerrarOT open(nullptr, m_conn.get(), m_context);
    TqpTotalHorasMarcajesOT punched(nullptr, m_conn.get(), m_context);
    TqpTotalHorasOperacionesOT planned(nullptr, m_conn.get(), m_context);
    TqpUltimaTareaOT lastTask(nullptr, m_conn.get(), m_context);
    TqpUltimoMarcajeAbierto openPunch(nullptr, m_conn.get(), m_context);
    const struct {
        const char *what;
        QString got;
        const char *expected;
    } cases[] = {
        {"open punches", QString::number(open.CountOpen(QStringLiteral("A1"))), "1"},
        {"open punches of an order without any", QString::number(open.CountOpen(QStringLiteral("B2"))), "0"},
        {"punched hours", punched.TotalHours(QStringLiteral("A1")).toString(), "1.3333"},
        {"punched hours of an order without punches", punched.TotalHours(QStringLiteral("B2")).toString(), "0.0000"},
        {"planned hours", planned.TotalHours(QStringLiteral("A1")).toString(), "3.5000"},
        {"planned hours without operation lines", planned.TotalHours(QStringLiteral("B2")).toString(), "0.0000"},
        {"last task of the work order", QString::number(lastTask.LastTask(QStringLiteral("A1"), 2)), "4"},
        {"last task of the quote", QString::number(lastTask.LastTask(QStringLiteral("A1"), 1)), "9"},
        {"last task without operation lines", QString::number(lastTask.LastTask(QStringLiteral("B2"), 2)), "0"},
        {"open punch start", openPunch.OpenPunchStart(1).toString(QStringLiteral("hh:mm")), "10:00"},
        {"no open punch", openPunch.OpenPunchStart(2).isValid() ? QStringLiteral("valid") : QStringLiteral("null"),
            "null"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.got, QLatin1String(c.expected)) << c.what;
    // The same prepared statement answers again with other values.
    EXPECT_EQ(open.CountOpen(QStringLiteral("A1")), 1);
    EXPECT_EQ(open.Runs(), 3);
}

// A month painted day by day reads once; each day shows its own open
// appointments of the centre by order type; an earlier day reads again.
TEST_F(PunchQueriesTest, AppointmentsOfTheCalendarDays)
{
    const QDate first(2026, 3, 1);
    const auto appointment = [](const char *numero, const QDate &day, const char *type, int clase = 0, int estado = 0,
                                 const char *centre = "C1") {
        test::writeWorkOrder(*s_db, {.clase = clase, .number = QLatin1String(numero), .state = estado});
        test::setWorkOrderColumns(*s_db, clase, QLatin1String(numero),
            {{QStringLiteral("Centro"), QLatin1String(centre)}, {QStringLiteral("TipoOT"), QLatin1String(type)},
                {QStringLiteral("FechaPrevista"), QDateTime(day, QTime(0, 0))}});
    };
    appointment("C1", first.addDays(1), "REV");
    appointment("C2", first.addDays(1), "REV");
    appointment("C3", first.addDays(1), "ITV");
    appointment("C4", first.addDays(1), "ITV", 0, 2); // cancelled
    appointment("C5", first.addDays(1), "ITV", 0, 0, "C2"); // another centre
    appointment("C6", first.addDays(1), "ITV", 2); // a work order
    appointment("C7", first.addDays(3), "REV", 0, 1);
    appointment("C8", first.addDays(-2), "REV");

    TqpBuscarCitasOTDia days(nullptr, m_conn.get(), m_context);
    QStringList painted;
    for (QDate d = first; d.month() == 3; d = d.addDays(1)) {
        days.LoadFrom(QStringLiteral("C1"), d);
        QString text;
        days.DayText(text, d);
        if (!text.isEmpty())
            painted << d.toString(QStringLiteral("dd")) + u'=' + text;
    }
    EXPECT_EQ(painted, (QStringList {QStringLiteral("02=1: ITV\r\n2: REV"), QStringLiteral("04=1: REV")}));
    EXPECT_EQ(days.Runs(), 1);
    EXPECT_EQ(days.LoadedDay(), first);

    days.LoadFrom(QStringLiteral("C1"), first.addDays(-2));
    EXPECT_EQ(days.Runs(), 2);
    QString text;
    days.DayText(text, first.addDays(-2));
    EXPECT_EQ(text, QStringLiteral("1: REV"));

    days.Reset();
    EXPECT_FALSE(days.LoadedDay().isValid());
    EXPECT_FALSE(days.Query()->Active());
    days.DayText(text, first.addDays(1));
    EXPECT_TRUE(text.isEmpty());
}

} // namespace
} // namespace talvo::workorders
