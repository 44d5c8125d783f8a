// The record base and the connection on the private shop server: modes,
// statements by the key as read, booleans, case-blind locate, texts cut to
// their size and keys never cut, times written in whole seconds.
#include <QDateTime>
#include <QSqlError>

#include <gtest/gtest.h>

#include "ecommerce/YlosConnection.h"
#include "ecommerce/YlosRecord.h"
#include "tests/support/shop/ShopBuilders.h"
#include "tests/support/shop/ShopServer.h"

namespace talvo::ecommerce {
namespace {

using talvo::test::ExecShop;
using talvo::test::InsertShopRow;
using talvo::test::RaisedText;
using talvo::test::ShopRows;

const QString kDb = QStringLiteral("registros");

// A family record on the base, as the shop's record classes are built.
class TFamiliaPrueba final : public TYlosRecord {
public:
    TFamiliaPrueba()
        : TYlosRecord(QStringLiteral("TFamiliaPrueba"), QStringLiteral("FAMILIA"),
            {{QStringLiteral("CODFAM"), TYlosFieldKind::String, 10, true},
                {QStringLiteral("PUB"), TYlosFieldKind::Boolean, 0, true},
                {QStringLiteral("DES"), TYlosFieldKind::String, 50, true},
                {QStringLiteral("TS"), TYlosFieldKind::DateTime, 0, true}},
            {QStringLiteral("CODFAM")})
    {
    }
    void OpenList() { OpenRead({QStringLiteral("SELECT CODFAM, PUB, DES, TS FROM FAMILIA ORDER BY CODFAM")}); }
    void OpenForUpdate()
    {
        OpenUpdate({QStringLiteral("SELECT CODFAM, PUB, DES, TS "), QStringLiteral("FROM FAMILIA"),
                       QStringLiteral("WHERE CODFAM = :PAM_CODFAM")},
            1);
    }
    bool LocateForUpdate(const QString &code) { return LocateUpdate({code}); }
    void LocateForUpdateOrRaise(const QString &code) { LocateUpdateOrRaise({code}, QStringLiteral("Familia"), code); }
};

TYlosConnectionParams shopParams(const QString &password = QLatin1String(test::kShopPassword))
{
    return {kDb, QStringLiteral("tienda.ejemplo"), QLatin1String(test::kShopUser), password};
}

class YlosRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::TShopServer::Instance().CreateShopDatabase(kDb);
        InsertShopRow(kDb, QStringLiteral("FAMILIA"),
            {{QStringLiteral("CODFAM"), QStringLiteral("BEB")}, {QStringLiteral("PUB"), QStringLiteral("Y")},
                {QStringLiteral("DES"), QStringLiteral("Bebidas")},
                {QStringLiteral("TS"), QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0))}});
        connection.Connect();
        record.SetConnection(connection);
    }
    TYlosConnection connection {shopParams()};
    TFamiliaPrueba record;
};

