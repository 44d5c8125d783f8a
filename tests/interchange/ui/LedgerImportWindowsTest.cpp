// The accounting import windows offscreen at 1280x800 on a database: the
// chooser and the format it remembers, each format window with its caption,
// the required nodes, an import through the common frame with the window it
// opens, and a failed one that leaves the file where it was.
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include "accounting/dmLDG.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "interchange/ui/InterchangeArea.h"
#include "interchange/ui/kvLDG529.h"
#include "interchange/ui/kvLDG589.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/RecordedWindowOpens.h"

namespace talvo {
namespace {

using interchange::TkvLDG529;
using interchange::TkvLDG529Format;

// Writes the files to import in a temporary folder, starts the windows without clicking and looks
// up the results in the database.
class LedgerImportWindowsTest : public test::AreaWindowTest<LedgerImportWindowsTest, interchange::RegisterArea> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("ledger_import_windows")); }
    void SetUp() override
    {
        test::AreaWindowTest<LedgerImportWindowsTest, interchange::RegisterArea>::SetUp();
        ASSERT_TRUE(m_files.isValid());
        // The chart gives each test known accounts to start from; the export test looks for one of
        // them in its file.
        test::writeSmallChart(*s_db);
    }
    // Returns the full path, ready for a file node. The file is closed when the function returns,
    // so the import finds all its bytes. A failure to open is only noted, as ASSERT cannot be used
    // in a function that returns a value.
    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString file = m_files.filePath(name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return file;
    }
    // The account's title, empty when it does not exist.
    QString accountTitle(const QString &code) const
    {
        // The component is a child of this local object and is destroyed with it, so the title is
        // returned as a text and not through the field.
        QObject owner;
        auto *accounts = TfwDataComponent::Create<TdcLDGCuentas>(
            &owner, QStringLiteral("Cuentas"), m_conn.get(), SessionContext());
        return accounts->SelectByPK(code) ? accounts->Titulo->AsString() : QString();
    }
    static void setNode(TfwModuleForm *w, const char *name, const QVariant &value)
    {
        // The cast is not checked at run time: the window has to be an options form, and the node
        // has to exist under that name.
        static_cast<reports::TfwModuleOptionsForm *>(w)->DataSheet()->FindNode(QLatin1String(name))->SetValue(value);
    }
    // The error the start gives, empty when none.
    static QString start(reports::TfwModuleOptionsForm *w)
    {
        // Only message errors are turned into text; any other exception fails the test.
        try {
            w->Execute();
        } catch (const MessageError &e) {
            return e.message();
        }
        return QString();
    }
    // The shown module window of the class, null when none.
    static TfwModuleForm *shownForm(const char *className)
    {
        // The class name that Qt reports includes the namespace. The comparison is exact, so a
        // window of a derived class does not match.
        const QByteArray name = QByteArray("talvo::interchange::") + className;
        for (QWidget *w : QApplication::topLevelWidgets())
            for (auto *form : w->findChildren<TfwModuleForm *>())
                if (form->metaObject()->className() == name && form->isVisible())
                    return form;
        return nullptr;
    }
    QTemporaryDir m_files;
};

TEST_F(LedgerImportWindowsTest, TheChooserOpensTheFormatAndRemembersIt)
{
    // The chooser closes itself once the format is taken, and the QPointer allows asking about it
    // afterwards.
    QPointer<TkvLDG529> chooser = open<TkvLDG529>(QStringLiteral("TkvLDG529"));
    EXPECT_EQ(chooser->ModuleCaption(), QStringLiteral("Importar Asientos"));
    TfwDataSheetNode *format = chooser->DataSheet()->FindNode(QStringLiteral("Formato"));
    EXPECT_EQ(format->Items(),
        QStringList({QStringLiteral("LDG 6.x"), QStringLiteral("Conta Plus"), QStringLiteral("A3"),
            QStringLiteral("Saldos Finales Ejercicio"), QStringLiteral("Plan Contable"), QStringLiteral("Diario")}));
    EXPECT_EQ(chooser->btnStart()->text(), QStringLiteral("Seguir >"));
    // The index counts from 0, so 4 is the fifth entry, "Plan Contable".
    format->SetValue(4);
    chooser->Execute();
    test::settle();
    EXPECT_TRUE(chooser.isNull() || !chooser->isVisible());
    TfwModuleForm *chart = shownForm("TkvLDG529PC");
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->ModuleCaption(), QStringLiteral("Importar Plan Contable"));
    chart->CloseModule();
    test::settle();

    auto *again = open<TkvLDG529>(QStringLiteral("TkvLDG529"));
    // This is a new chooser, so the 4 was stored when the first one was executed and read back on
    // opening.
    EXPECT_EQ(again->DataSheet()->FindNode(QStringLiteral("Formato"))->AsInteger(), 4);
    again->CloseModule();
    test::settle();

    // Every entry of the list opens its own window.
    const char *windows[] = {"TkvLDG529E", "TkvLDG529CP", "TkvLDG529A3", "TkvLDG529SF", "TkvLDG529PC", "TkvLDG529DI"};
    // The index is both the value of the format and the position in the array, so the array has to
    // keep the order of the list.
    for (int index = 0; index < int(std::size(windows)); ++index) {
        auto *each = open<TkvLDG529>(QStringLiteral("TkvLDG529"));
        each->DataSheet()->FindNode(QStringLiteral("Formato"))->SetValue(index);
        each->Execute();
        test::settle();
        TfwModuleForm *shown = shownForm(windows[index]);
        ASSERT_NE(shown, nullptr) << windows[index];
        // Closed before the next round, so no format window is left on show when another entry is
        // tried.
        shown->CloseModule();
        test::settle();
    }
}

