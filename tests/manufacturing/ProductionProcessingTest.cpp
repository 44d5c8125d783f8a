// The processing station on a clock the test sets: which orders it takes,
// the times it records and schedules, the early question, the quantity card,
// a line recorded at another station, and how the grid shows the times.
#include <gtest/gtest.h>

#include <QDateTime>
#include <functional>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvPR552.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/SummaryCheck.h"

namespace talvo {
namespace {

// Every clock reading in the tests is an offset from this moment, so a stored 08:03:00 means T0
// plus 180 seconds. The lines that open() writes carry the same date.
const QDateTime T0(QDate(2026, 3, 2), QTime(8, 0));

TEST(ProductionProcessingRulesTest, TheNextLineWaitsItsMinutesInWholeSecondsUnlessItIsTheSameProduct)
{
    // One row asks how long `next` has to wait after a line of `product` that takes `minutes`.
    struct Case {
        const char *product;
        double minutes;
        const char *next;
        qint64 seconds;
    };
    // The minutes are turned into seconds and rounded to the nearest whole one: 2.5 gives 150, 0.6
    // s goes up to 1 and 0.3 s down to 0. The second row shows that the product comparison ignores
    // case, so "A" followed by "a" does not wait its 600 seconds.
    const Case cases[] = {
        {"A", 10, "A", 0},
        {"A", 10, "a", 0},
        {"A", 10, "B", 600},
        {"A", 2.5, "B", 150},
        {"A", 0.01, "B", 1}, // 0.6 s
        {"A", 0.005, "B", 0}, // 0.3 s
        {"A", 0, "B", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(QLatin1String(c.product)).arg(c.minutes).arg(c.next).toStdString());
        EXPECT_EQ(
            ProcessingWaitSeconds(QString::fromLatin1(c.product), c.minutes, QString::fromLatin1(c.next)), c.seconds);
    }
}

TEST(ProductionProcessingRulesTest, TheCountdownShowsTheTimeLeftUntilTheLineIsDue)
{
    // The due time comes first and the current time second. With 90 seconds still to go the
    // finished text stays empty, so just one of the two results is filled at a time.
    const TProcessingCountdown waiting = ProcessingCountdownAt(T0.addSecs(90), T0);
    ASSERT_TRUE(waiting.RemainingSeconds.has_value());
    EXPECT_EQ(*waiting.RemainingSeconds, 90);
    EXPECT_TRUE(waiting.Finished.isEmpty());
    // Due exactly now, five seconds overdue and no due time at all count alike as finished. The
    // remaining time is then absent, not zero or negative.
    for (const QDateTime &due : {T0, T0.addSecs(-5), QDateTime()}) {
        const TProcessingCountdown due0 = ProcessingCountdownAt(due, T0);
        EXPECT_FALSE(due0.RemainingSeconds.has_value());
        EXPECT_EQ(due0.Finished, QStringLiteral("00:00:00"));
    }
}

TEST(ProductionProcessingRulesTest, TheClockRowCountsDownWhileItIsBeingEdited)
{
    QObject owner;
    // The row is a memory dataset, so this test needs no database.
    TdsReloj *clock = TfwMemoryDataComponent::Create<TdsReloj>(&owner, QStringLiteral("dsReloj"));
    clock->Start();
    // Update takes the due time and then the current time, and Fecha shows the latter. The
    // remaining 90 seconds are held as a time of day, 00:01:30.
    clock->Update(T0.addSecs(90), T0);
    EXPECT_EQ(clock->Fecha->AsDateTime(), T0);
    EXPECT_EQ(clock->TiempoRestante->AsDateTime().time(), QTime(0, 1, 30));
    EXPECT_TRUE(clock->TiempoFinalizado->AsString().isEmpty());
    // Five seconds overdue: the remaining time is cleared to null instead of staying at its last
    // value, and the finished text takes its place.
    clock->Update(T0, T0.addSecs(5));
    EXPECT_TRUE(clock->TiempoRestante->IsNull());
    EXPECT_EQ(clock->TiempoFinalizado->AsString(), QStringLiteral("00:00:00"));
    // Posted, the row is no longer the countdown's.
    clock->DataSet()->Post();
    // This update would set Fecha to T0 plus 10 seconds and start a new countdown. Fecha still
    // holding T0 plus 5, from the last update before the Post, shows that the call wrote nothing.
    clock->Update(T0.addSecs(90), T0.addSecs(10));
    EXPECT_EQ(clock->Fecha->AsDateTime(), T0.addSecs(5));
}

TEST(ProductionProcessingRulesTest, TodaysTimesShowAsHoursAndMinutesOthersInFull)
{
    const QDate today = T0.date();
    // The seconds are dropped, not rounded: 09:05:30 shows as 09:05. A time of any other day needs
    // its date to be told apart from today's, and an invalid time gives an empty text.
    EXPECT_EQ(ProcessingTimeText(QDateTime(today, QTime(9, 5, 30)), today), QStringLiteral("09:05"));
    EXPECT_EQ(ProcessingTimeText(QDateTime(today.addDays(-1), QTime(9, 5, 30)), today),
        QStringLiteral("01/03/2026 09:05:30"));
    EXPECT_EQ(ProcessingTimeText(QDateTime(), today), QString());
}

// Runs the station against a real database without any window. open() writes an order and replaces
// the clock, the question and the closing of the card with lambdas over the fields below, so a
// test moves time by setting m_now and answers ahead by filling m_answers. The database is opened
// once for the suite, and each test here uses order numbers of its own, which keeps its rows apart
// from the others'.
class ProductionProcessingTest : public test::DataConnectionTest<ProductionProcessingTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("production_processing"));
        test::TestDatabase &db = *s_db;
        test::FxMasterCompany company;
        // The parameter names the warehouse that is written just below, so the two values have to
        // stay the same.
        company.parameters = {QStringLiteral("AlmacenCentral=Central")};
        test::writeCompany(db, company);
        test::writeWarehouse(db, {1, QStringLiteral("Central"), QStringLiteral("Central"), {}, true});
        for (const char *code : {"KIT", "A", "B"})
            test::writeProductionProduct(db, {.code = QString::fromLatin1(code)});
    }

    void SetUp() override
    {
        // The base goes first because it provides the connection and the owner used in the next
        // lines.
        test::DataConnectionTest<ProductionProcessingTest>::SetUp();
        // The settings are held outside the fixture, so they are loaded again for each test after
        // the suite's company has been written, and TearDown clears them for whatever runs next.
        ReloadCompanySettings(m_conn.get());
        TfwContext c;
        c.Company = 1;
        c.User = 1;
        m_header
            = TfwDataComponent::Create<TdcOrdenesProduccionCab>(m_owner.get(), QStringLiteral("Cab"), m_conn.get(), c);
        m_now = T0;
    }
    void TearDown() override
    {
        test::DataConnectionTest<ProductionProcessingTest>::TearDown();
        ClearCompanySettings();
    }

    // The minutes are the wait this line imposes on the one after it, not a wait of its own; on
    // the last line they have no effect.
    struct Line {
        const char *product;
        double minutes;
    };
    // A launched order confirmed for process whose lines 10000, 20000, ...
    // consumed 5 each; the station standing on it.
    TProductionProcessing *open(
        const QString &numero, const QList<Line> &lines, test::FxOrderShopMarks marks = {}, int state = poLanzada)
    {
        // The header is written before its lines and marks, which refer to it by number.
        test::writeProductionOrder(*s_db, {.number = numero, .state = state});
        int linea = 0;
        for (const Line &line : lines) {
            linea += 10000;
            test::writeConsumptionLine(*s_db, numero,
                {.line = linea,
                    .product = QString::fromLatin1(line.product),
                    .needed = QStringLiteral("5"),
                    .consumed = QStringLiteral("5"),
                    .date = QStringLiteral("2026-03-02")});
            test::writeProcessingLine(*s_db, numero, {.line = linea, .minutes = line.minutes});
        }
        test::writeOrderShopMarks(*s_db, numero, marks);
        auto *station = new TProductionProcessing(m_owner.get(), m_header, {.AccesoAreasRestingidas = true});
        // The lambda reads m_now at each call, so a test can move the clock between two
        // confirmations without touching the station.
        station->Now = [this] { return m_now; };
        // Keeps the question for later checks and gives the next prepared answer. With none
        // prepared it answers 0, which the early question takes as a no, so an unexpected question
        // leaves the line unrecorded.
        station->Ask = [this](const TfwRuleNote &note) {
            m_asked << note;
            return m_answers.isEmpty() ? 0 : m_answers.takeFirst();
        };
        // Only counts the request. Nothing is really closed, so the test's card function runs on
        // to its end.
        station->CloseTimedCard = [this] { ++m_closed; };
        // The order is selected last, when the station and its callbacks are already in place,
        // because the station follows the header's selection.
        m_header->SelectByPK(numero);
        return station;
    }
    // Both marks are set, since preparation alone is refused, as case NOPROC3 shows.
    static test::FxOrderShopMarks confirmed() { return {.preparation = true, .process = true}; }

    // "Linea due processed CantProcesada" of the stored lines, times as HH:MI:SS.
    static QStringList stored(const QString &numero)
    {
        // FechaInicioProceso is the time the line was due and FechaRealProceso the time it was
        // recorded. The COALESCE calls are needed because joining a null with || would make the
        // whole row null. A line that is due but not yet recorded reads "20000 08:10:00 - -".
        return test::FirstColumn(s_db->connection(),
            QStringLiteral("SELECT Linea || ' ' || COALESCE(to_char(FechaInicioProceso, 'HH24:MI:SS'), '-') || ' ' ||"
                           " COALESCE(to_char(FechaRealProceso, 'HH24:MI:SS'), '-') || ' ' ||"
                           " COALESCE(CAST(CAST(CantProcesada AS integer) AS varchar), '-')"
                           " FROM OrdenesProduccionCon WHERE Numero = '%1' ORDER BY Linea")
                .arg(numero));
    }
    static QString stopText(const std::function<void()> &run)
    {
        // Only a MessageError becomes text; any other exception goes through and fails the test.
        // An empty result means that nothing stopped the call.
        try {
            run();
        } catch (const MessageError &e) {
            return e.message();
        }
        return QString();
    }

    TdcOrdenesProduccionCab *m_header = nullptr;
    QDateTime m_now;
    // Questions in the order they were asked; a test checks that it is empty to prove that none
    // came up.
    QList<TfwRuleNote> m_asked;
    // Answers still to be given, used from the front.
    QList<int> m_answers;
    int m_closed = 0;
};