TEST_F(YlosRecordTest, ConnectionRefusesWithTheDriversText)
{
    TYlosConnection wrong(shopParams(QStringLiteral("otra")));
    const QString text = RaisedText([&wrong] { wrong.Connect(); });
    EXPECT_TRUE(text.startsWith(QStringLiteral("Access denied for user"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("otra")));
    EXPECT_FALSE(wrong.Connected());
}

TEST_F(YlosRecordTest, HostAndPortOfTheSettings)
{
    struct Case {
        const char *setting;
        const char *host;
        int port;
    };
    for (const Case &c : {Case {"web.ejemplo:3307", "web.ejemplo", 3307}, Case {"web.ejemplo", "web.ejemplo", -1},
             Case {" 10.0.0.5:3306 ", "10.0.0.5", 3306}}) {
        {
            const QSqlDatabase made
                = MakeYlosDatabase(QStringLiteral("ylos-prueba-host"), {kDb, QLatin1String(c.setting), {}, {}});
            EXPECT_EQ(made.hostName(), QLatin1String(c.host)) << c.setting;
            EXPECT_EQ(made.port(), c.port) << c.setting;
        }
        QSqlDatabase::removeDatabase(QStringLiteral("ylos-prueba-host"));
    }
}

TEST_F(YlosRecordTest, LocateNeedsUpdateModeUntilOpenedForUpdateAgain)
{
    const QString notUpdate = QStringLiteral("TFamiliaPrueba - No esta en modo Update");
    EXPECT_EQ(RaisedText([this] { record.LocateForUpdate(QStringLiteral("BEB")); }), notUpdate);
    record.OpenForUpdate();
    EXPECT_TRUE(record.IsEmpty());
    EXPECT_TRUE(record.LocateForUpdate(QStringLiteral("beb")));
    record.OpenList();
    EXPECT_EQ(RaisedText([this] { record.LocateForUpdate(QStringLiteral("BEB")); }), notUpdate);
    record.OpenForUpdate();
    EXPECT_FALSE(record.LocateForUpdate(QStringLiteral("NADA")));
    EXPECT_EQ(RaisedText([this] { record.LocateForUpdateOrRaise(QStringLiteral("NADA")); }),
        QStringLiteral("TFamiliaPrueba - No existe Familia con código: NADA"));
}

TEST_F(YlosRecordTest, ReadsBooleansAndLocatesWithoutRegardToCase)
{
    InsertShopRow(kDb, QStringLiteral("FAMILIA"),
        {{QStringLiteral("CODFAM"), QStringLiteral("Cafe")}, {QStringLiteral("PUB"), QStringLiteral("N")},
            {QStringLiteral("DES"), QStringLiteral("Café")}});
    record.OpenList();
    ASSERT_EQ(record.RecordCount(), 2);
    EXPECT_TRUE(record.AsBoolean(QStringLiteral("PUB")));
    EXPECT_TRUE(record.Locate(QStringLiteral("CODFAM"), QStringLiteral("CAFE")));
    EXPECT_EQ(record.AsString(QStringLiteral("DES")), QStringLiteral("Café"));
    EXPECT_FALSE(record.AsBoolean(QStringLiteral("PUB")));
    EXPECT_FALSE(record.Locate(QStringLiteral("CODFAM"), QStringLiteral("TE")));
    EXPECT_EQ(record.AsString(QStringLiteral("CODFAM")), QStringLiteral("Cafe"));
}

TEST_F(YlosRecordTest, EditWritesByTheKeyAsReadInWholeSecondsAndCutTexts)
{
    record.OpenForUpdate();
    ASSERT_TRUE(record.LocateForUpdate(QStringLiteral("BEB")));
    record.Edit();
    // The key changes too: the row is found by the key it was read with.
    record.SetValue(QStringLiteral("CODFAM"), QStringLiteral("BEBIDAS"));
    record.SetBoolean(QStringLiteral("PUB"), false);
    record.SetValue(QStringLiteral("DES"), QString(60, QLatin1Char('x')));
    record.SetValue(QStringLiteral("TS"), QDateTime(QDate(2024, 5, 2), QTime(8, 30, 15, 999)));
    record.Post();
    const auto rows = ShopRows(kDb, QStringLiteral("FAMILIA"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][QStringLiteral("CODFAM")].toString(), QStringLiteral("BEBIDAS"));
    EXPECT_EQ(rows[0][QStringLiteral("PUB")].toString(), QStringLiteral("N"));
    EXPECT_EQ(rows[0][QStringLiteral("DES")].toString(), QString(50, QLatin1Char('x')));
    EXPECT_EQ(rows[0][QStringLiteral("TS")].toDateTime(), QDateTime(QDate(2024, 5, 2), QTime(8, 30, 15)));
    // The record holds what was written.
    EXPECT_EQ(record.AsDateTime(QStringLiteral("TS")), QDateTime(QDate(2024, 5, 2), QTime(8, 30, 15)));
    // Characters beyond the basic plane count one each and are never split.
    const QString glass = QString::fromUcs4(U"\U0001F377");
    struct Case {
        QString written;
        QString stored;
    };
    for (const Case &c : {Case {QStringLiteral("Bebidas frías"), QStringLiteral("Bebidas frías")},
             Case {QString(49, QLatin1Char('v')) + glass + glass, QString(49, QLatin1Char('v')) + glass}}) {
        record.Edit();
        record.SetValue(QStringLiteral("DES"), c.written);
        record.Post();
        EXPECT_EQ(ShopRows(kDb, QStringLiteral("FAMILIA"))[0][QStringLiteral("DES")].toString(), c.stored);
    }
}

TEST_F(YlosRecordTest, AppendWritesOnlyTheColumnsSetAndRefusesAKeyTooLong)
{
    record.OpenForUpdate();
    ASSERT_FALSE(record.LocateForUpdate(QStringLiteral("VIN")));
    record.Append();
    record.SetValue(QStringLiteral("CODFAM"), QStringLiteral("VIN"));
    record.SetValue(QStringLiteral("PUB"), true);
    record.Post();
    const auto rows = ShopRows(kDb, QStringLiteral("FAMILIA"), QStringLiteral("CODFAM = ?"), {QStringLiteral("VIN")});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][QStringLiteral("PUB")].toString(), QStringLiteral("Y"));
    EXPECT_EQ(rows[0][QStringLiteral("DES")].toString(), QString());

    record.Append();
    record.SetValue(QStringLiteral("CODFAM"), QStringLiteral("VINOSDEMESA"));
    EXPECT_EQ(RaisedText([this] { record.Post(); }),
        QStringLiteral("TFamiliaPrueba - El código \"VINOSDEMESA\" no cabe en CODFAM (10 caracteres)"));
    record.Cancel();
    EXPECT_EQ(ShopRows(kDb, QStringLiteral("FAMILIA")).size(), 2);
}

