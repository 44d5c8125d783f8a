// The rental contract without its windows, on PostgreSQL: the units a
// contract's lines take out and bring back in the rental ledger, the card
// controller's defaults, numbering, refusals and copies from the customer,
// the finish in one transaction with its rent-again contract, and the change
// of conditions.
#include <QDate>
#include <QRegularExpression>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwPermissions.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/DataSet.h"
#include "rental/ContractCard.h"
#include "rental/ContractReturn.h"
#include "rental/RentalQueries.h"
#include "rental/RentalRules.h"
#include "rental/dmALquiler.h"
#include "rental/dmALquilerDocumentos.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CustomerCardBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/RentalBuilders.h"
#include "tests/support/RentalContractBuilders.h"
#include "tests/support/RentalLineBuilders.h"
#include "tests/support/SessionsAtOnce.h"
#include "tests/support/WorkOrderCardBuilders.h"

#include <gtest/gtest.h>

namespace talvo::rental {
namespace {

// The environment controller() uses unless a test passes its own. Tests that need another centre,
// right or cash customer take this value and change single fields, so a changed default here
// shifts the expectations of every test that passes none.
TRentalContractEnvironment environment()
{
    return {.Company = 1,
        .User = SessionContext().User,
        .CentroUsuario = QStringLiteral("C1"),
        .AlmacenCentral = QStringLiteral("A0"),
        .GrupoContableAlquiler = QStringLiteral("ALQ"),
        .AvisaLimiteCredito = false};
}

// Answers every question with `answer` and keeps the texts put.
struct ScriptedAsk {
    // Texts of all notes are kept, questions or not, in the order they were put, so a test can
    // check both what was asked and that nothing was.
    QStringList texts;
    // Used for question notes alone; any other kind is answered 1. In the table of refusals 1 lets
    // an edit go on and 0 stops it.
    int answer = 1;
    TfwAsk ask()
    {
        // The function holds a pointer to this object and reads `answer` when a note arrives, so a
        // test may change the answer after the controller was built. The ScriptedAsk must outlive
        // the returned function.
        return [this](const TfwRuleNote &note) {
            texts << note.Text;
            return note.Kind == TfwRuleKind::Question ? answer : 1;
        };
    }
};

// What the card's window does, without one.
class HostDouble final : public IRentalContractCardHost {
public:
    QStringList messages;
    // What CaptureExitMeters reports back; true stands for meters that were captured.
    bool meters = true;
    bool prepared = true;
    // Contract numbers in the order PrintContract received them; `prepared` is the answer it
    // gives.
    QStringList printed;
    void ShowMessageBar(const QString &text) override { messages << text; }
    // No field counts as active, so code that asks for the focused field gets the same answer for
    // each one.
    bool IsActiveField(const dataset::Field *) const override { return false; }
    void FocusField(dataset::Field *) override { }
    void SavePendingEdits() override { }
    // The postal-code finder's choice; none when its code is empty.
    TRentalPostalChoice postal;
    // Codes the finder was asked for. An empty list shows that a code was resolved without the
    // finder.
    QStringList postalAsked;
    bool ChoosePostalCode(const QString &code, TRentalPostalChoice &choice) override
    {
        // The code is noted before the answer is worked out, so a finder closed without a choice
        // is recorded too. `choice` is overwritten in either case; the return value alone tells
        // whether it holds a town.
        postalAsked << code;
        choice = postal;
        return !postal.Codigo.isEmpty();
    }
    bool CaptureExitMeters(const QString &, int) override { return meters; }
    bool PrintContract(const QString &numero) override
    {
        printed << numero;
        return prepared;
    }
    void RunFinish(const QString &, const QString &, bool) override { }
    void PrintReturnReport(const QString &) override { }
    void OpenContract(const QString &) override { }
};

class RentalContractTest : public test::DataConnectionTest<RentalContractTest> {
protected:
    // One database for the whole suite; SetUp brings its rental rows back to a known state before
    // each test.
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("rental_contracts")); }
    // The base SetUp runs first because the rows below are written after it. The numbers in this
    // fixture are the ground of the later expectations: five units of GRUA1 in warehouse A1,
    // centre C1 with that warehouse, and customer 100 billed to itself without discount.
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        setFormatSettings(FormatSettings::spanish());
        test::clearRental(*s_db);
        s_db->exec(QStringLiteral("DELETE FROM Contadores WHERE Codigo = 40"));
        // With an empty last number the series starts from its own beginning: forty contracts
        // saved from here leave the counter at A000040.
        test::writeContractCounter(*s_db, 1, QString());
        test::writeRentalProduct(*s_db, {.code = QStringLiteral("GRUA1")});
        test::writeRentalProduct(*s_db, {.code = QStringLiteral("SERV1"), .description = QStringLiteral("Montaje")});
        // Kind 2 turns SERV1 into a service. GRUA1 keeps the builder's kind and is the product
        // whose units the ledger follows.
        test::setRentalProductKind(*s_db, QStringLiteral("SERV1"), 2);
        // Five units bought before any contract date used here, so the free units are 5 less those
        // rented, as in "2/3".
        test::writeRentalMovement(*s_db, test::rentalPurchase(QStringLiteral("5"), QStringLiteral("2026-01-02")));
        test::writeRentalPaymentMethod(*s_db, QStringLiteral("CONTADO"), 0);
        test::writeRentalPaymentMethod(*s_db, QStringLiteral("GIRO"), 1);
        test::writeCustomer(*s_db, {.code = 100, .name = QStringLiteral("Gruas Norte")});
        // The customer is its own billing customer with discount 0; the test of the customer
        // copies gives customer 200 other terms through the same call.
        test::setCustomerContractTerms(*s_db, 100, 100, QStringLiteral("0"), 0);
        test::writeWorkshopCentre(*s_db, QStringLiteral("C1"), QStringLiteral("A1"));
    }

    // Builds a controller under m_owner, so tests keep a plain reference and delete nothing.
    // Several may exist in one test, all on the session of m_conn, which is how the table-driven
    // tests get a fresh controller per case.
    TpcContratoAlquiler *controller(const TRentalContractEnvironment &env = environment())
    {
        auto *c = new TpcContratoAlquiler(m_owner.get(), m_conn.get(), env);
        c->Ask = m_ask.ask();
        // Accepts whatever rule notes the header's save raises, since no window is there to settle
        // them.
        c->Document()->Resolver = [](const TfwRuleNotes &) { return true; };
        return c;
    }

    // A new contract of customer 100 on `date`, saved; its number.
    QString newContract(TpcContratoAlquiler &c, const QDate &date = QDate(2026, 5, 2))
    {
        c.NewContract();
        // A fixed date in place of the default, because the ledger texts are compared with literal
        // dates. The number can be read after Post and not before: the first save assigns it.
        c.Header()->Fecha->setAsDateTime(date.startOfDay());
        c.Header()->VenCliente->setAsInteger(100);
        c.Header()->Post();
        return c.Numero();
    }

    // Adds and saves one line in warehouse A1, where SetUp placed the purchase. The line number is
    // not set here; the ledger texts show lines numbered 1, 2 in the order they were added. The
    // billed quantity is set equal to the rented one.
    void addLine(TpcContratoAlquiler &c, const QString &product, const QString &quantity)
    {
        TdcALContratosLin &l = *c.Lines();
        l.Append();
        l.Producto->setAsString(product);
        l.Almacen->setAsString(QStringLiteral("A1"));
        l.GrupoContable->setAsString(QStringLiteral("ALQ"));
        l.Cantidad->setAsString(quantity);
        l.CantAFacturar->setAsString(quantity);
        l.Precio->setAsString(QStringLiteral("10"));
        l.Post();
    }

    // Rented and free units of GRUA1 in A1 as "rented/free". With 2 of the 5 units out it gives
    // "2/3". It reads the ledger through m_conn, so it shows what the controller has written on
    // the same session.
    QString stock()
    {
        TALGetStock s(nullptr, m_conn.get());
        s.Execute(1, QStringLiteral("GRUA1"), QStringLiteral("A1"));
        return s.Alquilado.toString(0) + QLatin1Char('/') + s.Disponible().toString(0);
    }

    // Shared by the controllers and finishes of a test, which refer to this member through ask().
    // Clear its texts between cases.
    ScriptedAsk m_ask;
};

