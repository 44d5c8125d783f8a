// The container file's rules: the counter's number for a new container, the
// customer's, heading's and product's copies, the completeness checks before
// a movement in their order, the first movement putting the container in
// deposit, the delete refusals, finishing with its four refusals in order,
// the frozen finished container and reopening under the restricted right.
#include <QDateTime>

#include "customs/GDAContainer.h"
#include "customs/dmGDA.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwRuleNotes.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/ContainerBuilders.h"
#include "tests/support/GoodsStorageBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PostRefusal.h"
#include "tests/support/StopText.h"

namespace talvo::customs {
namespace {

// Writes containers and their dependent rows with the test builders, selects one in the
// TpcGDAContenedor object, and checks each rule by the text it stops with, an empty text meaning
// it let the action through. The company, the customers and the product are written once for the
// suite; containers and counters are emptied before each test. The object's message bar, questions
// and right check are callbacks into the fixture, which records the texts and answers from
// m_answer and m_right.
class ContainerFileTest : public test::DataConnectionTest<ContainerFileTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("customs_container_file"));
        test::writeCompany(*s_db, {});
        test::writeCustomer(*s_db,
            {.code = 7,
                .name = QStringLiteral("Importadora Sur"),
                .contact = QStringLiteral("Ana"),
                .town = QStringLiteral("Vigo"),
                .fiscalAddress = QStringLiteral("Muelle 3")});
        // Exists only to be refused when chosen as a container's customer.
        test::writeCustomer(*s_db, {.code = 8, .name = QStringLiteral("Bloqueada"), .blocked = true});
        test::writeStorageProduct(*s_db, {.code = QStringLiteral("AB"), .name = QStringLiteral("Aceituna")});
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        ClearCompanySettings();
        // The settings are held outside the fixture, so they are dropped and read again for each
        // test, and dropped once more in TearDown.
        ReloadCompanySettings(m_conn.get());
        CurrentUserId = 3;
        test::clearContainers(*s_db);
        // With the counters gone, numbering starts again at 1, whatever earlier tests created.
        s_db->clearTables({QStringLiteral("Contadores")});
        test::writeTariffHeading(*s_db, QStringLiteral("0901"), QStringLiteral("Café"));
        m_pc = new TpcGDAContenedor(m_owner.get(), *m_conn, SessionContext());
        m_pc->ShowMessageBar = [this](const QString &text) { m_bar << text; };
        // Records the question and returns the chosen button's index: 0 confirms, 1 is "&No". The
        // member is read at each call, so a test can change its answer halfway.
        m_pc->Ask = [this](const TfwRuleNote &note) {
            m_asked << note.Text;
            return m_answer;
        };
        // Also read at each call, which lets one test first lack the right and then hold it.
        m_pc->HoldsRestrictedRight = [this] { return m_right; };
    }
    void TearDown() override
    {
        // The object was built on the fixture's connection and owner, so it is deleted before the
        // base class tears down.
        delete m_pc;
        ClearCompanySettings();
        DataConnectionTest::TearDown();
    }

    // Posts a container for customer 7 with a tariff and leaves the number untyped, so the counter
    // supplies it. The number is read after Post.
    int newContainer()
    {
        TdcGDAContenedores *c = m_pc->Contenedores();
        c->OpenAndAppend();
        c->Cliente->setAsInteger(7);
        c->Tarifa->setAsString(QStringLiteral("T1"));
        c->Post();
        return c->Numero->AsInteger();
    }

    TpcGDAContenedor *m_pc = nullptr;
    QStringList m_bar;
    QStringList m_asked;
    int m_answer = 0;
    bool m_right = true;
};

// New containers take the next numbers of the file counter; a typed number
// is kept. The customer's name and address become the origin's.
TEST_F(ContainerFileTest, NumberedByTheCounterWithTheCustomerCopied)
{
    EXPECT_EQ(newContainer(), 1);
    EXPECT_EQ(newContainer(), 2);
    TdcGDAContenedores *c = m_pc->Contenedores();
    EXPECT_EQ(c->ClienteNombre->AsString(), QStringLiteral("Importadora Sur"));
    // The container holds the customer's name twice, as the customer and as the origin; the origin
    // also takes the address, town and contact.
    EXPECT_EQ(c->ProcedenciaNombre->AsString(), QStringLiteral("Importadora Sur"));
    EXPECT_EQ(c->ProcedenciaDireccion->AsString(), QStringLiteral("Muelle 3"));
    EXPECT_EQ(c->ProcedenciaPoblacion->AsString(), QStringLiteral("Vigo"));
    EXPECT_EQ(c->ProcedenciaResponsable->AsString(), QStringLiteral("Ana"));
    // No state was set, so a new container starts as a reservation.
    EXPECT_EQ(c->Estado->AsInteger(), kGDAReserva);

    // The data set is already open from newContainer, so a plain Append is enough.
    c->Append();
    c->Numero->setAsInteger(50);
    c->Cliente->setAsInteger(7);
    c->Tarifa->setAsString(QStringLiteral("T1"));
    c->Post();
    EXPECT_EQ(test::containerNumbers(*s_db), (QStringList {"1", "2", "50"}));
}

