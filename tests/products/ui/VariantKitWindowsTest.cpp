// The variant and kit windows offscreen: the template card filling an empty
// table and navigating by typed code, the selector's units and answer, the
// attribute lists' refusals, the kit card's bar and last kit, the kit
// duplication's incidences, the finder and the where-used list.
#include <QApplication>
#include <QMenu>
#include <QPointer>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwServices.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosConjuntos.h"
#include "masterdata/dmVariantes.h"
#include "platform/dataset/core/DataSet.h"
#include "products/ui/kvPR002V.h"
#include "products/ui/kvPR002VA.h"
#include "products/ui/kvPR035.h"
#include "products/ui/kvPR101.h"
#include "products/ui/kvPR110.h"
#include "reports/ui/fwModLRep.h"
#include "tests/products/ui/ProductWindowTest.h"
#include "tests/support/VariantKitBuilders.h"

namespace talvo {
namespace {

// Tests here share one database per suite and each writes its own fixture into it before a window
// opens. A window is opened by name or by class, driven through its own data components, compared
// with the rows it shows or stores, and closed before the test ends.
class VariantKitWindowsTest : public test::ProductWindowTest<VariantKitWindowsTest> {
protected:
    static void SetUpTestSuite() { OpenProductsDatabase(QStringLiteral("products_variant_kit_windows")); }
    // Free() and settle() belong together: the kit card test searches all live widgets for a
    // listing, so one left from the previous print could be taken for the new one.
    static void close(TfwModuleForm *w)
    {
        w->Free();
        test::settle();
    }
    // Returns the field of each row as text, in row order, so comparing the list checks the order
    // as well as the values. The walk moves the dataset's own cursor to the end, and callers that
    // need a certain row must position it again. An empty dataset gives an empty list.
    static QStringList column(dataset::DataSet *ds, const QString &field)
    {
        QStringList out;
        for (ds->First(); !ds->Eof(); ds->Next())
            out << ds->FieldByName(field)->AsString();
        return out;
    }
};

TEST_F(VariantKitWindowsTest, TemplateCardFillsAnEmptyTableAndNavigatesByTypedCode)
{
    test::writeVariantFixture(*s_db);
    auto *w = open<TkvPR035>(QStringLiteral("TkvPR035"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Plantillas Variantes"));
    EXPECT_GT(test::variantTemplateCount(*s_db), 0);
    ASSERT_FALSE(w->Templates()->IsEmpty());
    const QString first = w->Templates()->Codigo->AsString();

    // ZZ goes straight into the database while the card is already open, so the card has to find a
    // template that did not exist when it opened.
    test::writeVariantTemplate(*s_db, QStringLiteral("ZZ"), {QStringLiteral("Talla")}, {QStringLiteral("1:S")});
    // Assigning Codigo is the whole navigation: no Post() follows it.
    w->Templates()->Edit();
    w->Templates()->Codigo->setAsString(QStringLiteral("ZZ"));
    EXPECT_EQ(w->Templates()->Codigo->AsString(), QStringLiteral("ZZ"));
    w->Templates()->Edit();
    w->Templates()->Codigo->setAsString(QStringLiteral("NADA"));
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Codigo Inexistente: NADA")}));
    // A refused code does not stay in the field; the card is back on ZZ, the last template that
    // was found.
    EXPECT_EQ(w->Templates()->Codigo->AsString(), QStringLiteral("ZZ"));
    EXPECT_NE(first, QString());
    close(w);
}

TEST_F(VariantKitWindowsTest, SelectorTakesTheLinesUnitsAndAnswersTheChosenVariants)
{
    test::writeVariantFixture(*s_db);
    // The five values are the product, its two attribute values, an empty place and the units. S
    // and Blue joined by a colon give the row key S:Blue, which therefore starts with 3 units.
    auto *w = open<TkvPR002VU>(QStringLiteral("TkvPR002VU"),
        QVariantList {QStringLiteral("VAR"), QStringLiteral("S"), QStringLiteral("Blue"), QString(), 3});
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Selector de Variantes"));
    dataset::DataSet *rows = w->Variants()->Rows()->DataSet();
    ASSERT_TRUE(rows->Locate(QStringLiteral("Clave"), QStringLiteral("S:Blue")));
    EXPECT_EQ(w->Variants()->Rows()->Unidades->AsFloat(), 3);
    ASSERT_TRUE(rows->Locate(QStringLiteral("Clave"), QStringLiteral("M:Red")));
    rows->Edit();
    w->Variants()->Rows()->Unidades->setAsFloat(2);
    rows->Post();
    // A second view keeps both.
    w->ChooseView(2);
    EXPECT_EQ(w->ViewMenu()->actions().size(), 2);
    EXPECT_EQ(w->Variants()->ViewCaption(), QStringLiteral("Ver: por Color y Talla"));
    w->AcceptSelection();
    // The answer repeats the five-place shape of the argument, one entry for each of the two rows
    // given units. S comes before M, so the order is not alphabetical, and the units come back as
    // doubles.
    EXPECT_EQ(w->Link()->ResultValue,
        QVariant(QVariantList {
            QVariantList {QStringLiteral("VAR"), QStringLiteral("S"), QStringLiteral("Blue"), QString(), 3.0},
            QVariantList {QStringLiteral("VAR"), QStringLiteral("M"), QStringLiteral("Red"), QString(), 2.0}}));
    close(w);
}

TEST_F(VariantKitWindowsTest, StockGridShowsTheActiveWarehousesAndTheTotals)
{
    test::writeVariantFixture(*s_db);
    // Made by class from the variants card, not by name.
    QPointer<TkvPR002VS> w;
    CreateModuleOfClass<TkvPR002VS>(QStringLiteral("TkvPR002VS"), w);
    // The product must be in the link before ShowModule(), as nothing hands it over later.
    w->Link()->KeyValue = QStringLiteral("VAR");
    w->ShowModule();
    test::settle();
    dataset::DataSet *rows = w->Variants()->Rows()->DataSet();
    // A warehouse appears as a column named Almacen_ plus its name, so the set of fields depends
    // on the data. Viejo must not get one.
    EXPECT_TRUE(rows->FindField(QStringLiteral("Almacen_Central")));
    EXPECT_TRUE(rows->FindField(QStringLiteral("Almacen_Norte")));
    EXPECT_FALSE(rows->FindField(QStringLiteral("Almacen_Viejo")));
    // The totals are a row of the same dataset, recognised here by the text in Variante, so code
    // that walks or sums the rows meets them too.
    rows->Last();
    EXPECT_EQ(w->Variants()->Rows()->Variante->AsString(), QStringLiteral("    T O T A L E S .........."));
    EXPECT_EQ(w->Variants()->Rows()->StockTotal->AsFloat(), 10);
    close(w);
}

TEST_F(VariantKitWindowsTest, AttributeListsRefuseUnnamedDimensionsAndUsedValues)
{
    test::writeVariantFixture(*s_db);
    // XS is no size in the product's list, and a price that names it must not add it: the sizes
    // below still read M and S.
    test::writeVariantPrice(*s_db, QStringLiteral("VAR"), QStringLiteral("XS:Rojo"), QStringLiteral("1"));
    auto *unnamed = open<TkvPR002VA2>(QStringLiteral("TkvPR002VA2"), QStringLiteral("NOVAR"));
    // The refusal has to come from Append() itself, before a value is typed. ADD_FAILURE lets the
    // test run on to close the window, where FAIL would return at once.
    try {
        unnamed->Values()->Append();
        ADD_FAILURE() << "a value without a dimension name";
    } catch (const MessageError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Primero debe Indicar un nombre en la definición de la variante 2"));
    }
    close(unnamed);

    auto *sizes = open<TkvPR002VA1>(QStringLiteral("TkvPR002VA1"), QStringLiteral("VAR"));
    EXPECT_EQ(column(sizes->Values()->DataSet(), QStringLiteral("Atributo")),
        QStringList({QStringLiteral("M"), QStringLiteral("S")}));
    EXPECT_EQ(sizes->Values()->Atributo->DisplayLabel(), QStringLiteral(" "));
    // column() left the cursor at the end of its walk, so Last() places it explicitly on S, the
    // value in use whose Edit() is refused.
    sizes->Values()->DataSet()->Last();
    EXPECT_THROW(sizes->Values()->Edit(), MessageError);
    close(sizes);
    // Read from the table rather than from a window, to show that the refused append and edit left
    // the four stored values alone.
    EXPECT_EQ(test::variantValueRows(*s_db, QStringLiteral("VAR")).size(), 4);
}

TEST_F(VariantKitWindowsTest, KitCardShowsTheKitAndReopensOnTheLastOne)
{
    test::writeKitFixture(*s_db);
    auto *w = open<TkvPR101>(QStringLiteral("TkvPR101"), QStringLiteral("OLD"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Conjunto"));
    EXPECT_EQ(w->GetMessageBarText().trimmed(), QStringLiteral("BAJA"));
    EXPECT_EQ(column(w->Editor()->Lines()->DataSet(), QStringLiteral("Elemento")), QStringList({QStringLiteral("A")}));
    // Movement 0 goes to the first kit by code: from OLD to K2.
    w->NavigateRecord(0);
    EXPECT_EQ(w->Editor()->Kit()->Codigo->AsString(), QStringLiteral("K2"));
    close(w);
    w = open<TkvPR101>(QStringLiteral("TkvPR101"));
    EXPECT_EQ(w->Editor()->Kit()->Codigo->AsString(), QStringLiteral("K2"));
    // The print windows take the kit's code as their preset filter.
    for (const auto &print : {&TkvPR101::PrintKit, &TkvPR101::PrintAllergens}) {
        (w->*print)();
        test::settle();
        reports::TfwModuleLinesReport *listing = nullptr;
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *l = qobject_cast<reports::TfwModuleLinesReport *>(widget))
                listing = l;
        // The next lines dereference the listing, so a missing one must stop the test here.
        ASSERT_NE(listing, nullptr);
        ASSERT_EQ(listing->FieldFilters()->Count(), 1);
        const TfwFieldFilter *f = listing->FieldFilters()->GetItem(0);
        EXPECT_EQ(f->TableName + u'.' + f->FieldName + u'=' + f->Expression,
            QStringLiteral("ProductosConjuntos.Conjunto=K2"));
        close(listing);
    }
    close(w);
}

TEST_F(VariantKitWindowsTest, DuplicationIntoACompanyMissingAComponentWritesNothing)
{
    test::FxMasterCompany second;
    second.id = 2;
    test::writeCompany(*s_db, second);
    test::writeKitFixture(*s_db);
    // Execute() closes this window itself; the QPointer then turns null instead of dangling, and
    // that is also how the closing is checked.
    QPointer<TkvPR101D> d = static_cast<TkvPR101D *>(CreateModule(QStringLiteral("TkvPR101D")));
    d->Link()->KeyValue = QStringLiteral("KIT");
    d->ShowModule();
    test::settle();
    d->SetTargetCompany(2);
    // Starting at -1 keeps "never reported" apart from a report with 0 incidences.
    int incidences = -1;
    // The replacement counts the incidences instead of showing them. It holds a reference to a
    // local variable, so the saved service has to be put back before the test returns.
    const auto saved = ReplaceService(
        &TfwServices::incidencesWindow,
        [&incidences](const TfwIncidenceCollection &list, const QString &) { incidences = list.Count(); }, "test");
    d->Execute();
    test::settle();
    ReplaceService(&TfwServices::incidencesWindow, saved, "test");
    EXPECT_EQ(incidences, 1); // B is not in company 2
    // One missing component blocks the whole kit: even the lines that could be copied are not
    // written.
    EXPECT_TRUE(test::kitLineRows(*s_db, QStringLiteral("KIT"), 2).isEmpty());
    EXPECT_TRUE(d.isNull()); // closed with OK
    if (d)
        close(d);
}

TEST_F(VariantKitWindowsTest, FinderListsEachKitOnceAndWhereUsedFollowsTheStatus)
{
    test::writeKitFixture(*s_db);
    auto *find = open<TkvPR110>(QStringLiteral("TkvPR110"));
    find->SetSimpleMode(true);
    find->Search();
    ASSERT_TRUE(find->Result());
    // A kit with several components still gives one row, and OLD is absent from the result.
    EXPECT_EQ(
        column(find->Result(), QStringLiteral("Codigo")), QStringList({QStringLiteral("K2"), QStringLiteral("KIT")}));
    close(find);

    auto *used = open<TkvPR002X>(QStringLiteral("TkvPR002X"), QStringLiteral("A"));
    EXPECT_EQ(used->ModuleCaption(), QStringLiteral("Usado en Conjuntos"));
    // KIT precedes K2 here, the reverse of the finder's order. The quantities below are matched by
    // position: 2 for KIT and 6 for K2.
    EXPECT_EQ(
        column(used->Tree(), QStringLiteral("Conjunto")), QStringList({QStringLiteral("KIT"), QStringLiteral("K2")}));
    EXPECT_EQ(column(used->Tree(), QStringLiteral("Cant")), QStringList({QStringLiteral("2"), QStringLiteral("6")}));
    // Setting the filter refreshes the tree without a separate search, and the current kits give
    // way to OLD.
    used->SetStatusFilter(KitUsageStatus::Discontinued);
    EXPECT_EQ(column(used->Tree(), QStringLiteral("Conjunto")), QStringList({QStringLiteral("OLD")}));
    close(used);
}

} // namespace
} // namespace talvo
