// An employee's presence day without a window: the checks before a save, the
// reason rule, a day loaded or prefilled from the schedule, the punches of
// the day (next operation, the two clocks, a corrected punch) and the
// rebuild of the day from its punches, and the map address of a punch.
#include <QDate>
#include <QDateTime>

#include "framework/data/fwExceptions.h"
#include "framework/util/fwExecut.h"
#include "hr/PresenceDay.h"
#include "hr/dmPersonal.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/PersonnelBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo::hr {
namespace {

// The later date plays the part of today in the rules, which makes this Monday a past day, open to
// the checks that today is spared.
const QDate kPresenceMonday(2026, 3, 2);
const QDate kPresenceLater(2026, 3, 10);

Currency presenceHours(const char *text)
{
    return Currency::parse(QLatin1String(text));
}

TEST(PunchClock, TimesShownAndStoredOnBothClocks)
{
    // On the hundred-minute clock the minutes are hundredths of an hour: 45 / 60 = 0.75, so 17:45
    // is shown as 17:75. The separator is put in as given, and an empty one leaves four digits.
    EXPECT_EQ(PunchTimeText(QStringLiteral("1745"), pcHundredMinutes, QStringLiteral(":")), QStringLiteral("17:75"));
    EXPECT_EQ(PunchTimeText(QStringLiteral("1745"), pcHundredMinutes, QString()), QStringLiteral("1775"));
    EXPECT_EQ(PunchTimeText(QStringLiteral("0830"), pcSixtyMinutes, QStringLiteral(":")), QStringLiteral("08:30"));
    // The way back gives sixty-minute digits without a separator: 75 hundredths are 45 minutes,
    // and 50 are 30. On the sixty-minute clock 0850 is left as it is.
    EXPECT_EQ(PunchTimeStored(QStringLiteral("1775"), pcHundredMinutes), QStringLiteral("1745"));
    EXPECT_EQ(PunchTimeStored(QStringLiteral("08:50"), pcHundredMinutes), QStringLiteral("0830"));
    EXPECT_EQ(PunchTimeStored(QStringLiteral("0850"), pcSixtyMinutes), QStringLiteral("0850"));
}

TEST(PunchClock, MapAddressTakesTheInstallationHostAndPointDecimals)
{
    // The template is a setting shared beyond this test, so it is kept here and put back at the
    // end. The checks are EXPECT, not ASSERT, so a failed one does not return before that.
    const QString previous = MapSearchUrlTemplate(msGoogleMaps);
    // The expected addresses take over the host of this template but not its q parameter; the
    // search path and query come from PunchMapAddress.
    SetMapSearchUrlTemplate(msGoogleMaps, QStringLiteral("https://maps.example.es/maps?q=%s"));
    EXPECT_EQ(PunchMapAddress(41.387917, 2.1699187),
        QStringLiteral("https://maps.example.es/maps/search/?api=1&query=41.387917,2.1699187"));
    EXPECT_EQ(PunchMapAddress(-3.5, 40.0), QStringLiteral("https://maps.example.es/maps/search/?api=1&query=-3.5,40"));
    // The ninth decimal is rounded away, giving 0.12345679, and a whole number is written without
    // a decimal point.
    EXPECT_EQ(PunchMapAddress(0.123456789, 0),
        QStringLiteral("https://maps.example.es/maps/search/?api=1&query=0.12345679,0"));
    SetMapSearchUrlTemplate(msGoogleMaps, previous);
}

// A punch window without a screen: the rules over its own punches.
class PunchDayDouble final : public IPunchDayWindow {
public:
    PunchDayDouble(QObject *owner, TfwConnection *connection, TdcRHPresencia &presence)
        : m_punches(
            TfwDataComponent::Create<TdcRHMarcajes>(owner, QStringLiteral("Marcajes"), connection, SessionContext()))
        , m_rules(owner, *m_punches, presence, pcSixtyMinutes)
    {
    }
    TPunchDayRules &Rules() override { return m_rules; }
    // Stands for the user's visit: the day's punches are selected and counted, whileShown makes
    // any changes, and the call returns at once.
    void ShowModal() override
    {
        m_rules.SelectPunches();
        shownWith = m_punches->DataSet()->RecordCount();
        if (whileShown)
            whileShown(*m_punches);
    }
    // Stays at -1 until ShowModal runs, which tells a window not shown from one shown with 0
    // punches.
    int shownWith = -1;
    // Optional; when empty, the window closes with the punches untouched.
    std::function<void(TdcRHMarcajes &)> whileShown;

private:
    // Must stay declared before m_rules: members are initialised in this order, and the rules are
    // built on the object this points to.
    TdcRHMarcajes *m_punches;
    TPunchDayRules m_rules;
};

class PresenceDayTest : public test::DataConnectionTest<PresenceDayTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("hr_presence_day")); }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        test::clearPersonnel(*s_db);
        // PART: Monday to Friday 09:00-13:00 and 15:00-19:00, 15 minutes
        // allowed without justification.
        test::FxSchedule part {.code = QStringLiteral("PART")};
        // Days 1 to 5 only, so a weekend has no day row. Two shifts of 4 hours give the 8
        // scheduled hours the tests expect.
        for (int d = 1; d <= 5; ++d)
            part.days.append({.day = d,
                .out1 = QStringLiteral("1300"),
                .in2 = QStringLiteral("1500"),
                .out2 = QStringLiteral("1900")});
        test::writeSchedule(*s_db, part);
        // 15 minutes are 0.25 hours, the largest absence the cases below save without a reason.
        exec(QStringLiteral("UPDATE RHHorariosCab SET MargenEntrada = 15"));
        exec(
            QStringLiteral("INSERT INTO RHMotivosAusencia (Empresa, Codigo, Descripcion) VALUES (1, 'MED', 'Medico')"));
        test::writeEmployee(*s_db, {.schedule = QStringLiteral("PART")});
        m_presence = create<TdcRHPresencia>(QStringLiteral("Presencia"));
        m_presence->CountPunches = true;
        m_schedules = new TqpGetHorarios(m_owner.get(), m_conn.get(), SessionContext());
        m_rules = new TPresenceDayRules(m_owner.get(), *m_presence, *m_schedules);
        // Replaces the real date. The checks for past days depend on it, so without this line the
        // cases would change with the day they run on.
        m_rules->Today = [] { return kPresenceLater; };
        // Takes the place of the question box: it keeps the text for the test to compare and
        // answers with m_answer, 1 for Yes and 0 for No.
        m_rules->Ask = [this](const TfwRuleNote &note) {
            m_asked = note.Text;
            return m_answer;
        };
        m_rules->InstallFieldRules();
        // Ties the checks to the dataset, so a Post of m_presence runs ValidatePresence first; an
        // exception thrown there keeps the row from being written.
        m_presence->DataSet()->setEvent(
            dataset::DataSetEvent::BeforePost, [this](dataset::DataSet &) { m_rules->ValidatePresence(); });
    }
    void exec(const QString &sql) { testsupport::QueryRowsWith(s_db->connection(), sql, {}); }
    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    // The columns are date, scheduled, present, extra, absent and reason. A null reason reads as
    // empty, so a row without one ends in a bar.
    QStringList presenceRows()
    {
        return rows(QStringLiteral("SELECT to_char(Fecha, 'YYYY-MM-DD'), HorasJornada, HorasReales, HorasExtras,"
                                   " HorasAusencia, coalesce(MotivoAusencia, '') FROM RHPresencia ORDER BY Fecha"));
    }
    // What a save of the row gives: "" written, the stop's text, or "abort".
    QString save()
    {
        // A refusal with a message arrives as EStop, and a No to the question as EAbort. Both
        // paths cancel, since the dataset would otherwise stay in insert with the refused row and
        // disturb the next case.
        try {
            m_presence->Post();
        } catch (const EStop &e) {
            m_presence->Cancel();
            return e.message();
        } catch (const EAbort &) {
            m_presence->Cancel();
            return QStringLiteral("abort");
        }
        return QString();
    }

    TdcRHPresencia *m_presence = nullptr;
    TqpGetHorarios *m_schedules = nullptr;
    TPresenceDayRules *m_rules = nullptr;
    QString m_asked;
    int m_answer = 1;
};

