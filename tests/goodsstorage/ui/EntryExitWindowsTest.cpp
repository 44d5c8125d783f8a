// The entry and exit windows offscreen: a card opened on a bare entry
// number (as the sample card opens it), the searches keeping to their kind
// and returning the key to whoever picks, and the exit wizard's stock rows,
// its refusal of two customers and the exit it writes.
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwModules.h"
#include "goodsstorage/dmMFS.h"
#include "goodsstorage/kvMFSEntradasSalidas.h"
#include "goodsstorage/ui/GoodsStorageArea.h"
#include "goodsstorage/ui/kvMF030.h"
#include "goodsstorage/ui/kvMF047.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/GoodsStorageBuilders.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo::goodsstorage {
namespace {

// Runs the entry and exit windows without a screen over a small stock of two customers. The
// fixture stores warehouses, customers, products, the exit counter and a centre, and stock() adds
// two entries and an empty exit on top. The first two tests open cards and searches and check that
// each keeps to its kind of document. The wizard test goes the whole way: it lists stock, ticks
// rows, hands them to a controller holding a new exit, and reads what was written.
class EntryExitWindowsTest : public test::AreaWindowTest<EntryExitWindowsTest, RegisterArea> {
protected:
    using Base = test::AreaWindowTest<EntryExitWindowsTest, RegisterArea>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("goods_entries_exits_ui")); }
    void SetUp() override
    {
        Base::SetUp();
        // The database serves the whole suite, so the documents and counters of the test before
        // have to go first.
        test::clearGoodsStorage(*s_db);
        s_db->clearTables({QStringLiteral("_ModulesUser")});
        // Two warehouses, so that one lot can lie in both and the wizard has to tell them apart.
        for (const char *code : {"A1", "A2"})
            test::writeWarehouse(*s_db, {.code = QLatin1String(code), .name = QLatin1String(code)});
        test::writeCustomer(*s_db, {.code = 7, .name = QStringLiteral("Cliente siete")});
        test::writeCustomer(*s_db, {.code = 8, .name = QStringLiteral("Cliente ocho")});
        test::writeStorageProduct(*s_db, {});
        test::writeStorageProduct(*s_db, {.code = QStringLiteral("CD"), .name = QStringLiteral("Cebolla")});
        // The counter stands at 500, so the exit made by the wizard gets 501.
        test::writeStorageCounter(*s_db, ccMFSSalidas, 1, QStringLiteral("500"));
        test::writeStorageCentre(*s_db, QStringLiteral("C1"), QStringLiteral("A1"), 1);
    }
    // Entry E1 of customer 7: lot L1 of AB, 5 units in A1 and 3 in A2;
    // entry E2 of customer 8: lot L5 of CD, 2 units in A1; exit S1 of 7.
    void stock()
    {
        // Left at its defaults: entry E1 of customer 7. Its first line also takes the default
        // product AB, lot L1 and warehouse A1.
        test::FxStorageDocument e1;
        test::writeStorageDocument(*s_db, e1);
        test::writeStorageLine(*s_db, e1, {.units = QStringLiteral("5"), .quantity = QStringLiteral("50")});
        test::writeStorageLine(*s_db, e1,
            {.line = 2,
                .warehouse = QStringLiteral("A2"),
                .units = QStringLiteral("3"),
                .quantity = QStringLiteral("30")});
        test::FxStorageDocument e2 {
            .number = QStringLiteral("E2"), .customer = 8, .customerName = QStringLiteral("Ocho")};
        test::writeStorageDocument(*s_db, e2);
        test::writeStorageLine(*s_db, e2,
            {.product = QStringLiteral("CD"),
                .lot = QStringLiteral("L5"),
                .units = QStringLiteral("2"),
                .quantity = QStringLiteral("20")});
        // The exit has no lines, so it takes nothing from the stock; it is there to be found, or
        // not, by the windows.
        test::FxStorageDocument s1 {.kind = 1, .number = QStringLiteral("S1")};
        test::writeStorageDocument(*s_db, s1);
    }
};

