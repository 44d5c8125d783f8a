// Closing a work order into delivery notes and reopening it: the notes of a
// three-customer order line by line, every check's refusal leaving
// everything as it was, a failure while writing undone and reported, two
// sessions closing one order at once, and the reopening's refusals, its
// dangling links and the lines it deletes.
#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <thread>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/WorkOrderCardBuilders.h"
#include "tests/support/WorkOrderCloseBuilders.h"
#include "tests/support/WorkshopBuilders.h"
#include "tests/support/WorkshopFindBuilders.h"
#include "workorders/dmOT.h"
#include "workorders/kvOTCerrar.h"

namespace talvo::workorders {
namespace {

// Goes with class 2 in the calls that name this order. The quote test uses class 1 and another
// number, so the two can't be confused.
const QString kOrder = QStringLiteral("OT-1");
constexpr int kSerie = 1;

// The database belongs to the suite and the order to the test: master data is written once, while
// writeOrder runs in SetUp and again before each case of the table-driven tests that need a fresh
// order. A test then arranges its change, calls closer() for a single attempt and compares
// footprint() before and after.
class WorkOrderCloseTest : public test::DataConnectionTest<WorkOrderCloseTest> {
protected:
    // What is written here stays for the whole suite, so a test that changed the company, the
    // warehouse, the VAT types or the products would be felt by those after it. The order is
    // therefore kept out and written by writeOrder.
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("workorder_close"));
        test::writeCompany(*s_db,
            {.parameters = {QStringLiteral("OTTipo=1"), QStringLiteral("OTClave=3"), QStringLiteral("TipoIVA=GENERAL"),
                 QStringLiteral("AlmacenCentral=Central"), QStringLiteral("GrupoContableProd=PROD"),
                 QStringLiteral("GrupoContableNego=NEGO")}});
        test::writeWarehouse(*s_db, {});
        test::writeVatTypes(*s_db,
            {{.name = QStringLiteral("GENERAL"), .iva = QStringLiteral("21")},
                {.name = QStringLiteral("REDUCIDO"), .iva = QStringLiteral("10")}});
        for (const char *code : {"P1", "P2", "P3"})
            test::writeProduct(*s_db, {.code = QLatin1String(code)});
    }
    void SetUp() override
    {
        // The base comes first because the settings are read through m_conn. They must be loaded
        // before closer() is called, which builds the sales environment from the active company.
        test::DataConnectionTest<WorkOrderCloseTest>::SetUp();
        ReloadCompanySettings(m_conn.get());
        writeOrder();
    }
    // The order and everything around it, as a test starts from.
    void writeOrder()
    {
        // The recorded texts are emptied together with the order, since tests with several cases
        // call this inside their loop. Otherwise a warning of one case would still be in the list
        // compared for the next.
        m_warnings.clear();
        m_opened.clear();
        test::writeCloseOrder(*s_db);
    }
    void TearDown() override
    {
        test::DataConnectionTest<WorkOrderCloseTest>::TearDown();
        ClearCompanySettings();
    }

    // A close or reopening on a connection of its own, its warnings kept.
    std::unique_ptr<TkvOTCerrar> closer()
    {
        // The first argument is null, so the unique_ptr alone owns the object. Callers use it as a
        // temporary, closer()->Close(...), and each attempt therefore starts from a new object
        // that is gone when the statement ends.
        auto c = std::make_unique<TkvOTCerrar>(nullptr, TfwContext {.Company = 1},
            sales::TSalesDocumentEnvironment::OfSession(1, kvRegistroEmpresaActiva()));
        // Fixed so that the notes' date can be compared as text: it is the 2026-03-05 at the end
        // of the rows expected from readCloseNotes.
        c->ClosingDate = QDate(2026, 3, 5);
        // Records the text and answers 1 without a dialog. A failure during the writing arrives
        // here, while a refused check is thrown as EStop, so m_warnings tells the two ways of
        // failing apart. The callbacks capture the fixture, which must outlive the object.
        c->Ask = [this](const TfwRuleNote &note) {
            m_warnings << note.Text;
            return 1;
        };
        // Receives the note numbers in the order they are opened. An empty m_opened after a failed
        // close shows that no undone note was offered to the user.
        c->OpenNote = [this](const QString &note) { m_opened << note; };
        return c;
    }
    // The order's traces as "name=value" texts: notes, lines, links, estado, counter9 and km. The
    // position matters to callers: one test takes last() for the file's kilometres and another
    // mid(0, 5) for all but them.
    QStringList footprint() { return test::closeFootprint(*s_db, kOrder, kSerie); }

    QStringList m_warnings;
    QStringList m_opened;
};

