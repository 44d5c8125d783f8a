// The touch-button templates on PostgreSQL: the template and group made on
// first opening, positions 1000 apart after the current row, the duplicate a
// middle insertion meets, and the name and price a button shows.
#include "framework/data/fwSession.h"
#include "platform/core/MessageError.h"
#include "pos/dmTPVPlantillas.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PosTemplateBuilders.h"

namespace talvo::pos {
namespace {

// Both companies hold the same product, CAFE at 10 with VAT at 21, and differ in one company
// parameter, so a price that differs between them comes from that parameter. The database lasts
// for the whole suite. SetUp empties the template tables before each test, but not the products,
// so a test that changes a product has to put it back itself.
class PosTemplatesTest : public test::DataConnectionTest<PosTemplatesTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("pos_templates"));
        test::writeCompany(*s_db, {.id = 1});
        test::writeCompany(*s_db, {.id = 2, .parameters = {QStringLiteral("VentasConIVAIncluido=True")}});
        for (int company : {1, 2}) {
            test::writeVatTypes(*s_db, {{.name = QStringLiteral("GENERAL"), .iva = QStringLiteral("21")}}, company);
            test::writeProduct(*s_db,
                {.company = company,
                    .code = QStringLiteral("CAFE"),
                    .name = QStringLiteral("Café con leche"),
                    .salesPrice = QStringLiteral("10")});
        }
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        ClearCompanySettings();
        // The first test expects this number in the Usuario of the template it makes.
        CurrentUserId = 7;
        test::clearPosTemplates(*s_db);
    }
    void TearDown() override
    {
        ClearCompanySettings();
        DataConnectionTest::TearDown();
    }

    // The refusal of a post, empty when the row was written.
    static QString postRefusal(TfwDataComponent &dc)
    {
        // Only a MessageError counts as a refusal; any other exception leaves the helper and fails
        // the test. Cancel drops the refused row, so the component is not left in the middle of an
        // insertion.
        try {
            dc.Post();
        } catch (const MessageError &e) {
            dc.Cancel();
            return e.message();
        }
        return QString();
    }
};

TEST_F(PosTemplatesTest, FirstOpeningMakesDefaultAndPrincipalThenPositionsFollowTheCurrentRow)
{
    auto *templates = create<TdcTPVPlantillas>();
    auto *groups = create<TdcTPVPlantillasGrupos>();
    // The link is made before the templates are opened, so the group created next belongs to the
    // template that is then current.
    groups->FollowTemplates(*templates);
    templates->SelectAllOrCreateDefault();
    groups->CreateMainGroupWhenEmpty();
    EXPECT_EQ(test::posTemplates(*s_db), QStringList({"Default|Plantilla Estandard"}));
    EXPECT_EQ(test::posTemplateGroups(*s_db), QStringList({"Default|1000|Principal"}));
    EXPECT_FALSE(templates->FechaCreacion->IsNull());
    EXPECT_EQ(templates->Usuario->AsInteger(), 7);

    // A new group at the end, then one whose place is already taken.
    groups->Last();
    // The new row takes its position from the current one, which is why the test moves to the last
    // row first: 1000 + 1000 gives the 2000 expected below.
    groups->Append();
    groups->DescripcionGrupo->setAsString(QStringLiteral("Bebidas"));
    EXPECT_EQ(postRefusal(*groups), QString());
    EXPECT_EQ(test::posTemplateGroups(*s_db), QStringList({"Default|1000|Principal", "Default|2000|Bebidas"}));

    // Opening again makes nothing more.
    templates->SelectAllOrCreateDefault();
    groups->CreateMainGroupWhenEmpty();
    EXPECT_EQ(test::posTemplates(*s_db).size(), 1);
    EXPECT_EQ(test::posTemplateGroups(*s_db).size(), 2);
}

TEST_F(PosTemplatesTest, ACompanyWithTemplatesGetsNoDefault)
{
    auto *templates = create<TdcTPVPlantillas>();
    templates->OpenAndAppend();
    templates->CodPlantilla->setAsString(QStringLiteral("BAR"));
    templates->Post();
    templates->SelectAllOrCreateDefault();
    // The description was never set, hence nothing after the bar. The whole list is compared, so
    // an added Default would fail here.
    EXPECT_EQ(test::posTemplates(*s_db), QStringList({"BAR|"}));
}

