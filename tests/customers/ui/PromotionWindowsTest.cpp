// The promotion listings' windows offscreen: captions, their report, and
// the notice of a company whose promotions are off.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <gtest/gtest.h>

#include "customers/Promotions.h"
#include "customers/ui/PromotionWindows.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "framework/data/fwQuery.h"
#include "masterdata/dmPromociones.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/customers/ui/CustomerWindowTest.h"
#include "tests/support/PromotionBuilders.h"
#include "customers/ui/PromotionWindows.h"

namespace talvo::customers {
namespace {

// Drives the promotion windows through the main window, with the message boxes scripted by the
// base fixture. Each test seeds or clears what it needs, opens a window by class name, with a key
// where one promotion is meant, and checks the window against the database or the recorded boxes.
// The tests share one database for the suite, so those that count rows or read the counter clear
// the promotion tables first. Recorded messages also pile up, so they are emptied before an
// opening whose notice is compared.
class PromotionWindowsTest : public test::CustomerWindowTest<PromotionWindowsTest> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("customers_promotion_windows")); }
};

TEST_F(PromotionWindowsTest, ListingsOpenWithTheNoticeOfInactivePromotions)
{
    struct Case {
        const char *className;
        const char *caption;
        TqrPromotionListing::Kind kind;
    };
    const Case cases[] = {
        {"TkvVE084", "Listado de Promociones de Ventas", TqrPromotionListing::Kind::ByPromotion},
        {"TkvVE085", "Listado de Productos en Promoción", TqrPromotionListing::Kind::ByProduct},
        {"TkvVE086", "Listado de Clientes con Promociones", TqrPromotionListing::Kind::ByCustomer},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.className);
        // Without this the second round would compare two notices with a list of one. The exact
        // comparison also catches a window that warns twice.
        boxes.messages.clear();
        auto *w = open<reports::TfwModuleLinesReport>(QLatin1String(c.className));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(c.caption));
        auto *report = qobject_cast<TqrPromotionListing *>(w->Report());
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->ListingKind(), c.kind);
        EXPECT_EQ(boxes.texts(), QStringList {PromotionsInactiveWarning()});
        w->Free();
        test::settle();
    }
}