// The hours are decimal texts for presenceHours. Kind 0 is a working day and 2 a non-working one.
struct CheckCase {
    const char *name;
    QDate date;
    int kind;
    const char *scheduled, *present, *extra, *absent;
    const char *reason;
    int answer; // to the sum question
    QString expected; // "" saved, "abort", or the text
    bool asked;
};

TEST_F(PresenceDayTest, ChecksBeforeSavingInTheirOrder)
{
    const QString sum = TPresenceDayRules::SumQuestionText();
    // The order shows in which check answers first. Extras of 3 over 2 present are refused even
    // today, while a reason without hours is refused on Monday and saved today. An absence of 9 on
    // a day of 8 is refused without the sum question, although 0 + 9 is not 8 either. Only the
    // short day, 6 + 0 against 8, brings up the question.
    const CheckCase cases[] = {
        {"extras above presence, even today", kPresenceLater, 0, "8", "2", "3", "0", "", 1,
            TPresenceDayRules::ExtrasOverPresenceText(), false},
        {"reason without hours", kPresenceMonday, 0, "8", "8", "0", "0", "MED", 1,
            TPresenceDayRules::ReasonWithoutHoursText(), false},
        {"today skips the past-day checks", kPresenceLater, 0, "8", "8", "0", "0", "MED", 1, QString(), false},
        {"non-working day with hours", kPresenceMonday, 2, "8", "8", "0", "0", "", 1,
            TPresenceDayRules::NonWorkingDayText(), false},
        {"non-working day without hours, other figures odd", kPresenceMonday, 2, "0", "3", "0", "0", "", 1, QString(),
            false},
        {"0.25 h within 15 minutes", kPresenceMonday, 0, "8", "7.75", "0", "0.25", "", 1, QString(), false},
        {"0.5 h without reason", kPresenceMonday, 0, "8", "7.5", "0", "0.5", "", 1,
            TPresenceDayRules::ReasonNeededText(), false},
        {"short day answered No", kPresenceMonday, 0, "8", "6", "0", "0", "", 0, QStringLiteral("abort"), true},
        {"short day answered Yes", kPresenceMonday, 0, "8", "6", "0", "0", "", 1, QString(), true},
        {"absence above the day", kPresenceMonday, 0, "8", "0", "0", "9", "MED", 1,
            TPresenceDayRules::AbsenceOverDayText(), false},
    };
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs an empty table: most share the same employee and date, and the row
        // count below must be 1 or 0 for this case alone.
        exec(QStringLiteral("DELETE FROM RHPresencia"));
        // Without this, the text kept from an earlier case would pass for a question asked in this
        // one.
        m_asked.clear();
        m_answer = c.answer;
        m_presence->CurrentEmployee = 1;
        m_presence->OpenAndAppend();
        m_presence->Fecha->setAsDateTime(c.date.startOfDay());
        m_presence->Tipo->setAsInteger(c.kind);
        m_presence->HorasJornada->setAsCurrency(presenceHours(c.scheduled));
        m_presence->HorasReales->setAsCurrency(presenceHours(c.present));
        m_presence->HorasExtras->setAsCurrency(presenceHours(c.extra));
        m_presence->HorasAusencia->setAsCurrency(presenceHours(c.absent));
        // Choosing a reason fills an absence of zero with the whole day, so the case's own figure
        // is written again afterwards. In the case with MED and 0 hours the field would otherwise
        // hold 8, and the check for a reason without hours would not be reached.
        if (*c.reason) {
            m_presence->MotivoAusencia->setAsString(QLatin1String(c.reason));
            m_presence->HorasAusencia->setAsCurrency(presenceHours(c.absent));
        }
        EXPECT_EQ(save(), c.expected);
        EXPECT_EQ(m_asked == sum, c.asked);
        // A refused or aborted save must leave no row at all.
        EXPECT_EQ(presenceRows().size(), c.expected.isEmpty() ? 1 : 0);
    }
}