TEST_F(EntryExitWindowsTest, CardOpensAnEntryByItsBareNumber)
{
    stock();
    // The key is the number alone, without the kind: the entry card adds that itself.
    auto *card = open<TkvMF030>(QStringLiteral("TkvMF030"), QStringLiteral("E1"));
    EXPECT_EQ(card->ModuleCaption(), QStringLiteral("Entradas Almacen MFS"));
    TpcEdicionMFSEntradasSalidas *c = card->Controller();
    EXPECT_EQ(c->Header()->Numero->AsString(), QStringLiteral("E1"));
    EXPECT_EQ(c->LineCount(), 2);
    // The 5 units in A1 and the 3 in A2.
    EXPECT_EQ(c->SumaUnidades(), Currency::fromInt(8));
    EXPECT_TRUE(card->MenuCommand(QStringLiteral("Imprimir/Entrada...")));
    // Offered on the entry card; the exit card below must not have it.
    EXPECT_TRUE(card->MenuCommand(QStringLiteral("Acciones/Nuevo Control del Muestra...")));
    card->CloseModule();

    // The exit card keeps to exits: the same number is no exit.
    auto *exits = open<TkvMF040>(QStringLiteral("TkvMF040"), QVariantList {1, QStringLiteral("S1")});
    EXPECT_EQ(exits->ModuleCaption(), QStringLiteral("Salidas Almacen MFS"));
    EXPECT_EQ(exits->Controller()->Header()->Numero->AsString(), QStringLiteral("S1"));
    // E1 exists as an entry only. Asked for with the kind of an exit, it leaves the header empty
    // and does not fall back to the entry.
    exits->Controller()->OpenDocument(QVariantList {1, QStringLiteral("E1")});
    EXPECT_TRUE(exits->Controller()->Header()->IsEmpty());
    EXPECT_FALSE(exits->MenuCommand(QStringLiteral("Acciones/Nuevo Control del Muestra...")));
    exits->CloseModule();
}

