// The punch clocks with a fixed time: two confirmations of one operator
// give a closed punch and an open one, "Fin Jornada" only closes, the
// refusals of the entry, a clock gone back, two sessions confirming for one
// operator at once, and the factory clock's production orders.
#include "workorders/PunchClock.h"

#include <QThread>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/PersonnelBuilders.h"
#include "tests/support/StopText.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/WorkshopBuilders.h"
#include "tests/support/WorkshopFindBuilders.h"
#include "tests/support/WorkshopOperationBuilders.h"
#include "tests/support/WorkshopPunchBuilders.h"

namespace talvo::workorders {
namespace {

const QDate kClockDay(2026, 3, 2);

QDateTime clockAt(int hour, int minute, int second = 0)
{
    return QDateTime(kClockDay, QTime(hour, minute, second));
}

// Holds the time in m_now and records what the clock tells and which operators it refreshes, so a
// test moves time by assigning m_now and then reads the lists.
class PunchClockTest : public test::DataConnectionTest<PunchClockTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("workorders_punch_clock")); }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        test::clearPersonnel(*s_db);
        test::clearWorkshop(*s_db);
        test::clearProductionOrders(*s_db);
        s_db->clearTables({QStringLiteral("OTTareasTipos")});
        test::writeOperationCatalogue(*s_db, {.types = {QStringLiteral("T1")}});
        m_context.Company = 1;
        for (const auto &[code, alias] : {std::pair {1, "Ana"}, std::pair {2, "Berta"}}) {
            test::writeEmployee(*s_db, {.code = code, .name = QLatin1String(alias), .alias = QLatin1String(alias)});
            test::writeWorkshopOperator(*s_db, {.employee = code, .alias = QLatin1String(alias)});
        }
        test::writeWorkshopTaskType(*s_db, QStringLiteral("MEC"), QStringLiteral("Mecanica"));
        test::writeWorkshopTaskType(*s_db, QStringLiteral("LIM"), QStringLiteral("Limpieza"));
        test::writeWorkshopTaskType(*s_db, QStringLiteral("FAB"), QStringLiteral("Fabricacion"));
        // With 1 the task type demands an order, with 0 it refuses one. MEC and FAB demand it, LIM
        // does not take it, and the refusals below rest on this.
        test::setWorkshopTaskTypeAsksOrder(*s_db, QStringLiteral("MEC"), 1);
        test::setWorkshopTaskTypeAsksOrder(*s_db, QStringLiteral("LIM"), 0);
        test::setWorkshopTaskTypeAsksOrder(*s_db, QStringLiteral("FAB"), 1);
        // A1: one task; A2: closed; A3: two tasks, the second without type;
        // A4: no operation line.
        test::writeWorkOrder(*s_db,
            {.number = QStringLiteral("A1"),
                .lines = {{.line = 10000,
                    .code = QStringLiteral("OP-1"),
                    .description = QStringLiteral("Frenos"),
                    .task = 1}}});
        test::setWorkOrderLineColumns(*s_db, 2, QStringLiteral("A1"), 0, 10000,
            {{QStringLiteral("TipoTarea"), QStringLiteral("MEC")},
                {QStringLiteral("TipoOperacion"), QStringLiteral("T1")}});
        test::writeWorkOrder(*s_db, {.number = QStringLiteral("A2"), .state = 1});
        test::writeWorkOrder(*s_db,
            {.number = QStringLiteral("A3"),
                .lines = {{.line = 10000, .description = QStringLiteral("Motor"), .task = 1},
                    {.line = 20000, .description = QStringLiteral("Sin tipo"), .task = 2}}});
        test::setWorkOrderLineColumns(
            *s_db, 2, QStringLiteral("A3"), 0, 10000, {{QStringLiteral("TipoTarea"), QStringLiteral("MEC")}});
        test::writeWorkOrder(*s_db, {.number = QStringLiteral("A4")});
    }

    // Serves both clocks, as they share these hooks. The hooks are set before Start, so that they
    // are in place for whatever the clock does from then on.
    template<class C> C *clock(TfwConnection *connection = nullptr)
    {
        auto *c = new C(m_owner.get(), connection ? connection : m_conn.get(), m_context);
        // Reads m_now at each call, so a later change of the member is seen by a clock already
        // started.
        c->Now = [this] { return m_now; };
        // Answers 1 to whatever is asked, so a warning is recorded and the work goes on.
        c->Ask = [this](const TfwRuleNote &note) {
            m_told << note.Text;
            return 1;
        };
        c->RefreshInProgress = [this](int operario) { m_refreshed << operario; };
        c->Start();
        return c;
    }
    static void set(dataset::Field *f, const QVariant &v) { f->setValue(v); }

    TfwContext m_context;
    QDateTime m_now = clockAt(8, 0);
    QStringList m_told;
    QList<int> m_refreshed;
};