TEST_F(ProductionProcessingTest, AnOrderNotLaunchedNotConfirmedOrBlockedIsNotProcessed)
{
    struct Case {
        const char *numero;
        int state;
        test::FxOrderShopMarks marks;
        const char *text;
    };
    // Each row has one reason to be refused. The first two and the last carry the process mark, so
    // it is the state or the block that stops them, and the third is launched but has just the
    // preparation mark. The text of the blocked one ends with the stored reason.
    const Case cases[] = {
        {"NOPROC1", poPlanificada, {.process = true}, "O.P. NO LANZADA"},
        {"NOPROC2", poCerrada, {.process = true}, "O.P. NO LANZADA"},
        {"NOPROC3", poLanzada, {.preparation = true}, "Esta O.P no esta confirmada para ser Procesada"},
        {"NOPROC4", poLanzada, {.process = true, .blocked = true, .reason = QStringLiteral("Falta molde")},
            "O.P. Bloqueda. Motivo: Falta molde"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.numero);
        TProductionProcessing *station = open(QString::fromLatin1(c.numero), {{"A", 0}}, c.marks, c.state);
        bool shown = false;
        // The refusal is thrown before the card function is called, which is why `shown` stays
        // false.
        EXPECT_EQ(stopText([&] { station->StartProcessing([&] { shown = true; }); }), QString::fromUtf8(c.text));
        EXPECT_FALSE(shown);
    }
}

