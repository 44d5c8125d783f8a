// The presence card and the schedule card offscreen at 1280x800 with
// scripted answers: the checks of a past day and of today, the reason rule,
// the day rebuilt from the punches seeded from its schedule, the punch
// window's clock; a schedule deleted with its periods and day rows and
// duplicated into a new one through its dialog.
#include <QApplication>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "hr/PresenceDay.h"
#include "hr/WorkScheduleEditing.h"
#include "hr/dmPersonal.h"
#include "hr/ui/HrArea.h"
#include "hr/ui/kvPE101.h"
#include "hr/ui/kvPE201.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/PersonnelBuilders.h"
#include "tests/support/PresenceBuilders.h"

namespace talvo::hr {
namespace {

const QDate kPastMonday(2026, 3, 2);

class PresenceScheduleWindowsTest : public test::AreaWindowTest<PresenceScheduleWindowsTest, RegisterArea> {
protected:
    using Base = test::AreaWindowTest<PresenceScheduleWindowsTest, RegisterArea>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("hr_presence_ui")); }
    void SetUp() override
    {
        Base::SetUp();
        test::clearPersonnel(*s_db);
        // PART: every day of the week 09:00-13:00 and 15:00-19:00, 15 minutes
        // allowed without justification.
        test::FxSchedule part {.code = QStringLiteral("PART")};
        for (int d = 1; d <= 7; ++d)
            part.days.append({.day = d,
                .out1 = QStringLiteral("1300"),
                .in2 = QStringLiteral("1500"),
                .out2 = QStringLiteral("1900")});
        test::writeSchedule(*s_db, part);
        test::setScheduleEntryMargin(*s_db, QStringLiteral("PART"), 15);
        test::writeAbsenceReason(*s_db, {1, QStringLiteral("MED"), QStringLiteral("Medico")});
        test::writeEmployee(*s_db, {.schedule = QStringLiteral("PART")});
    }
    TkvPE101 *day(const QDate &date)
    {
        return open<TkvPE101>(
            QStringLiteral("TkvPE101"), QVariantList {1, date.toString(QStringLiteral("dd-MM-yyyy"))});
    }
    // The presence row stored for the date, read through the area's component.
    TdcRHPresencia *stored(const QDate &date)
    {
        auto *p = create<TdcRHPresencia>();
        return p->SelectByPK(QVariantList {1, date.startOfDay()}) ? p : nullptr;
    }
    // What a save gives: "" saved, "abandoned" (the row left as it is), else
    // the stop's text.
    static QString save(TkvPE101 *w)
    {
        try {
            w->SaveChanges();
        } catch (const EAbort &) {
            return QStringLiteral("abandoned");
        } catch (const MessageError &e) {
            w->Presence()->Cancel();
            return e.message();
        }
        return QString();
    }
    QString lastBox() const { return boxes.messages.isEmpty() ? QString() : boxes.messages.last().text; }
};

TEST_F(PresenceScheduleWindowsTest, PresenceCardChecksAPastDayAndToday)
{
    TkvPE101 *w = day(kPastMonday);
    TdcRHPresencia *p = w->Presence();
    ASSERT_EQ(p->State(), dataset::DataSetState::Insert);
    EXPECT_EQ(p->HorasJornada->AsCurrency(), Currency::fromInt(8));
    EXPECT_EQ(p->HorarioAplicado->AsString(), QStringLiteral("PART"));

    // Six hours present of eight: the sum question; No leaves it unsaved.
    p->HorasReales->setAsCurrency(Currency::fromInt(6));
    boxes.answer(TfwScriptedMessages::result(mrNo));
    EXPECT_EQ(save(w), QStringLiteral("abandoned"));
    EXPECT_EQ(lastBox(), TPresenceDayRules::SumQuestionText());
    EXPECT_EQ(stored(kPastMonday), nullptr);
    EXPECT_EQ(p->State(), dataset::DataSetState::Insert);

    // Half an hour absent without reason is more than 15 minutes; a
    // quarter is not.
    p->HorasReales->setAsCurrency(Currency::parse(QStringLiteral("7.5")));
    p->HorasAusencia->setAsCurrency(Currency::parse(QStringLiteral("0.5")));
    EXPECT_EQ(save(w), TPresenceDayRules::ReasonNeededText());
    w->Rules()->LoadDay(1, kPastMonday);
    p->HorasReales->setAsCurrency(Currency::parse(QStringLiteral("7.75")));
    p->HorasAusencia->setAsCurrency(Currency::parse(QStringLiteral("0.25")));
    EXPECT_EQ(save(w), QString());
    ASSERT_NE(stored(kPastMonday), nullptr);
    EXPECT_EQ(stored(kPastMonday)->HorasAusencia->AsCurrency(), Currency::parse(QStringLiteral("0.25")));

    // A reason chosen on a whole absent day takes the whole day.
    TkvPE101 *tuesday = day(kPastMonday.addDays(1));
    tuesday->Presence()->MotivoAusencia->setText(QStringLiteral("MED"));
    EXPECT_EQ(tuesday->Presence()->HorasAusencia->AsCurrency(), Currency::fromInt(8));
    EXPECT_EQ(save(tuesday), QString());

    // Today only the overtime check runs: a reason without hours is saved.
    const QDate today = QDate::currentDate();
    TkvPE101 *now = day(today);
    now->Presence()->HorasJornada->setAsCurrency(Currency());
    now->Presence()->MotivoAusencia->setText(QStringLiteral("MED"));
    EXPECT_EQ(save(now), QString());
    EXPECT_NE(stored(today), nullptr);
}

