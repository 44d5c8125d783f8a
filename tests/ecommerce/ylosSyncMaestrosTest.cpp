// The shop's manufacturers, payment methods and countries taken over: an
// import leaves the program's rows as the shop has them, a second import
// changes nothing, a country's number finds the program's code in decimal
// and a manufacturer without its language row stays out.
#include <QDateTime>
#include <QMap>

#include <gtest/gtest.h>

#include "ecommerce/YlosConnection.h"
#include "ecommerce/ylosSyncMaestros.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/dmProductosClasificacion.h"
#include "tests/ecommerce/SyncJobLines.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/shop/ShopBuilders.h"
#include "tests/support/shop/ShopServer.h"

namespace talvo::ecommerce::maestros_sync_test {
namespace {

using talvo::test::InsertShopRow;
using talvo::test::ShopRows;

// Each test puts rows into a shop database and into the program's tables, runs sync jobs between
// the two and compares the results. The `row` helper fills the shop side, `run` and `receiveAll`
// drive a job and return what it logged, and `programRows` reads the program side back as a map
// from code to name. `kDb` ties the connection, the inserts and the shop reads to one database, so
// they must all keep using it.
const QString kDb = QStringLiteral("tomados");

class ylosSyncMaestrosTest : public test::DataConnectionTest<ylosSyncMaestrosTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ec_maestros")); }
    void SetUp() override
    {
        test::DataConnectionTest<ylosSyncMaestrosTest>::SetUp();
        s_db->clearTables({QStringLiteral("ProductosFabricantes"), QStringLiteral("FormasPago")});
        // Other countries stay in the table, so `countries()` filters by the same two codes. A
        // test that needs a third country has to extend both lists.
        s_db->exec(QStringLiteral("DELETE FROM Paises WHERE Codigo IN ('34', '351')"));
        test::TShopServer::Instance().CreateShopDatabase(kDb);
        // `m_shop` is built with the fixture, before its database is created here, so connecting
        // has to wait until this point.
        m_shop.Connect();
    }
    void row(const char *table, const QVariantMap &columns) { InsertShopRow(kDb, QLatin1String(table), columns); }

    // Runs `step` on a new job of the kind; the lines it logged.
    template<class Job> QStringList run(const std::function<void(Job &)> &step)
    {
        Job job(nullptr, {.platform = &m_shop, .program = m_conn.get(), .context = SessionContext()});
        test::TSyncJobLines lines;
        // Attached before `step` runs, so that the lines logged during the step are collected.
        lines.Attach(job);
        step(job);
        return lines.log;
    }
    template<class Job> QStringList receiveAll()
    {
        return run<Job>([](Job &job) { job.ReceiveAll(); });
    }

    // Code and name of every row of the program's table.
    template<class Component> QMap<QString, QString> programRows(const QString &nameField, const QString &where = {})
    {
        auto *dc = create<Component>();
        QMap<QString, QString> rows;
        // `where` goes into the SQL as it stands, so pass only literal conditions. If the query
        // does not open, the loop is skipped and the map comes back empty, which shows up as a
        // mismatch in the caller's comparison.
        if (where.isEmpty() ? dc->SelectAll(QStringLiteral("Codigo"))
                            : dc->OpenSQL(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(dc->TableName(), where)))
            for (dc->First(); !dc->Eof(); dc->Next())
                rows.insert(dc->DataSet()->FieldByName(QStringLiteral("Codigo"))->AsString(),
                    dc->DataSet()->FieldByName(nameField)->AsString());
        return rows;
    }
    QMap<QString, QString> manufacturers() { return programRows<TdcProductosFabricantes>(QStringLiteral("Nombre")); }
    QMap<QString, QString> paymentMethods() { return programRows<TdcFormasPago>(QStringLiteral("Descripcion")); }
    QMap<QString, QString> countries()
    {
        return programRows<TdcPaises>(QStringLiteral("Descripcion"), QStringLiteral("Codigo IN ('34', '351')"));
    }

