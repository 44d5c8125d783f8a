// The record classes of the shop's families, subfamilies, manufacturers,
// payment methods and countries on the private server: every statement runs
// on the shop's tables, the lists leave out rows without their language
// row, and the not-found texts name the key as the jobs' lines do.
#include <QDateTime>
#include <functional>

#include <gtest/gtest.h>

#include "ecommerce/YlosConnection.h"
#include "ecommerce/YlosFamilias.h"
#include "ecommerce/YlosMaestros.h"
#include "tests/support/shop/ShopBuilders.h"
#include "tests/support/shop/ShopServer.h"

namespace talvo::ecommerce::master_tables_test {
namespace {

using talvo::test::InsertShopRow;
using talvo::test::RaisedText;

const QString kDb = QStringLiteral("maestros");
const QDateTime kMarch(QDate(2024, 3, 1), QTime(10, 0, 0));

QStringList column(TYlosRecord &record, const QString &name)
{
    QStringList values;
    for (record.First(); !record.Eof(); record.Next())
        values.append(record.AsString(name));
    return values;
}

class YlosMasterTablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::TShopServer::Instance().CreateShopDatabase(kDb);
        connection.Connect();
    }
    void row(const char *table, const QVariantMap &columns) { InsertShopRow(kDb, QLatin1String(table), columns); }
    TYlosConnection connection {
        TYlosConnectionParams {kDb, {}, QLatin1String(test::kShopUser), QLatin1String(test::kShopPassword)}};
};

TEST_F(YlosMasterTablesTest, EveryStatementRunsOnTheShopTables)
{
    TYlosFamilia familia;
    TYlosFamilia_Lng familiaLng;
    TYlosFamiliaSync familiaSync;
    TYlosSubFam subfam;
    TYlosSubFam_Lng subfamLng;
    TYlosSubFamSync subfamSync;
    TYlosFabricantes fabricantes;
    TYlosFormasPago formasPago;
    TYlosPaises paises;
    for (TYlosRecord *r : std::initializer_list<TYlosRecord *> {
             &familia, &familiaLng, &familiaSync, &subfam, &subfamLng, &subfamSync, &fabricantes, &formasPago, &paises})
        r->SetConnection(connection);
    const QString a = QStringLiteral("A");
    const std::function<void()> steps[]
        = {[&] { familia.OpenList(); }, [&] { familia.OpenForUpdate(); }, [&] { familia.LocateForUpdate(a); },
            [&] { familiaLng.OpenForUpdate(); }, [&] { familiaLng.LocateForUpdate(a, QStringLiteral("1")); },
            [&] { familiaSync.OpenChanges({}); }, [&] { familiaSync.OpenChanges(kMarch); }, [&] { subfam.OpenList(); },
            [&] { subfam.OpenForUpdate(); }, [&] { subfam.LocateForUpdate(a, a); }, [&] { subfamLng.OpenForUpdate(); },
            [&] { subfamLng.LocateForUpdate(a, a, QStringLiteral("1")); }, [&] { subfamSync.OpenChanges({}); },
            [&] { subfamSync.OpenChanges(kMarch); }, [&] { fabricantes.OpenList(); },
            [&] { fabricantes.OpenForUpdate(); }, [&] { fabricantes.LocateForUpdate(a); },
            [&] { formasPago.OpenList(); }, [&] { formasPago.OpenForUpdate(); }, [&] { formasPago.LocateForUpdate(a); },
            [&] { paises.OpenList(); }, [&] { paises.OpenForUpdate(); }, [&] { paises.LocateForUpdate(34); }};
    int step = 0;
    for (const auto &run : steps)
        EXPECT_EQ(RaisedText(run), QString()) << "paso " << step++;
}