TEST_F(RentalContractTest, LinesMoveTheirUnitsOutAndTheReturnBringsThemBack)
{
    TpcContratoAlquiler &c = *controller();
    const QString numero = newContract(c);
    // A header alone takes nothing out; the lines write the movements.
    EXPECT_EQ(test::contractMovements(*s_db, numero), QStringList());
    addLine(c, QStringLiteral("GRUA1"), QStringLiteral("2"));
    // A service product moves no unit.
    addLine(c, QStringLiteral("SERV1"), QStringLiteral("1"));
    EXPECT_EQ(test::contractMovements(*s_db, numero), QStringList {QStringLiteral("1|1|A1|2.00|2026-05-02")});
    EXPECT_EQ(stock(), QStringLiteral("2/3"));

    // Changed with the line, moved with the header's date.
    c.Lines()->First();
    // First() has moved back to the crane line; after the second addLine the dataset stood on the
    // service.
    c.Lines()->Edit();
    c.Lines()->Cantidad->setAsString(QStringLiteral("3"));
    c.Lines()->Post();
    c.Header()->Edit();
    c.Header()->Fecha->setAsDateTime(QDate(2026, 5, 4).startOfDay());
    c.Header()->Post();
    // Still one entry: saving the line again rewrites its movement instead of adding a second, and
    // a new header date carries over to it without the line being touched.
    EXPECT_EQ(test::contractMovements(*s_db, numero), QStringList {QStringLiteral("1|1|A1|3.00|2026-05-04")});
    EXPECT_EQ(stock(), QStringLiteral("3/2"));

    // Removed with the line, and with the contract.
    c.Lines()->First();
    // This removes the crane line. The service line remains in the contract, so the empty ledger
    // below shows that the movement went with its own line.
    c.Lines()->Delete();
    EXPECT_EQ(test::contractMovements(*s_db, numero), QStringList());
    addLine(c, QStringLiteral("GRUA1"), QStringLiteral("1"));
    EXPECT_EQ(stock(), QStringLiteral("1/4"));
    // Deleting the header while a crane line is still out must also drop that movement, or the
    // unit would stay rented to a contract that no longer exists; hence 0/5 below.
    c.Header()->Delete();
    EXPECT_EQ(test::contractMovements(*s_db, numero), QStringList());
    EXPECT_EQ(stock(), QStringLiteral("0/5"));
}

