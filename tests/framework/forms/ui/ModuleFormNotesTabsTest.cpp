#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QSqlQuery>
#include <QTabBar>

#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModuleFormNotes.h"
#include "framework/forms/ui/fwModuleFormTabs.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwModuleFormText.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPanels.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/DataSheetTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/support/FixtureTables.h"
#include "tests/support/data/FixtureComponents.h"

using namespace talvo;
using dataset::DataSetState;
using talvo::test::pressKey;
using talvo::test::settle;
using talvo::test::typeText;

namespace {

// A page that counts the pages alive, and how many were alive when it was made.
class TkvFxPagina : public TfwModuleForm {
public:
    TkvFxPagina(QWidget *owner, bool embedded, QObject *master)
        : TfwModuleForm(owner, embedded, master)
    {
        aliveWhenMade << alive;
        ++alive;
    }
    ~TkvFxPagina() override { --alive; }
    static inline int alive = 0;
    static inline QList<int> aliveWhenMade;
};

// A page with a menu of its own: its bottom bar shows.
class TkvFxPaginaConMenu : public TkvFxPagina {
public:
    using TkvFxPagina::TkvFxPagina;
    void mfOnCreate() override { AddMenu(QStringLiteral("&Listado")); }
};

// A tab window with two tabs, each opening one page class.
class TkvFxPestanas : public TfwModuleFormTabs {
public:
    using TfwModuleFormTabs::TfwModuleFormTabs;
    void mfOnCreate() override
    {
        TfwModuleFormTabs::mfOnCreate();
        SetDockMaster(&dockMaster);
        TabSet()->addTab(QStringLiteral("General"));
        TabSet()->addTab(QStringLiteral("Listado"));
    }
    QObject dockMaster;
    QList<int> changes;

protected:
    void TabChanged(int index) override
    {
        changes << index;
        ShowPage(index == 0 ? QStringLiteral("TkvFxPagina") : QStringLiteral("TkvFxPaginaConMenu"));
    }
};

class ModuleFormNotesTabsTest : public test::DataConnectionTest<ModuleFormNotesTabsTest> {
protected:
    static void SetUpTestSuite()
    {
        RegisterModuleClass<TfwModuleFormNotes>(QStringLiteral("TfwModuleFormNotes"));
        RegisterModuleClass<TkvFxPagina>(QStringLiteral("TkvFxPagina"));
        RegisterModuleClass<TkvFxPaginaConMenu>(QStringLiteral("TkvFxPaginaConMenu"));
        RegisterModuleClass<TkvFxPestanas>(QStringLiteral("TkvFxPestanas"));
        OpenDatabase(QStringLiteral("fwforms_notes_tabs"));
        test::createCustomers(*s_db);
    }
    void SetUp() override
    {
        test::resetCustomers(*s_db, {{1, QStringLiteral("C01"), QStringLiteral("Primera nota")}});
        DataConnectionTest::SetUp();
        m_previousSession = SessionConnection;
        SessionConnection = m_conn.get();
        m_main = test::ShowTestMainWindow(QSize(900, 600));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        TkvFxPagina::alive = 0;
        TkvFxPagina::aliveWhenMade.clear();
    }
    void TearDown() override
    {
        settle();
        test::CloseTestMainWindow(m_main);
        SessionConnection = m_previousSession;
        CurrentUserRights() = TfwUserRights();
        DataConnectionTest::TearDown();
    }
    // A notes window on the customer's name, shown.
    TfwModuleFormNotes *notes(TdcFxClientes *dc)
    {
        auto *form = static_cast<TfwModuleFormNotes *>(CreateModule(QStringLiteral("TfwModuleFormNotes")));
        form->SetDataField(QStringLiteral("Nombre"));
        form->SetDataSet(dc->DataSet());
        form->ShowModule();
        settle();
        return form;
    }
    TdcFxClientes *customers()
    {
        auto *dc = create<TdcFxClientes>();
        EXPECT_TRUE(dc->SelectAll(QStringLiteral("Codigo")));
        return dc;
    }
    QString storedName()
    {
        QSqlQuery q(s_db->connection());
        if (!q.exec(QStringLiteral("SELECT Nombre FROM fx_clientes WHERE Empresa = 1 AND Codigo = 'C01'")) || !q.next())
            return QStringLiteral("<none>");
        return q.value(0).toString();
    }