TEST_F(PosTemplatesTest, AButtonAfterTheCurrentOne)
{
    struct Case {
        QList<int> existing;
        // It counts the steps taken from the first row: 2 means two calls to Next, onto 3000. Both
        // -1 and 0 take none; -1 marks an empty group.
        int current; // index of the current row before appending
        QString refusal; // part of the refusal; empty: written
        int position; // the new button's
    } cases[] = {
        {{}, -1, {}, 1000}, {{1000, 2000, 3000}, 2, {}, 4000},
        {{1000, 2000, 3000}, 1, QStringLiteral("misma clave"), 3000}, // the middle row: a duplicate key
        {{32000}, 0, {}, 33000}, // past a 16-bit position
    };
    for (const Case &c : cases) {
        // The cases all write to group 1000 of the same template, so buttons left by one would
        // change the count and the free positions of the next.
        test::clearPosTemplates(*s_db);
        test::writePosTemplateGroups(*s_db, QStringLiteral("Default"), {1000});
        test::writePosTemplateButtons(*s_db, QStringLiteral("Default"), 1000, c.existing, QStringLiteral("CAFE"));
        auto *groups = create<TdcTPVPlantillasGrupos>();
        auto *buttons = create<TdcTPVPlantillasGruposAcciones>();
        // The buttons must follow the groups before a template is selected; the count asserted
        // below shows that they were loaded for the selected group.
        buttons->FollowGroups(*groups);
        groups->SelectOfTemplate(QStringLiteral("Default"));
        ASSERT_EQ(buttons->DataSet()->RecordCount(), c.existing.size());
        buttons->First();
        for (int i = 0; i < c.current; ++i)
            buttons->Next();
        buttons->Append();
        // The position is already set by Append, even when it is taken. The clash comes out only
        // at Post.
        EXPECT_EQ(buttons->Posicion->AsInteger(), c.position);
        EXPECT_EQ(buttons->Unidades->AsFloat(), 1.0);
        buttons->CodProducto->setAsString(QStringLiteral("CAFE"));
        const QString refusal = postRefusal(*buttons);
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(refusal, QString()) << c.position;
            EXPECT_TRUE(
                test::posTemplateButtons(*s_db).contains(QStringLiteral("Default|1000|%1|CAFE|1|0|0").arg(c.position)))
                << c.position;
        } else {
            EXPECT_TRUE(refusal.contains(c.refusal)) << refusal.toStdString();
            // A refused button leaves the group with the rows it had.
            EXPECT_EQ(test::posTemplateButtons(*s_db).size(), c.existing.size());
        }
    }
}

TEST_F(PosTemplatesTest, AButtonShowsItsProductsNameAndPrice)
{
    struct Case {
        int company;
        const char *code;
        // A null alias is stored as NULL and "   " as blanks. Both must fall back to the product's
        // own name; only "Cortado" replaces it.
        QString alias; // null: NULL
        bool found;
        QString name;
        QString price;
    } cases[] = {
        {1, "CAFE", QString(), true, QStringLiteral("Café con leche"), QStringLiteral("10")},
        {2, "CAFE", QString(), true, QStringLiteral("Café con leche"), QStringLiteral("12.1")}, // VAT included
        {1, "CAFE", QStringLiteral("   "), true, QStringLiteral("Café con leche"), QStringLiteral("10")},
        {1, "CAFE", QStringLiteral("Cortado"), true, QStringLiteral("Cortado"), QStringLiteral("10")},
        {1, "NADA", QString(), false, QString(), QStringLiteral("0")},
        {1, "  ", QString(), false, QString(), QStringLiteral("0")},
    };
    for (const Case &c : cases) {
        // Products are not emptied between cases, so the alias is written each time, null
        // included. Otherwise "Cortado" would still be there for a later case.
        test::setProductAlias(*s_db, QStringLiteral("CAFE"), c.alias, c.company);
        // A new object for each case keeps the name and price of an earlier product from passing
        // for the result of a code that is not found.
        TkvGetDatosProducto data(nullptr, m_conn.get(), c.company);
        EXPECT_EQ(data.Execute(QLatin1String(c.code)), c.found) << c.code;
        EXPECT_EQ(data.Nombre, c.name) << c.code;
        // Amounts are compared, not texts, so the number of decimals does not matter. For company
        // 2 the price is 10 x 1.21 = 12.1.
        EXPECT_TRUE(data.Precio == Currency::parse(c.price))
            << c.company << " " << c.code << ": " << data.Precio.toString().toStdString();
    }
    // The check below expects the product's own name, so the alias has to be NULL whatever the
    // last case was.
    test::setProductAlias(*s_db, QStringLiteral("CAFE"), QString(), 1);

    // The buttons component shows them only while asked to.
    test::writePosTemplateButtons(*s_db, QStringLiteral("Default"), 1000, {1000}, QStringLiteral("CAFE"));
    for (bool show : {false, true}) {
        auto *buttons = create<TdcTPVPlantillasGruposAcciones>();
        // The flag is set before the rows are read, and a new component is made for each value, so
        // neither round sees names loaded by the other.
        buttons->ShowProductData = show;
        buttons->SelectOfGroup(QStringLiteral("Default"), 1000);
        EXPECT_EQ(buttons->CALNombre->AsString(), show ? QStringLiteral("Café con leche") : QString());
    }
}

} // namespace
} // namespace talvo::pos
