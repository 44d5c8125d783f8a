/*
 * Checks what a data set tells the objects that watch it, through a data link, a data source's
 * signals and a Qt item model. A change travels from the table to its source and from there to the
 * link or model, and the tests compare the notifications with the operations that caused them. The
 * other direction is covered too: a link hands over pending input during a post, and a cell edited
 * in the model moves the table to that record and edits it. The tests share one fixture with five
 * rows, and its log is emptied once everything is connected.
 */
#include <gtest/gtest.h>

#include "platform/dataset/core/DataSetModel.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/DatabaseError.h"
#include "tests/platform/dataset/TestTable.h"

using namespace talvo::dataset;
using namespace talvo::dataset::test;

namespace {

// Counts a signal's emissions.
struct Counter {
    int n = 0;
    int count() const { return n; }
};

// Writes one word per notification, with its argument, so a test can compare both the content and
// the order of what arrived.
class RecordingLink : public DataLink {
public:
    QStringList log;

protected:
    void ActiveChanged() override { log << QStringLiteral("active:%1").arg(Active()); }
    void DataSetChanged() override { log << QStringLiteral("changed"); }
    void DataSetScrolled(int d) override { log << QStringLiteral("scrolled:%1").arg(d); }
    // A null field means that the record as a whole changed, logged as "-".
    void RecordChanged(Field *f) override { log << QStringLiteral("record:%1").arg(f ? f->FieldName() : "-"); }
    void LayoutChanged() override { log << QStringLiteral("layout"); }
    void EditingChanged() override { log << QStringLiteral("editing:%1").arg(Editing()); }
    // Plays the part of a control holding typed text not yet stored: when asked, it writes that
    // text into the row about to be posted.
    void UpdateData() override
    {
        log << QStringLiteral("update");
        if (pending.isValid())
            dataSet()->FieldByName("Nombre")->setValue(pending);
    }

public:
    // Left invalid, UpdateData is logged but writes nothing.
    QVariant pending;
};

// Members are destroyed in reverse order, so the link goes first, then the source, then the table
// they watch. Keep this order when adding members.
struct Fixture : ::testing::Test {
    std::unique_ptr<MemTable> t = makeTable(fiveRows());
    DataSource source;
    RecordingLink link;
    void SetUp() override
    {
        source.setDataSet(t.get());
        link.setDataSource(&source);
        // Connecting may itself notify; clearing the log lets each test start from an empty one.
        link.log.clear();
    }
};

using DataLinks = Fixture;

TEST_F(DataLinks, Notifications)
{
    t->Next();
    t->Edit();
    t->FieldByName("Nombre")->setAsString("X");
    link.pending = QStringLiteral("tecleado");
    t->Post();
    // Read in order: Next scrolls by 1; Edit gives the state change and a whole-record change; the
    // assignment gives "record:Nombre"; Post gives the last three. The write made inside
    // UpdateData adds no record entry of its own, yet it replaces "X" in the posted row.
    EXPECT_EQ(link.log,
        QStringList({"scrolled:1", "editing:1", "record:-", "record:Nombre", "update", "editing:0", "changed"}));
    EXPECT_EQ(t->FieldByName("Nombre")->AsString(), "tecleado"); // UpdateData ran before the post
    link.log.clear();
    t->Close();
    EXPECT_EQ(link.log, QStringList({"active:0"}));
    link.log.clear();
    t->Open();
    EXPECT_EQ(link.log, QStringList({"active:1"}));
}

TEST_F(DataLinks, DisabledControlsHearOneChangeAtTheEnd)
{
    // The calls nest, so two disables need two enables; after the first EnableControls the link
    // must still have heard nothing.
    t->DisableControls();
    t->DisableControls();
    t->Next();
    t->Edit();
    t->FieldByName("Nombre")->setAsString("X");
    t->Post();
    t->EnableControls();
    EXPECT_TRUE(link.log.isEmpty());
    EXPECT_TRUE(t->ControlsDisabled());
    t->EnableControls();
    // Scroll, edit, assignment and post are merged into a single "changed".
    EXPECT_EQ(link.log, QStringList({"changed"}));
    link.log.clear();
    t->DisableControls();
    t->Close();
    t->Open();
    t->EnableControls();
    // Closing and reopening while disabled may have replaced the fields, so the link hears
    // "layout" and not an "active:0" and "active:1" pair.
    EXPECT_EQ(link.log, QStringList({"layout"}));
}

TEST_F(DataLinks, SeveralRecordsThroughTheLinkWithoutMovingTheDataSet)
{
    // The link keeps a window of three rows. RecNo counts from 1 and window positions from 0, so
    // record 2 is at position 1 and the window covers positions 0 to 2.
    link.setBufferCount(3);
    t->setRecNo(2);
    int scrolls = 0;
    t->setEvent(DataSetEvent::AfterScroll, [&scrolls](DataSet &) { ++scrolls; });
    EXPECT_EQ(link.RecordCount(), 3);
    EXPECT_EQ(link.firstRecordPosition(), 0);
    QStringList names;
    // Choosing another active record makes the table's fields read that row. The original index is
    // kept and put back after the loop; without that, the fields would go on showing the last row
    // visited.
    const int active = link.ActiveRecord();
    for (int i = 0; i < link.RecordCount(); ++i) {
        link.setActiveRecord(i);
        names << t->FieldByName("Nombre")->AsString();
    }
    link.setActiveRecord(active);
    EXPECT_EQ(names, QStringList({"Pérez", "álvarez", "Zapata"}));
    EXPECT_EQ(t->RecNo(), 2);
    EXPECT_EQ(currentCode(*t), 2);
    EXPECT_EQ(scrolls, 0);
    // Moving past the window scrolls it by the distance moved.
    link.log.clear();
    // Record 4 is position 3, one past the window 0 to 2, so the window starts at 1. Last goes to
    // position 4 and the start moves to 2, leaving the current record at index 2 of the window.
    t->setRecNo(4);
    EXPECT_EQ(link.firstRecordPosition(), 1);
    t->Last();
    EXPECT_EQ(link.firstRecordPosition(), 2);
    EXPECT_EQ(link.currentRecordIndex(), 2);
    // Position 3 still lies within the window 2 to 4. The link is told of the move, but with a
    // distance of 0.
    t->MoveBy(-1);
    EXPECT_EQ(link.log.last(), "scrolled:0");
}

TEST_F(DataLinks, SourceReportsDataAndStateChanges)
{
    Counter data, state, update;
    QList<Field *> fields;
    QObject::connect(&source, &DataSource::dataChange, [&](Field *f) {
        ++data.n;
        fields << f;
    });
    QObject::connect(&source, &DataSource::stateChange, [&] { ++state.n; });
    QObject::connect(&source, &DataSource::updateData, [&] { ++update.n; });
    t->Edit();
    t->FieldByName("Codigo")->setAsInteger(8);
    t->Post();
    // One change on entering edit and one on returning to browse.
    EXPECT_EQ(state.count(), 2);
    EXPECT_EQ(update.count(), 1);
    // A lower bound, since what matters is that both kinds arrive: one naming the field assigned
    // and one with a null field for the whole record.
    ASSERT_GE(data.count(), 2);
    EXPECT_TRUE(fields.contains(t->FieldByName("Codigo")));
    EXPECT_TRUE(fields.contains(nullptr));
}

TEST_F(DataLinks, AutoEditThroughTheLink)
{
    // Edit through the link reports whether editing is possible. With automatic editing switched
    // off it answers false and leaves the table browsing.
    EXPECT_TRUE(link.Edit());
    EXPECT_EQ(t->State(), DataSetState::Edit);
    t->Cancel();
    source.setAutoEdit(false);
    EXPECT_FALSE(link.Edit());
    EXPECT_EQ(t->State(), DataSetState::Browse);
}

TEST_F(DataLinks, DestroyedDataSetEmptiesTheSource)
{
    Counter gone;
    QObject::connect(&source, &DataSource::dataSetDestroyed, [&] { ++gone.n; });
    // The table goes before its source and link. The source must drop its pointer, signal once and
    // deactivate the link, or both would be left holding a destroyed object.
    t.reset();
    EXPECT_EQ(source.dataSet(), nullptr);
    EXPECT_FALSE(link.Active());
    EXPECT_EQ(gone.count(), 1);
    EXPECT_TRUE(link.log.contains("active:0"));
}

TEST_F(DataLinks, DisabledSourceDeactivatesItsLinks)
{
    // The table itself stays open; the link's activity depends on the source being enabled as
    // well.
    source.setEnabled(false);
    EXPECT_FALSE(link.Active());
    source.setEnabled(true);
    EXPECT_TRUE(link.Active());
}

// ---- Qt model adapter ------------------------------------------------------

using ModelAdapter = Fixture;

TEST_F(ModelAdapter, ShowsRowsAndVisibleFields)
{
    // Hidden fields take no model column, so the four fields give three columns and the amount
    // sits at index 2.
    t->FieldByName("Fecha")->setVisible(false);
    t->FieldByName("Nombre")->setDisplayLabel("Nombre y apellidos");
    DataSetModel model;
    model.setDataSource(&source);
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Nombre y apellidos");
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), "Zapata");
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), "10,5");
    EXPECT_EQ(
        model.data(model.index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_EQ(t->RecNo(), 1); // reading rows never moves the data set
}

TEST_F(ModelAdapter, FollowsInsertsDeletesAndSorting)
{
    DataSetModel model;
    model.setDataSource(&source);
    Counter resets;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets.n; });
    // The appended row counts before it is posted, giving 6, and cancelling takes it away again.
    t->Append();
    EXPECT_EQ(model.rowCount(), 6);
    t->Cancel();
    EXPECT_EQ(model.rowCount(), 5);
    t->First();
    t->Delete();
    EXPECT_EQ(model.rowCount(), 4);
    // With codes 1 to 5 and the first row deleted, descending order puts 5 on top.
    t->setSort("Codigo DESC");
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "5");
    EXPECT_GE(resets.count(), 3);
    t->Close();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(ModelAdapter, EditingACellEditsItsRecord)
{
    DataSetModel model;
    model.setDataSource(&source);
    Counter changed, current;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changed.n; });
    QObject::connect(&model, &DataSetModel::currentRowChanged, [&] { ++current.n; });
    EXPECT_TRUE(model.flags(model.index(3, 1)) & Qt::ItemIsEditable);
    // Writing to row 3 first makes it the table's current record, the one with code 4, and then
    // edits it. That move is the single currentRowChanged counted below.
    EXPECT_TRUE(model.setData(model.index(3, 1), "Nuevo"));
    EXPECT_EQ(t->State(), DataSetState::Edit);
    EXPECT_EQ(currentCode(*t), 4);
    EXPECT_EQ(model.data(model.index(3, 1)).toString(), "Nuevo");
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(current.count(), 1);
    // Moving on posts the record.
    t->First();
    EXPECT_EQ(t->Lookup("Codigo", 4, "Nombre").toString(), "Nuevo");
    QString refused;
    QObject::connect(&model, &DataSetModel::editRefused, [&](const QString &m) { refused = m; });
    // Refused text reaches the user through the signal, with the field's own message, while
    // setData answers false. The table stays in edit state, so the edit is cancelled before the
    // read-only check.
    EXPECT_FALSE(model.setData(model.index(0, 0), "abc"));
    EXPECT_EQ(refused, "'abc' no es un número entero válido");
    EXPECT_EQ(t->State(), DataSetState::Edit);
    t->Cancel();
    model.setReadOnly(true);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 1), "x"));
}

} // namespace
