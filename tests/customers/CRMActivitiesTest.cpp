/*
 * Checks the CRM activities against a real database: what the data component accepts and fills in,
 * the sample catalogue, the lookups, the calendar texts and the check for overdue work. The last
 * two tests cover the salesman rule and the row style, which are plain functions without a
 * database. Rows normally go in through the component with start() and add(), and through SQL
 * where a test needs a value the component refuses or a column it lacks. The calendar and overdue
 * tests pass a fixed day as the current one, so their results do not depend on when they run. The
 * route switch and the shell hook are shared by the process and are put back after use.
 */
#include "customers/CustomersServices.h"
#include "customers/dmCRM.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QThread>

#include "customers/CRMPlanning.h"
#include "customers/qmCRM.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "shell/core/SessionState.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/QueryRows.h"
#include "shell/core/ShellServices.h"

using namespace talvo;

namespace {

const QDate kToday(2026, 3, 17); // a Tuesday

// Date columns take a date and time, so the day goes in at midnight. The hour of an activity is
// kept in a separate integer column.
QDateTime day(QDate d)
{
    return QDateTime(d, QTime(0, 0));
}

class CRMActivitiesTest : public talvo::test::DataConnectionTest<CRMActivitiesTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("customers_crm")); }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        // The tests share one database and count rows, so leftovers from an earlier test would
        // change their results.
        s_db->exec(QStringLiteral("DELETE FROM CRMActividades; DELETE FROM CRMTiposActividad; "
                                  "DELETE FROM CRMTiposActividadResultados; DELETE FROM CRMMedios"));
    }
    void TearDown() override
    {
        // One test turns the route switch on. Turning it off here keeps the route columns out of
        // the components that later tests create.
        CustomersServices::Replace(&TCustomersServices::crmActivitiesByRoute, false, "crmActivitiesByRoute");
        DataConnectionTest::TearDown();
    }

    // The defaults make a valid pending activity of salesman V1, today at 10:00, so a test names
    // just what differs. Hours are integers in the form HHMM, so 1000 is 10:00. An invalid fin
    // leaves the end day unset, and a horaFin of 0 stands for no end hour.
    struct Activity {
        int company = 1;
        QString vendedor = QStringLiteral("V1");
        QString tipo = QStringLiteral("OFERTAR");
        int estado = kActividadPendiente;
        QDate inicio = kToday;
        int horaInicio = 1000;
        QDate fin = {};
        int horaFin = 0;
    };

    // Created on first use and then shared by the whole test. A pointer obtained earlier therefore
    // moves to another record when add() or start() is called.
    TdcCRMActividades *activities()
    {
        if (!m_activities)
            m_activities = create<TdcCRMActividades>(QStringLiteral("CRMActividades"));
        return m_activities;
    }

    // A new activity with the required columns filled, not posted.
    TdcCRMActividades *start(const Activity &a)
    {
        TdcCRMActividades *dc = activities();
        dc->OpenAndAppend();
        // The company is set explicitly so that a test can also write rows of other companies and
        // check that they stay out of the results.
        dc->GetCompanyField()->setAsInteger(a.company);
        dc->Estado->setAsInteger(a.estado);
        dc->FechaInicio->setAsDateTime(day(a.inicio));
        if (a.fin.isValid())
            dc->FechaFin->setAsDateTime(day(a.fin));
        dc->HoraInicio->setAsInteger(a.horaInicio);
        dc->HoraFin->setAsInteger(a.horaFin);
        dc->Vendedor->setAsString(a.vendedor);
        dc->Tipo->setAsString(a.tipo);
        dc->Descripcion->setAsString(QStringLiteral("Llamar"));
        dc->ClienteNombre->setAsString(QStringLiteral("Ferreteria Lopez"));
        dc->ContactoTelefono1->setAsString(QStringLiteral("912345678"));
        return dc;
    }
    // The number is read after Post, when the new row has received it.
    int add(const Activity &a)
    {
        TdcCRMActividades *dc = start(a);
        dc->Post();
        return dc->Numero->AsInteger();
    }

    TdcCRMActividades *m_activities = nullptr;
};

