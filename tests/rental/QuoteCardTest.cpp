// The rental quote as a document on PostgreSQL: numbered by the rental
// quotes' counter in its series at its first post (no series refused), the
// customer's data copied into it, and an accepted quote neither edited nor
// deleted nor given lines, while typing a number still moves the card.
#include "framework/data/fwExceptions.h"
#include "masterdata/CounterCodes.h"
#include "platform/dataset/core/DataSet.h"
#include "rental/QuoteAcceptance.h"
#include "rental/QuoteCard.h"
#include "rental/ContractLineRules.h"
#include "rental/dmALquilerDocumentos.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/RentalBuilders.h"
#include "tests/support/RentalContractBuilders.h"
#include "tests/support/RentalLineBuilders.h"
#include "tests/support/RentalQuoteBuilders.h"
#include "tests/support/WorkOrderCardBuilders.h"

namespace talvo::rental {
namespace {

class QuoteCardTest : public test::DataConnectionTest<QuoteCardTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("rental_quote_card"));
        test::writeCompany(*s_db,
            {.parameters = {QStringLiteral("GrupoContableNego=GEN"), QStringLiteral("GrupoContableNegoAlquiler=ALQ"),
                 QStringLiteral("AlmacenCentral=CEN"), QStringLiteral("GrupoContableProd=GEN")}});
        test::writeRentalPaymentMethod(*s_db, QStringLiteral("CONTADO"), 0, 1);
        test::writeWorkshopCentre(*s_db, QStringLiteral("C1"), QStringLiteral("A1"));
        test::writeCustomer(*s_db,
            {.code = 7,
                .name = QStringLiteral("Obras Norte"),
                .nif = QStringLiteral("B12345674"),
                .fiscalAddress = QStringLiteral("Calle Mayor 1")});
        test::setCustomerInvoiceKind(*s_db, 7, 0);
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        ClearCompanySettings();
        ReloadCompanySettings(m_conn.get());
        test::clearRental(*s_db);
        s_db->clearTables({QStringLiteral("Contadores")});
        m_document = new TRentalQuoteDocument(
            m_owner.get(), *m_conn, SessionContext(), {.CentroUsuario = QStringLiteral("C1")});
        m_document->ShowMessageBar = [this](const QString &text) { m_bar << text; };
    }
    void TearDown() override
    {
        ClearCompanySettings();
        DataConnectionTest::TearDown();
    }
    // A new quote of customer 7 in `series`, posted.
    void postNewQuote(int series)
    {
        m_document->NewDocument();
        m_document->Cab->VenCliente->setAsInteger(7);
        m_document->Cab->Serie->setAsInteger(series);
        m_document->Cab->Post();
    }

    TRentalQuoteDocument *m_document = nullptr;
    QStringList m_bar;
};

TEST_F(QuoteCardTest, NumbersByTheQuoteCounterInItsSeries)
{
    postNewQuote(1);
    const QString first = m_document->Cab->Numero->AsString();
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(test::counterLastNumber(*s_db, ccAlquilerPresupuestos, 1), first);
    postNewQuote(1);
    EXPECT_NE(m_document->Cab->Numero->AsString(), first);
    EXPECT_EQ(test::counterLastNumber(*s_db, ccAlquilerPresupuestos, 1), m_document->Cab->Numero->AsString());
    EXPECT_EQ(test::rentalRows(*s_db, QStringLiteral("ALPresupuestosCab"), QStringLiteral("Serie, VenCliente, Estado"),
                  QStringLiteral("Numero")),
        (QStringList {QStringLiteral("1|7|0"), QStringLiteral("1|7|0")}));

    // Without a series nothing is written and no number is taken.
    try {
        postNewQuote(0);
        FAIL() << "posted";
    } catch (const EStop &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("No puede quedarse sin rellenar.")))
            << e.message().toStdString();
    }
    EXPECT_EQ(test::counterLastNumber(*s_db, ccAlquilerPresupuestos, 0), QString());
    EXPECT_EQ(
        test::rentalRows(*s_db, QStringLiteral("ALPresupuestosCab"), QStringLiteral("Numero"), QStringLiteral("Numero"))
            .size(),
        2);
}

// The customer's name, address and tax id, and as delivery data the same
// when the quote had none; the ship-to address from the fiscal one.
TEST_F(QuoteCardTest, CopiesTheCustomer)
{
    postNewQuote(1);
    EXPECT_EQ(test::rentalRows(*s_db, QStringLiteral("ALPresupuestosCab"),
                  QStringLiteral(
                      "VenNombre, VenDirec1, NIF, FraCliente, EnvNombre, EnvDirec1, GrupoContable, Centro, Almacen"),
                  QStringLiteral("Numero")),
        QStringList {QStringLiteral("Obras Norte|Calle Mayor 1|B12345674|7|Obras Norte|Calle Mayor 1|ALQ|C1|A1")});
}

