// "Modules" offscreen: its menus, a group of designs imported by the start
// of their ID in any case (and nothing on No), the help texts out and back
// through its menu, and the text window on the list's own row.
#include "shell/admin/ui/TkvGN099.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>

#include "framework/data/fwFields.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/store/fwFormStore.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/admin/ui/AdminWindows.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/support/CustomerModuleBuilders.h"
#include "tests/support/TextFile.h"
#include "tests/support/XmlLint.h"

namespace talvo {
namespace {

using Answer = TfwScriptedMessages;

// Drives the designs window over a real database with scripted message boxes: a test queues its
// answers, calls the window's action and then checks the tables, the written files and the
// recorded messages. The fixture points the registry file, the session connection and the user's
// group at test values before it creates the window, and puts them back only after closing it.
// Rows are written and read by helpers that go to the database themselves, so the window's work is
// judged by what it left there and not by its own list.
QStringList captions(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

class ModuleDesignsWindowTest : public test::DataConnectionTest<ModuleDesignsWindowTest> {
protected:
    static void SetUpTestSuite()
    {
        // SetUp creates the window by name, so the classes have to be registered once before the
        // first test runs.
        RegisterAdministrationWindows();
        OpenDatabase(QStringLiteral("admin_module_designs"));
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Redirected before the window exists, so that settings read or saved while it opens and
        // closes stay in the temporary directory.
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("TALVOSQL.ini")));
        DataConnectionTest::SetUp();
        // The database is opened once for the suite, so rows of the previous test would still be
        // there; the tests compare the full contents of these tables.
        test::clearModuleDesigns(*s_db);
        test::clearHelpTexts(*s_db);
        m_previousSession = SessionConnection;
        SessionConnection = m_conn.get();
        // Set before the window is created, so that it opens under this group's rights.
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        m_main = test::ShowTestMainWindow(QSize(1280, 800));
        m_list = static_cast<TkvGN099 *>(CreateModule(QStringLiteral("TkvGN099")));
        m_list->ShowModule();
        test::settle();
    }
    void TearDown() override
    {
        test::settle();
        // The pointer is null when the window has already been destroyed.
        if (m_list)
            m_list->CloseModule();
        test::settle();
        test::CloseTestMainWindow(m_main);
        SessionConnection = m_previousSession;
        CurrentUserRights() = TfwUserRights();
        DataConnectionTest::TearDown();
        // The file lies in m_dir, which is deleted with the fixture right after this, so the
        // registry has to let go of it here.
        TfwApplicationRegistry::SetStorageFile(QString());
    }
    // Five designs, two starting "TKV", one "Tkv", two others, in a file.
    QString fiveDesignsFile()
    {
        // The file is made by the window's own export from real rows, so the import tests read the
        // format the program writes. The rows are deleted afterwards, and whatever a test then
        // finds in the table came from its import.
        for (const char *id : {"TKVUno", "TKVDos", "TkvTres", "OtroCuatro", "XTkvCinco"})
            test::writeModuleDesign(
                *s_db, QLatin1String(id), QStringLiteral("Form"), 1, QStringLiteral("object Form: TForm\r\nend"));
        const QString file = m_dir.filePath(QStringLiteral("TalvoModules.xml"));
        boxes.answer(Answer::file(file));
        m_list->ExportAllDesigns();
        test::clearModuleDesigns(*s_db);
        // Messages of the export are dropped because the tests count the boxes of their import
        // exactly.
        boxes.messages.clear();
        return file;
    }

    QTemporaryDir m_dir;
    // Answers are used up in the order queued; the boxes shown pile up in messages until a test
    // clears them.
    TfwScriptedMessages boxes;
    TfwConnection *m_previousSession = nullptr;
    QMainWindow *m_main = nullptr;
    QPointer<TkvGN099> m_list;
};

TEST_F(ModuleDesignsWindowTest, ItsMenusAreTheAdministratorsOnes)
{
    EXPECT_EQ(m_list->ModuleCaption(), QStringLiteral("Modules"));
    EXPECT_EQ(m_list->ObjectMenu()->title().trimmed(), QStringLiteral("&Objeto"));
    // The blanks at the end of some entries are part of the compared text; only the menu titles
    // are trimmed.
    EXPECT_EQ(captions(m_list->ObjectMenu()),
        (QStringList {QStringLiteral("Texto"), QStringLiteral("Cargar de archivo..."),
            QStringLiteral("Guardar en archivo..."), QStringLiteral("-"), QStringLiteral("Exportar Todos "),
            QStringLiteral("Importar Todos "), QStringLiteral("-"), QStringLiteral("Importar Grupo ")}));
    EXPECT_EQ(m_list->HelpMenu()->title().trimmed(), QStringLiteral("&Ayuda"));
    EXPECT_EQ(captions(m_list->HelpMenu()),
        (QStringList {QStringLiteral("-"), QStringLiteral("Exportar Todos "), QStringLiteral("Importar Todos ")}));
}

TEST_F(ModuleDesignsWindowTest, ImportGroupTakesTheDesignsStartingWithTheAnswerInAnyCase)
{
    const QString file = fiveDesignsFile();
    // Answered No: nothing imported and no message.
    boxes.answer({Answer::text(QStringLiteral("tkv")), Answer::file(file), Answer::result(mrNo)});
    // Asks for the start of the ID, then the file, then confirmation, which is the order the
    // answers were queued in.
    m_list->ImportGroup();
    EXPECT_TRUE(test::readModuleDesignKeys(*s_db).isEmpty());
    // Three answers but one message: the text and file questions are not recorded among the
    // messages, only the confirmation is.
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages[0].text,
        QStringLiteral("ATENCION: Todos los Formatos actuales seran sustituidos por estos nuevos ¿Esta Seguro?"));

