// The customer forms offscreen over fixture tables described only by their
// rows in _CustomerDCFields: company scope, key order, the card's layout row,
// the lookup's simple search as the server gets it, and the names refused
// before any statement.
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>

#include "customisation/modules/dmGeneric.h"
#include "customisation/modules/kvCustomerModules.h"
#include "customisation/ui/CustomisationArea.h"
#include "customisation/ui/kvCustomerForms.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwDebug.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/kvCustomerForm.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwDesignForm.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/CustomerModuleBuilders.h"

namespace talvo {
namespace {

using test::TCustomerFieldRow;

// Runs the customer forms as real windows over tables that the tests describe themselves, and
// checks what the user sees as well as what reaches the database. A TkvCustomerForm turned to text
// is the definition: it is stored as a module and run from the list or the design window, or
// handed straight to OpenCustomerForm, which opens a grid or a card. The windows are then found as
// children of the main window, and their data is read through Generic(). Company, user rights and
// the definitions cache are shared state outside the fixture, so SetUp puts them in a known state
// before each test.
QString formText(TkvCustomerForm::TkvCustomerFormType type, const QString &table)
{
    TkvCustomerForm form;
    form.FormType = type;
    form.TableName = table;
    return form.ToText();
}

class CustomerFormsTest : public test::AreaWindowTest<CustomerFormsTest, customisation::RegisterArea> {
protected:
    // One database serves the whole suite, so modules and designs written by one test are still
    // there for the next until SetUp clears them.
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("customisation_forms_ui")); }
    void SetUp() override
    {
        AreaWindowTest::SetUp();
        test::clearCustomerModules(*s_db);
        test::clearModuleDesigns(*s_db);
        // Several tests write the table ZArticulos again; a definition cached by an earlier test
        // must not answer for the new one.
        ClearCustomerDefinitionsCache();
        // CurrentCompany outlives the fixture and some tests set it to 2, so TearDown puts the old
        // value back.
        m_company = CurrentCompany;
        CurrentUserRights().mayDesign = true;
        // The rights are read whole, changed in one flag and written back, so the other session
        // rights keep their values.
        UserSessionRights rights = State().UserRights();
        rights.restrictedAreaAccess = true;
        State().SetUserRights(rights);
    }
    void TearDown() override
    {
        CurrentCompany = m_company;
        // The lookup test switches the trace on and off inside its loop; an exception in between
        // would leave it on for later tests.
        fwTrace()->SetActive(false);
        AreaWindowTest::TearDown();
    }
    // Per company, key Codigo, a text and a number.
    void writeArticles()
    {
        // Empresa is not marked as key, so Codigo alone is the primary key, and the presence of
        // Empresa is what makes the table per company.
        test::writeGenericTable(*s_db, QStringLiteral("ZArticulos"),
            {{QStringLiteral("Empresa")}, {QStringLiteral("Codigo"), 2, true}, {QStringLiteral("Nombre"), 0},
                {QStringLiteral("Cantidad"), 2}});
        // Company 1 gets one row and company 2 gets two, with 7 written before 3 so that insertion
        // order and key order differ.
        test::writeGenericRows(*s_db, QStringLiteral("ZArticulos"),
            {QStringLiteral("Empresa"), QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Cantidad")},
            {QStringLiteral("1, 1, 'uno', 5"), QStringLiteral("2, 7, 'siete', 1"), QStringLiteral("2, 3, 'tres', 2")});
    }
    // The search goes through the whole child tree and also returns subclasses of W, so asking for
    // a base form counts windows of different kinds together.
    template<class W> QList<W *> openWindows() const { return m_main->findChildren<W *>(); }
    int m_company = 0;
};

TEST_F(CustomerFormsTest, TheGridOfACompanyTableShowsItsRowsAndNewRowsTakeTheCompany)
{
    writeArticles();
    test::writeCustomerModule(*s_db, QStringLiteral("F0001"), 2, QStringLiteral("Artículos"),
        formText(TkvCustomerForm::ftGrid, QStringLiteral("ZArticulos")));
    // Set before the window opens, so the rows it loads and the row appended later both belong to
    // company 2.
    CurrentCompany = 2;
    auto *list = open<TkvGN063>(QStringLiteral("TkvGN063"));
    EXPECT_EQ(list->ModuleCaption(), QStringLiteral("Formularios Personalizados"));
    EXPECT_EQ(list->TopMenu()->title(), QStringLiteral("Formulario"));
    // Runs the list's current row. F0001 is the only module after SetUp's clearing, so no Locate
    // is needed first.
    list->RunModule();
    test::settle();
    const auto grids = openWindows<TkvModCustomerFormGrid>();
    // An assertion that stops the test, because first() on an empty list is not allowed.
    ASSERT_EQ(grids.size(), 1);
    TkvModCustomerFormGrid *grid = grids.first();
    EXPECT_EQ(grid->ModuleCaption(), QStringLiteral("Artículos"));
    EXPECT_EQ(grid->ModuleId(), QStringLiteral("F0001")) << "grid layouts kept per form";
    EXPECT_TRUE(grid->Generic()->PerCompany());
    dataset::DataSet *rows = grid->Generic()->DataSet();
    // Three rows are stored; the one of company 1 must be left out.
    ASSERT_EQ(rows->RecordCount(), 2);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Codigo"))->AsInteger(), 3) << "ordered by the key";
    // The company column stays in the dataset but is hidden from the user.
    EXPECT_EQ(rows->FindField(QStringLiteral("Empresa"))->Visible(), false);

    // Empresa is deliberately not filled in here: the 2 in "2|9" below can then come only from the
    // form.
    grid->Generic()->Append();
    rows->FieldByName(QStringLiteral("Codigo"))->setValue(9);
    rows->FieldByName(QStringLiteral("Nombre"))->setValue(QStringLiteral("nueve"));
    grid->Generic()->Post();
    // Read from the table itself across both companies, which shows the new row stored and the row
    // of company 1 untouched.
    EXPECT_EQ(test::readGenericRows(*s_db, QStringLiteral("ZArticulos"), QStringLiteral("Empresa, Codigo")),
        (QStringList {QStringLiteral("1|1"), QStringLiteral("2|3"), QStringLiteral("2|7"), QStringLiteral("2|9")}));
}

TEST_F(CustomerFormsTest, TheCardStoresItsEmptyLayoutRowOnceAndShowsTheStandardLayout)
{
    writeArticles();
    test::writeCustomerModule(*s_db, QStringLiteral("F0002"), 2, QStringLiteral("Ficha"),
        formText(TkvCustomerForm::ftCard, QStringLiteral("ZArticulos")));
    CurrentCompany = 2;
    // The first round finds no design row and stores one; the second finds it and must not add
    // another, so the same single row is expected both times.
    for (int round = 0; round < 2; ++round) {
        OpenCustomerForm(QStringLiteral("F0002"), test::readCustomerModuleObject(*s_db, QStringLiteral("F0002")),
            QStringLiteral("Ficha"));
        test::settle();
        const auto cards = openWindows<TkvModCustomerFormCard>();
        ASSERT_EQ(cards.size(), 1);
        TkvModCustomerFormCard *card = cards.first();
        EXPECT_EQ(card->Generic()->DataSet()->objectName(), QStringLiteral("MasterGeneric"));
        EXPECT_EQ(card->ModuleCaption(), QStringLiteral("Ficha"));
        // No layout was ever written for this form, so a field name in the text shows that the
        // standard layout was built from the table.
        EXPECT_TRUE(card->DesignForm()->LayoutText().contains(QStringLiteral("Nombre")))
            << card->DesignForm()->LayoutText().toStdString();
        // The last part, after the final bar, is empty: the standard layout is shown but not saved
        // as if the user had designed it.
        EXPECT_EQ(
            test::readModuleDesigns(*s_db, QStringLiteral("F0002")), QStringList {QStringLiteral("F0002|Form|1|")});
        // A single key navigates by key within the company.
        card->NavigateRecord(0);
        // Company 2 holds 3 and 7. Direction 0 lands on 3, the lowest key, and direction 2 then
        // moves up to 7; code 1 belongs to the other company and is not reached.
        EXPECT_EQ(card->Generic()->DataSet()->FieldByName(QStringLiteral("Codigo"))->AsInteger(), 3);
        card->NavigateRecord(2);
        EXPECT_EQ(card->Generic()->DataSet()->FieldByName(QStringLiteral("Codigo"))->AsInteger(), 7);
        // Cleared so that the count below covers just the move past the last row.
        boxes.sounds.clear();
        card->NavigateRecord(2);
        EXPECT_EQ(card->Generic()->DataSet()->FieldByName(QStringLiteral("Codigo"))->AsInteger(), 7);
        EXPECT_EQ(boxes.sounds.size(), 1) << "no row further on: the warning beep";
        // The card must be gone before the next round, which again expects exactly one and has to
        // open its own.
        card->CloseModule();
        test::settle();
    }
}

TEST_F(CustomerFormsTest, TheLookupsSimpleSearchComparesTextFieldsAndDigitsOnlyNumbers)
{
    writeArticles();
    test::writeCustomerModule(*s_db, QStringLiteral("F0003"), 2, QStringLiteral("Buscar artículos"),
        formText(TkvCustomerForm::ftLookUp, QStringLiteral("ZArticulos")));
    QPointer<TkvLookupGeneric> lookup;
    CreateModuleOfClass<TkvLookupGeneric>(QStringLiteral("TkvLookupGeneric"), lookup);
    lookup->SetLookupModule(QStringLiteral("F0003"));
    // The caption is the lookup's own and not the module's description, while the id is the
    // module's.
    EXPECT_EQ(lookup->ModuleCaption(), QStringLiteral("Buscar"));
    EXPECT_EQ(lookup->ModuleId(), QStringLiteral("F0003"));
    lookup->SetSimpleMode(true);
    struct Case {
        QString text;
        QString condition;
    };
    // "12" is all digits, so both number fields are compared too. "ab cd" is not, which drops
    // them, and its space becomes a wildcard. " 12" fails the digits test because of its leading
    // space, yet the pattern is built without that space. The quote in "o'r" is doubled to stay
    // inside the SQL literal.
    const Case cases[] = {
        {QStringLiteral("12"),
            QStringLiteral("ZArticulos.Codigo = 12 OR ZArticulos.Nombre LIKE '%12%' OR "
                           "ZArticulos.Cantidad = 12")},
        {QStringLiteral("ab cd"), QStringLiteral("ZArticulos.Nombre LIKE '%ab%cd%'")},
        {QStringLiteral(" 12"), QStringLiteral("ZArticulos.Nombre LIKE '%12%'")},
        {QStringLiteral("o'r"), QStringLiteral("ZArticulos.Nombre LIKE '%o''r%'")},
    };
    for (const Case &c : cases) {
        // The condition is checked twice: as the function builds it, and below as part of the
        // statement the search really sends.
        EXPECT_EQ(GenericSimpleSearchCondition(*lookup->Generic(), c.text), c.condition) << c.text.toStdString();
        // The trace has to start afresh here: the "Codigo = 12" of the first case would otherwise
        // fail the check made for the third.
        fwTrace()->SetActive(true);
        lookup->SearchEdit()->setText(c.text);
        lookup->Search();
        const QString sent = fwTrace()->Lines().join(u'\n');
        fwTrace()->SetActive(false);
        EXPECT_TRUE(sent.contains(c.condition)) << sent.toStdString();
        // The expected text for " 12" is also contained in the longer condition for "12", so
        // contains() alone could not tell them apart; the missing number comparison does.
        if (c.text.startsWith(u' ')) {
            EXPECT_FALSE(sent.contains(QStringLiteral("Codigo = "))) << sent.toStdString();
        }
    }
    lookup->Free();
}

TEST_F(CustomerFormsTest, ATwoFieldKeyOrdersByBothAndNeitherNavigatesNorFinds)
{
    // Tarifa names a lookup module, which would give a single-field key its find; here the second
    // key field Linea must prevent that. Without an Empresa field the table is not per company.
    test::writeGenericTable(*s_db, QStringLiteral("ZTarifas"),
        {{QStringLiteral("Tarifa"), 0, true, QStringLiteral("F0009")}, {QStringLiteral("Linea"), 2, true},
            {QStringLiteral("Precio"), 6}});
    // Written as B1, A2, A1, so ordering by Tarifa alone could still leave A2 ahead of A1.
    test::writeGenericRows(*s_db, QStringLiteral("ZTarifas"),
        {QStringLiteral("Tarifa"), QStringLiteral("Linea"), QStringLiteral("Precio")},
        {QStringLiteral("'B', 1, 3"), QStringLiteral("'A', 2, 2"), QStringLiteral("'A', 1, 1")});
    test::writeCustomerModule(*s_db, QStringLiteral("F0004"), 2, QStringLiteral("Tarifas"),
        formText(TkvCustomerForm::ftGrid, QStringLiteral("ZTarifas")));
    OpenCustomerForm(QStringLiteral("F0004"), test::readCustomerModuleObject(*s_db, QStringLiteral("F0004")),
        QStringLiteral("Tarifas"));
    test::settle();
    ASSERT_EQ(openWindows<TkvModCustomerFormGrid>().size(), 1);
    TdcGeneric *generic = openWindows<TkvModCustomerFormGrid>().first()->Generic();
    EXPECT_FALSE(generic->PerCompany());
    // The key fields are joined by semicolons in the order in which they were described.
    EXPECT_EQ(generic->GetPrimaryKeyFields(), QStringLiteral("Tarifa;Linea"));
    QStringList order;
    for (generic->First(); !generic->Eof(); generic->Next())
        order << generic->DataSet()->FieldByName(QStringLiteral("Tarifa"))->AsString()
                + generic->DataSet()->FieldByName(QStringLiteral("Linea"))->AsString();
    EXPECT_EQ(order, (QStringList {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1")}));

    QPointer<TkvModCustomerFormCard> card;
    CreateModuleOfClass<TkvModCustomerFormCard>(QStringLiteral("TkvModCustomerFormCard"), card);
    // Built by hand instead of through OpenCustomerForm, since F0004 is stored as a grid; name and
    // definition are given before the window is shown.
    card->SetFormName(QStringLiteral("F0004"));
    TkvCustomerForm form;
    form.TableName = QStringLiteral("ZTarifas");
    card->SetCustomerForm(form);
    card->ShowModule();
    test::settle();
    EXPECT_TRUE(card->KeyLookupModule().isEmpty()) << "a compound key offers no find";
    // The dataset may not be open; an empty variant then stands for "no position", and the same
    // rule is applied after the moves so the two can be compared.
    const QVariant before = card->Generic()->Active() ? card->Generic()->GetPKValues() : QVariant();
    boxes.sounds.clear();
    for (int direction : {0, 2, 3})
        card->NavigateRecord(direction);
    // One beep per refused direction, and the position stays as it was.
    EXPECT_EQ(boxes.sounds.size(), 3);
    EXPECT_EQ(card->Generic()->Active() ? card->Generic()->GetPKValues() : QVariant(), before);
    card->Free();
}

TEST_F(CustomerFormsTest, ASingleKeyWithALookupModuleGetsTheCardsFind)
{
    test::writeGenericTable(*s_db, QStringLiteral("ZZonas"),
        {{QStringLiteral("Zona"), 0, true, QStringLiteral("F0005")}, {QStringLiteral("Nombre"), 0}});
    QPointer<TkvModCustomerFormCard> card;
    CreateModuleOfClass<TkvModCustomerFormCard>(QStringLiteral("TkvModCustomerFormCard"), card);
    card->SetFormName(QStringLiteral("F0006"));
    TkvCustomerForm form;
    form.TableName = QStringLiteral("ZZonas");
    // Giving the definition is enough to set up the fields and the find; the window is never shown
    // here.
    card->SetCustomerForm(form);
    EXPECT_EQ(card->KeyLookupModule(), QStringLiteral("F0005"));
    TfwFieldAnnex *annex = FieldAnnexOf(card->Generic()->DataSet()->FieldByName(QStringLiteral("Zona")));
    // The field keeps no module of its own to open; its button gets a handler instead, and the
    // card holds the module name F0005.
    EXPECT_TRUE(annex->EditModule.isEmpty());
    EXPECT_TRUE(bool(annex->OnButtonClick));
    card->Free();
}

TEST_F(CustomerFormsTest, ATableWithoutKeyOrWithABadNameOpensNoWindowAndWritesNothing)
{
    test::writeGenericTable(*s_db, QStringLiteral("ZSinClave"), {{QStringLiteral("Nombre"), 0}});
    test::writeCustomerModule(*s_db, QStringLiteral("F0007"), 2, QStringLiteral("Sin clave"),
        formText(TkvCustomerForm::ftGrid, QStringLiteral("ZSinClave")));
    test::writeGenericTable(*s_db, QStringLiteral("ZMalo"), {{QStringLiteral("Codigo"), 2, true}});
    // The table is created with a valid field name and only then renamed in its description; the
    // last check still reads the column Codigo.
    test::renameCustomerFields(*s_db, QStringLiteral("ZMalo"), QStringLiteral("x;DROP"));
    struct Case {
        QString table;
        TkvCustomerForm::TkvCustomerFormType type;
        QString error;
    };
    // Covers a table with no key, a bad field name and a bad table name; the first two are tried
    // as grid and as card.
    const Case cases[] = {
        {QStringLiteral("ZSinClave"), TkvCustomerForm::ftGrid, QStringLiteral("Param.PrimaryKeyFields can't be null")},
        {QStringLiteral("ZSinClave"), TkvCustomerForm::ftCard, QStringLiteral("Param.PrimaryKeyFields can't be null")},
        {QStringLiteral("ZMalo"), TkvCustomerForm::ftGrid, QStringLiteral("\"x;DROP\"")},
        {QStringLiteral("ZMalo"), TkvCustomerForm::ftCard, QStringLiteral("\"x;DROP\"")},
        {QStringLiteral("Z;DROP TABLE ZMalo"), TkvCustomerForm::ftGrid, QStringLiteral("no es válido")},
    };
    for (const Case &c : cases) {
        // Each case must read the definition again and be refused by itself, without help from
        // what an earlier case left in the cache.
        ClearCustomerDefinitionsCache();
        // Counted by the common base class, so a leftover grid or card would both show.
        const int before = int(openWindows<TfwModuleForm>().size());
        try {
            // The definition comes from the case and not from the stored module; the name F0007 is
            // the same throughout, so one look at its designs at the end covers every case.
            OpenCustomerForm(QStringLiteral("F0007"), formText(c.type, c.table), QStringLiteral("X"));
            // Reached only when nothing was thrown, which is itself the failure.
            ADD_FAILURE() << c.table.toStdString();
        } catch (const std::exception &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(c.error)) << e.what();
        }
        test::settle();
        EXPECT_EQ(int(openWindows<TfwModuleForm>().size()), before) << c.table.toStdString();
    }
    // A card that opens stores its empty layout row, so none here means the refusal came before
    // that write.
    EXPECT_TRUE(test::readModuleDesigns(*s_db, QStringLiteral("F0007")).isEmpty());
    EXPECT_EQ(test::readGenericRows(*s_db, QStringLiteral("ZMalo"), QStringLiteral("Codigo, Codigo")), QStringList {});
}

TEST_F(CustomerFormsTest, TheDesignWindowStoresTheDefinitionOnCloseAndRunsTheChosenKind)
{
    writeArticles();
    // A definition written by hand: closing rewrites it in the program's form.
    const QString handWritten
        = QStringLiteral("object TkvCustomerForm\r\n    TableName = 'ZArticulos'\r\n    FormType = ftCard\r\nend");
    // Differs from ToText() in layout and spacing, so the comparison after closing can tell a
    // rewrite from text left alone.
    test::writeCustomerModule(*s_db, QStringLiteral("F0008"), 2, QStringLiteral("Diseño"), handWritten);
    auto *list = open<TkvGN063>(QStringLiteral("TkvGN063"));
    // ConfigureModule works on the current row, so the list is moved to F0008 first.
    ASSERT_TRUE(list->Modules()->DataSet()->Locate(QStringLiteral("Name"), QStringLiteral("F0008")));
    list->ConfigureModule();
    test::settle();
    ASSERT_EQ(openWindows<TkvModulCustomerForm>().size(), 1);
    // The guarded pointer becomes null when the window is destroyed, which is how the close is
    // checked below.
    QPointer<TkvModulCustomerForm> design = openWindows<TkvModulCustomerForm>().first();
    EXPECT_EQ(design->ModuleCaption(), QStringLiteral("F0008 - Diseño"));
    EXPECT_EQ(design->TypeNode()->GetEditText(), QStringLiteral("Card"));
    EXPECT_EQ(design->TableNode()->GetEditText(), QStringLiteral("ZArticulos"));
    design->CloseModule();
    test::settle();
    EXPECT_TRUE(design.isNull());
    // Nothing was edited, yet closing stored the definition in its standard form.
    EXPECT_EQ(test::readCustomerModuleObject(*s_db, QStringLiteral("F0008")),
        formText(TkvCustomerForm::ftCard, QStringLiteral("ZArticulos")));

    list->ConfigureModule();
    test::settle();
    design = openWindows<TkvModulCustomerForm>().first();
    // Value 0 selects the grid, as the stored definition below confirms.
    design->TypeNode()->SetValue(0);
    design->RunButton()->click();
    test::settle();
    // Running saves first: the changed kind is already in the database although the design window
    // was not closed by the test.
    EXPECT_EQ(test::readCustomerModuleObject(*s_db, QStringLiteral("F0008")),
        formText(TkvCustomerForm::ftGrid, QStringLiteral("ZArticulos")));
    ASSERT_EQ(openWindows<TkvModCustomerFormGrid>().size(), 1);
    // Run from the design window, the form takes that window's caption with the name in front, not
    // the bare description it gets from the list.
    EXPECT_EQ(openWindows<TkvModCustomerFormGrid>().first()->ModuleCaption(), QStringLiteral("F0008 - Diseño"));
}

} // namespace
} // namespace talvo
