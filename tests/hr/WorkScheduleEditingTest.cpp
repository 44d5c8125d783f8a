// The editing of work schedules without a window: the schedule and its
// periods as one document (stored before its first period, deleted with
// its periods and their day rows), the day rows' defaults and time checks,
// the copy of a schedule into another in one transaction and the holiday
// calendar's starting row.
#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

#include "framework/data/fwExceptions.h"
#include "hr/WorkScheduleEditing.h"
#include "hr/dmPersonal.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/PersonnelBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo::hr {
namespace {

template<class F> QString scheduleStopText(F &&step)
{
    try {
        step();
    } catch (const EStop &e) {
        return e.message();
    }
    return QString();
}

class WorkScheduleEditingTest : public test::DataConnectionTest<WorkScheduleEditingTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("hr_schedule_editing")); }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        exec(QStringLiteral("DROP TRIGGER IF EXISTS fail_day_row ON RHHorariosLinDia"));
        test::clearPersonnel(*s_db);
    }
    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    // Run as it is (statements that cannot be prepared, such as a trigger's).
    void exec(const QString &sql)
    {
        QSqlQuery query(s_db->connection());
        ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
    }
    // The periods of a schedule as "from|day count".
    QStringList periodsOf(const QString &code)
    {
        return rows(
            QStringLiteral("SELECT to_char(l.DesdeFecha, 'YYYY-MM-DD'), (SELECT count(*) FROM RHHorariosLinDia d"
                           " WHERE d.Empresa = l.Empresa AND d.Codigo = l.Codigo AND d.DesdeFecha = l.DesdeFecha)"
                           " FROM RHHorariosLin l WHERE l.Codigo = '")
            + code + QStringLiteral("' ORDER BY l.DesdeFecha"));
    }
    QStringList daysOf(const QString &code)
    {
        return rows(QStringLiteral("SELECT to_char(DesdeFecha, 'YYYY-MM-DD'), Dia, HoraEntrada1, TotalHoras"
                                   " FROM RHHorariosLinDia WHERE Codigo = '")
            + code + QStringLiteral("' ORDER BY DesdeFecha, Dia"));
    }
    // A: margins and comment, periods from 1 January (one day), 1 March
    // (two days) and 1 June (one day).
    void writeA()
    {
        test::writeSchedule(*s_db, {.code = QStringLiteral("A"), .days = {{.day = 1}}});
        test::writeSchedule(*s_db,
            {.code = QStringLiteral("A"),
                .from = QStringLiteral("2026-03-01"),
                .days = {{.day = 1, .in1 = QStringLiteral("0800")}, {.day = 2, .in1 = QStringLiteral("0800")}}});
        test::writeSchedule(*s_db,
            {.code = QStringLiteral("A"),
                .from = QStringLiteral("2026-06-01"),
                .days = {{.day = 3, .in1 = QStringLiteral("0700")}}});
        exec(QStringLiteral("UPDATE RHHorariosCab SET MargenEntrada = 15, MargenExtraTramos = 30,"
                            " Comentario = 'turno' WHERE Codigo = 'A'"));
    }
    TScheduleCopy *copyFromA()
    {
        auto *copy = new TScheduleCopy(m_owner.get(), *m_conn, SessionContext());
        copy->SourceCab->SelectByPKOrRaise(QStringLiteral("A"));
        return copy;
    }
};

TEST_F(WorkScheduleEditingTest, NewScheduleIsStoredBeforeItsFirstPeriod)
{
    TpcEdicionHorarios controller(m_owner.get(), m_conn.get(), SessionContext());
    controller.Document()->NewDocument();
    controller.Cab->Codigo->setAsString(QStringLiteral("NUEVO"));
    controller.Lin->Append();
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo FROM RHHorariosCab")), QStringList {QStringLiteral("NUEVO")});
    controller.Lin->DesdeFecha->setAsDateTime(QDateTime(QDate(2026, 5, 4), QTime()));
    controller.Lin->Post();
    EXPECT_EQ(periodsOf(QStringLiteral("NUEVO")), QStringList {QStringLiteral("2026-05-04|0")});
    // A period change posts its header again: the header's stamp follows.
    exec(QStringLiteral("UPDATE RHHorariosCab SET Actualizado = NULL"));
    controller.SelectSchedule(QStringLiteral("NUEVO"));
    controller.Lin->Edit();
    controller.Lin->Comentario->setAsString(QStringLiteral("mayo"));
    controller.Lin->Post();
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM RHHorariosCab WHERE Actualizado IS NOT NULL")),
        QStringList {QStringLiteral("1")});
}