    boxes.messages.clear();
    // The fourth answer closes the box with the count, which appears only when the import has run.
    boxes.answer({Answer::text(QStringLiteral("tkv")), Answer::file(file), Answer::result(mrYes), Answer::enter()});
    m_list->ImportGroup();
    // "tkv" picks TKVUno, TKVDos and TkvTres. XTkvCinco has the same letters but not at the start,
    // and OtroCuatro lacks them.
    EXPECT_EQ(test::readModuleDesignKeys(*s_db),
        (QStringList {
            QStringLiteral("TKVDos|Form|1"), QStringLiteral("TKVUno|Form|1"), QStringLiteral("TkvTres|Form|1")}));
    ASSERT_EQ(boxes.messages.size(), 2);
    EXPECT_EQ(boxes.messages[1].text, QStringLiteral("3 Modulos Importados"));
    // No refresh is called here, so the import itself must have read the list again.
    EXPECT_EQ(m_list->Store()->DataSet()->RecordCount(), 3);

    // Cancelling the question does nothing at all.
    boxes.messages.clear();
    // Cancelling the first question has to end the call before the file is asked for, since no
    // further answer is queued.
    boxes.answer(Answer::cancel());
    m_list->ImportGroup();
    EXPECT_TRUE(boxes.messages.isEmpty());
}

TEST_F(ModuleDesignsWindowTest, HelpTextsGoOutAndComeBackThroughTheHelpMenu)
{
    // The text is chosen to strain the file format: "]]>" would end an XML CDATA section early,
    // and the quotes, outer blanks and line break must not spoil the file either.
    test::writeHelpModule(*s_db, QStringLiteral("TkvVE302"), QStringLiteral("ESP"),
        QStringLiteral("  texto ]]> con \"comillas\"\r\n"), QStringLiteral("notas"));
    const QString first = m_dir.filePath(QStringLiteral("uno.xml"));
    const QString second = m_dir.filePath(QStringLiteral("dos.xml"));
    boxes.answer(Answer::file(first));
    m_list->ExportHelp();
    QString lint;
    EXPECT_TRUE(testsupport::xmllintAccepts(first, &lint)) << lint.toStdString();

    test::clearHelpTexts(*s_db);
    boxes.answer({Answer::file(first), Answer::result(mrYes)});
    m_list->ImportHelp();
    ASSERT_FALSE(boxes.messages.isEmpty());
    EXPECT_EQ(boxes.messages.last().text,
        QStringLiteral("ATENCION: Toda la ayuda actual sera sustiuida por esta nueva ¿Esta Seguro?"));
    // Read back, the text has lost its outer blanks and line break but kept the inner "]]>" and
    // quotes; the note comes back as NULL.
    EXPECT_EQ(
        test::readHelpModules(*s_db), QStringList {QStringLiteral("TkvVE302|ESP|texto ]]> con \"comillas\"|NULL")});
    boxes.answer(Answer::file(second));
    m_list->ExportHelp();
    // Exporting what was imported gives the same file again, so a second trip changes nothing
    // further.
    EXPECT_EQ(testsupport::readTextFile(second), testsupport::readTextFile(first));
}

TEST_F(ModuleDesignsWindowTest, TheTextWindowWorksOnTheListsOwnRow)
{
    test::writeModuleDesign(*s_db, QStringLiteral("TkvVE302"), QStringLiteral("Form"), 1, QStringLiteral("diseño"));
    // The row was written behind the window's back, so the list must be read again before there is
    // a current row to show.
    m_list->RefreshData();
    test::settle();
    m_list->ShowText();
    test::settle();
    const auto windows = m_main->findChildren<TkvGN099A *>();
    ASSERT_EQ(windows.size(), 1);
    TkvGN099A *text = windows.first();
    // Both windows hold the same store object, not two stores on the same table; moving or editing
    // the row in one therefore concerns the other.
    EXPECT_EQ(text->Store(), m_list->Store());
    EXPECT_TRUE(text->SharedMaster());
    EXPECT_TRUE(text->ModuleCaption().endsWith(QStringLiteral("TkvVE302 Form"))) << text->ModuleCaption().toStdString();
    EXPECT_EQ(text->DBMemo()->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_TRUE(text->DBMemo()->font().fixedPitch());
    EXPECT_EQ(text->DBMemo()->toPlainText(), QStringLiteral("diseño"));
    text->CloseModule();
}

} // namespace
} // namespace talvo
