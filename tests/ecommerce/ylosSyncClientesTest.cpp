// Customers both ways with the shop: a round trip of customers with and
// without ship-to address, e-mail, country, currency and tariff leaves both
// sides equal and a second run writes nothing; customers the shop brings get
// their payment method, account and ship-to address; prospects never take
// part.
#include <QDateTime>

#include <gtest/gtest.h>

#include "ecommerce/YlosConnection.h"
#include "ecommerce/ylosSyncClientes.h"
#include "masterdata/dmClientes.h"
#include "tests/ecommerce/SyncJobLines.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/shop/ShopBuilders.h"
#include "tests/support/shop/ShopServer.h"

namespace talvo::ecommerce::clientes_sync_test {
namespace {

using talvo::test::ExecShop;
using talvo::test::InsertShopRow;
using talvo::test::ShopRows;

const QString kDb = QStringLiteral("clientes");
const QString kDomain = QStringLiteral("tienda.example");
const QDateTime kMarch(QDate(2024, 3, 1), QTime(10, 0, 0));

// The name has 80 characters, 52 of text and 28 times x. The shop keeps the first 50 and so cuts
// inside "Comercial", which lets the round trip check that the short copy never replaces the full
// name.
QString longName()
{
    return QStringLiteral("Distribuciones Alimentarias del Levante y Comercial ") + QString(28, u'x');
}

// The tariff at index i of Tarifas is the shop's tariff i + 2, so MAYOR is 2 and DETALLE is 3. The
// shop's 1 stands for no tariff of the program.
TYlosLinkSettings linkSettings()
{
    TYlosLinkSettings s;
    s.ConnectDatabase = kDb;
    s.ConnectUser = QLatin1String(test::kShopUser);
    s.ConnectPassword = QLatin1String(test::kShopPassword);
    s.ClientesDominioEmail = kDomain;
    s.Tarifas[0] = QStringLiteral("MAYOR"); // 2
    s.Tarifas[1] = QStringLiteral("DETALLE"); // 3
    return s;
}

// Pairs a program database with a shop database and runs each step in a job of its own. What a job
// reports is kept in m_lines; what it wrote is read back afresh with shopCustomer(), customer()
// and shipTo().
class ylosSyncClientesTest : public test::DataConnectionTest<ylosSyncClientesTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ec_clientes")); }
    // Both sides start empty, because the tests count rows and compare whole logs. The shop
    // database has to be created before m_shop can connect to it.
    void SetUp() override
    {
        test::DataConnectionTest<ylosSyncClientesTest>::SetUp();
        s_db->clearTables({QStringLiteral("ClientesDirEnvio"), QStringLiteral("Clientes")});
        test::TShopServer::Instance().CreateShopDatabase(kDb);
        m_shop.Connect();
    }

    // Without such a customer value(0) gives an empty map, so the checks on its columns fail with
    // empty values instead of reading past the end of the list.
    QVariantMap shopCustomer(int code)
    {
        return ShopRows(kDb, QStringLiteral("CLIENTES"), QStringLiteral("CODCLI = ?"), {code}).value(0);
    }
    // Reads through a new object on each call, so it shows the row as it is now and not as an
    // earlier call found it. A missing row is reported as a failure, but the object is still
    // returned.
    TdcClientes *customer(int code)
    {
        auto *dc = create<TdcClientes>();
        EXPECT_TRUE(dc->SelectByPK(code)) << code;
        return dc;
    }
    // Returns null when customer code has no address "1". Callers that expect one must assert that
    // before they use it.
    TdcClientesDirEnvio *shipTo(int code)
    {
        auto *dc = create<TdcClientesDirEnvio>();
        return dc->SelectByPK(QVariantList {code, QStringLiteral("1")}) ? dc : nullptr;
    }

