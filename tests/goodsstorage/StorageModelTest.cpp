// The storage tables' components: the period, amount and hour figures, the
// row rules with their texts, the defaults and stamps, the lot stock with
// its memory of the line being edited, the order's hours and result shares
// and the list of order groups.
#include <QDateTime>

#include "framework/data/fwExceptions.h"
#include "goodsstorage/dmMFS.h"
#include "goodsstorage/spMFS.h"
#include "platform/core/MessageError.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/GoodsStorageBuilders.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo::goodsstorage {
namespace {

// Reads ISO text such as 2026-03-05T00:00:00 as local time. Text that doesn't parse gives an
// invalid QDateTime and raises nothing, so callers with an optional date test for an empty string
// first.
QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

TEST(StorageFigures, DaysAmountsAndHours)
{
    struct Days {
        const char *from;
        const char *to;
        int grace;
        double days;
    };
    // From 1 to 13 March is 12 days: a grace of 10 leaves 2 to bill, a grace of 12 leaves none.
    // Four days under a grace of 10 stop at 0 instead of going to -6. Days are not cut to whole
    // ones: two days and twelve hours are 2.5.
    const Days days[] = {
        {"2026-03-01T00:00:00", "2026-03-13T00:00:00", 10, 2},
        {"2026-03-01T00:00:00", "2026-03-13T00:00:00", 12, 0},
        {"2026-03-01T00:00:00", "2026-03-05T00:00:00", 10, 0},
        {"2026-03-01T00:00:00", "2026-03-03T12:00:00", 0, 2.5},
    };
    for (const Days &d : days)
        EXPECT_DOUBLE_EQ(MFSStorageDays(at(d.from), at(d.to), d.grace), d.days) << d.from << " " << d.to;

    // Quantity by price by days: 1000 x 0.0123 x 2 = 24.6.
    EXPECT_EQ(MFSStorageAmount(Currency::fromInt(1000), 0.0123, 2, 2), Currency::parse(QStringLiteral("24.6")));
    // 333.3 x 0.01 x 1.5 is 4.9995, which rounds up to 5.00 at two decimals; the last argument is
    // the number of decimals.
    EXPECT_EQ(
        MFSStorageAmount(Currency::parse(QStringLiteral("333.3")), 0.01, 1.5, 2), Currency::parse(QStringLiteral("5")));
    EXPECT_EQ(MFSStorageAmount(Currency::parse(QStringLiteral("333.3")), 0.01, 1.5, 0), Currency::fromInt(5));

    // Both times are clock times written as one number, hours times 100 plus minutes, so 2330 is
    // half past eleven at night and 30 is half past midnight.
    struct Hours {
        int from;
        int to;
        double hours;
    };
    // An end before the start runs over midnight, so 2330 to 30 is one hour. Five minutes are
    // 0.08333... of an hour and come back rounded to four decimals, which the exact comparison
    // relies on. Equal times are 0 hours, not 24.
    const Hours hours[] = {{2330, 30, 1.0}, {800, 1230, 4.5}, {815, 820, 0.0833}, {900, 900, 0}};
    for (const Hours &h : hours)
        EXPECT_DOUBLE_EQ(MFSTotalHours(h.from, h.to), h.hours) << h.from << "-" << h.to;
}

class StorageModelTest : public test::DataConnectionTest<StorageModelTest> {
protected:
    // The database and its company row are made once and shared by the whole suite, so anything a
    // test stores in the storage tables has to be cleared before the next one.
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("goods_storage_model"));
        test::writeCompany(*s_db, {});
    }
    // The base class goes first because the settings are read through its connection. The company
    // settings live outside the fixture, so they are emptied and read again to keep one test's
    // values out of the next.
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        ClearCompanySettings();
        ReloadCompanySettings(m_conn.get());
        // DefaultsAndStamps expects this same number in Operador after a post.
        CurrentUserId = 7;
        test::clearGoodsStorage(*s_db);
    }
    // Undoes SetUp in reverse: the settings go while the base fixture is still up.
    void TearDown() override
    {
        ClearCompanySettings();
        DataConnectionTest::TearDown();
    }
    // The refusal of a post, empty when the row was written.
    static QString postRefusal(TfwDataComponent &dc)
    {
        try {
            dc.Post();
        } catch (const MessageError &e) {
            // Drops the refused row so that the next case can append on the same component. The
            // row's values are gone afterwards, so a test that wants one must read it before
            // calling this. Exceptions other than MessageError are not caught and fail the test.
            dc.Cancel();
            return e.message();
        }
        return QString();
    }
};