TEST_F(CRMActivitiesTest, EndBeforeStartIsRefusedWithTheExactText)
{
    struct Case {
        const char *what;
        int horaInicio;
        QDate fin;
        int horaFin;
        bool accepted;
    };
    // Without an end day, the end hour is compared within the start day, so 900 against 930 is
    // refused. With an end day the days count first: 2300 to 100 is accepted because the end falls
    // on the next day. An end equal to the start is allowed.
    const Case cases[] = {
        {"09:30 to 09:00 the same day", 930, {}, 900, false},
        {"09:30 without an end hour", 930, {}, 0, true},
        {"end hour later, no end day", 930, {}, 1100, true},
        {"end equal to start", 930, kToday, 930, true},
        {"23:00 to 01:00 the next day", 2300, kToday.addDays(1), 100, true},
        {"end day before the start day", 900, kToday.addDays(-1), 1000, false},
    };
    for (const Case &c : cases) {
        TdcCRMActividades *dc = start({.horaInicio = c.horaInicio, .fin = c.fin, .horaFin = c.horaFin});
        if (c.accepted) {
            EXPECT_NO_THROW(dc->Post()) << c.what;
            EXPECT_GT(dc->Numero->AsInteger(), 0) << c.what;
        } else {
            try {
                dc->Post();
                ADD_FAILURE() << c.what << ": posted";
            } catch (const EStop &e) {
                EXPECT_EQ(e.message(), CRMActivityEndBeforeStartText()) << c.what;
                // The message ends in a blank, and the comparison above is exact, so trimming the
                // text would break this test.
                EXPECT_TRUE(CRMActivityEndBeforeStartText().endsWith(u' '));
            }
            // A refused post leaves the new record in insert state, where it could still be
            // corrected. Cancel drops it so that the next case can append again.
            EXPECT_TRUE(dc->State() == dataset::DataSetState::Insert) << c.what;
            dc->Cancel();
        }
    }
}

TEST_F(CRMActivitiesTest, HourColumnsRefuseImpossibleTimes)
{
    struct Case {
        int value;
        bool accepted;
    };
    // The last two digits are minutes, so 960 fails for its 60 minutes although the number is
    // below 2400. The accepted range runs from 0, which is midnight, to 2359.
    const Case cases[] = {{2400, false}, {960, false}, {-5, false}, {0, true}, {2359, true}, {930, true}};
    TdcCRMActividades *dc = start({});
    for (const Case &c : cases) {
        // Gives each case a known valid value to start from, so that a refusal can be seen to
        // leave 1200 in place. The check sits in the setter, and the record is never posted.
        dc->HoraFin->setAsInteger(1200);
        if (c.accepted) {
            EXPECT_NO_THROW(dc->HoraFin->setAsInteger(c.value)) << c.value;
            EXPECT_EQ(dc->HoraFin->AsInteger(), c.value);
        } else {
            try {
                dc->HoraFin->setAsInteger(c.value);
                ADD_FAILURE() << c.value << " accepted";
            } catch (const EStop &e) {
                EXPECT_EQ(e.message(), QStringLiteral("Valor Incorrecto"));
            }
            EXPECT_EQ(dc->HoraFin->AsInteger(), 1200) << "the old value stays";
        }
    }
    // Typed text is stored as the number 930, without its leading zero. Both text forms put the
    // zero back: "09:30" for display and "0930" for editing.
    dc->HoraFin->setText(QStringLiteral("0930"));
    EXPECT_EQ(dc->HoraFin->AsInteger(), 930);
    EXPECT_EQ(dc->HoraFin->DisplayText(), QStringLiteral("09:30"));
    EXPECT_EQ(dc->HoraFin->Text(), QStringLiteral("0930"));
    // Clearing the text gives null and not 0, because 0 is a valid value for this column.
    dc->HoraFin->setText(QString());
    EXPECT_TRUE(dc->HoraFin->IsNull());
    EXPECT_EQ(dc->HoraFin->DisplayText(), QString());
    dc->Cancel();
}

