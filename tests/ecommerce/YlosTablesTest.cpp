// The record classes of the shop's articles, customers and orders on the
// private server: every statement runs on the shop's tables, lists leave
// out what they must, keys are written as the texts say.
#include <QDateTime>
#include <functional>

#include <gtest/gtest.h>

#include "ecommerce/YlosArticulo.h"
#include "ecommerce/YlosClientes.h"
#include "ecommerce/YlosConnection.h"
#include "ecommerce/YlosPedidos.h"
#include "tests/support/shop/ShopBuilders.h"
#include "tests/support/shop/ShopServer.h"

namespace talvo::ecommerce {
namespace {

using talvo::test::InsertShopRow;
using talvo::test::RaisedText;
using talvo::test::ShopRows;

const QString kTablesDb = QStringLiteral("tablas");
const QDateTime kMarch(QDate(2024, 3, 1), QTime(10, 0, 0));
const QDateTime kApril(QDate(2024, 4, 1), QTime(10, 0, 0));

QStringList column(TYlosRecord &record, const QString &name)
{
    QStringList values;
    for (record.First(); !record.Eof(); record.Next())
        values.append(record.AsString(name));
    return values;
}

void article(const QString &code, const char *erpSync, const QDateTime &ts, bool withLanguage = true)
{
    InsertShopRow(kTablesDb, QStringLiteral("ARTICULO"),
        {{QStringLiteral("CODART"), code}, {QStringLiteral("DES"), QStringLiteral("propia")},
            {QStringLiteral("ERP_SYNC"), QLatin1String(erpSync)}, {QStringLiteral("TS"), ts},
            {QStringLiteral("PREVENB"), 12.1}});
    if (withLanguage)
        InsertShopRow(kTablesDb, QStringLiteral("ARTICULO_LNG"),
            {{QStringLiteral("CODART"), code}, {QStringLiteral("LNG_ID"), QStringLiteral("1")},
                {QStringLiteral("DES"), QString(QStringLiteral("Texto ") + code)}});
}

void order(const QString &can, double eje, int numped, int estado, const QDateTime &ts)
{
    InsertShopRow(kTablesDb, QStringLiteral("PEDCLICA"),
        {{QStringLiteral("CAN"), can}, {QStringLiteral("EJE"), eje}, {QStringLiteral("NUMPED"), numped},
            {QStringLiteral("ESTADO"), estado}, {QStringLiteral("TS"), ts}});
}

class YlosTablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::TShopServer::Instance().CreateShopDatabase(kTablesDb);
        connection.Connect();
    }
    TYlosConnection connection {
        TYlosConnectionParams {kTablesDb, {}, QLatin1String(test::kShopUser), QLatin1String(test::kShopPassword)}};
};

TEST_F(YlosTablesTest, EveryStatementRunsOnTheShopTables)
{
    TYlosArticulo articulo;
    TYlosArticuloSync articuloSync;
    TYlosArticulo_Lng lng;
    TYlosArticuloStockSync stock;
    TYlosClientes clientes;
    TYlosClientesSync clientesSync;
    TYlosPedidosCab cab;
    TYlosPedidosCabSyncEstado estado;
    TYlosPedidosLin lin;
    for (TYlosRecord *r : std::initializer_list<TYlosRecord *> {
             &articulo, &articuloSync, &lng, &stock, &clientes, &clientesSync, &cab, &estado, &lin})
        r->SetConnection(connection);
    const std::function<void()> steps[]
        = {[&] { articulo.OpenList(); }, [&] { articulo.OpenForUpdate(); }, [&] { articuloSync.OpenChanges({}); },
            [&] { articuloSync.OpenChanges(kMarch); }, [&] { lng.OpenForUpdate(); }, [&] { stock.OpenStocks(); },
            [&] { clientes.OpenList(); }, [&] { clientes.OpenForUpdate(); }, [&] { clientesSync.OpenChanges({}); },
            [&] { clientesSync.OpenChanges(kMarch); }, [&] { cab.OpenPending(QStringLiteral("IN"), {}); },
            [&] { cab.OpenPending(QStringLiteral("IN"), kMarch); }, [&] { cab.OpenForUpdate(); },
            [&] { estado.LocateOrder(QStringLiteral("IN"), 1, 2024); }, [&] { lin.OpenForUpdate(); }};
    int step = 0;
    for (const auto &run : steps)
        EXPECT_EQ(RaisedText(run), QString()) << "paso " << step++;
}