TEST_F(RentalContractTest, NewContractDefaultsAndItsNumberAtTheFirstSave)
{
    // A last number with a prefix: the next one keeps letter and width, C0007 giving C0008.
    test::writeContractCounter(*s_db, 1, QStringLiteral("C0007"));
    {
        // Without a work centre: series 1 and the central warehouse.
        TRentalContractEnvironment env = environment();
        env.CentroUsuario.clear();
        TpcContratoAlquiler &none = *controller(env);
        none.NewContract();
        EXPECT_EQ(none.Header()->Serie->AsInteger(), 1);
        EXPECT_EQ(none.Header()->Almacen->AsString(), QStringLiteral("A0"));
        EXPECT_EQ(none.Header()->Centro->AsString(), QString());
        // Dropped unsaved. That the next contract still gets C0008 shows that opening and
        // cancelling a contract uses no number.
        none.Header()->Cancel();
    }
    TpcContratoAlquiler &c = *controller();
    c.NewContract();
    TdcALContratosCab &h = *c.Header();
    // The user's centre gives its warehouse.
    EXPECT_EQ(h.Centro->AsString(), QStringLiteral("C1"));
    EXPECT_EQ(h.Serie->AsInteger(), 1);
    EXPECT_EQ(h.Almacen->AsString(), QStringLiteral("A1"));
    EXPECT_EQ(h.GrupoContable->AsString(), QStringLiteral("ALQ"));
    // Empty until the first save, so a contract given up halfway leaves no gap in the series.
    EXPECT_EQ(h.Numero->AsString(), QString());
    EXPECT_EQ(h.PrimeraFechaFactura->AsDateTime().date(), QDate::currentDate());
    h.VenCliente->setAsInteger(100);
    h.Post();
    EXPECT_EQ(c.Numero(), QStringLiteral("C0008"));
    EXPECT_EQ(test::contractCounterLast(*s_db, 1), QStringLiteral("C0008"));

    // Without a series the save is refused on it and takes no number.
    c.NewContract();
    h.VenCliente->setAsInteger(100);
    // Zero counts as not filled in for the series, just as an empty text would.
    h.Serie->setAsInteger(0);
    try {
        h.Post();
        ADD_FAILURE() << "saved without a series";
    } catch (const std::exception &e) {
        // Compared with contains, since the message may carry more than this sentence, such as the
        // field concerned.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("No puede quedarse sin rellenar.")))
            << e.what();
    }
    // After the refused save the dataset still holds the new row; Cancel drops it before the
    // counter is read.
    h.Cancel();
    EXPECT_EQ(test::contractCounterLast(*s_db, 1), QStringLiteral("C0008"));
}

