/*
 * Checks how a data sheet binds its nodes to the fields of a data set and carries edits both ways.
 * Nodes find their field by name through a DataSource; moving the row or changing a field
 * refreshes texts and editor, while typing first puts the data set into edit mode and reaches the
 * field on CommitEdit() or when the data set is posted. The first fixture uses a memory table and
 * leaves the sheet without a source, so each test chooses when to bind. The second repeats the
 * main path over a real query.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QSqlQuery>
#include <memory>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "platform/core/Currency.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/sql/SqlDataSet.h"
#include "tests/framework/forms/ui/DataSheetTestSupport.h"
#include "tests/framework/forms/ui/FormsDatabaseTest.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

using namespace talvo;
using namespace talvo::dataset;
using talvo::test::SheetEditor;
using talvo::test::typeOver;

namespace {

// A memory table of customers with persistent fields, a data source and a
// shown sheet with one node per field plus a group and a node of its own.
class DataSheetBindingTest : public ::testing::Test {
protected:
    // The fields are created and attached before Open(), which makes them persistent: they survive
    // Close(). The source gets its table here, but the sheet is not given the source, so a test
    // can still look at unbound nodes.
    void SetUp() override
    {
        codigo = add<IntegerField>("Codigo");
        nombre = add<StringField>("Nombre", 30);
        activo = add<BooleanField>("Activo");
        saldo = add<CurrencyField>("Saldo");
        alta = add<DateField>("Alta");
        tipo = add<SmallintField>("Tipo");
        table.Open();
        appendRow(1, "Ana", true, "10.5", QDate(2024, 1, 31), 0);
        appendRow(2, "Luis", false, "-3", QDate(), 2);
        table.First();
        source.setDataSet(&table);

        sheet.BeginUpdate();
        nCodigo = sheet.AddNode(QStringLiteral("Código"), QStringLiteral("Codigo"), ntInteger);
        // The empty caption is deliberate: this node has to fall back on the label of its field.
        nNombre = sheet.AddNode(QString(), QStringLiteral("Nombre"), ntString);
        nActivo = sheet.AddNode(QStringLiteral("Activo"), QStringLiteral("Activo"), ntBoolean);
        nSaldo = sheet.AddNode(QStringLiteral("Saldo"), QStringLiteral("Saldo"), ntCurrency);
        nAlta = sheet.AddNode(QStringLiteral("Alta"), QStringLiteral("Alta"), ntDate);
        nTipo = sheet.AddNode(QStringLiteral("Tipo"), QStringLiteral("Tipo"), ntList);
        // The field holds the position in this list, so 0 is Normal, 1 Preferente and 2 Moroso.
        nTipo->Items() = QStringList {QStringLiteral("Normal"), QStringLiteral("Preferente"), QStringLiteral("Moroso")};
        // Neither the group nor its child Libre has a field of that name in the table, so both
        // stay unbound after binding.
        nGrupo = sheet.AddNode(QStringLiteral("Otros"), QStringLiteral("Otros"), ntGroup);
        nLibre = sheet.AddChildNode(nGrupo, QStringLiteral("Libre"), ntString, QStringLiteral("Libre"));
        sheet.EndUpdate();
        sheet.FullExpand();
        sheet.resize(400, 300);
        sheet.show();
        talvo::test::settle();
    }
    // Creates a persistent field of class F. The fixture's owner object owns it, not the table,
    // and a size of 0 leaves the size of the field class untouched.
    template<class F> Field *add(const char *name, int size = 0)
    {
        auto *f = new F(&owner);
        f->setFieldName(QString::fromLatin1(name));
        if (size)
            f->setSize(size);
        f->setDataSet(&table);
        return f;
    }

    void appendRow(int c, const char *n, bool a, const char *s, QDate d, int t)
    {
        table.Append();
        codigo->setAsInteger(c);
        nombre->setAsString(QString::fromUtf8(n));
        activo->setAsBoolean(a);
        saldo->setAsCurrency(Currency::parse(QString::fromLatin1(s)));
        // An invalid QDate leaves the field unset, which gives the second row its empty Alta.
        if (d.isValid())
            alta->setValue(d);
        tipo->setAsInteger(t);
        table.Post();
    }

    QStringList displayTexts() const
    {
        QStringList out;
        for (TfwDataSheetNode *n : {nCodigo, nNombre, nActivo, nSaldo, nAlta, nTipo})
            out << n->GetDisplayText();
        return out;
    }

    // Destruction runs in reverse order: the sheet goes first, then the source, the table and last
    // the owner with the fields, so nothing is left pointing at an object that has already gone.
    talvo::test::ScratchErrorLog m_log;
    TfwScriptedMessages messages;
    QObject owner;
    TfwMemoryDataSet table;
    DataSource source;
    TfwDataSheet sheet;
    Field *codigo = nullptr, *nombre = nullptr, *activo = nullptr, *saldo = nullptr, *alta = nullptr, *tipo = nullptr;
    TfwDataSheetNode *nCodigo = nullptr, *nNombre = nullptr, *nActivo = nullptr, *nSaldo = nullptr, *nAlta = nullptr,
                     *nTipo = nullptr, *nGrupo = nullptr, *nLibre = nullptr;
};

} // namespace

TEST_F(DataSheetBindingTest, NamedNodesShowTheFieldsOfTheCurrentRecord)
{
    EXPECT_EQ(nNombre->Field(), nullptr);
    sheet.SetDataSource(&source);
    EXPECT_EQ(sheet.DataSource(), &source);
    EXPECT_EQ(nNombre->Field(), nombre);
    EXPECT_EQ(nTipo->Field(), tipo);
    EXPECT_EQ(nGrupo->Field(), nullptr);
    EXPECT_EQ(nLibre->Field(), nullptr);
    // The row holds 1, Ana, true, 10.5, 2024-01-31 and 0. The texts use a decimal comma,
    // day-month-year order and, for the list node, the item at position 0.
    EXPECT_EQ(displayTexts(), (QStringList {"1", "Ana", "Si", "10,5", "31-01-2024", "Normal"}));
    EXPECT_EQ(nNombre->GetCaption(), QStringLiteral("Nombre")); // an empty caption shows the field's label
    nombre->setDisplayLabel(QStringLiteral("Razón social"));
    EXPECT_EQ(nNombre->GetCaption(), QStringLiteral("Razón social"));
    EXPECT_EQ(nCodigo->GetCaption(), QStringLiteral("Código"));

    table.Next();
    EXPECT_EQ(displayTexts(), (QStringList {"2", "Luis", "No", "-3", "", "Moroso"}));
    // A list node has two faces: its value is the stored position 2, its text the item at that
    // position.
    EXPECT_EQ(nTipo->GetValue(), QVariant(2));
    EXPECT_EQ(nTipo->GetEditText(), QStringLiteral("Moroso"));
    // The editor follows the record of the current node.
    sheet.SelectNode(nNombre);
    EXPECT_EQ(SheetEditor(sheet)->text(), QStringLiteral("Luis"));
    table.First();
    EXPECT_EQ(SheetEditor(sheet)->text(), QStringLiteral("Ana"));
}

TEST_F(DataSheetBindingTest, ClosedDataSetShowsEmptyTextsAndAVanishedDataSetUnbindsTheNodes)
{
    sheet.SetDataSource(&source);
    // Closing takes away the record but not the persistent fields, so the binding holds while the
    // texts turn empty.
    table.Close();
    EXPECT_EQ(nNombre->Field(), nombre); // persistent fields stay bound
    EXPECT_EQ(nNombre->GetEditText(), QString());
    EXPECT_EQ(nCodigo->GetDisplayText(), QString());
    table.Open(); // a memory table opens empty
    EXPECT_EQ(nNombre->Field(), nombre);
    appendRow(3, "Eva", true, "0", QDate(), 1);
    EXPECT_EQ(nNombre->GetEditText(), QStringLiteral("Eva"));

    {
        // This table has only a Nombre field, so switching the source to it rebinds that node and
        // unbinds Codigo. It is destroyed at the end of the block while the source still points to
        // it, which is the case under test.
        TfwMemoryDataSet other;
        other.addFieldDef(QStringLiteral("Nombre"), FieldType::String, 10);
        other.Open();
        source.setDataSet(&other);
        EXPECT_EQ(nNombre->Field(), other.FindField(QStringLiteral("Nombre")));
        EXPECT_EQ(nCodigo->Field(), nullptr);
    }
    // The data set went away with its fields: nothing points at them.
    EXPECT_EQ(nNombre->Field(), nullptr);
    EXPECT_EQ(nNombre->GetDisplayText(), QString());

    source.setDataSet(&table);
    EXPECT_EQ(nNombre->Field(), nombre);
    {
        // Here the source itself is destroyed while the sheet uses it. The sheet has to forget the
        // source and the fields, although the table lives on.
        DataSource gone;
        gone.setDataSet(&table);
        sheet.SetDataSource(&gone);
    }
    EXPECT_EQ(sheet.DataSource(), nullptr);
    EXPECT_EQ(nNombre->Field(), nullptr);
}

TEST_F(DataSheetBindingTest, TypingPutsTheDataSetInEditAndTheCommitWritesTheField)
{
    sheet.SetDataSource(&source);
    sheet.SelectNode(nNombre);
    typeOver(sheet, QStringLiteral("Eva"));
    // The edit starts with the typing, but the text stays in the editor until it is committed;
    // between the two the field keeps its old value.
    EXPECT_EQ(table.State(), DataSetState::Edit);
    EXPECT_TRUE(sheet.EditPending());
    EXPECT_EQ(nombre->AsString(), QStringLiteral("Ana")); // not yet applied
    sheet.CommitEdit();
    EXPECT_FALSE(sheet.EditPending());
    EXPECT_EQ(nombre->AsString(), QStringLiteral("Eva"));

    // Typed text goes in when the data set asks the controls for their data.
    sheet.SelectNode(nTipo);
    typeOver(sheet, QStringLiteral("pref"));
    EXPECT_TRUE(sheet.EditPending());
    // The whole item in another case replaces the partial "pref". Post() is called without
    // CommitEdit(), so the sheet has to hand over the text during the post, and "preferente" is
    // stored as position 1.
    typeOver(sheet, QStringLiteral("preferente"));
    table.Post();
    EXPECT_EQ(table.State(), DataSetState::Browse);
    EXPECT_EQ(tipo->AsInteger(), 1);
    EXPECT_EQ(nombre->AsString(), QStringLiteral("Eva"));
}

TEST_F(DataSheetBindingTest, ListBooleanAndValueAssignmentsWriteTheField)
{
    sheet.SetDataSource(&source);
    // The texts below are assigned to the nodes from code, not typed into the editor, so the test
    // starts the edit itself.
    table.Edit();
    nTipo->SetText(QStringLiteral("MOROSO"));
    EXPECT_EQ(tipo->AsInteger(), 2);
    nActivo->SetText(QStringLiteral("no"));
    EXPECT_FALSE(activo->AsBoolean());
    // A date is accepted without separators: 01022025 is read as day 01, month 02, year 2025.
    nAlta->SetText(QStringLiteral("01022025"));
    EXPECT_EQ(alta->Value().toDate(), QDate(2025, 2, 1));

    int changes = 0;
    nSaldo->OnChange = [&](TfwDataSheetNode *) { ++changes; };
    // The decimal point is accepted on input, although the same amount is shown as "7,25" further
    // down.
    nSaldo->SetText(QStringLiteral("7.25"));
    EXPECT_EQ(saldo->AsCurrency(), Currency::parse(QStringLiteral("7.25")));
    nSaldo->SetValue(QVariant::fromValue(Currency::parse(QStringLiteral("7.25")))); // the field holds it already
    // Two assignments, one change: the second brings the value the field already has, so OnChange
    // does not fire again.
    EXPECT_EQ(changes, 1);
    table.Post();
    EXPECT_EQ(displayTexts(), (QStringList {"1", "Ana", "No", "7,25", "01-02-2025", "Moroso"}));
}

TEST_F(DataSheetBindingTest, EditingIsRefusedWhereTheNodeOrFieldCannotChange)
{
    sheet.SetDataSource(&source);
    // One way of blocking an edit per entry: setUp applies it, node is the one selected, and
    // editable is the expected answer. The first and last entries show that a bound and an unbound
    // node can both be edited when nothing blocks them.
    struct Case {
        const char *what;
        std::function<void()> setUp;
        TfwDataSheetNode *node;
        bool editable;
    };
    const Case cases[] = {
        {"plain bound node", [] {}, nNombre, true},
        {"read-only sheet", [this] { sheet.SetReadOnly(true); }, nNombre, false},
        {"read-only node", [this] { nNombre->ReadOnly = true; }, nNombre, false},
        {"disabled node", [this] { nNombre->Enabled = false; }, nNombre, false},
        {"read-only field", [this] { nombre->setReadOnly(true); }, nNombre, false},
        {"group", [] {}, nGrupo, false},
        {"unbound node", [] {}, nLibre, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        sheet.SelectNode(c.node);
        sheet.RefreshEditor(); // node fields are plain members: the editor re-reads them
        // CanEditModify() is more than a query, since a positive answer also starts the edit. It
        // is called once and its result kept for the checks. The unbound node is no exception:
        // there too the table is expected in edit mode.
        const bool editable = sheet.CanEditModify();
        EXPECT_EQ(editable, c.editable);
        EXPECT_EQ(SheetEditor(sheet)->isReadOnly(), !c.editable);
        // Only an allowed edit puts the data set into edit mode.
        EXPECT_EQ(table.State(), editable ? DataSetState::Edit : DataSetState::Browse);
        // Back to browse mode with every switch reset, because the cases share one sheet and one
        // table, and a leftover would decide the next result.
        table.Cancel();
        sheet.SetReadOnly(false);
        nNombre->ReadOnly = false;
        nNombre->Enabled = true;
        nombre->setReadOnly(false);
    }
}

TEST_F(DataSheetBindingTest, AFieldThatCannotBeModifiedShowsReadOnlyAndLosesNothingTyped)
{
    // This time the whole table is read-only, while the sheet, the node and the field are left as
    // they were.
    table.setReadOnly(true);
    sheet.SetDataSource(&source);
    sheet.SelectNode(nNombre);
    EXPECT_FALSE(sheet.CanEditModify());
    EXPECT_TRUE(SheetEditor(sheet)->isReadOnly());
    typeOver(sheet, QStringLiteral("Otro"));
    EXPECT_EQ(SheetEditor(sheet)->text(), QStringLiteral("Ana")); // nothing typed that would be dropped
    EXPECT_FALSE(sheet.EditPending());
    // With no edit pending the commit has nothing to write: the table stays in browse mode and no
    // message is raised.
    sheet.CommitEdit();
    EXPECT_EQ(table.State(), DataSetState::Browse);
    EXPECT_EQ(nombre->AsString(), QStringLiteral("Ana"));
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(DataSheetBindingTest, CancellingTheDataSetDropsTheSheetsEdit)
{
    sheet.SetDataSource(&source);
    sheet.SelectNode(nNombre);
    typeOver(sheet, QStringLiteral("Eva"));
    table.Cancel(); // the sheet's edit ends with the data set's
    EXPECT_FALSE(sheet.EditPending());
    EXPECT_EQ(SheetEditor(sheet)->text(), QStringLiteral("Ana"));
    // A commit that comes after the cancel must not bring the dropped "Eva" back or start a new
    // edit.
    sheet.CommitEdit();
    EXPECT_EQ(table.State(), DataSetState::Browse);
    EXPECT_EQ(nombre->AsString(), QStringLiteral("Ana"));
}

TEST_F(DataSheetBindingTest, AChangedFieldRefreshesTheEditorOfItsNode)
{
    sheet.SetDataSource(&source);
    sheet.SelectNode(nNombre);
    table.Edit();
    // The field is changed from code while its node is selected, so the editor has to take over
    // the new text by itself, and it does so without selecting it.
    nombre->setAsString(QStringLiteral("Cambiado"));
    EXPECT_EQ(SheetEditor(sheet)->text(), QStringLiteral("Cambiado"));
    EXPECT_FALSE(SheetEditor(sheet)->hasSelectedText());
    codigo->setAsInteger(9); // another field's change leaves the editor as it is
    EXPECT_EQ(SheetEditor(sheet)->text(), QStringLiteral("Cambiado"));
    EXPECT_EQ(nCodigo->GetDisplayText(), QStringLiteral("9"));
}

TEST_F(DataSheetBindingTest, EndOfABatchBindsNodesAddedMeanwhile)
{
    sheet.SetDataSource(&source);
    // The node pointers kept by the fixture are not used after this call; the test works only with
    // the node it adds.
    sheet.Clear();
    sheet.BeginUpdate();
    // The node name differs from the field name in case only, and the two still match. Binding
    // waits for EndUpdate(), so the node has no field until the batch ends.
    TfwDataSheetNode *n = sheet.AddNode(QStringLiteral("Nombre"), QStringLiteral("NOMBRE"), ntString);
    EXPECT_EQ(n->Field(), nullptr);
    sheet.EndUpdate();
    EXPECT_EQ(n->Field(), nombre);
    EXPECT_EQ(n->GetDisplayText(), QStringLiteral("Ana"));
}

// ---- On the database -------------------------------------------------------------

namespace {

// Runs against a real database opened once for the suite, with a table of two rows, the second
// with NULL in Saldo and Alta. The es_ci collation must already exist when the table is created.
class DataSheetSqlTest : public talvo::test::FormsDatabaseTest<DataSheetSqlTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("datasheet"));
        s_db->exec(QStringLiteral("CREATE TABLE hojaclientes (Codigo integer PRIMARY KEY, "
                                  "Nombre varchar(20) COLLATE es_ci, Saldo numeric(19,4), Alta date);"
                                  "INSERT INTO hojaclientes VALUES (1, 'Ana', 10.5, '2024-01-31'), "
                                  "(2, 'Luis', NULL, NULL);"));
    }
};

} // namespace

TEST_F(DataSheetSqlTest, ASheetOverAQueryShowsAndEditsTheCurrentRow)
{
    SqlDataSet ds;
    ds.setSession(s_session);
    // The fixed order matters: the test expects Ana on the first row and Luis after one Next().
    ds.setCommandText(QStringLiteral("SELECT * FROM hojaclientes ORDER BY Codigo"));
    ds.Open();
    DataSource src;
    src.setDataSet(&ds);

    // One text node per field, as the record zoom builds it.
    TfwDataSheet sheet;
    sheet.Clear();
    sheet.BeginUpdate();
    // Every node is a plain string node, whatever the type of its column. The number and the date
    // are still expected in local form, "10,5" and "31-01-2024", so the formatting cannot depend
    // on the node type.
    for (Field *f : ds.Fields())
        sheet.AddNode(f->DisplayLabel(), f->FieldName(), ntString);
    sheet.EndUpdate();
    sheet.SetDataSource(&src);
    sheet.FullExpand();
    sheet.resize(300, 200);
    sheet.show();
    talvo::test::settle();

    // The extra item is the one at index 0, which stands for no field; the loop below starts at 1
    // for the same reason.
    ASSERT_EQ(sheet.ItemCount(), ds.FieldCount() + 1);
    QStringList texts;
    for (int i = 1; i < sheet.ItemCount(); ++i)
        texts << sheet.GetItem(i)->GetDisplayText();
    EXPECT_EQ(texts, (QStringList {"1", "Ana", "10,5", "31-01-2024"}));
    ds.Next();
    // Row 2 holds NULL in Saldo, which shows as an empty text and not as zero. The node is also
    // found under its name in lower case.
    EXPECT_EQ(sheet.NodeByName(QStringLiteral("saldo"))->GetDisplayText(), QString());
    // The editor's length limit is the column's size.
    sheet.SelectNode(sheet.NodeByName(QStringLiteral("Nombre")));
    EXPECT_EQ(SheetEditor(sheet)->maxLength(), 20);

    // Posting the data set without a CommitEdit() has to collect the typed text first, as with the
    // memory table.
    typeOver(sheet, QStringLiteral("Luisa"));
    ds.Post();
    QSqlQuery q(s_db->connection(QStringLiteral("hoja"))); // the change is seen from another connection
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Nombre FROM hojaclientes WHERE Codigo = 2")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Luisa"));

    // A read-only sheet never starts an edit.
    sheet.SetReadOnly(true);
    EXPECT_FALSE(sheet.CanEditModify());
    typeOver(sheet, QStringLiteral("X"));
    // Post() had ended the previous edit, so browse mode here means that typing did not start a
    // new one.
    EXPECT_EQ(ds.State(), DataSetState::Browse);
    EXPECT_EQ(SheetEditor(sheet)->text(), QStringLiteral("Luisa"));
}
