// Four sessions on the shop floor, each on its own connection, launch their
// production orders, record what every consumption line took and what the
// order produced through the lines' own rules, and close the orders, while
// a fifth runs the component needs with the planned orders included (their
// simulated copies launched and removed) again and again. No session meets
// a deadlock or any other error, and the summaries of the order lines equal
// their GROUP BY after every commit; at the end every order is closed with
// its quantities, stock is the sum of its movements and no simulated order
// is left.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>

#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvPR550C.h"
#include "manufacturing/kvPR550E.h"
#include "manufacturing/kvPR583.h"
#include "manufacturing/kvProcesosOP.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/sql/DbScript.h"
#include "shell/core/CompanyParameters.h"
#include "tests/endtoend/InvoicingDay.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/OrderListingBuilders.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/ProductionSummaries.h"
#include "tests/support/StockMirror.h"
#include "tests/support/SummaryCheck.h"

namespace talvo::endtoend {
namespace {

constexpr int kWorkers = 4;
constexpr int kOrdersEach = 3;
constexpr int kOrderUnits = 2;
// The orders' date, which the lines' records take.
const QDateTime kRecorded(QDate(2026, 3, 2), QTime(0, 0));

QString orderOf(int worker, int order)
{
    return QStringLiteral("W%1-%2").arg(worker).arg(order);
}

TfwContext contextOf(int user)
{
    return {.Company = 1, .User = user};
}

// The failures the sessions meet, the summary check each runs after each
// of its commits, and how many shop-floor sessions have ended.
struct SessionFailures final : test::ProductionSessionFailures {
    std::atomic<int> workersDone {0};
};

// One shop-floor session: each of its orders launched, every consumption
// line given what it took, the output line what was made, and closed after
// the lines' close checks.
void runShopFloor(int worker, const TfwSessionValues &session, const QString &database, SessionFailures &shared)
{
    const QString checkName = QStringLiteral("shop_floor_check_%1").arg(worker);
    {
        QSqlDatabase check = sql::openConnection(checkName, test::testServer(), database);
        try {
            TfwConnection connection(session);
            connection.Open();
            const TfwContext context = contextOf(worker);
            TkvProcesosOP procesos(nullptr, &connection, context);
            for (int i = 1; i <= kOrdersEach; ++i) {
                const QString numero = orderOf(worker, i);
                const auto checked = [&](const QString &what) { shared.CheckSummaries(check, numero + u' ' + what); };
                procesos.Launch(numero);
                checked(QStringLiteral("lanzada"));

                QObject owner;
                auto *header = TfwDataComponent::Create<TdcOrdenesProduccionCab>(
                    &owner, QStringLiteral("Cab"), &connection, context);
                auto *consumption = new TProductionConsumption(&owner, header, {.AccesoAreasRestingidas = true});
                auto *output = new TProductionOutput(&owner, header, {.AccesoAreasRestingidas = true});
                const TfwAsk ask = [&shared, numero](const TfwRuleNote &note) {
                    shared.Fail(numero + QStringLiteral(" preguntó: ") + note.Text);
                    return 1;
                };
                consumption->Ask = ask;
                output->Ask = ask;
                header->SelectByPK(numero);
                consumption->SelectLines();
                TdcOrdenesProduccionCon &con = *consumption->Lines();
                for (con.DataSet()->First(); !con.DataSet()->Eof(); con.DataSet()->Next()) {
                    con.Edit();
                    con.CantConsumida->setAsCurrency(con.CantNecesaria->AsCurrency());
                    con.Fecha->setValue(kRecorded);
                    con.Post();
                    checked(QStringLiteral("consumo ") + con.Producto->AsString());
                }
                output->SelectLines();
                TdcOrdenesProduccionEnt &ent = *output->Lines();
                ent.Edit();
                ent.Cantidad->setAsCurrency(Currency::fromInt(kOrderUnits));
                ent.Fecha->setValue(kRecorded);
                ent.Post();
                checked(QStringLiteral("resultado"));

                consumption->CheckBeforeClose();
                output->CheckBeforeClose();
                procesos.Close(numero);
                checked(QStringLiteral("cerrada"));
            }
        } catch (const std::exception &e) {
            shared.Fail(QStringLiteral("sesión %1: ").arg(worker) + QString::fromUtf8(e.what()));
        }
    }
    QSqlDatabase::removeDatabase(checkName);
    ++shared.workersDone;
}

class ShopFloorPlanningSessionsTest : public test::DataConnectionTest<ShopFloorPlanningSessionsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("e2e_shop_floor_sessions"));
        test::FxMasterCompany company;
        company.parameters = {QStringLiteral("AlmacenCentral=Central")};
        test::writeCompany(*s_db, company);
        test::writeWarehouse(*s_db, {});
        // K takes two A, each of four C, and three B; A is exploded.
        for (const char *code : {"K", "A", "B", "C"})
            test::writeProductionProduct(*s_db, {.code = QString::fromLatin1(code)});
        test::writeKitLine(*s_db, {.kit = "K", .line = 1, .element = "A", .quantity = 2, .explode = 1});
        test::writeKitLine(*s_db, {.kit = "K", .line = 2, .element = "B", .quantity = 3});
        test::writeKitLine(*s_db, {.kit = "A", .line = 1, .element = "C", .quantity = 4});
        for (const char *code : {"B", "C"})
            test::writeStockEntry(*s_db, QString::fromLatin1(code), QStringLiteral("Central"), QStringLiteral("1000"));
    }
    void SetUp() override
    {
        test::DataConnectionTest<ShopFloorPlanningSessionsTest>::SetUp();
        ReloadCompanySettings(m_conn.get());
        SessionConnection = m_conn.get();
        setFormatSettings(FormatSettings::spanish());
    }
    void TearDown() override
    {
        SessionConnection = nullptr;
        ClearCompanySettings();
        test::DataConnectionTest<ShopFloorPlanningSessionsTest>::TearDown();
    }
    static QStringList rows(const QString &sql) { return test::FirstColumn(s_db->connection(), sql); }

    test::ScreenViewer m_viewer;
};