// A session of its own numbering contracts of series 1.
struct ContractSession {
    explicit ContractSession(const TfwSessionValues &values)
        : connection(values)
    {
        // Each session opens a connection of its own, so its saves run in separate transactions
        // and compete for the counter row as two users would.
        connection.Open();
        TRentalContractEnvironment env = environment();
        // The remaining values come from environment(); the user must be that of this session.
        env.User = values.CurrentUserId;
        controller = std::make_unique<TpcContratoAlquiler>(nullptr, &connection, env);
    }
    // Saves one contract and returns its number without the series letters, so that A000012
    // becomes 12 and the numbers of both sessions can be compared as integers.
    int create()
    {
        controller->NewContract();
        controller->Header()->Fecha->setAsDateTime(QDate(2026, 5, 2).startOfDay());
        controller->Header()->VenCliente->setAsInteger(100);
        controller->Header()->Post();
        QString digits = controller->Numero();
        digits.remove(QRegularExpression(QStringLiteral("^[A-Z]*")));
        return digits.toInt();
    }

    // Declared before the controller, so it is destroyed after it; the controller holds a pointer
    // to this connection.
    TfwConnection connection;
    std::unique_ptr<TpcContratoAlquiler> controller;
};

// Numbers are drawn from one counter by two threads. The settings are asked for once on the main
// session first, and the rights are changed before the threads start and put back after they end,
// because they are shared by the whole process.
TEST_F(RentalContractTest, TwoSessionsNumberingAtOnceGetDistinctNumbersWithoutGaps)
{
    (void)CompanySettings(*m_conn, SessionContext());
    // An administrator: the sessions' threads read no window catalogue.
    const TfwUserRights rights = CurrentUserRights();
    CurrentUserRights().groupName = QStringLiteral("ADMIN");
    // Two sessions of twenty contracts each: forty saves and forty different numbers.
    test::expectNumbersOnceFromSessionsAtOnce<ContractSession>(2, 20);
    CurrentUserRights() = rights;
    // Forty saves ending exactly at 40 leave no room for a skipped number; the helper above checks
    // that none was given twice.
    EXPECT_EQ(test::contractCounterLast(*s_db, 1), QStringLiteral("A000040"));
}

TEST_F(RentalContractTest, CurrentAndFinishedContractsRefuseChanges)
{
    // The cases follow the order of the refusals: a finished contract is refused even with the
    // right and a yes, a current one first needs the right and then a yes. Deleting asks nothing.
    // A contract still in edition, state 0, can be deleted without the right.
    const struct Case {
        int estado;
        bool deleting;
        // Becomes AccesoAreasRestingidas in the environment.
        bool right;
        int answer;
        const char *message; // the message bar; empty: none
        const char *question; // empty: none asked
        bool allowed;
    } cases[] = {
        {0, true, false, 0, "", "", true},
        {1, true, true, 1, "No es posible Borrar una Contrato Vigente o Finalizado.", "", false},
        {2, true, true, 1, "No es posible Borrar una Contrato Vigente o Finalizado.", "", false},
        {2, false, true, 1, "No es posible Modificar una Contrato Finalizado", "", false},
        {1, false, false, 1, "No tiene permisos para Modificar una Contrato Vigente o Finalizado.", "", false},
        {1, false, true, 1, "", "Este Contrato esta Vigente. ¿Confirma que lo desea Modificar?", true},
        {1, false, true, 0, "", "Este Contrato esta Vigente. ¿Confirma que lo desea Modificar?", false},
    };
    QString numero;
    {
        TpcContratoAlquiler &first = *controller();
        numero = newContract(first);
    }
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.estado << " " << k.deleting << " " << k.right << " " << k.answer);
        // Written straight to the table, past the controller's own checks, so every case starts
        // from its state whatever the one before it did. The controller is made afterwards and
        // reads the contract in that state.
        test::setRentalContractState(*s_db, numero, k.estado);
        TRentalContractEnvironment env = environment();
        env.AccesoAreasRestingidas = k.right;
        TpcContratoAlquiler &c = *controller(env);
        HostDouble host;
        c.Card = &host;
        m_ask.texts.clear();
        m_ask.answer = k.answer;
        c.SelectContract(numero);
        bool allowed = true;
        try {
            // For deletions the check is called by itself: a real delete would remove the contract
            // that the next cases need. Edits go through the header, which shows that the same
            // check is attached to it.
            if (k.deleting)
                c.CheckChangeAllowed(true);
            else
                c.Header()->Edit();
        } catch (const EAbort &) {
            // EAbort carries the refusal itself; the reason has already gone to the message bar or
            // was the user's own no.
            allowed = false;
        }
        EXPECT_EQ(allowed, k.allowed);
        // value(0) of an empty list is an empty text, so "" in the table means that nothing was
        // shown; the question below is compared the same way.
        EXPECT_EQ(host.messages.value(0), QString::fromUtf8(k.message));
        EXPECT_EQ(m_ask.texts.value(0), QString::fromUtf8(k.question));
        // An allowed edit leaves the row in edition; it is cancelled so that no change reaches the
        // next case.
        if (c.Header()->State() != dataset::DataSetState::Browse)
            c.Header()->Cancel();
    }
}

