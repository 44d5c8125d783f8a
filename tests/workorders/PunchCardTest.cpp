// The punch card's rules: the start typed in part, who may create a punch,
// the question before a change, the end and hours kept in step, "No puede
// ser 0", the checked order and task; an order's punches of one summary
// row and the summary's totals text.
#include "workorders/PunchCard.h"

#include "framework/data/fwExceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/PersonnelBuilders.h"
#include "tests/support/StopText.h"
#include "tests/support/WorkshopBuilders.h"
#include "tests/support/WorkshopFindBuilders.h"
#include "tests/support/WorkshopPunchBuilders.h"
#include "workorders/dmOT.h"

namespace talvo::workorders {
namespace {

// Each pair gives the text as the edit mask leaves it, with spaces where nothing was typed, and
// what CompleteStartText makes of it. A typed date alone gets 00:00:00, while a mask without a
// date yields an empty text, not a midnight.
TEST(PunchStartText, CompletesWhatTheMaskLeftBlank)
{
    const struct {
        const char *typed;
        const char *completed;
    } cases[] = {
        {"  /  /       :  :  ", ""},
        {"02/03/2026   :  :  ", "02/03/2026 00:00:00"},
        {"02/03/2026 08:  :  ", "02/03/2026 08:00:00"},
        {"02/03/2026 08:30:  ", "02/03/2026 08:30:00"},
        {"02/03/2026 08:30:15", "02/03/2026 08:30:15"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CompleteStartText(QLatin1String(c.typed)), QLatin1String(c.completed)) << c.typed;
}

// The tests of the suite share one database, opened once, so SetUp empties the tables and writes
// the same operator and order again before each of them.
class PunchCardTest : public test::DataConnectionTest<PunchCardTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("workorders_punch_card")); }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        // The card reads typed text by these settings: 02/03/2026 has to mean 2 March, which the
        // expected 2026-03-02 relies on.
        setFormatSettings(FormatSettings::spanish());
        test::clearPersonnel(*s_db);
        test::clearWorkshop(*s_db);
        s_db->clearTables({QStringLiteral("OTTareasTipos")});
        m_context.Company = 1;
        // Name and alias differ on purpose: the card has to show Anita, so a lookup that took the
        // employee's name would be noticed.
        test::writeEmployee(*s_db, {.code = 1, .name = QStringLiteral("Ana"), .alias = QStringLiteral("Anita")});
        test::writeWorkshopOperator(*s_db, {.employee = 1, .alias = QStringLiteral("Anita")});
        test::writeWorkOrder(*s_db,
            {.number = QStringLiteral("A1"),
                .project = QStringLiteral("PRY"),
                .lines = {{.line = 10000, .description = QStringLiteral("Frenos"), .task = 1}}});
        // Puts a task type and an operation type on the line just written; the card copies both
        // into the punch when task 1 is chosen.
        test::setWorkOrderLineColumns(*s_db, 2, QStringLiteral("A1"), 0, 10000,
            {{QStringLiteral("TipoTarea"), QStringLiteral("MEC")},
                {QStringLiteral("TipoOperacion"), QStringLiteral("T1")}});
    }
    // Builds a card whose right and question are answered by the fixture. The right is fixed for
    // the card, but m_answer is read at the moment of each question, so a test can change its mind
    // between two actions.
    TpcOT044 *card(bool right = true)
    {
        auto *c = new TpcOT044(m_owner.get(), m_conn.get(), m_context);
        c->RestrictedAreaRight = [right] { return right; };
        c->Ask = [this](const TfwRuleNote &note) {
            m_asked << note.Text;
            return m_answer;
        };
        return c;
    }

    TfwContext m_context;
    QStringList m_asked;
    // 1 lets the change go on, 0 refuses it.
    int m_answer = 1;
};