// The order's only task fills in by itself; the next confirmation closes the
// punch at its time (hours to four decimals) and opens the next, open, with
// the task type's description when none is typed.
TEST_F(PunchClockTest, TwoConfirmationsCloseOneAndOpenTheNext)
{
    TpcOT045 *c = clock<TpcOT045>();
    kvOT045::TdsMarcajes &e = *c->EntryRow();
    set(e.Operario, 1);
    EXPECT_EQ(e.NombreOperario->AsString(), QStringLiteral("Ana"));
    set(e.OT, QStringLiteral("A1"));
    // A1 has a single task, so setting the order is enough to fill all five fields from its line.
    EXPECT_EQ(QStringList({e.OTTarea->AsString(), e.CodigoOperacion->AsString(), e.DescripcionTarea->AsString(),
                  e.TipoTarea->AsString(), e.TipoOperacion->AsString()}),
        QStringList({"1", "OP-1", "Frenos", "MEC", "T1"}));
    c->ConfirmPunch();
    // The operator is handed to the refresh although the entry itself has been emptied by now.
    EXPECT_EQ(m_refreshed, QList<int>({1}));
    EXPECT_TRUE(e.Operario->IsNull()) << "a new entry";
    EXPECT_EQ(e.Clase->AsInteger(), 2);

    // From 08:00 to 09:20 are 80 minutes, which give 1.3333 hours on the closed punch.
    m_now = clockAt(9, 20);
    set(e.Operario, 1);
    set(e.TipoTarea, QStringLiteral("LIM"));
    set(e.DescripcionTarea, QStringLiteral("   "));
    // The typed description is nothing but spaces and counts as empty, so the new punch gets
    // Limpieza, the description of type LIM.
    c->ConfirmPunch();
    // The end of the first row and the start of the second are the same 09:20: one reading of the
    // time serves both, with no gap between them. The second row has no end and no hours.
    EXPECT_EQ(test::readWorkshopPunches(*s_db),
        (QStringList {"1|2026-03-02 08:00:00|2026-03-02 09:20:00|A1|||1|MEC|Frenos|OP-1|T1|1.3333|1",
            "1|2026-03-02 09:20:00||||||LIM|Limpieza||||1"}));
    EXPECT_TRUE(m_told.isEmpty());
}

// "Fin Jornada" closes the open punch and opens none; without an open punch
// it writes nothing.
TEST_F(PunchClockTest, EndOfDayOnlyCloses)
{
    TpcOT045 *c = clock<TpcOT045>();
    kvOT045::TdsMarcajes &e = *c->EntryRow();
    set(e.Operario, 2);
    c->EndOfDay();
    EXPECT_TRUE(test::readWorkshopPunches(*s_db).isEmpty());
    // The refresh takes place even when there was no punch to close.
    EXPECT_EQ(m_refreshed, QList<int>({2}));

    set(e.Operario, 2);
    set(e.TipoTarea, QStringLiteral("LIM"));
    c->ConfirmPunch();
    m_now = clockAt(8, 30);
    set(e.Operario, 2);
    set(e.TipoTarea, QStringLiteral("LIM"));
    // The task type typed in the entry does not lead to a new punch here; one row remains, closed
    // after 30 minutes with 0.5000 hours.
    c->EndOfDay();
    EXPECT_EQ(test::readWorkshopPunches(*s_db),
        QStringList({"2|2026-03-02 08:00:00|2026-03-02 08:30:00|||||LIM|Limpieza|||0.5000|1"}));
}