// The rules of the stock-moving lines, in their order: nothing without a
// product, then lot, warehouse, and units and quantity both given or both 0.
TEST_F(StorageModelTest, LineRulesInTheirOrder)
{
    struct Case {
        const char *name;
        const char *product;
        const char *lot;
        const char *warehouse;
        int units;
        int quantity;
        const char *refusal; // empty: stored
    };
    // Several cases break more than one rule, and the refusal shows which is checked first. "no
    // lot" also lacks a warehouse and a quantity, yet the text names Partida; "no warehouse" also
    // lacks a quantity, yet it names Almacen.
    const Case cases[] = {
        {"no product, nothing checked", "", "", "", 1, 0, ""},
        {"no lot", "AB", "", "", 1, 0, "Partida: No puede quedarse sin rellenar. (Producto: AB)"},
        {"no warehouse", "AB", "L1", "", 1, 0, "Almacen: No puede quedarse sin rellenar. (Producto: AB)"},
        {"units without quantity", "AB", "L1", "A1", 1, 0, "Unidades: Valor Incorrecto (Producto: AB)"},
        {"quantity without units", "AB", "L1", "A1", 0, 5, "Unidades: Valor Incorrecto (Producto: AB)"},
        {"both 0", "AB", "L1", "A1", 0, 0, ""},
        {"both given", "AB", "L1", "A1", 2, 20, ""},
    };
    auto *entry = create<TdcMFSEntradasSalidasLin>();
    auto *input = create<TdcMFSOrdenesProduccionLin>();
    int linea = 0;
    for (const Case &c : cases) {
        // Every row has the number N1, so the line number is what tells the stored rows of
        // different cases apart.
        ++linea;
        // Both components derive from TdcMFSStockLine, and each case runs on both, because entry
        // and exit lines and production inputs must refuse the same rows with the same texts.
        for (TdcMFSStockLine *line : {static_cast<TdcMFSStockLine *>(entry), static_cast<TdcMFSStockLine *>(input)}) {
            line->OpenAndAppend();
            // Tipo belongs to the entry and exit lines alone and is not reachable through the
            // shared base, hence the call on entry itself.
            if (line == entry)
                entry->Tipo->setAsInteger(0);
            line->Numero->setAsString(QStringLiteral("N1"));
            line->Linea->setAsInteger(linea);
            line->Producto->setAsString(QString::fromLatin1(c.product));
            line->Partida->setAsString(QString::fromLatin1(c.lot));
            line->Almacen->setAsString(QString::fromLatin1(c.warehouse));
            line->Unidades->setAsInteger(c.units);
            line->Cantidad->setAsInteger(c.quantity);
            EXPECT_EQ(postRefusal(*line), QString::fromUtf8(c.refusal))
                << c.name << " " << line->TableName().toStdString();
        }
    }
}