    TfwScriptedMessages messages;
    talvo::test::ScratchErrorLog m_log;
    TfwConnection *m_previousSession = nullptr;
    QMainWindow *m_main = nullptr;
};

TEST_F(ModuleFormNotesTabsTest, NotesHaveNoNewAndNoDeleteOverAReadOnlyDataSet)
{
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "writable");
        TdcFxClientes *dc = customers();
        dc->DataSet()->setReadOnly(readOnly);
        QPointer<TfwModuleFormNotes> form = notes(dc);
        EXPECT_TRUE(form->BottomBar()->isVisible());
        EXPECT_FALSE(form->actNew->isEnabled());
        for (QAction *a : {form->actSave, form->actSaveAndClose, form->actZoom, form->actRefresh})
            EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
        EXPECT_EQ(form->actDelete->isEnabled(), !readOnly);
        EXPECT_EQ(form->DBMemo()->isReadOnly(), readOnly);
        EXPECT_EQ(form->DBMemo()->toPlainText(), QStringLiteral("Primera nota"));
        EXPECT_EQ(form->DBMemo()->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xC4));
        form->Free();
    }
}

TEST_F(ModuleFormNotesTabsTest, EmbeddedNotesHideTheirEmptyToolBarAndShape)
{
    TdcFxClientes *dc = customers();
    QWidget host;
    host.resize(400, 300);
    host.show();
    auto *form = static_cast<TfwModuleFormNotes *>(
        CreateModule(QStringLiteral("TfwModuleFormNotes"), nullptr, true, TfwOpenOrigin::Program, &host));
    form->SetDataField(QStringLiteral("Nombre"));
    form->SetDataSet(dc->DataSet());
    form->ShowEmbedded(&host);
    settle();
    EXPECT_FALSE(form->findChild<QFrame *>(QStringLiteral("Shape1"))->isVisible());
    EXPECT_TRUE(form->findChild<QFrame *>(QStringLiteral("Bevel1"))->isVisible());
    EXPECT_FALSE(form->ToolBar()->isVisible());
    EXPECT_EQ(form->BottomBar()->height(), 0);
    // A second data set of the notes takes the place of the first.
    TdcFxClientes *other = customers();
    form->SetDataSet(other->DataSet());
    ASSERT_EQ(form->DataSets()->Count(), 1);
    EXPECT_EQ(form->DataSets()->GetItem(0)->DataSet(), other->DataSet());
    form->Free();
}

TEST_F(ModuleFormNotesTabsTest, NotesWriteTheMemoBeforeEscapeAndBeforeTheCloseQuestion)
{
    TdcFxClientes *dc = customers();
    QPointer<TfwModuleFormNotes> form = notes(dc);
    form->DBMemo()->setFocus();
    form->DBMemo()->moveCursor(QTextCursor::End);
    pressKey(form->DBMemo(), Qt::Key_Return);
    typeText(form->DBMemo(), QStringLiteral("Segunda"));
    // Escape writes the text first, so the cancel question sees the change.
    messages.answer(TfwScriptedMessages::result(mrNo));
    pressKey(form->DBMemo(), Qt::Key_Escape);
    settle();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->Shown());
    EXPECT_EQ(messages.texts(), QStringList {QStringLiteral("¿Cancelar Cambios?")});
    EXPECT_EQ(dc->Nombre->AsString(), QStringLiteral("Primera nota\r\nSegunda"));

    // Typed after that, the close question saves it with the rest.
    typeText(form->DBMemo(), QStringLiteral("!"));
    messages.messages.clear();
    messages.answer(TfwScriptedMessages::result(mrYes));
    form->CloseModule();
    settle();
    EXPECT_EQ(messages.texts(), QStringList {QStringLiteral("¿Desea guardar los cambios pendientes?")});
    EXPECT_FALSE(form);
    EXPECT_EQ(storedName(), QStringLiteral("Primera nota\r\nSegunda!"));
}