TEST_F(ProductionProcessingTest, EachLineRecordsItsTimesAndTheNextIsDueAfterItsMinutesOrAtOnceForTheSameProduct)
{
    TProductionProcessing *station = open(QStringLiteral("PROC1"), {{"A", 10}, {"a", 2.5}, {"B", 4}}, confirmed());
    QList<TLineConfirmation> results;
    int cards = 0;
    // The function given to StartProcessing stands for the timed card: it runs while the card
    // counts as open, and StartProcessing returns after it. All the confirmations are therefore
    // made inside it.
    const bool started = station->StartProcessing([&] {
        EXPECT_TRUE(station->TimedCardOpen());
        // Stands for the quantity card; returning true accepts what it shows. ConfirmLine calls it
        // once for each line.
        const auto card = [&] {
            ++cards;
            // The card opens on the line in edit with the consumed quantity proposed.
            EXPECT_TRUE(station->Lines()->IsEditing());
            EXPECT_EQ(station->Lines()->CantProcesada->AsInteger(), 5);
            return true;
        };
        results << station->ConfirmLine(card); // 08:00, A
        // Confirming a line moves the station on to the next one by itself.
        EXPECT_EQ(station->Lines()->Linea->AsInteger(), 20000);
        m_now = T0.addSecs(30);
        results << station->ConfirmLine(card); // 08:00:30, a: due at once
        m_now = T0.addSecs(30 + 150);
        results << station->ConfirmLine(card); // B, due 2.5 minutes after a
    });
    EXPECT_TRUE(started);
    EXPECT_FALSE(station->TimedCardOpen());
    EXPECT_EQ(cards, 3);
    EXPECT_TRUE(m_asked.isEmpty());
    // The last line gives Finished instead of Recorded. Its own 4 minutes are never waited for
    // because no line follows it.
    EXPECT_EQ(results,
        (QList<TLineConfirmation> {
            TLineConfirmation::Recorded, TLineConfirmation::Recorded, TLineConfirmation::Finished}));
    EXPECT_EQ(stored(QStringLiteral("PROC1")),
        (QStringList {QStringLiteral("10000 08:00:00 08:00:00 5"), QStringLiteral("20000 08:00:00 08:00:30 5"),
            QStringLiteral("30000 08:03:00 08:03:00 5")}));
    // Nothing is left: the station does not open the card again.
    bool again = false;
    EXPECT_FALSE(station->StartProcessing([&] { again = true; }));
    EXPECT_FALSE(again);
}

