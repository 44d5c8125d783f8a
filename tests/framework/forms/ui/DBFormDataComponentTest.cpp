/*
 * Exercises a maintenance window whose main data set is a data component over real database
 * tables: opening, closing with edits, conflicting saves, deleting, refreshing and the change
 * audit. Before a test body runs, the fixture refills the customer table, swaps in its own session
 * connection and opens the window by its registered name. Message boxes are answered from a script
 * and recorded, so the answers have to be queued before the call that raises the boxes. Outcomes
 * are compared on two sides: the state of the component in the window, and a separate query that
 * sees only what reached the table.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlQuery>
#include <QTimer>
#include <memory>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/core/fwUserStore.h"
#include "framework/forms/ui/fwModuleDBForm.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/MemTable.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/support/FixtureTables.h"
#include "tests/support/data/FixtureComponents.h"

using namespace talvo;
using dataset::DataSetState;
using talvo::test::settle;

namespace {

// A maintenance window whose main data set is a data component on the session connection.
class TkvFxClientes : public TfwModuleDBForm {
public:
    using TfwModuleDBForm::TfwModuleDBForm;
    // Builds the component and hands its data set to the window, but selects no rows. They arrive
    // later through LoadData, which is why the fixture lets events run before it touches the
    // component.
    void mfOnCreate() override
    {
        SetModuleCaption(QStringLiteral("Clientes"));
        // SessionConnection is read at this moment, so the fixture must replace that global before
        // it opens the window.
        dc = TfwDataComponent::Create<TdcFxClientes>(this, QString(), SessionConnection, SessionContext());
        DataSets()->Add(dc->DataSet());
        SetMainDataSet(dc->DataSet());
        SetCaptionFields(QStringLiteral("Nombre"));
        resize(480, 320);
    }
    // Tests edit the current row without moving first and expect it to be C01, so this selection
    // has to keep bringing C01 ahead of C02.
    void LoadData() override { dc->SelectAll(QStringLiteral("Codigo")); }
    void ReloadData() override { dc->Refresh(); }
    TdcFxClientes *dc = nullptr;
};

// The same window over an in-memory table, which has no change audit.
class TkvFxMemoria : public TfwModuleDBForm {
public:
    using TfwModuleDBForm::TfwModuleDBForm;
    // The table gets a column but no rows, as the window is opened only to ask it for an audit it
    // cannot give.
    void mfOnCreate() override
    {
        auto *table = new dataset::MemTable(this);
        table->addFieldDef(QStringLiteral("Codigo"), dataset::FieldType::Integer);
        table->CreateTable();
        DataSets()->Add(table);
        SetMainDataSet(table);
    }
};

// Stands for the change-audit viewer: notes what it was opened on and closes.
class TkvFxAuditoria : public TfwModuleDBForm {
public:
    using TfwModuleDBForm::TfwModuleDBForm;
    // Static, because the viewer closes itself and the test reads these values afterwards. The
    // QPointer turns null if the object it was opened on is destroyed.
    static inline QPointer<QObject> openedOn;
    static inline int opened = 0;
    void ModuleShown() override
    {
        ++opened;
        openedOn = Link()->Master;
        // Closing is put off to the next pass of the event loop, so the window does not close
        // inside its own shown notification. With this as context, the timer does nothing if the
        // window is destroyed first.
        QTimer::singleShot(0, this, [this] { CloseWithResult(mrOk); });
    }
};

// The module classes, the database and the table are set up once for the suite. Rows, session
// connection, main window and form are renewed for each test, so tests may change or delete rows
// freely.
class DBFormDataComponentTest : public test::DataConnectionTest<DBFormDataComponentTest> {
protected:
    static void SetUpTestSuite()
    {
        RegisterModuleClass<TkvFxClientes>(QStringLiteral("TkvFxClientes"));
        RegisterModuleClass<TkvFxMemoria>(QStringLiteral("TkvFxMemoria"));
        RegisterModuleClass<TkvFxAuditoria>(QStringLiteral("TkvGN111"));
        OpenDatabase(QStringLiteral("fwforms_dbform_dc"));
        test::createCustomers(*s_db);
    }
    void SetUp() override
    {
        // Code C01 exists in both companies. A statement that forgot the company would therefore
        // also touch "Otra empresa", and several tests look at that row to prove it did not
        // happen.
        test::resetCustomers(*s_db,
            {{1, QStringLiteral("C01"), QStringLiteral("Uno")}, {1, QStringLiteral("C02"), QStringLiteral("Dos")},
                {2, QStringLiteral("C01"), QStringLiteral("Otra empresa")}});
        DataConnectionTest::SetUp();
        // The order matters: the previous session is saved, then replaced, and only then is the
        // window opened, since mfOnCreate takes whatever connection the global holds.
        m_previousSession = SessionConnection;
        SessionConnection = m_conn.get();
        m_main = test::ShowTestMainWindow(QSize(1000, 700));
        m_area = test::TestMdiArea(m_main);
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        form = static_cast<TkvFxClientes *>(OpenModule(QStringLiteral("TkvFxClientes")));
        // The first showing and its LoadData need events to run; until then the component is not
        // active and the assertion below would fail.
        settle();
        ASSERT_TRUE(form->dc->Active());
    }
    // Closes the window while the session connection it was created with is still in place, then
    // restores both globals before the base class tears down, so the next test does not inherit
    // them.
    void TearDown() override
    {
        test::CloseTestMainWindow(m_main);
        SessionConnection = m_previousSession;
        CurrentUserRights() = TfwUserRights();
        DataConnectionTest::TearDown();
    }
    // Leaves the edit pending: nothing is posted, so the table keeps its old name until the window
    // saves.
    void editName(const QString &name)
    {
        form->dc->Edit();
        form->dc->Nombre->setValue(name);
    }
    // What the database holds, read apart from the window.
    static QString storedName(const QString &code, int company = 1)
    {
        QSqlQuery q(s_db->connection());
        q.prepare(QStringLiteral("SELECT Nombre FROM fx_clientes WHERE Empresa = ? AND Codigo = ?"));
        q.addBindValue(company);
        q.addBindValue(code);
        if (!q.exec() || !q.next())
            return QStringLiteral("<none>");
        return q.value(0).toString();
    }
    // Another user changes the name of the same row through a connection of their own.
    static void otherUserRenames(const QString &code, const QString &name)
    {
        TfwConnection other;
        other.Open();
        // Declared after the connection and therefore destroyed before it, so the component that
        // it owns goes while its connection still exists.
        QObject owner;
        auto *dc = TfwDataComponent::Create<TdcFxClientes>(&owner, QString(), &other, SessionContext());
        // A failed ASSERT leaves only this function; the calling test is marked as failed but goes
        // on.
        ASSERT_TRUE(dc->SelectByPK(code));
        dc->Edit();
        dc->Nombre->setValue(name);
        dc->Post();
    }

    TfwConnection *m_previousSession = nullptr;
    QMainWindow *m_main = nullptr;
    QMdiArea *m_area = nullptr;
    // Becomes null once the window is really destroyed, which is how the tests tell a closed
    // window from one that stayed open.
    QPointer<TkvFxClientes> form;
    // Answers are used in the order queued. The list of messages keeps growing until a test clears
    // it, so an index such as messages[1] counts from the last clear.
    TfwScriptedMessages boxes;
};

// The fixed part of the explanation. The technical reason follows it, so tests compare either this
// text plus the reason or just the beginning.
const QString kRowChanged = QStringLiteral(
    "No es posible guardar los cambios porque los datos de esta ventana han sido previamente modificados por otra "
    "Tarea, Usuario o Ventana. \r\n\r\nCierre la ventana y reábrala para actualizar los datos y si es necesario "
    "vuelva a realizar las modificaciones.\r\n\r\nDetalles Técnicos: \r\n");
const QString kCloseAnyway = QStringLiteral("Imposible guardar los cambios ahora.\r\n\r\nSi cierra la ventana ahora, "
                                            "se perderán los cambios que realizó. ¿Desea cerrar la ventana de todas "
                                            "formas?");

} // namespace

// Three rows are stored and two belong to company 1, so a count of 2 shows that the other company
// is left out. Next() on the component must change the title with no further call.
TEST_F(DBFormDataComponentTest, OpensOnTheCurrentCompanysRowsWithTheCaptionOfTheRow)
{
    EXPECT_EQ(form->dc->DataSet()->RecordCount(), 2);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Clientes - Uno"));
    form->dc->Next();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Clientes - Dos"));
    EXPECT_TRUE(form->actDelete->isEnabled());
}

TEST_F(DBFormDataComponentTest, ClosingWithPendingEditsAsksAndTheAnswerDecides)
{
    struct Case {
        const char *name;
        int answer;
        bool closes;
        QString stored;
    };
    // The order is part of the test. Cancel leaves the window open for the second case, and "no"
    // still expects "Uno" in the table, so it has to run before "yes" writes "Cambiado".
    const Case cases[] = {
        {"cancel keeps the window and the edit", mrCancel, false, QStringLiteral("Uno")},
        {"no drops the edit", mrNo, true, QStringLiteral("Uno")},
        {"yes saves the row", mrYes, true, QStringLiteral("Cambiado")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have closed the window, which sets the pointer to null; after
        // "cancel" the same window is used again.
        if (!form) {
            form = static_cast<TkvFxClientes *>(OpenModule(QStringLiteral("TkvFxClientes")));
            settle();
        }
        boxes.messages.clear();
        editName(QStringLiteral("Cambiado"));
        boxes.answer(TfwScriptedMessages::result(c.answer));
        EXPECT_EQ(form->CloseModule(), c.closes);
        ASSERT_EQ(boxes.messages.size(), 1);
        EXPECT_EQ(boxes.messages[0].text, QStringLiteral("¿Desea guardar los cambios pendientes?"));
        EXPECT_EQ(boxes.messages[0].caption, QStringLiteral("Clientes"));
        EXPECT_EQ(boxes.messages[0].buttons, MsgButtons({mbYes, mbNo, mbCancel}));
        EXPECT_EQ(storedName(QStringLiteral("C01")), c.stored);
        if (!c.closes) {
            EXPECT_EQ(form->dc->State(), DataSetState::Edit);
            // Drops the edit kept by the cancel answer, so that the next case starts from an
            // unedited row.
            form->CancelChanges();
        }
        // CloseModule returns before the window is destroyed; the pointer turns null only after
        // events have run.
        settle();
        EXPECT_EQ(form.isNull(), c.closes);
    }
    EXPECT_EQ(storedName(QStringLiteral("C01"), 2), QStringLiteral("Otra empresa"));
}

// Being in the Edit state is not a pending change by itself: no value was altered, so no box may
// appear, and no answer is queued for one.
TEST_F(DBFormDataComponentTest, UntouchedEditClosesWithoutAsking)
{
    form->dc->Edit();
    EXPECT_TRUE(form->CloseModule());
    EXPECT_TRUE(boxes.messages.isEmpty());
}

// SetUp loaded C01 as "Uno" before the rename, so the window holds an outdated row when it tries
// to save. The save must notice this rather than overwrite the other user's name.
TEST_F(DBFormDataComponentTest, RowChangedByAnotherUserIsExplainedAndTheWindowMayStillClose)
{
    // Both users read the row; the other one saves first.
    otherUserRenames(QStringLiteral("C01"), QStringLiteral("Del otro"));
    editName(QStringLiteral("Mío"));

    // Yes (save) fails: the explanation, then the offer to close anyway, refused.
    boxes.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::enter(), TfwScriptedMessages::result(mrNo)});
    EXPECT_FALSE(form->CloseModule());
    ASSERT_EQ(boxes.messages.size(), 3);
    EXPECT_EQ(boxes.messages[1].text,
        kRowChanged
            + QStringLiteral("El registro ha sido modificado o borrado por otro usuario. Vuelva a leerlo antes de "
                             "guardar sus cambios."));
    EXPECT_EQ(boxes.messages[1].type, mtError);
    EXPECT_EQ(boxes.messages[2].text, kCloseAnyway);
    EXPECT_EQ(boxes.messages[2].buttons, MsgButtons({mbYes, mbNo}));
    // Nothing was overwritten and the edit is still there.
    EXPECT_EQ(storedName(QStringLiteral("C01")), QStringLiteral("Del otro"));
    EXPECT_EQ(form->dc->State(), DataSetState::Edit);
    EXPECT_EQ(form->dc->Nombre->AsString(), QStringLiteral("Mío"));

    // Saving from the menu reaches the same explanation through the handler.
    boxes.messages.clear();
    // One answer is enough here: saving from the menu raises no question beforehand and no offer
    // to close afterwards.
    boxes.answer(TfwScriptedMessages::enter());
    form->actSave->trigger();
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_TRUE(boxes.messages[0].text.startsWith(kRowChanged));

    // Closing anyway (Yes is the default) loses the edit only.
    boxes.messages.clear();
    boxes.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::enter(), TfwScriptedMessages::enter()});
    EXPECT_TRUE(form->CloseModule());
    settle();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(storedName(QStringLiteral("C01")), QStringLiteral("Del otro"));
}

// A text typed beyond its column is neither cut nor shown with SQL: the box
// names the field and its size, and the edit stays for the user to shorten.
TEST_F(DBFormDataComponentTest, ATypedTextTooLongForItsColumnNamesTheField)
{
    // One character more than the 200 that the message gives as the limit.
    const QString typed(201, u'x');
    form->dc->Edit();
    form->dc->Nombre->setText(typed);
    boxes.answer(TfwScriptedMessages::enter());
    form->actSave->trigger();
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages[0].text,
        QStringLiteral("El texto del campo \"%1\" es demasiado largo: admite como máximo 200 caracteres.")
            .arg(form->dc->Nombre->DisplayLabel()));
    EXPECT_EQ(boxes.messages[0].type, mtError);
    EXPECT_EQ(form->dc->State(), DataSetState::Edit);
    EXPECT_EQ(form->dc->Nombre->AsString(), typed);
    EXPECT_EQ(storedName(QStringLiteral("C01")), QStringLiteral("Uno"));
    // Ends the edit so that closing the window in TearDown finds nothing pending and has no reason
    // to ask.
    form->dc->Cancel();
}

TEST_F(DBFormDataComponentTest, DeleteNeedsTheRightAndAConfirmation)
{
    // Starts again from default rights, without the group given in SetUp, so mayDelete is the only
    // right the test sets.
    CurrentUserRights() = TfwUserRights();
    CurrentUserRights().mayDelete = false;
    form->DeleteRecord();
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages[0].text, QStringLiteral("No tiene permiso para realizar esta acción"));
    EXPECT_EQ(storedName(QStringLiteral("C01")), QStringLiteral("Uno"));

    CurrentUserRights().mayDelete = true;
    boxes.answer(TfwScriptedMessages::enter()); // No is the default
    form->actDelete->trigger();
    ASSERT_EQ(boxes.messages.size(), 2);
    EXPECT_EQ(boxes.messages[1].text, QStringLiteral("¿Borrar?"));
    EXPECT_EQ(boxes.messages[1].type, mtWarning);
    EXPECT_EQ(boxes.messages[1].buttons, MsgButtons({mbYes, mbNo}));
    EXPECT_EQ(storedName(QStringLiteral("C01")), QStringLiteral("Uno"));

    boxes.answer(TfwScriptedMessages::result(mrYes));
    // The third way to the same deletion, after the method and the menu action: the numbered
    // module command.
    RunModuleCommand(form, 2);
    EXPECT_EQ(storedName(QStringLiteral("C01")), QStringLiteral("<none>"));
    EXPECT_EQ(storedName(QStringLiteral("C01"), 2), QStringLiteral("Otra empresa"));
    // The count drops from 2 to 1 and the title moves to the row that took the deleted one's
    // place.
    EXPECT_EQ(form->dc->DataSet()->RecordCount(), 1);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Clientes - Dos"));
}

TEST_F(DBFormDataComponentTest, RefreshShowsWhatAnotherUserSaved)
{
    otherUserRenames(QStringLiteral("C01"), QStringLiteral("Renombrado"));
    // Nothing is being edited, so the refresh goes straight to ReloadData. The component then
    // rereads its rows and the title follows the new name.
    RunModuleCommand(form, 4);
    EXPECT_TRUE(boxes.messages.isEmpty());
    EXPECT_EQ(form->dc->Nombre->AsString(), QStringLiteral("Renombrado"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Clientes - Renombrado"));
}

TEST_F(DBFormDataComponentTest, ChangeAuditOpensOnTheDataComponentOnly)
{
    // The counter is static and outlives windows and tests, so it is cleared before counting.
    TkvFxAuditoria::opened = 0;
    RunModuleCommand(form, 15);
    settle();
    EXPECT_EQ(TkvFxAuditoria::opened, 1);
    // The viewer must be linked to the component itself, not to the data set inside it.
    EXPECT_EQ(TkvFxAuditoria::openedOn.data(), form->dc);

    // An in-memory table belongs to the window itself: there is no audit to show.
    auto *memory = static_cast<TkvFxMemoria *>(OpenModule(QStringLiteral("TkvFxMemoria")));
    settle();
    memory->ShowChangeAudit();
    // Gives a viewer opened by mistake the time to be shown and counted; without it the unchanged
    // count would prove nothing.
    settle();
    EXPECT_EQ(TkvFxAuditoria::opened, 1);
}

#include "DBFormDataComponentTest.moc"
