// The storage-product windows offscreen: the card's automatic code, copy
// of the previous product, typed codes and discontinued bar; the two lot
// pickers with negative lots and without rows; the processing tolerances of
// a company product and the tariffs grid.
#include <QAction>

#include "framework/data/fwDBQuery.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "goodsstorage/dmMFS.h"
#include "goodsstorage/ui/GoodsStorageArea.h"
#include "goodsstorage/ui/kvMF002.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/GoodsStorageBuilders.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo::goodsstorage {
namespace {

// Drives the product card, the two lot pickers, the tolerances window and the tariffs grid as a
// user would, then compares fields, captions, messages and stored rows. The card keeps the product
// shown before and its last automatic code, so the order of new, copy, assign and save matters
// within a test. The pickers get their filter before they are shown and hand their choice back in
// Picked.
class StorageProductWindowsTest : public test::AreaWindowTest<StorageProductWindowsTest, RegisterArea> {
protected:
    using Base = test::AreaWindowTest<StorageProductWindowsTest, RegisterArea>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("goods_storage_products_ui")); }
    void SetUp() override
    {
        Base::SetUp();
        test::clearGoodsStorage(*s_db);
        // Both tables are emptied so that automatic codes and windows do not depend on what an
        // earlier test left in them.
        s_db->clearTables({QStringLiteral("_ModulesUser"), QStringLiteral("Contadores")});
    }
    // Hides the base fixture's open and marks a given key as PK before setting it. Both happen
    // ahead of ShowModule, so the window finds them on opening; without a valid key the link stays
    // untouched. The cast is unchecked: W must be the class that className creates.
    template<class W> W *open(const QString &className, const QVariant &key = QVariant())
    {
        auto *w = static_cast<W *>(CreateModule(className));
        if (key.isValid()) {
            w->Link()->SetKeyKind(QStringLiteral("PK"));
            w->Link()->KeyValue = key;
        }
        w->ShowModule();
        test::settle();
        return w;
    }
};

TEST_F(StorageProductWindowsTest, CardCodesCopyAndDiscontinuedBar)
{
    auto *card = open<TkvMF002>(QStringLiteral("TkvMF002"));
    EXPECT_EQ(card->ModuleCaption(), QStringLiteral("Producto MFS"));
    // Nothing shown yet: a new product has no previous one to copy.
    card->NewProduct();
    test::settle();
    EXPECT_TRUE(card->AssignAction()->isEnabled());
    EXPECT_FALSE(card->CopyAction()->isEnabled());
    card->AssignAutomaticCode();
    const QString first = card->Products()->Codigo->AsString();
    EXPECT_FALSE(first.isEmpty());
    // The code's value is left open: it must not be empty, and the card must remember it as the
    // last one assigned.
    EXPECT_EQ(card->Card()->LastAutomaticCode(), first);
    card->Products()->Nombre->setAsString(QStringLiteral("Aceituna"));
    card->Products()->Atributo->setAsString(QStringLiteral("GRANEL"));
    card->Products()->Comentario->setAsString(QStringLiteral("Fria"));
    card->Products()->Estatus->setAsInteger(1);
    card->SaveChanges();
    test::settle();
    // Estatus 1 brings up the bar. The card's text ends in a space, while the window's is compared
    // trimmed, so its padding does not matter.
    EXPECT_EQ(card->Card()->MessageBarText(), QStringLiteral("BAJA "));
    EXPECT_EQ(card->GetMessageBarText().trimmed(), QStringLiteral("BAJA"));
    EXPECT_FALSE(card->AssignAction()->isEnabled());

    // The copy takes every field of the product shown before but its code
    // and stamps; the next automatic code follows the first.
    card->NewProduct();
    test::settle();
    EXPECT_TRUE(card->CopyAction()->isEnabled());
    // The copy leaves the code alone, so the new product still needs one of its own before it is
    // saved.
    card->CopyPrevious();
    card->AssignAutomaticCode();
    EXPECT_NE(card->Products()->Codigo->AsString(), first);
    card->SaveChanges();
    test::settle();
    const QStringList rows = test::storageProductRows(*s_db);
    ASSERT_EQ(rows.size(), 2);
    // section from 1 cuts off the code, which is automatic and not fixed here. The status is
    // copied as well, so the second product is discontinued from the start and still shows the bar
    // until it is changed below.
    EXPECT_EQ(rows.at(1).section(u'|', 1), QStringLiteral("Aceituna|GRANEL|1|Fria"));

    // Back to active: the bar goes.
    card->Products()->Edit();
    card->Products()->Estatus->setAsInteger(0);
    card->SaveChanges();
    test::settle();
    EXPECT_EQ(card->GetMessageBarText().trimmed(), QString());
    card->CloseModule();
}

