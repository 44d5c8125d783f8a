// The product job between the program's database and the private shop
// server: round trips with tariffs and prices with VAT, a second run that
// finds nothing to do, the questions before overwriting, a record that fails
// on either side, the shop going away in the middle of a run and a job
// without a log hook.
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include "ecommerce/YlosConnection.h"
#include "ecommerce/ylosSyncArticulo.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwException.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosTarifas.h"
#include "shell/core/CompanyParameters.h"
#include "tests/ecommerce/SyncTransactions.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductBuilders.h"
#include "tests/support/shop/ShopBuilders.h"
#include "tests/support/shop/ShopServer.h"

namespace talvo::ecommerce {
namespace {

using test::ShopRows;
using test::TShopServer;
using test::TShopTimes;

// The one shop database that the tests use; SetUp asks for it again before each of them.
const QString kShopDb = QStringLiteral("articulos");

// Times all lie in June 2024, so the day number alone tells which side holds the newer copy.
QDateTime at(int day, int hour, int minute, int second = 0, int ms = 0)
{
    return QDateTime(QDate(2024, 6, day), QTime(hour, minute, second, ms));
}

// One product as the tests write it in the program.
struct FxSyncProduct {
    // The defaults describe a published product, so a test names just the fields it is about.
    QString code;
    QString name = QStringLiteral("Agua mineral");
    QString comment = QStringLiteral("Botella de litro");
    // Family and subfamily joined by a colon. Sending splits them into CODFAM and CODSUBFAM, and
    // receiving joins them again.
    QString category = QStringLiteral("BEB:AGUA");
    QString vatType = QStringLiteral("GENERAL");
    // The price is without VAT, while the shop keeps prices with it: 10 at 21 % arrives there as
    // 12.1.
    QString price = QStringLiteral("10");
    double weight = 1.5;
    int status = 0;
    // Becomes the shop's PUB flag, as long as the product is not discontinued through its status.
    int toPos = 1;
    // The 250 milliseconds are there on purpose: the shop must receive 9:00:00 exactly.
    QDateTime changed = at(1, 9, 0, 0, 250);
    // Tariff code and price, in the program.
    QList<std::pair<QString, QString>> tariffs = {};
};

// The fixture holds a program database, a shop connection and the queues that stand in for the
// user. Each test runs once for each kind of timestamp column the shop may have, since comparing
// times decides which side is overwritten.
class ProductSyncTest : public test::DataConnectionTest<ProductSyncTest>,
                        public ::testing::WithParamInterface<TShopTimes> {
protected:
    using Base = test::DataConnectionTest<ProductSyncTest>;
    // The program's database is opened once for the whole suite, so rows outlive a test unless
    // SetUp deletes them.
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ecommerce_productos")); }

    void SetUp() override
    {
        Base::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM Productos; DELETE FROM ProductosTarifas; DELETE FROM Empresa;"));
        // These rates are the basis of the prices expected below: 21, 10 and 0 %.
        test::writeVatTypes(*s_db,
            {{QStringLiteral("GENERAL"), QStringLiteral("21"), QStringLiteral("0")},
                {QStringLiteral("REDUCIDO"), QStringLiteral("10"), QStringLiteral("0")},
                {QStringLiteral("EXENTO"), QStringLiteral("0"), QStringLiteral("0")}});
        test::FxMasterCompany company;
        company.parameters = {QStringLiteral("GrupoContableProd=MERC")};
        test::writeCompany(*s_db, company);
        // Has to follow writeCompany, so that the settings in memory are those of the row just
        // written.
        ReloadCompanySettings(m_conn.get());
        // The server is shared by the tests and started when it is not running, either at first
        // use or after a test has left it stopped.
        if (!TShopServer::Instance().Running())
            TShopServer::Instance().Start();
        // Tests add and drop constraints in this database as well as rows, so each relies on this
        // call for its starting state.
        TShopServer::Instance().CreateShopDatabase(kShopDb, times());
        m_shop = std::make_unique<TYlosConnection>(TYlosConnectionParams {
            kShopDb, QStringLiteral("tienda"), QLatin1String(test::kShopUser), QLatin1String(test::kShopPassword)});
        m_shop->Connect();
        // T1 to T9 belong to the shop's columns PREVENB to PREVENJ, one letter ahead of the index.
        // PREVENA is not among them: it carries the product's own price.
        for (int i = 0; i < 9; ++i)
            settings.Tarifas[i] = QStringLiteral("T%1").arg(i + 1);
        // The shop knows VAT types by letter. GENERAL is sent as N and REDUCIDO as R, while an
        // article marked L comes back as EXENTO.
        settings.TipoIVA_N = QStringLiteral("GENERAL");
        settings.TipoIVA_R = QStringLiteral("REDUCIDO");
        settings.TipoIVA_E = QStringLiteral("EXENTO");
    }
    void TearDown() override
    {
        // The job works on a bare pointer to this connection, so no job may be used once it is
        // reset.
        m_shop.reset();
        ClearCompanySettings();
        Base::TearDown();
    }

    TShopTimes times() const { return GetParam(); }

    // Builds a job whose hooks write into this fixture, so the job must not outlive the test. The
    // tests that change settings do so before calling this.
    std::unique_ptr<TylosSyncArticulo> job(bool interactive = false)
    {
        auto j = std::make_unique<TylosSyncArticulo>(nullptr,
            TylosSyncSetup {
                .platform = m_shop.get(), .program = m_conn.get(), .context = SessionContext(), .settings = settings});
        j->Interactive = interactive;
        // The prefix separates errors from information, which lets a test count the failures by
        // filtering on "E ".
        j->OnLog = [this](TylosSyncBase &, const QString &text, bool error) {
            log << (error ? QStringLiteral("E ") : QStringLiteral("I ")) + text;
        };
        // The questions as a window puts them, answered from the queue
        // (an empty queue cancels, as Esc does).
        j->OnConfirm = [this](const QString &question) {
            // The question is noted before the answer is chosen, so a cancelled question is
            // counted too.
            questions << question;
            return answers.isEmpty() ? TylosAnswer::Cancel : answers.takeFirst();
        };
        // Rule notes take their answers from the same queue, but a plain Yes alone returns 1. An
        // empty queue, or any other answer, gives 0.
        j->Ask = [this](const TfwRuleNote &note) {
            questions << note.Text;
            return answers.isEmpty() || answers.takeFirst() != TylosAnswer::Yes ? 0 : 1;
        };
        // Passing the text on to onStatus lets a test act in the middle of a run, at a chosen
        // record.
        j->OnStatus = [this](TylosSyncBase &, const QString &text, bool) {
            statuses << text;
            if (onStatus)
                onStatus(text);
        };
        return j;
    }

    void writeProgramProduct(const FxSyncProduct &p)
    {
        auto *dc = create<TdcProductos>();
        // Goes with the explicit Actualizado further down: the tests depend on the exact time of
        // change, so the one given must survive Post.
        dc->KeepUpdateStamp = true;
        dc->Codigo->GetAnnex()->SetIsCode(false);
        dc->SelectWhere(QStringLiteral("Codigo"), 0, QString(), QString(), QStringLiteral("="));
        dc->Append();
        dc->Codigo->setAsString(p.code);
        dc->Nombre->setAsString(p.name);
        dc->Comentario->setAsString(p.comment);
        dc->Categoria->setAsString(p.category);
        dc->TipoIVA->setAsString(p.vatType);
        dc->GrupoContable->setAsString(QStringLiteral("MERC"));
        dc->TVTarifaVenta->setAsCurrency(Currency::parse(p.price));
        dc->PesoBruto->setAsFloat(p.weight);
        dc->Estatus->setAsInteger(p.status);
        dc->EnviarATPV->setAsInteger(p.toPos);
        dc->FechaAlta->setAsDateTime(at(1, 8, 0));
        dc->Actualizado->setAsDateTime(p.changed);
        dc->Post();
        // The tariffs are written once the product has been posted, one row for each pair,
        // straight through the database connection.
        for (const auto &[tarifa, price] : p.tariffs)
            test::writeProductTariff(*s_db, p.code, tarifa, price);
    }

    // The program's product as the job would read it back.
    TdcProductos *programProduct(const QString &code)
    {
        // The expectation marks the test as failed but does not stop it, because a function that
        // returns a value cannot use a fatal assertion. The component is returned even when the
        // product was not found.
        auto *dc = create<TdcProductos>();
        EXPECT_TRUE(dc->SelectByPK(code)) << code.toStdString();
        return dc;
    }
    // Gives the tariffs as one line, in tariff order and with four decimals, such as
    // "T1=12.1000,T2=9.6800". A product without tariffs gives an empty text.
    QString programTariffs(const QString &code)
    {
        auto *dc = create<TdcProductosTarifas>();
        QStringList out;
        if (dc->SelectWhere(QStringLiteral("Producto"), 0, QStringLiteral("Tarifa"), code, QStringLiteral("=")))
            for (dc->First(); !dc->Eof(); dc->Next())
                out << dc->Tarifa->AsString() + u'=' + dc->PrecioVenta->AsCurrency().toString(4);
        return out.join(u',');
    }

    // value(0) on an empty list returns an empty map, so isEmpty() on the result is how the tests
    // ask whether an article is missing.
    QVariantMap article(const QString &code)
    {
        const QList<QVariantMap> rows
            = ShopRows(kShopDb, QStringLiteral("ARTICULO"), QStringLiteral("CODART = ?"), {code});
        return rows.value(0);
    }
    // Reads the language-1 row, which has its own TS and can be missing while the article exists.
    QVariantMap articleText(const QString &code)
    {
        return ShopRows(kShopDb, QStringLiteral("ARTICULO_LNG"), QStringLiteral("CODART = ? AND LNG_ID = '1'"), {code})
            .value(0);
    }
    // An article on the shop with its language-1 row.
    void writeArticle(const QString &code, const QDateTime &ts, const QVariantMap &extra = {})
    {
        // A complete row that the job can receive as it stands: in the synchronisation, published
        // and at the reduced VAT rate.
        QVariantMap row {{QStringLiteral("CODART"), code}, {QStringLiteral("CODFAM"), QStringLiteral("BEB")},
            {QStringLiteral("CODSUBFAM"), QStringLiteral("GAS")}, {QStringLiteral("CODFAB"), QStringLiteral("")},
            {QStringLiteral("PUB"), QStringLiteral("Y")}, {QStringLiteral("DES"), QStringLiteral("Refresco")},
            {QStringLiteral("DESADI"), QStringLiteral("Lata")}, {QStringLiteral("TS"), ts},
            {QStringLiteral("TIPIVAART"), QStringLiteral("R")}, {QStringLiteral("FECALT"), at(1, 7, 0)},
            {QStringLiteral("PESO"), 0.33}, {QStringLiteral("SER"), QStringLiteral("N")},
            {QStringLiteral("ISHTML"), QStringLiteral("N")}, {QStringLiteral("ALLOW_STOCK"), QStringLiteral("Y")},
            {QStringLiteral("ERP_SYNC"), QStringLiteral("Y")}};
        // The ten price columns start at 0. Receiving passes over a tariff price of 0, so by
        // default an article brings no tariff.
        for (char c = 'A'; c <= 'J'; ++c)
            row.insert(QStringLiteral("PREVEN") + QChar(c), 0.0);
        // The sales price with 10 % VAT included; without it the program gets 2.2 / 1.1 = 2.
        row.insert(QStringLiteral("PREVENA"), 2.2);
        // Applied last, because insert replaces the value of a key that is already there.
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            row.insert(it.key(), it.value());
        test::InsertShopRow(kShopDb, QStringLiteral("ARTICULO"), row);
        // The descriptions come from the finished row, so an override of DES or DESADI reaches
        // this table as well. COMENTAR2 is fixed text and does not follow such an override.
        test::InsertShopRow(kShopDb, QStringLiteral("ARTICULO_LNG"),
            {{QStringLiteral("CODART"), code}, {QStringLiteral("LNG_ID"), QStringLiteral("1")},
                {QStringLiteral("DES"), row.value(QStringLiteral("DES"))},
                {QStringLiteral("DESADI"), row.value(QStringLiteral("DESADI"))}, {QStringLiteral("TS"), ts},
                {QStringLiteral("COMENTAR2"), QString(code + QStringLiteral("|Refresco|Lata|||||||||||"))}});
    }

    // The shop server's count of rows written since it started.
    qlonglong shopWrites()
    {
        QSqlDatabase db = TShopServer::Instance().AdminConnection(kShopDb);
        EXPECT_TRUE(db.isOpen() || db.open());
        QSqlQuery q(db);
        // These counters belong to the whole server and count statements, even ones that change no
        // row. A single reading says little; the test compares two readings taken around a run.
        EXPECT_TRUE(q.exec(QStringLiteral("SHOW GLOBAL STATUS WHERE Variable_name IN ('Com_insert', 'Com_update', "
                                          "'Com_delete', 'Com_replace')")));
        qlonglong total = 0;
        // The status rows have two columns, name and value.
        while (q.next())
            total += q.value(1).toLongLong();
        return total;
    }

    // Runs a step with a transaction on both connections. The tests further down expect that when
    // an exception leaves the step, neither side keeps anything of it.
    void inTransactions(const std::function<void()> &run) { test::InSyncTransactions(*m_conn, *m_shop, run); }

    TYlosLinkSettings settings;
    // Owned here; jobs receive the bare pointer.
    std::unique_ptr<TYlosConnection> m_shop;
    QStringList log;
    QStringList statuses;
    // Taken from the front, one for each question. What is left over would answer the questions of
    // a later run, so the tests assign a new list before they ask again.
    QList<TylosAnswer> answers;
    QStringList questions;
    // Optional; called after the text has been added to statuses.
    std::function<void(const QString &)> onStatus;
};

TEST_P(ProductSyncTest, RoundTripAndASecondRunThatFindsNothingToDo)
{
    FxSyncProduct p1 {.code = QStringLiteral("P1")};
    // Nine different prices, one for each column from B to J, so that two columns exchanged by
    // mistake would show.
    p1.tariffs = {{QStringLiteral("T1"), QStringLiteral("9")}, {QStringLiteral("T2"), QStringLiteral("8")},
        {QStringLiteral("T3"), QStringLiteral("7")}, {QStringLiteral("T4"), QStringLiteral("6")},
        {QStringLiteral("T5"), QStringLiteral("5")}, {QStringLiteral("T6"), QStringLiteral("4")},
        {QStringLiteral("T7"), QStringLiteral("3")}, {QStringLiteral("T8"), QStringLiteral("2")},
        {QStringLiteral("T9"), QStringLiteral("1")}};
    writeProgramProduct(p1);
    writeProgramProduct({.code = QStringLiteral("P2"),
        .name = QStringLiteral("Pan"),
        .category = QStringLiteral("PAN"),
        .vatType = QStringLiteral("REDUCIDO"),
        .price = QStringLiteral("3.3333"),
        .status = 1});

    auto sync = job();
    // Neither product is on the shop yet, so both are logged as new.
    inTransactions([&] { sync->SendChanges(2, QDateTime()); });
    EXPECT_EQ(log,
        QStringList({QStringLiteral("I Nuevo Producto en ylos: P1"), QStringLiteral("I Nuevo Producto en ylos: P2")}));

    QVariantMap a1 = article(QStringLiteral("P1"));
    EXPECT_EQ(a1.value(QStringLiteral("DES")).toString(), QStringLiteral("Agua mineral"));
    EXPECT_EQ(a1.value(QStringLiteral("DESADI")).toString(), QStringLiteral("Botella de litro"));
    EXPECT_EQ(a1.value(QStringLiteral("CODFAM")).toString(), QStringLiteral("BEB"));
    EXPECT_EQ(a1.value(QStringLiteral("CODSUBFAM")).toString(), QStringLiteral("AGUA"));
    EXPECT_EQ(a1.value(QStringLiteral("TIPIVAART")).toString(), QStringLiteral("N"));
    EXPECT_EQ(a1.value(QStringLiteral("PUB")).toString(), QStringLiteral("Y"));
    EXPECT_EQ(a1.value(QStringLiteral("ERP_SYNC")).toString(), QStringLiteral("Y"));
    EXPECT_DOUBLE_EQ(a1.value(QStringLiteral("PREVENA")).toDouble(), 12.1);
    // The tariffs 9 down to 1 with 21 % VAT: 9 x 1.21 = 10.89, and so on to 1.21.
    const double withVat[] = {10.89, 9.68, 8.47, 7.26, 6.05, 4.84, 3.63, 2.42, 1.21};
    for (int i = 0; i < 9; ++i)
        EXPECT_DOUBLE_EQ(a1.value(QStringLiteral("PREVEN") + QChar('B' + i)).toDouble(), withVat[i]) << i;
    EXPECT_DOUBLE_EQ(a1.value(QStringLiteral("PESO")).toDouble(), 1.5);
    // The program's time in whole seconds.
    EXPECT_EQ(a1.value(QStringLiteral("TS")).toDateTime(), at(1, 9, 0));
    EXPECT_EQ(articleText(QStringLiteral("P1")).value(QStringLiteral("COMENTAR2")).toString(),
        QStringLiteral("P1|Agua mineral|Botella de litro|||||||||||"));
    // A discontinued product is not published; a category without a
    // separator is the family alone.
    const QVariantMap a2 = article(QStringLiteral("P2"));
    EXPECT_EQ(a2.value(QStringLiteral("PUB")).toString(), QStringLiteral("N"));
    EXPECT_EQ(a2.value(QStringLiteral("CODFAM")).toString(), QStringLiteral("PAN"));
    EXPECT_EQ(a2.value(QStringLiteral("CODSUBFAM")).toString(), QString());
    EXPECT_EQ(a2.value(QStringLiteral("TIPIVAART")).toString(), QStringLiteral("R"));
    // 3.3333 with 10 % VAT is 3.66663, rounded to two decimals for the shop.
    EXPECT_DOUBLE_EQ(a2.value(QStringLiteral("PREVENA")).toDouble(), 3.67);

    // Changed on the shop later: the program takes it, tariffs back without
    // VAT. A DATETIME(3) column keeps the milliseconds, a DATETIME none.
    const QDateTime shopChange = at(2, 10, 30, 15, 700);
    // In a column of whole seconds the 700 milliseconds are dropped, not rounded up: second 15 is
    // expected, not 16.
    const QDateTime shopStamp = times() == TShopTimes::Seconds ? at(2, 10, 30, 15) : shopChange;
    test::ExecShop(kShopDb,
        QStringLiteral("UPDATE ARTICULO SET DES = 'Agua con gas', PREVENA = 24.2, PREVENB = 12.1, PREVENJ = 0, "
                       "PUB = 'N', TIPIVAART = 'L', TS = ? WHERE CODART = 'P1'"),
        {shopChange});
    test::ExecShop(kShopDb, QStringLiteral("UPDATE ARTICULO_LNG SET DES = 'Agua con gas', TS = ? WHERE CODART = 'P1'"),
        {shopChange});
    log.clear();
    sync = job();
    // Sending comes first and must leave P1 alone, because the shop's copy is now the newer one.
    // The single log line below shows that it did, and that P2 did not move either.
    inTransactions([&] {
        sync->SendChanges(2, QDateTime());
        sync->ReceiveChanges(2, QDateTime());
    });
    EXPECT_EQ(log, QStringList({QStringLiteral("I Modificado Producto en TALVO: P1")}));
    TdcProductos *back = programProduct(QStringLiteral("P1"));
    EXPECT_EQ(back->Nombre->AsString(), QStringLiteral("Agua con gas"));
    EXPECT_EQ(back->TipoIVA->AsString(), QStringLiteral("EXENTO"));
    // PUB 'N' comes back as a product not sent to the shop. It does not mark the product as
    // discontinued: the status stays 0.
    EXPECT_EQ(back->EnviarATPV->AsInteger(), 0);
    EXPECT_EQ(back->Estatus->AsInteger(), 0);
    // Exempt: no VAT to take out.
    EXPECT_EQ(back->TVTarifaVenta->AsCurrency(), Currency::parse(QStringLiteral("24.2")));
    // The program takes over the shop's time of change. With equal times on both sides, the next
    // run has nothing to do.
    EXPECT_EQ(back->Actualizado->AsDateTime(), shopStamp);
    EXPECT_EQ(back->Categoria->AsString(), QStringLiteral("BEB:AGUA"));
    // The shop's prices with VAT come back at the exempt type's 0 %; a shop
    // price of 0 leaves the program's tariff alone.
    EXPECT_EQ(programTariffs(QStringLiteral("P1")),
        QStringLiteral("T1=12.1000,T2=9.6800,T3=8.4700,T4=7.2600,T5=6.0500,T6=4.8400,T7=3.6300,T8=2.4200,T9=1.0000"));

    // A run that finds nothing to do writes nothing and asks nothing.
    const qlonglong writes = shopWrites();
    const QDateTime stamp = programProduct(QStringLiteral("P2"))->Actualizado->AsDateTime();
    log.clear();
    statuses.clear();
    // Interactive this time, so a needless overwrite would show up as a question.
    sync = job(true);
    inTransactions([&] {
        sync->SendChanges(2, QDateTime());
        sync->ReceiveChanges(2, QDateTime());
    });
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(log.isEmpty()) << log.join(u'\n').toStdString();
    EXPECT_EQ(shopWrites(), writes);
    EXPECT_EQ(programProduct(QStringLiteral("P1"))->Actualizado->AsDateTime(), shopStamp);
    EXPECT_EQ(programProduct(QStringLiteral("P2"))->Actualizado->AsDateTime(), stamp);
    EXPECT_FALSE(statuses.join(u'\n').contains(QStringLiteral("Modificando registro")));
    // No line of a run names the shop's password.
    EXPECT_FALSE((log + statuses).join(u'\n').contains(QLatin1String(test::kShopPassword)));
}

TEST_P(ProductSyncTest, ShopCodesTariffSettingsAndLongProgramCodes)
{
    // Index 1 belongs to column C, so T2 must not be sent there although P1 has a price for it.
    settings.Tarifas[1] = QString(); // column C has no program tariff
    writeProgramProduct({.code = QStringLiteral("P1"),
        .tariffs = {{QStringLiteral("T1"), QStringLiteral("5")}, {QStringLiteral("T2"), QStringLiteral("6")}}});
    const QString longCode = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"); // 26
    writeProgramProduct({.code = longCode});
    // 4 + 16 = 20 characters, the longest code that is received; the next one has 4 + 17 = 21.
    const QString code20 = QStringLiteral("C20-") + QString(16, u'X');
    const QString code21 = QStringLiteral("C21-") + QString(17, u'X');
    writeArticle(code20, at(3, 9, 0), {{QStringLiteral("PREVENC"), 5.5}});
    writeArticle(code21, at(3, 9, 0));

    auto sync = job();
    inTransactions([&] {
        sync->SendChanges(2, QDateTime());
        sync->ReceiveChanges(2, QDateTime());
    });
    EXPECT_TRUE(log.contains(
        QStringLiteral("E ") + longCode + QStringLiteral(": El código tiene más de 25 caracteres y ylos no lo admite")))
        << log.join(u'\n').toStdString();
    EXPECT_TRUE(article(longCode).isEmpty());
    // A code that is too long must not be cut to fit either: the shortened one could belong to
    // another product.
    EXPECT_TRUE(article(longCode.left(25)).isEmpty());
    const QVariantMap a1 = article(QStringLiteral("P1"));
    // T1 is 5, and 5 x 1.21 = 6.05. Column C stays at 0 instead of taking the 7.26 of T2.
    EXPECT_DOUBLE_EQ(a1.value(QStringLiteral("PREVENB")).toDouble(), 6.05);
    EXPECT_DOUBLE_EQ(a1.value(QStringLiteral("PREVENC")).toDouble(), 0.0);

    // The one error is that of the program's long code. The shop's code of 21 characters is passed
    // over without an error line.
    ASSERT_EQ(log.filter(QRegularExpression(QStringLiteral("^E "))).size(), 1) << log.join(u'\n').toStdString();
    // Twenty characters come in, twenty-one are passed over; the price of a
    // column without a tariff makes no tariff row.
    TdcProductos *received = programProduct(code20);
    EXPECT_EQ(received->Nombre->AsString(), QStringLiteral("Refresco"));
    EXPECT_EQ(received->Categoria->AsString(), QStringLiteral("BEB:GAS"));
    EXPECT_EQ(received->TipoIVA->AsString(), QStringLiteral("REDUCIDO"));
    EXPECT_EQ(received->TVTarifaVenta->AsCurrency(), Currency::fromInt(2));
    EXPECT_EQ(received->FechaAlta->AsDateTime(), at(1, 7, 0));
    // Column C holds 5.5 but has no tariff in the settings, and the other tariff columns are 0, so
    // no row is made.
    EXPECT_EQ(programTariffs(code20), QString());
    EXPECT_FALSE(create<TdcProductos>()->SelectByPK(code21));
}

TEST_P(ProductSyncTest, AnArticleWithoutItsTextStopsReceiveOne)
{
    writeArticle(QStringLiteral("SINTEXTO"), at(3, 9, 0));
    // The article itself stays, so what is missing is its description in language 1.
    test::ExecShop(kShopDb, QStringLiteral("DELETE FROM ARTICULO_LNG WHERE CODART = 'SINTEXTO'"));
    auto sync = job();
    // Receiving a single record raises the failure to the caller, even though the job has a log
    // hook.
    EXPECT_EQ(test::RaisedText([&] { sync->ReceiveOne(QStringLiteral("SINTEXTO")); }),
        QStringLiteral("TYlosArticulo - No existe Articulo con código: SINTEXTO"));
}

TEST_P(ProductSyncTest, AnswersToTheQuestionsBeforeOverwriting)
{
    // Three products changed in the program after the shop's copy.
    const QStringList codes = {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")};
    for (const QString &code : codes) {
        // The program's copy is from day 5 and the shop's from day 4, so sending wants to
        // overwrite all three.
        writeProgramProduct({.code = code, .changed = at(5, 9, 0)});
        writeArticle(code, at(4, 9, 0));
    }
    // "Refresco" means that the shop's article was not touched, "Agua mineral" that the program's
    // product was written over it.
    const auto shopNames = [&] {
        QStringList out;
        for (const QString &code : codes)
            out << article(code).value(QStringLiteral("DES")).toString();
        return out;
    };
    // Puts the articles back to day 4, as an overwritten one has the program's time and would no
    // longer be sent. The names stay as they were.
    const auto olderOnTheShop
        = [] { test::ExecShop(kShopDb, QStringLiteral("UPDATE ARTICULO SET TS = ?"), {at(4, 9, 0)}); };
    const QStringList untouched(3, QStringLiteral("Refresco"));
    {
        // No to all at the first question: not even that one is written.
        answers = {TylosAnswer::NoToAll};
        auto sync = job(true);
        inTransactions([&] { sync->SendChanges(2, QDateTime()); });
        ASSERT_EQ(questions.size(), 1);
        // The pattern accepts any of the three codes, so the test does not depend on the order in
        // which products are sent.
        EXPECT_TRUE(questions.value(0).contains(QRegularExpression(
            QStringLiteral("^¿Confirma la modificación en ylos del Producto: P[123] - Agua mineral\\?$"))));
        EXPECT_EQ(shopNames(), untouched);
    }
    QStringList beforeCancel;
    {
        // No for the first, Yes to all: the other two without asking.
        questions.clear();
        answers = {TylosAnswer::No, TylosAnswer::YesToAll};
        auto sync = job(true);
        inTransactions([&] { sync->SendChanges(2, QDateTime()); });
        EXPECT_EQ(questions.size(), 2);
        // Three products and one No: a single article keeps its old name, and the log has two
        // changes.
        EXPECT_EQ(shopNames().count(QStringLiteral("Refresco")), 1);
        EXPECT_EQ(log.filter(QStringLiteral("I Modificado Producto en ylos: ")).size(), 2);
        // The next run asks again.
        olderOnTheShop();
        // The same job is used again, and Yes to all does not carry over from the run before:
        // three more questions make 2 + 3 = 5.
        answers = {TylosAnswer::No, TylosAnswer::No, TylosAnswer::No};
        inTransactions([&] { sync->SendChanges(2, QDateTime()); });
        EXPECT_EQ(questions.size(), 5);
        // A mixed state, two names from the program and one from the shop; the cancelled run below
        // has to leave exactly this.
        beforeCancel = shopNames();
    }
    {
        // Cancel: nothing of the step stays, on either side.
        writeProgramProduct({.code = QStringLiteral("P0"), .changed = at(5, 9, 0)});
        writeArticle(QStringLiteral("S1"), at(5, 9, 0));
        questions.clear();
        // The Yes before the Cancel matters: one overwrite has been accepted by then and must be
        // undone as well.
        answers = {TylosAnswer::Yes, TylosAnswer::Cancel};
        auto sync = job(true);
        // EAbort has to leave inTransactions, since it is the exception that makes both
        // transactions roll back.
        EXPECT_THROW(inTransactions([&] {
            sync->ReceiveChanges(2, QDateTime());
            sync->SendChanges(2, QDateTime());
        }),
            EAbort);
        EXPECT_EQ(questions.size(), 2);
        EXPECT_TRUE(article(QStringLiteral("P0")).isEmpty());
        EXPECT_EQ(shopNames(), beforeCancel);
        EXPECT_FALSE(create<TdcProductos>()->SelectByPK(QStringLiteral("S1")));
    }
}

TEST_P(ProductSyncTest, AFailedRecordIsLoggedAndTheNextOneCommitted)
{
    // The shop refuses negative weights.
    test::ExecShop(kShopDb, QStringLiteral("ALTER TABLE ARTICULO ADD CONSTRAINT peso_positivo CHECK (PESO >= 0)"));
    // Fails in the program: further down the settings change the exempt type to ESPECIAL, so
    // EXENTO has no letter on the shop.
    writeProgramProduct({.code = QStringLiteral("P1"), .vatType = QStringLiteral("EXENTO"), .changed = at(5, 9, 0)});
    // Fails on the shop's side: the weight of -1 breaks the constraint just added. An older
    // article exists, so this is an update and not an insert.
    writeProgramProduct({.code = QStringLiteral("P2"), .weight = -1, .changed = at(5, 9, 0)});
    writeProgramProduct({.code = QStringLiteral("P3"), .changed = at(5, 9, 0)});
    writeArticle(QStringLiteral("P2"), at(4, 9, 0));
    // A VAT letter without equivalence on the shop (whose own check would refuse it).
    test::ExecShop(kShopDb, QStringLiteral("ALTER TABLE ARTICULO DROP CONSTRAINT ARTICULO_TIPIVAART"));
    writeArticle(QStringLiteral("S1"), at(4, 9, 0), {{QStringLiteral("TIPIVAART"), QStringLiteral("X")}});
    // A good article next to a bad one, to show that receiving goes on after S1 fails.
    writeArticle(QStringLiteral("S2"), at(4, 9, 0));
    settings.TipoIVA_E = QStringLiteral("ESPECIAL");

    auto sync = job();
    inTransactions([&] {
        sync->SendChanges(2, QDateTime());
        sync->ReceiveChanges(2, QDateTime());
    });
    // One error each for P1, P2 and S1; P3 and S2 go through within the same run.
    ASSERT_EQ(log.filter(QRegularExpression(QStringLiteral("^E "))).size(), 3) << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("E P1: Tipo IVA Desconocido: EXENTO")));
    // Just the prefix is compared, as the rest of the line is not a text the test fixes in
    // advance.
    EXPECT_TRUE(log.filter(QStringLiteral("E P2: ")).size() == 1);
    EXPECT_TRUE(log.contains(QStringLiteral("E S1: Tipo IVA Desconocido: X")));
    EXPECT_TRUE(article(QStringLiteral("P1")).isEmpty());
    // The weight from writeArticle is still there, so nothing of the refused update stayed in the
    // article.
    EXPECT_DOUBLE_EQ(article(QStringLiteral("P2")).value(QStringLiteral("PESO")).toDouble(), 0.33);
    EXPECT_EQ(article(QStringLiteral("P3")).value(QStringLiteral("DES")).toString(), QStringLiteral("Agua mineral"));
    // The failed update still rewrites the language row from the article.
    EXPECT_EQ(articleText(QStringLiteral("P2")).value(QStringLiteral("TS")).toDateTime(), at(4, 9, 0));
    EXPECT_EQ(articleText(QStringLiteral("P2")).value(QStringLiteral("COMENTAR2")).toString(),
        QStringLiteral("P2|Refresco|Lata|||||||||||"));
    auto *products = create<TdcProductos>();
    EXPECT_FALSE(products->SelectByPK(QStringLiteral("S1")));
    EXPECT_TRUE(products->SelectByPK(QStringLiteral("S2")));
}

TEST_P(ProductSyncTest, TheShopGoingAwayStopsTheRunAndBothSidesRollBack)
{
    writeProgramProduct({.code = QStringLiteral("P1"), .changed = at(5, 9, 0)});
    writeProgramProduct({.code = QStringLiteral("P2"), .changed = at(5, 9, 0)});
    writeArticle(QStringLiteral("S1"), at(4, 9, 0));
    // Stops the server when the job reports that it is reading P2, so the connection is lost
    // inside a run and not before it.
    onStatus = [](const QString &text) {
        if (text == QStringLiteral("Leyendo P2"))
            TShopServer::Instance().Stop();
    };
    auto sync = job();
    QString text;
    // Losing the shop is not the failure of one record: it must reach the caller, and the run must
    // not go on to the next product.
    try {
        inTransactions([&] {
            sync->ReceiveChanges(2, QDateTime());
            sync->SendChanges(2, QDateTime());
        });
    } catch (const MessageError &e) {
        text = e.message();
    }
    onStatus = nullptr;
    EXPECT_FALSE(text.isEmpty());
    // A record's own failure is logged with its code in front. The lost connection must not carry
    // such a prefix, nor leave an error line in the log.
    EXPECT_FALSE(text.startsWith(QStringLiteral("P2: ")));
    EXPECT_TRUE(log.filter(QRegularExpression(QStringLiteral("^E "))).isEmpty()) << log.join(u'\n').toStdString();
    // Needed before the shop can be read again.
    TShopServer::Instance().Start();
    EXPECT_TRUE(article(QStringLiteral("P1")).isEmpty());
    auto *products = create<TdcProductos>();
    // S1 belongs to the receiving step, which came before sending. It must be gone too, so the
    // program's side is rolled back along with the shop's.
    EXPECT_FALSE(products->SelectByPK(QStringLiteral("S1")));
}

TEST_P(ProductSyncTest, WithoutALogHookTheFirstLineIsRaised)
{
    writeArticle(QStringLiteral("S1"), at(4, 9, 0));
    auto sync = job();
    // Without a hook no line is lost silently: even this one, plain information about a new
    // product, is raised as an exception.
    sync->OnLog = nullptr;
    EXPECT_EQ(test::RaisedText([&] { sync->ReceiveChanges(2, QDateTime()); }),
        QStringLiteral("TylosSyncBase: Nuevo Producto en TALVO: S1"));
}

TEST_P(ProductSyncTest, SendAllReceiveAllAndSendOne)
{
    // Both products are from day 5 and the articles from day 6, so a run that compared times would
    // send nothing over P2.
    writeProgramProduct({.code = QStringLiteral("P1"), .changed = at(5, 9, 0)});
    writeProgramProduct({.code = QStringLiteral("P2"), .changed = at(5, 9, 0)});
    // P2 is on the shop but out of the synchronisation.
    writeArticle(QStringLiteral("P2"), at(6, 9, 0), {{QStringLiteral("ERP_SYNC"), QStringLiteral("N")}});
    writeArticle(QStringLiteral("S1"), at(6, 9, 0));
    writeArticle(QStringLiteral("S2"), at(6, 9, 0), {{QStringLiteral("ERP_SYNC"), QStringLiteral("N")}});

    auto sync = job();
    inTransactions([&] { sync->SendAll(); });
    // Every product goes, whatever the times; the one outside the list is
    // tried as new and refused by the shop.
    EXPECT_EQ(article(QStringLiteral("P1")).value(QStringLiteral("DES")).toString(), QStringLiteral("Agua mineral"));
    // The refusal concerns P2 alone; P1 was sent in the same run.
    EXPECT_EQ(log.filter(QRegularExpression(QStringLiteral("^E P2: "))).size(), 1) << log.join(u'\n').toStdString();
    EXPECT_EQ(article(QStringLiteral("P2")).value(QStringLiteral("DES")).toString(), QStringLiteral("Refresco"));

    // Sending one product by its code finds the article although it is outside the
    // synchronisation, and overwrites it although the shop's copy is newer. The flag ERP_SYNC
    // stays N, so it does not join the list.
    inTransactions([&] { sync->SendOne(QStringLiteral("P2")); });
    EXPECT_EQ(article(QStringLiteral("P2")).value(QStringLiteral("DES")).toString(), QStringLiteral("Agua mineral"));
    EXPECT_EQ(article(QStringLiteral("P2")).value(QStringLiteral("ERP_SYNC")).toString(), QStringLiteral("N"));

    // Receiving all takes the articles of the synchronisation only.
    inTransactions([&] { sync->ReceiveAll(); });
    auto *products = create<TdcProductos>();
    EXPECT_TRUE(products->SelectByPK(QStringLiteral("S1")));
    EXPECT_FALSE(products->SelectByPK(QStringLiteral("S2")));
}

TEST_P(ProductSyncTest, DeleteRemoteAsksWithTheShopsDescription)
{
    // Yes comes first because it deletes S1, which lets the second pass write the same article
    // again. The other way round, the row would still be there.
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        writeArticle(QStringLiteral("S1"), at(6, 9, 0));
        questions.clear();
        answers = {yes ? TylosAnswer::Yes : TylosAnswer::No};
        statuses.clear();
        // The job is not interactive, yet DeleteRemote puts its question when its second argument
        // is true.
        auto sync = job();
        sync->DeleteRemote(QStringLiteral("S1"), true);
        EXPECT_EQ(questions, QStringList({QStringLiteral("Refresco\n¿Desea también borrarlo en ylos?")}));
        EXPECT_EQ(article(QStringLiteral("S1")).isEmpty(), yes);
        // The language row goes with the article or stays with it.
        EXPECT_EQ(articleText(QStringLiteral("S1")).isEmpty(), yes);
        EXPECT_EQ(statuses.contains(QStringLiteral("Borrado registro: S1 de Articulo en ylos")), yes);
    }
    // A code the shop does not have: nothing is asked.
    questions.clear();
    // The queue is empty by now, so a question would have been noted and cancelled; the empty list
    // shows that none was put.
    job()->DeleteRemote(QStringLiteral("NOEXISTE"), true);
    EXPECT_TRUE(questions.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(ShopTimes, ProductSyncTest, ::testing::Values(TShopTimes::Seconds, TShopTimes::Milliseconds),
    [](const ::testing::TestParamInfo<TShopTimes> &info) {
        // Gives the two runs readable names. Such a suffix may hold letters, digits and
        // underscores, hence "Datetime3" and not the column type with its brackets.
        return info.param == TShopTimes::Seconds ? std::string("Datetime") : std::string("Datetime3");
    });

} // namespace
} // namespace talvo::ecommerce