TEST_F(CRMActivitiesTest, NumberIsReadableAfterPostAndNewRowsHaveDefaults)
{
    TdcCRMActividades *dc = activities();
    dc->OpenAndAppend();
    EXPECT_EQ(dc->Estado->AsInteger(), kActividadPendiente);
    EXPECT_EQ(dc->Prioridad->AsInteger(), 1);
    // The defaults are there straight after the append, so the record can be dropped without
    // posting.
    dc->Cancel();
    const int first = add({});
    const int second = add({});
    EXPECT_GT(first, 0);
    EXPECT_NE(first, second);
    ASSERT_TRUE(dc->SelectByPK(first));
    EXPECT_EQ(dc->Vendedor->AsString(), QStringLiteral("V1"));
    EXPECT_FALSE(dc->FechaCreado->IsNull());
    // On a new row the creator is also the last user to modify it.
    EXPECT_EQ(dc->CreadoPorUsuario->AsInteger(), dc->ModificadoPorUsuario->AsInteger());
}

TEST_F(CRMActivitiesTest, FinishingDateIsSetOnceAndClearedOnReopening)
{
    const int numero = add({});
    TdcCRMActividades *dc = activities();
    ASSERT_TRUE(dc->SelectByPK(numero));
    EXPECT_TRUE(dc->FechaFinalizada->IsNull());

    dc->Edit();
    dc->Estado->setAsInteger(kActividadFinalizada);
    dc->Post();
    const QDateTime finished = dc->FechaFinalizada->AsDateTime();
    EXPECT_TRUE(finished.isValid());

    // A second post of the finished activity keeps the first date.
    s_db->exec(
        QStringLiteral("UPDATE CRMActividades SET FechaFinalizada = '2020-01-01' WHERE Numero = %1").arg(numero));
    // The SQL above changed the date without the component knowing, so the record is read again.
    // The old date makes a second stamp visible, since a new one would carry the current day.
    ASSERT_TRUE(dc->SelectByPK(numero));
    dc->Edit();
    dc->Comentario->setAsString(QStringLiteral("otra vez"));
    dc->Post();
    EXPECT_EQ(dc->FechaFinalizada->AsDateTime().date(), QDate(2020, 1, 1));

    dc->Edit();
    dc->Estado->setAsInteger(kActividadPendiente);
    dc->Post();
    // Read back from the table, to show that the cleared date was stored and not just emptied in
    // memory.
    ASSERT_TRUE(dc->SelectByPK(numero));
    EXPECT_TRUE(dc->FechaFinalizada->IsNull());

    dc->Edit();
    dc->Estado->setAsInteger(kActividadFinalizada);
    dc->Post();
    // Finishing again after a reopening sets a new date from the real clock; the one from 2020
    // does not return.
    EXPECT_GT(dc->FechaFinalizada->AsDateTime().date(), QDate(2020, 1, 1));
}

TEST_F(CRMActivitiesTest, RouteColumnsExistOnlyWithTheSwitch)
{
    // With the switch off the fields do not exist and the member pointer stays null, so code using
    // the route must check the pointer or the switch first.
    auto *off = create<TdcCRMActividades>(QStringLiteral("Off"));
    EXPECT_EQ(off->DataSet()->FindField(QStringLiteral("ClienteRuta")), nullptr);
    EXPECT_EQ(off->DataSet()->FindField(QStringLiteral("ClienteDirEnvio")), nullptr);
    EXPECT_EQ(off->ClienteRuta, nullptr);

    CustomersServices::Replace(&TCustomersServices::crmActivitiesByRoute, true, "crmActivitiesByRoute");
    // A second component is created after the switch has changed, because the columns are decided
    // when a component is built.
    auto *on = create<TdcCRMActividades>(QStringLiteral("On"));
    ASSERT_NE(on->ClienteRuta, nullptr);
    const int contacto = on->ClienteContacto->Index();
    // Both columns are inserted directly after the contact, so fields that follow it move by two
    // positions.
    EXPECT_EQ(on->ClienteRuta->Index(), contacto + 1);
    EXPECT_EQ(on->ClienteDirEnvio->Index(), contacto + 2);
}

