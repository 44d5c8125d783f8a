// What the workshop's tables keep by themselves: the loadings' stock exits,
// a header's delete taking its lines and links, and the per-customer
// summary, whatever writes them.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <thread>

#include "framework/data/fwDB.h"
#include "framework/data/fwTransaction.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/StockMirror.h"
#include "tests/support/SummaryCheck.h"
#include "tests/support/WorkshopBuilders.h"
#include "workorders/dmOT.h"

namespace talvo::workorders {
namespace {

// Checks the rows that the database derives by itself: stock movements from loadings, and the
// customer summary from headers and lines. Tests write through the builders, the components and
// plain SQL, since the derived rows must follow whichever way is used. After a change, mirror()
// and summary() compare the derived tables with what the source rows call for, and an empty list
// means they agree. Row counts and literal values are checked besides. The database is shared by
// the suite, and its workshop tables are emptied before each test.
const QString kSummary = QStringLiteral("VistaOT_Clientes");

class WorkshopDatabaseTest : public test::DataConnectionTest<WorkshopDatabaseTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("workshop_database"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
    }
    void SetUp() override
    {
        test::DataConnectionTest<WorkshopDatabaseTest>::SetUp();
        ReloadCompanySettings(m_conn.get());
        // The tests count all movements of origin 8 and read the summary without naming a
        // document, so rows left by an earlier test would spoil their figures.
        test::clearWorkshop(*s_db);
    }
    void TearDown() override
    {
        test::DataConnectionTest<WorkshopDatabaseTest>::TearDown();
        ClearCompanySettings();
    }
    // Lists where the movements of origin 8 differ from those the loadings call for. It says
    // nothing about how many there are, which is why the tests also check movements().
    static QStringList mirror()
    {
        return test::StockMirrorDifferences(s_db->connection(), QStringLiteral("8"), test::loadingMovementsMirror());
    }
    // Groups the source rows afresh and lists where the stored summary differs, so it can be
    // called after any change without working out the expected totals by hand.
    static QStringList summary()
    {
        return test::SummaryDifferences(s_db->connection(), kSummary, test::workOrderCustomerSummaryGroupBy());
    }
    // value(0) yields an empty string if the query returns nothing, and that converts to 0.
    static int movements()
    {
        return test::FirstColumn(
            s_db->connection(), QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Origen = 8"))
            .value(0)
            .toInt();
    }
    static test::FxWorkOrder productOrder(const QString &number = QStringLiteral("OT-1"))
    {
        return {.number = number,
            .project = QStringLiteral("PRJ"),
            .lines = {{.kind = 0, .line = 1, .description = QStringLiteral("Mano de obra")},
                {.kind = 1, .line = 1, .code = QStringLiteral("ACEITE"), .description = QStringLiteral("Aceite 5W30")},
                {.kind = 1, .line = 2, .code = QStringLiteral("FILTRO")}}};
    }
};

// One exit of origin 8 per loading, found again by the order, the line and
// the loading's moment, whichever way the loading is written.
TEST_F(WorkshopDatabaseTest, LoadingsMoveStockAsTheirMirror)
{
    test::writeWorkOrder(*s_db, productOrder());
    const test::FxLoading first {.line = 1,
        .units = QStringLiteral("2"),
        .quantity = QStringLiteral("2"),
        .cost = QStringLiteral("4.5"),
        .lot = QStringLiteral("L1")};
    // Shares its order and line with the first loading and differs in the moment, so only the
    // moment can tell their two exits apart.
    const test::FxLoading second {.line = 1,
        .at = QStringLiteral("2026-03-03 11:30:00"),
        .units = QStringLiteral("1"),
        .quantity = QStringLiteral("1"),
        .cost = QStringLiteral("4.5")};
    const test::FxLoading filter {.line = 2, .units = QStringLiteral("3"), .quantity = QStringLiteral("3")};
    for (const test::FxLoading &l : {first, second, filter})
        test::writeLoading(*s_db, l);
    EXPECT_EQ(movements(), 3);
    EXPECT_EQ(mirror(), QStringList());

    // Units and quantity go from 2 to 5 and the count stays at 3: the existing exit is changed and
    // no second one is added.
    test::changeLoading(*s_db, first, QStringLiteral("5"), QStringLiteral("5"));
    EXPECT_EQ(movements(), 3);
    EXPECT_EQ(mirror(), QStringList());

    // The exit of the first loading on the same line must survive; removing the wrong one would
    // leave the count right but show up in mirror().
    test::deleteLoading(*s_db, second);
    EXPECT_EQ(movements(), 2);
    EXPECT_EQ(mirror(), QStringList());

    // Through the component, as the loading window writes it.
    auto *p = create<TdcOTOrdenLinProductos>(QStringLiteral("Cargas"));
    p->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Fecha"), QStringLiteral("OT-1"), QStringLiteral("="));
    p->Append();
    p->Clase->setAsInteger(2);
    p->Numero->setAsString(QStringLiteral("OT-1"));
    p->TipoLinea->setAsInteger(1);
    p->Linea->setAsInteger(2);
    p->Almacen->setAsString(QStringLiteral("Central"));
    p->Unidades->setAsFloat(4);
    p->Cantidad->setAsFloat(4);
    p->PrecioCosteDL->setAsCurrency(Currency::parse(QStringLiteral("1.333")));
    p->PrecioCosteManualDL->setAsCurrency(Currency::parse(QStringLiteral("0.5")));
    p->Post();
    // 4 x (1.333 + 0.5) = 7.332, rounded to two decimals as 7.33. Both costs enter the amount,
    // which the component works out without a call from here.
    EXPECT_EQ(p->ImporteCoste->AsCurrency().toString(), QStringLiteral("7.3300"));
    EXPECT_FALSE(p->FechaCreado->IsNull());
    // On a first save both stamps hold the same value, so a new row does not look as if it had
    // been changed later.
    EXPECT_EQ(p->FechaCreado->Value(), p->FechaActualizado->Value());
    EXPECT_EQ(movements(), 3);
    EXPECT_EQ(mirror(), QStringList());
    p->Delete();
    EXPECT_EQ(movements(), 2);
    EXPECT_EQ(mirror(), QStringList());

    // A loading without a warehouse moves nothing.
    test::writeLoading(*s_db, {.line = 2, .at = QStringLiteral("2026-03-04 09:00:00"), .warehouse = QString()});
    EXPECT_EQ(movements(), 2);
    EXPECT_EQ(mirror(), QStringList());
}

// A header's delete takes its lines and delivery-note links with it; a
// document whose lines hold loadings is refused and keeps everything.
TEST_F(WorkshopDatabaseTest, DeletingAHeaderTakesItsLinesAndLinks)
{
    // Both orders have the same lines and one note link each. Only OT-K gets a loading, which is
    // what makes its delete fail.
    const test::FxWorkOrder kept = productOrder(QStringLiteral("OT-K"));
    const test::FxWorkOrder gone = productOrder(QStringLiteral("OT-G"));
    for (const test::FxWorkOrder &o : {kept, gone}) {
        test::writeWorkOrder(*s_db, o);
        test::writeWorkOrderNoteLink(*s_db, o, o.number + QStringLiteral("-A1"));
    }
    // The same number as a quote keeps its own lines.
    test::writeWorkOrder(*s_db, {.clase = 1, .number = QStringLiteral("OT-G"), .lines = {{.line = 1}}});
    test::writeLoading(*s_db, {.number = QStringLiteral("OT-K"), .line = 1});

    auto *h = create<TdcOTOrdenCab>(QStringLiteral("Cab"));
    h->SetClass(2);
    ASSERT_TRUE(h->SelectByPK(QVariantList {2, QStringLiteral("OT-G")}));
    h->Delete();
    EXPECT_EQ(test::countWorkOrderHeaders(*s_db, 2, QStringLiteral("OT-G")), 0);
    EXPECT_EQ(test::readWorkOrderLines(*s_db, 2, QStringLiteral("OT-G")), QStringList());
    EXPECT_EQ(test::readWorkOrderNoteLinks(*s_db, 2, QStringLiteral("OT-G")), QStringList());
    // The quote has the number of the deleted work order, so a delete that matched lines by number
    // alone would have taken this one too.
    EXPECT_EQ(test::readWorkOrderLines(*s_db, 1, QStringLiteral("OT-G")), QStringList {"0/1"});

    ASSERT_TRUE(h->SelectByPK(QVariantList {2, QStringLiteral("OT-K")}));
    // Any exception will do here. What counts is the state afterwards: header, lines, link and
    // stock exit must all still be there, with no part of the delete carried out.
    EXPECT_ANY_THROW(h->Delete());
    EXPECT_EQ(test::countWorkOrderHeaders(*s_db, 2, QStringLiteral("OT-K")), 1);
    EXPECT_EQ(test::readWorkOrderLines(*s_db, 2, QStringLiteral("OT-K")), (QStringList {"0/1", "1/1", "1/2"}));
    EXPECT_EQ(test::readWorkOrderNoteLinks(*s_db, 2, QStringLiteral("OT-K")), QStringList {"OT-K-A1"});
    EXPECT_EQ(mirror(), QStringList());

    // Inside a transaction undone afterwards, the delete leaves nothing.
    {
        // Nothing commits this transaction, so leaving the block undoes both deletes.
        TfwTransaction transaction(*m_conn);
        // The loading has to go first, as the header's delete is refused while a line holds one.
        m_conn->ADOConnection().execute(QStringLiteral("DELETE FROM OTOrdenLinProductos WHERE Numero = 'OT-K'"));
        m_conn->ADOConnection().execute(QStringLiteral("DELETE FROM OTOrdenCab WHERE Clase = 2 AND Numero = 'OT-K'"));
    }
    EXPECT_EQ(test::readWorkOrderLines(*s_db, 2, QStringLiteral("OT-K")), (QStringList {"0/1", "1/1", "1/2"}));
    EXPECT_EQ(test::readWorkOrderNoteLinks(*s_db, 2, QStringLiteral("OT-K")), QStringList {"OT-K-A1"});
    // The loading's stock exit is back as well, so the movement made by the database was undone
    // together with the rows that caused it.
    EXPECT_EQ(movements(), 1);
}

// The summary is its GROUP BY after line and header changes: documents
// without lines are absent, one customer's documents of a class and state
// are one row.
TEST_F(WorkshopDatabaseTest, TheCustomerSummaryFollowsLinesAndHeaders)
{
    const QList<test::FxWorkOrderLine> lines = {
        {.line = 1,
            .quantity = QStringLiteral("2"),
            .price = QStringLiteral("10"),
            .cost = QStringLiteral("3"),
            .manualCost = QStringLiteral("1"),
            .outlays = QStringLiteral("5")},
        {.kind = 1,
            .line = 1,
            .code = QStringLiteral("P"),
            .quantity = QStringLiteral("1"),
            .price = QStringLiteral("7.5"),
            .withVat = QStringLiteral("9.08")},
    };
    test::writeWorkOrder(*s_db, {.number = QStringLiteral("S-1"), .lines = lines});
    // A rate of 2 doubles this document's share in the summary: its line of 2 x 10 = 20 counts as
    // 40.
    test::writeWorkOrder(*s_db, {.number = QStringLiteral("S-2"), .rate = QStringLiteral("2"), .lines = {lines.at(0)}});
    // A header without lines, which must add no row and no count.
    test::writeWorkOrder(*s_db, {.number = QStringLiteral("S-3")});
    // Repeats the number S-1 in another class and for another customer, so its lines must be
    // summed in a row apart.
    test::writeWorkOrder(*s_db, {.clase = 0, .number = QStringLiteral("S-1"), .customer = -4, .lines = lines});
    EXPECT_EQ(summary(), QStringList());
    // Three lines, two of S-1 and one of S-2, in a single row: 20 + 7.5 + 20 x 2 = 67.5.
    EXPECT_EQ(test::FirstColumn(s_db->connection(),
                  QStringLiteral("SELECT NumMovi || ' ' || Importe FROM VistaOT_Clientes WHERE VenCliente = 100")),
        QStringList {"3 67.5"});

    // Each statement changes the summary in a different way: a header moves to another state, an
    // amount changes, a line disappears and a header moves to another customer. The amount change
    // names no class, so it touches the S-1 of both classes.
    s_db->exec(QStringLiteral("UPDATE OTOrdenCab SET Estado = 1 WHERE Numero = 'S-2';"
                              " UPDATE OTOrdenLin SET Importe = 99 WHERE Numero = 'S-1' AND TipoLinea = 1;"
                              " DELETE FROM OTOrdenLin WHERE Clase = 0 AND TipoLinea = 0;"
                              " UPDATE OTOrdenCab SET VenCliente = 101 WHERE Clase = 0"));
    EXPECT_EQ(summary(), QStringList());
    auto *h = create<TdcOTOrdenCab>(QStringLiteral("Cab"));
    h->SetClass(2);
    ASSERT_TRUE(h->SelectByPK(QVariantList {2, QStringLiteral("S-1")}));
    h->Delete();
    EXPECT_EQ(summary(), QStringList());
    // With S-1 deleted nothing is left in this group: S-2 is now in state 1 and S-3 has no lines.
    // The row itself must go, not stay with zero totals.
    EXPECT_EQ(test::FirstColumn(s_db->connection(),
                  QStringLiteral("SELECT COUNT(*) FROM VistaOT_Clientes WHERE VenCliente = 100 AND Estado = 0")),
        QStringList {"0"});
}

// Rebuilt while another session keeps writing lines, the summary still
// equals its GROUP BY: no change is lost or counted twice.
TEST_F(WorkshopDatabaseTest, RegeneratingTheSummaryWhileAnotherSessionWrites)
{
    test::writeWorkOrder(
        *s_db, {.number = QStringLiteral("R-1"), .lines = {{.line = 1, .price = QStringLiteral("3")}}});
    std::atomic<bool> stop {false};
    std::atomic<int> written {0};
    QString writerError;
    // The writer's connection is made in its own thread, as Qt asks.
    const QSqlDatabase main = s_db->connection();
    // The settings are copied as plain values before the thread starts, so the writer can open its
    // own connection without using this one.
    const QString driver = main.driverName(), host = main.hostName(), dbName = main.databaseName(),
                  user = main.userName(), password = main.password(), options = main.connectOptions();
    const int port = main.port();
    std::thread writer([&] {
        const QString name = QStringLiteral("workshop_writer");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
            db.setHostName(host);
            db.setPort(port);
            db.setDatabaseName(dbName);
            db.setUserName(user);
            db.setPassword(password);
            db.setConnectOptions(options);
            if (!db.open()) {
                writerError = db.lastError().text();
                return;
            }
            QSqlQuery q(db);
            for (int line = 2; !stop.load() || line < 8; ++line) {
                if (!q.exec(QStringLiteral("INSERT INTO OTOrdenLin (Empresa, Clase, Numero, TipoLinea, Linea,"
                                           " Cantidad, Importe, PrecioCosteDL, PrecioCosteManualDL, ImporteSuplidos,"
                                           " ImporteConIVA) VALUES (1, 2, 'R-1', 0, %1, 1, 2, 0, 0, 0, 2)")
                                .arg(line))) {
                    writerError = q.lastError().text();
                    break;
                }
                // Counted only after a successful insert, so the total equals the lines really
                // stored.
                written.fetch_add(1);
                if (line > 400)
                    break;
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    });
    while (written.load() < 3 && writerError.isEmpty())
        std::this_thread::yield();
    // The stop signal comes only after both rebuilds, so the writer may be inserting during
    // either. The second one starts from a summary that is already filled, and must not add to it.
    RegenerateVistaOTClientes(m_conn.get());
    RegenerateVistaOTClientes(m_conn.get());
    stop.store(true);
    // Both the count and the summary are final only once the writer has ended, so the checks wait
    // for it.
    writer.join();
    EXPECT_TRUE(writerError.isEmpty()) << writerError.toStdString() << " " << dbName.toStdString();
    EXPECT_EQ(summary(), QStringList());
    // All lines belong to one document, hence a single row. The extra 1 is the line written before
    // the thread started.
    EXPECT_EQ(test::FirstColumn(s_db->connection(), QStringLiteral("SELECT NumMovi FROM VistaOT_Clientes")),
        QStringList {QString::number(written.load() + 1)});
}

} // namespace
} // namespace talvo::workorders