// A missing customer, heading or product is refused and copies nothing; a
// blocked customer stops the change.
TEST_F(ContainerFileTest, FieldCopiesFromTheirMasters)
{
    TdcGDAContenedores *c = m_pc->Contenedores();
    c->OpenAndAppend();
    // stopTextOf returns the text the action was stopped with, or an empty one if it ran through.
    // Here it only matters that there is one: 99 does not exist and 8 is blocked.
    EXPECT_NE(test::stopTextOf([c] { c->Cliente->setAsInteger(99); }), QString());
    EXPECT_NE(test::stopTextOf([c] { c->Cliente->setAsInteger(8); }), QString());
    // Checked after both refusals, so neither the missing nor the blocked customer left a name
    // behind.
    EXPECT_TRUE(c->ClienteNombre->IsNull());
    c->PartidaArencelaria->setAsString(QStringLiteral("0901"));
    EXPECT_EQ(c->PartidaArencelariaNombre->AsString(), QStringLiteral("Café"));
    EXPECT_NE(test::stopTextOf([c] { c->PartidaArencelaria->setAsString(QStringLiteral("9999")); }), QString());
    // The refused 9999 leaves the name copied from 0901 in place; it is neither emptied nor
    // replaced.
    EXPECT_EQ(c->PartidaArencelariaNombre->AsString(), QStringLiteral("Café"));
    c->Producto->setAsString(QStringLiteral("AB"));
    EXPECT_EQ(c->ProductoNombre->AsString(), QStringLiteral("Aceituna"));
    EXPECT_NE(test::stopTextOf([c] { c->Producto->setAsString(QStringLiteral("ZZ")); }), QString());
}

// The rules before a new movement, each failing alone in its order.
TEST_F(ContainerFileTest, CompleteBeforeANewMovement)
{
    // change alters a container that would otherwise pass, and refusal is the exact text expected,
    // empty when the check must let it through.
    struct Case {
        const char *name;
        std::function<void(test::FxContainer &)> change;
        bool withMovement;
        const char *refusal;
    };
    // Since the first failing check gives the text, a case that aims at a later one must satisfy
    // those before it. Quarantine appears twice, because it stops the container only once a
    // movement exists.
    const Case cases[] = {
        {"complete", [](test::FxContainer &) {}, false, ""},
        {"plate", [](test::FxContainer &f) { f.plate.clear(); }, false,
            "Matrícula: No puede quedarse sin rellenar. (Nº Expediente: 1)"},
        {"quarantine before the first movement", [](test::FxContainer &f) { f.situation = kGDACuarentena; }, false, ""},
        {"quarantine once moved", [](test::FxContainer &f) { f.situation = kGDACuarentena; }, true,
            "Situación: Cuarentena (Nº Expediente: 1)"},
        {"extra-community without DVD", [](test::FxContainer &f) { f.origin = kGDAExtraComunitario; }, false,
            "DVD Vinculación: No puede quedarse sin rellenar. (Nº Expediente: 1)"},
        {"documents not received",
            [](test::FxContainer &f) {
                // The DVD is filled in, so the check before this one passes and the documentation
                // is what stops it.
                f.origin = kGDAExtraComunitario;
                f.dvd = QStringLiteral("DVD1");
                f.documentation = 0;
            },
            false, "Estado Docum.: No Recibida (Nº Expediente: 1)"},
        {"extra-community without heading",
            [](test::FxContainer &f) {
                // The DVD is set and the documentation keeps the builder's value, which leaves the
                // missing heading as the first failure. A community container passes without a
                // heading, as a later case shows.
                f.origin = kGDAExtraComunitario;
                f.dvd = QStringLiteral("DVD1");
            },
            false, "Partida Arencelaria: No puede quedarse sin rellenar. (Nº Expediente: 1)"},
        {"extra-community complete",
            [](test::FxContainer &f) {
                f.origin = kGDAExtraComunitario;
                f.dvd = QStringLiteral("DVD1");
                f.heading = QStringLiteral("0901");
                f.headingName = QStringLiteral("Café");
            },
            false, ""},
        {"community without heading", [](test::FxContainer &) {}, false, ""},
        {"product", [](test::FxContainer &f) { f.product.clear(); }, false,
            "Producto: No puede quedarse sin rellenar. (Nº Expediente: 1)"},
        {"product name", [](test::FxContainer &f) { f.productName.clear(); }, false,
            "Nombre Producto: No puede quedarse sin rellenar. (Nº Expediente: 1)"},
    };
    for (const Case &c : cases) {
        // Every case writes container 1 again, so the one from the case before has to go first.
        test::clearContainers(*s_db);
        test::FxContainer fx {.state = kGDAReserva};
        c.change(fx);
        test::writeContainer(*s_db, fx);
        if (c.withMovement)
            test::writeContainerMovement(*s_db, {.packages = 1, .units = 1, .quantity = 1});
        m_pc->SelectContainer(1);
        // The texts are UTF-8 literals with accents, hence fromUtf8. An empty literal compares
        // equal to the null string of an action that was not stopped.
        EXPECT_EQ(test::stopTextOf([this] { m_pc->CheckBeforeNewMovement(); }), QString::fromUtf8(c.refusal)) << c.name;
    }
}