TEST_F(CRMActivitiesTest, SampleRowsAreThoseOfTheTables)
{
    auto *types = create<TdcCRMTiposActividad>(QStringLiteral("CRMTiposActividad"));
    LoadCRMSampleTypes(*types);
    auto *media = create<TdcCRMMedios>(QStringLiteral("CRMMedios"));
    LoadCRMSampleMedia(*media);

    QStringList expectedTypes;
    // The query sorts by byte order, and this list keeps the order of the table in the code, so
    // that table must itself be sorted by code in byte order. The final 1 says that creation date
    // and operator were both filled in.
    for (const TCRMSampleType &t : kCRMSampleTypes)
        expectedTypes << QString::fromUtf8(t.codigo) + u'|' + QString::fromUtf8(t.descripcion) + QStringLiteral("|1");
    EXPECT_EQ(talvo::testsupport::QueryRows(m_conn->Database(),
                  QStringLiteral("SELECT Codigo, Descripcion, CASE WHEN FechaCreado IS NULL OR Operador IS NULL THEN 0 "
                                 "ELSE 1 END FROM CRMTiposActividad WHERE Empresa = 1 ORDER BY Codigo COLLATE \"C\"")),
        expectedTypes);

    QSet<QString> expectedResults;
    // A result without a next activity has a null pointer in the table and is expected as empty
    // text. The order of the rows does not matter here, so they are compared as a set.
    for (const TCRMSampleResult &r : kCRMSampleResults)
        expectedResults << QString::fromUtf8(r.actividad) + u'|' + QString::fromUtf8(r.resultado) + u'|'
                + QString::fromUtf8(r.siguiente ? r.siguiente : "") + u'|' + QString::number(r.dias);
    const QStringList results = talvo::testsupport::QueryRows(m_conn->Database(),
        QStringLiteral("SELECT CodigoActividad, CodigoResultado, SiguienteActividad, IntervaloDiasSiguienteActividad "
                       "FROM CRMTiposActividadResultados WHERE Empresa = 1 AND Evaluacion = 0"));
    // A set hides repeated rows, so the number of rows is checked on its own. It has to change
    // together with the sample table.
    EXPECT_EQ(results.size(), 42);
    EXPECT_EQ(QSet<QString>(results.begin(), results.end()), expectedResults);
    // "PEDIDO." of OFERTAR and "PEDIDO" of VENDER are two codes; ENTREGADO
    // leads to four next activities.
    EXPECT_TRUE(expectedResults.contains(QStringLiteral("OFERTAR|PEDIDO.|SEG. ENTREGA|7")));
    EXPECT_TRUE(expectedResults.contains(QStringLiteral("VENDER|PEDIDO|SEG. ENTREGA|7")));
    EXPECT_EQ(talvo::testsupport::QueryRows(m_conn->Database(),
                  QStringLiteral("SELECT COUNT(*) FROM CRMTiposActividadResultados WHERE CodigoActividad = "
                                 "'SEG. ENTREGA' AND CodigoResultado = 'ENTREGADO'")),
        QStringList {QStringLiteral("4")});

    EXPECT_EQ(talvo::testsupport::QueryRows(m_conn->Database(),
                  QStringLiteral("SELECT Codigo, Descripcion FROM CRMMedios WHERE Empresa = 1 ORDER BY Codigo")),
        (QStringList {QStringLiteral("EMAIL|ENVIO EMAIL"), QStringLiteral("TELEFONO|LLAMADA TELEFONICA"),
            QStringLiteral("VISITA|VISITA CLIENTE")}));

    // Loading again stops at the first type with the duplicate key.
    EXPECT_ANY_THROW(LoadCRMSampleTypes(*types));
    types->Cancel();
}

