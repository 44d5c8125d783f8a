/*
 * Drives TfwDBEdit controls on real forms over a test database and checks their buttons, key
 * handling, lists, pop-up windows and writes. Before each test, SetUp rebuilds fx_fichas with two
 * rows and opens TkvFxFicha. The test then acts through simulated keys and checks either the
 * control or, by separate SQL, the table. Field annexes declared in TdcFxFichas reach the edits
 * through the form's main source, and SaveChanges carries the edits back to the table. The lookup
 * list and the lookup module are created by the framework, so they exchange data with the tests
 * through static state. SessionConnection must be set before a module opens, because the forms
 * build their data components on it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QSqlQuery>
#include <QTimer>
#include <QVBoxLayout>

#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwLookUpList.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "framework/forms/ui/fwLookUpListPopup.h"
#include "framework/forms/ui/fwModuleDBForm.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/MemTable.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/DataSheetTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/support/FixtureTables.h"
#include "tests/support/data/FixtureComponents.h"

using namespace talvo;
using talvo::test::pressKey;
using talvo::test::settle;
using talvo::test::typeText;

namespace {

// Not owned: SetUp points it at the fixture's table and TearDown clears it. The list object is not
// created by the test, so it cannot be handed the table directly.
dataset::MemTable *g_fxProvincias = nullptr;

// Provinces for the lookup list, kept in memory.
class TluFxProvincias : public TfwLookUpList {
    Q_OBJECT
public:
    // Q_INVOKABLE exposes the constructor to the Qt meta-object system; the annex of Provincia
    // names this class only by its staticMetaObject.
    Q_INVOKABLE explicit TluFxProvincias(QObject *owner = nullptr)
        : TfwLookUpList(owner)
    {
    }
    void PrepareList() override
    {
        TfwLookUpList::PrepareList();
        SetListDataSet(g_fxProvincias);
        // The key is what the edit shows and stores: choosing Ourense leaves OU in the field.
        SetKeyField(QStringLiteral("Codigo"));
        SetListField(QStringLiteral("Nombre"));
    }
    // There is no query to run, so opening the shared table is enough. The pointer is not checked,
    // so SetUp must have set it.
    bool OpenList() override
    {
        g_fxProvincias->Open();
        return true;
    }
};

// fx_fichas, one field per kind of annex: an enumeration, a lookup list
// class, a lookup module, a date, a long text and a value set only while
// inserting.
class TdcFxFichas : public TfwDataComponent {
    Q_OBJECT
public:
    using TfwDataComponent::TfwDataComponent;

protected:
    void GetParams(TfwDCParams &p) override
    {
        p.TableName = QStringLiteral("fx_fichas");
        // The table's own key is Empresa plus Codigo, but Empresa is not declared as a field here.
        // The tests read rows back with Empresa = 1, including the one inserted through the form.
        p.PrimaryKeyFields = QStringLiteral("Codigo");
        Customizable = false;
    }
    void DefineFields() override
    {
        AddStringField(QStringLiteral("Codigo"));
        // The stored number is the position in this text counted from 0: F1 holds 1 and shows
        // Preferente, and choosing Normal stores 0.
        AddSmallintField(QStringLiteral("Tipo"))->SetEnumText(QStringLiteral("|Normal|Preferente|Moroso"));
        AddStringField(QStringLiteral("Provincia"))->GetAnnex()->LookupListClass = &TluFxProvincias::staticMetaObject;
        AddStringField(QStringLiteral("Cliente"))->GetAnnex()->EditModule = QStringLiteral("TkvFxBuscaCliente");
        // No annex is set: a date field is expected to get its calendar button from its type
        // alone.
        AddDateTimeField(QStringLiteral("Alta"));
        AddStringField(QStringLiteral("Notas"))->GetAnnex()->TextEditorButton = true;
        AddStringField(QStringLiteral("Serie"))->GetAnnex()->EditRestriction = TfwEditRestriction::WhileInserting;
    }
};

// The customer lookup: answers with a fixed code and notes the key it was given.
class TkvFxBuscaCliente : public TfwModuleForm {
public:
    using TfwModuleForm::TfwModuleForm;
    // Static, so a test can still read the key after the lookup form has closed.
    static inline QVariant givenKey;
    // Not reset between tests, so a test compares it with the count it took beforehand.
    static inline int opened = 0;
    void PrepareShow() override
    {
        ++opened;
        givenKey = Link()->KeyValue;
        Link()->ResultValue = QStringLiteral("C07");
        // Closing is put off to the event loop, so it does not happen while the form is still
        // being prepared for showing. With this as context, the timer is dropped if the form is
        // destroyed first.
        QTimer::singleShot(0, this, [this] { CloseWithResult(mrOk); });
    }
};

// Used both to build the edits and to look them up, so each name must match a field of
// TdcFxFichas. The order matters too: the key test expects Return in Codigo to reach Tipo.
const char *const kFieldNames[] = {"Codigo", "Tipo", "Provincia", "Cliente", "Alta", "Notas", "Serie"};

// The card: one edit per field of fx_fichas.
class TkvFxFicha : public TfwModuleDBForm {
public:
    using TfwModuleDBForm::TfwModuleDBForm;
    void mfOnCreate() override
    {
        SetModuleCaption(QStringLiteral("Fichas"));
        dc = TfwDataComponent::Create<TdcFxFichas>(this, QString(), SessionConnection, SessionContext());
        DataSets()->Add(dc->DataSet());
        SetMainDataSet(dc->DataSet());
        auto *layout = new QVBoxLayout(ClientArea());
        for (const char *name : kFieldNames) {
            auto *e = new TfwDBEdit(ClientArea());
            e->setObjectName(QStringLiteral("ed") + QString::fromLatin1(name));
            e->SetDataSource(MainSource());
            e->SetDataField(QString::fromLatin1(name));
            layout->addWidget(e);
            edits.insert(QString::fromLatin1(name), e);
        }
        resize(400, 400);
    }
    // The tests rely on F1 being current after loading and on F2 coming next.
    void LoadData() override { dc->SelectAll(QStringLiteral("Codigo")); }
    TdcFxFichas *dc = nullptr;
    QHash<QString, TfwDBEdit *> edits;
};

// An order card: the header's customer and the current line's text.
class TkvFxPedido : public TfwModuleDBForm {
public:
    using TfwModuleDBForm::TfwModuleDBForm;
    void mfOnCreate() override
    {
        SetModuleCaption(QStringLiteral("Pedidos"));
        header = TfwDataComponent::Create<TdcFxPedidos>(this, QString(), SessionConnection, SessionContext());
        lines = TfwDataComponent::Create<TdcFxLineas>(this, QString(), SessionConnection, SessionContext());
        // Loads the lines of the current order: with Numero 10 in the header, it selects the rows
        // where Numero = 10. It is assigned before the master is linked, so the handler is in
        // place for the first change.
        lines->OnMasterChange = [](TfwDataComponent &dc) {
            const QVariant numero = dc.MasterDataSet()->FieldByName(QStringLiteral("Numero"))->Value();
            dc.SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Linea"), numero, QStringLiteral("="));
        };
        lines->SetMasterDataSet(header->DataSet());
        DataSets()->Add(header->DataSet());
        DataSets()->Add(lines->DataSet());
        SetMainDataSet(header->DataSet());
        // MainSource() serves the header, so the edit on the lines needs a source of its own.
        lineSource = new dataset::DataSource(this);
        lineSource->setDataSet(lines->DataSet());
        auto *layout = new QVBoxLayout(ClientArea());
        customer = new TfwDBEdit(ClientArea());
        customer->SetDataSource(MainSource());
        customer->SetDataField(QStringLiteral("Cliente"));
        text = new TfwDBEdit(ClientArea());
        text->SetDataSource(lineSource);
        text->SetDataField(QStringLiteral("Texto"));
        layout->addWidget(customer);
        layout->addWidget(text);
    }
    // Only the header is loaded here; the lines follow through OnMasterChange.
    void LoadData() override { header->SelectAll(QStringLiteral("Numero")); }
    TdcFxPedidos *header = nullptr;
    TdcFxLineas *lines = nullptr;
    dataset::DataSource *lineSource = nullptr;
    TfwDBEdit *customer = nullptr;
    TfwDBEdit *text = nullptr;
};

class DBEditDatabaseTest : public test::DataConnectionTest<DBEditDatabaseTest> {
protected:
    static void SetUpTestSuite()
    {
        // OpenModule finds the forms by these names, and the tests cast its result without a
        // check, so each name must stay paired with its class.
        RegisterModuleClass<TkvFxFicha>(QStringLiteral("TkvFxFicha"));
        RegisterModuleClass<TkvFxPedido>(QStringLiteral("TkvFxPedido"));
        RegisterModuleClass<TkvFxBuscaCliente>(QStringLiteral("TkvFxBuscaCliente"));
        OpenDatabase(QStringLiteral("fwforms_dbedit"),
            QStringLiteral("CREATE TABLE fx_fichas (Empresa smallint NOT NULL, Codigo varchar(10) NOT NULL,"
                           " Tipo smallint, Provincia varchar(5), Cliente varchar(10), Alta timestamp,"
                           " Notas varchar(200), Serie varchar(5), PRIMARY KEY (Empresa, Codigo))"));
        // Order 10 with two lines, created once for the suite. SetUp does not restore them, so a
        // line deleted by one test stays deleted for those that run later.
        test::createOrders(*s_db, {{1, 10, QStringLiteral("C01")}},
            {{1, 10, 1, QStringLiteral("primera")}, {1, 10, 2, QStringLiteral("segunda")}});
    }
    void SetUp() override
    {
        // The date text expected by the tests, such as 24-12-2026, depends on these settings.
        setFormatSettings(FormatSettings::spanish());
        // F1 has a value in each column, while F2 leaves Provincia, Cliente and Alta null.
        // Deleting first also removes rows added by an earlier test.
        s_db->exec(
            QStringLiteral("DELETE FROM fx_fichas;"
                           "INSERT INTO fx_fichas VALUES (1, 'F1', 1, 'LU', 'C01', '2026-03-01', 'nota uno', 'A'),"
                           " (1, 'F2', 0, NULL, NULL, NULL, 'nota dos', 'B')"));
        provinces.addFieldDef(QStringLiteral("Codigo"), dataset::FieldType::String, 5);
        provinces.addFieldDef(QStringLiteral("Nombre"), dataset::FieldType::String, 30);
        provinces.CreateTable();
        for (auto [code, name] : {std::pair {"LU", "Lugo"}, {"MA", "Málaga"}, {"OU", "Ourense"}}) {
            provinces.Append();
            provinces.FieldByName(QStringLiteral("Codigo"))->setAsString(QString::fromUtf8(code));
            provinces.FieldByName(QStringLiteral("Nombre"))->setAsString(QString::fromUtf8(name));
            provinces.Post();
        }
        g_fxProvincias = &provinces;
        DataConnectionTest::SetUp();
        // Kept so that TearDown can put back the global connection. The base SetUp comes first
        // because m_conn is used on the next line.
        m_previousSession = SessionConnection;
        SessionConnection = m_conn.get();
        m_main = test::ShowTestMainWindow(QSize(1000, 700));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        form = static_cast<TkvFxFicha *>(OpenModule(QStringLiteral("TkvFxFicha")));
        settle();
        // A fatal failure here makes GoogleTest skip the test body, which would otherwise work on
        // a form without data. TearDown still runs.
        ASSERT_TRUE(form->dc->Active());
    }
    void TearDown() override
    {
        // The window goes first, while the session connection and the provinces that its forms may
        // use are still there.
        test::CloseTestMainWindow(m_main);
        SessionConnection = m_previousSession;
        // Replaces the whole object, so neither the group name nor a mayDelete set by a test
        // carries over.
        CurrentUserRights() = TfwUserRights();
        // A test's hook captures one of its local variables by reference, so it must not outlive
        // that test.
        SetZoomTextHook(nullptr);
        g_fxProvincias = nullptr;
        DataConnectionTest::TearDown();
    }
    TfwDBEdit *edit(const char *name) { return form->edits.value(QString::fromLatin1(name)); }
    void focus(TfwDBEdit *e)
    {
        e->setFocus();
        settle();
    }
    dataset::Field *field(const char *name) { return form->dc->DataSet()->FieldByName(QString::fromLatin1(name)); }
    // A column of the F1 row as the database holds it.
    static QVariant stored(const char *column, const char *code = "F1")
    {
        QSqlQuery q(s_db->connection());
        // Only the code can be bound; a column name has to be part of the SQL text. Reading by SQL
        // shows what was written, not what the form's data set holds in memory.
        q.prepare(QStringLiteral("SELECT %1 FROM fx_fichas WHERE Empresa = 1 AND Codigo = ?")
                      .arg(QString::fromLatin1(column)));
        q.addBindValue(QString::fromLatin1(code));
        // A missing row gives a marker text, which keeps it apart from a row whose column is null.
        if (!q.exec() || !q.next())
            return QStringLiteral("<none>");
        return q.value(0);
    }
    static int storedLines()
    {
        QSqlQuery q(s_db->connection());
        q.exec(QStringLiteral("SELECT count(*) FROM fx_pedidos_lineas WHERE Numero = 10"));
        // A query that yields no row gives -1, so a failure cannot pass for an order without
        // lines.
        return q.next() ? q.value(0).toInt() : -1;
    }

    dataset::MemTable provinces;
    TfwConnection *m_previousSession = nullptr;
    QMainWindow *m_main = nullptr;
    // Becomes null by itself if the form is destroyed, for instance along with the main window.
    QPointer<TkvFxFicha> form;
    TfwScriptedMessages boxes;
};

} // namespace

TEST_F(DBEditDatabaseTest, TheAnnexesOfADataComponentGiveTheEditsTheirButtons)
{
    struct Case {
        const char *field;
        bool arrow, ellipsis;
        TfwEllipsisAction action;
        int area;
    };
    const Case cases[] = {
        {"Codigo", false, false, TfwEllipsisAction::None, 0},
        {"Tipo", true, false, TfwEllipsisAction::None, 14},
        {"Provincia", true, false, TfwEllipsisAction::None, 14},
        {"Cliente", false, true, TfwEllipsisAction::LookupModule, 14},
        {"Alta", false, true, TfwEllipsisAction::Calendar, 14},
        {"Notas", false, true, TfwEllipsisAction::TextWindow, 14},
        {"Serie", false, false, TfwEllipsisAction::None, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        TfwDBEdit *e = edit(c.field);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Buttons().arrow, c.arrow);
        EXPECT_EQ(e->Buttons().ellipsis, c.ellipsis);
        EXPECT_EQ(e->Buttons().action, c.action);
        EXPECT_EQ(e->Buttons().areaWidth, c.area);
        // The right margin leaves room for the button area: with a text margin of m, Notas needs
        // 14 + 2m and Codigo, which has no button, 2m.
        EXPECT_EQ(e->textMargins().right(), c.area + 2 * TfwDBEdit::TextMargin(e->font()));
        EXPECT_EQ(ControlDataSet(e), form->dc->DataSet());
    }
    EXPECT_EQ(edit("Tipo")->Items(), (QStringList {"Normal", "Preferente", "Moroso"}));
    EXPECT_EQ(edit("Tipo")->text(), QStringLiteral("Preferente"));

    // Over a read-only data set every edit is read-only and refuses typing.
    dataset::DataSet *ds = form->dc->DataSet();
    ds->Close();
    // Set while the data set is closed; the edits stay bound to the same object and must pick up
    // the change when it reopens.
    ds->setReadOnly(true);
    ds->Open();
    for (const char *name : kFieldNames) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(edit(name)->isReadOnly());
    }
    TfwDBEdit *notas = edit("Notas");
    focus(notas);
    typeText(notas, QStringLiteral("x"));
    EXPECT_EQ(notas->text(), QStringLiteral("nota uno"));
    // Still browsing, so the refused key did not even start an edit of the record.
    EXPECT_EQ(ds->State(), dataset::DataSetState::Browse);
}

TEST_F(DBEditDatabaseTest, ChoicesFromTheListsAreStoredAsIndexOrKey)
{
    TfwDBEdit *tipo = edit("Tipo");
    focus(tipo);
    pressKey(tipo, Qt::Key_F2);
    ASSERT_TRUE(tipo->DroppedDown());
    EXPECT_EQ(tipo->ItemList()->height(), 37); // three rows
    // The list starts on the current item, Preferente, so one step down reaches Moroso.
    pressKey(tipo, Qt::Key_Down);
    pressKey(tipo, Qt::Key_Return);
    EXPECT_EQ(tipo->text(), QStringLiteral("Moroso"));
    // Double click on the last item wraps to the first.
    tipo->SelectNextItem();
    EXPECT_EQ(tipo->text(), QStringLiteral("Normal"));

    TfwDBEdit *provincia = edit("Provincia");
    focus(provincia);
    pressKey(provincia, Qt::Key_Down, Qt::AltModifier);
    ASSERT_NE(provincia->LookupPopup(), nullptr);
    EXPECT_TRUE(provincia->LookupPopup()->isVisible());
    EXPECT_EQ(provincia->LookupPopup()->List()->KeyValue(), QVariant(QStringLiteral("LU")))
        << "the list opens on the edit's key";
    // Typed in lower case with the list open; Return takes the matching row, and the edit shows
    // its key in upper case.
    typeText(provincia, QStringLiteral("ou"));
    pressKey(provincia, Qt::Key_Return);
    EXPECT_EQ(provincia->text(), QStringLiteral("OU"));

    form->SaveChanges();
    EXPECT_EQ(stored("Tipo"), QVariant(0));
    EXPECT_EQ(stored("Provincia"), QVariant(QStringLiteral("OU")));
}

TEST_F(DBEditDatabaseTest, TheLookupModuleTheCalendarAndTheTextWindowOpenFromTheirButtons)
{
    TfwDBEdit *cliente = edit("Cliente");
    focus(cliente);
    const int opened = TkvFxBuscaCliente::opened;
    pressKey(cliente, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(TkvFxBuscaCliente::opened, opened + 1);
    EXPECT_EQ(TkvFxBuscaCliente::givenKey, QVariant(QStringLiteral("C01")));
    EXPECT_EQ(cliente->text(), QStringLiteral("C07"));

    TfwDBEdit *alta = edit("Alta");
    focus(alta);
    QDate shown;
    QObject testScope;
    // Must be queued before the key press: the calendar is modal, so pressKey does not return
    // until it closes, and the timer fires inside the dialog's event loop. If another window or
    // none is active, shown stays invalid and the date check fails.
    QTimer::singleShot(0, &testScope, [&] {
        if (auto *picker = qobject_cast<TfwPickDateForm *>(QApplication::activeModalWidget())) {
            shown = picker->GetDate();
            picker->SetDate(QDate(2026, 12, 24));
            picker->accept();
        }
    });
    pressKey(alta, Qt::Key_F2);
    EXPECT_EQ(shown, QDate(2026, 3, 1));
    EXPECT_EQ(alta->text(), QStringLiteral("24-12-2026"));

    dataset::Field *zoomed = nullptr;
    // The hook receives the field whose text would be edited, so the test needs no real window.
    SetZoomTextHook([&zoomed](dataset::Field *f) { zoomed = f; });
    edit("Notas")->ButtonClick();
    EXPECT_EQ(zoomed, field("Notas"));

    form->SaveChanges();
    EXPECT_EQ(stored("Cliente"), QVariant(QStringLiteral("C07")));
    EXPECT_EQ(stored("Alta").toDateTime().date(), QDate(2026, 12, 24));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(DBEditDatabaseTest, RestrictionTwoRefusesTypingAndDeleteOutsideANewRecord)
{
    TfwDBEdit *serie = edit("Serie");
    focus(serie);
    // Puts the A to the right of the cursor. At the end of the text Delete would have nothing to
    // remove, and the check would prove nothing.
    serie->setCursorPosition(0);
    typeText(serie, QStringLiteral("Z"));
    pressKey(serie, Qt::Key_Delete);
    EXPECT_EQ(serie->text(), QStringLiteral("A"));
    EXPECT_EQ(form->dc->State(), dataset::DataSetState::Browse);

    form->NewRecord();
    settle();
    ASSERT_EQ(form->dc->State(), dataset::DataSetState::Insert);
    focus(edit("Codigo"));
    // Codigo is part of the table's key and may not be null, so the new record needs it before it
    // can be saved.
    typeText(edit("Codigo"), QStringLiteral("F3"));
    focus(serie);
    typeText(serie, QStringLiteral("C"));
    pressKey(serie, Qt::Key_Return);
    form->SaveChanges();
    EXPECT_EQ(stored("Serie", "F3"), QVariant(QStringLiteral("C")));
}

TEST_F(DBEditDatabaseTest, TheKeyTableMovesBetweenEditsAndRecordsAndAFailedWriteKeepsTheFocus)
{
    TfwDBEdit *codigo = edit("Codigo");
    focus(codigo);
    pressKey(codigo, Qt::Key_Return);
    settle();
    EXPECT_TRUE(edit("Tipo")->hasFocus());
    pressKey(edit("Tipo"), Qt::Key_Up);
    settle();
    EXPECT_TRUE(codigo->hasFocus());

    // Page Down moves to the next record and selects the text.
    pressKey(codigo, Qt::Key_PageDown);
    EXPECT_EQ(codigo->text(), QStringLiteral("F2"));
    EXPECT_EQ(codigo->selectedText(), QStringLiteral("F2"));
    pressKey(codigo, Qt::Key_PageUp);
    EXPECT_EQ(codigo->text(), QStringLiteral("F1"));

    // A text the enumeration does not know is refused on leaving: the error
    // is shown, the edit keeps the focus with its text selected.
    TfwDBEdit *tipo = edit("Tipo");
    focus(tipo);
    // With everything selected, the typed text replaces Preferente instead of being added to it.
    tipo->selectAll();
    typeText(tipo, QStringLiteral("Xyz"));
    pressKey(tipo, Qt::Key_Return);
    settle();
    EXPECT_TRUE(tipo->hasFocus());
    EXPECT_EQ(tipo->selectedText(), QStringLiteral("Xyz"));
    // Fatal on purpose: the next check reads the first text, which must exist.
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().startsWith(QStringLiteral("Xyz: No es una opción valida")));
    pressKey(tipo, Qt::Key_Escape);
    EXPECT_EQ(tipo->text(), QStringLiteral("Preferente"));
    // Drops any pending edit before TearDown closes the window.
    form->CancelChanges();
}

TEST_F(DBEditDatabaseTest, ACardWithAMasterAndADetailEditDeletesFromTheDataSetOfTheFocusedEdit)
{
    auto *order = static_cast<TkvFxPedido *>(OpenModule(QStringLiteral("TkvFxPedido")));
    settle();
    // Two lines show that the master link loaded the detail without a direct call from LoadData.
    ASSERT_EQ(order->lines->DataSet()->RecordCount(), 2);
    order->customer->setFocus();
    settle();
    EXPECT_EQ(order->GetActiveDataSet(), order->header->DataSet());
    order->text->setFocus();
    settle();
    EXPECT_EQ(order->GetActiveDataSet(), order->lines->DataSet());
    CurrentUserRights().mayDelete = true;
    // The answer is queued beforehand because DeleteRecord asks its question before it returns.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    order->DeleteRecord();
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("¿Borrar?")});
    EXPECT_EQ(storedLines(), 1);
    EXPECT_EQ(order->header->DataSet()->RecordCount(), 1);
    EXPECT_EQ(order->text->text(), QStringLiteral("segunda"));
}

#include "DBEditDatabaseTest.moc"
