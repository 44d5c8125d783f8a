// A prospect becomes a customer on PostgreSQL: what moves to the new code,
// what keeps the old one, and that a refusal, a cancel or a failing step
// leaves every row as it was.
#include <gtest/gtest.h>

#include "accounting/kvAsiento.h"
#include "customers/CustomerCard.h"
#include "customers/ProspectConversion.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/dmClientes.h"
#include "platform/core/MessageError.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CRMBuilders.h"
#include "tests/support/CustomerBankBuilders.h"
#include "tests/support/CustomerCardBuilders.h"
#include "tests/support/CustomerChildBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/SalesBuilders.h"

namespace talvo::customers {
namespace {

// Runs ConvertToCustomer on a real database and compares the rows before and after. writeProspect
// fills the tables, card opens the customer card on that prospect, and the scripted messages
// supply the new code and the answer for each quote. The rows have to be written before card is
// called, because card selects the prospect as its last step. The results are read back as text,
// either table by table or as one snapshot that must be unchanged after a stop.
constexpr int kProspect = -3;

// The database is opened once for the suite, so SetUp has to bring the tables back to a known
// state for each test: one company, no customers, no child rows or documents, and a counter.
class ProspectConversionTest : public test::DataConnectionTest<ProspectConversionTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("customers_conversion")); }
    void SetUp() override
    {
        test::DataConnectionTest<ProspectConversionTest>::SetUp();
        // Fixes the date that customerToday gives, so results do not depend on the clock. TearDown
        // passes an empty function for the same entry, so the fixed date does not outlast the
        // test.
        MasterDataServices::Replace(
            &TMasterDataServices::customerToday, [] { return QDate(2024, 6, 10); }, "customerToday");
        test::writeCompany(*s_db, test::FxMasterCompany());
        test::deleteCustomers(*s_db);
        // The tests reuse the code -3, so rows left by an earlier one would count as this
        // prospect's. Leftover quotes, for example, would bring up questions that the bare
        // prospect test expects not to see. Contadores is emptied here before its row is written
        // again below.
        s_db->clearTables({QStringLiteral("ClientesDirEnvio"), QStringLiteral("ClientesContactos"),
            QStringLiteral("DocumentosVentasCab"), QStringLiteral("DocumentosVentasLin"),
            QStringLiteral("CRMActividades"), QStringLiteral("CampanyasLin"), QStringLiteral("Contadores")});
        // With 10 as the last used code, 11 is the next one. The tests answer 11 for the new code
        // and expect the counter to stand at 11 after a conversion.
        test::writeCustomerCounter(*s_db, QStringLiteral("10"));
    }
    void TearDown() override
    {
        MasterDataServices::Replace(&TMasterDataServices::customerToday, {}, "customerToday");
        test::DataConnectionTest<ProspectConversionTest>::TearDown();
    }

    // The prospect with three addresses, two contacts, two quotes, an order,
    // a campaign line and two activities; it bills itself.
    void writeProspect()
    {
        test::FxMasterCustomer prospect;
        prospect.code = kProspect;
        prospect.name = QStringLiteral("Prospecto Nuevo");
        prospect.nif = QStringLiteral("B12345674");
        prospect.fiscalAddress = QStringLiteral("Calle Mayor 1");
        test::writeCustomer(*s_db, prospect);
        // Customer 5 serves twice: it is the bill-to customer of the second quote, and its code is
        // the one already taken in the refusal cases.
        test::FxMasterCustomer other;
        other.code = 5;
        test::writeCustomer(*s_db, other);
        // Points the prospect's bill-to code at itself, the case in which FacturarA has to follow
        // the new code.
        s_db->exec(QStringLiteral("UPDATE Clientes SET FacturarA = -3 WHERE Codigo = -3"));
        for (const char *code : {"1", "2", "3"})
            test::writeShipTo(*s_db, {.customer = kProspect, .code = QString::fromLatin1(code)});
        test::writeCustomerContact(*s_db, {.customer = kProspect, .name = QStringLiteral("Ana")});
        test::writeCustomerContact(*s_db, {.customer = kProspect, .name = QStringLiteral("Luis")});
        for (const char *numero : {"P000001", "P000002"})
            test::writeSalesDocument(*s_db,
                {.kind = test::FxSalesKind::Quote, .numero = QString::fromLatin1(numero), .cliente = kProspect}, {});
        // The second quote bills another customer.
        s_db->exec(QStringLiteral("UPDATE DocumentosVentasCab SET VenNombre = 'Nombre antiguo'"));
        // P000001 still bills -3 and P000002 now bills 5. The conversion is expected to turn the
        // first into 11 and leave the second alone.
        s_db->exec(QStringLiteral("UPDATE DocumentosVentasCab SET FraCliente = 5 WHERE Numero = 'P000002'"));
        // Written after the VenNombre update, so the order's name stays blank. The row expected
        // later, O000001 with an empty name, depends on this order of steps.
        test::writeSalesDocument(
            *s_db, {.kind = test::FxSalesKind::Order, .numero = QStringLiteral("O000001"), .cliente = kProspect}, {});
        s_db->exec(
            QStringLiteral("INSERT INTO CampanyasLin (Empresa, Codigo, Cliente, Nombre) VALUES (1, 1, -3, 'x')"));
        // The failing case needs at least one activity of the prospect, since its trigger fires
        // per updated row.
        for (int hour : {900, 1000})
            test::writeCRMActivity(*s_db, {.horaInicio = hour, .cliente = kProspect});
    }

    // Gives the prospect's card as the application would hold it, with a new dataset at each call.
    // The card receives m_owner as its owner, so the tests do not delete it.
    TCustomerCard *card()
    {
        auto *customers = create<TdcClientes>(QStringLiteral("Clientes"));
        customers->SetProspectMode(true);
        TCustomerCardContext context;
        context.company = 1;
        context.formaPagoContado = QStringLiteral("CONTADO");
        context.ask = WindowAsk();
        auto *c = new TCustomerCard(m_owner.get(), customers, context);
        c->Attach();
        // Records the code of each account handed over instead of passing it on, so a test can
        // check how often and for whom the step ran.
        c->AccountSync = [this](const TAsientoCuenta &item) { synced << item.GestionCodigo; };
        // Comes last, so that prospect mode, the attached card and the AccountSync hook are in
        // place when the row is loaded.
        customers->SelectByPKInCompany(1, kProspect);
        return c;
    }

    // Each row becomes one string with its columns joined by a bar. An empty column leaves nothing
    // between the bars, so customer 5 without account and NIF ends in two bars.
    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    // Every row the conversion may touch, as text.
    QStringList snapshot()
    {
        // The queries are sorted where a table holds several rows, because PostgreSQL promises no
        // order without it and two equal states could otherwise compare as different. CampanyasLin
        // has a single row here.
        QStringList all;
        all << rows(QStringLiteral("SELECT UltimoUsado FROM Contadores"));
        all << rows(QStringLiteral("SELECT Codigo, Nombre, FacturarA, CuentaContable FROM Clientes ORDER BY Codigo"));
        all << rows(QStringLiteral("SELECT Cliente, Codigo FROM ClientesDirEnvio ORDER BY 1, 2"));
        all << rows(QStringLiteral("SELECT Cliente, Nombre FROM ClientesContactos ORDER BY 1, 2"));
        all << rows(QStringLiteral(
            "SELECT Numero, TipoDoc, VenCliente, FraCliente, VenNombre FROM DocumentosVentasCab ORDER BY 1"));
        all << rows(QStringLiteral("SELECT Numero, Cliente FROM CRMActividades ORDER BY 1"));
        all << rows(QStringLiteral("SELECT Cliente FROM CampanyasLin"));
        return all;
    }

    // Hands out its answers in the order they were queued and records the boxes shown. The request
    // for the new code uses up an answer but does not appear in the recorded list, so messages[0]
    // is already the first quote's question.
    TfwScriptedMessages messages;
    QList<int> synced;
};

