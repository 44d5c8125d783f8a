// The ledger's listings offscreen: each under its caption with its report
// and options; the statement opened on a lot presets its filters, the empty
// ones too. The customer stock card reopens on the customer shown last,
// follows the chooser and the navigation, and its rows open the statement
// of their lot.
#include "framework/data/fwProcess.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "goodsstorage/MFSCustomerStockCard.h"
#include "goodsstorage/MFSMovementReports.h"
#include "goodsstorage/kvMFStocksCliente.h"
#include "goodsstorage/ui/GoodsStorageArea.h"
#include "goodsstorage/ui/kvMF020.h"
#include "goodsstorage/ui/kvMF071.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/GoodsStorageBuilders.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"
#include "treasury/kvCA625.h"

namespace talvo::goodsstorage {
namespace {

// Opens the ledger's report windows and the customer stock card offscreen on a test database and
// reads back what they show. Records are written first; then a window is created by class name,
// given its key if it has one, and shown. After each step that changes a window, settle lets
// pending events run before captions, filters, report rows or stock are compared. Each test frees
// the windows it creates.
class StorageMovementWindowsTest : public test::AreaWindowTest<StorageMovementWindowsTest, RegisterArea> {
protected:
    using Base = test::AreaWindowTest<StorageMovementWindowsTest, RegisterArea>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("goods_storage_movements_ui")); }
    void SetUp() override
    {
        Base::SetUp();
        test::clearGoodsStorage(*s_db);
        // Emptied too, so rows left here by an earlier test's windows cannot reach the next one:
        // the stock card test counts on starting without a customer.
        s_db->clearTables({QStringLiteral("_ModulesUser")});
    }
    // Hides the base fixture's open, since these windows are handled through their common report
    // class. The cast is unchecked, so className must name a line-report window. The key goes in
    // before ShowModule, so that the window finds it on opening.
    static reports::TfwModuleLinesReport *open(const QString &className, const QVariant &key = QVariant())
    {
        auto *w = static_cast<reports::TfwModuleLinesReport *>(CreateModule(className));
        if (key.isValid())
            w->Link()->KeyValue = key;
        w->ShowModule();
        test::settle();
        return w;
    }
    static QStringList optionNames(const reports::TfwQueryLineReport &report)
    {
        QStringList names;
        for (int i = 0; i < report.Options()->Count(); ++i)
            names << report.Options()->GetItem(i)->Name();
        return names;
    }
};

TEST_F(StorageMovementWindowsTest, EachListingUnderItsCaption)
{
    const struct {
        const char *className, *caption, *options;
    } windows[] = {
        {"TkvMF071", "Diario de Movimientos MFS", "SoloTotales"},
        {"TkvMF071S", "Extracto Movimientos MFS", "SoloTotales"},
        {"TkvMF072", "Inventario MFS", "Almacen;EnProduccion;FechaCalculo;MostrarSinStock;SoloTotales"},
        {"TkvMF073", "Procesos Pendientes MFS", "SoloTotales"},
        {"TkvMF074", "Procesados a Expedir MFS", "SoloTotales"},
    };
    for (const auto &c : windows) {
        SCOPED_TRACE(c.className);
        reports::TfwModuleLinesReport *w = open(QLatin1String(c.className));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(c.caption));
        ASSERT_NE(w->Report(), nullptr);
        // The joined text fixes the order as well: an option missing, added or moved fails here.
        EXPECT_EQ(optionNames(*w->Report()).join(u';'), QLatin1String(c.options));
        w->Free();
        test::settle();
    }
}

TEST_F(StorageMovementWindowsTest, TheStatementPresetsTheLotsFilters)
{
    TMFSStatementFilter lot;
    lot.cliente = 7;
    lot.producto = QStringLiteral("AB");
    lot.partida = QStringLiteral("L1");
    reports::TfwModuleLinesReport *w = open(QStringLiteral("TkvMF071S"), MFSStatementKey(lot));
    QStringList presets;
    for (int i = 0; i < w->FieldFilters()->Count(); ++i) {
        const TfwFieldFilter *f = w->FieldFilters()->GetItem(i);
        presets << f->TableName + u'.' + f->FieldName + u'=' + f->Expression;
    }
    // The package and EnProduccion were never set on the filter, yet both arrive as filters with
    // an empty expression. The run below shows that these restrict nothing: the L1 line is listed
    // although no package was asked for.
    EXPECT_EQ(presets,
        (QStringList {QStringLiteral("MFSMovimientos.Cliente=7"), QStringLiteral("MFSMovimientos.Producto=AB"),
            QStringLiteral("MFSMovimientos.Partida=L1"), QStringLiteral("MFSMovimientos.Envase="),
            QStringLiteral("MFSMovimientos.EnProduccion=")}));

    // Run, it lists the lot's movements alone, whatever its package.
    for (const char *lot : {"L1", "L2"}) {
        // In this loop lot is the text, hiding the filter above. The L2 entry is there to be kept
        // out by the statement.
        const test::FxStorageDocument entry {.number = QLatin1String(lot)};
        test::writeStorageDocument(*s_db, entry);
        test::writeStorageLine(*s_db, entry, {.lot = QLatin1String(lot)});
    }
    test::setViewColumns(
        *w->Report(), {QStringLiteral("MFSMovimientos.Partida"), QStringLiteral("_UnidadesAcumuladas")});
    {
        test::ScreenViewer viewer;
        w->StartReport(0);
        test::settle();
        EXPECT_EQ(viewer.shown, 1);
    }
    ASSERT_NE(w->Report()->LineReport(), nullptr);
    // filter keeps the rows containing an L, which drops any heading or total without one. An L2
    // row would pass it too, so the single row L1|10 shows that the other lot was left out.
    EXPECT_EQ(test::screenRows(*w->Report()->LineReport()).filter(QStringLiteral("L")),
        QStringList {QStringLiteral("L1|10")});
    w->Free();
    test::settle();
}

