// The chart of accounts brought in from a tab-separated file on a new
// installation at 1280x800, as a user does: the accounting menu's
// "Importar" opens the chooser, "Plan Contable" is picked from its list and
// "Seguir >" clicked; in "Importar Plan Contable" the file's name is typed
// into its node and the start button clicked. The accounts are checked in
// their rows, the 7-digit code widened to a sub-account. Then the same
// chooser takes "LDG 6.x": the previous edition's export file (written by
// tests/interchange/data/ldg6_fixture.py) is typed into "Fichero Origen" and
// imported; its accounts, entries and bills are in their rows and the file
// has moved into "Ok/".
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include "interchange/ui/kvLDG529.h"
#include "tests/endtoend/FreshProgram.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

class LedgerImportWalkTest : public FreshProgramTest {
protected:
    // Waits for the end message of an import.
    void waitForTheEnd()
    {
        test::waitUntil([this] {
            for (const TfwMessageRequest &box : m_messages.messages)
                if (box.text == u"Importación Finalizada")
                    return true;
            return false;
        });
    }
};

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
    waitForTheEnd();
    noErrors("importar");

    EXPECT_EQ(rows(QStringLiteral("SELECT Cuenta, Titulo, COALESCE(NIF, '') FROM LDGCuentas WHERE Empresa = 1 AND "
                                  "Cuenta IN ('43000007', '43000008') ORDER BY Cuenta")),
        (QStringList {QStringLiteral("43000007|Cliente siete|B70000007"), QStringLiteral("43000008|Cliente ocho|")}));
    // The file stays where it was: only the Conta Plus and previous-edition
    // files are moved.
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(LedgerImportWalkTest, APreviousEditionFileImportedThroughTheChooser)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("LDG6.DAT"));
    QProcess generator;
    generator.start(QStringLiteral("python3"),
        {qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/tests/interchange/data/ldg6_fixture.py"), file});
    ASSERT_TRUE(generator.waitForFinished(120000));
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();

    auto *chooser = fromMenu<interchange::TkvLDG529>(QStringLiteral("LDG529"));
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(
        test::pickInSheet(chooser->DataSheet(), QStringLiteral("Seleccione el Formato"), QStringLiteral("LDG 6.x")));
    ASSERT_TRUE(test::clickButton(chooser->btnStart()));
    noErrors("seguir");

    auto *w = shownWindow<interchange::TkvLDG529Format>(QStringLiteral("TkvLDG529E"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Importar Datos Formato: LDG 6.x"));
    ASSERT_TRUE(test::typeIntoSheet(w->DataSheet(), QStringLiteral("Fichero Origen"), file));
    shot("importar_ldg6");
    ASSERT_TRUE(test::clickButton(w->btnStart()));
    waitForTheEnd();
    noErrors("importar");

    EXPECT_EQ(rows(QStringLiteral("SELECT Cuenta, Titulo FROM LDGCuentas WHERE Empresa = 1 AND Cuenta IN "
                                  "('43000001', '40000002') ORDER BY Cuenta")),
        (QStringList {QStringLiteral("40000002|PROVEEDOR NUEVO CON UN TITULO LARGO"),
            QStringLiteral("43000001|CLIENTE ESPAÑA")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Tipo, to_char(Fecha, 'DD/MM'), Estado FROM LDGAsientosCab WHERE "
                                  "Empresa = 1 AND Ejercicio = 2024 ORDER BY Numero")),
        (QStringList {QStringLiteral("0|01/01|0"), QStringLiteral("1|15/03|0"), QStringLiteral("1|20/03|0"),
            QStringLiteral("1|30/06|0"), QStringLiteral("1|30/06|0")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Cartera, Documento, ImportePdte::numeric(10,2)::text FROM Efectos WHERE "
                                  "Empresa = 1 ORDER BY Cartera, NumeroVto")),
        (QStringList {QStringLiteral("0|F-1|60.50"), QStringLiteral("0|F-1|60.50"), QStringLiteral("1|R-7|242.00")}));
    // Imported, the file has moved into "Ok" beside it.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Ok/LDG6.DAT"))));
}

} // namespace
} // namespace talvo::endtoend