// A new punch of the card's order: a start typed fills the end with it and
// no hours, which cannot be saved; 2,5 hours put the end 2 h 30 min later,
// no hours empty it again.
TEST_F(PunchCardTest, NewPunchKeepsTimesAndHoursInStep)
{
    TpcOT044 *c = card();
    // The order and the new-punch flag are set before Load, which takes them up: the loaded row
    // already carries A1 and that order's project, without a key.
    c->PresetOT = QStringLiteral("A1");
    c->NewPunch = true;
    c->Load(QVariant());
    TdcOTMarcajes &p = *c->Punches();
    EXPECT_EQ(p.OT->AsString(), QStringLiteral("A1"));
    EXPECT_EQ(p.Proyecto->AsString(), QStringLiteral("PRY"));
    p.Operario->setValue(1);
    EXPECT_EQ(p.NombreOperario->AsString(), QStringLiteral("Anita"));
    p.Tarea->setValue(1);
    EXPECT_EQ(QStringList({p.TipoTarea->AsString(), p.DescripcionTarea->AsString(), p.TipoOperacion->AsString()}),
        QStringList({"MEC", "Frenos", "T1"}));
    // A1 has no task 7. The refusal comes as the value is set, and the row saved at the end still
    // holds task 1.
    EXPECT_EQ(test::stopTextOf([&] { p.Tarea->setValue(7); }), TpcOT044::MissingTaskText("7"));

    // setText takes the way of a typed text, so the blank minutes and seconds are completed to
    // 08:00:00 before the value is stored.
    p.FechaInicio->setText(QStringLiteral("02/03/2026 08:  :  "));
    const QDateTime start(QDate(2026, 3, 2), QTime(8, 0));
    EXPECT_EQ(p.FechaInicio->AsDateTime(), start);
    EXPECT_EQ(p.FechaFin->AsDateTime(), start);
    EXPECT_EQ(p.Horas->AsCurrency().raw(), 0);
    // Start and end are equal here, so the hours are 0 and Post stops. The row stays in edit with
    // its values, which the next steps go on changing.
    const QString refused = test::stopTextOf([&] { p.Post(); });
    EXPECT_EQ(refused, QStringLiteral("Horas: No puede ser 0 (Operario: 1)"));

    // Hours drive the end: 2.5 h are 9000 seconds, so 08:00 becomes 10:30.
    p.Horas->setAsCurrency(Currency::parse(QStringLiteral("2.5")));
    EXPECT_EQ(p.FechaFin->AsDateTime(), start.addSecs(2 * 3600 + 30 * 60));
    // Zero hours clear the end instead of setting it back to the start, which leaves the punch
    // open.
    p.Horas->setAsCurrency(Currency());
    EXPECT_TRUE(p.FechaFin->IsNull());
    // The other direction: 80 minutes divided by 60 give 1.33333, kept as 1.3333, the four
    // decimals of Currency.
    p.FechaFin->setValue(start.addSecs(80 * 60));
    EXPECT_EQ(p.Horas->AsCurrency(), Currency::parse(QStringLiteral("1.3333")));
    p.Post();
    EXPECT_EQ(test::readWorkshopPunches(*s_db),
        QStringList({"1|2026-03-02 08:00:00|2026-03-02 09:20:00|A1||PRY|1|MEC|Frenos||T1|1.3333|0"}));
}

// Without the restricted-area right no punch is created; a change or a
// delete is asked first, whatever the right, and No leaves the punch as it
// was.
TEST_F(PunchCardTest, RightsAndQuestions)
{
    test::writeWorkshopPunch(*s_db,
        {.employee = 1,
            .start = QStringLiteral("2026-03-02 08:00:00"),
            .end = QStringLiteral("2026-03-02 09:00:00"),
            .taskType = QStringLiteral("MEC"),
            .hours = QStringLiteral("1")});
    TpcOT044 *refused = card(false);
    refused->NewPunch = true;
    EXPECT_EQ(test::stopTextOf([&] { refused->Load(QVariant()); }), TpcOT044::NoRightText);

    // The right is missing here too, yet an existing punch loads and can be changed; the right
    // bars creation, and the question guards the rest.
    TpcOT044 *c = card(false);
    // A punch is found by its operator and its start together.
    const QVariantList key {1, QDateTime(QDate(2026, 3, 2), QTime(8, 0))};
    c->Load(key);
    ASSERT_FALSE(c->Punches()->IsEmpty());
    m_answer = 0;
    // After a No the action ends with the helper's abort mark, not with a message of the card.
    EXPECT_EQ(test::stopTextOf([&] { c->Punches()->Edit(); }), QStringLiteral("<abort>"));
    EXPECT_EQ(test::stopTextOf([&] { c->Punches()->Delete(); }), QStringLiteral("<abort>"));
    // Two equal entries, one for Edit and one for Delete; the refused creation asked nothing.
    EXPECT_EQ(m_asked, QStringList(2, TpcOT044::ConfirmChangeText));
    m_answer = 1;
    c->Punches()->Edit();
    // 1.5 hours from 08:00 move the stored end from 09:00 to 09:30, which the row read back shows.
    c->Punches()->Horas->setAsCurrency(Currency::parse(QStringLiteral("1.5")));
    c->Punches()->Post();
    EXPECT_EQ(test::readWorkshopPunches(*s_db),
        QStringList({"1|2026-03-02 08:00:00|2026-03-02 09:30:00|||||MEC||||1.5000|0"}));
}

