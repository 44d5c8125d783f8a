// The warehouse link's parameter window from the menu of a new installation
// with the link switched on, at 1280x800: it opens under its caption with
// the defaults of a user who never saved it.
#include <QPushButton>

#include "framework/data/fwRegist.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "shell/core/ProgramStart.h"
#include "tests/endtoend/FreshProgram.h"
#include "warehouse/ui/kvPR910.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

class WarehouseMenuWalkTest : public FreshProgramTest {
protected:
    void SetUp() override
    {
        {
            TfwApplicationRegistry registry(InstallationKey());
            registry.WriteInteger(QStringLiteral("IntegracionMecalux"), 1);
        }
        FreshProgramTest::SetUp();
    }
};

TEST_F(WarehouseMenuWalkTest, TheLinkParametersOpenFromTheMenu)
{
    auto *form = fromMenu<warehouse::TkvPR910>(QStringLiteral("PR910"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ClassName(), QStringLiteral("TkvPR910"));
    EXPECT_EQ(form->ModuleCaption(), QStringLiteral("Enlace Mecalux"));
    EXPECT_EQ(form->btnStart()->text(), QStringLiteral("Iniciar..."));
    EXPECT_EQ(form->btnUser()->text(), QStringLiteral("Ver logs"));
    const warehouse::TmxParametros p = form->ReadSheet();
    EXPECT_TRUE(p.Productos && p.MovimientosAlmacen);
    EXPECT_EQ(p.EmpresaMaestros, QStringLiteral("30"));
    shot("PR910");
    noErrors("PR910");
    close(form);
}

} // namespace
} // namespace talvo::endtoend