TEST_F(ProspectConversionTest, EverythingOfTheProspectMovesButOrdersAndCampaigns)
{
    writeProspect();
    TCustomerCard *c = card();
    // The order must match the questions: the code first, then Yes for P000001 and No for P000002.
    messages.answer({TfwScriptedMessages::text(QStringLiteral("11")), TfwScriptedMessages::result(mrYes),
        TfwScriptedMessages::result(mrNo)});

    EXPECT_EQ(ConvertToCustomer(*c, {}, WindowAskText()), 11);

    // An assertion that stops the test, because the next checks index the first two messages.
    ASSERT_GE(messages.messages.size(), 2);
    EXPECT_EQ(messages.messages[0].text,
        QStringLiteral("¿Desea actualizar los datos de la ficha del cliente en el Presupuesto NºP000001?"));
    EXPECT_EQ(messages.messages[1].text,
        QStringLiteral("¿Desea actualizar los datos de la ficha del cliente en el Presupuesto NºP000002?"));
    // Zero left over shows that the code and both quote questions were really asked.
    EXPECT_EQ(messages.pendingAnswers(), 0);
    EXPECT_EQ(c->Customers()->Codigo->AsInteger(), 11);
    EXPECT_EQ(test::customerCounterLastUsed(*s_db), QStringLiteral("11"));
    EXPECT_EQ(synced, QList<int> {11});
    // Row -3 is gone and 11 stands in its place with the same name and NIF. FacturarA went from -3
    // to 11 with it, and the new customer has an account while customer 5, untouched, has none.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Nombre, FacturarA, CuentaContable, NIF FROM Clientes ORDER BY 1")),
        (QStringList {
            QStringLiteral("5|Cliente de Pruebas|5||"), QStringLiteral("11|Prospecto Nuevo|11|43000011|B12345674")}));
    EXPECT_EQ(
        rows(QStringLiteral("SELECT DISTINCT Cliente FROM ClientesDirEnvio")), QStringList {QStringLiteral("11")});
    EXPECT_EQ(test::customerShipToCodes(*s_db, 1, 11),
        (QStringList {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Cliente, Nombre FROM ClientesContactos ORDER BY 2")),
        (QStringList {QStringLiteral("11|Ana"), QStringLiteral("11|Luis")}));
    // Only the quote answered Yes takes the customer's data again.
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT Numero, VenCliente, FraCliente, VenNombre, VenDirec1 FROM DocumentosVentasCab ORDER BY 1")),
        (QStringList {QStringLiteral("O000001|-3|-3||"), QStringLiteral("P000001|11|11|Prospecto Nuevo|Calle Mayor 1"),
            QStringLiteral("P000002|11|5|Nombre antiguo|")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Cliente FROM CRMActividades")),
        (QStringList {QStringLiteral("11"), QStringLiteral("11")}));
    // The campaign line keeps -3 although no customer has that code any more.
    EXPECT_EQ(rows(QStringLiteral("SELECT Cliente FROM CampanyasLin")), QStringList {QStringLiteral("-3")});

    // The card now shows a customer: a second conversion stops at once.
    try {
        // No scripted answer is left by now, so the stop has to come before the code is asked for.
        ConvertToCustomer(*c, {}, WindowAskText());
        ADD_FAILURE() << "converted twice";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Esta ficha ya es un cliente"));
    }
    // Still 11 and not 12: the refused second call used no code.
    EXPECT_EQ(test::customerCounterLastUsed(*s_db), QStringLiteral("11"));
}

// A taken code, a cancel, a text that is no number and a step refused by the
// database each leave the counter, the prospect and its rows as they were.
TEST_F(ProspectConversionTest, RefusalsAndFailuresLeaveEveryRowAsItWas)
{
    writeProspect();
    // Taken once, before the loop. Since each case must restore exactly this state, the next case
    // can start from the same rows without writing them again.
    const QStringList before = snapshot();
    // The first three cases stop at the code itself: 5 belongs to another customer, the box is
    // cancelled, or 11a does not read as an integer. The last gives a valid code and fails later,
    // while the activities are being moved, when other changes may already have been made.
    const struct {
        const char *name;
        TfwScriptedMessages::Answer code;
        bool failingActivities;
        const char *error; // empty: a silent stop
    } cases[] = {
        {"taken", TfwScriptedMessages::text(QStringLiteral("5")), false, "Ya existe un cliente con el código: 5"},
        {"cancel", TfwScriptedMessages::cancel(), false, ""},
        {"not a number", TfwScriptedMessages::text(QStringLiteral("11a")), false, "'11a' no es un valor entero válido"},
        {"activities fail", TfwScriptedMessages::text(QStringLiteral("11")), true, "actividad bloqueada"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        // The trigger makes PostgreSQL itself refuse the update of an activity. It fires only on
        // updates, so it leaves the rows already inserted alone.
        if (k.failingActivities)
            s_db->exec(QStringLiteral(
                "CREATE FUNCTION test_block_activity() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION "
                "'actividad bloqueada'; END $$;"
                "CREATE TRIGGER test_block_activity BEFORE UPDATE ON CRMActividades FOR EACH ROW EXECUTE FUNCTION "
                "test_block_activity()"));
        TCustomerCard *c = card();
        TfwScriptedMessages boxes;
        // The two Yes answers are for the two quotes. Cases that stop at the code leave them
        // unused, so the boxes belong to one pass of the loop and leftovers cannot reach the next
        // case.
        boxes.answer({k.code, TfwScriptedMessages::result(mrYes), TfwScriptedMessages::result(mrYes)});
        // Stays in place if the conversion ends without an exception. It is neither empty nor one
        // of the expected texts, so such a case fails either way.
        QString error = QStringLiteral("<none>");
        // EAbort is the silent stop and gives an empty text, which the cancel case expects. The
        // other exceptions keep their message for the comparison.
        try {
            ConvertToCustomer(*c, {}, WindowAskText());
        } catch (const EAbort &) {
            error.clear();
        } catch (const MessageError &e) {
            error = e.message();
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
        // Dropped before the checks, because the database is shared by the suite and a trigger
        // left behind would block activity updates in other tests.
        if (k.failingActivities)
            s_db->exec(QStringLiteral("DROP TRIGGER test_block_activity ON CRMActividades;"
                                      "DROP FUNCTION test_block_activity()"));
        // Looks for the text within the message, since a database error can carry more around the
        // words raised by the trigger.
        if (*k.error)
            EXPECT_TRUE(error.contains(QString::fromUtf8(k.error))) << error.toStdString();
        else
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(snapshot(), before);
        // The card is back on the prospect.
        EXPECT_EQ(c->Customers()->Codigo->AsInteger(), kProspect);
        // Browse shows that no edit or insert was left open on the card's dataset.
        EXPECT_EQ(c->Customers()->State(), dataset::DataSetState::Browse);
    }
}

// Without child rows, quotes or activities only the code is asked for.
TEST_F(ProspectConversionTest, BareProspectAsksOnlyTheCode)
{
    test::FxMasterCustomer prospect;
    prospect.code = kProspect;
    prospect.nif = QStringLiteral("B12345674");
    test::writeCustomer(*s_db, prospect);
    // The opposite of the self-billing prospect: this bill-to code differs from the prospect's
    // own, so it must survive the change from -3 to 11.
    s_db->exec(QStringLiteral("UPDATE Clientes SET FacturarA = 5 WHERE Codigo = -3"));
    TCustomerCard *c = card();
    // One answer only, so any further question would find none waiting.
    messages.answer(TfwScriptedMessages::text(QStringLiteral("11")));
    EXPECT_EQ(ConvertToCustomer(*c, {}, WindowAskText()), 11);
    EXPECT_TRUE(messages.messages.isEmpty());
    // The prospect's row must not remain beside the new customer's.
    EXPECT_FALSE(test::customerExists(*s_db, kProspect));
    EXPECT_TRUE(test::customerExists(*s_db, 11));
    // A bill-to customer that is no prospect stays.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT FacturarA FROM Clientes WHERE Codigo = 11")), QStringList {QStringLiteral("5")});
}

} // namespace
} // namespace talvo::customers
