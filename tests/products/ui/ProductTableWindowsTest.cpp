// The product card's small tables offscreen: a unit barcode typed with 12
// digits and its check digit, "Insertar" of the category table and its
// duplicate, and the seasons an empty table starts with, only once.
#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "masterdata/dmProductosUnidades.h"
#include "platform/dataset/core/DataSet.h"
#include "products/ui/kvPR003.h"
#include "products/ui/kvPR007.h"
#include "products/ui/kvPR026.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "tests/support/DeferredSteps.h"
#include <QPointer>
#include <QTimer>
#include "tests/products/ui/ProductWindowTest.h"
#include "tests/support/ProductBuilders.h"

namespace talvo {
namespace {

using Answer = TfwScriptedMessages::Answer;

// Works through the small table windows by their datasets and compares what ends up in the
// database, read back as short texts with fields parted by a sign. Questions are answered from a
// queue filled beforehand, and the modal type picker is worked by a queued step. Several tests
// repeat an action or an opening to show that rows added automatically are not added twice.
// SetUp() writes the fixtures anew, so the tests do not build on each other.
class ProductTableWindowsTest : public test::ProductWindowTest<ProductTableWindowsTest> {
protected:
    static void SetUpTestSuite() { OpenProductsDatabase(QStringLiteral("products_tables")); }
    void SetUp() override
    {
        test::ProductWindowTest<ProductTableWindowsTest>::SetUp();
        test::writeProductCardFixture(*s_db);
        test::writeProductTablesFixture(*s_db, QStringLiteral("A"));
    }
    static void close(TfwModuleForm *w)
    {
        w->Free();
        test::settle();
    }
};

TEST_F(ProductTableWindowsTest, TwelveDigitUnitBarcodeOffersItsCheckDigit)
{
    // The same 12 digits get three endings: Yes adds the check digit, No followed by OK keeps them
    // as typed, and No followed by Cancel gives up the entry.
    const struct {
        const char *unit;
        QList<Answer> answers;
        bool aborted;
    } cases[] = {
        {"CAJA", {TfwScriptedMessages::result(mrYes)}, false},
        {"PACK", {TfwScriptedMessages::result(mrNo), TfwScriptedMessages::result(mrOk)}, false},
        {"PALE", {TfwScriptedMessages::result(mrNo), TfwScriptedMessages::result(mrCancel)}, true},
    };
    auto *w = open<TkvPR003>(QStringLiteral("TkvPR003"), QStringLiteral("P1"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Unidades Medida Producto"));
    TdcProductosUnidadesMed *units = w->Units();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unit);
        // Messages from the last row are dropped and the answers queued before the barcode is set,
        // since setText() already asks the questions.
        boxes.messages.clear();
        for (const Answer &a : c.answers)
            boxes.answer(a);
        units->DataSet()->Append();
        units->UnidadMedida->setAsString(QString::fromLatin1(c.unit));
        if (c.aborted) {
            // Cancelling throws EAbort out of setText(). The new row itself survives, and the
            // Post() below stores it without a barcode.
            EXPECT_THROW(units->EAN->setText(QStringLiteral("841234500007")), EAbort);
        } else {
            units->EAN->setText(QStringLiteral("841234500007"));
        }
        units->Post();
        QStringList expected {QStringLiteral("¿Calcular Dígito de Control?")};
        // A second answer is listed only where a second message appears: refusing the check digit
        // leads to the wrong value warning, with the field's label in front.
        if (c.answers.size() > 1)
            expected << units->EAN->DisplayLabel() + QStringLiteral(": Valor Incorrecto");
        EXPECT_EQ(boxes.texts(), expected);
    }
    // The digits of 841234500007 weighted 1, 3, 1, 3 and so on add up to 68. The next multiple of
    // ten is 70, so the check digit is 2. PALE shows "-" because its entry was cancelled.
    EXPECT_EQ(test::unitBarcodeRows(*s_db, QStringLiteral("P1")),
        (QStringList {"CAJA=8412345000072", "PACK=841234500007", "PALE=-"}));
    close(w);
    // The card opens the window on a product and one of its units.
    w = open<TkvPR003>(QStringLiteral("TkvPR003"), QVariantList {QStringLiteral("P1"), QStringLiteral("pack")});
    // The key says "pack" in small letters, and the window must still stand on the unit PACK.
    EXPECT_EQ(w->Units()->UnidadMedida->AsString(), QStringLiteral("PACK"));
    close(w);
}

TEST_F(ProductTableWindowsTest, InsertAddsTheFirstSubCategoryOnce)
{
    auto *w = open<TkvPR004>(QStringLiteral("TkvPR004"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Categorias Productos"));
    w->InsertSubCategory();
    // The new category takes its parent's code plus ":001" and becomes the current row. It also
    // shows the parent's MERC in the stored rows.
    EXPECT_EQ(w->Categories()->Codigo->AsString(), QStringLiteral("A:001"));
    EXPECT_EQ(test::categoryRows(*s_db), (QStringList {"A|MERC", "A:001|MERC"}));
    // The insert left the new row current. Going back to "A" makes the second call start from the
    // same parent.
    ASSERT_TRUE(w->Categories()->DataSet()->Locate(QStringLiteral("Codigo"), QStringLiteral("A")));
    // A:001 exists by now, so the second insert must fail instead of adding another row.
    EXPECT_THROW(w->InsertSubCategory(), std::exception);
    EXPECT_EQ(test::categoryRows(*s_db), (QStringList {"A|MERC", "A:001|MERC"}));
    // The failed row may not stay open for editing, or it would get in the way of the Append()
    // that follows.
    EXPECT_FALSE(dataset::DataSet::isEditState(w->Categories()->DataSet()->State()));
    // Any character goes in a category's code.
    w->Categories()->DataSet()->Append();
    w->Categories()->Codigo->setAsString(QStringLiteral("b/c d"));
    w->Categories()->Post();
    // This row sorts after the "A" codes, so it is the last one. The "-" marks the second field,
    // which was left unset.
    EXPECT_EQ(test::categoryRows(*s_db).last(), QStringLiteral("b/c d|-"));
    close(w);
}

TEST_F(ProductTableWindowsTest, EmptySeasonTableGetsTheFourSeasonsOnce)
{
    const QStringList seasons {QStringLiteral("Invierno|Temporada de Invierno|0112|2802"),
        QStringLiteral("Otoño|Temporada de Otoño|0109|3011"),
        QStringLiteral("Primavera|Temporada de Primavera|0103|3105"),
        QStringLiteral("Verano|Temporada de Verano|0106|3108")};
    // The first opening fills the empty table and the second finds it filled. Four rows both
    // times, not eight, show that the filling does not repeat.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        auto *w = open<TkvPR036>(QStringLiteral("TkvPR036"));
        EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Tabla Temporadas Productos"));
        EXPECT_EQ(w->Seasons()->DataSet()->RecordCount(), 4);
        close(w);
        // Read after the window has closed, so the rows must really be stored and not merely held
        // by the window.
        EXPECT_EQ(test::seasonRows(*s_db), seasons);
    }
}

TEST_F(ProductTableWindowsTest, EmptyProductTypesGetTheFiveKindsOnlyWhenEmpty)
{
    const QStringList defaults {
        "Acabado|Acabado", "Envase|Envase", "Intermedio|Intermedio", "MateriaPrima|MateriaPrima", "Recurso|Recurso"};
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        auto *w = open<TkvPR025>(QStringLiteral("TkvPR025"));
        EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Tabla Tipos Productos"));
        EXPECT_EQ(w->Table()->DataSet()->RecordCount(), 5);
        close(w);
        EXPECT_EQ(test::productTypeRows(*s_db), defaults);
    }
    // Replaces the five default rows, leaving the table with one type of the user's own. Opening
    // the window must then add nothing, although none of the defaults is there.
    test::writeProductTablesFixture(*s_db);
    test::writeProductType(*s_db, QStringLiteral("PROPIO"));
    auto *w = open<TkvPR025>(QStringLiteral("TkvPR025"));
    close(w);
    EXPECT_EQ(test::productTypeRows(*s_db), QStringList {"PROPIO|PROPIO"});
}

TEST_F(ProductTableWindowsTest, TypePickerTicksThePassedCodesAndGivesTheTicked)
{
    // Three types for two codes in the key, so that one remains unticked.
    for (const char *type : {"Acabado", "Envase", "Intermedio"})
        test::writeProductType(*s_db, QString::fromLatin1(type));
    auto *w = static_cast<TkvPR026 *>(CreateModule(QStringLiteral("TkvPR026")));
    // Codes are joined by "|". The second is in small letters and must still tick Acabado.
    w->Link()->KeyValue = QStringLiteral("Envase|acabado");
    QPointer<TkvPR026> guard(w);
    // Starts at -1 so that a step which never ran can be told from a picker with nothing ticked.
    int ticked = -1;
    QString current;
    // Declared after the two variables the step writes to, so it is destroyed before them and a
    // late timer cannot write to locals that are gone.
    const test::DeferredContext scope = test::NewDeferredContext();
    QTimer::singleShot(0, scope.get(), [guard, &ticked, &current] {
        if (!guard)
            return;
        ticked = guard->Selection()->Count();
        current = guard->Types()->Codigo->AsString();
        guard->SelectRow();
        // Reached with the window still open only if choosing did not close it. Cancelling ends
        // the modal loop, and the mrOk check reports the failure.
        if (guard && guard->Shown() && guard->ModalResult() != mrOk)
            guard->CloseWithResult(mrCancel);
    });
    EXPECT_EQ(w->ShowModuleModal(), mrOk);
    ASSERT_TRUE(guard);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Productos Tipos"));
    EXPECT_EQ(ticked, 2);
    // The picker stands on the first code of the key, not on the first type of the table.
    EXPECT_EQ(current, QStringLiteral("Envase"));
    // The answer has the codes as the table spells them, Acabado first, and not in the key's order
    // or spelling.
    EXPECT_EQ(w->Link()->ResultValue.toString(), QStringLiteral("Acabado|Envase"));
    w->Free();
    test::settle();
}

// The notes follow the product: a new notes row belongs to the product
// shown, and moving to the next product shows that one's (none).
TEST_F(ProductTableWindowsTest, NotesBelongToTheProductShown)
{
    auto *w = open<TkvPR007>(QStringLiteral("TkvPR007"), QStringLiteral("P1"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Notas Productos"));
    dataset::DataSet *notes = w->Notes()->DataSet();
    ASSERT_TRUE(notes->Active());
    EXPECT_TRUE(notes->IsEmpty());
    notes->Append();
    // Only the text is set. The row must receive its product from the window, which the read by P1
    // below confirms.
    w->Notes()->Notas->setAsString(QStringLiteral("Frágil"));
    notes->Post();
    EXPECT_EQ(test::productNotes(*s_db, QStringLiteral("P1")), QStringLiteral("Frágil"));
    w->SubForm().Navigate(2);
    // Checks that the window really moved to P2. Otherwise the empty notes below would prove
    // nothing.
    EXPECT_EQ(w->SubForm().Products()->Codigo->AsString(), QStringLiteral("P2"));
    // The same dataset pointer is used as before the move, so it must be refilled in place for the
    // new product.
    EXPECT_TRUE(notes->IsEmpty());
    close(w);
}

} // namespace
} // namespace talvo
