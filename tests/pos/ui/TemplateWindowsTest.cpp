// The touch-button template windows offscreen on PostgreSQL: the first
// opening of the groups makes the template and its group, a group and a
// button added at the end take the next positions, the button shows its
// product, and the templates hand their rows to the groups they open.
#include <QApplication>

#include "framework/data/fwFields.h"
#include "platform/dataset/core/DataSet.h"
#include "pos/dmTPVPlantillas.h"
#include "pos/ui/PosArea.h"
#include "pos/ui/kvOv010.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/ModalSteps.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PosTemplateBuilders.h"

namespace talvo::pos {
namespace {

class PosTemplateWindowsTest : public test::AreaWindowTest<PosTemplateWindowsTest, RegisterArea> {
protected:
    using Base = test::AreaWindowTest<PosTemplateWindowsTest, RegisterArea>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("pos_templates_ui")); }
    void SetUp() override
    {
        Base::SetUp();
        test::clearPosTemplates(*s_db);
        test::writeProduct(*s_db, {.code = QStringLiteral("CAFE"), .name = QStringLiteral("Café solo")});
    }
};

TEST_F(PosTemplateWindowsTest, GroupsAndButtonsOnAnEmptyCompany)
{
    auto *groups = open<TkvOv010G>(QStringLiteral("TkvOv010G"));
    EXPECT_EQ(groups->ModuleCaption(), QStringLiteral("Grupos Plantillas TPV"));
    EXPECT_EQ(test::posTemplates(*s_db), QStringList({"Default|Plantilla Estandard"}));
    EXPECT_EQ(test::posTemplateGroups(*s_db), QStringList({"Default|1000|Principal"}));
    TdcTPVPlantillasGrupos *g = groups->Groups();
    g->Last();
    g->Append();
    g->DescripcionGrupo->setAsString(QStringLiteral("Bebidas"));
    g->Post();
    EXPECT_EQ(test::posTemplateGroups(*s_db), QStringList({"Default|1000|Principal", "Default|2000|Bebidas"}));
    groups->CloseModule();

    auto *buttons = open<TkvOv010GB>(QStringLiteral("TkvOv010GB"), QVariantList {QStringLiteral("Default"), 2000});
    EXPECT_EQ(buttons->ModuleCaption(), QStringLiteral("Botones Plantillas TPV"));
    EXPECT_EQ(buttons->Groups()->DescripcionGrupo->AsString(), QStringLiteral("Bebidas"));
    TdcTPVPlantillasGruposAcciones *b = buttons->Buttons();
    b->Append();
    b->CodProducto->setAsString(QStringLiteral("CAFE"));
    b->Post();
    EXPECT_EQ(test::posTemplateButtons(*s_db), QStringList({"Default|2000|1000|CAFE|1|0|0"}));
    EXPECT_EQ(b->CALNombre->AsString(), QStringLiteral("Café solo"));
}

TEST_F(PosTemplateWindowsTest, TheTemplatesOpenTheirGroupsOnTheirOwnRows)
{
    auto *templates = open<TkvOv010>(QStringLiteral("TkvOv010"));
    EXPECT_EQ(templates->ModuleCaption(), QStringLiteral("Plantillas Orvane"));
    EXPECT_EQ(test::posTemplates(*s_db), QStringList({"Default|Plantilla Estandard"}));
    // An edit pending on the template is saved before the groups open.
    templates->Templates()->Edit();
    templates->Templates()->Descripcion->setAsString(QStringLiteral("Barra"));

    // What the step run in the modal groups window saw.
    struct Seen {
        bool shared = false;
        QString group;
    };
    auto seen = std::make_shared<Seen>();
    const test::DeferredContext step
        = test::WhenWidgetShows<TkvOv010G>([seen, own = templates->Templates()](TkvOv010G &g) {
              seen->shared = g.Templates() == own;
              seen->group = g.Groups()->DescripcionGrupo->AsString();
              g.CloseModule();
          });
    // The cell button of the "Grupos" column is what the user clicks.
    TfwFieldAnnex *annex = FieldAnnexOf(templates->Templates()->CALGrupos);
    ASSERT_NE(annex, nullptr);
    annex->ButtonClick();
    EXPECT_TRUE(seen->shared);
    EXPECT_EQ(seen->group, QStringLiteral("Principal"));
    EXPECT_EQ(test::posTemplates(*s_db), QStringList({"Default|Barra"}));
}

} // namespace
} // namespace talvo::pos