TEST_F(PresenceScheduleWindowsTest, RebuildFromThePunchesSeededFromTheSchedule)
{
    TkvPE101 *w = day(kPastMonday);
    int seen = -1;
    QString shown;
    {
        const test::DeferredContext answering = test::answerModals<TkvPE101M>({[&](TkvPE101M *m) {
            seen = m->Punches()->DataSet()->RecordCount();
            m->Punches()->First();
            shown = m->Punches()->Hora->DisplayText();
            m->close();
        }});
        w->RecalculateFromPunches();
    }
    EXPECT_EQ(seen, 4);
    EXPECT_EQ(shown, QStringLiteral("09:00"));
    TdcRHPresencia *p = w->Presence();
    EXPECT_EQ(p->State(), dataset::DataSetState::Edit);
    EXPECT_EQ(p->HorasReales->AsCurrency(), Currency::fromInt(8));
    EXPECT_EQ(p->HorasExtras->AsCurrency(), Currency());
    EXPECT_EQ(p->HorasAusencia->AsCurrency(), Currency());
    EXPECT_EQ(save(w), QString());
    ASSERT_NE(stored(kPastMonday), nullptr);
    EXPECT_EQ(stored(kPastMonday)->HorasReales->AsCurrency(), Currency::fromInt(8));
    auto *punches = create<TdcRHMarcajes>();
    punches->SelectAll(QStringLiteral("Hora"));
    QStringList times;
    for (punches->First(); !punches->Eof(); punches->Next())
        times << punches->Operacion->AsString() + punches->Hora->AsString();
    EXPECT_EQ(times,
        (QStringList {
            QStringLiteral("00900"), QStringLiteral("11300"), QStringLiteral("01500"), QStringLiteral("11900")}));
}

TEST_F(PresenceScheduleWindowsTest, PunchWindowChangesItsClockForEveryone)
{
    test::writePresence(*s_db, {});
    test::writePunch(*s_db, {.time = QStringLiteral("1745")});
    TkvPE101M *w = open<TkvPE101M>(QStringLiteral("TkvPE101M"), QVariantList {1, kPastMonday.startOfDay()});
    ASSERT_EQ(w->Punches()->DataSet()->RecordCount(), 1);
    EXPECT_EQ(w->Punches()->Hora->DisplayText(), QStringLiteral("17:45"));
    {
        const test::DeferredContext answering = test::answerModals<TkvPE101P>({[](TkvPE101P *p) {
            EXPECT_EQ(p->ClockType(), int(pcSixtyMinutes));
            p->SetClockType(pcHundredMinutes);
            p->Execute();
        }});
        w->ChangeClock();
    }
    EXPECT_EQ(w->Punches()->Hora->DisplayText(), QStringLiteral("17:75"));
    // The next punch window opens on the clock chosen.
    w->close();
    TkvPE101M *again = open<TkvPE101M>(QStringLiteral("TkvPE101M"), QVariantList {1, kPastMonday.startOfDay()});
    EXPECT_EQ(again->Rules().Clock(), int(pcHundredMinutes));
    EXPECT_EQ(again->Punches()->Hora->DisplayText(), QStringLiteral("17:75"));
}

TEST_F(PresenceScheduleWindowsTest, ScheduleCardDeletesWithPeriodsAndDuplicates)
{
    test::writeSchedule(*s_db, {.code = QStringLiteral("A"), .days = {{.day = 1}}});
    test::writeSchedule(
        *s_db, {.code = QStringLiteral("A"), .from = QStringLiteral("2026-03-01"), .days = {{.day = 1}, {.day = 2}}});
    test::writeSchedule(
        *s_db, {.code = QStringLiteral("A"), .from = QStringLiteral("2026-06-01"), .days = {{.day = 3}}});
    TkvPE201 *w = open<TkvPE201>(QStringLiteral("TkvPE201"), QStringLiteral("A"));
    EXPECT_EQ(w->Controller()->PeriodCount(), 3);

    // Duplicated from the current period (the first) into a new B.
    {
        const test::DeferredContext answering = test::answerModals<TkvPE201DU>({[](TkvPE201DU *d) {
            EXPECT_EQ(d->ModuleCaption(), QStringLiteral("Duplicar Horario: A"));
            d->SetTarget(QStringLiteral("B"));
            d->Execute();
        }});
        w->DuplicateSchedule();
    }
    auto *copied = create<TdcRHHorariosLinDia>();
    copied->SelectAll(QStringLiteral("DesdeFecha, Dia"));
    int rowsOfB = 0;
    for (copied->First(); !copied->Eof(); copied->Next())
        rowsOfB += copied->Codigo->AsString() == QStringLiteral("B");
    EXPECT_EQ(rowsOfB, 4);

    QString text;
    w->Controller()->DeleteConfirmText(w->Controller()->Cab->DataSet(), text);
    EXPECT_EQ(text, TfwModuleDBForm::HeaderDeleteConfirmText(3));
    w->Controller()->Cab->Delete();
    auto *periods = create<TdcRHHorariosLin>();
    EXPECT_FALSE(
        periods->SelectWhere(QStringLiteral("Codigo"), 0, QString(), QStringLiteral("A"), QStringLiteral("=")));
    auto *days = create<TdcRHHorariosLinDia>();
    EXPECT_FALSE(days->SelectWhere(QStringLiteral("Codigo"), 0, QString(), QStringLiteral("A"), QStringLiteral("=")));
    EXPECT_TRUE(days->SelectWhere(QStringLiteral("Codigo"), 0, QString(), QStringLiteral("B"), QStringLiteral("=")));
}

} // namespace
} // namespace talvo::hr
