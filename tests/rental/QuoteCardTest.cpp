// The rental quote as a document on PostgreSQL: numbered by the rental
// quotes' counter in its series at its first post (no series refused), the
// customer's data copied into it, and an accepted quote neither edited nor
// deleted nor given lines, while typing a number still moves the card.
#include "framework/data/fwExceptions.h"
#include "masterdata/CounterCodes.h"
#include "platform/dataset/core/DataSet.h"
#include "rental/QuoteCard.h"
#include "rental/dmALquilerDocumentos.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/RentalBuilders.h"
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
                 QStringLiteral("AlmacenCentral=CEN")}});
        test::writeRentalPaymentMethod(*s_db, QStringLiteral("CONTADO"), 0);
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