TEST_F(ProductionProcessingTest, ConfirmingBeforeTheLineIsDueAsksAndNoChangesNothing)
{
    TProductionProcessing *station = open(QStringLiteral("PROC2"), {{"A", 10}, {"B", 0}}, confirmed());
    station->StartProcessing([&] {
        // Recorded at 08:00, the first line makes the second, of another product, due at 08:10.
        station->ConfirmLine([] { return true; });
        m_now = T0.addSecs(60);
        int cards = 0;
        // Answer 0 is the no. The question comes before the quantity card, so the card must not
        // have been opened at all.
        m_answers = {0};
        EXPECT_EQ(station->ConfirmLine([&] { return ++cards > 0; }), TLineConfirmation::Left);
        EXPECT_EQ(cards, 0);
        // Stops here if nothing was asked, since first() needs a list that is not empty. It leaves
        // just this lambda, and the check after StartProcessing still runs.
        ASSERT_EQ(m_asked.size(), 1);
        EXPECT_EQ(m_asked.first().Text,
            QStringLiteral("Aun No ha Transcurrido el Tiempo Necesario para continuar con el los otros componentes. "
                           "¿Desea continuar de todos modos? "));
        EXPECT_EQ(stored(QStringLiteral("PROC2")),
            (QStringList {QStringLiteral("10000 08:00:00 08:00:00 5"), QStringLiteral("20000 08:10:00 - -")}));
        // "Sí" records it early, keeping the time it was due.
        m_answers = {1};
        EXPECT_EQ(station->ConfirmLine([] { return true; }), TLineConfirmation::Finished);
    });
    // Recorded at 08:01, nine minutes early; the due time is not moved to match.
    EXPECT_EQ(stored(QStringLiteral("PROC2")),
        (QStringList {QStringLiteral("10000 08:00:00 08:00:00 5"), QStringLiteral("20000 08:10:00 08:01:00 5")}));
}

TEST_F(ProductionProcessingTest, CancellingTheQuantityCardLeavesTheLineUnprocessed)
{
    TProductionProcessing *station = open(QStringLiteral("PROC3"), {{"A", 10}, {"B", 0}}, confirmed());
    station->StartProcessing([&] {
        // The card changes the quantity to 3 and is then cancelled. The edit has to be dropped as
        // a whole: neither the 3, nor a recorded time, nor a due time for either line may reach
        // the table.
        EXPECT_EQ(station->ConfirmLine([&] {
            station->Lines()->CantProcesada->setAsInteger(3);
            return false;
        }),
            TLineConfirmation::Left);
        EXPECT_FALSE(station->Lines()->IsEditing());
    });
    EXPECT_EQ(
        stored(QStringLiteral("PROC3")), (QStringList {QStringLiteral("10000 - - -"), QStringLiteral("20000 - - -")}));
}