// The text depends on which moments exist. Without a start there is none, and midnight of
// 30-12-1899 counts as no start. A missing end, or one equal to the start, leaves the day alone.
// An end on the same day adds both times in brackets, and an end on another day writes both
// moments in full.
TEST(OperationPeriodText, DayTimesOrBothMoments)
{
    const QDateTime s(QDate(2026, 3, 2), QTime(8, 0));
    const struct {
        QDateTime start;
        QDateTime end;
        const char *text;
    } cases[] = {
        {QDateTime(), s, ""},
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), s, ""},
        {s, QDateTime(), "02-03-2026"},
        {s, s, "02-03-2026"},
        {s, QDateTime(QDate(2026, 3, 2), QTime(10, 30)), "02-03-2026 (08:00..10:30)"},
        {s, QDateTime(QDate(2026, 3, 4), QTime(9, 5)), "02-03-2026 08:00 .. 04-03-2026 09:05"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OperationPeriodText(c.start, c.end), QString::fromUtf8(c.text)) << c.text;
}

// Each pair is quantity, then cost. Quantities 1 and 2 at costs 1 and 2 give (1*1 + 2*2) / 3 =
// 1.6667, where a plain average would give 1.5. An empty list, or quantities that cancel out such
// as 2 and -2, gives zero instead of a division by zero.
TEST(AverageLoadedCost, WeightedByQuantityToFourDecimals)
{
    const auto C = [](double v) { return Currency::fromDouble(v); };
    EXPECT_EQ(AverageLoadedCost({}), Currency());
    EXPECT_EQ(AverageLoadedCost({{C(1), C(5)}, {C(1), C(6)}}), C(5.5));
    EXPECT_EQ(AverageLoadedCost({{C(1), C(1)}, {C(2), C(2)}}), C(1.6667));
    EXPECT_EQ(AverageLoadedCost({{C(2), C(3)}, {C(-2), C(3)}}), Currency()) << "nothing left loaded";
}