// What the entry refuses, as the value is typed or at "Confirmar"; nothing
// is written and the entry keeps what was typed.
TEST_F(PunchClockTest, EntryRefusals)
{
    // One refusal: the typing that leads to it and the text expected, whether it comes while
    // typing or at the confirmation.
    struct Case {
        const char *name;
        std::function<void(kvOT045::TdsMarcajes &)> typing;
        QString refusal;
    };
    // Makes the typing step for cases that set a single field. Member and value are captured by
    // copy, because the returned function runs long after this call has ended.
    const auto field = [](dataset::Field *kvOT045::TdsMarcajes::*member, const QVariant &value) {
        return [member, value](kvOT045::TdsMarcajes &e) { (e.*member)->setValue(value); };
    };
    const std::vector<Case> cases = {
        {"no operator", [](kvOT045::TdsMarcajes &) {}, TpcPunchClock::NoOperatorText},
        {"closed order", field(&kvOT045::TdsMarcajes::OT, QStringLiteral("A2")), TpcOT045::ClosedOrderText("A2")},
        {"order without tasks", field(&kvOT045::TdsMarcajes::OT, QStringLiteral("A4")), TpcOT045::NoTaskText},
        {"missing task",
            [](kvOT045::TdsMarcajes &e) {
                // The order comes first because the task is looked up among its tasks. A3 has two,
                // so none is filled in by itself.
                e.OT->setValue(QStringLiteral("A3"));
                e.OTTarea->setValue(9);
            },
            TpcOT045::MissingTaskText("9")},
        {"task without type",
            [](kvOT045::TdsMarcajes &e) {
                e.OT->setValue(QStringLiteral("A3"));
                e.OTTarea->setValue(2);
            },
            TpcOT045::WrongTaskTypeText},
        {"type asks for an order", field(&kvOT045::TdsMarcajes::TipoTarea, QStringLiteral("MEC")),
            QStringLiteral("Debe llenar el campo \"Nº OT\"")},
        {"type refuses an order",
            [](kvOT045::TdsMarcajes &e) {
                // A1 fills in type MEC, which goes with an order; LIM then replaces it and makes
                // the order itself the reason for the refusal.
                e.OT->setValue(QStringLiteral("A1"));
                e.TipoTarea->setValue(QStringLiteral("LIM"));
            },
            QStringLiteral("Para este Tipo Tarea no debe llenar el campo \"Nº OT\"")},
    };
    TpcOT045 *c = clock<TpcOT045>();
    kvOT045::TdsMarcajes &e = *c->EntryRow();
    for (const Case &k : cases) {
        // Starts each case on an empty entry, so that an order or type left by the case before
        // cannot cause the refusal.
        c->CancelEntry();
        // The first case is about the missing operator; the others need one, or that refusal would
        // hide theirs.
        if (QLatin1String(k.name) != QLatin1String("no operator"))
            set(e.Operario, 1);
        // Typing is tried first. If nothing stops it, as with a type that lacks its order, the
        // confirmation has to.
        QString refusal = test::stopTextOf([&] { k.typing(e); });
        if (refusal.isEmpty())
            refusal = test::stopTextOf([&] { c->ConfirmPunch(); });
        EXPECT_EQ(refusal, k.refusal) << k.name;
        // Insert state means the refused entry is still open for correction and has not been
        // posted or cancelled.
        EXPECT_EQ(e.DataSet()->State(), dataset::DataSetState::Insert) << k.name;
    }
    EXPECT_TRUE(test::readWorkshopPunches(*s_db).isEmpty());
}

// A clock gone back: the close is written all the same, with the warning
// and no hours.
TEST_F(PunchClockTest, ClockGoneBackWarnsAndGivesNoHours)
{
    test::writeWorkshopPunch(*s_db, {.employee = 1, .start = QStringLiteral("2026-03-02 10:00:00"), .taskType = "LIM"});
    // The open punch starts at 10:00, so a clock at 09:00 closes it an hour before its own start.
    m_now = clockAt(9, 0);
    TpcOT045 *c = clock<TpcOT045>();
    set(c->EntryRow()->Operario, 1);
    c->EndOfDay();
    EXPECT_EQ(m_told, QStringList({TpcPunchClock::ClockBackText}));
    // The end is stored as the clock gave it, before the start, while the hours are 0.0000 and not
    // -1. The last cell stays 0 here, whereas punches opened by the clock carry 1.
    EXPECT_EQ(test::readWorkshopPunches(*s_db),
        QStringList({"1|2026-03-02 10:00:00|2026-03-02 09:00:00|||||LIM||||0.0000|0"}));
}

