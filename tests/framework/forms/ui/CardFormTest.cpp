/*
 * Opens card windows by their registered class names and checks how they get their layout, bind it
 * to their data, embed other windows and store a redesigned form. The layout is the text of the
 * card's "Form" row in _Modules; a test puts one there before opening, or leaves the table empty
 * to get the standard layout. The small window classes supply the data sets, and static members
 * carry what a test must hand to windows it does not construct itself. Message boxes are scripted
 * and recorded. Closing and freeing finish only once pending events have run, so tests call settle
 * before they look at the result.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QHash>
#include <QLabel>
#include <QSqlQuery>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwDesignForm.h"
#include "framework/forms/ui/fwFormsWindowServices.h"
#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/MemTable.h"
#include "tests/framework/data/SessionGuard.h"
#include "tests/framework/forms/ui/FormsDatabaseTest.h"
#include "tests/framework/forms/ui/StandardCardChecks.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

namespace talvo {
namespace {

using test::settle;

// A card over a memory table named "Clientes" whose record is its dock master.
class TkvFichaCliente : public TfwMFData {
public:
    using TfwMFData::TfwMFData;
    // Defines the fields before creating the table and posts its one record, so the card opens on
    // a row at rest. The object name matters: the layouts reach this table through a data source
    // called "DSClientes". "Empresa" is left without a value.
    void mfOnCreate() override
    {
        auto *table = new dataset::MemTable(this);
        table->setObjectName(QStringLiteral("Clientes"));
        table->addFieldDef(QStringLiteral("Empresa"), dataset::FieldType::Integer);
        table->addFieldDef(QStringLiteral("Nombre"), dataset::FieldType::String, 20);
        table->addFieldDef(QStringLiteral("Alta"), dataset::FieldType::DateTime);
        table->CreateTable();
        table->Append();
        table->FieldByName(QStringLiteral("Nombre"))->setValue(QStringLiteral("Ana"));
        table->Post();
        DataSets()->Add(table);
        SetMainDataSet(table);
        SetDockMaster(table);
    }
};

// A warehouse-like table read through a data component: its string fields
// learn their sizes from the table, their labels are long and short.
class TdcFxAlmacenes : public TfwDataComponent {
    Q_OBJECT
public:
    using TfwDataComponent::TfwDataComponent;

protected:
    void GetParams(TfwDCParams &p) override
    {
        p.TableName = QStringLiteral("fx_almacenes");
        p.PrimaryKeyFields = QStringLiteral("Codigo");
        Customizable = false;
    }
    void DefineFields() override
    {
        AddStringField(QStringLiteral("Codigo"))->setDisplayLabel(QStringLiteral("Código"));
        AddStringField(QStringLiteral("Descripcion"))->setDisplayLabel(QStringLiteral("Dirección (Cont.)"));
        AddSmallintField(QStringLiteral("Activo"))->setDisplayLabel(QStringLiteral("Activo"));
        AddDateTimeField(QStringLiteral("Alta"))->setDisplayLabel(QStringLiteral("Fecha Creado"));
        for (int i = 1; i <= kFreeTexts; ++i)
            AddStringField(QStringLiteral("Texto%1").arg(i))->setDisplayLabel(QStringLiteral("Libre Texto %1").arg(i));
    }

public:
    // Also used by SetUpTestSuite to create the columns Texto1 to Texto24, so the table and the
    // field definitions stay in step.
    static constexpr int kFreeTexts = 24;
};

class TkvFichaAlmacen : public TfwMFData {
public:
    using TfwMFData::TfwMFData;
    // The card is created from its class name, which leaves no way to pass it a connection. The
    // test sets this before opening and clears it after the card is gone, because the connection
    // is local to the test.
    static inline TfwConnection *connection = nullptr;
    void mfOnCreate() override
    {
        auto *dc
            = TfwDataComponent::Create<TdcFxAlmacenes>(this, QStringLiteral("Almacenes"), connection, SessionContext());
        DataSets()->Add(dc->DataSet());
        SetMainDataSet(dc->DataSet());
    }
};

// The read-only card over the same table.
class TkvFichaConsulta : public TfwMFDataRO {
public:
    using TfwMFDataRO::TfwMFDataRO;
    // Leaves the table empty; the read-only card has to open without a record.
    void mfOnCreate() override
    {
        TfwMFDataRO::mfOnCreate();
        auto *table = new dataset::MemTable(this);
        table->setObjectName(QStringLiteral("Consulta"));
        table->addFieldDef(QStringLiteral("Nombre"), dataset::FieldType::String, 20);
        table->CreateTable();
        DataSets()->Add(table);
        SetMainDataSet(table);
    }
};

// An embedded window that may refuse to close.
class TkvFichaHija : public TfwModuleForm {
public:
    using TfwModuleForm::TfwModuleForm;
    // Static because the card creates the embedded window and the test needs to steer it from
    // outside. SetUp and TearDown put it back to true, so that a refusal cannot leak into another
    // test or block the closing of a card.
    static inline bool allowClose = true;
    // Counts windows that were really created, which also shows whether a refused window was built
    // and then thrown away.
    static inline int created = 0;
    void mfOnCreate() override { ++created; }
    bool CanClose() override { return allowClose; }
};

class CardFormTest : public test::FormsDatabaseTest<CardFormTest> {
protected:
    // The window classes are registered under the names that OpenModule and the stored layouts
    // use. The table's columns need real lengths, since the string fields of the data component
    // take their sizes from them.
    static void SetUpTestSuite()
    {
        RegisterModuleClass<TkvFichaCliente>(QStringLiteral("TkvFichaCliente"));
        RegisterModuleClass<TkvFichaHija>(QStringLiteral("TkvFichaHija"));
        RegisterModuleClass<TkvFichaConsulta>(QStringLiteral("TkvFichaConsulta"));
        RegisterModuleClass<TkvFichaAlmacen>(QStringLiteral("TkvFichaAlmacen"));
        OpenDatabase(QStringLiteral("fwforms_card"));
        QString texts;
        for (int i = 1; i <= TdcFxAlmacenes::kFreeTexts; ++i)
            texts += QStringLiteral(", Texto%1 varchar(20)").arg(i);
        s_db->exec(QStringLiteral("CREATE TABLE fx_almacenes (Empresa smallint NOT NULL, Codigo varchar(10) NOT NULL,"
                                  " Descripcion varchar(60), Activo smallint, Alta timestamp")
            + texts + QStringLiteral(", PRIMARY KEY (Empresa, Codigo))"));
    }
    void SetUp() override
    {
        // Without stored rows each test begins with cards that have not been designed yet.
        s_db->exec(QStringLiteral("DELETE FROM _Modules"));
        test::PointSessionAt(*s_db);
        OpenMainWindow(QSize(900, 600));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        CurrentUserRights().mayDesign = true;
        TkvFichaHija::allowClose = true;
        TkvFichaHija::created = 0;
    }
    // Undoes the global hooks first, since the functions installed by tests may refer to their
    // local variables. The card is freed only if it still exists, and its deletion has to finish
    // before the main window is closed.
    void TearDown() override
    {
        SetModuleCatalogueLookup(nullptr);
        TkvFichaHija::allowClose = true;
        FormsWindowServices::Replace(&TfwFormsWindowServices::designRunner, nullptr, "test");
        if (card)
            card->Free();
        settle();
        CloseMainWindow();
    }
    // Stores a layout for TkvFichaCliente and must run before open. The text is bound as a
    // parameter because it holds quotes and line breaks. A failed assertion ends only this helper,
    // not the test that called it.
    void storeLayout(const QString &text)
    {
        QSqlQuery q(s_db->connection());
        q.prepare(
            QStringLiteral("INSERT INTO _Modules (ID, Name, Type, Object) VALUES ('TkvFichaCliente', 'Form', 1, ?)"));
        q.addBindValue(text);
        ASSERT_TRUE(q.exec());
    }
    // Shows a NULL layout as "<null>", which keeps it apart from a layout stored as an empty text.
    static QStringList rows()
    {
        QStringList out;
        QSqlQuery q(s_db->connection());
        q.exec(QStringLiteral("SELECT ID, Name, Type, COALESCE(Object, '<null>') FROM _Modules ORDER BY ID"));
        while (q.next())
            out << QStringList {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                q.value(3).toString()}
                       .join(u'|');
        return out;
    }
    // Opens TkvFichaCliente and waits for pending events, so that layout and focus are in place.
    // The result may be null, which is why the callers assert it first.
    TfwMFData *open()
    {
        card = static_cast<TfwMFData *>(OpenModule(QStringLiteral("TkvFichaCliente")));
        settle();
        return card;
    }

    test::SessionGuard m_guard;
    // Turns null by itself when the window is destroyed. Tests use that to see whether a card
    // really closed, and TearDown to avoid freeing it twice.
    QPointer<TfwMFData> card;
    TfwScriptedMessages boxes;
};

TEST_F(CardFormTest, FirstOpeningInsertsAnEmptyRowAndShowsTheStandardLayout)
{
    ASSERT_NE(open(), nullptr);
    // The empty memo is stored as NULL, the data layer's empty text: nobody
    // designed the card yet.
    EXPECT_EQ(rows(), QStringList {QStringLiteral("TkvFichaCliente|Form|1|<null>")});
    auto *area = card->DesignForm()->GetDesignArea();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->parentWidget(), card->DesignPanel());
    // Still the card shows its fields, bound to its data set ("Empresa" left out).
    EXPECT_EQ(area->findChild<layout::TfwDBEdit *>(QStringLiteral("fwDBEdit0")), nullptr);
    // The number in a control's name is the position of its field in the table: Empresa 0, Nombre
    // 1, Alta 2. The field left out still uses up its number.
    auto *name = area->findChild<layout::TfwDBEdit *>(QStringLiteral("fwDBEdit1"));
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->isVisibleTo(card));
    EXPECT_EQ(name->text(), QStringLiteral("Ana"));
    EXPECT_NE(area->findChild<layout::TfwDBEdit *>(QStringLiteral("fwDBEdit2")), nullptr);
    EXPECT_EQ(card->DesignForm()->objectName(), QStringLiteral("UTM011002_Form"));
    EXPECT_TRUE(boxes.messages.isEmpty());
    EXPECT_TRUE(card->actDesign->isEnabled());
    // Frees the card completely, so that the next opening builds a new one from the stored row.
    card->Free();
    settle();
    // A second opening finds the row and inserts nothing.
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(rows().size(), 1);
}

// The standard layout as a 1280x800 screen shows it: the card as large as
// its design within the main window, every edit as wide as its column, each
// label whole and left of its edit, no label over an edit.
TEST_F(CardFormTest, StandardLayoutShowsEveryFieldBesideItsLabel)
{
    // SetUp opened a main window of 900x600, which has to be closed before the larger one replaces
    // it.
    CloseMainWindow();
    OpenMainWindow(QSize(1280, 800));
    CurrentUserRights().groupName = QStringLiteral("ADMIN");
    TfwConnection connection;
    connection.Open();
    TkvFichaAlmacen::connection = &connection;
    card = static_cast<TfwMFData *>(OpenModule(QStringLiteral("TkvFichaAlmacen")));
    settle();
    ASSERT_NE(card, nullptr);
    // The helper returns descriptions of what is wrong. Comparing with an empty list prints them
    // when the check fails.
    EXPECT_EQ(test::StandardCardFaults(*card), QStringList());
    QHash<QString, layout::TfwDBEdit *> edits;
    for (auto *edit : card->DesignPanel()->findChildren<layout::TfwDBEdit *>())
        edits.insert(edit->DataField(), edit);
    // Looking up a missing key with the index operator would insert a null pointer, and the next
    // lines would dereference it.
    ASSERT_TRUE(edits.contains(QStringLiteral("Codigo")) && edits.contains(QStringLiteral("Descripcion")));
    // Eight pixels a character of the column, at most 300.
    EXPECT_EQ(edits[QStringLiteral("Codigo")]->width(), 80);
    // Codigo holds 10 characters, so it gets 10 x 8 = 80 pixels. Descripcion holds 60, which would
    // give 480 and is cut to the limit.
    EXPECT_EQ(edits[QStringLiteral("Descripcion")]->width(), 300);
    // A right-justified label ends where the layout puts it, ten pixels
    // before its edit.
    const layout::TfwDBEdit *name = edits[QStringLiteral("Descripcion")];
    // A label's number is one higher than that of its edit. The prefix "fwDBEdit" is eight
    // characters long, so mid(8) leaves the digits: fwDBEdit1 belongs to fwLabel2.
    const auto *label = card->DesignPanel()->findChild<layout::TfwLabel *>(
        QStringLiteral("fwLabel%1").arg(name->objectName().mid(8).toInt() + 1));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Dirección (Cont.):"));
    EXPECT_EQ(label->x() + label->width(), 120);
    EXPECT_EQ(name->x(), 130);
    // The card reads through the local connection, so it must be gone before the test returns and
    // the connection is destroyed.
    card->Free();
    settle();
    TkvFichaAlmacen::connection = nullptr;
}

TEST_F(CardFormTest, BrokenLayoutGivesTheErrorBoxAndTheEmptyLayout)
{
    // The text can be parsed but has no DesignerArea, which the card requires.
    storeLayout(QStringLiteral("object X_Form: TfwDesignDBForm\r\n  object Panel1: TPanel\r\n  end\r\nend\r\n"));
    ASSERT_NE(open(), nullptr);
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages[0].text,
        QStringLiteral("TkvFichaCliente: Error cargando form.\n\r\n\r\"DesignerArea Panel not found.\""));
    ASSERT_NE(card->DesignForm()->GetDesignArea(), nullptr);
    EXPECT_EQ(card->DesignForm()->GetDesignArea()->objectName(), QStringLiteral("DesignerArea"));
    // The rejected layout must leave no parts behind: its panel is gone, and only the empty
    // layout's area remains.
    EXPECT_EQ(card->DesignForm()->findChild<QObject *>(QStringLiteral("Panel1")), nullptr);
}

TEST_F(CardFormTest, StandardLayoutBindsToTheCardsDataSet)
{
    // Listed in the same order as the table's fields, so that the numbering gives Nombre the
    // control fwDBEdit1 and Alta fwDBEdit2.
    QList<TfwCardLayoutField> fields {
        {QStringLiteral("Empresa"), QStringLiteral("Empresa"), TfwCardLayoutField::Kind::Other, 0},
        {QStringLiteral("Nombre"), QStringLiteral("Nombre"), TfwCardLayoutField::Kind::String, 20},
    };
    fields << TfwCardLayoutField {
        QStringLiteral("Alta"), QStringLiteral("Alta"), TfwCardLayoutField::Kind::DateTime, 0};
    storeLayout(BuildStandardCardLayout(QStringLiteral("Clientes"), fields));
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.texts().join(u'|').toStdString();
    auto *edit = card->DesignPanel()->findChild<layout::TfwDBEdit *>(QStringLiteral("fwDBEdit1"));
    ASSERT_NE(edit, nullptr);
    // The first control in tab order has the focus, again when a record is inserted.
    EXPECT_EQ(card->focusWidget(), edit);
    // The status image is empty while the record is only shown. It appears when Append starts an
    // insert and goes away again on Cancel.
    EXPECT_TRUE(card->StatusImage()->pixmap().isNull());
    // Moves the focus away first. Otherwise finding it on the first edit after Append would prove
    // nothing.
    card->DesignPanel()->findChild<layout::TfwDBEdit *>(QStringLiteral("fwDBEdit2"))->setFocus();
    card->MainDataSet()->Append();
    EXPECT_FALSE(card->StatusImage()->pixmap().isNull());
    EXPECT_EQ(card->focusWidget(), edit);
    card->MainDataSet()->Cancel();
    EXPECT_TRUE(card->StatusImage()->pixmap().isNull());
    // Cancel drops the new record and the card is back on the one posted when it was created.
    EXPECT_EQ(edit->text(), QStringLiteral("Ana"));
    // The edit must use the very source that the layout's DSClientes component provides, not
    // another one over the same table.
    EXPECT_EQ(edit->DataSource(),
        card->DesignForm()->findChild<layout::TDataSource *>(QStringLiteral("DSClientes"))->Source());
}

TEST_F(CardFormTest, LayoutGridKeepsItsColumnsPerUser)
{
    // The grid panel names its data source in the text, and the card has to resolve that name to
    // its own source.
    storeLayout(QStringLiteral("object X_Form: TfwDesignDBForm\r\n"
                               "  object DesignerArea: TPanel\r\n"
                               "    Align = alClient\r\n"
                               "    object GridPanel: TfwGridPanel\r\n"
                               "      Align = alClient\r\n"
                               "      DataSource = DSClientes\r\n"
                               "    end\r\n"
                               "  end\r\n"
                               "end\r\n"));
    ASSERT_NE(open(), nullptr);
    auto *panel = card->DesignForm()->GetGridPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->Grid(), nullptr);
    EXPECT_EQ(panel->DataSource(),
        card->DesignForm()->findChild<layout::TDataSource *>(QStringLiteral("DSClientes"))->Source());
    card->SaveGridLayout();
    // The default is an empty text, so anything else read here was really saved by the line
    // before. It must equal the layout that the panel reports.
    const QString saved = card->ReadObjectText(QStringLiteral("Grid"), QString());
    EXPECT_FALSE(saved.isEmpty());
    EXPECT_EQ(saved, panel->LayoutText());
}

TEST_F(CardFormTest, EmbeddedModuleRefusingToCloseKeepsTheCardOpen)
{
    // The first panel names a window class that is not registered, the second one that is. Coming
    // second, the known window also shows that the unknown one does not stop the loading.
    storeLayout(QStringLiteral("object X_Form: TfwDesignDBForm\r\n"
                               "  object DesignerArea: TPanel\r\n"
                               "    Align = alClient\r\n"
                               "    object Nada: TfwDockPanel\r\n"
                               "      Module = 'TkvNoRegistrada'\r\n"
                               "    end\r\n"
                               "    object Hija: TfwDockPanel\r\n"
                               "      Top = 50\r\n"
                               "      Module = 'TkvFichaHija'\r\n"
                               "    end\r\n"
                               "  end\r\n"
                               "end\r\n"));
    ASSERT_NE(open(), nullptr);
    // The unknown module is skipped without a message.
    EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(card->DockModules().size(), 1);
    TfwModuleForm *child = card->DockModules().first();
    EXPECT_TRUE(child->Embedded());
    // The embedded window receives the address of its card as a number.
    EXPECT_EQ(child->HostData, reinterpret_cast<quintptr>(card.data()));
    EXPECT_EQ(card->FindDockModule(QStringLiteral("TkvFichaHija")), child);
    // Asking for a window that is not embedded returns null and also shows a message, unlike an
    // unknown class in the layout, which is passed over silently.
    EXPECT_EQ(card->FindDockModule(QStringLiteral("TkvOtra")), nullptr);
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("TkvOtra: DockModule no encontrado")});
    TkvFichaHija::allowClose = false;
    // The embedded window is asked before the card closes. Its refusal makes CloseModule return
    // false, and the card must still exist after pending events have run.
    EXPECT_FALSE(card->CloseModule());
    settle();
    EXPECT_FALSE(card.isNull());
    TkvFichaHija::allowClose = true;
    EXPECT_TRUE(card->CloseModule());
    settle();
    // The pointer clears itself once the window is destroyed, which happens only after the events
    // have been processed.
    EXPECT_TRUE(card.isNull());
}

// An embedded window checks its own right before it is created: a user who
// may open the card but not the window it embeds gets the card without it.
TEST_F(CardFormTest, EmbeddedModuleNeedsItsOwnRight)
{
    storeLayout(QStringLiteral("object X_Form: TfwDesignDBForm\r\n"
                               "  object DesignerArea: TPanel\r\n"
                               "    Align = alClient\r\n"
                               "    object Hija: TfwDockPanel\r\n"
                               "      Module = 'TkvFichaHija'\r\n"
                               "    end\r\n"
                               "  end\r\n"
                               "end\r\n"));
    // Replaces the ADMIN group of SetUp, so that the outcome depends on the rights given by the
    // catalogue entries below.
    CurrentUserRights().groupName = QStringLiteral("VENTAS");
    for (const bool granted : {false, true}) {
        SCOPED_TRACE(granted);
        TkvFichaHija::created = 0;
        // The catalogue is asked with the class name without its "Tkv" and in capitals, so
        // TkvFichaHija becomes "FICHAHIJA". The card itself is allowed in both passes; only the
        // right to the embedded window changes.
        SetModuleCatalogueLookup([granted](const QString &code) -> std::optional<TfwCatalogueEntry> {
            if (code == QLatin1String("FICHACLIENTE"))
                return TfwCatalogueEntry {code, QStringLiteral("Clientes"), true};
            if (code == QLatin1String("FICHAHIJA"))
                return TfwCatalogueEntry {code, QStringLiteral("Hija"), granted};
            return std::nullopt;
        });
        ASSERT_NE(open(), nullptr);
        EXPECT_EQ(card->DockModules().size(), granted ? 1 : 0);
        // An empty dock list alone would not show that the window was never built, so the
        // creations are counted as well.
        EXPECT_EQ(TkvFichaHija::created, granted ? 1 : 0);
        EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.texts().join(u'|').toStdString();
        // The card has to be gone before the next pass, which opens it again under the other
        // right.
        EXPECT_TRUE(card->CloseModule());
        settle();
    }
}

TEST_F(CardFormTest, ReadOnlyCardIsInReadModeAndAlwaysClosesOnEscape)
{
    // Opened directly because the helper always opens TkvFichaCliente. The read-only card gets its
    // empty row in _Modules in the same way.
    card = static_cast<TfwMFData *>(OpenModule(QStringLiteral("TkvFichaConsulta")));
    settle();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->EditMode(), 1);
    EXPECT_TRUE(card->EscapeCloseAllowed());
    EXPECT_TRUE(rows().contains(QStringLiteral("TkvFichaConsulta|Form|1|<null>")));
}

TEST_F(CardFormTest, RedesignNeedsTheDesignRight)
{
    CurrentUserRights().mayDesign = false;
    ASSERT_NE(open(), nullptr);
    EXPECT_FALSE(card->actDesign->isEnabled());
    bool ran = false;
    FormsWindowServices::Replace(
        &TfwFormsWindowServices::designRunner, [&](TfwDesignDBForm *) { ran = true; }, "test");
    try {
        card->Redesign();
        // Reached only if Redesign returns normally. The right must be checked before the designer
        // runs, so the call has to end in an exception and leave the flag false.
        ADD_FAILURE() << "redesign without the right";
    } catch (const MessageError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("No tiene permisos para realizar esta acción."));
    }
    EXPECT_FALSE(ran);
}

TEST_F(CardFormTest, RedesignOffersTheStandardLayoutAndStoresWhatWasSaved)
{
    ASSERT_NE(open(), nullptr);
    // Takes the place of the user in the designer. By the time it runs, the accepted standard
    // layout must already be in the form, and ApplyChanges then acts as the user's saving.
    FormsWindowServices::Replace(
        &TfwFormsWindowServices::designRunner,
        [](TfwDesignDBForm *form) {
            EXPECT_NE(form->findChild<layout::TfwDBEdit *>(QStringLiteral("fwDBEdit1")), nullptr);
            form->ApplyChanges();
        },
        "test");
    // The answers are queued beforehand, since both boxes appear while Redesign is running: Yes to
    // creating a standard form, then Enter on the notice that the card must be reopened.
    boxes.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::enter()});
    card->Redesign();
    settle();
    // Guards the two index accesses that follow.
    ASSERT_GE(boxes.messages.size(), 2);
    EXPECT_EQ(boxes.messages[0].text, QStringLiteral("¿Desea crear un formulario estandard?"));
    EXPECT_EQ(boxes.messages[1].text,
        QStringLiteral("Para ver los cambios es necesario cerrar el formulario y volverlo a abrir."));
    // Redesign closes the card by itself, so that the next opening loads the new layout.
    EXPECT_TRUE(card.isNull());
    const QStringList stored = rows();
    ASSERT_EQ(stored.size(), 1);
    // The row that was NULL after opening now holds the layout. Its root object is named after the
    // card's class with "_Form" added.
    EXPECT_TRUE(stored[0].startsWith(
        QStringLiteral("TkvFichaCliente|Form|1|object TkvFichaCliente_Form: TfwDesignDBForm\r\n")));
    EXPECT_TRUE(stored[0].contains(QStringLiteral("DataField = 'Nombre'")));
}

} // namespace
} // namespace talvo

#include "CardFormTest.moc"