TEST_F(WorkOrderCloseTest, ThreeCustomersGiveThreeNotesLineByLine)
{
    // A fatal assertion, because everything after it reads the notes this call writes.
    ASSERT_TRUE(closer()->Close(2, kOrder));
    EXPECT_EQ(m_warnings, QStringList());
    // The order's customer first, then 10 before 9 (their codes as text);
    // the further notes keep what the customers' records gave them.
    EXPECT_EQ(test::readCloseNotes(*s_db),
        (QStringList {QStringLiteral("1|1|1|Taller: Cliente Uno|Obra Norte|Calle 1|C|Central|CON|1|OT-1|0|2026-03-05"),
            QStringLiteral("2|10|10|Cliente Diez|Cliente Diez||C||CONTADO|1|OT-1|0|2026-03-05"),
            QStringLiteral("3|9|9|Cliente Nueve|Cliente Nueve||C||CONTADO|1|OT-1|0|2026-03-05")}));
    // Each note opens with these six rows, the last one blank, whoever its customer is. The fields
    // are description, code, quantity, price, amount, a type that is 0 for text, 1 for an
    // operation and 2 for a product, and the cost.
    const QStringList head {QStringLiteral("Nº OT: OT-1||0|0|0|0|0"), QStringLiteral("Nº Matrícula: F-1||0|0|0|0|0"),
        QStringLiteral("Nº Bastidor: 1234ABC||0|0|0|0|0"), QStringLiteral("Revision SEAT Ibiza||0|0|0|0|0"),
        QStringLiteral("Km.: 5000||0|0|0|0|0"), QStringLiteral("||0|0|0|0|0")};
    // Puts the note's number before the shared head and the note's own rows, in the form
    // readCloseNoteLines returns them. The rows are compared in order, so a line that moved within
    // its note fails as much as a wrong amount.
    const auto note = [&head](const char *numero, const QStringList &rest) {
        QStringList rows;
        for (const QString &r : head + rest)
            rows << QString::fromLatin1(numero) + u'|' + r;
        return rows;
    };
    // Amounts are quantity times price: Filtro 2 * 8 = 16, Frenos 2 * 25 = 50. With the head the
    // notes have 12, 8 and 8 rows, 28 together, the figure the test with two sessions expects as
    // well.
    const QStringList expected
        = note("1",
              {// Its operation priced, its period, its product at the loadings' average.
                  QStringLiteral("Cambio aceite|OP1|1|30|30|1|12"),
                  QStringLiteral("02-03-2026 (08:00..10:30)||0|0|0|0|0"), QStringLiteral("Filtro|P1|2|8|16|2|5.5"),
                  QStringLiteral("||0|0|0|0|0"),
                  // Other customers' operations as descriptions only.
                  QStringLiteral("Frenos||0|0|0|0|0"), QStringLiteral("Mano de obra||0|0|0|0|0")})
        + note("2",
            {// Task 1's product of 10 without its operation, then 10's operation.
                QStringLiteral("Pastillas|P2|1|20|20|2|10"), QStringLiteral("Frenos|OP2|2|25|50|1|9")})
        + note("3",
            {// The manual operation costs its manual cost; the product without task.
                QStringLiteral("Mano de obra||1|40|40|1|15"), QStringLiteral("Liquido|P3|1|5|5|2|2")});
    EXPECT_EQ(test::readCloseNoteLines(*s_db), expected);
    // The counter stands at 3 because the three notes took 1, 2 and 3. The order is linked to
    // those numbers, its state has gone to 1 and its file has received the order's kilometres.
    EXPECT_EQ(footprint(),
        (QStringList {QStringLiteral("notes=3"), QStringLiteral("lines=%1").arg(expected.size()),
            QStringLiteral("links=1,2,3"), QStringLiteral("estado=1"), QStringLiteral("counter9=3"),
            QStringLiteral("km=F-1:5000")}));
    EXPECT_EQ(m_opened, (QStringList {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
}

// These checks stop the close by throwing EStop, so the whole message is compared, prefix
// included. The difference in hours is the one case whose text comes without the prefix.
TEST_F(WorkOrderCloseTest, EachCheckRefusesWithItsTextAndChangesNothing)
{
    const QString p = CloseRefusalPrefix(kOrder);
    const struct {
        const char *name;
        std::function<void()> arrange;
        QString text;
    } cases[] = {
        {"not conforming",
            [] {
                test::setWorkOrderColumns(*s_db, 2, kOrder, {{QStringLiteral("Conforme"), 0}});
            },
            p + TkvOTCerrar::ConformeText},
        {"pending product", [] { test::deleteLoading(*s_db, {.line = 30000}); },
            p
                + QStringLiteral("El Producto: P3 Liquido esta Pendiente de Cargar. Para poder continuar debera Cargar "
                                 "todos los Productos Pendientes")},
        {"open punch", [] { test::writeWorkshopPunch(*s_db, {.order = kOrder, .task = 1}); },
            p + TkvOTCerrar::OpenPunchesText},
        {"a hundredth more punched",
            [] {
                // This punch has an end, so it passes the check for open ones and reaches the
                // comparison of hours. 4.01 punched against 4 in the operations is a difference of
                // 0,01, the smallest that two decimals can show, and it is already refused.
                test::writeWorkshopPunch(*s_db,
                    {.end = QStringLiteral("2026-03-02 12:00:00"),
                        .order = kOrder,
                        .task = 1,
                        .hours = QStringLiteral("4.01")});
            },
            QStringLiteral("Faltan Marcajes para Contabilizar en Operaciones.\r\n\r\nHoras Marcajes=4,01\r\n"
                           "Horas Operaciones=4\r\nDiferencia=0,01")},
        {"line without customer",
            [] {
                test::setWorkOrderLineColumns(*s_db, 2, kOrder, 0, 20000, {{QStringLiteral("ClienteAFacturar"), 0}});
            },
            p + QStringLiteral("La línea con el código \"OP2 Frenos\" no tiene asignado el Cliente a Facturar.")},
        {"already closed",
            [] {
                test::setWorkOrderColumns(*s_db, 2, kOrder, {{QStringLiteral("Estado"), 1}});
            },
            p + TkvOTCerrar::NotOpenText},
    };
    for (const auto &c : cases) {
        writeOrder();
        c.arrange();
        // Taken after arrange, because the arrangement can itself change the footprint: the case
        // of the closed order sets estado to 1 before Close is called.
        const QStringList before = footprint();
        try {
            closer()->Close(2, kOrder);
            // Not fatal, so the remaining cases still run and the failure names the one that
            // closed.
            ADD_FAILURE() << c.name << ": closed";
        } catch (const EStop &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), c.text) << c.name;
        }
        EXPECT_EQ(footprint(), before) << c.name;
        // A refusal comes only as the exception. Were it also sent through Ask, the user would see
        // it twice.
        EXPECT_EQ(m_warnings, QStringList()) << c.name;
    }
}

// The other side of the limit tested with 4.01: 4 hours punched against 4 in the operations leave
// no difference and the order closes.
TEST_F(WorkOrderCloseTest, PunchedHoursEqualToTheOperationsPass)
{
    test::writeWorkshopPunch(*s_db,
        {.end = QStringLiteral("2026-03-02 12:00:00"), .order = kOrder, .task = 1, .hours = QStringLiteral("4")});
    EXPECT_TRUE(closer()->Close(2, kOrder));
}

// Class 1 is a quote. It is refused for its class, and the message carries the quote's own number
// in the prefix.
TEST_F(WorkOrderCloseTest, AQuoteIsNotClosed)
{
    test::writeWorkOrder(*s_db, {.clase = 1, .number = QStringLiteral("P-1")});
    try {
        closer()->Close(1, QStringLiteral("P-1"));
        ADD_FAILURE() << "closed";
    } catch (const EStop &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
            CloseRefusalPrefix(QStringLiteral("P-1")) + QStringLiteral("Clase de OT Incorrecta (OT Presupuesto)"));
    }
}