TEST_F(PresenceDayTest, ChoosingAReasonMakesTheWholeDayAbsent)
{
    m_presence->CurrentEmployee = 1;
    m_presence->OpenAndAppend();
    // The scheduled hours come first because the reason rule takes the absence from them.
    m_presence->HorasJornada->setAsCurrency(Currency::fromInt(8));
    m_presence->MotivoAusencia->setAsString(QStringLiteral("MED"));
    EXPECT_EQ(m_presence->HorasAusencia->AsCurrency(), Currency::fromInt(8));
    // Hours already given stay.
    m_presence->MotivoAusencia->setAsString(QString());
    // Set while the reason is empty; choosing MED again then finds 2 hours instead of zero and
    // leaves them.
    m_presence->HorasAusencia->setAsCurrency(Currency::fromInt(2));
    m_presence->MotivoAusencia->setAsString(QStringLiteral("MED"));
    EXPECT_EQ(m_presence->HorasAusencia->AsCurrency(), Currency::fromInt(2));
    m_presence->Cancel();
}

TEST_F(PresenceDayTest, MissingDayIsPrefilledFromTheScheduleAndLeftUnsaved)
{
    // Another day of the same employee, so the load of the 2nd has to look for the date and not
    // take whichever row exists.
    test::writePresence(*s_db, {.date = QStringLiteral("2026-03-03"), .present = QStringLiteral("7")});
    // The day may also come as day-month-year text; further down the same method is given a QDate.
    m_rules->LoadDay(1, QStringLiteral("02-03-2026"));
    // Insert means that the row exists only in the dataset. The query after Cancel confirms that
    // loading wrote nothing.
    EXPECT_EQ(m_presence->State(), dataset::DataSetState::Insert);
    EXPECT_EQ(m_presence->Fecha->AsDateTime().date(), kPresenceMonday);
    EXPECT_EQ(m_presence->HorarioAplicado->AsString(), QStringLiteral("PART"));
    EXPECT_EQ(m_presence->HorasJornada->AsCurrency(), Currency::fromInt(8));
    EXPECT_EQ(m_presence->Tipo->AsInteger(), 0);
    m_presence->Cancel();
    EXPECT_TRUE(rows(QStringLiteral("SELECT 1 FROM RHPresencia WHERE Fecha = '2026-03-02'")).isEmpty());

    // A Sunday has no day row of the schedule: a non-working day.
    m_rules->LoadDay(1, QDate(2026, 3, 1));
    EXPECT_EQ(m_presence->Tipo->AsInteger(), 2);
    EXPECT_EQ(m_presence->HorasJornada->AsCurrency(), Currency());
    m_presence->Cancel();

    // A stored day opens for browsing with its own 7 hours; the 8 of the schedule are not applied
    // over them.
    m_rules->LoadDay(1, QDate(2026, 3, 3));
    EXPECT_EQ(m_presence->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(m_presence->HorasReales->AsCurrency(), Currency::fromInt(7));

    // Now the 3rd and the 5th are stored, and the later one must be loaded.
    test::writePresence(*s_db, {.date = QStringLiteral("2026-03-05")});
    m_rules->LoadLatestDay(1);
    EXPECT_EQ(m_presence->Fecha->AsDateTime().date(), QDate(2026, 3, 5));
}

TEST_F(PresenceDayTest, DayWithoutPunchesIsSeededFromTheScheduleAndRebuilt)
{
    // 0 present hours and no punches, so the figures checked at the end can only come from the
    // rebuild.
    test::writePresence(*s_db, {.present = QStringLiteral("0")});
    m_rules->LoadDay(1, kPresenceMonday);
    PunchDayDouble window(m_owner.get(), m_conn.get(), *m_presence);
    // The first callback hands over the window and keeps its ownership: the double lives on the
    // stack and outlasts the call. The second one does the saving.
    m_rules->RecalculateFromPunches(
        [&window]() -> IPunchDayWindow * { return &window; }, [this] { m_presence->Post(); });
    // The four punches are there before the window opens, two for each shift of PART.
    EXPECT_EQ(window.shownWith, 4);
    EXPECT_EQ(rows(QStringLiteral("SELECT Operacion, Hora FROM RHMarcajes ORDER BY Hora")),
        (QStringList {
            QStringLiteral("0|0900"), QStringLiteral("1|1300"), QStringLiteral("0|1500"), QStringLiteral("1|1900")}));
    // The save has already happened, with 4 + 4 = 8 hours present, and the row is open for editing
    // again, hence the Cancel at the end.
    EXPECT_EQ(m_presence->State(), dataset::DataSetState::Edit);
    EXPECT_EQ(presenceRows(), QStringList {QStringLiteral("2026-03-02|8|8|0|0|")});
    m_presence->Cancel();
}

TEST_F(PresenceDayTest, DayWithPunchesIsRebuiltOnlyWhenAPunchChanged)
{
    // 1 hour contradicts the 4 that the punches give, so a rebuild that should not happen would
    // show in the stored row.
    test::writePresence(*s_db, {.present = QStringLiteral("1")});
    test::writePunch(*s_db, {.time = QStringLiteral("0900"), .operation = 0});
    test::writePunch(*s_db, {.time = QStringLiteral("1300"), .operation = 1});
    m_rules->LoadDay(1, kPresenceMonday);
    {
        PunchDayDouble window(m_owner.get(), m_conn.get(), *m_presence);
        // The window closes without a change here, and no save callback is given.
        m_rules->RecalculateFromPunches([&window]() -> IPunchDayWindow * { return &window; }, {});
        EXPECT_EQ(window.shownWith, 2);
    }
    m_presence->Cancel();
    EXPECT_EQ(presenceRows(), QStringList {QStringLiteral("2026-03-02|8|1|0|0|")});

    PunchDayDouble window(m_owner.get(), m_conn.get(), *m_presence);
    // The afternoon typed in the window: an exit follows the entry.
    window.whileShown = [](TdcRHMarcajes &punches) {
        // The new punch takes its operation from the ones before it. After the exit at 1300 an
        // entry (0) is proposed, and after the entry at 1500 an exit (1).
        punches.Last();
        punches.Append();
        EXPECT_EQ(punches.Operacion->AsInteger(), 0);
        punches.Hora->setAsString(QStringLiteral("1500"));
        punches.Post();
        punches.Append();
        EXPECT_EQ(punches.Operacion->AsInteger(), 1);
        punches.Hora->setAsString(QStringLiteral("1830"));
        punches.Post();
    };
    m_rules->RecalculateFromPunches(
        [&window]() -> IPunchDayWindow * { return &window; }, [this] { m_presence->Post(); });
    // 09:00-13:00 and 15:00-18:30 give 4 + 3.5 = 7.5 hours present, and the 0.5 missing from the 8
    // becomes the absence.
    EXPECT_EQ(presenceRows(), QStringList {QStringLiteral("2026-03-02|8|7.5|0|0.5|")});
    m_presence->Cancel();
}

TEST_F(PresenceDayTest, PunchesFollowTheDayAndTheClock)
{
    test::writePresence(*s_db, {});
    test::writePunch(*s_db, {.time = QStringLiteral("1745"), .operation = 0});
    // Marks the punch as one from a terminal, so that the change to manual can be seen.
    exec(QStringLiteral("UPDATE RHMarcajes SET Modo = 1"));
    m_rules->LoadDay(1, kPresenceMonday);
    auto *punches = create<TdcRHMarcajes>(QStringLiteral("Marcajes"));
    TPunchDayRules rules(m_owner.get(), *punches, *m_presence, pcHundredMinutes);
    rules.SelectPunches();
    // Only the display follows the hundred-minute clock; the field itself holds 1745.
    EXPECT_EQ(punches->Hora->DisplayText(), QStringLiteral("17:75"));
    EXPECT_EQ(rules.NextOperation(), 1);

    punches->Edit();
    // setText goes through the clock as typing does, so 1775 is stored as 1745. The setAsString
    // below takes the stored form directly.
    punches->Hora->setText(QStringLiteral("1775"));
    EXPECT_EQ(punches->Hora->AsString(), QStringLiteral("1745"));
    // A terminal's punch corrected by hand becomes a manual one.
    EXPECT_EQ(punches->Modo->AsInteger(), 0);
    // Editing alone does not count as a change; the flag turns true once the punch is posted.
    EXPECT_FALSE(rules.Changed());
    try {
        // Hour 25 does not exist. The refusal must leave the earlier value in the field, as the
        // row posted next still holds 1745.
        punches->Hora->setAsString(QStringLiteral("2500"));
        ADD_FAILURE() << "2500 accepted";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Valor Incorrecto"));
    }
    punches->Post();
    EXPECT_TRUE(rules.Changed());
    EXPECT_EQ(rows(QStringLiteral("SELECT Hora, Modo FROM RHMarcajes")), QStringList {QStringLiteral("1745|0")});

    // Deleted behind the dataset's back, so the punches must be selected again before the rules
    // see an empty day. The first operation of such a day is an entry.
    exec(QStringLiteral("DELETE FROM RHMarcajes"));
    rules.SelectPunches();
    EXPECT_EQ(rules.NextOperation(), 0);
}

} // namespace
} // namespace talvo::hr
