// The chart of accounts brought in from a tab-separated file on a new
// installation at 1280x800, as a user does: the accounting menu's
// "Importar" opens the chooser, "Plan Contable" is picked from its list and
// "Seguir >" clicked; in "Importar Plan Contable" the file's name is typed
// into its node and the start button clicked. The accounts are checked in
// their rows, the 7-digit code widened to a sub-account.
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "interchange/ui/kvLDG529.h"
#include "tests/endtoend/FreshProgram.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

class LedgerImportWalkTest : public FreshProgramTest { };

TEST_F(LedgerImportWalkTest, AChartFileImportedThroughTheChooser)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("plan.txt"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("43000007\tCliente siete\tB70000007\r\n4300008\tCliente ocho\r\n");
    }

    auto *chooser = fromMenu<interchange::TkvLDG529>(QStringLiteral("LDG529"));
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->ModuleCaption(), QStringLiteral("Importar Asientos"));
    ASSERT_TRUE(test::pickInSheet(
        chooser->DataSheet(), QStringLiteral("Seleccione el Formato"), QStringLiteral("Plan Contable")));
    ASSERT_TRUE(test::clickButton(chooser->btnStart()));
    noErrors("seguir");

    auto *w = shownWindow<interchange::TkvLDG529Format>(QStringLiteral("TkvLDG529PC"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Importar Plan Contable"));
    ASSERT_TRUE(test::typeIntoSheet(
        w->DataSheet(), QStringLiteral("Fichero (Cuenta, Titulo [separdo por tabuladores])"), file));
    shot("importar_plan_contable");
    ASSERT_TRUE(test::clickButton(w->btnStart()));
    test::waitUntil([this] {
        for (const TfwMessageRequest &box : m_messages.messages)
            if (box.text == u"Importación Finalizada")
                return true;
        return false;
    });
    noErrors("importar");

    EXPECT_EQ(rows(QStringLiteral("SELECT Cuenta, Titulo, COALESCE(NIF, '') FROM LDGCuentas WHERE Empresa = 1 AND "
                                  "Cuenta IN ('43000007', '43000008') ORDER BY Cuenta")),
        (QStringList {QStringLiteral("43000007|Cliente siete|B70000007"), QStringLiteral("43000008|Cliente ocho|")}));
    // The file stays where it was: only the Conta Plus and previous-edition
    // files are moved.
    EXPECT_TRUE(QFile::exists(file));
}

} // namespace
} // namespace talvo::endtoend