// Unlike a refused check, these failures don't reach the caller as an exception: Close returns
// false and the reason goes through Ask.
TEST_F(WorkOrderCloseTest, AFailureWhileWritingIsUndoneAndReported)
{
    // Each fails after some notes were written: nothing of them stays, no
    // counter number is used, the file keeps its counter.
    const struct {
        const char *name;
        std::function<void()> arrange;
        QString warning;
    } cases[] = {
        {"blocked customer",
            [] { test::writeCustomer(*s_db, {.code = 9, .name = QStringLiteral("Cliente Nueve"), .blocked = true}); },
            QStringLiteral("Cliente Bloqueado: 9")},
        {"product without task or customer",
            [] {
                // The line has neither task nor customer, so no note can take it. With quantity 0
                // it gets past the check for products still to be loaded, although no loading is
                // written for it here, and the failure comes during the writing.
                test::writeWorkOrderLine(*s_db, {.number = kOrder},
                    {.kind = 1,
                        .line = 40000,
                        .code = QStringLiteral("P1"),
                        .description = QStringLiteral("Suelto"),
                        .quantity = QStringLiteral("0")});
            },
            QStringLiteral("El Producto: P1 Suelto No se le a asignado el cliente a facturar")},
        {"product of a task no operation has",
            [] {
                test::setWorkOrderLineColumns(*s_db, 2, kOrder, 1, 20000, {{QStringLiteral("Tarea"), 7}});
            },
            QStringLiteral("El Producto: P2 Pastillas No se le a asignado el cliente a facturar")},
    };
    for (const auto &c : cases) {
        writeOrder();
        c.arrange();
        const QStringList before = footprint();
        EXPECT_FALSE(closer()->Close(2, kOrder)) << c.name;
        EXPECT_EQ(m_warnings, QStringList {c.warning}) << c.name;
        // One comparison covers the rollback: notes, lines, links, state, counter and kilometres
        // must all be as they were before the attempt.
        EXPECT_EQ(footprint(), before) << c.name;
        EXPECT_EQ(m_opened, QStringList()) << c.name;
    }
}

// The file starts at 4000, as the last case shows. An order with 5000 raises it, one with 4000
// leaves it equal, and one with 3000 does not lower it. Each case writes the order anew, so the
// 5000 of the first does not carry over.
TEST_F(WorkOrderCloseTest, TheFileCounterIsOnlyRaised)
{
    const struct {
        int orderKm;
        const char *fileKm;
    } cases[] = {{5000, "F-1:5000"}, {4000, "F-1:4000"}, {3000, "F-1:4000"}};
    for (const auto &c : cases) {
        writeOrder();
        test::setWorkOrderColumns(*s_db, 2, kOrder, {{QStringLiteral("KM"), c.orderKm}});
        ASSERT_TRUE(closer()->Close(2, kOrder)) << c.orderKm;
        EXPECT_EQ(footprint().last(), QStringLiteral("km=") + QLatin1String(c.fileKm)) << c.orderKm;
    }
}