TEST_F(RentalContractTest, CustomerCopiesTakeTheLatestContractsDeliveryData)
{
    test::writeCustomer(*s_db, {.code = 200, .name = QStringLiteral("Obras Sur"), .nif = QStringLiteral("B00000000")});
    test::writeCustomer(*s_db, {.code = 300, .name = QStringLiteral("Contado")});
    // Customer 200 is billed to customer 100 and has a discount of 7.
    test::setCustomerContractTerms(*s_db, 200, 100, QStringLiteral("7"), 0);
    for (const auto &[numero, cliente, fecha, nombre] : {std::tuple {"OLD", 200, "2026-01-10", "Ana"},
             std::tuple {"NEW", 200, "2026-03-10", "Luis"}, std::tuple {"CASH", 300, "2026-03-10", "Pepe"}}) {
        // Written without lines: only the header's date and delivery data matter. Both contracts
        // of customer 200 carry NIF X1, so the name, Luis or Ana, tells which was copied.
        test::writeRentalContract(
            *s_db, {.number = QLatin1String(numero), .date = QLatin1String(fecha), .customer = cliente, .lines = {}});
        test::setContractDelivery(
            *s_db, QLatin1String(numero), QLatin1String(nombre), QStringLiteral("X1"), QStringLiteral("600"));
    }
    const struct Case {
        int cliente;
        // Goes into AlquilerDtoCliente: with 0 the contract's discount stays null, with 1 it takes
        // the 7.00 of the customer.
        int dtoMode;
        const char *expected; // EntregaNombre|EntregaNIF|FraCliente|NIF|DtoCliente
    } cases[] = {
        // The latest contract's delivery data; billed to 100, the NIF stays.
        {200, 0, "Luis|X1|100||"},
        // The customer's discount from its card.
        {200, 1, "Luis|X1|100||7.00"},
        // The cash customer takes nothing from earlier contracts (and the
        // customer's name is no delivery name).
        {300, 0, "||300||"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.cliente);
        TRentalContractEnvironment env = environment();
        // Makes 300 the cash customer. Its earlier contract CASH has a delivery name, Pepe, which
        // must not appear in the new one.
        env.TPVClienteContado = 300;
        env.AlquilerDtoCliente = k.dtoMode;
        TpcContratoAlquiler &c = *controller(env);
        c.NewContract();
        TdcALContratosCab &h = *c.Header();
        // Setting the customer is what triggers the copies; nothing is saved before the fields are
        // read.
        h.VenCliente->setAsInteger(k.cliente);
        const QString got
            = QStringList {h.EntregaNombre->AsString(), h.EntregaNIF->AsString(), h.FraCliente->AsString(),
                h.NIF->AsString(), h.DtoCliente->IsNull() ? QString() : h.DtoCliente->AsCurrency().toString(2)}
                  .join(u'|');
        EXPECT_EQ(got, QLatin1String(k.expected));
        // The new contract is not stored, so NEW remains the latest contract of customer 200 for
        // the following case.
        h.Cancel();
    }
}