TEST_F(YlosTablesTest, ArticleListsAndTheArticleWithoutItsLanguageRow)
{
    article(QStringLiteral("A1"), "Y", kMarch);
    article(QStringLiteral("A2"), "N", kApril);
    article(QStringLiteral("A3"), "Y", kApril);
    article(QStringLiteral("SINLNG"), "Y", kApril, false);
    TYlosArticulo articulo;
    articulo.SetConnection(connection);
    articulo.OpenList();
    EXPECT_EQ(column(articulo, QStringLiteral("CODART")), (QStringList {QStringLiteral("A1"), QStringLiteral("A3")}));
    articulo.First();
    // The texts of the language row, not the article's own.
    EXPECT_EQ(articulo.AsString(QStringLiteral("DES")), QStringLiteral("Texto A1"));
    EXPECT_DOUBLE_EQ(articulo.AsFloat(QStringLiteral("PREVENB")), 12.1);

    articulo.OpenOne(QStringLiteral("A2"));
    EXPECT_EQ(articulo.RecordCount(), 1);
    EXPECT_EQ(RaisedText([&] { articulo.OpenOne(QStringLiteral("SINLNG")); }),
        QStringLiteral("TYlosArticulo - No existe Articulo con código: SINLNG"));
    EXPECT_EQ(RaisedText([&] { articulo.LocateForUpdate(QStringLiteral("A1")); }),
        QStringLiteral("TYlosArticulo - No esta en modo Update"));
    articulo.OpenForUpdate();
    EXPECT_TRUE(articulo.LocateForUpdate(QStringLiteral("SINLNG")));
    EXPECT_EQ(articulo.AsString(QStringLiteral("DES")), QStringLiteral("propia"));

    TYlosArticuloSync changes;
    changes.SetConnection(connection);
    changes.OpenChanges({});
    EXPECT_EQ(column(changes, QStringLiteral("CODART")),
        (QStringList {QStringLiteral("A1"), QStringLiteral("A3"), QStringLiteral("SINLNG")}));
    // A time within the second of a change still lists it.
    changes.OpenChanges(kApril.addMSecs(600));
    EXPECT_EQ(
        column(changes, QStringLiteral("CODART")), (QStringList {QStringLiteral("A3"), QStringLiteral("SINLNG")}));
}

TEST_F(YlosTablesTest, LanguageRowAndStockWriter)
{
    article(QStringLiteral("A1"), "Y", kMarch);
    TYlosArticulo_Lng lng;
    lng.SetConnection(connection);
    lng.OpenForUpdate();
    ASSERT_FALSE(lng.LocateForUpdate(QStringLiteral("A1"), QStringLiteral("2")));
    ASSERT_TRUE(lng.LocateForUpdate(QStringLiteral("a1"), QStringLiteral("1")));
    lng.Edit();
    lng.SetValue(QStringLiteral("COMENTAR2"),
        YlosComentar2(lng.AsString(QStringLiteral("COMENTAR2")), QStringLiteral("A1"), QStringLiteral("Nuevo"), {}));
    lng.Post();
    EXPECT_EQ(ShopRows(kTablesDb, QStringLiteral("ARTICULO_LNG"))[0][QStringLiteral("COMENTAR2")].toString(),
        QStringLiteral("A1|Nuevo||||||||||||"));

    // The stock writer changes STOCK alone: the article keeps its TS.
    const QDateTime stampBefore = ShopRows(kTablesDb, QStringLiteral("ARTICULO"))[0][QStringLiteral("TS")].toDateTime();
    TYlosArticuloStockSync stock;
    stock.SetConnection(connection);
    stock.WriteStock(QStringLiteral("A1"), 7);
    stock.OpenStocks();
    ASSERT_EQ(stock.RecordCount(), 1);
    EXPECT_EQ(stock.AsInteger(QStringLiteral("STOCK")), 7);
    EXPECT_EQ(ShopRows(kTablesDb, QStringLiteral("ARTICULO"))[0][QStringLiteral("TS")].toDateTime(), stampBefore);
}