TEST_F(WorkScheduleEditingTest, DeletingAScheduleTakesItsPeriodsAndTheirDayRows)
{
    writeA();
    test::writeWorkWeek(*s_db, QStringLiteral("OTRO"));
    TpcEdicionHorarios controller(m_owner.get(), m_conn.get(), SessionContext());
    int asked = -1;
    controller.HeaderDeleteText = [&asked](int lines) {
        asked = lines;
        return QStringLiteral("borrar");
    };
    ASSERT_TRUE(controller.SelectSchedule(QStringLiteral("A")));
    QString text;
    controller.DeleteConfirmText(controller.Cab->DataSet(), text);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(text, QStringLiteral("borrar"));
    controller.DeleteConfirmText(controller.Lin->DataSet(), text);
    EXPECT_EQ(text, QStringLiteral("¿Borrar Línea?"));

    controller.Cab->Delete();
    EXPECT_TRUE(periodsOf(QStringLiteral("A")).isEmpty());
    EXPECT_TRUE(daysOf(QStringLiteral("A")).isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM RHHorariosLinDia WHERE Codigo = 'OTRO'")),
        QStringList {QStringLiteral("5")});
    EXPECT_FALSE(controller.SelectSchedule(QStringLiteral("A")));
}

TEST_F(WorkScheduleEditingTest, NavigationMovesOverHeadersWithTheirPeriods)
{
    writeA();
    test::writeWorkWeek(*s_db, QStringLiteral("B"));
    TpcEdicionHorarios controller(m_owner.get(), m_conn.get(), SessionContext());
    ASSERT_TRUE(controller.NavigateSchedule(0));
    EXPECT_EQ(controller.Cab->Codigo->AsString(), QStringLiteral("A"));
    EXPECT_EQ(controller.PeriodCount(), 3);
    ASSERT_TRUE(controller.NavigateSchedule(2));
    EXPECT_EQ(controller.Cab->Codigo->AsString(), QStringLiteral("B"));
    EXPECT_EQ(controller.PeriodCount(), 1);
    EXPECT_FALSE(controller.NavigateSchedule(2));
}

TEST_F(WorkScheduleEditingTest, DayRowsFollowTheRowInsertedFromAndCheckTheirTimes)
{
    test::writeSchedule(*s_db, {.code = QStringLiteral("S")});
    auto *period = create<TdcRHHorariosLin>();
    auto *days = create<TdcRHHorariosLinDia>();
    TScheduleDayRows rules(m_owner.get(), *days, *period);
    ASSERT_TRUE(period->SelectByPK(QVariantList {QStringLiteral("S"), QDateTime(QDate(2026, 1, 1), QTime())}));
    rules.SelectDays();

    days->Append();
    EXPECT_EQ(days->Dia->AsInteger(), 1);
    EXPECT_TRUE(days->HoraEntrada1->AsString().isEmpty());
    days->HoraEntrada1->setAsString(QStringLiteral("0900"));
    days->HoraSalida1->setAsString(QStringLiteral("1300"));
    days->HoraEntrada2->setAsString(QStringLiteral("1500"));
    days->HoraSalida2->setAsString(QStringLiteral("1900"));
    EXPECT_EQ(days->TotalHoras->AsCurrency(), Currency::fromInt(8));
    days->Post();

    days->Append();
    EXPECT_EQ(days->Dia->AsInteger(), 2);
    EXPECT_EQ(days->HoraSalida2->AsString(), QStringLiteral("1900"));
    EXPECT_EQ(days->TotalHoras->AsCurrency(), Currency::fromInt(8));

    // A time out of range stops and keeps the old value; clearing one works
    // the hours out again.
    EXPECT_EQ(scheduleStopText([&] { days->HoraEntrada1->setAsString(QStringLiteral("2500")); }),
        QStringLiteral("Valor Incorrecto"));
    EXPECT_EQ(days->HoraEntrada1->AsString(), QStringLiteral("0900"));
    days->HoraEntrada2->setAsString(QString());
    days->HoraSalida2->setAsString(QString());
    EXPECT_EQ(days->TotalHoras->AsCurrency(), Currency::fromInt(4));
    days->Dia->setAsInteger(7);
    days->Post();
    days->Append();
    EXPECT_EQ(days->Dia->AsInteger(), 0);
    days->Cancel();
    EXPECT_EQ(daysOf(QStringLiteral("S")),
        (QStringList {QStringLiteral("2026-01-01|1|0900|8"), QStringLiteral("2026-01-01|7|0900|4")}));
}

TEST_F(WorkScheduleEditingTest, CopyIntoANewScheduleTakesTheHeaderButNotItsDescription)
{
    writeA();
    TScheduleCopy *copy = copyFromA();
    EXPECT_TRUE(copy->CopySchedule(QStringLiteral("B"), QDate(2026, 3, 1), {}));
    EXPECT_EQ(rows(QStringLiteral("SELECT coalesce(Descripcion, ''), MargenEntrada, MargenExtraTramos, Comentario"
                                  " FROM RHHorariosCab WHERE Codigo = 'B'")),
        QStringList {QStringLiteral("|15|30|turno")});
    EXPECT_EQ(
        periodsOf(QStringLiteral("B")), (QStringList {QStringLiteral("2026-03-01|2"), QStringLiteral("2026-06-01|1")}));
    EXPECT_EQ(daysOf(QStringLiteral("B")),
        (QStringList {QStringLiteral("2026-03-01|1|0800|8"), QStringLiteral("2026-03-01|2|0800|8"),
            QStringLiteral("2026-06-01|3|0700|8")}));
}