TEST_F(EntryExitWindowsTest, SearchesKeepToTheirKindAndReturnTheKey)
{
    stock();
    struct Case {
        const char *window;
        int rows;
        QVariant key; // of the first row
    };
    // The rows are those of stock(): E1 and E2 for the entries, S1 for the exits. The key holds
    // the kind and then the number.
    const Case cases[] = {
        {"TkvMF031", 2, QVariantList {0, QStringLiteral("E1")}},
        {"TkvMF041", 1, QVariantList {1, QStringLiteral("S1")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        TfwModuleForm *w = CreateModule(QLatin1String(c.window));
        // The mode is set before the window is shown, so it opens as a search that returns a key.
        w->Link()->SetMode(QStringLiteral("LOOKUP"));
        w->ShowModule();
        test::settle();
        // Both searches share this base class, which gives the test its query and the choice of a
        // row.
        auto *query = qobject_cast<TkvMFSDocumentQuery *>(w);
        ASSERT_TRUE(query);
        query->RunQuery();
        TfwQuery *rows = query->RunMaker()->QueryData();
        ASSERT_TRUE(rows && rows->Active());
        EXPECT_EQ(rows->RecordCount(), c.rows);
        // The key expected is that of the first row, so the cursor is put there before choosing.
        rows->First();
        query->RowChosen();
        // The sample card takes the last value of the key: the number.
        EXPECT_EQ(w->Link()->ResultValue, c.key);
    }
}

TEST_F(EntryExitWindowsTest, ExitWizardTakesTheStockOfOneCustomer)
{
    stock();
    // Owns the controller, so that one delete at the end removes it, while m_main would still
    // clean up after an early return.
    auto *owner = new QObject(m_main);
    auto *target = new TpcEdicionMFSEntradasSalidas(
        owner, m_conn.get(), {.Company = 1, .User = 1, .CentroUsuario = QStringLiteral("C1"), .FmtCantidad = {}});
    // The kind comes before NewDocument, which has to start an exit and take its number from the
    // exits.
    target->SetDocumentKind(kMFSSalida);
    // Agrees to whatever the document's rules ask, so no question holds up the run.
    target->Document()->Resolver = [](const TfwRuleNotes &) { return true; };
    target->Document()->NewDocument();

    // The controller is passed as the wizard's target: the ticked rows end up in the exit it has
    // open.
    auto *wizard = static_cast<TkvMF047 *>(CreateModule(QStringLiteral("TkvMF047"), target));
    ASSERT_EQ(wizard->Target(), target);
    wizard->ShowModule();
    test::settle();
    wizard->Run();
    test::settle();
    TfwQuery *rows = wizard->RunMaker()->GetQuery();
    ASSERT_TRUE(rows && rows->Active());
    // Each warehouse's stock of the lot pairs with its movements in both
    // warehouses; the other customer's lot gives one row.
    QStringList seen;
    // Writes each row as customer, warehouse and units without decimals, the same form that tick
    // looks for.
    for (rows->First(); !rows->Eof(); rows->Next())
        seen << QStringLiteral("%1 %2 %3")
                    .arg(rows->FieldByName(QStringLiteral("Cliente"))->AsString(),
                        rows->FieldByName(QStringLiteral("Almacen"))->AsString(),
                        rows->FieldByName(QStringLiteral("StockUnidades"))->AsCurrency().toString(0));
    seen.sort();
    // Lot L1 gives 2 x 2 = 4 rows, among them "7 A1 3", which pairs A1 with the units of A2; lot
    // L5 adds the fifth.
    EXPECT_EQ(seen, QStringList({"7 A1 3", "7 A1 5", "7 A2 3", "7 A2 5", "8 A1 2"}));

    // ToggleRow works on the current row, so the search stops with the cursor on the match.
    // Toggling a ticked row again would untick it. A row not found is reported as a failure, and
    // the test goes on.
    const auto tick = [&](const QString &row) {
        for (rows->First(); !rows->Eof(); rows->Next())
            if (QStringLiteral("%1 %2 %3")
                    .arg(rows->FieldByName(QStringLiteral("Cliente"))->AsString(),
                        rows->FieldByName(QStringLiteral("Almacen"))->AsString(),
                        rows->FieldByName(QStringLiteral("StockUnidades"))->AsCurrency().toString(0))
                == row) {
                wizard->ToggleRow();
                return;
            }
        ADD_FAILURE() << row.toStdString();
    };
    // Two customers: refused, nothing written.
    tick(QStringLiteral("7 A1 5"));
    tick(QStringLiteral("8 A1 2"));
    // Stays empty if nothing is thrown, so a wizard that accepted two customers fails the
    // comparison below.
    QString refusal;
    try {
        wizard->ProcessSelected();
    } catch (const MessageError &e) {
        refusal = e.message();
    }
    EXPECT_EQ(refusal, TpcEdicionMFSEntradasSalidas::MismoClienteText);
    EXPECT_TRUE(test::storageDocumentRows(*s_db, 1).size() == 1) << "only S1";

    // One customer: the exit takes each item's whole stock.
    wizard->UnselectAll();
    // The two rows that pair a warehouse with its own units, 5 in A1 and 3 in A2. The earlier
    // ticks were cleared first, or customer 8 would still be among them.
    tick(QStringLiteral("7 A1 5"));
    tick(QStringLiteral("7 A2 3"));
    wizard->ProcessSelected();
    test::settle();
    // The customer's code and name reach the new exit from the rows, and S1 stays as it was.
    EXPECT_EQ(
        test::storageDocumentRows(*s_db, 1), QStringList({"501|1|C1|0|7|Cliente siete", "S1|1|C1|0|7|Cliente siete"}));
    // Lines 10000 apart in the order of the selection list (the rows').
    QStringList lines = test::storageDocumentLineRows(*s_db, 1, QStringLiteral("501"));
    // Checked before the two lines are read by position.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("10000|")));
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("20000|")));
    // The line number is cut off and the rest sorted, because which warehouse comes first is not
    // part of the check.
    for (QString &line : lines)
        line = line.section(u'|', 1);
    lines.sort();
    EXPECT_EQ(lines, QStringList({"AB|A1|L1|CAJA|5|50", "AB|A2|L1|CAJA|3|30"}));
    // The entry brought 5 + 3 units and the exit took 5 + 3, so nothing of the lot remains.
    EXPECT_EQ(test::storageLotStock(*s_db, 7, QStringLiteral("AB"), QStringLiteral("L1")), QStringLiteral("0"));
    delete owner;
}

} // namespace
} // namespace talvo::goodsstorage