TEST_F(CRMActivitiesTest, ResultLookupsListTheCompanysAndTheTypesResults)
{
    // PEDIDO appears under two activity types, to show that the general lookup lists it once. The
    // row of company 2 must not appear in either lookup.
    s_db->exec(QStringLiteral(
        "INSERT INTO CRMTiposActividadResultados (Empresa, CodigoActividad, CodigoResultado, SiguienteActividad) "
        "VALUES (1, 'OFERTAR', 'PEDIDO', ''), (1, 'OFERTAR', 'ANULADO', ''), (1, 'VENDER', 'PEDIDO', 'X'), "
        "(1, 'VENDER', 'ENTREGA', ''), (2, 'OFERTAR', 'OTRA', '')"));
    TluCRMTiposActividadResultados all;
    all.SetCompany(1);
    all.PrepareList();
    all.OpenList();
    EXPECT_EQ(talvo::test::ColumnValues(all.Query(), QStringLiteral("CodigoResultado")),
        (QStringList {QStringLiteral("ANULADO"), QStringLiteral("ENTREGA"), QStringLiteral("PEDIDO")}));
    TluCRMTiposActividadResultadosMaster ofType;
    ofType.SetCompany(1);
    ofType.PrepareList();
    // The lookup by type needs its type after PrepareList and before OpenList. With OFERTAR, the
    // result ENTREGA drops out because it belongs to VENDER alone.
    ofType.SetFilterValue(QVariantList {QStringLiteral("OFERTAR")});
    ofType.OpenList();
    EXPECT_EQ(talvo::test::ColumnValues(ofType.Query(), QStringLiteral("CodigoResultado")),
        (QStringList {QStringLiteral("ANULADO"), QStringLiteral("PEDIDO")}));
    EXPECT_EQ(ofType.EditModule(), QStringLiteral("TkvCRM070"));
}

TEST_F(CRMActivitiesTest, CampaignLineCounter)
{
    // Two lines match company 1 and campaign 7. The other two differ in the campaign or in the
    // company, so ignoring either condition would give 3.
    s_db->exec(QStringLiteral("DELETE FROM CampanyasLin; INSERT INTO CampanyasLin (Empresa, Codigo, Cliente) VALUES "
                              "(1, 7, 1), (1, 7, 2), (1, 8, 1), (2, 7, 3)"));
    TqpContadorLineasCampanya counter(nullptr, m_conn.get(), 1);
    counter.Open(7);
    EXPECT_EQ(counter.Count(), 2);
    // The same counter can be opened again for another campaign, and one without lines counts as
    // 0.
    counter.Open(9);
    EXPECT_EQ(counter.Count(), 0);
}

TEST_F(CRMActivitiesTest, DayTextsCountPendingTypesAndFinishedTypes)
{
    const QDate d = kToday;
    // The salesman V1 gets four pending and three finished activities today. The rows further down
    // differ in day, salesman or company, and each must stay out of today's texts for V1.
    for (int i = 0; i < 3; ++i)
        add({.tipo = QStringLiteral("OFERTAR"), .inicio = d});
    add({.tipo = QStringLiteral("VENDER"), .inicio = d});
    add({.tipo = QStringLiteral("OFERTAR"), .estado = kActividadFinalizada, .inicio = d});
    add({.tipo = QStringLiteral("VENDER"), .estado = kActividadFinalizada, .inicio = d});
    add({.tipo = QStringLiteral("VENDER"), .estado = kActividadFinalizada, .inicio = d});
    add({.tipo = QStringLiteral("SEGUIMIENTO"), .estado = kActividadFinalizada, .inicio = d.addDays(1)});
    add({.tipo = QStringLiteral("SEGUIMIENTO"), .estado = kActividadFinalizada, .inicio = d.addDays(1)});
    add({.vendedor = QStringLiteral("V2"), .tipo = QStringLiteral("OTRO"), .inicio = d});
    add({.tipo = QStringLiteral("VIEJA"), .inicio = d.addDays(-1)});
    add({.company = 2, .tipo = QStringLiteral("AJENA"), .inicio = d});

    TqpBuscarActividadesDia days(nullptr, m_conn.get(), 1);
    days.Select(QStringLiteral("V1"), QString(), day(d));
    // Pending activities are counted for each type and listed by type name, one per line with a
    // carriage return and line feed between them.
    EXPECT_EQ(days.PendingText(day(d)), QStringLiteral("3: OFERTAR\r\n1: VENDER"));
    // The finished text counts types and not activities: three finished today cover OFERTAR and
    // VENDER, which gives 2. Tomorrow has two of a single type, which gives 1 and the singular
    // word.
    EXPECT_EQ(days.FinishedText(day(d)), QStringLiteral("2: Finalizadas"));
    EXPECT_EQ(days.PendingText(day(d.addDays(1))), QString());
    EXPECT_EQ(days.FinishedText(day(d.addDays(1))), QStringLiteral("1: Finalizada"));
    // Days before the cached first one are not in the rows until selected.
    EXPECT_EQ(days.PendingText(day(d.addDays(-1))), QString());
    // Selecting an earlier day loads the rows again from that day and moves FirstDay back with it.
    days.Select(QStringLiteral("V1"), QString(), day(d.addDays(-1)));
    EXPECT_EQ(days.PendingText(day(d.addDays(-1))), QStringLiteral("1: VIEJA"));
    EXPECT_EQ(days.FirstDay(), day(d.addDays(-1)));

    // Discards the loaded rows before the salesman changes. An empty salesman then means all of
    // them, so OTRO of V2 appears, while the company filter still keeps AJENA out.
    days.Reset();
    days.Select(QString(), QString(), day(d));
    EXPECT_EQ(days.PendingText(day(d)), QStringLiteral("3: OFERTAR\r\n1: OTRO\r\n1: VENDER"));
}