TEST_F(RentalContractTest, PostalCodesFillTheTownOrAskAmongSeveral)
{
    test::writePostalCode(
        *s_db, QStringLiteral("ES"), QStringLiteral("27001"), QStringLiteral("Lugo"), QStringLiteral("Lugo"));
    test::writePostalCode(
        *s_db, QStringLiteral("ES"), QStringLiteral("15800"), QStringLiteral("Melide"), QStringLiteral("A Coruña"));
    test::writePostalCode(
        *s_db, QStringLiteral("PT"), QStringLiteral("15800"), QStringLiteral("Braga"), QStringLiteral("Minho"));
    TpcContratoAlquiler &c = *controller();
    HostDouble host;
    c.Card = &host;
    c.NewContract();
    TdcALContratosCab &h = *c.Header();
    h.VenCliente->setAsInteger(100);
    // Joins code, town, province and country of the delivery address (Env) or of the customer's
    // address (Ven), so both can be compared as one text.
    const auto place = [&h](bool ship) {
        return QStringList {(ship ? h.EnvCPostal : h.VenCPostal)->AsString(),
            (ship ? h.EnvPoblacion : h.VenPoblacion)->AsString(), (ship ? h.EnvEstado : h.VenEstado)->AsString(),
            (ship ? h.EnvPais : h.VenPais)->AsString()}
            .join(u'|');
    };
    // One town: taken without asking; a country already there stays.
    h.VenPais->setAsString(QStringLiteral("ES"));
    h.VenCPostal->setAsString(QStringLiteral("27001"));
    EXPECT_EQ(place(false), QStringLiteral("27001|Lugo|Lugo|ES"));
    // 27001 exists once in the table, so the finder stays closed.
    EXPECT_EQ(host.postalAsked, QStringList());
    // Several: the finder's choice, the country too when there is none.
    host.postal = {.Codigo = QStringLiteral("15800"),
        .Poblacion = QStringLiteral("Braga"),
        .Provincia = QStringLiteral("Minho"),
        .Pais = QStringLiteral("PT")};
    // Emptied first, because a country already present is kept; with an empty one the PT of the
    // choice is taken, although 15800 also exists in ES.
    h.EnvPais->Clear();
    h.EnvCPostal->setAsString(QStringLiteral("15800"));
    EXPECT_EQ(host.postalAsked, QStringList {QStringLiteral("15800")});
    EXPECT_EQ(place(true), QStringLiteral("15800|Braga|Minho|PT"));
    // Unknown: nothing changes.
    h.VenCPostal->setAsString(QStringLiteral("99999"));
    // The typed code stays as it is while town, province and country keep the values of 27001.
    EXPECT_EQ(place(false), QStringLiteral("99999|Lugo|Lugo|ES"));
    h.Cancel();
}

// ---- the finish

class RentalContractFinishTest : public RentalContractTest {
protected:
    // A current contract of two lines of GRUA1 (2 and 1 units) with a meter
    // on the first line.
    QString currentContract()
    {
        TpcContratoAlquiler &c = *controller();
        const QString numero = newContract(c);
        // Two lines of the same product, so that one can be rented again while the other merely
        // comes back.
        addLine(c, QStringLiteral("GRUA1"), QStringLiteral("2"));
        addLine(c, QStringLiteral("GRUA1"), QStringLiteral("1"));
        // The planned return, 12 May, is ten days after the start of 2 May. A successor starting
        // on 9 May keeps those ten days and is due on the 19th.
        test::setContractDelivery(*s_db, numero, QStringLiteral("Ana"), QStringLiteral("X1"), QStringLiteral("600"),
            QStringLiteral("2026-05-12"));
        // Set after the lines are saved, since a current contract puts a question or a refusal
        // before a change.
        test::setRentalContractState(*s_db, numero, ecVigente);
        test::writeRentalMeter(*s_db, {.meter = QStringLiteral("HORAS"), .reading = QStringLiteral("100")});
        test::writeRentalMeter(*s_db, {.meter = QStringLiteral("DIF"), .reading = QStringLiteral("5")});
        // The builder's default meter and reading; the finish is expected to raise HORAS from 100
        // to 150 with it.
        test::writeContractLineMeter(*s_db, {.number = numero, .line = 1});
        // Kind 1 is a difference meter: the 9 entered here must not replace the product's reading
        // of 5.
        test::writeContractLineMeter(*s_db,
            {.number = numero, .line = 1, .meter = QStringLiteral("DIF"), .entry = QStringLiteral("9"), .kind = 1});
        return numero;
    }