TEST_F(StorageProductWindowsTest, TypedCodesMoveTheCardOrWarn)
{
    test::writeStorageProduct(*s_db, {.code = QStringLiteral("AB")});
    test::writeStorageProduct(*s_db, {.code = QStringLiteral("AC"), .name = QStringLiteral("Cebolla")});
    auto *card = open<TkvMF002>(QStringLiteral("TkvMF002"), QStringLiteral("AB"));
    ASSERT_EQ(card->Products()->Codigo->AsString(), QStringLiteral("AB"));

    // Editing: an existing code moves there; an unknown one warns.
    card->Products()->Edit();
    card->Products()->Codigo->setAsString(QStringLiteral("AC"));
    test::settle();
    // The name was never typed, so Cebolla can come only from the stored AC: the card moved there
    // and gave up the edit of AB instead of renaming it.
    EXPECT_EQ(card->Products()->Nombre->AsString(), QStringLiteral("Cebolla"));
    EXPECT_EQ(card->Products()->State(), dataset::DataSetState::Browse);
    card->Products()->Edit();
    card->Products()->Codigo->setAsString(QStringLiteral("ZZ"));
    test::settle();
    // The whole list is compared, so the move to AC must have passed without a message. After the
    // warning the field holds AC again and not the unknown ZZ.
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("Codigo Inexistente: ZZ")});
    EXPECT_EQ(card->Products()->Codigo->AsString(), QStringLiteral("AC"));

    // Inserting: an existing code drops the new row, a new one keeps it.
    card->NewProduct();
    card->Products()->Codigo->setAsString(QStringLiteral("AB"));
    test::settle();
    EXPECT_EQ(card->Products()->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(card->Products()->Nombre->AsString(), QStringLiteral("Aceituna"));
    card->NewProduct();
    card->Products()->Codigo->setAsString(QStringLiteral("NUEVO"));
    test::settle();
    EXPECT_EQ(card->Products()->State(), dataset::DataSetState::Insert);
    card->CancelChanges();
    // Still the two products written at the start: neither the insert dropped for AB nor the
    // cancelled NUEVO was stored.
    EXPECT_EQ(test::storageProductRows(*s_db).size(), 2);
    card->CloseModule();
}

