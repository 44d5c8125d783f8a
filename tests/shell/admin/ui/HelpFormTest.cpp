// The help window over a data window: its menu entries and fields, the
// first topic saved with its preset, reading without the edit right.
#include "shell/admin/ui/TfwHelpForm.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/RestrictedArea.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "shell/core/ShellServices.h"

namespace {

using namespace talvo;

// Data set held in memory, so the window under test needs no table for its fields. Two of them are
// visible and one is hidden, to see which of them the help window lists.
class TdcFxAyuda : public TfwMemoryDataComponent {
public:
    using TfwMemoryDataComponent::TfwMemoryDataComponent;

protected:
    void CreateFields() override
    {
        AddStringField(QStringLiteral("Codigo"), 10)->setDisplayLabel(QStringLiteral("Código"));
        AddStringField(QStringLiteral("Nombre"), 50)->setDisplayLabel(QStringLiteral("Nombre"));
        // Hidden, and therefore expected to be missing from the help window's field list.
        AddStringField(QStringLiteral("Oculto"), 5)->setVisible(false);
    }
};

// A data window with two menus of its own.
class TkvFxDatos : public TfwModuleDBForm {
public:
    using TfwModuleDBForm::TfwModuleDBForm;

protected:
    void mfOnCreate() override
    {
        TfwModuleDBForm::mfOnCreate();
        SetModuleCaption(QStringLiteral("Clientes"));
        auto *rows = TfwMemoryDataComponent::Create<TdcFxAyuda>(this, QStringLiteral("dcClientes"));
        rows->DataSet()->setObjectName(QStringLiteral("dcClientes"));
        rows->DataSet()->Open();
        SetMainDataSet(rows->DataSet());
        // The ampersand marks the shortcut letter; the help window is expected to list "Acciones"
        // without it.
        QMenu *actions = AddMenu(QStringLiteral("&Acciones"), QStringLiteral("mnuAcciones"));
        AddMenuItem(QStringLiteral("&Nuevo"), actions);
        // Must leave no trace in the preset text of the topic, which has a heading for each of the
        // two real entries and none for the separator.
        AddMenuSeparator(actions);
        AddMenuItem(QStringLiteral("Borrar"), actions);
        // A menu without entries, which is still listed as a topic.
        AddMenu(QStringLiteral("&Listados"), QStringLiteral("mnuListados"));
    }
};

// SetUp opens a data window and the help window over it, so a test starts with both shown. The
// right to edit and the text editor are replaced by functions that read the fixture's members, so
// a test steers them by changing holdsRight or answer and finds the calls in edits.
class HelpFormTest : public test::DataConnectionTest<HelpFormTest> {
protected:
    static void SetUpTestSuite()
    {
        RegisterModuleClass<TkvFxDatos>(QStringLiteral("TkvFxDatos"), {TfwModuleAccess::Free, {}, {}});
        RegisterModuleClass<TfwHelpForm>(QStringLiteral("TfwHelpForm"), {TfwModuleAccess::Free, {}, {}});
        OpenDatabase(QStringLiteral("admin_help"));
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("TALVOSQL.ini")));
        DataConnectionTest::SetUp();
        // The database is shared by the suite; with both tables empty, a row found later was
        // created by the test itself.
        s_db->exec(QStringLiteral("DELETE FROM HelpModulo; DELETE FROM HelpModuloTemas"));
        m_previousSession = SessionConnection;
        SessionConnection = m_conn.get();
        // Reads holdsRight on each call, so a test can still take the right away after SetUp.
        ShellServices::Replace(
            &TShellServices::restrictedAreaRightReader, [this] { return holdsRight; }, "restrictedAreaRightReader");
        m_previousEditor = ShellServices::Replace(
            &TShellServices::helpTextEditor,
            [this](const QString &caption, const QString &text) {
                edits << caption + u'|' + text;
                return std::optional<QString>(answer);
            },
            "helpTextEditor");
        m_main = test::ShowTestMainWindow(QSize(1000, 700));
        m_target = static_cast<TfwModuleForm *>(CreateModule(QStringLiteral("TkvFxDatos")));
        m_target->ShowModule();
        // The second argument is the window the help is about, so the data window has to exist and
        // be shown first.
        m_help = static_cast<TfwHelpForm *>(CreateModule(QStringLiteral("TfwHelpForm"), m_target));
        m_help->ShowModule();
        test::settle();
    }
    void TearDown() override
    {
        // Closed in reverse order: the help window refers to the data window. Either pointer may
        // be null if its window has already gone.
        if (m_help)
            m_help->CloseModule();
        if (m_target)
            m_target->CloseModule();
        test::CloseTestMainWindow(m_main);
        // Both replacements capture the fixture, so they must be taken out before it is destroyed.
        ShellServices::Replace(&TShellServices::helpTextEditor, m_previousEditor, "helpTextEditor");
        ShellServices::Replace(&TShellServices::restrictedAreaRightReader, {}, "restrictedAreaRightReader");
        SessionConnection = m_previousSession;
        DataConnectionTest::TearDown();
        TfwApplicationRegistry::SetStorageFile(QString());
    }
    // The top-level rows as name=caption, in the order shown, with the name from the first column
    // and the caption from the second.
    static QStringList names(QTreeWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(0) + u'=' + list->topLevelItem(i)->text(1);
        return out;
    }
    // The argument is appended to the SQL as it is, so it may carry a WHERE clause. A query that
    // fails gives -1, which cannot be mistaken for an empty table.
    int count(const QString &table)
    {
        QSqlQuery q(s_db->connection());
        q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table);
        return q.next() ? q.value(0).toInt() : -1;
    }

    TfwScriptedMessages boxes;
    QTemporaryDir m_dir;
    TfwConnection *m_previousSession = nullptr;
    THelpTextEditor m_previousEditor;
    QMainWindow *m_main = nullptr;
    QPointer<TfwModuleForm> m_target;
    QPointer<TfwHelpForm> m_help;
    bool holdsRight = true;
    QStringList edits;
    QString answer = QStringLiteral("<p>texto</p>");
};