TEST_F(LedgerImportWindowsTest, EachFormatWindowOpensWithItsCaption)
{
    // Here the windows are opened by name through their common base, without the chooser. The
    // captions do not follow one pattern, hence the full texts.
    const struct {
        const char *className;
        const char *caption;
    } windows[] = {{"TkvLDG529E", "Importar Datos Formato: LDG 6.x"},
        {"TkvLDG529CP", "Importar Datos - Formato: Conta Plus"}, {"TkvLDG529A3", "Importar Datos - Formato: A3"},
        {"TkvLDG529SF", "Importar Datos - Saldos Finales Ejercicio"}, {"TkvLDG529PC", "Importar Plan Contable"},
        {"TkvLDG529DI", "Importar Diario"}};
    for (const auto &w : windows) {
        auto *form = open<TkvLDG529Format>(QLatin1String(w.className));
        EXPECT_EQ(form->ModuleCaption(), QString::fromUtf8(w.caption));
        form->CloseModule();
        test::settle();
    }
}

TEST_F(LedgerImportWindowsTest, EmptyFileOrYearIsRefusedBeforeReading)
{
    auto *w = open<TkvLDG529Format>(QStringLiteral("TkvLDG529SF"));
    // The file is checked before the year: with both empty, only the file is named.
    EXPECT_EQ(start(w),
        QStringLiteral("Debe rellenar el campo Fichero (Cuenta, Titulo, Debe, Haber [separdo por tabuladores])"));
    // Account, title, debit and credit separated by tabs, with the credit left empty. The line is
    // well formed, so the refusal that follows is due to the year alone.
    setNode(w, "Fichero", write(QStringLiteral("saldos.txt"), "57200009\tBanco\t150.00\t\n"));
    EXPECT_EQ(start(w), QStringLiteral("Debe rellenar el campo Ejercicio"));
    // The account is not there, which shows that nothing was imported from the file before the
    // refusal.
    EXPECT_EQ(accountTitle(QStringLiteral("57200009")), QString());
    w->CloseModule();
}

TEST_F(LedgerImportWindowsTest, TheChartImportEndsInTheChartWindow)
{
    auto *w = open<TkvLDG529Format>(QStringLiteral("TkvLDG529PC"));
    setNode(w, "Fichero", write(QStringLiteral("plan.txt"), "43000007\tCliente siete\n"));
    // In place before the start, because the import opens the next window as it ends. The openings
    // are kept as "class=key", here with an empty key.
    test::RecordedWindowOpens opens;
    EXPECT_EQ(start(w), QString());
    test::settle();
    EXPECT_EQ(opens.opened, QStringList {QStringLiteral("TkvLDG500=")});
    // value(0) gives an empty text when there was no message, so the check fails instead of
    // reading outside the list.
    EXPECT_EQ(boxes.texts().value(0), QStringLiteral("Importación Finalizada"));
    EXPECT_EQ(accountTitle(QStringLiteral("43000007")), QStringLiteral("Cliente siete"));
    // The tab-separated files stay where they are.
    EXPECT_TRUE(QFile::exists(m_files.filePath(QStringLiteral("plan.txt"))));
}

TEST_F(LedgerImportWindowsTest, PreviousEditionFileMovesToOkOnlyWhenImported)
{
    auto *w = open<TkvLDG529Format>(QStringLiteral("TkvLDG529E"));
    const QString file = write(QStringLiteral("LDG6.DAT"), "XX no es un fichero\r\n");
    setNode(w, "Fichero", file);
    test::RecordedWindowOpens opens;
    // The content is not recognised, so the import stops with its error, the file is not moved to
    // "Ok" and no window is opened.
    EXPECT_EQ(start(w), QStringLiteral("El contenido del fihcero es desconocido"));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(m_files.filePath(QStringLiteral("Ok/LDG6.DAT"))));
    EXPECT_TRUE(opens.opened.isEmpty());
    w->CloseModule();
    test::settle();

    // Reopened, the window shows the file used last.
    auto *again = open<TkvLDG529Format>(QStringLiteral("TkvLDG529E"));
    // The path is remembered even though that import failed, so the user can correct the file and
    // start again.
    EXPECT_EQ(again->DataSheet()->FindNode(QStringLiteral("Fichero"))->GetValue().toString(), file);
    again->CloseModule();
}