TEST_F(WorkScheduleEditingTest, CopyIntoAnExistingScheduleAsksBeforeReplacingItsPeriods)
{
    writeA();
    // B from 1 June with a day row the copy must not collide with, and an
    // earlier period it keeps.
    test::writeSchedule(*s_db, {.code = QStringLiteral("B"), .days = {{.day = 5}}});
    test::writeSchedule(*s_db,
        {.code = QStringLiteral("B"),
            .from = QStringLiteral("2026-06-01"),
            .days = {{.day = 3, .in1 = QStringLiteral("1000")}, {.day = 4}}});
    const QStringList before = daysOf(QStringLiteral("B"));

    QString question;
    const auto answer = [&question](int yes) {
        return [&question, yes](const TfwRuleNote &note) {
            question = note.Text;
            return yes;
        };
    };
    TScheduleCopy *copy = copyFromA();
    EXPECT_FALSE(copy->CopySchedule(QStringLiteral("B"), QDate(2026, 6, 1), answer(0)));
    EXPECT_EQ(question,
        QStringLiteral("En el horario de destino: B ya existen lineas con horarios definidos a partir del dia "
                       "01-06-2026, sí continua estos seran sustituidos ¿Confirma la duplicación?"));
    EXPECT_EQ(daysOf(QStringLiteral("B")), before);

    EXPECT_TRUE(copy->CopySchedule(QStringLiteral("B"), QDate(2026, 6, 1), answer(1)));
    EXPECT_EQ(daysOf(QStringLiteral("B")),
        (QStringList {QStringLiteral("2026-01-01|5|0900|8"), QStringLiteral("2026-06-01|3|0700|8")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Descripcion FROM RHHorariosCab WHERE Codigo = 'B'")),
        QStringList {QStringLiteral("Horario B")});
}

TEST_F(WorkScheduleEditingTest, CopyThatFailsHalfwayLeavesTheDestinationAsItWas)
{
    writeA();
    test::writeSchedule(
        *s_db, {.code = QStringLiteral("B"), .from = QStringLiteral("2026-06-01"), .days = {{.day = 3}}});
    const QStringList before = daysOf(QStringLiteral("B"));
    // The second period's day row is refused by the database.
    exec(QStringLiteral("CREATE OR REPLACE FUNCTION fail_day_row() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                        " IF NEW.Codigo = 'B' AND NEW.Dia = 3 THEN RAISE EXCEPTION 'rechazado'; END IF;"
                        " RETURN NEW; END $$"));
    exec(QStringLiteral("CREATE TRIGGER fail_day_row BEFORE INSERT ON RHHorariosLinDia"
                        " FOR EACH ROW EXECUTE FUNCTION fail_day_row()"));
    TScheduleCopy *copy = copyFromA();
    EXPECT_ANY_THROW(copy->CopySchedule(QStringLiteral("B"), QDate(2026, 3, 1), [](const TfwRuleNote &) { return 1; }));
    EXPECT_EQ(daysOf(QStringLiteral("B")), before);
    EXPECT_EQ(periodsOf(QStringLiteral("B")), QStringList {QStringLiteral("2026-06-01|1")});
}

TEST_F(WorkScheduleEditingTest, CopyWithoutADestinationStops)
{
    writeA();
    TScheduleCopy *copy = copyFromA();
    EXPECT_EQ(scheduleStopText([&] { copy->CopySchedule(QStringLiteral("  "), QDate(2026, 3, 1), {}); }),
        QStringLiteral("Debe Indicar el código del horario de destino"));
    EXPECT_TRUE(rows(QStringLiteral("SELECT Codigo FROM RHHorariosCab WHERE Codigo <> 'A'")).isEmpty());
}

TEST_F(WorkScheduleEditingTest, HolidayCalendarStartsOnTheFirstHolidayFromToday)
{
    for (const char *date : {"2026-01-06", "2026-08-15", "2026-10-12", "2026-12-25"})
        test::writeHoliday(*s_db, {.date = QLatin1String(date)});
    auto *holidays = create<TdcRHCalendarioFiestas>();
    const struct {
        QDate today;
        const char *shown;
    } cases[] = {
        {QDate(2026, 10, 1), "2026-10-12"},
        {QDate(2026, 10, 12), "2026-10-12"},
        {QDate(2026, 1, 1), "2026-01-06"},
        {QDate(2027, 1, 1), "2026-12-25"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        holidays->SelectAll(QStringLiteral("Fecha"));
        GoToFirstHolidayFrom(*holidays, c.today);
        EXPECT_EQ(holidays->Fecha->AsDateTime().date().toString(Qt::ISODate), QLatin1String(c.shown));
    }
}

} // namespace
} // namespace talvo::hr
