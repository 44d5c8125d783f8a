// The acceptance of a rental quote on PostgreSQL: the contract written from
// the quote with its lines and services under the rental contracts'
// counter, the quote marked accepted; a line above the available stock, or
// a quote accepted already, leaves nothing written and the counter as it
// was; the dialog's time as the contract keeps it.
#include "framework/data/fwExceptions.h"
#include "masterdata/CounterCodes.h"
#include "rental/QuoteAcceptance.h"
#include "rental/RentalRules.h"
#include "rental/dmALquilerDocumentos.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/RentalBuilders.h"
#include "tests/support/RentalLineBuilders.h"
#include "tests/support/RentalQuoteBuilders.h"

namespace talvo::rental {
namespace {

const QString kQuote = QStringLiteral("P-1");

class QuoteAcceptanceTest : public test::DataConnectionTest<QuoteAcceptanceTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("rental_quote_acceptance"));
        test::writeCompany(*s_db, {});
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        ClearCompanySettings();
        test::clearRental(*s_db);
        s_db->clearTables({QStringLiteral("Contadores")});
        test::writeRentalProduct(*s_db, {});
        test::writeRentalProduct(*s_db, {.code = QStringLiteral("MONTAJE"), .description = QStringLiteral("Montaje")});
        test::setRentalProductKind(*s_db, QStringLiteral("MONTAJE"), 2);
        // Two cranes held in A1.
        test::writeRentalMovement(*s_db, test::rentalPurchase(QStringLiteral("2")));
    }
    void TearDown() override
    {
        ClearCompanySettings();
        DataConnectionTest::TearDown();
    }
    void writeQuote(const QList<test::FxRentalLine> &lines)
    {
        test::writeRentalQuote(*s_db, {.number = kQuote, .lines = lines});
        test::completeRentalQuote(
            *s_db, kQuote, {.deliveryName = QStringLiteral("Ana Ruiz"), .deliveryNif = QStringLiteral("12345678Z")});
        test::addRentalQuoteService(*s_db, kQuote, {});
    }
    TQuoteAcceptanceValues values(const QString &hora = QStringLiteral("08:05")) const
    {
        return {.Fecha = QDate(2026, 3, 10),
            .Hora = hora,
            .EntregadoNombre = QStringLiteral("Luis Gil"),
            .EntregadoNIF = QStringLiteral("B12345674"),
            .EntregadoTelefono = QStringLiteral("600111222"),
            .FechaPrevDevol = QDate(2026, 3, 20),
            .ServidoPor = QStringLiteral("V1")};
    }
    QString accept(const TQuoteAcceptanceValues &v)
    {
        TpuAceptarPresupuestoAlquiler acceptance(m_owner.get(), *m_conn, SessionContext());
        acceptance.Open(kQuote);
        return acceptance.Accept(v);
    }
    QStringList rows(const QString &table, const QString &columns, const QString &order = QStringLiteral("Numero"))
    {
        return test::rentalRows(*s_db, table, columns, order);
    }
    QString quoteState()
    {
        return rows(QStringLiteral("ALPresupuestosCab"), QStringLiteral("Estado, NumeroContrato")).join(',');
    }
};