// A summary row's punches: its task, description and type; a null
// description or type matches the punches whose own is null.
TEST_F(PunchCardTest, PunchesOfOneSummaryRow)
{
    // The last three punches each differ from the first in one respect: description, type or task.
    // A filter that skipped one of these columns would return a start too many.
    const struct {
        const char *start;
        int task;
        const char *type;
        const char *description;
    } punches[] = {
        {"2026-03-02 08:00:00", 1, "MEC", "Frenos"},
        {"2026-03-02 09:00:00", 1, "MEC", ""},
        {"2026-03-02 10:00:00", 1, "LIM", "Frenos"},
        {"2026-03-02 11:00:00", 2, "MEC", "Frenos"},
    };
    for (const auto &p : punches) {
        test::writeWorkshopPunch(*s_db,
            {.employee = 1,
                .start = QLatin1String(p.start),
                .order = QStringLiteral("A1"),
                .task = p.task,
                .taskType = QLatin1String(p.type)});
        // An empty description is not written at all, so the column stays null for the 09:00 punch
        // instead of holding an empty text.
        if (*p.description)
            test::setWorkshopPunchColumns(
                *s_db, 1, QLatin1String(p.start), {{QStringLiteral("DescripcionTarea"), QLatin1String(p.description)}});
    }
    // Same task and type but another order: 12:00 must not turn up in any of the lists below.
    test::writeWorkshopPunch(*s_db,
        {.employee = 1,
            .start = QStringLiteral("2026-03-02 12:00:00"),
            .order = QStringLiteral("B1"),
            .task = 1,
            .taskType = QStringLiteral("MEC")});
    auto *list
        = TfwDataComponent::Create<TdcOTMarcajes>(m_owner.get(), QStringLiteral("OTMarcajes"), m_conn.get(), m_context);
    const auto starts = [list] {
        QStringList out;
        dataset::DataSet *ds = list->DataSet();
        for (ds->First(); !ds->Eof(); ds->Next())
            out << list->FechaInicio->AsDateTime().toString(QStringLiteral("HH:mm"));
        return out;
    };
    SelectOrderPunches(*list, QStringLiteral("A1"));
    EXPECT_EQ(starts(), QStringList({"08:00", "09:00", "10:00", "11:00"}));
    // The last case shows that a null type is no wildcard: the punch of task 2 has type MEC, so
    // nothing matches.
    const struct {
        TPunchTaskFilter filter;
        QStringList starts;
    } cases[] = {
        {{1, QStringLiteral("Frenos"), QStringLiteral("MEC")}, {"08:00"}},
        {{1, QVariant(), QStringLiteral("MEC")}, {"09:00"}},
        {{1, QStringLiteral("Frenos"), QStringLiteral("LIM")}, {"10:00"}},
        {{2, QStringLiteral("Frenos"), QVariant()}, {}},
    };
    for (const auto &k : cases) {
        // The same list is selected again for each case, so a selection has to replace the
        // conditions of the one before.
        SelectOrderPunches(*list, QStringLiteral("A1"), &k.filter);
        EXPECT_EQ(starts(), k.starts) << k.filter.Tarea.toInt();
    }
}

TEST(PunchSummaryTotals, TextOfTheTotalsBar)
{
    // No fixture sets the formats for this test, and the decimal comma and thousands point
    // expected below depend on them.
    setFormatSettings(FormatSettings::spanish());
    // A total of zero is shown as blank, but it still counts in the difference: 0 - 3.5 gives
    // -3,50.
    EXPECT_EQ(PunchSummaryTotalsText(Currency(), Currency::parse(QStringLiteral("3.5"))),
        QStringLiteral("Total Horas Marcajes:     |    Total Horas Operaciones: 3,50   |    Diferencia: -3,50"));
    EXPECT_EQ(
        PunchSummaryTotalsText(Currency::parse(QStringLiteral("1234.5")), Currency::parse(QStringLiteral("1000"))),
        QStringLiteral(
            "Total Horas Marcajes: 1.234,50   |    Total Horas Operaciones: 1.000,00   |    Diferencia: 234,50"));
}

} // namespace
} // namespace talvo::workorders