TEST_F(CRMActivitiesTest, OverdueCheckReportsDueCompaniesFromFiveMinutesBefore)
{
    struct Case {
        const char *what;
        QList<Activity> rows;
        QTime at;
        TCRMCheckResult::Kind outcome;
        QList<int> companies;
    };
    const QDate yesterday = kToday.addDays(-1);
    // An activity becomes due five minutes before its start: one at 10:00 is due at 09:55:00 and
    // not yet at 09:54:59. One from an earlier day is due whatever its hour. Company 3 is added
    // before company 1 to show that the result comes back sorted.
    const QList<Case> cases = {
        {"10:00 today at 09:55", {{.horaInicio = 1000}}, QTime(9, 55), TCRMCheckResult::Due, {1}},
        {"10:00 today at 09:54", {{.horaInicio = 1000}}, QTime(9, 54, 59), TCRMCheckResult::NothingDue, {}},
        {"yesterday 23:00 at once", {{.inicio = yesterday, .horaInicio = 2300}}, QTime(0, 1), TCRMCheckResult::Due,
            {1}},
        {"companies 1 and 3", {{.company = 3, .horaInicio = 800}, {.company = 1, .horaInicio = 900}}, QTime(12, 0),
            TCRMCheckResult::Due, {1, 3}},
        {"finished or another salesman's never",
            {{.estado = kActividadFinalizada, .inicio = yesterday, .horaInicio = 800},
                {.vendedor = QStringLiteral("V2"), .inicio = yesterday}},
            QTime(12, 0), TCRMCheckResult::NothingDue, {}},
        {"tomorrow not yet", {{.inicio = kToday.addDays(1), .horaInicio = 0}}, QTime(23, 59),
            TCRMCheckResult::NothingDue, {}},
    };
    for (const Case &c : cases) {
        // Each case starts with an empty table, because an overdue row of the previous case would
        // be reported again.
        s_db->exec(QStringLiteral("DELETE FROM CRMActividades"));
        for (const Activity &a : c.rows)
            add(a);
        const TCRMCheckResult result
            = CheckOverdueActivities(Session().Snapshot(), QStringLiteral("V1"), QDateTime(kToday, c.at));
        EXPECT_EQ(result.Outcome, c.outcome) << c.what << " " << result.ErrorMessage.toStdString();
        EXPECT_EQ(result.Companies, c.companies) << c.what;
    }
}

TEST_F(CRMActivitiesTest, OverdueCheckImpossibleStartHourCountsAsMidnight)
{
    // Written with SQL because the component refuses 2500 as an hour. The date in the text is
    // kToday, so the two have to change together.
    s_db->exec(QStringLiteral("INSERT INTO CRMActividades (Empresa, Estado, FechaInicio, HoraInicio, Vendedor, Tipo, "
                              "Descripcion, ClienteNombre, ContactoTelefono1) VALUES (1, 0, '2026-03-17', 2500, 'V1', "
                              "'T', 'D', 'N', '1')"));
    const TCRMCheckResult result
        = CheckOverdueActivities(Session().Snapshot(), QStringLiteral("V1"), QDateTime(kToday, QTime(0, 0)));
    // Checked at exactly 00:00, when the activity is due only if 2500 is read as midnight. Read as
    // 25 hours it would fall on the next day.
    EXPECT_EQ(result.Outcome, TCRMCheckResult::Due);
}

