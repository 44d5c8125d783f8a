// The sample-control card and the storage entries offscreen: a sample taken
// from an entry opens the entry card on its bare number, and a sample
// without one picks it through the entries' search in "LOOKUP".
#include <QApplication>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/forms/ui/fwModules.h"
#include "goodsstorage/dmMFS.h"
#include "goodsstorage/kvMFSEntradasSalidas.h"
#include "goodsstorage/ui/GoodsStorageArea.h"
#include "goodsstorage/ui/kvMF030.h"
#include "platform/dataset/core/DataSet.h"
#include "products/LabSamples.h"
#include "products/ui/ProductsArea.h"
#include "products/ui/kvPR545.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/GoodsStorageBuilders.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo::goodsstorage {
namespace {

void registerBothAreas()
{
    products::RegisterArea();
    RegisterArea();
}

class SampleCardEntriesTest : public test::AreaWindowTest<SampleCardEntriesTest, registerBothAreas> {
protected:
    using Base = test::AreaWindowTest<SampleCardEntriesTest, registerBothAreas>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("goods_entries_samples_ui")); }
    void SetUp() override
    {
        Base::SetUp();
        test::clearGoodsStorage(*s_db);
        s_db->clearTables({QStringLiteral("_ModulesUser"), QStringLiteral("AnalisisMuestrasCab")});
        test::writeCustomer(*s_db, {.code = 7, .name = QStringLiteral("Cliente siete")});
        test::writeStorageProduct(*s_db, {});
        test::FxStorageDocument e1;
        test::writeStorageDocument(*s_db, e1);
        test::writeStorageLine(*s_db, e1, {});
    }
    static TkvMF030 *shownEntryCard()
    {
        for (QWidget *w : QApplication::allWidgets())
            if (auto *card = qobject_cast<TkvMF030 *>(w); card && card->isVisible())
                return card;
        return nullptr;
    }
};

TEST_F(SampleCardEntriesTest, SampleOpensOrPicksItsEntry)
{
    test::writeStorageSample(*s_db, 1, 1, QStringLiteral("E1"));
    test::writeStorageSample(*s_db, 2, 1, QString());
    auto *card = open<TkvPR545>(QStringLiteral("TkvPR545"), 1);
    ASSERT_EQ(card->Sample()->Numero->AsInteger(), 1);

    // The entry the sample names opens on its bare number.
    card->OpenOrigin();
    test::settle();
    TkvMF030 *entry = shownEntryCard();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Controller()->Header()->Numero->AsString(), QStringLiteral("E1"));
    EXPECT_EQ(entry->Controller()->LineCount(), 1);

    // The analyses grid over the entry's header lists the entry's samples.
    auto *analyses = open<TkvMF030AM>(QStringLiteral("TkvMF030AM"), {}, entry->Controller()->Header());
    EXPECT_EQ(analyses->ModuleCaption().section(u' ', 0, 0), QStringLiteral("Análisis"));
    ASSERT_TRUE(analyses->Samples()->Active());
    EXPECT_EQ(analyses->Samples()->DataSet()->RecordCount(), 1);
    EXPECT_EQ(analyses->Samples()->Numero->AsInteger(), 1);
    analyses->CloseModule();
    entry->CloseModule();
    test::settle();

    // Without one, the search picks it and the sample takes its number.
    card->Sample()->SelectByPK(2);
    const test::DeferredContext picking = test::answerModals<TkvMF031>({[](TkvMF031 *search) {
        search->RunQuery();
        TfwQuery *rows = search->RunMaker()->QueryData();
        if (!rows || !rows->Active() || rows->IsEmpty()) {
            ADD_FAILURE() << "no entries found";
            search->CloseModule();
            return;
        }
        rows->First();
        search->RowChosen();
    }});
    card->OpenOrigin();
    test::settle();
    EXPECT_EQ(card->Sample()->OPNumero->AsString(), QStringLiteral("E1"));
    card->SaveChanges();
    test::settle();
    EXPECT_EQ(test::storageSampleDocument(*s_db, 2), QStringLiteral("E1"));
    card->CloseModule();
}

} // namespace
} // namespace talvo::goodsstorage
