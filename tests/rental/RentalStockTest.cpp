// The rental summaries and query objects on PostgreSQL: the stock split of
// a unit from its ledger, each summary equal to its GROUP BY whatever
// writes the sources, the customer explorer's rental figures, the
// regenerations through the shell's slots, the line rents and the product
// names; the day numbers of the meters in SQL.
#include <QSqlQuery>

#include "customers/CRMActivityLists.h"
#include "customers/CustomerExplorer.h"
#include "framework/data/fwDBQuery.h"
#include "rental/RentalServices.h"
#include "rental/RentalQueries.h"
#include "rental/RentalRules.h"
#include "rental/dmALquilerDocumentos.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/ViewRegeneration.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/RentalBuilders.h"
#include "tests/support/SummaryCheck.h"

namespace talvo::rental {
namespace {

struct Summary {
    const char *name;
    const char *groupBy;
};
const Summary kStock {"VistaProductosStocksAlquiler",
    "SELECT Empresa, Almacen, Producto, Origen, Tipo, SUM(Cantidad) AS Cantidad, COUNT(*) AS NumMovi"
    " FROM ALMovimientos GROUP BY Empresa, Almacen, Producto, Origen, Tipo"};
const Summary kContracts {"VistaALContratosClientes",
    "SELECT c.Empresa, c.VenCliente, c.Estado, SUM(l.Precio * l.CantAFacturar * c.Cotizacion) AS Importe,"
    " COUNT(*) AS NumMovi FROM ALContratosLin l JOIN ALContratosCab c ON c.Empresa = l.Empresa"
    " AND c.Numero = l.Numero GROUP BY c.Empresa, c.VenCliente, c.Estado"};
const Summary kQuotes {"VistaALPresupuestosClientes",
    "SELECT c.Empresa, c.VenCliente, c.Estado, SUM(l.Precio * l.CantAFacturar * c.Cotizacion) AS Importe,"
    " COUNT(*) AS NumMovi FROM ALPresupuestosLin l JOIN ALPresupuestosCab c ON c.Empresa = l.Empresa"
    " AND c.Numero = l.Numero GROUP BY c.Empresa, c.VenCliente, c.Estado"};
const Summary *const kSummaries[] = {&kStock, &kContracts, &kQuotes};

class RentalStockTest : public test::DataConnectionTest<RentalStockTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("rental_stock"));
        test::writeCompany(*s_db, {});
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        ClearCompanySettings();
        test::clearRental(*s_db);
        test::writeRentalProduct(*s_db, {});
    }
    void TearDown() override
    {
        ClearCompanySettings();
        DataConnectionTest::TearDown();
    }
    static QStringList differences() { return test::SummariesDifferences(s_db->connection(), kSummaries); }
    // "total/alquilado/reparación/disponible" of GRUA1 in A1.
    QString stock(const QString &warehouse = QStringLiteral("A1"))
    {
        TALGetStock s(m_owner.get(), m_conn.get());
        s.Execute(1, QStringLiteral("GRUA1"), warehouse);
        return QStringLiteral("%1/%2/%3/%4")
            .arg(s.Total.toString(0), s.Alquilado.toString(0), s.EnReparacion.toString(0), s.Disponible().toString(0));
    }
};

// A purchase of 3, a rental departure of 2 and a repair departure of 1
// leave 3 held, 2 rented, 1 in repair and none available; revisions count
// nowhere; returns and the other origins move their figure.
TEST_F(RentalStockTest, StockSplitFollowsTheLedger)
{
    EXPECT_EQ(stock(), QStringLiteral("0/0/0/0"));
    test::writeRentalMovement(*s_db, test::rentalPurchase(QStringLiteral("3")));
    test::writeRentalMovement(*s_db, test::rentalDeparture(QStringLiteral("2")));
    test::writeRentalMovement(*s_db, test::rentalRepairOut(QStringLiteral("1")));
    EXPECT_EQ(stock(), QStringLiteral("3/2/1/0"));
    test::writeRentalMovement(*s_db, test::rentalRevision());
    EXPECT_EQ(stock(), QStringLiteral("3/2/1/0"));
    struct Step {
        test::FxRentalMovement movement;
        const char *after;
    };
    const Step steps[] = {
        {test::rentalReturn(QStringLiteral("1")), "3/1/1/1"},
        {test::rentalRepairBack(QStringLiteral("1")), "3/1/0/2"},
        {test::rentalSale(QStringLiteral("1")), "2/1/0/1"},
        {test::rentalWithdrawal(QStringLiteral("1")), "1/1/0/0"},
        {test::rentalDeparture(QStringLiteral("1")), "1/2/0/-1"},
        {test::rentalTransfer(0, QStringLiteral("4")), "5/2/0/3"},
    };
    for (const Step &s : steps) {
        test::writeRentalMovement(*s_db, s.movement);
        EXPECT_EQ(stock(), QLatin1String(s.after)) << s.after;
    }
    // Another warehouse holds none of it.
    EXPECT_EQ(stock(QStringLiteral("B2")), QStringLiteral("0/0/0/0"));
    EXPECT_EQ(differences(), QStringList());
}