// Lot L1 enters with 3 units and leaves with 5, so it nets to 3 - 5 = -2 and is offered although
// negative. L2 leaves with the same line it entered with, nets to zero and is dropped. The exit
// lines are copies of the entry lines, so that product, lot and package match and the quantities
// set each other off.
TEST_F(StorageProductWindowsTest, PickersOfferLotsNotNettingToZero)
{
    test::writeStorageProduct(*s_db, {.code = QStringLiteral("AB")});
    test::FxStorageDocument entry;
    test::writeStorageDocument(*s_db, entry);
    test::FxStorageLine l1;
    l1.units = QStringLiteral("3");
    test::writeStorageLine(*s_db, entry, l1);
    test::FxStorageLine gone;
    gone.line = 2;
    gone.lot = QStringLiteral("L2");
    test::writeStorageLine(*s_db, entry, gone);
    test::FxStorageDocument exit;
    exit.kind = 1;
    exit.number = QStringLiteral("S1");
    test::writeStorageDocument(*s_db, exit);
    test::FxStorageLine out = l1;
    out.units = QStringLiteral("5");
    test::writeStorageLine(*s_db, exit, out);
    test::FxStorageLine outAll = gone;
    test::writeStorageLine(*s_db, exit, outAll);

    auto *byProduct = static_cast<TkvMF002F *>(CreateModule(QStringLiteral("TkvMF002F")));
    byProduct->Filter
        = {.ProductFilter = QStringLiteral("AB"), .ProductName = QStringLiteral("Aceituna"), .CustomerFilter = 7};
    byProduct->ShowModule();
    test::settle();
    EXPECT_EQ(byProduct->ModuleCaption(), QStringLiteral("7/AB Aceituna - Stocks por Partidas"));
    ASSERT_EQ(byProduct->Picker()->Rows()->RecordCount(), 1);
    byProduct->SelectRow();
    EXPECT_EQ(byProduct->ModalResult(), mrOk);
    EXPECT_EQ(byProduct->Picked.SelectedLot, QStringLiteral("L1"));
    EXPECT_EQ(byProduct->Picked.SelectedUnits, Currency::fromInt(-2));
    EXPECT_EQ(byProduct->Picked.SelectedWarehouse, QStringLiteral("A1"));
    test::settle();

    auto *byCustomer = static_cast<TkvMF002C *>(CreateModule(QStringLiteral("TkvMF002C")));
    // The lots above are offered under customer 7, so 8 has none and the picker opens empty.
    byCustomer->Filter = {.CustomerFilter = 8, .CustomerName = QStringLiteral("Otro")};
    byCustomer->ShowModule();
    test::settle();
    EXPECT_EQ(byCustomer->ModuleCaption(), QStringLiteral("8 Otro - Stocks Cliente por Partida"));
    // Choosing with no row must not end in mrOk, and Picked keeps its empty product, so a caller
    // cannot take it for a choice.
    byCustomer->SelectRow();
    EXPECT_NE(byCustomer->ModalResult(), mrOk);
    EXPECT_EQ(byCustomer->Picked.SelectedProduct, QString());
    test::settle();
}

TEST_F(StorageProductWindowsTest, TolerancesOfACompanyProductAndTariffs)
{
    test::writeProduct(*s_db, {.code = QStringLiteral("LAVADO"), .name = QStringLiteral("Lavado")});
    auto *w = open<TkvMF016>(QStringLiteral("TkvMF016"), QStringLiteral("LAVADO"));
    EXPECT_TRUE(w->Tolerances()->IsEmpty());
    w->Tolerances()->Append();
    w->Tolerances()->ToleranciaMin->setAsFloat(2);
    w->Tolerances()->ToleranciaMax->setAsFloat(5);
    w->Tolerances()->Post();
    // The product code was never set on the row: it comes from the product the window was opened
    // on.
    EXPECT_EQ(test::storageToleranceRows(*s_db), QStringList {QStringLiteral("LAVADO|2|5")});
    w->CloseModule();
    test::settle();

    test::writeStorageTariff(*s_db, {.attribute = QStringLiteral("SECO"), .price = QStringLiteral("0.02")});
    test::writeStorageTariff(*s_db, {.attribute = QStringLiteral("FRIO"), .grace = 3});
    auto *tariffs = open<TkvMF017>(QStringLiteral("TkvMF017"));
    EXPECT_EQ(tariffs->ModuleCaption(), QStringLiteral("Tarifas Permanencia Stock"));
    // SECO was written before FRIO, so this order shows that the grid sorts by attribute.
    EXPECT_EQ(test::ColumnValues(tariffs->Tariffs()->DataSet(), QStringLiteral("Atributo")),
        (QStringList {QStringLiteral("FRIO"), QStringLiteral("SECO")}));
    tariffs->CloseModule();
}

} // namespace
} // namespace talvo::goodsstorage