// The first movement puts a reservation in deposit; the commands follow
// the state.
TEST_F(ContainerFileTest, FirstMovementPutsTheContainerInDeposit)
{
    test::writeContainer(*s_db, {.state = kGDAReserva});
    m_pc->SelectContainer(1);
    EXPECT_TRUE(m_pc->Commands().nuevaEntrada);
    EXPECT_FALSE(m_pc->Commands().nuevaSalida);
    // As when the movement window is closed without saving: no movement exists, so the container
    // stays a reservation.
    m_pc->AfterMovementWindow();
    EXPECT_EQ(m_pc->Estado(), kGDAReserva);
    test::writeContainerMovement(*s_db, {.packages = 2, .units = 2, .quantity = 4});
    m_pc->AfterMovementWindow();
    // The row comes back as fields joined by "|", and section 1, counted from 0, is the state.
    // Reading it here shows that the new state reached the database and not just the object.
    EXPECT_EQ(test::containerRow(*s_db, 1).section(QLatin1Char('|'), 1, 1), QStringLiteral("1"));
    // Asked for again after the change, because the answer depends on the state: entry is now
    // closed, while exit and finishing are open.
    const TGDAContainerCommands commands = m_pc->Commands();
    EXPECT_FALSE(commands.nuevaEntrada);
    EXPECT_TRUE(commands.nuevaSalida);
    EXPECT_TRUE(commands.finalizar);
    EXPECT_FALSE(commands.retroceder);
}

TEST_F(ContainerFileTest, DeleteRefusalsInOrder)
{
    // All three kinds of dependent rows are present from the start, so the first refusal also
    // shows that movements are checked before the other two.
    test::writeContainer(*s_db, {});
    test::writeContainerIrregularity(*s_db, {});
    test::writeContainerInspection(*s_db, {});
    test::writeContainerMovement(*s_db, {});
    const char *refusals[]
        = {"No es posible Borrar un Contenedor con Movimientos", "No es posible Borrar un Contenedor con Inspecciones",
            "No es posible Borrar un Contenedor con Irregularidades", ""};
    const char *tables[] = {"GDAMovimientos", "GDAInspecciones", "GDAIrregularidades"};
    // Each pass clears the table that caused its refusal, which brings the next one up. After the
    // third pass nothing depends on the container, so the fourth deletes it. tables must keep the
    // order of refusals and has one entry fewer, hence the test on i below.
    for (int i = 0; i < 4; ++i) {
        m_pc->SelectContainer(1);
        EXPECT_EQ(test::stopTextOf([this] { m_pc->Contenedores()->Delete(); }), QString::fromUtf8(refusals[i])) << i;
        if (i < 3)
            s_db->clearTables({QString::fromLatin1(tables[i])});
    }
    EXPECT_EQ(test::containerRow(*s_db, 1), QString());
}