    // A finish with the dialog's values already filled in. The caller runs Accept() first and then
    // Finish(), or Cancel(). The object belongs to m_owner, and its questions go to m_ask.
    TpcFinalizarContrato *finish(const QString &numero)
    {
        auto *f = new TpcFinalizarContrato(m_owner.get(), m_conn.get(), SessionContext());
        f->Numero = numero;
        f->Ask = m_ask.ask();
        f->Values = {.Fecha = QDate(2026, 5, 9),
            .Hora = QStringLiteral("09:30"),
            .DevueltoPor = QStringLiteral("Ana"),
            .RecepcionadoPor = QStringLiteral("V1")};
        // The billing's closing note stands for a write in the finish's
        // transaction: the contract's last billing date.
        f->Billing.CreateClosingNote = [this, numero](const QString &, const QDate &date) {
            // A dataset of its own on m_conn, so its write belongs to the transaction the finish
            // has open on that session. The contract number is captured by value because the
            // function runs after finish() has returned.
            auto *h
                = TfwDataComponent::Create<TdcALContratosCab>(m_owner.get(), QString(), m_conn.get(), SessionContext());
            h->SelectByPKOrRaise(numero);
            h->Edit();
            h->FechaUltimaFacturacion->setAsDateTime(date.startOfDay());
            h->Post();
            // Deleted here instead of waiting for m_owner, so no dataset on the contract's row
            // stays behind after the note.
            delete h;
        };
        return f;
    }
};

TEST_F(RentalContractFinishTest, FinishReturnsTheUnitsAndRentsAgainInOneTransaction)
{
    const QString numero = currentContract();
    test::setContractLineRentAgain(*s_db, numero, 2, QStringLiteral("1"));
    TpcFinalizarContrato &f = *finish(numero);
    // No review window is set here, and Accept still agrees; Finish is called after it.
    ASSERT_TRUE(f.Accept());
    const QString next = f.Finish();
    ASSERT_FALSE(next.isEmpty());

    EXPECT_EQ(test::contractRow(*s_db, numero,
                  QStringLiteral("Estado, HoraDevolucion, RecepcionadoPor, NumeroSiguiente,"
                                 " to_char(FechaUltimaFacturacion, 'YYYY-MM-DD')")),
        QStringLiteral("2|930|V1|") + next + QStringLiteral("|2026-05-09"));
    // Every unit back on the return date; the one rented again out again.
    EXPECT_EQ(test::contractMovements(*s_db, numero),
        (QStringList {QStringLiteral("1|1|A1|2.00|2026-05-02"), QStringLiteral("1|0|A1|2.00|2026-05-09"),
            QStringLiteral("2|1|A1|1.00|2026-05-02"), QStringLiteral("2|0|A1|1.00|2026-05-09")}));
    // The successor keeps line number 2 and takes its unit out on the day of the return.
    EXPECT_EQ(test::contractMovements(*s_db, next), QStringList {QStringLiteral("2|1|A1|1.00|2026-05-09")});
    // All three units came back and one left again, so 1 of 5 is rented.
    EXPECT_EQ(stock(), QStringLiteral("1/4"));
    // The successor: in edition, linked, the planned length kept.
    EXPECT_EQ(test::contractRow(*s_db, next,
                  QStringLiteral("Estado, NumeroAnterior, VenCliente, Hora, to_char(Fecha, 'YYYY-MM-DD'),"
                                 " to_char(FechaPrevDevolucion, 'YYYY-MM-DD'), EntregaNombre")),
        QStringLiteral("0|") + numero + QStringLiteral("|100|930|2026-05-09|2026-05-19|Ana"));
    // The return reading, but not of a "Diferencia" meter.
    EXPECT_EQ(
        test::rentalMeterReading(*s_db, QStringLiteral("GRUA1"), QStringLiteral("HORAS")), QStringLiteral("150.00"));
    // Still 5.00, neither the 9 entered on the line nor their sum.
    EXPECT_EQ(test::rentalMeterReading(*s_db, QStringLiteral("GRUA1"), QStringLiteral("DIF")), QStringLiteral("5.00"));
}