TEST_F(ModuleFormNotesTabsTest, NotesSaveCommandsPostTheMemoAndAnUnchangedEscapeCloses)
{
    TdcFxClientes *dc = customers();
    QPointer<TfwModuleFormNotes> form = notes(dc);
    form->DBMemo()->setFocus();
    form->DBMemo()->selectAll();
    typeText(form->DBMemo(), QStringLiteral("Otra"));
    form->actSave->trigger();
    EXPECT_EQ(storedName(), QStringLiteral("Otra"));
    EXPECT_EQ(dc->DataSet()->State(), DataSetState::Browse);
    pressKey(form->DBMemo(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(form) << "nothing pending: Escape closes";
    EXPECT_TRUE(messages.messages.isEmpty());

    form = notes(dc);
    form->DBMemo()->setFocus();
    typeText(form->DBMemo(), QStringLiteral("Y "));
    form->actSaveAndClose->trigger();
    settle();
    EXPECT_FALSE(form);
    EXPECT_EQ(storedName(), QStringLiteral("Y Otra"));
}

TEST_F(ModuleFormNotesTabsTest, TabWindowIsAReadOnlyCardWithoutBottomBar)
{
    for (const bool embedded : {false, true}) {
        SCOPED_TRACE(embedded ? "embedded" : "own window");
        QWidget host;
        auto *form = static_cast<TkvFxPestanas *>(
            CreateModule(QStringLiteral("TkvFxPestanas"), nullptr, embedded, TfwOpenOrigin::Program, &host));
        EXPECT_FALSE(form->BottomBar()->isVisibleTo(form));
        EXPECT_EQ(form->SizeMode, 1);
        EXPECT_EQ(form->EditMode(), 1);
        for (QAction *a : {form->actFind, form->actZoom, form->actRefresh, form->actChangeAudit})
            EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
        for (QAction *a : {form->actFindNext, form->actReplace, form->actDesign, form->actNew, form->actSave,
                 form->actDelete, form->actSaveAndClose})
            EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        EXPECT_FALSE(form->actDesign->isVisible());
        EXPECT_TRUE(form->CanClose());
        EXPECT_TRUE(form->CanCloseOnEscape());
        EXPECT_EQ(form->GetTabs(), (QStringList {QStringLiteral("General"), QStringLiteral("Listado")}));
        EXPECT_TRUE(form->changes.isEmpty()) << "filling the tabs opens no page";
        const auto *grip = form->findChild<TSizeGripPanel *>(QStringLiteral("TabSizeGrip"));
        EXPECT_EQ(grip != nullptr, !embedded);
        if (grip) {
            EXPECT_EQ(grip->width(), 15);
        }
        form->Free();
    }
}

TEST_F(ModuleFormNotesTabsTest, SwitchingTabsFreesThePageBeforeMakingTheNext)
{
    QPointer<TkvFxPestanas> form = static_cast<TkvFxPestanas *>(OpenModule(QStringLiteral("TkvFxPestanas")));
    settle();
    form->SetTabIndex(0);
    settle();
    ASSERT_EQ(form->changes, QList<int> {0});
    QPointer<TfwModuleForm> first = form->Page();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->Embedded());
    EXPECT_EQ(first->parentWidget(), form->DockPanel());
    EXPECT_EQ(first->HostData, reinterpret_cast<quintptr>(form.data()));
    EXPECT_EQ(first->Link()->Master, &form->dockMaster);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->BottomBar()->isVisibleTo(first)) << "no visible menu item: no bottom bar";

    // The user picks the other tab.
    form->TabSet()->setCurrentIndex(1);
    settle();
    EXPECT_EQ(form->changes, (QList<int> {0, 1}));
    EXPECT_FALSE(first) << "the first page is freed";
    ASSERT_TRUE(form->Page());
    EXPECT_TRUE(form->Page()->BottomBar()->isVisibleTo(form->Page()));
    EXPECT_EQ(TkvFxPagina::aliveWhenMade, (QList<int> {0, 0})) << "never two pages at once";
    EXPECT_EQ(TkvFxPagina::alive, 1);

    // The same tab again opens nothing new; back to the first makes a third page.
    form->SetTabIndex(1);
    form->TabSet()->setCurrentIndex(0);
    settle();
    EXPECT_EQ(form->changes, (QList<int> {0, 1, 0}));
    EXPECT_EQ(TkvFxPagina::aliveWhenMade, (QList<int> {0, 0, 0}));

    form->Free();
    EXPECT_EQ(TkvFxPagina::alive, 0) << "the page goes with its window";
}

} // namespace