// The card warns of inactive promotions when shown, numbers a new
// promotion from counter 47 and gives the number back on cancel.
TEST_F(PromotionWindowsTest, CardWarnsWhenShownAndNumbersNewPromotions)
{
    s_db->clearTables({QStringLiteral("PromocionesClientes"), QStringLiteral("PromocionesProductos"),
        QStringLiteral("Promociones"), QStringLiteral("Contadores")});
    // The counter is left one behind the data on purpose: 000003 was last used, but promotion
    // 000004 exists.
    test::writePromotionCounter(*s_db, QStringLiteral("000003"));
    test::writePromotion(*s_db, {.codigo = QStringLiteral("000003")});
    test::writePromotion(*s_db, {.codigo = QStringLiteral("000004")});
    boxes.messages.clear();
    auto *w = open<TkvVE081>(QStringLiteral("TkvVE081"), QStringLiteral("000003"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(boxes.texts(), QStringList {PromotionsInactiveWarning()});
    TdcPromociones *p = w->Promotions();
    EXPECT_EQ(p->Codigo->AsString(), QStringLiteral("000003"));
    // The next number, 000004, is taken, so the new record gets 000005 and the counter moves there
    // with it.
    w->AppendMainRecord();
    EXPECT_EQ(p->Codigo->AsString(), QStringLiteral("000005"));
    EXPECT_EQ(test::promotionCounterLastUsed(*s_db), QStringLiteral("000005"));
    p->Cancel();
    // Cancelling takes back one number, from 000005 to 000004. It does not return to the 000003
    // the counter started from, because that was behind the data.
    EXPECT_EQ(test::promotionCounterLastUsed(*s_db), QStringLiteral("000004"));
    w->Free();
    test::settle();
}

// The search lists the promotions and, as a lookup, gives back the code.
TEST_F(PromotionWindowsTest, SearchOpensWithTheNoticeAndListsPromotions)
{
    s_db->clearTables(
        {QStringLiteral("PromocionesClientes"), QStringLiteral("PromocionesProductos"), QStringLiteral("Promociones")});
    test::writePromotion(*s_db, {.codigo = QStringLiteral("P")});
    test::writePromotion(*s_db, {.codigo = QStringLiteral("Q")});
    boxes.messages.clear();
    auto *w = open<TkvVE080>(QStringLiteral("TkvVE080"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Buscar Promociones Ventas"));
    EXPECT_EQ(boxes.texts(), QStringList {PromotionsInactiveWarning()});
    // The query is built before its rows are read through the maker; the two seeded promotions are
    // the whole result because the tables were cleared.
    w->BuildQuery();
    TfwQuery *rows = w->RunMaker()->QueryData();
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->RecordCount(), 2);
    // The mode decides what choosing a row does, so it is set before RowChosen. With the cursor on
    // the first row, the link must carry result kind PK and the code P.
    w->Link()->SetMode(QStringLiteral("LOOKUP"));
    rows->First();
    w->RowChosen();
    EXPECT_EQ(w->Link()->ResultKind(), QStringLiteral("PK"));
    EXPECT_EQ(w->Link()->ResultValue.toString(), QStringLiteral("P"));
    test::settle();
}

// The grids show the rows of the promotion of the link key; excluding all
// customers asks first and empties the promotion.
TEST_F(PromotionWindowsTest, CustomersAndProductsOfAPromotion)
{
    s_db->clearTables(
        {QStringLiteral("PromocionesClientes"), QStringLiteral("PromocionesProductos"), QStringLiteral("Promociones")});
    for (int code : {1, 2})
        test::writeNamedCustomer(*s_db, code);
    test::writeProduct(*s_db, {});
    test::writePromotion(*s_db, {.codigo = QStringLiteral("P"), .clientes = 1});
    test::writePromotion(*s_db, {.codigo = QStringLiteral("Q")});
    test::writePromotionCustomer(*s_db, QStringLiteral("P"), 1);
    test::writePromotionCustomer(*s_db, QStringLiteral("P"), 2);
    // Customer 1 is in both promotions, so a deletion by customer alone, or of the whole table,
    // would show up in Q.
    test::writePromotionCustomer(*s_db, QStringLiteral("Q"), 1);

    auto *w = open<TkvVE082>(QStringLiteral("TkvVE082"), QStringLiteral("P"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Promoción a Clientes"));
    EXPECT_EQ(w->GetDefaultColumns(), QStringLiteral("Cliente;ClienteNombre"));
    // Three link rows exist; the count of two shows that the grid is limited to the key P.
    EXPECT_EQ(w->Customers()->Rows()->DataSet()->RecordCount(), 2);
    // The answer is queued first because the question is asked inside the call that follows.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    w->ExcludeAllCustomers();
    EXPECT_TRUE(test::promotionCustomerCodes(*s_db, QStringLiteral("P")).isEmpty());
    EXPECT_EQ(test::promotionCustomerCodes(*s_db, QStringLiteral("Q")), QStringList {QStringLiteral("1")});
    w->Free();
    test::settle();

    auto *products = open<TkvVE083>(QStringLiteral("TkvVE083"), QStringLiteral("Q"));
    ASSERT_NE(products, nullptr);
    EXPECT_EQ(products->ModuleCaption(), QStringLiteral("Productos en Promoción"));
    // The list names P001 twice and ends in a blank entry, yet a single row must result. Its
    // product name comes from the product seeded above, not from the list.
    products->Products()->AddList(QStringLiteral("P001|P001| "));
    EXPECT_EQ(products->Products()->Rows()->DataSet()->RecordCount(), 1);
    EXPECT_EQ(products->Products()->Rows()->NombreProducto->AsString(), QStringLiteral("Producto de Pruebas"));
    products->Free();
    test::settle();
}

// The card's edits of the fields a kind locks refuse what is typed; "Todo"
// opens them again without bringing the zeroed values back.
TEST_F(PromotionWindowsTest, KindLocksTheCardsEditsOfItsFields)
{
    s_db->clearTables({QStringLiteral("PromocionesClientes"), QStringLiteral("PromocionesProductos"),
        QStringLiteral("Promociones"), QStringLiteral("Contadores")});
    test::writePromotion(*s_db, {.codigo = QStringLiteral("000001")});
    auto *w = open<TkvVE081>(QStringLiteral("TkvVE081"), QStringLiteral("000001"));
    ASSERT_NE(w, nullptr);
    TdcPromociones *p = w->Promotions();
    // Finds the edit by the field it is bound to, so the test does not depend on widget names or
    // layout. Gives null when the window has no edit for the field.
    const auto editOf = [w](const dataset::Field *field) -> TfwDBEdit * {
        for (TfwDBEdit *edit : w->findChildren<TfwDBEdit *>())
            if (edit->BoundField() == field)
                return edit;
        return nullptr;
    };
    // A "7" typed into the field's edit; true when it reached the field.
    const auto typed = [this, w, &editOf](dataset::Field *field) {
        TfwDBEdit *edit = editOf(field);
        if (!edit) {
            // The failure is raised here because a bare false would look the same as a locked
            // field and let the locked cases pass.
            ADD_FAILURE() << "no edit of " << field->FieldName().toStdString();
            return false;
        }
        // Qt gives keyboard focus only inside an active window, so the main window and then the
        // MDI child are activated before setFocus.
        m_main->activateWindow();
        if (w->SubWindow())
            MainMdiArea()->setActiveSubWindow(w->SubWindow());
        edit->setFocus();
        // With the old text selected the key replaces it. Otherwise 9.5 could turn into 9.57 and
        // the comparison with 7 would fail for an open field.
        edit->selectAll();
        test::settle();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
        QCoreApplication::sendEvent(edit, &press);
        const double before = field->AsFloat();
        // An edit that refused the key is not modified, so nothing is written to the field and the
        // answer is false.
        const bool changed = edit->Modified();
        if (changed)
            edit->UpdateRecord();
        const bool reached = changed && field->AsFloat() == 7;
        // Puts the old value back so that one probe does not affect the next. The zero check at
        // the end needs this: under kind 2 a 7 does reach Precio, and must be gone again.
        field->setAsFloat(before);
        return reached;
    };
    struct Step {
        int kind;
        bool price; // Precio and the discounts take typing
        bool freeUnits; // the free-unit fields take typing
    };
    // The order matters: kind 1 zeroes the price before kind 2 opens it again, which is what the
    // final check on Precio looks at.
    const Step steps[] = {{0, true, false}, {1, false, true}, {2, true, true}};
    // One edit throughout: the kinds' required values are not the point.
    p->Edit();
    for (const Step &s : steps) {
        SCOPED_TRACE(s.kind);
        // The locks follow the change of kind, so it is set and settled before any typing is
        // tried.
        p->TipoPromocion->setAsInteger(s.kind);
        test::settle();
        for (dataset::Field *f : QList<dataset::Field *> {p->Precio, p->Dto1, p->Dto2, p->Dto3})
            EXPECT_EQ(typed(f), s.price) << f->FieldName().toStdString();
        for (dataset::Field *f : QList<dataset::Field *> {p->UnidadesCalculoSinCargo, p->UnidadesSinCargo})
            EXPECT_EQ(typed(f), s.freeUnits) << f->FieldName().toStdString();
    }
    // Kind 1 zeroed the price; "Todo" left it so.
    EXPECT_EQ(p->Precio->AsFloat(), 0);
    // The record was edited without regard to what its kinds require, so it is discarded and not
    // posted.
    p->Cancel();
    w->Free();
    test::settle();
}

} // namespace
} // namespace talvo::customers