// Every summary equals its GROUP BY after inserts, updates and deletes of
// its sources, a header's change moving all its lines.
TEST_F(RentalStockTest, SummariesFollowTheirSources)
{
    const qint64 bought = test::writeRentalMovement(*s_db, test::rentalPurchase(QStringLiteral("3")));
    const qint64 out = test::writeRentalMovement(*s_db, test::rentalDeparture(QStringLiteral("2")));
    test::writeRentalMovement(*s_db, test::rentalRevision());
    test::writeRentalContract(*s_db, {.lines = {{.price = QStringLiteral("10"), .quantity = QStringLiteral("3")}}});
    test::writeRentalContract(*s_db, {.number = QStringLiteral("C-2"), .state = 1, .rate = QStringLiteral("2")});
    test::writeRentalQuote(*s_db, {.number = QStringLiteral("P-1")});
    EXPECT_EQ(differences(), QStringList());
    // The contracts' lines take their units out too (3 on C-1, 1 on C-2).
    EXPECT_EQ(test::rentalStockSummary(*s_db, QStringLiteral("GRUA1")),
        (QStringList {"A1|0|0|3.00|1", "A1|2|1|6.00|3", "A1|6|2|1.00|1"}));

    setRentalMovementQuantity(*s_db, out, QStringLiteral("1"));
    deleteRentalMovement(*s_db, bought);
    test::addRentalContractLine(*s_db, QStringLiteral("C-1"), {.price = QStringLiteral("5")});
    test::setRentalContractState(*s_db, QStringLiteral("C-2"), 2);
    s_db->exec(QStringLiteral("DELETE FROM ALPresupuestosLin"));
    EXPECT_EQ(differences(), QStringList());
    // C-1's new line goes out too and the finished C-2 brings its unit back.
    EXPECT_EQ(test::rentalStockSummary(*s_db, QStringLiteral("GRUA1")),
        (QStringList {"A1|2|0|1.00|1", "A1|2|1|6.00|4", "A1|6|2|1.00|1"}));
    EXPECT_EQ(
        test::rentalRows(*s_db, QStringLiteral("VistaALContratosClientes"),
            QStringLiteral("VenCliente, Estado, Importe::numeric(19,2)::text, NumMovi"), QStringLiteral("Estado")),
        (QStringList {"100|0|35.00|2", "100|2|20.00|1"}));
}

// The customer explorer reads the contracts' figures from the summary: a
// new line shows at once.
TEST_F(RentalStockTest, ExplorerFiguresFollowANewContractLine)
{
    test::writeCustomer(*s_db, {.code = 100});
    test::writeRentalContract(
        *s_db, {.state = 1, .lines = {{.price = QStringLiteral("10"), .quantity = QStringLiteral("3")}}});
    const auto contracts = [this] {
        customers::TCustomerExplorer explorer(m_owner.get(), m_conn.get(), TCreditCheckSettings {});
        const customers::TCustomerExploration e = explorer.Explore(1, 2, {QStringLiteral("100"), QString(), QString()});
        for (const customers::TCustomerExplorerRow &r : e.Rows)
            if (r.Codigo == 102)
                return QStringLiteral("%1:%2").arg(r.Registros).arg(r.Importe.toString(2));
        return QString();
    };
    EXPECT_EQ(contracts(), QStringLiteral("1:30.00"));
    test::addRentalContractLine(
        *s_db, QStringLiteral("C-1"), {.price = QStringLiteral("4"), .quantity = QStringLiteral("2")});
    EXPECT_EQ(contracts(), QStringLiteral("1:38.00"));
}

// The three regenerations run in the shell's slots (the recalculation's
// "Alquiler"), twice in a row too, and leave each summary refilled.
TEST_F(RentalStockTest, RegenerationsRebuildTheSummaries)
{
    RegisterRentalServices();
    test::writeRentalMovement(*s_db, test::rentalPurchase(QStringLiteral("3")));
    test::writeRentalContract(*s_db, {});
    test::writeRentalQuote(*s_db, {.number = QStringLiteral("P-1")});
    // Rows that no longer match their sources, as after a failed upkeep.
    s_db->exec(QStringLiteral("DELETE FROM VistaProductosStocksAlquiler; DELETE FROM VistaALContratosClientes;"
                              " DELETE FROM VistaALPresupuestosClientes"));
    // The stock summary misses the purchase and the contract line's exit.
    ASSERT_EQ(differences().size(), 4);
    QStringList shown;
    SetRegenerationStatusHook([&shown](const QString &text) {
        if (!text.isEmpty())
            shown << text;
    });
    for (int run = 0; run < 2; ++run) {
        RunRecalculation({.Alquiler = true}, *m_conn);
        EXPECT_EQ(differences(), QStringList()) << run;
    }
    SetRegenerationStatusHook({});
    const QStringList once {QStringLiteral("Regenerar VistaALPresupuestosClientes"),
        QStringLiteral("Regenerar VistaALContratosClientes"), QStringLiteral("Regenerar Vista Stocks Alquileres")};
    EXPECT_EQ(shown, once + once);
    s_db->exec(QStringLiteral("DELETE FROM VistaProductosStocksAlquiler"));
    EXPECT_TRUE(RunViewRegeneration(TViewRegeneration::RegenerateRentalStockView, *m_conn));
    EXPECT_EQ(differences(), QStringList());
    // Still kept by the triggers after a regeneration.
    test::writeRentalMovement(*s_db, test::rentalDeparture(QStringLiteral("1")));
    EXPECT_EQ(differences(), QStringList());
    for (const TViewRegeneration op : {TViewRegeneration::RegenerateRentalQuoteView,
             TViewRegeneration::RegenerateRentalContractView, TViewRegeneration::RegenerateRentalStockView})
        RegisterViewRegeneration(op, {});
}