TEST_F(YlosRecordTest, DeleteByTheKeyAndRefusalsComeFromTheServer)
{
    record.OpenForUpdate();
    ASSERT_TRUE(record.LocateForUpdate(QStringLiteral("BEB")));
    record.Edit();
    record.SetValue(QStringLiteral("PUB"), QStringLiteral("X"));
    const QString refused = RaisedText([this] { record.Post(); });
    EXPECT_TRUE(refused.contains(QStringLiteral("FAMILIA_PUB"))) << refused.toStdString();
    record.Cancel();
    record.Delete();
    EXPECT_TRUE(record.IsEmpty());
    EXPECT_TRUE(ShopRows(kDb, QStringLiteral("FAMILIA")).isEmpty());
    EXPECT_EQ(ExecShop(kDb, QStringLiteral("DELETE FROM FAMILIA")), 0);
}

TEST_F(YlosRecordTest, MillisecondColumnsGetWholeSecondsToo)
{
    const QString precise = QStringLiteral("registros3");
    test::TShopServer::Instance().CreateShopDatabase(precise, test::TShopTimes::Milliseconds);
    TYlosConnection preciseConnection(
        TYlosConnectionParams {precise, {}, QLatin1String(test::kShopUser), QLatin1String(test::kShopPassword)});
    preciseConnection.Connect();
    record.SetConnection(preciseConnection);
    record.OpenForUpdate();
    record.Append();
    record.SetValue(QStringLiteral("CODFAM"), QStringLiteral("T"));
    record.SetValue(QStringLiteral("TS"), QDateTime(QDate(2024, 5, 2), QTime(8, 30, 15, 400)));
    record.Post();
    ExecShop(precise, QStringLiteral("UPDATE FAMILIA SET DES = 'x', TS = ? WHERE CODFAM = 'T'"),
        {QDateTime(QDate(2024, 5, 2), QTime(8, 30, 16, 250))});
    ASSERT_TRUE(record.LocateForUpdate(QStringLiteral("T")));
    // The server keeps milliseconds of its own writes; ours have none.
    EXPECT_EQ(record.AsDateTime(QStringLiteral("TS")).time().msec(), 250);
    record.Edit();
    record.SetValue(QStringLiteral("TS"), QDateTime(QDate(2024, 5, 2), QTime(8, 30, 17, 999)));
    record.Post();
    EXPECT_EQ(ShopRows(precise, QStringLiteral("FAMILIA"))[0][QStringLiteral("TS")].toDateTime(),
        QDateTime(QDate(2024, 5, 2), QTime(8, 30, 17)));
}

TEST_F(YlosRecordTest, AStoppedServerGivesTheDriversErrorAndComesBack)
{
    record.OpenForUpdate();
    test::TShopServer &server = test::TShopServer::Instance();
    server.Stop();
    EXPECT_FALSE(server.Running());
    bool refused = false;
    try {
        record.LocateForUpdate(QStringLiteral("BEB"));
    } catch (const EYlosDatabaseError &e) {
        refused = !e.message().isEmpty();
    }
    EXPECT_TRUE(refused);
    server.Start();
    connection.Reconnect();
    record.SetConnection(connection);
    record.OpenForUpdate();
    EXPECT_TRUE(record.LocateForUpdate(QStringLiteral("BEB")));
}

// A shop that cannot be reached or was lost is told in Spanish, with the
// driver's words after; any other error is the driver's alone.
TEST(YlosTexts, AnUnreachableOrLostShopIsSaidSoInSpanish)
{
    struct Case {
        const char *code;
        const char *text;
    };
    for (const Case &c : {Case {"2002", "No se puede conectar con la base de datos de la tienda: Can't connect"},
             Case {"2003", "No se puede conectar con la base de datos de la tienda: Can't connect"},
             Case {"2006", "Se ha perdido la conexión con la base de datos de la tienda: Can't connect"},
             Case {"2013", "Se ha perdido la conexión con la base de datos de la tienda: Can't connect"},
             Case {"1045", "Can't connect"}}) {
        SCOPED_TRACE(c.code);
        const QSqlError error(QStringLiteral("QMYSQL: Unable to execute query"), QStringLiteral("Can't connect"),
            QSqlError::StatementError, QString::fromLatin1(c.code));
        EXPECT_EQ(YlosErrorText(error), QString::fromUtf8(c.text));
    }
}

TEST(YlosTexts, OrderKeyWritesTheYearInItsShortestForm)
{
    struct Case {
        double eje;
        const char *text;
    };
    for (const Case &c : {Case {2024.0, "IN:2024:15"}, Case {2024.5, "IN:2024.5:15"}, Case {0.0, "IN:0:15"}})
        EXPECT_EQ(YlosOrderKeyText(QStringLiteral("IN"), c.eje, 15), QLatin1String(c.text));
}

} // namespace
} // namespace talvo::ecommerce