// An order header's end date may be neither before its date nor before its
// start; hours end no earlier than they start (an overnight period shows its
// hours while edited but is refused); a storage period runs forwards and
// bills at least some days.
TEST_F(StorageModelTest, DateAndPeriodRules)
{
    auto *order = create<TdcMFSOrdenesProduccionCab>();
    struct OrderCase {
        const char *fecha;
        const char *inicio;
        const char *fin;
        const char *refusal;
    };
    // The first end date, 4 March, is before the order's date of 5 March. In the second it is
    // after the date, 1 March, but before the start, 6 March, so the other text appears. The third
    // has no end, and a start after the date is accepted.
    const OrderCase orders[] = {
        {"2026-03-05T00:00:00", "", "2026-03-04T00:00:00",
            "Fecha Fin: El valor de este campo no puede ser inferior al campo Fecha (Número: O1)"},
        {"2026-03-01T00:00:00", "2026-03-06T00:00:00", "2026-03-04T00:00:00",
            "Fecha Fin: El valor de este campo no puede ser inferior al campo Fecha Inicio (Número: O1)"},
        {"2026-03-05T00:00:00", "2026-03-09T00:00:00", "", ""},
    };
    for (const OrderCase &c : orders) {
        order->OpenAndAppend();
        // The same number serves all three cases because the first two are refused and leave no
        // row behind. The other header fields don't vary either, so the dates alone decide the
        // outcome.
        order->Numero->setAsString(QStringLiteral("O1"));
        order->Cliente->setAsInteger(7);
        order->Proceso->setAsString(QStringLiteral("LAVADO"));
        order->Centro->setAsString(QStringLiteral("C1"));
        order->Fecha->setAsDateTime(at(c.fecha));
        // An empty text leaves the field unset instead of storing an invalid date.
        if (*c.inicio)
            order->FechaInicio->setAsDateTime(at(c.inicio));
        if (*c.fin)
            order->FechaFin->setAsDateTime(at(c.fin));
        EXPECT_EQ(postRefusal(*order), QString::fromUtf8(c.refusal)) << c.fecha;
    }

    auto *hours = create<TdcMFSOrdenesProduccionHoras>();
    hours->OpenAndAppend();
    hours->Numero->setAsString(QStringLiteral("O1"));
    hours->Fecha->setAsDateTime(at("2026-03-05T00:00:00"));
    // A time that is no time of day is refused as it is entered.
    for (int wrong : {2360, 2400}) {
        // 2360 has sixty minutes and 2400 is hour twenty-four. The assignment itself throws,
        // before any post, and with EStop, which postRefusal is not used for here.
        EXPECT_THROW(hours->HoraInicio->setAsInteger(wrong), EStop) << wrong;
    }
    hours->HoraInicio->setAsInteger(2330);
    hours->HoraFin->setAsInteger(30);
    hours->NumeroOperarios->setAsFloat(2);
    hours->NombreOperarios->setAsString(QStringLiteral("Ana"));
    // The hours follow from the two times as they are entered, with no call from the test. Two
    // workers still give 1.0: the field holds the length of the period, and TkvProduccionHoras
    // multiplies by the workers later.
    EXPECT_DOUBLE_EQ(hours->TotalHoras->AsFloat(), 1.0);
    EXPECT_EQ(postRefusal(*hours),
        QStringLiteral("Hora Fin: El valor de este campo no puede ser inferior al campo Hora Inicio (Número: O1)"));

    auto *history = create<TdcMFSHistoricoPermanencia>();
    struct PeriodCase {
        const char *desde;
        const char *hasta;
        int grace;
        const char *refusal;
        const char *importe;
    };
    // The second period is 4 days under a grace of 10, so no days are left and the post is
    // refused. The third is 12 days less 10, and 1000 x 0.0123 x 2 gives 24.6.
    const PeriodCase periods[] = {
        {"2026-03-10T00:00:00", "2026-03-01T00:00:00", 0,
            "Hasta Fecha: El valor de este campo no puede ser inferior al campo DesdeFecha (Cliente: 7)", ""},
        {"2026-03-01T00:00:00", "2026-03-05T00:00:00", 10, "Días: No puede ser 0 (Cliente: 7)", ""},
        {"2026-03-01T00:00:00", "2026-03-13T00:00:00", 10, "", "24.6"},
    };
    for (const PeriodCase &c : periods) {
        history->OpenAndAppend();
        history->Cliente->setAsInteger(7);
        history->Almacen->setAsString(QStringLiteral("A1"));
        history->Producto->setAsString(QStringLiteral("AB"));
        history->Partida->setAsString(QStringLiteral("L1"));
        history->Envase->setAsString(QStringLiteral("CAJA"));
        history->DesdeFecha->setAsDateTime(at(c.desde));
        history->HastaFecha->setAsDateTime(at(c.hasta));
        history->DiasCarencia->setAsInteger(c.grace);
        history->Unidades->setAsInteger(10);
        history->Cantidad->setAsInteger(1000);
        history->Precio->setAsFloat(0.0123);
        // The days come before the amount, since the amount is worked out from them.
        history->CalcDias();
        history->CalcImporte();
        // Read before the post, because a refusal cancels the row and the amount with it.
        const QString importe = history->Importe->AsCurrency().toString(2);
        EXPECT_EQ(postRefusal(*history), QString::fromUtf8(c.refusal)) << c.desde;
        if (*c.importe) {
            EXPECT_EQ(importe, Currency::parse(QString::fromLatin1(c.importe)).toString(2));
        }
    }
}