TEST_F(CRMActivitiesTest, OverdueCheckRunsOnItsOwnThreadAndReportsFailures)
{
    add({.inicio = kToday.addDays(-1)});
    // A copy of the session values that names a database that does not exist. The failure has to
    // come back in the result, since an exception thrown inside the thread would not reach this
    // test.
    TfwSessionValues broken = Session().Snapshot();
    broken.DBName = QStringLiteral("no_such_database_crm");
    // An unusual text that the check further down can look for, to make sure that the error
    // message does not repeat the password.
    broken.DBPassword = QStringLiteral("s3cr3t-pw");
    TCRMCheckResult failed;
    TCRMCheckResult recovered;
    const TfwSessionValues good = Session().Snapshot();
    // The session values are copied into the thread, while both results are written through
    // references. The results may be read only after wait() has returned.
    QThread *thread = QThread::create([&failed, &recovered, broken, good] {
        failed = CheckOverdueActivities(broken, QStringLiteral("V1"), QDateTime(kToday, QTime(12, 0)));
        // The second call runs on the same thread straight after the failed one, which shows that
        // a failure does not block the next check.
        recovered = CheckOverdueActivities(good, QStringLiteral("V1"), QDateTime(kToday, QTime(12, 0)));
    });
    thread->start();
    thread->wait();
    delete thread;
    EXPECT_EQ(failed.Outcome, TCRMCheckResult::Failed);
    EXPECT_FALSE(failed.ErrorMessage.isEmpty());
    EXPECT_FALSE(failed.ErrorMessage.contains(QStringLiteral("s3cr3t-pw")));
    EXPECT_TRUE(failed.Companies.isEmpty());
    EXPECT_EQ(recovered.Outcome, TCRMCheckResult::Due);
    EXPECT_EQ(recovered.Companies, QList<int> {1});
}

TEST_F(CRMActivitiesTest, InstalledCheckIsTheShellsHook)
{
    add({.horaInicio = 1000});
    // The clock is passed as a function, and the hook itself receives just the session and the
    // salesman. At 09:56 the activity of 10:00 is already inside the five minutes.
    InstallCRMOverdueCheck([] { return QDateTime(kToday, QTime(9, 56)); });
    const TCRMOverdueCheck check = CRMOverdueCheck();
    ASSERT_TRUE(check);
    const TCRMCheckResult result = check(Session().Snapshot(), QStringLiteral("V1"));
    // Removes the hook before the results are judged, so that later tests do not find a check tied
    // to this fixed clock.
    ShellServices::Replace(&TShellServices::crmOverdueCheck, {}, "crmOverdueCheck");
    EXPECT_EQ(result.Outcome, TCRMCheckResult::Due);
    EXPECT_EQ(CRMCheckNotices(result, 1).size(), 1);
}

} // namespace