TEST(YlosComentar2, KeepsWhatFollowsTheThirdBar)
{
    struct Case {
        const char *stored;
        const char *written;
    };
    const Case cases[] = {
        {"", "C|D|X|||||||||||"},
        {"old|des|adi|1|2|||||||||", "C|D|X|1|2|||||||||"},
        {"old|des|adi|", "C|D|X|"},
        {"old|des", "C|D|X|||||||||||"},
        {"old|des|adi|a|b|c|d|e|f|g|h|i|j|k", "C|D|X|a|b|c|d|e|f|g|h|i|j|k"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(YlosComentar2(QLatin1String(c.stored), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("X")),
            QLatin1String(c.written))
            << c.stored;
}

TEST_F(YlosTablesTest, CustomersListAllChangesAndRaiseWithTheCode)
{
    InsertShopRow(kTablesDb, QStringLiteral("CLIENTES"),
        QVariantMap {{QStringLiteral("CODCLI"), 3}, {QStringLiteral("NOM"), QStringLiteral("Ana")},
            {QStringLiteral("TS"), kMarch}, {QStringLiteral("PUB"), QStringLiteral("Y")}});
    InsertShopRow(kTablesDb, QStringLiteral("CLIENTES"),
        QVariantMap {{QStringLiteral("CODCLI"), 5}, {QStringLiteral("TS"), kApril}});
    TYlosClientesSync changes;
    changes.SetConnection(connection);
    changes.OpenChanges({});
    EXPECT_EQ(changes.RecordCount(), 2);
    changes.OpenChanges(kApril);
    EXPECT_EQ(column(changes, QStringLiteral("CODCLI")), QStringList {QStringLiteral("5")});

    TYlosClientes clientes;
    clientes.SetConnection(connection);
    clientes.OpenForUpdate();
    clientes.LocateForUpdateOrRaise(3);
    EXPECT_TRUE(clientes.AsBoolean(QStringLiteral("PUB")));
    clientes.Edit();
    clientes.SetValue(QStringLiteral("NOM"), QString(60, QLatin1Char('n')));
    clientes.Post();
    EXPECT_EQ(ShopRows(kTablesDb, QStringLiteral("CLIENTES"), QStringLiteral("CODCLI = 3"))[0][QStringLiteral("NOM")],
        QString(50, QLatin1Char('n')));
    EXPECT_EQ(RaisedText([&] { clientes.LocateForUpdateOrRaise(7); }),
        QStringLiteral("TYlosClientes - No existe Clientes con código: 7"));
}

TEST_F(YlosTablesTest, PendingOrdersOfTheSeriesBoundAsAParameter)
{
    order(QStringLiteral("IN"), 2024, 1, 0, kMarch);
    order(QStringLiteral("IN"), 2024, 2, 5, kApril);
    order(QStringLiteral("IN"), 2024, 3, 1, kApril);
    order(QStringLiteral("WB"), 2024, 4, 0, kApril);
    TYlosPedidosCab cab;
    cab.SetConnection(connection);
    cab.OpenPending(QStringLiteral("IN"), {});
    EXPECT_EQ(column(cab, QStringLiteral("NUMPED")), (QStringList {QStringLiteral("1"), QStringLiteral("2")}));
    cab.OpenPending(QStringLiteral("IN"), kApril);
    EXPECT_EQ(column(cab, QStringLiteral("NUMPED")), QStringList {QStringLiteral("2")});
    // A series with a quote is a value, never a piece of the statement.
    EXPECT_EQ(RaisedText([&] { cab.OpenPending(QStringLiteral("I' OR '1'='1"), {}); }), QString());
    EXPECT_TRUE(cab.IsEmpty());
}

TEST_F(YlosTablesTest, OrderKeysInTheTextsAndTheOrderStateWrite)
{
    order(QStringLiteral("IN"), 2024, 15, 0, kMarch);
    for (int line : {2, 1})
        InsertShopRow(kTablesDb, QStringLiteral("PEDCLILI"),
            {{QStringLiteral("CAN"), QStringLiteral("IN")}, {QStringLiteral("EJE"), 2024.0},
                {QStringLiteral("NUMPED"), 15}, {QStringLiteral("NUMLIN"), line},
                {QStringLiteral("CODART"), QStringLiteral("L%1").arg(line)}});
    TYlosPedidosCab cab;
    TYlosPedidosLin lin;
    cab.SetConnection(connection);
    lin.SetConnection(connection);
    cab.OpenForUpdate();
    lin.OpenForUpdate();
    cab.LocateForUpdateOrRaise(QStringLiteral("IN"), 15, 2024.0);
    EXPECT_EQ(RaisedText([&] { cab.LocateForUpdateOrRaise(QStringLiteral("IN"), 16, 2024.0); }),
        QStringLiteral("TYlosPedidosCab - No existe PedidosCab con código: IN:2024:16"));
    ASSERT_TRUE(lin.LocateForUpdate(QStringLiteral("IN"), 15, 2024.0));
    EXPECT_EQ(column(lin, QStringLiteral("CODART")), (QStringList {QStringLiteral("L1"), QStringLiteral("L2")}));
    EXPECT_EQ(RaisedText([&] { lin.LocateForUpdateOrRaise(QStringLiteral("IN"), 15, 2023.0); }),
        QStringLiteral("TYlosPedidosLin - No existe PedidosLin con código: IN:2023:15"));

    TYlosPedidosCabSyncEstado estado;
    estado.SetConnection(connection);
    EXPECT_FALSE(estado.LocateOrder(QStringLiteral("IN"), 15, 2025.0));
    ASSERT_TRUE(estado.LocateOrder(QStringLiteral("IN"), 15, 2024.0));
    estado.Edit();
    estado.SetValue(QStringLiteral("ESTADO"), 3);
    estado.SetValue(QStringLiteral("SITUACION"), QStringLiteral("Enviado"));
    estado.Post();
    const auto rows = ShopRows(kTablesDb, QStringLiteral("PEDCLICA"));
    EXPECT_EQ(rows[0][QStringLiteral("ESTADO")].toInt(), 3);
    EXPECT_EQ(rows[0][QStringLiteral("SITUACION")].toString(), QStringLiteral("Enviado"));
}

} // namespace
} // namespace talvo::ecommerce