// New rows take their defaults; every post stamps the time and the user,
// and the creation time once.
TEST_F(StorageModelTest, DefaultsAndStamps)
{
    auto *products = create<TdcMFSProductos>();
    products->OpenAndAppend();
    EXPECT_EQ(products->Estatus->AsInteger(), 0);
    EXPECT_FALSE(products->FechaAlta->IsNull());
    products->Codigo->setAsString(QStringLiteral("ab"));
    products->Nombre->setAsString(QStringLiteral("Aceituna"));
    EXPECT_EQ(postRefusal(*products), QString());
    // The code was entered as "ab" and is kept in capitals.
    EXPECT_EQ(products->Codigo->AsString(), QStringLiteral("AB"));
    EXPECT_EQ(products->Operador->AsInteger(), 7);
    EXPECT_FALSE(products->Actualizado->IsNull());

    auto *exits = create<TdcMFSEntradasSalidasCab>();
    // Set before the append, since the new row takes its Tipo from it: 1 for an exit.
    exits->DocumentKind = kMFSSalida;
    exits->OpenAndAppend();
    EXPECT_EQ(exits->Tipo->AsInteger(), 1);
    EXPECT_EQ(exits->Serie->AsInteger(), 1);
    EXPECT_EQ(exits->Estado->AsInteger(), 0);
    // The default date is today at midnight, with no time of day.
    EXPECT_EQ(exits->Fecha->AsDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    exits->Cancel();

    auto *tariffs = create<TdcMFSTarifasPermanencia>();
    tariffs->OpenAndAppend();
    tariffs->Atributo->setAsString(QStringLiteral("GRANEL"));
    tariffs->Precio->setAsFloat(0.01);
    EXPECT_EQ(postRefusal(*tariffs), QString());
    // A first post writes one and the same moment to both fields, so they compare equal exactly.
    EXPECT_EQ(tariffs->FechaCreado->AsDateTime(), tariffs->FechaModificado->AsDateTime());
    EXPECT_EQ(tariffs->Operador->AsInteger(), 7);
}

// Record navigation of entry and exit headers stays within the editor's
// kind of document.
TEST_F(StorageModelTest, HeaderNavigationKeepsToOneKind)
{
    // The kinds alternate, so stepping from E2 to the next exit has to pass over the entry E3.
    for (const auto &[kind, number] : {std::pair {0, "E1"}, {1, "E2"}, {0, "E3"}, {1, "E4"}}) {
        test::FxStorageDocument d;
        d.kind = kind;
        d.number = QString::fromLatin1(number);
        test::writeStorageDocument(*s_db, d);
    }
    auto *headers = create<TdcMFSEntradasSalidasCab>();
    headers->DocumentKind = kMFSSalida;
    // Navigate(0) goes to the first record and Navigate(2) to the next one. Past the last exit it
    // returns false.
    ASSERT_TRUE(headers->Navigate(0));
    EXPECT_EQ(headers->Numero->AsString(), QStringLiteral("E2"));
    ASSERT_TRUE(headers->Navigate(2));
    EXPECT_EQ(headers->Numero->AsString(), QStringLiteral("E4"));
    EXPECT_FALSE(headers->Navigate(2));
}

// The stock left of a lot once a line's units are taken: a blank product
// reads nothing; a blank package sums every package; an edited line's own
// stored units count back only for the same key; the statement is rebuilt
// each time the package switch changes, and only then.
TEST_F(StorageModelTest, LotStockCountsTheEditedLineBack)
{
    test::FxStorageDocument entry;
    test::writeStorageDocument(*s_db, entry);
    test::writeStorageLine(*s_db, entry, {}); // 10 CAJA
    test::FxStorageLine saco;
    saco.line = 2;
    saco.package = QStringLiteral("SACO");
    saco.units = QStringLiteral("5");
    test::writeStorageLine(*s_db, entry, saco);
    test::FxStorageDocument exit;
    exit.kind = 1;
    exit.number = QStringLiteral("S1");
    test::writeStorageDocument(*s_db, exit);
    test::writeStorageLine(*s_db, exit, {}); // the exit of 10 CAJA being edited

    TkvGetStockPartida stock(m_owner.get(), SessionContext(), m_conn.get());
    const QString ab = QStringLiteral("AB"), a1 = QStringLiteral("A1"), l1 = QStringLiteral("L1");
    const Currency ten = Currency::fromInt(10);
    // The product is only spaces, so the answer is 0 and not even a statement is built, as the
    // count of rebuilds shows.
    EXPECT_EQ(stock.GetStock(7, QStringLiteral("  "), a1, l1, QString(), ten, ten), Currency());
    EXPECT_EQ(stock.Rebuilds(), 0);
    // CAJA has 10 in and 10 out, so 0 is left. This first real call builds the statement with the
    // package in it.
    EXPECT_EQ(stock.GetStock(7, ab, a1, l1, QStringLiteral("CAJA"), Currency(), Currency()), Currency());
    // Without a package the sum is 0 CAJA and 5 SACO. Leaving the package out is a switch and
    // builds the second statement; the same call again reuses it.
    EXPECT_EQ(stock.GetStock(7, ab, a1, l1, QString(), Currency(), Currency()), Currency::fromInt(5));
    EXPECT_EQ(stock.GetStock(7, ab, a1, l1, QString(), Currency(), Currency()), Currency::fromInt(5));
    EXPECT_EQ(stock.Rebuilds(), 2);

    // Remembers the stored exit of 10 CAJA as the line being edited, so that its own units are not
    // taken from the stock twice.
    stock.SetPrevious(7, ab, a1, l1, QStringLiteral("CAJA"), ten, ten);
    // 0 in stock plus the line's own 10, less the 10 asked for, leaves 0. The spaces around the
    // package don't stop the key from matching.
    EXPECT_EQ(stock.GetStock(7, ab, a1, l1, QStringLiteral(" CAJA "), ten, ten), Currency());
    // Raising the line to 11 units gives 0 + 10 - 11 = -1, one unit more than the lot holds.
    EXPECT_EQ(stock.GetStock(7, ab, a1, l1, QStringLiteral("CAJA"), Currency::fromInt(11), ten), Currency::fromInt(-1));
    // Another package is another key, so nothing is counted back: 5 SACO less 10 is -5. Lot L2 has
    // no stock at all and gives -10.
    EXPECT_EQ(stock.GetStock(7, ab, a1, l1, QStringLiteral("SACO"), ten, ten), Currency::fromInt(-5));
    EXPECT_EQ(
        stock.GetStock(7, ab, a1, QStringLiteral("L2"), QStringLiteral("CAJA"), ten, ten), Currency::fromInt(-10));
    stock.ClearPrevious();
    // With the memory cleared the stored exit counts in full again: 0 - 10 = -10.
    EXPECT_EQ(stock.GetStock(7, ab, a1, l1, QStringLiteral("CAJA"), ten, ten), Currency::fromInt(-10));
    // Only one more rebuild since the count of 2, for going back to a given package. Changes of
    // lot or of package value keep the statement.
    EXPECT_EQ(stock.Rebuilds(), 3);
}

// The person-hours and dates of an order's work periods; the share of each
// attribute in its result, products without attribute as one group.
TEST_F(StorageModelTest, OrderHoursAndResultShares)
{
    test::writeStorageProduct(*s_db, {.code = QStringLiteral("AB"), .attribute = QStringLiteral("GRANEL")});
    // One attribute begins with the other's full name, so a match on the beginning alone would mix
    // their shares.
    test::writeStorageProduct(*s_db, {.code = QStringLiteral("AC"), .attribute = QStringLiteral("GRANELES")});
    test::writeStorageProduct(*s_db, {.code = QStringLiteral("AD")});
    test::FxStorageOrder order;
    test::writeStorageOrder(*s_db, order);
    // Another order's hours, left out of the first one's.
    test::writeStorageOrder(*s_db, {.number = QStringLiteral("OP2")});
    const struct {
        const char *product;
        const char *quantity;
    } results[] = {{"AB", "30"}, {"AC", "50"}, {"AD", "10"}, {"AB", "10"}};
    int linea = 0;
    // By attribute the quantities are 30 + 10 = 40 for GRANEL, 50 for GRANELES and 10 without one.
    // AB comes twice, so each result needs a line number of its own.
    for (const auto &r : results) {
        test::FxStorageLine l;
        l.line = ++linea;
        l.product = QString::fromLatin1(r.product);
        l.quantity = QString::fromLatin1(r.quantity);
        test::writeStorageOrderResult(*s_db, order, l);
    }
    // OP1 has 2 hours by 3 workers and 1.5 hours by 2, which is 6 + 3 = 9 person-hours. OP2's
    // period lies earlier, on 1 March, so it would move both the total and the first date if it
    // were counted.
    s_db->exec(QStringLiteral(
        "INSERT INTO MFSOrdenesProduccionHoras (Empresa, Numero, Fecha, HoraInicio, HoraFin, TotalHoras,"
        " NumeroOperarios, NombreOperarios) VALUES (1, 'OP1', '2026-03-05', 800, 1000, 2, 3, 'A'),"
        " (1, 'OP1', '2026-03-07', 800, 930, 1.5, 2, 'B'), (1, 'OP2', '2026-03-01', 800, 900, 1, 1, 'C')"));

    TkvProduccionHoras hours(m_owner.get(), SessionContext(), m_conn.get());
    // Starts at a value no order can have, so a total left unwritten would show.
    double total = -1;
    QDateTime from, to;
    hours.GetHours(QStringLiteral("OP1"), total, from, to);
    EXPECT_DOUBLE_EQ(total, 9);
    EXPECT_EQ(from.date(), QDate(2026, 3, 5));
    EXPECT_EQ(to.date(), QDate(2026, 3, 7));
    // A blank number must overwrite what the previous call left in these variables: the total goes
    // to 0 and the start date becomes invalid.
    hours.GetHours(QStringLiteral(" "), total, from, to);
    EXPECT_DOUBLE_EQ(total, 0);
    EXPECT_FALSE(from.isValid());

    TkvProduccionResultadoAtributos shares(m_owner.get(), SessionContext(), m_conn.get());
    // The quantity passed here is what the shares are measured against, so 40 out of 100 is 40
    // percent.
    shares.Open(QStringLiteral("OP1"), Currency::fromInt(100));
    EXPECT_DOUBLE_EQ(shares.GetPercentage(QStringLiteral("GRANEL")), 40);
    EXPECT_DOUBLE_EQ(shares.GetPercentage(QStringLiteral("GRANELES")), 50);
    EXPECT_DOUBLE_EQ(shares.GetPercentage(QString()), 10);
    // Attributes match by exact case, and one that the result doesn't contain has a share of 0
    // instead of an error.
    EXPECT_DOUBLE_EQ(shares.GetPercentage(QStringLiteral("granel")), 0);
    EXPECT_DOUBLE_EQ(shares.GetPercentage(QStringLiteral("PALET")), 0);
    // An order without quantity has no shares, rather than a division by zero.
    shares.Open(QStringLiteral("OP1"), Currency());
    EXPECT_DOUBLE_EQ(shares.GetPercentage(QStringLiteral("GRANEL")), 0);
}

// The groups list offers each group of the company's orders once, read
// again at every opening.
TEST_F(StorageModelTest, GroupListIsReadAtEveryOpening)
{
    // B appears on two orders and must be listed once; Z belongs to company 2 and must not be
    // listed. The rows go in as B, A, B, while the list comes back sorted.
    s_db->exec(QStringLiteral("INSERT INTO MFSOrdenesProduccionCab (Empresa, Numero, Grupo) VALUES"
                              " (1, 'O1', 'B'), (1, 'O2', 'A'), (1, 'O3', 'B'), (2, 'O4', 'Z')"));
    TluMFSGrupos list(m_owner.get());
    list.SetCompany(1);
    list.ShowList();
    EXPECT_EQ(test::ColumnValues(list.GetListDataSet(), QStringLiteral("Grupo")),
        (QStringList {QStringLiteral("A"), QStringLiteral("B")}));
    // The list is closed before the new order is stored, so C can only appear if the second
    // opening reads the table again.
    list.CloseListEntry();
    s_db->exec(QStringLiteral("INSERT INTO MFSOrdenesProduccionCab (Empresa, Numero, Grupo) VALUES (1, 'O5', 'C')"));
    list.ShowList();
    EXPECT_EQ(test::ColumnValues(list.GetListDataSet(), QStringLiteral("Grupo")),
        (QStringList {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
}

} // namespace
} // namespace talvo::goodsstorage
