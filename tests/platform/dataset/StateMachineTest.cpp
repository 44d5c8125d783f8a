/*
 * Checks how a data set moves between the Browse, Edit and Insert states, what each step stores,
 * and in which order its events fire. prepare() brings a table into one of six starting
 * situations, run() applies one operation to it, and the parameter tables pair the two with the
 * expected outcome or with an event whose handler throws. Later tests cover closed and read-only
 * tables, cursor movement, required fields, and calculated and lookup fields. Stored rows are read
 * with Lookup, which tells them apart from changes still pending in the row being edited.
 */
#include <gtest/gtest.h>

#include "platform/dataset/core/DatabaseError.h"
#include "tests/platform/dataset/TestTable.h"

using namespace talvo::dataset;
using namespace talvo::dataset::test;

namespace {

// Clean means that nothing was written since Edit or Insert, Dirty that one field was. That
// decides whether moving off the row drops it or posts it.
enum class Start { EmptyBrowse, Browse, EditClean, EditDirty, InsertClean, InsertDirty };
enum class Op { Append, Insert, Edit, Post, Cancel, Delete, Next };

const char *opName(Op op)
{
    // Indexed by the value of Op, so the names must stay in the order of the enum; a new operation
    // needs its name here and a branch in run().
    static const char *names[] = {"Append", "Insert", "Edit", "Post", "Cancel", "Delete", "Next"};
    return names[int(op)];
}

std::unique_ptr<MemTable> prepare(Start s)
{
    auto t = makeTable(s == Start::EmptyBrowse ? std::vector<SampleRow> {} : fiveRows());
    // Outside EmptyBrowse the cursor stands on row 2, álvarez, since the expected values look at
    // that row.
    if (s != Start::EmptyBrowse)
        t->setRecNo(2);
    switch (s) {
    case Start::EditClean:
        t->Edit();
        break;
    case Start::EditDirty:
        t->Edit();
        t->FieldByName("Nombre")->setAsString("X");
        break;
    case Start::InsertClean:
        t->Insert();
        break;
    case Start::InsertDirty:
        t->Insert();
        t->FieldByName("Codigo")->setAsInteger(9);
        break;
    default:
        break;
    }
    return t;
}

void run(MemTable &t, Op op)
{
    switch (op) {
    case Op::Append:
        t.Append();
        break;
    case Op::Insert:
        t.Insert();
        break;
    case Op::Edit:
        t.Edit();
        break;
    case Op::Post:
        t.Post();
        break;
    case Op::Cancel:
        t.Cancel();
        break;
    case Op::Delete:
        t.Delete();
        break;
    case Op::Next:
        t.Next();
        break;
    }
}

struct Case {
    Start start;
    Op op;
    DataSetState state;
    // Leaves out a row still being inserted, so Append on the empty table expects 0.
    int recordCount;
    const char *storedNombre2; // Nombre of Codigo 2 as stored afterwards ("" = no such row)
    bool throws = false;
};

class StateMachine : public ::testing::TestWithParam<Case> { };

TEST_P(StateMachine, OperationFromState)
{
    const Case c = GetParam();
    auto t = prepare(c.start);
    SCOPED_TRACE(opName(c.op));
    if (c.throws)
        EXPECT_THROW(run(*t, c.op), DatabaseError);
    else
        EXPECT_NO_THROW(run(*t, c.op));
    EXPECT_EQ(dataSetStateName(t->State()), dataSetStateName(c.state));
    EXPECT_EQ(t->IsEditing(), c.state != DataSetState::Browse);
    EXPECT_EQ(t->RecordCount(), c.recordCount);
    if (c.start != Start::EmptyBrowse) {
        // Lookup reads the stored row and not the pending edit: Edit on an already dirty row keeps
        // state Edit and still finds álvarez, while Post finds X.
        EXPECT_EQ(t->Lookup("Codigo", 2, "Nombre").toString(), QString::fromUtf8(c.storedNombre2));
    }
}

constexpr auto B = DataSetState::Browse;
constexpr auto E = DataSetState::Edit;
constexpr auto I = DataSetState::Insert;

// All 42 pairs of six starts and seven operations. Append from InsertDirty shows the two steps
// hidden in one call: the pending row with Codigo 9 is posted, making 6 rows, and a new insert
// begins. Delete during an insert only drops the pending row, so 5 rows and álvarez remain,
// whereas Delete during an edit removes row 2 itself and leaves 4.
INSTANTIATE_TEST_SUITE_P(EveryOperation, StateMachine,
    ::testing::Values(
        // An empty data set: Edit starts an insert, Delete refuses.
        Case {Start::EmptyBrowse, Op::Append, I, 0, ""}, Case {Start::EmptyBrowse, Op::Insert, I, 0, ""},
        Case {Start::EmptyBrowse, Op::Edit, I, 0, ""}, Case {Start::EmptyBrowse, Op::Post, B, 0, ""},
        Case {Start::EmptyBrowse, Op::Cancel, B, 0, ""}, Case {Start::EmptyBrowse, Op::Delete, B, 0, "", true},
        Case {Start::EmptyBrowse, Op::Next, B, 0, ""},
        // Browsing five rows on the second.
        Case {Start::Browse, Op::Append, I, 5, "álvarez"}, Case {Start::Browse, Op::Insert, I, 5, "álvarez"},
        Case {Start::Browse, Op::Edit, E, 5, "álvarez"}, Case {Start::Browse, Op::Post, B, 5, "álvarez"},
        Case {Start::Browse, Op::Cancel, B, 5, "álvarez"}, Case {Start::Browse, Op::Delete, B, 4, ""},
        Case {Start::Browse, Op::Next, B, 5, "álvarez"},
        // Editing without changes: moving away cancels.
        Case {Start::EditClean, Op::Append, I, 5, "álvarez"}, Case {Start::EditClean, Op::Insert, I, 5, "álvarez"},
        Case {Start::EditClean, Op::Edit, E, 5, "álvarez"}, Case {Start::EditClean, Op::Post, B, 5, "álvarez"},
        Case {Start::EditClean, Op::Cancel, B, 5, "álvarez"}, Case {Start::EditClean, Op::Delete, B, 4, ""},
        Case {Start::EditClean, Op::Next, B, 5, "álvarez"},
        // Editing with a change: moving away posts it.
        Case {Start::EditDirty, Op::Append, I, 5, "X"}, Case {Start::EditDirty, Op::Insert, I, 5, "X"},
        Case {Start::EditDirty, Op::Edit, E, 5, "álvarez"}, Case {Start::EditDirty, Op::Post, B, 5, "X"},
        Case {Start::EditDirty, Op::Cancel, B, 5, "álvarez"}, Case {Start::EditDirty, Op::Delete, B, 4, ""},
        Case {Start::EditDirty, Op::Next, B, 5, "X"},
        // A new row without changes is dropped when moving away, kept by Post.
        Case {Start::InsertClean, Op::Append, I, 5, "álvarez"}, Case {Start::InsertClean, Op::Insert, I, 5, "álvarez"},
        Case {Start::InsertClean, Op::Edit, I, 5, "álvarez"}, Case {Start::InsertClean, Op::Post, B, 6, "álvarez"},
        Case {Start::InsertClean, Op::Cancel, B, 5, "álvarez"}, Case {Start::InsertClean, Op::Delete, B, 5, "álvarez"},
        Case {Start::InsertClean, Op::Next, B, 5, "álvarez"},
        // A new row with a value is posted when moving away.
        Case {Start::InsertDirty, Op::Append, I, 6, "álvarez"}, Case {Start::InsertDirty, Op::Insert, I, 6, "álvarez"},
        Case {Start::InsertDirty, Op::Edit, I, 5, "álvarez"}, Case {Start::InsertDirty, Op::Post, B, 6, "álvarez"},
        Case {Start::InsertDirty, Op::Cancel, B, 5, "álvarez"}, Case {Start::InsertDirty, Op::Delete, B, 5, "álvarez"},
        Case {Start::InsertDirty, Op::Next, B, 6, "álvarez"}));

// An exception in a Before* event cancels the operation and leaves everything as it was.
struct Refusal {
    // The event whose handler throws. It need not be named after the operation: Next on a dirty
    // row posts it first and so meets BeforePost.
    DataSetEvent event;
    Start start;
    Op op;
};

class BeforeEventRefuses : public ::testing::TestWithParam<Refusal> { };

TEST_P(BeforeEventRefuses, StateAndDataUnchanged)
{
    const Refusal r = GetParam();
    auto t = prepare(r.start);
    const DataSetState state = t->State();
    const int recNo = t->RecNo();
    const bool modified = t->Modified();
    const QString nombre = t->FieldByName("Nombre")->AsString();
    // Installed only after prepare(), so that the moves and edits made there cannot meet the
    // refusal.
    t->setEvent(r.event, [](DataSet &) { throw DatabaseError("no"); });
    EXPECT_THROW(run(*t, r.op), DatabaseError);
    EXPECT_EQ(dataSetStateName(t->State()), dataSetStateName(state));
    EXPECT_EQ(t->RecordCount(), 5);
    EXPECT_EQ(t->RecNo(), recNo);
    EXPECT_EQ(t->Modified(), modified);
    // Field and store are checked apart: from EditDirty the field must still show the unposted X,
    // while the stored row below still holds álvarez.
    EXPECT_EQ(t->FieldByName("Nombre")->AsString(), nombre);
    EXPECT_EQ(t->Lookup("Codigo", 2, "Nombre").toString(), QStringLiteral("álvarez"));
}

// OnNewRecord is raised while the new row is being set up, so its case also requires that the
// begun row is undone and the table is back in Browse on row 2.
INSTANTIATE_TEST_SUITE_P(Events, BeforeEventRefuses,
    ::testing::Values(Refusal {DataSetEvent::BeforeEdit, Start::Browse, Op::Edit},
        Refusal {DataSetEvent::BeforeInsert, Start::Browse, Op::Append},
        Refusal {DataSetEvent::BeforeInsert, Start::Browse, Op::Insert},
        Refusal {DataSetEvent::OnNewRecord, Start::Browse, Op::Append},
        Refusal {DataSetEvent::BeforePost, Start::EditDirty, Op::Post},
        Refusal {DataSetEvent::BeforePost, Start::EditDirty, Op::Next},
        Refusal {DataSetEvent::BeforeCancel, Start::EditDirty, Op::Cancel},
        Refusal {DataSetEvent::BeforeDelete, Start::Browse, Op::Delete},
        Refusal {DataSetEvent::BeforeScroll, Start::Browse, Op::Next}));

TEST(StateMachine, BeforeOpenRefusalLeavesItClosed)
{
    MemTable t;
    t.addFieldDef("A", FieldType::Integer);
    t.setEvent(DataSetEvent::BeforeOpen, [](DataSet &) { throw DatabaseError("no"); });
    EXPECT_THROW(t.Open(), DatabaseError);
    EXPECT_FALSE(t.Active());
    EXPECT_TRUE(t.Fields().isEmpty());
}

TEST(StateMachine, ClosedDataSetRefusesWork)
{
    MemTable t;
    t.addFieldDef("A", FieldType::Integer);
    EXPECT_THROW(t.Append(), DatabaseError);
    EXPECT_THROW(t.Edit(), DatabaseError);
    EXPECT_THROW(t.First(), DatabaseError);
}

TEST(StateMachine, ReadOnlyDataSetRefusesChanges)
{
    auto t = makeTable(fiveRows());
    t->setReadOnly(true);
    EXPECT_THROW(t->Edit(), DatabaseError);
    EXPECT_THROW(t->Append(), DatabaseError);
    EXPECT_THROW(t->Delete(), DatabaseError);
    EXPECT_EQ(t->State(), DataSetState::Browse);
}

TEST(StateMachine, FieldsNeedEditState)
{
    auto t = makeTable(fiveRows());
    EXPECT_THROW(t->FieldByName("Nombre")->setAsString("x"), DatabaseError);
}

TEST(StateMachine, InsertPlacesTheRowBeforeTheCurrentOneAndCancelReturnsToIt)
{
    auto t = makeTable(fiveRows());
    t->setRecNo(3);
    t->Insert();
    // The pending row takes position 3, before the old third row. Cancel gives the place back, and
    // Post leaves 9 between 2 and 3.
    EXPECT_EQ(t->RecNo(), 3);
    t->Cancel();
    EXPECT_EQ(currentCode(*t), 3);
    t->Insert();
    t->FieldByName("Codigo")->setAsInteger(9);
    t->Post();
    EXPECT_EQ(codes(*t), (QList<int> {1, 2, 9, 3, 4, 5}));
}

TEST(StateMachine, DeleteMovesToTheNextRowOrTheNewLast)
{
    auto t = makeTable(fiveRows());
    t->setRecNo(2);
    t->Delete();
    // Deleting 2 puts the cursor on the row that followed, 3; deleting the last, 5, leaves nothing
    // after it, so the cursor falls back to 4.
    EXPECT_EQ(currentCode(*t), 3);
    t->Last();
    t->Delete();
    EXPECT_EQ(currentCode(*t), 4);
}

TEST(StateMachine, EofAndBofFollowTheCursor)
{
    auto t = makeTable(fiveRows());
    EXPECT_TRUE(t->Bof());
    EXPECT_FALSE(t->Eof());
    t->Prior();
    EXPECT_EQ(t->RecNo(), 1);
    t->Last();
    EXPECT_TRUE(t->Eof());
    t->Next();
    EXPECT_EQ(t->RecNo(), 5);
    // MoveBy returns the rows really moved: from 5 only four steps back are possible, so -10 gives
    // -4 and sets Bof. Two steps on from row 1 reach 3, where neither flag holds.
    EXPECT_EQ(t->MoveBy(-10), -4);
    EXPECT_TRUE(t->Bof());
    EXPECT_EQ(t->MoveBy(2), 2);
    EXPECT_EQ(t->RecNo(), 3);
    EXPECT_FALSE(t->Bof());
    EXPECT_FALSE(t->Eof());
}

TEST(StateMachine, RequiredFieldIsCheckedOnPost)
{
    MemTable t;
    auto *code = addField<IntegerField>(t, "Codigo");
    code->setRequired(true);
    code->setDisplayLabel("Código");
    t.Open();
    t.Append();
    try {
        t.Post();
        FAIL() << "expected a refusal";
    } catch (const DatabaseError &e) {
        // The message names the field by its display label, Código with its accent, and not by the
        // field name.
        EXPECT_EQ(e.message(), QStringLiteral("El campo 'Código' debe tener un valor"));
    }
    EXPECT_EQ(t.State(), DataSetState::Insert);
}

// ---- events --------------------------------------------------------------

class RecordingTable : public MemTable {
public:
    QStringList log;

protected:
    // Called after the handler set with setEvent, which is why the expected logs show prop before
    // slot for each event. The number is the enum value, so reordering DataSetEvent changes the
    // expected lists.
    void eventFired(DataSetEvent e) override
    {
        log << QStringLiteral("slot%1").arg(int(e));
        MemTable::eventFired(e);
    }
    // Fills the first column of a new row before OnNewRecord, so the table must have at least one
    // field.
    void initRecord(QList<QVariant> &values) override { values[0] = 100; }
};

TEST(DataSetEvents, OrderOfEventsAndThePropertyBeforeTheSlot)
{
    RecordingTable t;
    t.addFieldDef("Codigo", FieldType::Integer);
    t.addFieldDef("Nombre", FieldType::String, 10);
    for (int e = 0; e < DataSetEventCount; ++e)
        t.setEvent(DataSetEvent(e), [&t, e](DataSet &) { t.log << QStringLiteral("prop%1").arg(e); });
    QVariant seenInNewRecord;
    // Replaces the handler the loop set for this event, so it has to log its own number, 11.
    t.setEvent(DataSetEvent::OnNewRecord, [&](DataSet &ds) {
        t.log << QStringLiteral("prop11");
        seenInNewRecord = ds.FieldByName("Codigo")->Value();
        ds.FieldByName("Nombre")->setAsString("nuevo");
    });

    t.Open();
    EXPECT_EQ(t.log, QStringList({"prop14", "slot14", "prop15", "slot15"}));
    t.log.clear();
    t.Append();
    // The engine's own defaults are set before OnNewRecord; its changes do not count as modifications.
    EXPECT_EQ(seenInNewRecord.toInt(), 100);
    EXPECT_FALSE(t.Modified());
    EXPECT_EQ(t.log,
        QStringList({"prop2", "slot2", "prop12", "slot12", "prop11", "slot11", "prop3", "slot3", "prop13", "slot13"}));
    t.log.clear();
    t.FieldByName("Codigo")->setAsInteger(1);
    t.Post();
    // 12 and 13 are absent here and for the cancelled Edit, but Append and Delete log them.
    EXPECT_EQ(t.log, QStringList({"prop6", "slot6", "prop7", "slot7"}));
    t.log.clear();
    t.Edit();
    t.Cancel();
    EXPECT_EQ(t.log, QStringList({"prop0", "slot0", "prop1", "slot1", "prop8", "slot8", "prop9", "slot9"}));
    t.log.clear();
    t.Delete();
    EXPECT_EQ(t.log, QStringList({"prop4", "slot4", "prop12", "slot12", "prop5", "slot5", "prop13", "slot13"}));
}

TEST(DataSetEvents, CalculatedFieldsPerRowAndAfterEdits)
{
    MemTable t;
    auto *codigo = addField<IntegerField>(t, "Codigo");
    auto *doble = addField<IntegerField>(t, "Doble");
    doble->setKind(FieldKind::Calculated);
    int calls = 0;
    t.setEvent(DataSetEvent::OnCalcFields, [&](DataSet &ds) {
        ++calls;
        // Only in this state may the calculated field be written; during the Edit below the same
        // write raises.
        EXPECT_EQ(ds.State(), DataSetState::CalcFields);
        if (!codigo->IsNull())
            doble->setAsInteger(codigo->AsInteger() * 2);
    });
    t.Open();
    for (int i = 1; i <= 3; ++i) {
        t.Append();
        codigo->setAsInteger(i);
        // Read before Post: setting Codigo recalculates Doble at once, also in the Edit below,
        // where 10 gives 20 and Cancel brings 4 back.
        EXPECT_EQ(doble->AsInteger(), i * 2);
        t.Post();
    }
    t.First();
    EXPECT_EQ(doble->AsInteger(), 2);
    t.Next();
    EXPECT_EQ(doble->AsInteger(), 4);
    t.Edit();
    codigo->setAsInteger(10);
    EXPECT_EQ(doble->AsInteger(), 20);
    EXPECT_THROW(doble->setAsInteger(1), DatabaseError);
    t.Cancel();
    EXPECT_EQ(doble->AsInteger(), 4);
    // Without this the state check inside the handler could pass by never running.
    EXPECT_GT(calls, 0);
}

TEST(DataSetEvents, LookupFieldReadsTheOtherDataSet)
{
    auto nombres = makeTable(fiveRows());
    MemTable lines;
    auto *code = addField<IntegerField>(lines, "Cliente");
    auto *name = addField<StringField>(lines, "NombreCliente");
    // Cliente in this table is matched with Codigo in nombres, and the field shows the Nombre
    // found there: 3 gives Zapata, both before and after Post.
    name->setKind(FieldKind::Lookup);
    name->setLookupDataSet(nombres.get());
    name->setKeyFields("Cliente");
    name->setLookupKeyFields("Codigo");
    name->setLookupResultField("Nombre");
    lines.Open();
    lines.Append();
    code->setAsInteger(3);
    EXPECT_EQ(name->AsString(), "Zapata");
    lines.Post();
    EXPECT_EQ(name->AsString(), "Zapata");
    EXPECT_EQ(nombres->RecNo(), 1); // the lookup does not move the other data set
}

TEST(DataSetEvents, LookupFieldLetsGoOfADestroyedDataSet)
{
    auto nombres = makeTable(fiveRows());
    MemTable lines;
    auto *code = addField<IntegerField>(lines, "Cliente");
    auto *name = addField<StringField>(lines, "NombreCliente");
    name->setKind(FieldKind::Lookup);
    name->setLookupDataSet(nombres.get());
    name->setKeyFields("Cliente");
    name->setLookupKeyFields("Codigo");
    name->setLookupResultField("Nombre");
    lines.Open();
    lines.Append();
    code->setAsInteger(3);
    EXPECT_EQ(name->AsString(), "Zapata");
    lines.Post();
    nombres.reset();
    // The field drops its pointer when the data set is destroyed, so nothing later follows it.
    EXPECT_EQ(name->LookupDataSet(), nullptr);
    // The row is shown again without reading the freed data set.
    lines.Edit();
    code->setAsInteger(2);
    // Codigo 2 would give álvarez from a live data set; without one the lookup shows an empty text
    // and does not raise.
    EXPECT_EQ(name->AsString(), "");
    lines.Cancel();
}

} // namespace
