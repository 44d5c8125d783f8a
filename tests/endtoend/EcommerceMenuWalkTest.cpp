// The web-shop link's windows from the menu of a new installation at
// 1280x800: the reception, the synchronisation, the import, the export and
// the link settings open under their captions without an error.
#include "framework/forms/ui/fwModuleForm.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/RestrictedAreaPassword.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

class EcommerceMenuWalkTest : public FreshProgramTest {
protected:
    // The link settings are a restricted entry: the administrator's password again.
    TypedRestrictedAreaPassword m_restricted {[this] { return m_form.autoNewPassword; }};
};

TEST_F(EcommerceMenuWalkTest, TheLinkWindowsOpenFromTheMenu)
{
    const struct {
        const char *code, *className, *caption;
    } windows[] {
        {"YL010", "TkvYL010", "Recibir Pedidos de ylos"},
        {"YL020", "TkvYL020", "Sincronización con yLos"},
        {"YL021", "TkvYL021", "Importar Datos de Ylos"},
        {"YL022", "TkvYL022", "Exportar Datos a Ylos"},
        {"YL099", "TkvYL099", "Paramétros Conexión con Ylos"},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(w.code);
        auto *form = fromMenu<TfwModuleForm>(QString::fromLatin1(w.code));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->ClassName(), QLatin1String(w.className));
        EXPECT_EQ(form->ModuleCaption(), QString::fromUtf8(w.caption));
        shot(w.code);
        noErrors(w.code);
        close(form);
    }
}

} // namespace
} // namespace talvo::endtoend