TEST_F(LedgerImportWindowsTest, ContaPlusFilesAreImportedAndMovedToOk)
{
    auto *w = open<TkvLDG529Format>(QStringLiteral("TkvLDG529CP"));
    // A record of 385 blanks. The texts replace as many bytes as they have, 8 from index 0 for the
    // account and 13 from index 12 for the title, so the length does not change.
    QByteArray account(385, ' ');
    account.replace(0, 8, "43000007");
    account.replace(12, 13, "Cliente siete");
    const QString accounts = write(QStringLiteral("XSUBCTA.TXT"), account + "\r\n");
    // Only the sub-accounts file is given, and that is enough for the import to run.
    setNode(w, "FicheroSubCtas", accounts);
    test::RecordedWindowOpens opens;
    EXPECT_EQ(start(w), QString());
    test::settle();
    // This format ends in TkvLDG522, while the chart import ends in TkvLDG500.
    EXPECT_EQ(opens.opened, QStringList {QStringLiteral("TkvLDG522=")});
    EXPECT_EQ(accountTitle(QStringLiteral("43000007")), QStringLiteral("Cliente siete"));
    // Moved and not copied: the file is gone from its place and found under "Ok", a folder made
    // beside it.
    EXPECT_FALSE(QFile::exists(accounts));
    EXPECT_TRUE(QFile::exists(m_files.filePath(QStringLiteral("Ok/XSUBCTA.TXT"))));
}

TEST_F(LedgerImportWindowsTest, AFileThatCannotBeMovedIsOnlyWarnedAbout)
{
    // A file named "Ok" beside the journal: the folder cannot be made.
    ASSERT_TRUE(QDir(m_files.path()).mkpath(QStringLiteral("bloqueada")));
    // The name is taken by a plain file, so a folder called "Ok" cannot be created there and the
    // move has to fail.
    write(QStringLiteral("bloqueada/Ok"), "x");
    QByteArray account(385, ' ');
    account.replace(0, 8, "43000008");
    account.replace(12, 13, "Cliente ocho");
    const QString accounts = write(QStringLiteral("bloqueada/XSUBCTA.TXT"), account + "\r\n");
    auto *w = open<TkvLDG529Format>(QStringLiteral("TkvLDG529CP"));
    setNode(w, "FicheroSubCtas", accounts);
    test::RecordedWindowOpens opens;
    // The failed move is not an error of the import: the start ends normally and the warning comes
    // as a message.
    EXPECT_EQ(start(w), QString());
    test::settle();
    // The warning comes first and the end of the import after it, with the same closing text as
    // when the move succeeds.
    EXPECT_EQ(boxes.texts(),
        QStringList({QStringLiteral("No se ha podido mover el archivo: ") + accounts + QStringLiteral(" a la carpeta: ")
                + m_files.filePath(QStringLiteral("bloqueada/Ok/")),
            QStringLiteral("Importación Finalizada")}));
    EXPECT_EQ(opens.opened, QStringList {QStringLiteral("TkvLDG522=")});
    // Committed all the same; the file is where it was.
    EXPECT_EQ(accountTitle(QStringLiteral("43000008")), QStringLiteral("Cliente ocho"));
    EXPECT_TRUE(QFile::exists(accounts));
}

TEST_F(LedgerImportWindowsTest, TheExportToA3RunsToItsMessage)
{
    auto *w = open<interchange::TkvLDG589>(QStringLiteral("TkvLDG589"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Exportar Empresa a A3"));
    // Without a destination folder the export is refused. The same window is then started again
    // with the folder filled in.
    EXPECT_EQ(start(w), QStringLiteral("Debe rellenar el campo Carpeta Destino"));
    setNode(w, "CarpetaDatos", m_files.path());
    EXPECT_EQ(start(w), QString());
    test::settle();
    EXPECT_EQ(boxes.texts().value(0), QStringLiteral("Exportación Finalizada"));
    // The sub-accounts of the chart went into the file.
    QFile file(m_files.filePath(QStringLiteral("SUENLACE.DAT")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only the presence of one account code is checked, not the layout of the records around it.
    EXPECT_TRUE(file.readAll().contains("57200001"));
}

} // namespace
} // namespace talvo
