// The storage periods window offscreen: opened on a lot it lists that
// lot's periods by start, on the last one; a period added starts where it
// is told and ends today.
#include "framework/forms/ui/fwModules.h"
#include "goodsstorage/dmMFS.h"
#include "goodsstorage/ui/GoodsStorageArea.h"
#include "goodsstorage/ui/kvMF081.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/GoodsStorageBuilders.h"

namespace talvo::goodsstorage {
namespace {

// Opens the periods window on one lot of one customer and checks the periods listed and the values
// a new one starts with. The lot is handed over through OpenHistory before the window is shown,
// and AddPeriod then works on the same dataset the listing uses. The new period is cancelled, so
// the test stores nothing through the window.
class StoragePeriodsWindowTest : public test::AreaWindowTest<StoragePeriodsWindowTest, RegisterArea> {
protected:
    using Base = test::AreaWindowTest<StoragePeriodsWindowTest, RegisterArea>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("goods_storage_periods_ui")); }
    void SetUp() override
    {
        Base::SetUp();
        test::clearGoodsStorage(*s_db);
        s_db->clearTables({QStringLiteral("_ModulesUser")});
    }
};

TEST_F(StoragePeriodsWindowTest, ListsTheLotsPeriodsAndAddsOne)
{
    // The later period is written first, so finding it last below shows an order by start and not
    // by entry. The third record belongs to L2 and must not be listed.
    test::writeStoragePeriod(*s_db, {.from = QStringLiteral("2026-03-05"), .to = QStringLiteral("2026-03-09")});
    test::writeStoragePeriod(*s_db, {.from = QStringLiteral("2026-03-01"), .to = QStringLiteral("2026-03-05")});
    test::writeStoragePeriod(*s_db, {.lot = QStringLiteral("L2")});
    auto *window = static_cast<TkvMF081 *>(CreateModule(QStringLiteral("TkvMF081")));
    ASSERT_NE(window, nullptr);
    window->OpenHistory(7, QStringLiteral("AB"), QStringLiteral("L1"), QStringLiteral("CAJA"), Currency::fromInt(1),
        Currency::fromInt(10));
    window->ShowModule();
    test::settle();
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Permanencias Almacenaje")));
    TdcMFSHistoricoPermanencia *periods = window->Periods()->Periods();
    // Three periods are stored; the two of L1 remain.
    EXPECT_EQ(test::ColumnValues(periods->DataSet(), QStringLiteral("DesdeFecha")).size(), 2);
    periods->Last();
    EXPECT_EQ(periods->DesdeFecha->AsDateTime().date(), QDate(2026, 3, 5));

    window->AddPeriod(7, QStringLiteral("AB"), QStringLiteral("L1"), QStringLiteral("CAJA"), Currency::fromInt(1),
        Currency::fromInt(10), QDateTime(QDate(2026, 3, 9), QTime(0, 0)));
    EXPECT_EQ(periods->DataSet()->State(), dataset::DataSetState::Insert);
    EXPECT_EQ(periods->DesdeFecha->AsDateTime().date(), QDate(2026, 3, 9));
    EXPECT_EQ(periods->HastaFecha->AsDateTime().date(), QDate::currentDate());
    // The warehouse is not among the arguments of AddPeriod: the window has to fill it in itself.
    EXPECT_EQ(periods->Almacen->AsString(), QStringLiteral("Central"));
    // Drops the row still being inserted, so that the window closes with no change pending.
    periods->Cancel();
    window->CloseModule();
}

} // namespace
} // namespace talvo::goodsstorage