// The CRM activities of a contract (TkvCRM013) stand on the contract
// header the area registers; a new activity takes the contract's customer.
TEST_F(RentalStockTest, ContractHeaderIsTheCRMListMaster)
{
    RegisterRentalServices();
    test::writeRentalContract(*s_db, {.customer = 100, .customerName = QStringLiteral("Obras Norte")});
    TfwDataComponent *master
        = CreateCRMListMaster(QStringLiteral("TdcALContratosCab"), m_owner.get(), m_conn.get(), SessionContext());
    ASSERT_NE(dynamic_cast<TdcALContratosCab *>(master), nullptr);
    ASSERT_TRUE(master->SelectByPK(QStringLiteral("C-1")));
    const TCRMActivityList *list = FindCRMActivityList(QStringLiteral("TkvCRM013"));
    ASSERT_NE(list, nullptr);
    const TCRMNewActivity activity = CRMListNewActivity(*list, *master, QString(), QDate(2026, 3, 2));
    EXPECT_EQ(activity.cliente, 100);
    EXPECT_EQ(activity.clienteNombre, QStringLiteral("Obras Norte"));
}

// The accumulated and pending rent of a contract line; a blank contract
// gives 0; an empty delivery note is pending like none.
TEST_F(RentalStockTest, LineRentsAndProductNames)
{
    test::writeRentalContract(*s_db, {});
    test::writeRentalPeriod(
        *s_db, {.date = QStringLiteral("2026-03-31"), .amount = QStringLiteral("10"), .note = QStringLiteral("A-1")});
    test::writeRentalPeriod(
        *s_db, {.date = QStringLiteral("2026-04-30"), .amount = QStringLiteral("12"), .emptyNote = true});
    test::writeRentalPeriod(*s_db, {.date = QStringLiteral("2026-05-31"), .amount = QStringLiteral("7")});
    test::writeRentalPeriod(*s_db, {.line = 2, .amount = QStringLiteral("100")});
    TkvGetTotalAlquileresLinea total(m_owner.get(), m_conn.get());
    TkvGetAlquilerPdteLinea pending(m_owner.get(), m_conn.get());
    struct Case {
        const char *contract;
        int line;
        const char *total;
        const char *pending;
    };
    const Case cases[] = {
        {"C-1", 1, "29.00", "19.00"},
        {"C-1", 2, "100.00", "100.00"},
        {"C-1", 3, "0.00", "0.00"},
        {"", 1, "0.00", "0.00"},
        {"C-9", 1, "0.00", "0.00"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(total.Execute(1, QLatin1String(c.contract), c.line).toString(2), QLatin1String(c.total));
        EXPECT_EQ(pending.Execute(1, QLatin1String(c.contract), c.line).toString(2), QLatin1String(c.pending));
    }
    TkvGetNombreALProducto names(m_owner.get(), m_conn.get(), 1);
    EXPECT_TRUE(names.Execute(QStringLiteral("GRUA1")));
    EXPECT_EQ(names.Nombre, QStringLiteral("Grua telescopica"));
    EXPECT_FALSE(names.Execute(QStringLiteral("NADA")));
    EXPECT_EQ(names.Nombre, QString());
    EXPECT_FALSE(names.Execute(QStringLiteral("  ")));
    TkvGetNombreALProducto otherCompany(m_owner.get(), m_conn.get(), 2);
    EXPECT_FALSE(otherCompany.Execute(QStringLiteral("GRUA1")));
}

// The SQL of a day number counts as the program does.
TEST_F(RentalStockTest, DayNumbersInSqlAsInTheProgram)
{
    TfwQuery q;
    q.SetDBConnection(m_conn.get());
    const QDate days[] = {QDate(1899, 12, 30), QDate(2023, 3, 15), QDate(2026, 12, 29)};
    for (const QDate &d : days) {
        q.Close();
        q.SetSQLText(QStringLiteral("SELECT ")
            + RentalDayNumberSql(QStringLiteral("CONVERT(DATETIME, '") + d.toString(QStringLiteral("yyyy.MM.dd"))
                + QStringLiteral("', 102)"))
            + QStringLiteral(" AS N"));
        q.Open();
        EXPECT_EQ(q.FieldByName(QStringLiteral("N"))->AsFloat(), RentalDayNumber(d)) << d.toString().toStdString();
    }
}

} // namespace
} // namespace talvo::rental