// The contract takes the counter's number, the quote's data and the
// dialog's; every line and service goes over with the contract's number
// (services at the contract date); the quote is accepted with that number.
TEST_F(QuoteAcceptanceTest, WritesTheContractAndAcceptsTheQuote)
{
    writeQuote(
        {{.quantity = QStringLiteral("2")}, {.product = QStringLiteral("MONTAJE"), .quantity = QStringLiteral("9")}});
    const QString contract = accept(values());

    EXPECT_FALSE(contract.isEmpty());
    EXPECT_EQ(test::counterLastNumber(*s_db, ccAlquilerContratos, 0), contract);
    EXPECT_EQ(rows(QStringLiteral("ALContratosCab"),
                  QStringLiteral("Numero, NumeroPresupuesto, Estado, CAST(Fecha AS date), Hora,"
                                 " CAST(PrimeraFechaFactura AS date), CAST(FechaPrevDevolucion AS date), VenCliente,"
                                 " VenNombre, EntregaNombre, EntregaNIF, EntregaTelefono, ServidoPor")),
        QStringList {contract
            + QStringLiteral(
                "|P-1|0|2026-03-10|805|2026-03-10|2026-03-20|100|Cliente 100|Luis Gil|B12345674|600111222|V1")});
    EXPECT_EQ(rows(QStringLiteral("ALContratosLin"), QStringLiteral("Numero, Linea, Producto, Almacen, Cantidad"),
                  QStringLiteral("Linea")),
        (QStringList {contract + QStringLiteral("|1|GRUA1|A1|2"), contract + QStringLiteral("|2|MONTAJE|A1|9")}));
    EXPECT_EQ(rows(QStringLiteral("ALContratoServicios"),
                  QStringLiteral("Numero, Linea, CAST(Fecha AS date), Codigo, Descripcion, Cantidad")),
        QStringList {contract + QStringLiteral("|10000|2026-03-10|TRANS|Transporte|1")});
    EXPECT_EQ(quoteState(), QStringLiteral("1|") + contract);
}

// A line above the available units stops the acceptance with the product
// and its description; nothing is written, the counter gives its number
// back and the quote stays open. A service product never counts units.
TEST_F(QuoteAcceptanceTest, ALineAboveTheAvailableStockWritesNothing)
{
    writeQuote(
        {{.product = QStringLiteral("MONTAJE"), .quantity = QStringLiteral("50")}, {.quantity = QStringLiteral("3")}});
    try {
        accept(values());
        FAIL() << "accepted";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), NoStockText(QStringLiteral("GRUA1"), QString()));
    }
    EXPECT_EQ(rows(QStringLiteral("ALContratosCab"), QStringLiteral("Numero")), QStringList());
    EXPECT_EQ(rows(QStringLiteral("ALContratosLin"), QStringLiteral("Numero")), QStringList());
    EXPECT_EQ(rows(QStringLiteral("ALContratoServicios"), QStringLiteral("Numero")), QStringList());
    EXPECT_EQ(quoteState(), QStringLiteral("0|"));
    EXPECT_EQ(test::counterLastNumber(*s_db, ccAlquilerContratos, 0), QString());
}

// A time of day that is not one is refused before anything is written; a
// quote accepted already (another session got there first) is refused.
TEST_F(QuoteAcceptanceTest, RefusesABadTimeAndAnAcceptedQuote)
{
    writeQuote({{}});
    EXPECT_THROW(accept(values(QStringLiteral("25:10"))), EStop);
    EXPECT_EQ(quoteState(), QStringLiteral("0|"));
    EXPECT_EQ(rows(QStringLiteral("ALContratosCab"), QStringLiteral("Numero")), QStringList());

    const QString first = accept(values());
    EXPECT_THROW(accept(values()), EStop);
    EXPECT_EQ(rows(QStringLiteral("ALContratosCab"), QStringLiteral("Numero")), QStringList {first});
    EXPECT_EQ(quoteState(), QStringLiteral("1|") + first);
}

// The dialog's "hh:nn" as the contract keeps it, and the tax id warning.
TEST(QuoteAcceptanceValuesTest, TimeAndTaxIdOfTheDialog)
{
    const struct {
        const char *text;
        int value;
    } times[] = {{"08:05", 805}, {"10:30", 1030}, {"00:00", 0}, {"23:59", 2359}, {"24:00", -1}, {"12:60", -1}, {"", -1},
        {"ab:cd", -1}};
    for (const auto &t : times)
        if (t.value < 0)
            EXPECT_THROW(RentalTimeOfText(QLatin1String(t.text)), EStop) << t.text;
        else
            EXPECT_EQ(RentalTimeOfText(QLatin1String(t.text)), t.value) << t.text;
    EXPECT_EQ(AcceptanceTaxIdWarning(QStringLiteral("12345678Z")), QString());
    EXPECT_EQ(AcceptanceTaxIdWarning(QStringLiteral("  ")), QString());
    EXPECT_EQ(AcceptanceTaxIdWarning(QStringLiteral("12345678A")), QStringLiteral("NIF no reconocido"));
}

} // namespace
} // namespace talvo::rental