// Two sessions, each with a clock of its own, confirm for one operator at
// once: every confirmation closes the punch the one before opened, so one
// punch stays open and none is closed twice or left open.
struct ClockSession {
    // Gives the session its own connection and its own clock; the counter alone is shared with the
    // other session.
    ClockSession(const TfwSessionValues &values, std::atomic<int> &tick)
        : connection(values)
    {
        connection.Open();
        clock = std::make_unique<TpcOT045>(nullptr, &connection, TfwContext {.Company = 1});
        // Each reading takes the next minute of the shared counter, the first being 07:01. The
        // atomic increment keeps two sessions from getting the same time, so starts differ and can
        // be put in order.
        clock->Now = [&tick] { return clockAt(7, 0).addSecs(60 * ++tick); };
        clock->Start();
    }
    void confirm()
    {
        clock->EntryRow()->Operario->setValue(1);
        clock->EntryRow()->TipoTarea->setValue(QStringLiteral("LIM"));
        clock->ConfirmPunch();
    }
    // Declared before the clock, which uses it through a pointer: members are destroyed in reverse
    // order, so the clock goes first.
    TfwConnection connection;
    std::unique_ptr<TpcOT045> clock;
};

TEST_F(PunchClockTest, TwoSessionsConfirmingForOneOperatorAtOnce)
{
    // Taken before the threads start; both open their connections from this one copy, which
    // outlives them because they are joined below.
    const TfwSessionValues values = Session().Snapshot();
    constexpr int kSessions = 2;
    constexpr int kEach = 15;
    std::atomic<int> tick {0};
    std::atomic<int> ready {0};
    // One slot per thread, so the threads write without a lock, and the main thread checks the
    // texts after the joins.
    std::vector<QString> errors(kSessions);
    std::vector<std::thread> threads;
    for (int s = 0; s < kSessions; ++s) {
        // The index is captured by copy, since the loop changes it while the thread is already
        // running.
        threads.emplace_back([&, s] {
            std::unique_ptr<ClockSession> mine;
            // An exception that left the thread function would end the whole program, so it is
            // kept as text for the check at the end.
            try {
                mine = std::make_unique<ClockSession>(values, tick);
            } catch (const std::exception &e) {
                errors[size_t(s)] = QString::fromUtf8(e.what());
            }
            // Counted even when the session failed to open; otherwise the other thread would wait
            // for it without end.
            ++ready;
            // Holds the first thread back until the second is ready too, so that their
            // confirmations really overlap.
            while (ready < kSessions)
                QThread::msleep(1);
            try {
                // A session that did not open leaves mine empty, and the loop is skipped.
                for (int i = 0; mine && i < kEach; ++i)
                    mine->confirm();
            } catch (const std::exception &e) {
                errors[size_t(s)] = QString::fromUtf8(e.what());
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    for (const QString &error : errors)
        EXPECT_EQ(error, QString());
    const QStringList punches = test::readWorkshopPunches(*s_db);
    // Each confirmation opens one punch, so 2 sessions of 15 give 30 rows. A smaller number would
    // mean that one was lost.
    ASSERT_EQ(punches.size(), kSessions * kEach);
    // In start order each punch is closed before or when the next one
    // starts; the last one alone is open.
    for (qsizetype i = 0; i < punches.size(); ++i) {
        const QStringList cells = punches.at(i).split(u'|');
        if (i + 1 < punches.size()) {
            const QString next = punches.at(i + 1).split(u'|').at(1);
            // The texts compare like times because they run from year to second with fixed widths.
            // A punch left open has an empty end, which sorts before its start and fails the first
            // comparison.
            EXPECT_TRUE(cells.at(1) < cells.at(2) && cells.at(2) <= next) << punches.at(i).toStdString();
        } else
            EXPECT_EQ(cells.at(2), QString()) << "the last punch stays open";
    }
}

// The factory clock: only launched orders; the order fills task type,
// project and description; a punch there closes an open work-order punch.
TEST_F(PunchClockTest, FactoryClockOrders)
{
    // P0 and P2 carry the states the clock must refuse; the orders written after them leave the
    // state to the builder and are accepted.
    test::writePunchProductionOrder(*s_db, {.number = QStringLiteral("P0"), .state = 0});
    test::writePunchProductionOrder(*s_db, {.number = QStringLiteral("P2"), .state = 2});
    test::writePunchProductionOrder(*s_db,
        {.number = QStringLiteral("P1"),
            .description = QStringLiteral("Roble"),
            .comment = QStringLiteral("Urgente"),
            .project = QStringLiteral("PRY"),
            .taskType = QStringLiteral("FAB")});
    test::writePunchProductionOrder(*s_db, {.number = QStringLiteral("P3"), .taskType = QStringLiteral("FAB")});
    test::writePunchProductionOrder(*s_db,
        {.number = QStringLiteral("P4"), .comment = QStringLiteral("Urgente"), .taskType = QStringLiteral("FAB")});
    // An open punch on a work order, for the factory clock to close when the same operator
    // confirms there.
    test::writeWorkshopPunch(*s_db,
        {.employee = 1,
            .start = QStringLiteral("2026-03-02 07:00:00"),
            .order = QStringLiteral("A1"),
            .task = 1,
            .taskType = QStringLiteral("MEC")});

    TpcPR560 *c = clock<TpcPR560>();
    kvPR560::TdsMarcajes &e = *c->EntryRow();
    set(e.Operario, 1);
    for (const char *refused : {"P0", "P2"})
        EXPECT_EQ(test::stopTextOf([&] { set(e.OP, QLatin1String(refused)); }), TpcPR560::NotLaunchedText(refused));
    // The description joins its parts with dashes and leaves out those that are empty: P3 shows
    // Mesa alone, P4 has no gap where the second part is missing.
    const struct {
        const char *order;
        const char *filled; // TipoTarea|Proyecto|DescripcionTarea
    } fills[] = {
        {"P1", "FAB|PRY|Mesa - Roble - Urgente"},
        {"P3", "FAB||Mesa"},
        {"P4", "FAB||Mesa - Urgente"},
    };
    // The orders follow each other on one entry, so P3 also shows that the project PRY, filled in
    // by P1, is emptied again.
    for (const auto &f : fills) {
        set(e.OP, QLatin1String(f.order));
        EXPECT_EQ(
            QStringList({e.TipoTarea->AsString(), e.Proyecto->AsString(), e.DescripcionTarea->AsString()}).join(u'|'),
            QLatin1String(f.filled))
            << f.order;
    }
    set(e.OP, QStringLiteral("P1"));
    // 07:00 to 08:15 are 75 minutes, hence 1.2500 hours on the work-order punch that gets closed.
    m_now = clockAt(8, 15);
    c->ConfirmPunch();
    // The closed row keeps its order A1 and its last cell 0; the new one has P1 in the production
    // order's own cell and leaves order and task empty.
    EXPECT_EQ(test::readWorkshopPunches(*s_db),
        (QStringList {"1|2026-03-02 07:00:00|2026-03-02 08:15:00|A1|||1|MEC||||1.2500|0",
            "1|2026-03-02 08:15:00|||P1|PRY||FAB|Mesa - Roble - Urgente||||1"}));

    // The task type's order rule names the production order.
    c->CancelEntry();
    set(e.Operario, 2);
    set(e.TipoTarea, QStringLiteral("FAB"));
    // The refused entry stays open, so the lines below go on with it: P1 brings type FAB, and LIM
    // replaces it to provoke the opposite refusal.
    EXPECT_EQ(test::stopTextOf([&] { c->ConfirmPunch(); }), QStringLiteral("Debe llenar el campo \"Nº O.P.\""));
    set(e.OP, QStringLiteral("P1"));
    set(e.TipoTarea, QStringLiteral("LIM"));
    EXPECT_EQ(test::stopTextOf([&] { c->ConfirmPunch(); }),
        QStringLiteral("Para este Tipo Tarea no debe llenar el campo \"Nº O.P.\""));
}

} // namespace
} // namespace talvo::workorders