    TYlosConnection m_shop {
        TYlosConnectionParams {kDb, {}, QLatin1String(test::kShopUser), QLatin1String(test::kShopPassword)}};
};

TEST_F(ylosSyncMaestrosTest, ImportedTwiceTheRowsStayAsAfterTheFirst)
{
    // The two names differ on purpose: expecting "Acme" and not "propio" shows that the name comes
    // from the language row.
    row("FABRICAN", {{"CODFAB", "F1"}, {"NOMBRE", "propio"}});
    row("FABRICAN_LNG", {{"CODFAB", "F1"}, {"LNG_ID", "1"}, {"NOMBRE", "Acme"}});
    row("FABRICAN", {{"CODFAB", "F2"}, {"NOMBRE", "Sin idioma"}});
    row("FORMASPAGO", {{"FORPAG", "TR"}, {"DES", "Transferencia"}});
    row("FORMASPAGO", {{"FORPAG", "CO"}, {"DES", "Contado"}});
    row("PAISES", {{"CODPAIS", 34}, {"NOM", "España"}});
    row("PAISES", {{"CODPAIS", 351}, {"NOM", "Portugal"}});
    // The program already has country 34 under another name.
    auto *paises = create<TdcPaises>();
    paises->OpenAndAppend();
    paises->DataSet()->FieldByName(QStringLiteral("Codigo"))->setAsString(QStringLiteral("34"));
    paises->DataSet()->FieldByName(QStringLiteral("Descripcion"))->setAsString(QStringLiteral("Vieja"));
    paises->Post();

    const QMap<QString, QString> wantedManufacturers {{QStringLiteral("F1"), QStringLiteral("Acme")}};
    const QMap<QString, QString> wantedMethods {
        {QStringLiteral("CO"), QStringLiteral("Contado")}, {QStringLiteral("TR"), QStringLiteral("Transferencia")}};
    // 34 covers updating an existing row, from "Vieja" to "España"; 351 is absent beforehand and
    // covers inserting.
    const QMap<QString, QString> wantedCountries {
        {QStringLiteral("34"), QStringLiteral("España")}, {QStringLiteral("351"), QStringLiteral("Portugal")}};
    // The second pass starts from the rows the first one left and must meet the same expectations;
    // `pass` in the failure text tells which import broke them.
    for (int pass = 1; pass <= 2; ++pass) {
        EXPECT_EQ(receiveAll<TylosSyncFabricantes>(), QStringList()) << pass;
        EXPECT_EQ(receiveAll<TylosSyncFormasPago>(), QStringList()) << pass;
        EXPECT_EQ(receiveAll<TylosSyncPaises>(), QStringList()) << pass;
        EXPECT_EQ(manufacturers(), wantedManufacturers) << pass;
        EXPECT_EQ(paymentMethods(), wantedMethods) << pass;
        EXPECT_EQ(countries(), wantedCountries) << pass;
    }
    // A map keeps one entry per code, so two F1 rows would still look right above. Only the row
    // count reveals a duplicate.
    EXPECT_EQ(s_db->rowCount(QStringLiteral("ProductosFabricantes")), 1);
}

TEST_F(ylosSyncMaestrosTest, OneRowSentAndDeletedByItsKey)
{
    auto *paises = create<TdcPaises>();
    paises->OpenAndAppend();
    paises->DataSet()->FieldByName(QStringLiteral("Codigo"))->setAsString(QStringLiteral("351"));
    paises->DataSet()->FieldByName(QStringLiteral("Descripcion"))->setAsString(QStringLiteral("Portugal"));
    paises->Post();
    row("PAISES", {{"CODPAIS", 34}, {"NOM", "Espana"}, {"PUB", "Y"}});

    // 351 exists only in the program and 34 only in the shop, so each call has to carry its row
    // across. `SendOne` is given the program's text code, `ReceiveOne` the shop's number.
    run<TylosSyncPaises>([](TylosSyncPaises &job) {
        job.SendOne(QStringLiteral("351"));
        job.ReceiveOne(34);
    });
    // `value(0)` on an empty list yields an empty map, so a row that was not sent fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(ShopRows(kDb, QStringLiteral("PAISES"), QStringLiteral("CODPAIS = 351")).value(0).value("NOM"),
        QStringLiteral("Portugal"));
    EXPECT_EQ(countries().value(QStringLiteral("34")), QStringLiteral("Espana"));

    // Row 34 was written by the job, so it is selected here before it can be edited.
    paises->SelectByPK(QStringLiteral("34"));
    paises->Edit();
    paises->DataSet()->FieldByName(QStringLiteral("Descripcion"))->setAsString(QStringLiteral("España"));
    paises->Post();
    run<TylosSyncPaises>([](TylosSyncPaises &job) {
        job.SendOne(QStringLiteral("34"));
        job.DeleteRemote(351, false);
    });
    const QList<QVariantMap> shop = ShopRows(kDb, QStringLiteral("PAISES"));
    // Read without a filter, so a single row also proves that 351 was deleted. It is an ASSERT
    // because `shop[0]` below needs that row.
    ASSERT_EQ(shop.size(), 1);
    EXPECT_EQ(shop[0].value("NOM"), QStringLiteral("España"));
    // What the program does not hold stays as the shop had it.
    EXPECT_EQ(shop[0].value("PUB"), QStringLiteral("Y"));
}

} // namespace
} // namespace talvo::ecommerce::maestros_sync_test