TEST_F(YlosMasterTablesTest, ListsNeedTheLanguageRowAndMissingRowsAreNamed)
{
    row("FAMILIA", {{"CODFAM", "ABC"}, {"DES", "propia"}, {"TS", kMarch}});
    row("FAMILIA_LNG", {{"CODFAM", "ABC"}, {"LNG_ID", "1"}, {"DES", "Alimentos"}});
    row("FAMILIA", {{"CODFAM", "SIN"}, {"TS", kMarch}});
    row("SUBFAM", {{"CODFAM", "ABC"}, {"CODSUBFAM", "01"}, {"TS", kMarch}});
    row("SUBFAM_LNG", {{"CODFAM", "ABC"}, {"CODSUBFAM", "01"}, {"LNG_ID", "1"}, {"DES", "Frescos"}});
    row("SUBFAM", {{"CODFAM", "ABC"}, {"CODSUBFAM", "02"}, {"TS", kMarch}});
    row("FABRICAN", {{"CODFAB", "F1"}});
    row("FABRICAN_LNG", {{"CODFAB", "F1"}, {"LNG_ID", "1"}, {"NOMBRE", "Acme"}});
    row("FABRICAN", {{"CODFAB", "F2"}, {"NOMBRE", "propio"}});

    TYlosFamilia familia;
    familia.SetConnection(connection);
    familia.OpenList();
    EXPECT_EQ(column(familia, QStringLiteral("CODFAM")), QStringList {QStringLiteral("ABC")});
    EXPECT_EQ(column(familia, QStringLiteral("DES")), QStringList {QStringLiteral("Alimentos")});
    EXPECT_EQ(RaisedText([&] { familia.OpenOne(QStringLiteral("SIN")); }),
        QStringLiteral("TYlosFamilia - No existe familia con código: SIN"));
    EXPECT_EQ(RaisedText([&] { familia.LocateForUpdate(QStringLiteral("SIN")); }),
        QStringLiteral("TYlosFamilia - No esta en modo Update"));
    familia.OpenForUpdate();
    EXPECT_TRUE(familia.LocateForUpdate(QStringLiteral("abc")));
    EXPECT_EQ(familia.AsString(QStringLiteral("DES")), QStringLiteral("propia"));

    TYlosSubFam subfam(u'.');
    subfam.SetConnection(connection);
    subfam.OpenList();
    EXPECT_EQ(column(subfam, QStringLiteral("CODSUBFAM")), QStringList {QStringLiteral("01")});
    subfam.OpenOne(QStringLiteral("ABC"), QStringLiteral("01"));
    EXPECT_EQ(subfam.AsString(QStringLiteral("DES")), QStringLiteral("Frescos"));
    EXPECT_EQ(RaisedText([&] { subfam.OpenOne(QStringLiteral("ABC"), QStringLiteral("02")); }),
        QStringLiteral("TYlosSubFam - No existe subfamilia con código: ABC.02"));
    subfam.OpenForUpdate();
    EXPECT_EQ(RaisedText([&] { subfam.LocateForUpdateOrRaise(QStringLiteral("ABC"), QStringLiteral("03")); }),
        QStringLiteral("TYlosSubFam - No existe subfamilia con código: ABC.03"));

    TYlosFabricantes fabricantes;
    fabricantes.SetConnection(connection);
    fabricantes.OpenList();
    EXPECT_EQ(column(fabricantes, QStringLiteral("NOMBRE")), QStringList {QStringLiteral("Acme")});
    EXPECT_EQ(RaisedText([&] { fabricantes.OpenOne(QStringLiteral("F2")); }),
        QStringLiteral("TYlosFabricantes - No existe Fabricantes con código: F2"));

    TYlosFormasPago formasPago;
    formasPago.SetConnection(connection);
    formasPago.OpenForUpdate();
    EXPECT_EQ(RaisedText([&] { formasPago.LocateForUpdateOrRaise(QStringLiteral("XX")); }),
        QStringLiteral("TYlosFormasPago - No existe FormasPago con código: XX"));

    TYlosPaises paises;
    paises.SetConnection(connection);
    EXPECT_EQ(RaisedText([&] { paises.OpenOne(34); }), QStringLiteral("TYlosPaises - No existe Paises con código: 34"));
}

} // namespace
} // namespace talvo::ecommerce::master_tables_test