TEST_F(StorageMovementWindowsTest, TheStockCardFollowsItsCustomer)
{
    for (int code : {7, 9})
        test::writeCustomer(*s_db, {.code = code, .name = QStringLiteral("Cliente %1").arg(code)});
    for (const int customer : {7, 9}) {
        const test::FxStorageDocument entry {.number = QStringLiteral("E%1").arg(customer), .customer = customer};
        test::writeStorageProduct(*s_db, {.code = QStringLiteral("P%1").arg(customer)});
        test::writeStorageDocument(*s_db, entry);
        test::writeStorageLine(*s_db, entry, {.product = QStringLiteral("P%1").arg(customer)});
    }
    // Reads the card's own dataset, so the walk moves its cursor to the end. OpenMovements below
    // is still expected to find the row of P9.
    const auto stockProducts = [](TkvMF020 *card) {
        QStringList products;
        TDSStockCliente *stock = card->Card()->Calculator()->StockCliente();
        for (stock->DataSet()->First(); !stock->DataSet()->Eof(); stock->DataSet()->Next())
            products << stock->Producto->AsString();
        return products;
    };

    auto *card = static_cast<TkvMF020 *>(CreateModule(QStringLiteral("TkvMF020")));
    card->ShowModule();
    test::settle();
    EXPECT_EQ(card->ModuleCaption(), QStringLiteral("Stock Cliente"));
    ASSERT_EQ(card->StockGrids().size(), 1);
    EXPECT_EQ(stockProducts(card), QStringList());
    card->Card()->Work()->Cliente->setAsInteger(9);
    test::settle();
    EXPECT_EQ(card->Card()->Customers()->Codigo->AsInteger(), 9);
    EXPECT_EQ(stockProducts(card), QStringList {QStringLiteral("P9")});

    // A row opens the statement of its lot.
    QStringList opened;
    // Puts a recorder in place of the function that opens windows, so the statement is noted and
    // not opened. The recorder holds opened by reference and would outlive it, so the previous
    // opener goes back right after the one call, before any check.
    const TfwModuleWindowOpener previous
        = SetModuleWindowOpener([&opened](const QString &className, const QVariant &key, bool modal) {
              QStringList filters;
              // Presets without an expression are skipped, which is why EnProduccion is absent
              // from the text expected below.
              for (const treasury::TPresetFilter &f : treasury::PresetFiltersOf(key))
                  if (!f.expression.isEmpty())
                      filters << f.field + u'=' + f.expression;
              opened << className + (modal ? QStringLiteral(" modal ") : QStringLiteral(" ")) + filters.join(u' ');
              return QVariant();
          });
    card->OpenMovements();
    SetModuleWindowOpener(previous);
    EXPECT_EQ(opened, QStringList {QStringLiteral("TkvMF071S modal Cliente=9 Producto=P9 Partida=L1 Envase=CAJA")});

    // Back to the first customer, then closed: the next card shows it again.
    card->NavigateRecord(0);
    test::settle();
    // Choosing 9 above went from the work field to the customer record; navigation has to go the
    // other way and update the work field, with the stock following.
    EXPECT_EQ(card->Card()->Work()->Cliente->AsInteger(), 7);
    EXPECT_EQ(stockProducts(card), QStringList {QStringLiteral("P7")});
    card->Free();
    test::settle();
    auto *again = static_cast<TkvMF020 *>(CreateModule(QStringLiteral("TkvMF020")));
    again->ShowModule();
    test::settle();
    // The card was closed on 7, reached by navigation, after 9 had been typed. Finding 7 here
    // shows that the customer shown last is kept, not the one last entered.
    EXPECT_EQ(again->Card()->Customers()->Codigo->AsInteger(), 7);
    EXPECT_EQ(stockProducts(again), QStringList {QStringLiteral("P7")});
    again->Free();
    test::settle();
}

} // namespace
} // namespace talvo::goodsstorage