    // Attaches m_lines before the step, so the first line is caught too. Only the log is returned;
    // progress and status lines stay in m_lines, which outlives the job.
    QStringList run(const std::function<void(TylosSyncClientes &)> &step, const TYlosLinkSettings &s = linkSettings())
    {
        TylosSyncClientes job(
            nullptr, {.platform = &m_shop, .program = m_conn.get(), .context = SessionContext(), .settings = s});
        m_lines.Attach(job);
        step(job);
        return m_lines.log;
    }
    // The lines of the last run.
    test::TSyncJobLines m_lines;

    TYlosConnection m_shop {
        TYlosConnectionParams {kDb, {}, QLatin1String(test::kShopUser), QLatin1String(test::kShopPassword)}};
};

// Works in three stages: the program creates both customers on the shop, the shop changes them and
// the program takes the changes, then both directions run again and must find nothing to do. Each
// stage relies on the rows left by the one before.
TEST_F(ylosSyncClientesTest, RoundTripLeavesBothSidesEqual)
{
    // 1: everything filled, a ship-to address of its own; 2: no e-mail,
    // country or currency, a tariff the shop does not know and a street of
    // 70 characters; -1: a prospect.
    auto *dc = create<TdcClientes>();
    dc->OpenAndAppend();
    dc->Codigo->setAsInteger(1);
    dc->Nombre->setAsString(longName());
    dc->FormaPago->setAsString(QStringLiteral("CONTADO"));
    dc->DirFiscal1->setAsString(QStringLiteral("Calle Mayor 5"));
    dc->DirFiscal2->setAsString(QStringLiteral("Piso 3"));
    dc->Poblacion->setAsString(QStringLiteral("Madrid"));
    dc->CPostal->setAsString(QStringLiteral("28001"));
    dc->Pais->setAsString(QStringLiteral("34"));
    dc->EMail1->setAsString(QStringLiteral("ana@correo.es"));
    dc->Moneda->setAsString(QStringLiteral("USD"));
    // Written in other letter case than the MAYOR of the settings, and still found: the shop gets
    // tariff 2.
    dc->Tarifa->setAsString(QStringLiteral("Mayor"));
    dc->RegimenIVA->setAsInteger(2);
    // Names the ship-to address that is posted below under code 1; its street, postal code and
    // town become the shop's CALENV, CODPOSENV and POBENV.
    dc->DirEnvio->setAsString(QStringLiteral("1"));
    dc->Post();
    auto *envio = create<TdcClientesDirEnvio>();
    envio->OpenAndAppend();
    envio->Cliente->setAsInteger(1);
    envio->Codigo->setAsString(QStringLiteral("1"));
    envio->Direccion1->setAsString(QStringLiteral("Avenida Sur 9"));
    envio->CPostal->setAsString(QStringLiteral("28002"));
    envio->Poblacion->setAsString(QStringLiteral("Getafe"));
    envio->Post();
    dc->OpenAndAppend();
    dc->Codigo->setAsInteger(2);
    dc->Nombre->setAsString(QStringLiteral("Bar Pepe"));
    dc->FormaPago->setAsString(QStringLiteral("CONTADO"));
    // 60 and 10 characters make a street of 70, of which the shop holds the first 50, all of them
    // a.
    dc->DirFiscal1->setAsString(QString(60, u'a'));
    dc->DirFiscal2->setAsString(QString(10, u'b'));
    dc->Tarifa->setAsString(QStringLiteral("OTRA"));
    dc->Post();
    test::FxMasterCustomer prospect;
    prospect.code = -1;
    test::writeCustomer(*s_db, prospect);

    // Four calls, yet just two lines. SendChanges() announces each new customer once, SendAll()
    // then finds them on the shop and logs nothing, and the calls for the prospect -1 end without
    // a line or a row.
    const QStringList created = run([](auto &job) {
        job.SendChanges(2, {});
        job.SendAll();
        job.SendOne(-1);
        job.DeleteRemote(-1, false);
    });
    EXPECT_EQ(created,
        (QStringList {QStringLiteral("I Nuevo Cliente en ylos: 1"), QStringLiteral("I Nuevo Cliente en ylos: 2")}));
    EXPECT_EQ(ShopRows(kDb, QStringLiteral("CLIENTES")).size(), 2);
    QVariantMap one = shopCustomer(1);
    EXPECT_EQ(one.value("NOM").toString(), longName().left(50));
    // The two address lines are joined with nothing between them. The shop's text therefore does
    // not show where the first line ended, which matters when it comes back below.
    EXPECT_EQ(one.value("CAL1").toString(), QStringLiteral("Calle Mayor 5Piso 3"));
    EXPECT_EQ(one.value("PAIS").toInt(), 34);
    EXPECT_EQ(one.value("EMAIL").toString(), QStringLiteral("ana@correo.es"));
    EXPECT_EQ(one.value("CODDIV").toString(), QStringLiteral("USD"));
    EXPECT_EQ(one.value("TARCLI").toInt(), 2);
    EXPECT_EQ(one.value("TIPIVACLI").toString(), QStringLiteral("E"));
    EXPECT_EQ(one.value("CALENV").toString(), QStringLiteral("Avenida Sur 9"));
    EXPECT_EQ(one.value("CODPOSENV").toString(), QStringLiteral("28002"));
    EXPECT_EQ(one.value("POBENV").toString(), QStringLiteral("Getafe"));
    EXPECT_EQ(one.value("PUB").toString(), QStringLiteral("Y"));
    EXPECT_EQ(one.value("FORMULARIO_COMPLETO").toString(), QStringLiteral("Y"));
    EXPECT_EQ(one.value("LNG_ID").toString(), QStringLiteral("1"));
    QVariantMap two = shopCustomer(2);
    // A customer without e-mail gets one made of the code and the domain of the settings. It has
    // to be recognised on the way back so that it does not become the customer's real address.
    EXPECT_EQ(two.value("EMAIL").toString(), QStringLiteral("2@tienda.example"));
    EXPECT_EQ(two.value("PAIS").toInt(), 724);
    EXPECT_EQ(two.value("CODDIV").toString(), QStringLiteral("EUR"));
    // OTRA is not among the tariffs of the settings, so the shop gets 1, the same as for a
    // customer with no tariff.
    EXPECT_EQ(two.value("TARCLI").toInt(), 1);
    EXPECT_EQ(two.value("TIPIVACLI").toString(), QStringLiteral("M"));
    EXPECT_EQ(two.value("CAL1").toString(), QString(50, u'a'));
    EXPECT_EQ(two.value("CALENV").toString(), QString());

    // Changed on the shop, later than in the program.
    ExecShop(kDb,
        QStringLiteral("UPDATE CLIENTES SET PERCON = 'Ana Lopez', TEL1 = '600111222', TARCLI = 1, "
                       "CODDIV = 'EUR', CIF = 'b-12.345.678', TS = DATE_ADD(TS, INTERVAL 1 HOUR) "
                       "WHERE CODCLI = 1"));
    // The ship-to street becomes the 50 characters of the fiscal street in capitals, with the same
    // postal code. A comparison that minded letter case would take it for a separate address.
    ExecShop(kDb,
        QStringLiteral("UPDATE CLIENTES SET CALENV = UPPER(CAL1), CODPOSENV = CODPOS, TARCLI = 3, "
                       "TS = DATE_ADD(TS, INTERVAL 1 HOUR) WHERE CODCLI = 2"));
    EXPECT_EQ(run([](auto &job) { job.ReceiveChanges(2, {}); }),
        (QStringList {
            QStringLiteral("I Modificado Cliente en TALVO: 1"), QStringLiteral("I Modificado Cliente en TALVO: 2")}));
    auto *c1 = customer(1);
    // The shop's 50 characters are the beginning of the program's 80, so they count as unchanged
    // and the full name stays.
    EXPECT_EQ(c1->Nombre->AsString(), longName());
    EXPECT_EQ(c1->Responsable->AsString(), QStringLiteral("Ana Lopez"));
    EXPECT_EQ(c1->Telefono1->AsString(), QStringLiteral("600111222"));
    EXPECT_EQ(c1->NIF->AsString(), QStringLiteral("B12345678"));
    EXPECT_EQ(c1->Tarifa->AsString(), QString()); // TARCLI 1
    EXPECT_EQ(c1->Moneda->AsString(), QStringLiteral("USD")); // the shop's EUR never changes it
    // The shop still holds the joined text that these two lines produce, so they keep their split.
    // Customer 2 keeps 60 and 10 characters in the same way, although the shop has only 50.
    EXPECT_EQ(c1->DirFiscal1->AsString(), QStringLiteral("Calle Mayor 5"));
    EXPECT_EQ(c1->DirFiscal2->AsString(), QStringLiteral("Piso 3"));
    EXPECT_EQ(c1->EMail1->AsString(), QStringLiteral("ana@correo.es"));
    EXPECT_EQ(c1->RegimenIVA->AsInteger(), 2);
    EXPECT_EQ(c1->DirEnvio->AsString(), QStringLiteral("1"));
    // The program's row takes over the shop's time. With equal times neither side is newer, and
    // that is why the next run has nothing to exchange.
    EXPECT_EQ(c1->Actualizado->AsDateTime(), shopCustomer(1).value("TS").toDateTime());
    ASSERT_NE(shipTo(1), nullptr);
    EXPECT_EQ(shipTo(1)->Direccion1->AsString(), QStringLiteral("Avenida Sur 9"));
    EXPECT_EQ(shipTo(1)->Poblacion->AsString(), QStringLiteral("Getafe"));
    auto *c2 = customer(2);
    EXPECT_EQ(c2->DirFiscal1->AsString(), QString(60, u'a'));
    EXPECT_EQ(c2->DirFiscal2->AsString(), QString(10, u'b'));
    EXPECT_EQ(c2->EMail1->AsString(), QString()); // the placeholder stays on the shop
    // The country filled in for the shop does come back into the program, unlike the made-up
    // e-mail above.
    EXPECT_EQ(c2->Pais->AsString(), QStringLiteral("724"));
    // The shop's 3 is looked up in the settings and gives DETALLE, which replaces the unknown
    // OTRA.
    EXPECT_EQ(c2->Tarifa->AsString(), QStringLiteral("DETALLE"));
    // The fiscal street again in capitals: no ship-to address.
    EXPECT_EQ(c2->DirEnvio->AsString(), QString());
    EXPECT_EQ(shipTo(2), nullptr);

    // A second run finds both sides equal: nothing is written on either.
    const QList<QVariantMap> shopBefore = ShopRows(kDb, QStringLiteral("CLIENTES"), {}, {}, QStringLiteral("CODCLI"));
    // The times are compared besides the log, because a write that logs nothing would otherwise go
    // unnoticed.
    const QDateTime stamp1 = customer(1)->Actualizado->AsDateTime();
    const QDateTime stamp2 = customer(2)->Actualizado->AsDateTime();
    EXPECT_EQ(run([](auto &job) {
        job.SendChanges(2, {});
        job.ReceiveChanges(2, {});
    }),
        QStringList());
    EXPECT_EQ(ShopRows(kDb, QStringLiteral("CLIENTES"), {}, {}, QStringLiteral("CODCLI")), shopBefore);
    EXPECT_EQ(customer(1)->Actualizado->AsDateTime(), stamp1);
    EXPECT_EQ(customer(2)->Actualizado->AsDateTime(), stamp2);
}

TEST_F(ylosSyncClientesTest, CustomersTheShopBrings)
{
    // Builds a complete shop row and lets more override it: insert() replaces the value of a key
    // that is already there, so a test names only the columns that matter to it.
    const auto shopRow = [](int code, const QVariantMap &more) {
        QVariantMap row {{"CODCLI", code}, {"NOM", QStringLiteral("Cliente %1").arg(code)}, {"TS", kMarch},
            {"FECALT", QDateTime(QDate(2020, 5, 4), QTime(0, 0))}, {"TARCLI", 1}, {"PAIS", 34},
            {"CAL1", "Calle Luna 1"}, {"CODPOS", "46001"}, {"POB", "Valencia"}, {"CODDIV", "EUR"}};
        for (auto it = more.begin(); it != more.end(); ++it)
            row.insert(it.key(), it.value());
        InsertShopRow(kDb, QStringLiteral("CLIENTES"), row);
    };
    // No payment method, an e-mail that is just the shop's made-up one, and a ship-to street that
    // differs from the fiscal one only in capitals.
    shopRow(25, {{"EMAIL", "25@tienda.example"}, {"CALENV", "calle luna 1"}, {"CODPOSENV", "46001"}});
    // A ship-to address of its own but without a town, so the town has to come from the customer's
    // row.
    shopRow(26, {{"FORPAG", "TR"}, {"CALENV", "Avenida Puerto 2"}, {"CODPOSENV", "46024"}});
    // This one already exists in the program with its own payment method and account. The shop's
    // TR must replace neither, while the name is taken over.
    shopRow(27, {{"FORPAG", "TR"}});
    shopRow(-3, {});
    test::FxMasterCustomer existing;
    existing.code = 27;
    existing.paymentMethod = QStringLiteral("CONTADO");
    existing.account = QStringLiteral("43000777");
    test::writeCustomer(*s_db, existing);

    // The comparison covers the whole log: customers 25 and 26 are created without a line of their
    // own, and the first line is there only because 25 had no payment method.
    EXPECT_EQ(run([](auto &job) { job.ReceiveAll(); }),
        (QStringList {QStringLiteral("I 25: Cliente no tiene Forma de Pago. Se le asigna la forma de pago: TC"),
            QStringLiteral("I Modificado Cliente en TALVO: 27")}));
    auto *c25 = customer(25);
    EXPECT_EQ(c25->FormaPago->AsString(), QStringLiteral("TC"));
    // Without an account in the settings, one is made that ends in the customer's code: 25 gives
    // 43000025.
    EXPECT_EQ(c25->CuentaContable->AsString(), QStringLiteral("43000025"));
    EXPECT_EQ(c25->FacturarA->AsInteger(), 25);
    EXPECT_EQ(c25->EMail1->AsString(), QString());
    EXPECT_EQ(c25->FechaAlta->AsDateTime().date(), QDate(2020, 5, 4));
    EXPECT_EQ(c25->Pais->AsString(), QStringLiteral("34"));
    EXPECT_EQ(shipTo(25), nullptr);
    EXPECT_EQ(customer(26)->FormaPago->AsString(), QStringLiteral("TR"));
    auto *envio = shipTo(26);
    ASSERT_NE(envio, nullptr);
    EXPECT_EQ(envio->Direccion1->AsString(), QStringLiteral("Avenida Puerto 2"));
    EXPECT_EQ(envio->CPostal->AsString(), QStringLiteral("46024"));
    EXPECT_EQ(envio->Poblacion->AsString(), QStringLiteral("Valencia")); // no POBENV: the customer's
    EXPECT_EQ(envio->Nombre->AsString(), QStringLiteral("Cliente 26"));
    auto *c27 = customer(27);
    EXPECT_EQ(c27->FormaPago->AsString(), QStringLiteral("CONTADO"));
    EXPECT_EQ(c27->CuentaContable->AsString(), QStringLiteral("43000777"));
    EXPECT_EQ(c27->Nombre->AsString(), QStringLiteral("Cliente 27"));
    EXPECT_EQ(s_db->rowCount(QStringLiteral("Clientes")), 3); // never the prospect

    // The installation's account for new customers, and one customer alone.
    shopRow(28, {{"FORPAG", "TR"}});
    // An account in the settings takes the place of the one made from the code, so customer 28
    // gets 43009999.
    TYlosLinkSettings withAccount = linkSettings();
    withAccount.ClientesCuentaContablePorDefecto = QStringLiteral("43009999");
    run([](auto &job) { job.ReceiveOne(28); }, withAccount);
    EXPECT_EQ(customer(28)->CuentaContable->AsString(), QStringLiteral("43009999"));
}

// The cases share one customer and run in order: the first creates 7 on the shop, the middle ones
// find it there and the last deletes it. Changing the order changes the expected status lines.
TEST_F(ylosSyncClientesTest, ProgressAndStatusLinesNameTheCustomers)
{
    auto *dc = create<TdcClientes>();
    dc->OpenAndAppend();
    dc->Codigo->setAsInteger(7);
    dc->Nombre->setAsString(QStringLiteral("Bar Pepe"));
    dc->FormaPago->setAsString(QStringLiteral("CONTADO"));
    dc->Post();
    struct Case {
        std::function<void(TylosSyncClientes &)> step;
        QString progress;
        QString status; // the last
    };
    const Case cases[] = {
        {[](auto &job) { job.SendChanges(2, {}); }, QStringLiteral("Enviando los cambios de Cliente en Talvo"),
            QStringLiteral("Modificando en Tabla _LNG")},
        {[](auto &job) { job.SendAll(); }, QStringLiteral("Enviando Clientes a ylos"),
            QStringLiteral("Modificando en Tabla _LNG")},
        {[](auto &job) { job.ReceiveAll(); }, QStringLiteral("Recibiendo Clientes de ylos"),
            QStringLiteral("Modificando registro: 7 de Cliente en Talvo")},
        {[](auto &job) { job.ReceiveChanges(2, {}); }, QStringLiteral("Recibiendo los cambios de Clientes en ylos"),
            QStringLiteral("Leyendo 7")},
        {[](auto &job) { job.DeleteRemote(7, false); }, QString(),
            QStringLiteral("Borrado registro: 7 de Clientes en ylos")},
    };
    for (const Case &c : cases) {
        run(c.step);
        // Deleting reports no progress. value(0) of an empty list is an empty text, which equals
        // the QString() of that case.
        EXPECT_EQ(m_lines.progress.value(0), c.progress);
        // With no status lines the index would be -1, for which value() gives an empty text, so
        // the check fails cleanly instead of crashing.
        EXPECT_EQ(m_lines.status.value(m_lines.status.size() - 1), c.status) << m_lines.status.join(u'|').toStdString();
    }
    // The last case removed customer 7 from the shop, so sending it now has to create it again.
    run([](auto &job) { job.SendOne(7); });
    EXPECT_TRUE(m_lines.status.contains(QStringLiteral("Creando registro: 7 de Cliente en ylos")))
        << m_lines.status.join(u'|').toStdString();
}

TEST_F(ylosSyncClientesTest, ACustomerTheShopCannotTakeIsLoggedAndTheNextSent)
{
    auto *dc = create<TdcClientes>();
    // The customer that fails has the lower code. That 9 still arrives shows that the error ends
    // only the one record and not the whole run.
    for (int code : {8, 9}) {
        dc->OpenAndAppend();
        dc->Codigo->setAsInteger(code);
        dc->Nombre->setAsString(QStringLiteral("Cliente %1").arg(code));
        dc->FormaPago->setAsString(QStringLiteral("CONTADO"));
        // The shop keeps countries as numbers.
        dc->Pais->setAsString(code == 8 ? QStringLiteral("ES") : QStringLiteral("34"));
        dc->Post();
    }
    // The refusal is an E line that begins with the customer's code. Customer 9 adds no line,
    // since SendAll() does not announce what it creates.
    EXPECT_EQ(run([](auto &job) { job.SendAll(); }),
        QStringList {QStringLiteral("E 8: El código de país \"ES\" no es numérico y ylos sólo admite países con "
                                    "código numérico")});
    const QList<QVariantMap> shop = ShopRows(kDb, QStringLiteral("CLIENTES"));
    // An ASSERT, because shop[0] below would be out of range if nothing had been sent.
    ASSERT_EQ(shop.size(), 1);
    EXPECT_EQ(shop[0].value("CODCLI").toInt(), 9);
}

} // namespace
} // namespace talvo::ecommerce::clientes_sync_test
