// The product's detail windows and queries offscreen: default phases once
// per product without any, phase instructions, allergen and class codes that
// must exist, supplier prices dated today after the product is saved, a
// quantity price saving a new product first, the picture following the
// product, the reference search, the stock query across the companies the
// group may open, and the manual tariff review.
#include <QDate>
#include <QPointer>
#include <QTemporaryDir>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/util/fwServices.h"
#include "masterdata/dmAlergenos.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "masterdata/dmProductosProveedores.h"
#include "masterdata/dmProductosTarifas.h"
#include "platform/dataset/core/DataSet.h"
#include "products/ProductTables.h"
#include "products/ui/kvPR009.h"
#include "products/ui/kvPR012.h"
#include "products/ui/kvPR044.h"
#include "shell/core/CompanyOpening.h"
#include "shell/core/CompanyParameters.h"
#include "stock/dmMovimientos.h"
#include "stock/ui/StockWindows.h"
#include "stock/ui/TkvPR032.h"
#include "tests/products/ui/ProductWindowTest.h"
#include "tests/support/ProductBuilders.h"

namespace talvo {
namespace {

// Drives the product windows against one shared test database and judges them mostly by the rows
// they leave there, read back through the test helpers. The database is opened once for the suite,
// and the product card rows and details are reset before each test. A typical test opens a window
// by class name and key, edits its dataset, checks the tables and closes the window. Some tests
// pass in their own product dataset, which the window then shares, so an edit or a move on it
// reaches the window and the reverse.
class ProductDetailWindowsTest : public test::ProductWindowTest<ProductDetailWindowsTest> {
protected:
    static void SetUpTestSuite()
    {
        // Windows are created from their class name, so the stock ones have to be registered
        // before a test asks for one.
        RegisterStockWindows();
        OpenProductsDatabase(QStringLiteral("products_details"));
    }
    void SetUp() override
    {
        // The base set-up comes first, then the product rows, then the clearing of their details.
        // The phase and price tests count on starting without rows left by an earlier test.
        test::ProductWindowTest<ProductDetailWindowsTest>::SetUp();
        test::writeProductCardFixture(*s_db);
        test::clearProductDetails(*s_db, QStringLiteral("GLUTEN"));
    }
    // Frees the window and lets pending events run, so that the next step starts with the window
    // gone. The pointer is dead afterwards and has to be reassigned before it is used again.
    static void close(TfwModuleForm *w)
    {
        w->Free();
        test::settle();
    }
    // "first column value" of each row of a program query's result.
    static QStringList resultRows(TfwQuery *q, const QStringList &fields)
    {
        QStringList rows;
        // A missing or closed query yields an empty list, so the caller's comparison fails with a
        // readable difference instead of a crash.
        if (!q || !q->Active())
            return rows;
        // Walks the query itself, so its cursor is left at the end.
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList cells;
            for (const QString &f : fields)
                cells << q->FieldByName(f)->AsString();
            rows << cells.join(u'|');
        }
        return rows;
    }
};

// Compared as whole strings in this order, so spacing counts too, including the blank before
// ALMACENAJE.
const QStringList kDefaultPhases {QStringLiteral("10|PREPARACION|Preparación|MateriaPrima|Intermedio"),
    QStringLiteral("20|ELABORACION|Elaboración|MateriaPrima|Intermedio"),
    QStringLiteral("30|ENVASADO|Envasado|Acabado|Envase"), QStringLiteral("40| ALMACENAJE|Almacenaje|Acabado")};

TEST_F(ProductDetailWindowsTest, PhasesAppearOnceOnAProductWithoutAndAgainAfterAllAreDeleted)
{
    // Opening the window is what writes the phases. The test posts nothing itself before reading
    // them from the table.
    auto *w = open<TkvPR027>(QStringLiteral("TkvPR027"), QStringLiteral("P2"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Fases Fabricación"));
    EXPECT_EQ(test::phaseRows(*s_db, QStringLiteral("P2")), kDefaultPhases);
    EXPECT_EQ(w->Phases()->Codigo->AsString(), QStringLiteral("PREPARACION"));
    // Moving to the next product gives it its own.
    w->NavigateRecord(2);
    EXPECT_EQ(w->Products()->Codigo->AsString(), QStringLiteral("P3"));
    EXPECT_EQ(test::phaseRows(*s_db, QStringLiteral("P3")), kDefaultPhases);
    close(w);

    // A second opening finds phases already there and must leave them alone: still four rows, not
    // eight.
    w = open<TkvPR027>(QStringLiteral("TkvPR027"), QStringLiteral("P2"));
    EXPECT_EQ(test::phaseRows(*s_db, QStringLiteral("P2")), kDefaultPhases);
    close(w);

    // Deletes the phases behind the window's back. What counts is that the product has none now,
    // not whether it ever had them, so the next opening writes the set again.
    test::deletePhases(*s_db, QStringLiteral("P2"));
    w = open<TkvPR027>(QStringLiteral("TkvPR027"), QStringLiteral("P2"));
    EXPECT_EQ(test::phaseRows(*s_db, QStringLiteral("P2")), kDefaultPhases);
    close(w);
}

TEST_F(ProductDetailWindowsTest, InstructionsBelongToThePhaseTheyAreOpenedOn)
{
    // Opened and closed only to give P2 its default phases, so that ENVASADO exists for the
    // instructions window.
    auto *phases = open<TkvPR027>(QStringLiteral("TkvPR027"), QStringLiteral("P2"));
    close(phases);
    // The key is a pair, product and then phase. New rows take both from it.
    auto *w
        = open<TkvPR027I>(QStringLiteral("TkvPR027I"), QVariantList {QStringLiteral("P2"), QStringLiteral("ENVASADO")});
    dataset::DataSet *rows = w->Instructions()->DataSet();
    for (const char *text : {"Llenar", "Cerrar"}) {
        // Only the description is typed. The phase code and the line number come from the window,
        // and numbers advance by 10000: the first row gets 10000 and the second 20000.
        rows->Append();
        rows->FieldByName(QStringLiteral("Descripcion"))->setAsString(QString::fromLatin1(text));
        rows->Post();
    }
    EXPECT_EQ(test::phaseInstructionRows(*s_db, QStringLiteral("P2")),
        (QStringList {"ENVASADO|10000|Llenar", "ENVASADO|20000|Cerrar"}));
    close(w);
    phases = open<TkvPR027>(QStringLiteral("TkvPR027"), QStringLiteral("P2"));
    // The phases window opens on PREPARACION, so the cursor has to be moved to the phase that has
    // the instructions.
    ASSERT_TRUE(phases->Phases()->DataSet()->Locate(QStringLiteral("Codigo"), QStringLiteral("ENVASADO"), {}));
    // The calculated field joins the descriptions in line order with a semicolon and a blank.
    EXPECT_EQ(phases->Phases()->CALInstrucciones->AsString(), QStringLiteral("Llenar; Cerrar"));
    close(phases);
}

TEST_F(ProductDetailWindowsTest, AllergenAndClassCodesMustExist)
{
    auto *w = open<TkvPR028>(QStringLiteral("TkvPR028"), QStringLiteral("P1"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Alérgenos Producto"));
    dataset::DataSet *rows = w->Allergens()->DataSet();
    rows->Append();
    // The refusal comes on assigning the code, before any Post. Cancel then drops the half-made
    // row so that the valid code starts on a new one.
    EXPECT_ANY_THROW(w->Allergens()->Alergeno->setAsString(QStringLiteral("NOEXISTE")));
    rows->Cancel();
    rows->Append();
    // Typed in lower case on purpose: the code is found whatever its case.
    w->Allergens()->Alergeno->setAsString(QStringLiteral("gluten"));
    rows->Post();
    EXPECT_EQ(test::productAllergenRows(*s_db, QStringLiteral("P1")), QStringList {"Gluten"});
    close(w);

    auto *classes = open<TkvPR029>(QStringLiteral("TkvPR029"), QStringLiteral("P1"));
    classes->Classes()->DataSet()->Append();
    EXPECT_ANY_THROW(classes->Classes()->ClasificacionFitosanitario->setAsString(QStringLiteral("ZZ")));
    classes->Classes()->DataSet()->Cancel();
    close(classes);
}

TEST_F(ProductDetailWindowsTest, SupplierPriceEditedIsDatedTodayAfterTheProductIsSaved)
{
    test::writeSupplierPrice(*s_db, QStringLiteral("P1"), 5);
    QObject owner;
    auto *products = TfwDataComponent::Create<TdcProductos>(
        &owner, QStringLiteral("Productos"), SessionConnection, SessionContext());
    ASSERT_TRUE(products->SelectByPK(QStringLiteral("P1")));
    // The window gets the test's own product dataset, so it sees the unsaved name change made
    // below.
    auto *w = open<TkvPR019>(QStringLiteral("TkvPR019"), QStringLiteral("P1"), products);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Tarifas Proveedores"));
    products->Edit();
    products->Nombre->setAsString(QStringLiteral("Tornillo largo"));
    TdcProductosProveedores *prices = w->SupplierPrices();
    ASSERT_EQ(prices->DataSet()->RecordCount(), 1);
    // Putting the price row into edit is what saves the pending product. The new name is checked
    // before the price is changed or posted, which shows that the save does not wait for the
    // price's own Post.
    prices->DataSet()->Edit();
    EXPECT_EQ(test::productCodeNames(*s_db, 1, QStringLiteral("P1")), QStringList {"P1|Tornillo largo"});
    prices->TCCosteEstandard->setAsString(QStringLiteral("3"));
    prices->DataSet()->Post();
    // The 5 is the number handed to writeSupplierPrice and survives the edit. The date is the part
    // that the edit has to bring up to today.
    EXPECT_EQ(test::supplierPriceDates(*s_db, QStringLiteral("P1")),
        QStringList {QStringLiteral("5|") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))});
    close(w);
}

TEST_F(ProductDetailWindowsTest, QuantityPriceOfAProductBeingEditedSavesTheProductFirst)
{
    QObject owner;
    auto *products = TfwDataComponent::Create<TdcProductos>(
        &owner, QStringLiteral("Productos"), SessionConnection, SessionContext());
    ASSERT_TRUE(products->SelectByPK(QStringLiteral("P2")));
    auto *w = open<TkvPR009>(QStringLiteral("TkvPR009"), QStringLiteral("P2"), products);
    products->Edit();
    products->Nombre->setAsString(QStringLiteral("Tuerca fina"));
    // Append alone must save the product being edited. The check stands before the price fields
    // are filled, so a save made only by the later Post would fail it.
    w->Prices()->DataSet()->Append();
    EXPECT_EQ(test::productCodeNames(*s_db, 1, QStringLiteral("P2")), QStringList {"P2|Tuerca fina"});
    w->Prices()->DataSet()->FieldByName(QStringLiteral("CantMinima"))->setAsString(QStringLiteral("5"));
    w->Prices()->DataSet()->FieldByName(QStringLiteral("PrecioVenta"))->setAsString(QStringLiteral("2"));
    w->Prices()->DataSet()->Post();
    EXPECT_EQ(test::productQuantityPrices(*s_db, QStringLiteral("P2")).size(), 1);
    close(w);
}

TEST_F(ProductDetailWindowsTest, PictureFollowsTheCurrentProduct)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Points the company folder at a temporary one. No picture is put there, because only the path
    // the window works out is checked.
    ReplaceService(
        &TfwServices::companyFolderReader, [path = folder.path()](const QString &) { return path; },
        "companyFolderReader");
    QObject owner;
    auto *products = TfwDataComponent::Create<TdcProductos>(
        &owner, QStringLiteral("Productos"), SessionConnection, SessionContext());
    // Ordered by code, so that Next goes from P1 to P2.
    ASSERT_TRUE(products->SelectAll(QStringLiteral("Codigo")));
    auto *w = open<TkvPR008I>(QStringLiteral("TkvPR008I"), QStringLiteral("P1"), products);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Producto Imagen"));
    EXPECT_TRUE(w->ImagePath().endsWith(QStringLiteral("P1.jpg")));
    // Only the shared dataset moves. The window is not told and has to notice the change itself.
    products->Next();
    EXPECT_TRUE(w->ImagePath().endsWith(QStringLiteral("P2.jpg")));
    close(w);
    // Standalone: the product the key names.
    w = open<TkvPR008I>(QStringLiteral("TkvPR008I"), QStringLiteral("P3"));
    EXPECT_TRUE(w->ImagePath().endsWith(QStringLiteral("P3.jpg")));
    close(w);
    // The replacement is global, so it is taken out again before later tests run.
    ReplaceService(&TfwServices::companyFolderReader, {}, "companyFolderReader");
}

TEST_F(ProductDetailWindowsTest, MultiReferenceFindsOwnAndSupplierReferences)
{
    test::writeProductQueryFixture(*s_db);
    auto *w = open<TkvPR012>(QStringLiteral("TkvPR012"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Buscar Productos por MultiReferencia"));
    // The design maker holds the filters as the user sees them, and the run maker holds the query
    // that is executed. This one filter searches the product's own references as well as the
    // suppliers'.
    TfwQueryFilter *supplier
        = w->DesignMaker()->Filters().Find(QStringLiteral("ProductosProveedores"), QStringLiteral("Referencia"));
    ASSERT_TRUE(supplier);
    supplier->Expression = QStringLiteral("12*34");
    w->RunMaker()->Clear();
    w->BuildQuery();
    // R4 is expected twice, so the result is not reduced to one row per product.
    EXPECT_EQ(resultRows(w->RunMaker()->QueryData(), {QStringLiteral("Codigo")}),
        (QStringList {"R1", "R3", "R4", "R4", "R5"}));
    // The filter stays in the view for the next search.
    EXPECT_EQ(supplier->Expression, QStringLiteral("12*34"));
    close(w);
}

TEST_F(ProductDetailWindowsTest, StockQueryListsTheCompaniesTheGroupMayOpen)
{
    test::writeProductQueryFixture(*s_db);
    auto *w = open<TkvPR010M>(QStringLiteral("TkvPR010M"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Consulta Productos y Stocks"));
    TfwQueryFilter *company = w->DesignMaker()->Filters().Find(QStringLiteral("Productos"), QStringLiteral("Empresa"));
    ASSERT_TRUE(company);
    TfwQueryFilter *code = w->DesignMaker()->Filters().Find(QStringLiteral("Productos"), QStringLiteral("Codigo"));
    ASSERT_TRUE(code);
    // Limits the result to the S products of the fixture, leaving out the P ones.
    code->Expression = QStringLiteral("S*");
    const struct {
        const char *group;
        const char *company;
        QStringList rows;
    } cases[] = {
        {"ADMIN", "", {"1|S1|4", "2|S2|7", "3|S3|2"}},
        {"VENTAS", "", {"1|S1|4", "3|S3|2"}},
        {"VENTAS", "2", {}},
        {"ADMIN", "1", {"1|S1|4"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.group) + "/" + c.company);
        // One window serves all the cases, so the group has to be read again at each BuildQuery
        // and not just when the window opens.
        CurrentUserRights().groupName = QString::fromLatin1(c.group);
        company->Expression = QString::fromLatin1(c.company);
        w->RunMaker()->Clear();
        w->BuildQuery();
        QStringList rows;
        TfwQuery *q = w->RunMaker()->QueryData();
        // The stock is formatted as a plain number, so 4.0 reads as 4 in the expected rows.
        for (q->First(); !q->Eof(); q->Next())
            rows << QStringLiteral("%1|%2|%3")
                        .arg(q->FieldByName(QStringLiteral("Empresa"))->AsInteger())
                        .arg(q->FieldByName(QStringLiteral("Codigo"))->AsString())
                        .arg(q->FieldByName(QStringLiteral("StockActual"))->AsFloat());
        EXPECT_EQ(rows, c.rows);
    }
    close(w);
}

TEST_F(ProductDetailWindowsTest, StockQueryPresetsTheCurrentCompany)
{
    auto *w = open<TkvPR010M>(QStringLiteral("TkvPR010M"));
    QString preset;
    // If the sheet has no Empresa line, the preset stays empty and the check fails.
    for (int i = 0; i < w->Sheet()->ItemCount(); ++i)
        if (TfwDataSheetNode *node = w->Sheet()->GetItem(i); node && node->GetCaption() == QLatin1String("Empresa"))
            preset = node->GetEditText();
    EXPECT_EQ(preset, QStringLiteral("1"));
    close(w);
}

TEST_F(ProductDetailWindowsTest, StocksOfABarredCompanyAreRefused)
{
    test::writeProductQueryFixture(*s_db);
    CurrentUserRights().groupName = QStringLiteral("VENTAS");
    // The key is company and then product. Company 2 is barred to VENTAS, so one message is
    // expected and no stock rows, whether the dataset stays closed or opens empty.
    auto *w = open<TkvPR032E>(QStringLiteral("TkvPR032E"), QVariantList {2, QStringLiteral("S2")});
    EXPECT_EQ(boxes.texts(), QStringList {CompanyNotAllowedText()});
    EXPECT_TRUE(!w->Stocks()->DataSet()->Active() || w->Stocks()->DataSet()->IsEmpty());
    close(w);
    // Forgets the refusal, so that the next check sees only messages from the second opening.
    boxes.messages.clear();
    w = open<TkvPR032E>(QStringLiteral("TkvPR032E"), QVariantList {3, QStringLiteral("S3")});
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(w->Stocks()->DataSet()->RecordCount(), 1);
    close(w);
}

TEST_F(ProductDetailWindowsTest, CategoryFindShowsThePyramidAndReturnsTheKeyOnlyInLookupMode)
{
    test::writeProductTablesFixture(*s_db, QStringLiteral("A"));
    QObject owner;
    auto *categories = TfwDataComponent::Create<TdcProductosCategorias>(
        &owner, QStringLiteral("Categorias"), SessionConnection, SessionContext());
    ASSERT_TRUE(categories->SelectAll(QStringLiteral("Codigo")));
    // Adds A:001 below A, which makes the two rows the search should list.
    InsertSubCategory(*categories);
    for (const char *mode : {"", "LOOKUP"}) {
        SCOPED_TRACE(mode);
        // Accepting a row may delete the window, and the guarded pointer then turns null.
        QPointer<TkvPR004B> w = static_cast<TkvPR004B *>(CreateModule(QStringLiteral("TkvPR004B")));
        // Mode and key are set before the window is shown, because it positions itself on the key
        // while opening. The lower case key has to land on A:001.
        w->Link()->SetMode(QString::fromLatin1(mode));
        w->Link()->KeyValue = QStringLiteral("a:001");
        w->ShowModule();
        test::settle();
        ASSERT_TRUE(w->ResultOpen());
        EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Buscar Categorias"));
        EXPECT_EQ(w->ResultRowCount(), 2);
        EXPECT_EQ(w->Result()->FieldByName(QStringLiteral("Codigo"))->AsString(), QStringLiteral("A:001"));
        // The blanks are part of the value: the leading ones set the subcategory in below its
        // parent.
        EXPECT_EQ(w->Result()->FieldByName(QStringLiteral("CALPiramide"))->AsString(), QStringLiteral("     A:001  "));
        w->AcceptRow();
        const bool lookup = QLatin1String(mode) == QLatin1String("LOOKUP");
        // Only LOOKUP ends with mrOk and hands the code back. In the plain mode the same action
        // must leave the result empty.
        EXPECT_EQ(w->ModalResult() == mrOk, lookup);
        EXPECT_EQ(w->Link()->ResultValue.toString(), lookup ? QStringLiteral("A:001") : QString());
        // Lets a pending deletion happen first, so that the test below closes the window only if
        // it is still there.
        test::settle();
        if (w)
            close(w);
    }
}

TEST_F(ProductDetailWindowsTest, ReviewGridEditsGoStraightToTheProduct)
{
    auto *w = open<TkvPR044>(QStringLiteral("TkvPR044"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Revisar Tarifas Productos Manualmente"));
    TfwQueryFilter *code = w->DesignMaker()->Filters().Find(QStringLiteral("Productos"), QStringLiteral("Codigo"));
    ASSERT_TRUE(code);
    code->Expression = QStringLiteral("P1");
    w->RunMaker()->Clear();
    w->BuildQuery();
    TdcProductos *products = w->Products();
    ASSERT_EQ(products->DataSet()->RecordCount(), 1);
    // 121 with 21 % VAT is a tariff of 100.
    products->CALPrecioConIVA->setText(QStringLiteral("121"));
    EXPECT_EQ(products->TVTarifaVenta->AsCurrency(), Currency::parse(QStringLiteral("100")));
    products->Post();
    EXPECT_EQ(test::productSalePrice(*s_db, QStringLiteral("P1")), QStringLiteral("100.0000"));
    // Rows are neither added nor deleted here.
    EXPECT_THROW(products->DataSet()->Append(), EAbort);
    EXPECT_THROW(products->DataSet()->Delete(), EAbort);
    EXPECT_EQ(test::productCount(*s_db, 1), 4);
    // A typed value is a value: the other company's product and the quote.
    code->Expression = QStringLiteral("x'; DELETE FROM Productos; --");
    // The run maker is cleared before each new search, so that the query is built again from the
    // changed filter.
    w->RunMaker()->Clear();
    w->BuildQuery();
    EXPECT_EQ(products->DataSet()->RecordCount(), 0);
    EXPECT_EQ(test::productCount(*s_db, 1), 4);
    // This code belongs to another company, so finding no row shows that the search keeps to the
    // current one.
    code->Expression = QStringLiteral("EXISTE");
    w->RunMaker()->Clear();
    w->BuildQuery();
    EXPECT_EQ(products->DataSet()->RecordCount(), 0);
    close(w);
}

} // namespace
} // namespace talvo