TEST_F(ProductionProcessingTest, TheQuantityTheCardTakesIsRecorded)
{
    TProductionProcessing *station = open(QStringLiteral("PROC4"), {{"A", 0}}, confirmed());
    station->StartProcessing([&] {
        // This card posts the line itself before it accepts, so ConfirmLine has to cope with a
        // line that is no longer in edit. The 4 replaces the proposed 5.
        station->ConfirmLine([&] {
            station->Lines()->CantProcesada->setAsInteger(4);
            station->Lines()->Post();
            return true;
        });
    });
    EXPECT_EQ(stored(QStringLiteral("PROC4")), (QStringList {QStringLiteral("10000 08:00:00 08:00:00 4")}));
}

TEST_F(ProductionProcessingTest, ALineRecordedAtAnotherStationIsNotRecordedTwice)
{
    TProductionProcessing *station = open(QStringLiteral("PROC5"), {{"A", 0}, {"B", 0}}, confirmed());
    station->StartProcessing([&] {
        // Written directly to the table once the station is already standing on the line, so the
        // station's own copy still shows it unprocessed. ConfirmLine has to notice the stored time
        // before it opens the card.
        s_db->exec(QStringLiteral("UPDATE OrdenesProduccionCon SET FechaRealProceso = '2026-03-02 07:55',"
                                  " CantProcesada = 2 WHERE Numero = 'PROC5' AND Linea = 10000"));
        bool card = false;
        EXPECT_EQ(stopText([&] { station->ConfirmLine([&] { return card = true; }); }),
            QStringLiteral("Esta Línea ya esta procesada"));
        EXPECT_FALSE(card);
    });
    EXPECT_EQ(stored(QStringLiteral("PROC5")),
        (QStringList {QStringLiteral("10000 - 07:55:00 2"), QStringLiteral("20000 - - -")}));
}

TEST_F(ProductionProcessingTest, TheStationStartsOnTheFirstUnprocessedLineAndClosesTheCardWhenNoneIsLeft)
{
    TProductionProcessing *station = open(QStringLiteral("PROC6"), {{"A", 0}, {"B", 0}}, confirmed());
    s_db->exec(QStringLiteral("UPDATE OrdenesProduccionCon SET FechaRealProceso = '2026-03-02 07:00'"
                              " WHERE Numero = 'PROC6' AND Linea = 10000"));
    station->StartProcessing([&] {
        EXPECT_EQ(station->Lines()->Linea->AsInteger(), 20000);
        // Recorded at another station: the header's refresh selects the
        // lines again and closes the card.
        s_db->exec(QStringLiteral("UPDATE OrdenesProduccionCon SET FechaRealProceso = '2026-03-02 07:05'"
                                  " WHERE Numero = 'PROC6' AND Linea = 20000"));
        m_header->Refresh();
        EXPECT_EQ(m_closed, 1);
    });
}

TEST_F(ProductionProcessingTest, TheStationAddsAndDeletesNoLineAndEditsTheHeaderOnlyWithTheCardOpen)
{
    TProductionProcessing *station = open(QStringLiteral("PROC7"), {{"A", 0}}, confirmed());
    // Selects the lines without opening the timed card, so the refusals below are those of a
    // station at rest.
    station->SelectLines();
    EXPECT_THROW(station->Lines()->Append(), EAbort);
    EXPECT_THROW(station->Lines()->Delete(), EAbort);
    EXPECT_THROW(m_header->Edit(), EAbort);
    EXPECT_THROW(m_header->Delete(), EAbort);
    // With the card open the header accepts an edit. It is cancelled before the card function
    // returns so that no edit is left pending.
    station->StartProcessing([&] {
        m_header->Edit();
        EXPECT_TRUE(m_header->IsEditing());
        m_header->Cancel();
    });
    // One line is still stored: the refused Delete removed nothing and the refused Append added
    // nothing.
    EXPECT_EQ(test::FirstColumn(s_db->connection(),
                  QStringLiteral("SELECT count(*) FROM OrdenesProduccionCon WHERE Numero = 'PROC7'")),
        QStringList {QStringLiteral("1")});
}

} // namespace
} // namespace talvo