// A product line typed on a new quote brings its two accessories (the
// product with its own tariff, the text as a description) with their
// quantities multiplied, without asking. Accepting the quote while the
// accessory product lacks a unit writes nothing and leaves it open; with
// the unit there it becomes a contract with the three lines.
TEST_F(QuoteCardTest, AccessoriesExpandAndTheAcceptanceTakesAllOrNothing)
{
    test::writeRentalVatType(*s_db, QStringLiteral("G"), QStringLiteral("21"));
    test::writeRentalTariff(*s_db, {});
    test::writeRentalProduct(*s_db, {});
    test::writeRentalProduct(*s_db, {.code = QStringLiteral("CESTA"), .description = QStringLiteral("Cesta")});
    test::clearRentalAccessories(*s_db);
    test::writeRentalAccessory(*s_db, QStringLiteral("GRUA1"), 1, QStringLiteral("CESTA"));
    test::writeRentalAccessory(*s_db, QStringLiteral("GRUA1"), 0, QStringLiteral("ARNES"), QStringLiteral("2"));
    test::stockRentalProductTo(*s_db, QStringLiteral("GRUA1"), QStringLiteral("A1"), 2);
    test::stockRentalProductTo(*s_db, QStringLiteral("CESTA"), QStringLiteral("A1"), 1);
    QStringList asked;
    m_document->Ask = [&asked](const TfwRuleNote &note) {
        asked << note.Text;
        return 1;
    };
    postNewQuote(1);
    const QString quote = m_document->Cab->Numero->AsString();
    m_document->ReadLines();
    m_document->Lin->Append();
    m_document->Lin->Producto->setAsString(QStringLiteral("GRUA1"));
    m_document->Lin->Cantidad->setAsCurrency(Currency::fromInt(2));
    m_document->Lin->Post();
    EXPECT_EQ(asked, QStringList()) << asked.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(test::rentalRows(*s_db, QStringLiteral("ALPresupuestosLin"),
                  QStringLiteral("Linea, Producto, Descripcion, Cantidad, CantAFacturar, Tarifa, Precio"),
                  QStringLiteral("Linea")),
        (QStringList {QStringLiteral("10000|GRUA1|Grua telescopica|2|2|T1|12"), QStringLiteral("20000||ARNES|4|4||0"),
            QStringLiteral("30000|CESTA|Cesta|2|2|T1|12")}));

    TpuAceptarPresupuestoAlquiler acceptance(m_owner.get(), *m_conn, SessionContext());
    acceptance.Open(quote);
    const TQuoteAcceptanceValues values = acceptance.InitialValues(QDate(2026, 3, 10), QTime(8, 5));
    try {
        acceptance.Accept(values);
        FAIL() << "accepted";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), NoStockText(QStringLiteral("CESTA"), QStringLiteral("Cesta")));
    }
    EXPECT_EQ(
        test::rentalRows(*s_db, QStringLiteral("ALContratosLin"), QStringLiteral("Linea"), QStringLiteral("Linea")),
        QStringList());
    EXPECT_EQ(test::rentalRows(
                  *s_db, QStringLiteral("ALPresupuestosCab"), QStringLiteral("Estado"), QStringLiteral("Numero")),
        QStringList {QStringLiteral("0")});

    test::stockRentalProductTo(*s_db, QStringLiteral("CESTA"), QStringLiteral("A1"), 2);
    const QString contract = acceptance.Accept(values);
    EXPECT_EQ(test::rentalContractLines(*s_db, contract).size(), 3);
    EXPECT_EQ(test::rentalRows(*s_db, QStringLiteral("ALPresupuestosCab"), QStringLiteral("Estado, NumeroContrato"),
                  QStringLiteral("Numero")),
        QStringList {QStringLiteral("1|") + contract});
}

// Editing, deleting and adding lines to an accepted quote are refused in
// the message bar and stopped silently; typing a number is not refused.
TEST_F(QuoteCardTest, AnAcceptedQuoteIsProtected)
{
    test::writeRentalQuote(*s_db, {.number = QStringLiteral("P-9"), .state = 1});
    m_document->OpenDocument({QStringLiteral("P-9")});
    ASSERT_TRUE(m_document->Accepted());
    EXPECT_THROW(m_document->Cab->Edit(), EAbort);
    EXPECT_THROW(m_document->Cab->Delete(), EAbort);
    EXPECT_EQ(m_bar, (QStringList {kAcceptedQuoteText, kAcceptedQuoteText}));
    EXPECT_EQ(m_document->Cab->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(
        test::rentalRows(*s_db, QStringLiteral("ALPresupuestosLin"), QStringLiteral("Linea"), QStringLiteral("Linea")),
        QStringList {QStringLiteral("1")});

    m_document->ReadLines();
    EXPECT_ANY_THROW({
        m_document->Lin->Append();
        m_document->Lin->Descripcion->setAsString(QStringLiteral("Nada"));
        m_document->Lin->Post();
    });
    if (m_document->Lin->IsEditing())
        m_document->Lin->Cancel();
    EXPECT_EQ(
        test::rentalRows(*s_db, QStringLiteral("ALPresupuestosLin"), QStringLiteral("Linea"), QStringLiteral("Linea")),
        QStringList {QStringLiteral("1")});

    m_document->EditingNumber = [] { return true; };
    m_document->Cab->Edit();
    EXPECT_EQ(m_document->Cab->State(), dataset::DataSetState::Edit);
    m_document->Cab->Cancel();
}

} // namespace
} // namespace talvo::rental