TEST_F(HelpFormTest, ListsTheTargetsMenuEntriesAndVisibleFields)
{
    // Name and caption are those of the data window, not of the help window itself.
    EXPECT_EQ(m_help->ModuleName(), QStringLiteral("TkvFxDatos"));
    EXPECT_EQ(m_help->ModuleCaption(), QStringLiteral("Ayuda de Clientes"));
    EXPECT_EQ(m_help->TableName(), QStringLiteral("Clientes"));
    // From the last menu to the first, the framework's own menus left out.
    EXPECT_EQ(names(m_help->Entries()),
        (QStringList {QStringLiteral("mnuListados=Listados"), QStringLiteral("mnuAcciones=Acciones")}));
    EXPECT_EQ(
        names(m_help->Fields()), (QStringList {QStringLiteral("Codigo=Código"), QStringLiteral("Nombre=Nombre")}));
    // The first visible field is selected without any action by the user.
    EXPECT_EQ(m_help->Field(), QStringLiteral("Codigo"));
    // One tab more than for a window without a data set, as AWindowWithoutDataHasNoTableTab shows.
    EXPECT_EQ(m_help->Pages()->count(), 3);
}

TEST_F(HelpFormTest, TheFirstTopicIsPresetAndCreatesTheModuleRow)
{
    // EditText(Topic) works on the selected topic, so the selection comes first.
    m_help->SelectTopic(QStringLiteral("mnuAcciones"));
    m_help->EditText(THelpText::Topic);
    // The preset is built from the menu's entries: "&Nuevo" becomes [Nuevo] followed by three line
    // breaks, and "Borrar" likewise.
    EXPECT_EQ(edits, QStringList {QStringLiteral("TkvFxDatos - mnuAcciones|[Nuevo]\n\n\n[Borrar]\n\n\n")});
    // Saving a topic must also create the row of its module, since SetUp left HelpModulo empty.
    EXPECT_EQ(count(QStringLiteral("HelpModulo WHERE Modulo = 'TkvFxDatos' AND Idioma = 'ESP'")), 1);
    // What is stored is the text returned by the editor, not the preset it was offered.
    EXPECT_EQ(count(QStringLiteral("HelpModuloTemas WHERE Tema = 'mnuAcciones' AND Texto = '<p>texto</p>'")), 1);
    EXPECT_EQ(m_help->ShownText(THelpText::Topic), QStringLiteral("<p>texto</p>"));
}

TEST_F(HelpFormTest, WithoutTheRightTextsAreReadButNotEdited)
{
    // The help window was already loaded in SetUp, so ShowHelpFor is needed below to read this
    // row.
    s_db->exec(QStringLiteral("INSERT INTO HelpModulo (Modulo, Idioma, Notas) VALUES ('TkvFxDatos', 'ESP', 'nota')"));
    holdsRight = false;
    m_help->ShowHelpFor(m_target);
    EXPECT_EQ(m_help->ShownText(THelpText::Notes), QStringLiteral("nota"));
    try {
        m_help->EditText(THelpText::Notes);
        // Reached only when EditText returns normally. An exception of another type is not caught
        // here and fails the test through the framework.
        ADD_FAILURE() << "edited without the right";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), HelpEditRightText());
    }
    // The refusal has to come before the editor is opened, not when its text would be saved.
    EXPECT_TRUE(edits.isEmpty());
}

TEST_F(HelpFormTest, AWindowWithoutDataHasNoTableTab)
{
    // The help window itself serves as the target, being a form without a main data set.
    auto *plain = static_cast<TfwHelpForm *>(CreateModule(QStringLiteral("TfwHelpForm"), m_help));
    plain->ShowModule();
    test::settle();
    EXPECT_EQ(plain->Pages()->count(), 2);
    // The fixture does not track this second help window, so the test closes it, before TearDown
    // closes the one below it.
    plain->CloseModule();
}

} // namespace