// Each refusal of finishing in its order, the one after it reached once the
// fault before is mended; a pending line of amount 0 does not stop it. The
// finished container is frozen; reopening needs the right.
TEST_F(ContainerFileTest, FinishAndReopen)
{
    test::writeContainer(*s_db, {});
    test::writeContainerMovement(*s_db, {.line = 1, .packages = 2, .units = 2, .quantity = 4});
    test::writeContainerBilling(*s_db, {.line = 1, .amount = QStringLiteral("5")});
    test::writeContainerBilling(*s_db, {.line = 2, .amount = QStringLiteral("0")});
    test::writeContainerInspection(*s_db, {});
    m_pc->SelectContainer(1);
    // Runs the whole finishing once more at each call, question included, and returns its stop
    // text.
    const auto finish = [this] { return test::stopTextOf([this] { m_pc->FinishDeposit(); }); };

    // Declining is not a refusal: there is no stop text, and the container stays in deposit.
    m_answer = 1; // "&No"
    EXPECT_EQ(finish(), QString());
    EXPECT_EQ(m_asked, QStringList {QStringLiteral("¿Confirma la Finalización del Deposito?")});
    EXPECT_EQ(m_pc->Estado(), kGDAEnDeposito);
    m_answer = 0;

    EXPECT_EQ(finish(),
        QStringLiteral("No es posible finalizar el desposito de este contenedor porque el stock no es "
                       "cero"));
    // The exit takes out what came in, 4 less 4, so the stock check passes. The exit is invoiced
    // but the entry is not, which brings up the second refusal.
    test::writeContainerMovement(
        *s_db, {.line = 2, .kind = kGDASalida, .packages = 2, .units = 2, .quantity = 4, .invoiced = 1});
    EXPECT_EQ(finish(),
        QStringLiteral("No es posible finalizar el desposito de este contenedor si todos los "
                       "movimientos no estan facturados"));
    // With no movements left there is neither stock nor anything to invoice, so finishing gets as
    // far as the billing lines.
    s_db->clearTables({QStringLiteral("GDAMovimientos")});
    EXPECT_EQ(finish(),
        QStringLiteral("No es posible finalizar el desposito de este contenedor porque aun hay líneas "
                       "de facturación pendiente para crear albarán"));
    s_db->clearTables({QStringLiteral("GDAFacturacion")});
    test::writeContainerBilling(*s_db, {.line = 1, .amount = QStringLiteral("5"), .deliveryNote = "A-1"});
    test::writeContainerBilling(*s_db, {.line = 2, .amount = QStringLiteral("0")});
    EXPECT_EQ(finish(),
        QStringLiteral("No es posible finalizar el desposito de este contenedor porque aun hay "
                       "Inspecciones por Facturar"));
    s_db->clearTables({QStringLiteral("GDAInspecciones")});
    test::writeContainerInspection(*s_db, {.invoiced = 1});
    EXPECT_EQ(finish(), QString());
    EXPECT_EQ(m_pc->Estado(), kGDAFinalizado);
    EXPECT_TRUE(m_pc->Commands().retroceder);

    // Frozen: a change is dropped silently with the message bar's text.
    EXPECT_EQ(test::stopTextOf([this] { m_pc->Contenedores()->Edit(); }), QStringLiteral("<abort>"));
    // Read before the Delete below, so the single text is the one from Edit.
    EXPECT_EQ(m_bar, QStringList {QStringLiteral("Deposito Finalizado")});
    EXPECT_EQ(test::stopTextOf([this] { m_pc->Contenedores()->Delete(); }), QStringLiteral("<abort>"));

    m_right = false;
    // Emptied so that the check after the refusal proves the right is tested before the question
    // is put.
    m_asked.clear();
    EXPECT_EQ(test::stopTextOf([this] { m_pc->ReopenDeposit(); }),
        QStringLiteral("No tiene permiso para realizar esta acción"));
    EXPECT_TRUE(m_asked.isEmpty());
    m_right = true;
    // m_answer is still 0 from above, so the question is confirmed.
    EXPECT_EQ(test::stopTextOf([this] { m_pc->ReopenDeposit(); }), QString());
    EXPECT_EQ(m_asked, QStringList {QStringLiteral("¿Confirma el Retroceso?")});
    // Reopening returns the container to deposit, state 1, and not to a reservation.
    EXPECT_EQ(test::containerRow(*s_db, 1).section(QLatin1Char('|'), 1, 1), QStringLiteral("1"));
}

// A plain TEST, since choosing the window class needs neither database nor container.
TEST(ContainerMovementWindows, ChosenByKindAndOrigin)
{
    struct Case {
        int tipo, origenDestino;
        const char *window;
    };
    // A transfer uses the same window in both directions, whereas kGDARPA has one for each. An
    // entry with the recipient and an exit with the owner both fall to the exit window TkvGD031MS,
    // and an unknown kind such as -1 gives an empty name.
    const Case cases[] = {
        {kGDAEntrada, kGDAPropietario, "TkvGD031ME"},
        {kGDAEntrada, kGDARPA, "TkvGD031MER"},
        {kGDAEntrada, kGDATraspaso, "TkvGD031MT"},
        {kGDAEntrada, kGDADestinatario, "TkvGD031MS"},
        {kGDASalida, kGDADestinatario, "TkvGD031MS"},
        {kGDASalida, kGDARPA, "TkvGD031MSR"},
        {kGDASalida, kGDATraspaso, "TkvGD031MT"},
        {kGDASalida, kGDAPropietario, "TkvGD031MS"},
        {-1, 0, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GDAMovementWindowClass(c.tipo, c.origenDestino), QString::fromLatin1(c.window))
            << c.tipo << "/" << c.origenDestino;
}

} // namespace
} // namespace talvo::customs