// Two sessions close the order at once: the second waits for the first's
// lock, then finds the order closed; one set of notes exists.
TEST_F(WorkOrderCloseTest, TwoSessionsCloseOneOrderOnce)
{
    // Taken once on the test's thread and handed to both workers, which open their own connections
    // from these values.
    const TfwSessionValues values = Session().Snapshot();
    const sales::TSalesDocumentEnvironment environment
        = sales::TSalesDocumentEnvironment::OfSession(1, kvRegistroEmpresaActiva());
    constexpr int kSessions = 2;
    // Sized before the threads start. Each thread writes only its own element and the vector never
    // grows, so no mutex is needed; the results are read after the joins.
    std::vector<QString> results(kSessions);
    std::atomic<int> ready {0};
    std::vector<std::thread> sessions;
    for (int s = 0; s < kSessions; ++s) {
        sessions.emplace_back([s, &values, &environment, &results, &ready] {
            try {
                TfwConnection connection(values);
                connection.Open();
                TkvOTCerrar closer(nullptr, TfwContext {.Company = 1}, environment, &connection);
                QString warning;
                closer.Ask = [&warning](const TfwRuleNote &note) {
                    warning = note.Text;
                    return 1;
                };
                ++ready;
                // Each thread opens its connection and prepares its object first, then waits here
                // until both have arrived. Without this the first could have finished before the
                // second began, and the lock would not be contended.
                while (ready < kSessions)
                    QThread::yieldCurrentThread();
                results[s] = closer.Close(2, kOrder) ? QStringLiteral("closed") : QStringLiteral("warned: ") + warning;
            } catch (const EStop &e) {
                // A refusal keeps its bare text so it can be compared exactly. Another exception
                // gets the "error: " prefix and cannot be mistaken for the expected refusal.
                results[s] = QString::fromUtf8(e.what());
            } catch (const std::exception &e) {
                results[s] = QStringLiteral("error: ") + QString::fromUtf8(e.what());
            }
        });
    }
    for (std::thread &t : sessions)
        t.join();
    // Either session may win, so the results are sorted before comparing. The loser must have the
    // same text as an order closed long before, not a database error or a warning.
    QStringList sorted {results[0], results[1]};
    sorted.sort();
    EXPECT_EQ(sorted, (QStringList {CloseRefusalPrefix(kOrder) + TkvOTCerrar::NotOpenText, QStringLiteral("closed")}));
    // The first five entries are those of a single close: 3 notes with 28 lines and the counter at
    // 3. A second set would double the lines and move the counter to 6.
    EXPECT_EQ(footprint().mid(0, 5),
        (QStringList {QStringLiteral("notes=3"), QStringLiteral("lines=28"), QStringLiteral("links=1,2,3"),
            QStringLiteral("estado=1"), QStringLiteral("counter9=3")}));
}

// Reopening removes the notes, their lines and the links and sets the state back to 0, but it does
// not take back what was used: the counter remains at 3 and the file keeps its 5000. The next
// close therefore numbers its notes 4, 5 and 6.
TEST_F(WorkOrderCloseTest, ReopeningDeletesTheNotesWithTheirLines)
{
    ASSERT_TRUE(closer()->Close(2, kOrder));
    // A note deleted by hand leaves a dangling link, which goes too.
    test::deleteCloseNote(*s_db, QStringLiteral("2"));
    ASSERT_TRUE(closer()->Reopen(2, kOrder));
    EXPECT_EQ(m_warnings, QStringList());
    EXPECT_EQ(footprint(),
        (QStringList {QStringLiteral("notes=0"), QStringLiteral("lines=0"), QStringLiteral("links="),
            QStringLiteral("estado=0"), QStringLiteral("counter9=3"), QStringLiteral("km=F-1:5000")}));
    // Closed again, it is numbered on.
    ASSERT_TRUE(closer()->Close(2, kOrder));
    EXPECT_EQ(test::readWorkOrderNoteLinks(*s_db, 2, kOrder),
        (QStringList {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")}));
}

// States 2 and 3 both count as invoiced. The note changed is the second of three, so the equal
// footprint also shows that the first was not deleted before the refusal. The refused order
// remains closed, which lets the second state be tried without closing again.
TEST_F(WorkOrderCloseTest, AnInvoicedNoteStopsTheReopening)
{
    ASSERT_TRUE(closer()->Close(2, kOrder));
    for (const int state : {2, 3}) {
        test::setCloseNoteState(*s_db, QStringLiteral("2"), state);
        const QStringList before = footprint();
        try {
            closer()->Reopen(2, kOrder);
            ADD_FAILURE() << "reopened";
        } catch (const EStop &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                QStringLiteral("No es posible retroceder esta orden porque el albarán: 2 esta facturado. Si desea "
                               "retroceder esta orden, primero debera retroceder la factura de este albarán. "));
        }
        EXPECT_EQ(footprint(), before) << state;
    }
}

// The order as SetUp leaves it is open, with no notes to delete. Reopen throws EStop with its own
// prefix, different from the one Close uses.
TEST_F(WorkOrderCloseTest, AnOpenOrderIsNotReopened)
{
    const QStringList before = footprint();
    try {
        closer()->Reopen(2, kOrder);
        ADD_FAILURE() << "reopened";
    } catch (const EStop &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
            QStringLiteral("No es posible retroceder la OT Nº: OT-1\r\n\r\n") + TkvOTCerrar::NotClosedText);
    }
    EXPECT_EQ(footprint(), before);
}

} // namespace
} // namespace talvo::workorders