TEST_F(CRMActivitiesTest, DayCellCountsTheRoutesActivitiesAndColoursThePast)
{
    add({.tipo = QStringLiteral("OFERTAR")});
    add({.tipo = QStringLiteral("VENDER")});
    // The route goes in with SQL because the component has no route column while the switch is
    // off.
    s_db->exec(QStringLiteral("UPDATE CRMActividades SET ClienteRuta = 'R1' WHERE Tipo = 'OFERTAR'"));
    TqpBuscarActividadesDia days(nullptr, m_conn.get(), 1);
    EXPECT_EQ(CRMDayCell(days, QStringLiteral("V1"), QStringLiteral("R1"), kToday, kToday).pending,
        QStringLiteral("1: OFERTAR"));
    // The rows loaded for V1 and route R1 would otherwise still be in use; after the reset, empty
    // filters take in all salesmen and routes.
    days.Reset();
    const TCRMDayCell all = CRMDayCell(days, QString(), QString(), kToday, kToday);
    EXPECT_EQ(all.pending, QStringLiteral("1: OFERTAR\r\n1: VENDER"));
    EXPECT_EQ(all.background, QColor(255, 255, 128));
    EXPECT_EQ(all.dayNumber, QColor(0, 0, 128));
    // The day of the cell is judged against the last argument and not against the real date. Today
    // and past days each have their own background, and a future day has none.
    const TCRMDayCell past = CRMDayCell(days, QString(), QString(), kToday.addDays(-1), kToday);
    EXPECT_EQ(past.background, QColor(225, 225, 240));
    // An invalid colour means that the cell sets none of its own.
    EXPECT_FALSE(past.dayNumber.isValid());
    EXPECT_FALSE(CRMDayCell(days, QString(), QString(), kToday.addDays(1), kToday).background.isValid());
}

TEST(CRMSalesmanRule, ARestrictedUserSeesOnlyTheOwnSalesman)
{
    const struct {
        bool restricted;
        const char *typed;
        // Upper and lower case do not matter, so "v1" passes for V1. An empty salesman would mean
        // all of them and is refused to a restricted user, while an unrestricted user may ask for
        // V2.
        bool refused;
    } cases[] = {{true, "V1", false}, {true, "v1", false}, {true, "V2", true}, {true, "", true}, {false, "V2", false}};
    for (const auto &c : cases) {
        const TCRMSalesmanRule rule {.restricted = c.restricted, .salesman = QStringLiteral("V1")};
        try {
            CheckCRMSalesman(rule, QString::fromLatin1(c.typed));
            // Reached when nothing was thrown, so it fails for a case that should have been
            // refused. The check in the catch block covers the opposite mistake.
            EXPECT_FALSE(c.refused) << c.typed;
        } catch (const EStop &e) {
            EXPECT_TRUE(c.refused) << c.typed;
            EXPECT_EQ(e.message(), QStringLiteral("Solo puede ver las actividades del vendedor: V1"));
        }
    }
    // The restriction needs both the user parameter and a salesman code. With either one missing
    // the user is not restricted, as the three steps below show.
    UserSessionRights rights;
    rights.crmUser = QStringLiteral("V1");
    EXPECT_FALSE(CRMSalesmanRule(rights).restricted) << "without the user parameter";
    rights.crmActivities = true;
    EXPECT_TRUE(CRMSalesmanRule(rights).restricted);
    rights.crmUser.clear();
    EXPECT_FALSE(CRMSalesmanRule(rights).restricted) << "a user without salesman code";
}

TEST(CRMActivityRowStyle, GreyFinishedRedHighPriorityBoldPastPending)
{
    const QDate today(2026, 3, 17);
    const QColor grey(0x80, 0x80, 0x80);
    const QColor red(0xFF, 0, 0);
    // The two sets of rules differ in both switches: the list greys finished rows and makes late
    // ones bold, the work list does neither.
    const TCRMRowStyleRules list {.greyFinished = true, .boldPastPending = true};
    const TCRMRowStyleRules workList {.greyFinished = false, .boldPastPending = false};
    const struct {
        int estado, prioridad, daysAgo;
        TCRMRowStyleRules rules;
        QColor color;
        bool bold;
    } cases[] = {
        {kActividadPendiente, 2, 7, list, red, true},
        {kActividadFinalizada, 2, 7, list, grey, false},
        {kActividadPendiente, 1, 7, list, QColor(), true},
        {kActividadPendiente, 1, 0, list, QColor(), false},
        {kActividadPendiente, 2, 0, workList, red, false},
        {kActividadFinalizada, 2, 7, workList, red, false},
    };
    for (const auto &c : cases) {
        const TCRMRowStyle style
            = CRMActivityRowStyle(c.estado, c.prioridad, today.addDays(-c.daysAgo), today, c.rules);
        EXPECT_EQ(style.color, c.color) << c.estado << c.prioridad << c.daysAgo;
        EXPECT_EQ(style.bold, c.bold) << c.estado << c.prioridad << c.daysAgo;
    }
}
