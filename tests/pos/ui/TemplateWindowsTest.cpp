// The touch-button template windows offscreen on PostgreSQL: the first
// opening of the groups makes the template and its group, a group and a
// button added at the end take the next positions, the button shows its
// product, and the templates hand their rows to the groups they open.
#include <QApplication>
#include <QTimer>

#include "framework/data/fwFields.h"
#include "platform/dataset/core/DataSet.h"
#include "pos/dmTPVPlantillas.h"
#include "pos/ui/PosArea.h"
#include "pos/ui/kvOv010.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/DeferredSteps.h"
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
    // Runs `step` on the window of class W once it shows (a modal child in
    // the main window's area that the code under test waits on).
    template<class W> static test::DeferredContext whenShown(std::function<void(W &)> step)
    {
        test::DeferredContext context = test::NewDeferredContext();
        auto *timer = new QTimer(context.get());
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, context.get(), [timer, step = std::move(step)] {
            for (QWidget *w : QApplication::allWidgets())
                if (auto *found = qobject_cast<W *>(w); found && found->isVisible()) {
                    timer->stop();
                    step(*found);
                    return;
                }
        });
        timer->start();
        return context;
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

    bool shared = false;
    QString groupShown;
    const test::DeferredContext step = whenShown<TkvOv010G>([&](TkvOv010G &g) {
        shared = g.Templates() == templates->Templates();
        groupShown = g.Groups()->DescripcionGrupo->AsString();
        g.CloseModule();
    });
    // The cell button of the "Grupos" column is what the user clicks.
    TfwFieldAnnex *annex = FieldAnnexOf(templates->Templates()->CALGrupos);
    ASSERT_NE(annex, nullptr);
    annex->ButtonClick();
    EXPECT_TRUE(shared);
    EXPECT_EQ(groupShown, QStringLiteral("Principal"));
    EXPECT_EQ(test::posTemplates(*s_db), QStringList({"Default|Barra"}));
}

} // namespace
} // namespace talvo::pos