TEST_F(ShopFloorPlanningSessionsTest, RecordAndCloseWhileTheNeedsArePlanned)
{
    for (int w = 1; w <= kWorkers; ++w)
        for (int i = 1; i <= kOrdersEach; ++i)
            test::writeProductionOrder(
                *s_db, {.number = orderOf(w, i), .kit = "K", .quantity = QString::number(kOrderUnits)});
    for (int i = 1; i <= 3; ++i)
        test::writeProductionOrder(*s_db, {.number = QStringLiteral("PLAN%1").arg(i), .kit = "K"});

    SessionFailures shared;
    const TfwSessionValues session = Session().Snapshot();
    const QString database = s_db->name();
    std::vector<std::future<void>> running;
    for (int w = 1; w <= kWorkers; ++w)
        running.push_back(std::async(
            std::launch::async, [w, &session, &database, &shared] { runShopFloor(w, session, database, shared); }));

    // The needs with the planned orders in this, the user-interface, thread
    // (the simulation switches the program's audit, a session value), again
    // and again while the shop floor works.
    for (int run = 1; run <= 2 || (shared.workersDone < kWorkers && run <= 100); ++run) {
        try {
            QObject owner;
            auto *needs = new manufacturing::TqrNecesidadesProduccionComponentes(m_conn.get(), contextOf(9),
                {.Login = QStringLiteral("plan"), .Centro = QStringLiteral("NORTE")}, &owner);
            needs->Options()->FindField(QStringLiteral("IncluirPlanificados"))->SetValue(true);
            needs->Run();
            shared.CheckSummaries(s_db->connection(), QStringLiteral("necesidades %1").arg(run));
        } catch (const std::exception &e) {
            shared.Fail(QStringLiteral("necesidades %1: ").arg(run) + QString::fromUtf8(e.what()));
        }
    }

    for (std::future<void> &f : running) {
        // A loaded machine is slow, never this slow: a session still
        // running is stuck for good.
        if (f.wait_for(std::chrono::minutes(10)) != std::future_status::ready) {
            ADD_FAILURE() << "a shop-floor session did not end";
            std::quick_exit(1);
        }
        f.get();
    }
    EXPECT_EQ(shared.Failures(), QStringList());
    EXPECT_EQ(test::SummariesDifferences(s_db->connection(), test::kProductionSummaries), QStringList());
    // Every order closed with what it made and took (per unit two A, of
    // eight C, and three B).
    EXPECT_EQ(rows(QStringLiteral("SELECT c.Estado || ' ' || e.Cantidad::float8 || ' ' || sum(l.CantConsumida)::float8"
                                  " FROM OrdenesProduccionCab c JOIN OrdenesProduccionEnt e ON e.Empresa = c.Empresa"
                                  " AND e.Numero = c.Numero JOIN OrdenesProduccionCon l ON l.Empresa = c.Empresa"
                                  " AND l.Numero = c.Numero GROUP BY c.Numero, c.Estado,"
                                  " e.Cantidad ORDER BY c.Numero")),
        QStringList(kWorkers * kOrdersEach, QStringLiteral("2 2 26")));
    EXPECT_EQ(rows(QStringLiteral("SELECT Producto || ' ' || sum(CASE Tipo WHEN 0 THEN Unidades ELSE -Unidades END)"
                                  "::float8 FROM Movimientos WHERE Origen = 3 GROUP BY Producto ORDER BY Producto")),
        (QStringList {
            QStringLiteral("A -48"), QStringLiteral("B -72"), QStringLiteral("C -192"), QStringLiteral("K 24")}));
    EXPECT_EQ(StockFaults(s_db->connection()), QStringList());
    EXPECT_EQ(test::StockRowDifferences(s_db->connection()), QStringList());
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM OrdenesProduccionCab WHERE Tipo = 1")), QStringList());
}

} // namespace
} // namespace talvo::endtoend