TEST_F(RentalContractFinishTest, TheDialogNeedsTheReceiverAndReviewsOnce)
{
    const QString numero = currentContract();
    TpcFinalizarContrato &f = *finish(numero);
    int computed = 0;
    QStringList removed;
    // Stands in for the billing and counts its calls; the time 09:30 must arrive as the number
    // 930.
    f.Billing.ComputeClosingRentals = [&computed](const QString &, int hhmm, const QDate &) {
        EXPECT_EQ(hhmm, 930);
        ++computed;
    };
    f.Billing.DeleteClosingRentals = [&removed](const QString &n) { removed << n; };
    // The review window's answer, captured by reference so that the test can turn it to true
    // between two calls.
    bool accept = false;
    f.ReviewWindow = [&accept](const QString &) { return accept; };

    f.Values.RecepcionadoPor.clear();
    try {
        f.Accept();
        ADD_FAILURE() << "accepted without the receiver";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Debe llenar el campo Recepcionado Por"));
    }
    // With every line a service the receiver is not needed.
    f.AllServices = true;
    // The missing receiver no longer matters; false now comes from the review window.
    EXPECT_FALSE(f.Accept());
    EXPECT_FALSE(f.ReviewLines());
    accept = true;
    EXPECT_TRUE(f.Accept());
    // Three passes through the review, two refused and one accepted, and the closing rentals were
    // computed a single time.
    EXPECT_EQ(computed, 1);
    // Cancelling after the computation must take those closing rentals away again, once and for
    // this contract.
    f.Cancel();
    EXPECT_EQ(removed, QStringList {numero});
}

// Hours times 100 plus minutes, so 09:30 gives 9 x 100 + 30 = 930 and midnight gives 0, which is a
// valid time and not a sign of failure.
TEST(RentalContractTimes, HourTextBecomesHHMM)
{
    EXPECT_EQ(RentalTimeOfText(QStringLiteral("09:30")), 930);
    EXPECT_EQ(RentalTimeOfText(QStringLiteral("00:00")), 0);
    EXPECT_EQ(RentalTimeOfText(QStringLiteral("23:59")), 2359);
    // Empty text, letters, an hour past 23, minutes past 59 and too many parts are all refused
    // with EStop instead of being rounded or cut.
    for (const char *bad : {"", "ab:cd", "24:00", "10:75", "1:2:3:4:5"})
        EXPECT_THROW(RentalTimeOfText(QLatin1String(bad)), EStop) << bad;
}

// ---- the change of conditions

TEST_F(RentalContractTest, ChangeOfConditionsNeedsTheRightAndWritesOnlyAChange)
{
    TpcContratoAlquiler &c = *controller();
    const QString numero = newContract(c);
    test::setRentalContractState(*s_db, numero, ecVigente);
    // Runs one change with the given payment method and comment as if typed in the dialog, and
    // returns whether Execute wrote anything. It also checks that the dialog was shown, even when
    // the change is then refused as empty.
    const auto change = [this, &numero](bool right, const QString &forma, const QString &comentario) {
        TpcCambioCondiciones cc(nullptr, m_conn.get(), SessionContext(), right);
        bool shown = false;
        cc.Dialog = [&](TRentalConditions &v) {
            shown = true;
            // The dialog opens with a proposed comment; it is checked before being replaced by the
            // one under test.
            EXPECT_TRUE(v.Comentario.startsWith(QStringLiteral("Cambio Condiciones el día ")))
                << v.Comentario.toStdString();
            v.FormaPago = forma;
            v.Comentario = comentario;
            return true;
        };
        const bool changed = cc.Execute(numero);
        EXPECT_TRUE(shown);
        return changed;
    };
    {
        // The last argument is the right. Without it Execute must stop before the dialog, which
        // would otherwise add a failure.
        TpcCambioCondiciones cc(nullptr, m_conn.get(), SessionContext(), false);
        cc.Dialog = [](TRentalConditions &) {
            ADD_FAILURE() << "shown without the right";
            return true;
        };
        try {
            cc.Execute(numero);
            ADD_FAILURE() << "changed without the right";
        } catch (const EStop &e) {
            EXPECT_EQ(e.message(), TpcContratoAlquiler::SinPermisoText);
        }
    }
    // Only the comment: nothing written.
    EXPECT_FALSE(change(true, QStringLiteral("contado"), QStringLiteral("solo comentario")));
    // "contado" equals the stored CONTADO apart from case and so counts as no change; the comment
    // stays null, shown here as "-".
    EXPECT_EQ(test::contractRow(*s_db, numero, QStringLiteral("FormaPago, coalesce(Comentario, '-')")),
        QStringLiteral("CONTADO|-"));
    // A real change needs a reason: a comment of blanks is refused.
    EXPECT_THROW(change(true, QStringLiteral("GIRO"), QStringLiteral("  ")), EStop);
    EXPECT_TRUE(change(true, QStringLiteral("GIRO"), QStringLiteral("Cambio a giro")));
    EXPECT_EQ(test::contractRow(*s_db, numero, QStringLiteral("FormaPago, Comentario")),
        QStringLiteral("GIRO|Cambio a giro"));
}

} // namespace
} // namespace talvo::rental
