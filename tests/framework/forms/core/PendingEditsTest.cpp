/*
 * Checks what happens to unsaved edits when a window with several registered data sets saves,
 * cancels or closes. The functions take a list with the master first and its details after it, and
 * decide from the state of each data set and whether its values changed. The fixture provides
 * three such tables with one posted row apiece. AskSavePending handles a single data set and puts
 * the question to the user through a message box, which the tests answer by script.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPendingEdits.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "platform/dataset/core/MemTable.h"

using namespace talvo;
using dataset::DataSet;
using dataset::DataSetState;

namespace {

// Three registered tables of one row each: a master and two details.
class PendingEditsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Post leaves the table in browse state with the value "antes", which the tests later use
        // to recognise a cancelled change.
        for (auto &t : m_tables) {
            t = std::make_unique<dataset::MemTable>();
            t->addFieldDef(QStringLiteral("Nombre"), dataset::FieldType::String, 20);
            t->CreateTable();
            t->Append();
            t->FieldByName(QStringLiteral("Nombre"))->setValue(QStringLiteral("antes"));
            t->Post();
            sets << t.get();
        }
    }
    dataset::MemTable &table(int i) { return *m_tables[i]; }
    // Leaves the row in edit state with the change unposted.
    void change(int i, const QString &value)
    {
        table(i).Edit();
        table(i).FieldByName(QStringLiteral("Nombre"))->setValue(value);
    }
    QString value(int i) { return table(i).FieldByName(QStringLiteral("Nombre"))->AsString(); }

    // Holds plain pointers in registration order, and m_tables owns the tables.
    QList<DataSet *> sets;

private:
    std::unique_ptr<dataset::MemTable> m_tables[3];
};

} // namespace

// The flag says that the master belongs to the caller. It then drops the first entry, unless that
// is the only one, since the list would otherwise be empty.
TEST_F(PendingEditsTest, ASharedMasterIsLeftOutOnlyWhenOthersAreRegistered)
{
    EXPECT_EQ(OwnEditedDataSets(sets, false), sets);
    EXPECT_EQ(OwnEditedDataSets(sets, true), sets.mid(1));
    EXPECT_EQ(OwnEditedDataSets(sets.mid(0, 1), true), sets.mid(0, 1));

    change(0, QStringLiteral("del llamador"));
    EXPECT_TRUE(HasPendingEdit(OwnEditedDataSets(sets, false)));
    // The edit on the shared master is invisible to the window, so it neither counts as pending
    // nor gets cancelled below.
    EXPECT_FALSE(HasPendingEdit(OwnEditedDataSets(sets, true)));
    CancelEdits(OwnEditedDataSets(sets, true));
    EXPECT_EQ(table(0).State(), DataSetState::Edit) << "the caller's edit is not the window's to cancel";
}

TEST_F(PendingEditsTest, OnlyModifiedEditsCountAsChanges)
{
    // Edit state with no value changed: the edit is pending but holds nothing to save.
    table(1).Edit();
    EXPECT_TRUE(HasPendingEdit(sets));
    EXPECT_FALSE(HasModifiedPendingEdit(sets));
    EXPECT_FALSE(FirstPendingEditModified(sets));
    // Table 2 now has a real change, but table 1 stands before it in edit state and is untouched,
    // so a check of the first edit alone still answers false.
    change(2, QStringLiteral("nuevo"));
    EXPECT_TRUE(HasModifiedPendingEdit(sets));
    // The close query looks at the first data set in edit state only.
    EXPECT_FALSE(FirstPendingEditModified(sets));
    EXPECT_TRUE(FirstPendingEditModified(sets.mid(2)));

    table(0).Close();
    table(0).Open();
    EXPECT_FALSE(HasPendingEdit(sets.mid(0, 1)));
    // Null entries are tolerated and count as not being edited.
    EXPECT_FALSE(HasPendingEdit({nullptr}));
    EXPECT_FALSE(IsInEditState(nullptr));
}

TEST_F(PendingEditsTest, PostingKeepsChangesAndDropsUntouchedEdits)
{
    change(0, QStringLiteral("cabecera"));
    // Opened but not changed, so PostEdits should cancel it instead of posting.
    table(1).Edit();
    change(2, QStringLiteral("línea"));
    QStringList order;
    // The handlers write to one shared list, which shows the order across tables and not just the
    // final states. Details are finished before their master.
    for (int i = 0; i < 3; ++i) {
        table(i).setEvent(
            dataset::DataSetEvent::AfterPost, [&order, i](DataSet &) { order << QStringLiteral("post %1").arg(i); });
        table(i).setEvent(dataset::DataSetEvent::AfterCancel,
            [&order, i](DataSet &) { order << QStringLiteral("cancel %1").arg(i); });
    }
    PostEdits(sets);
    EXPECT_EQ(order, (QStringList {QStringLiteral("post 2"), QStringLiteral("cancel 1"), QStringLiteral("post 0")}))
        << "from the last to the first";
    EXPECT_EQ(value(0), QStringLiteral("cabecera"));
    EXPECT_EQ(value(2), QStringLiteral("línea"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(table(i).State(), DataSetState::Browse) << i;

    change(1, QStringLiteral("otro"));
    change(2, QStringLiteral("otra"));
    // Emptied so that just the cancels are compared. Table 0 is already in browse state and adds
    // no entry.
    order.clear();
    CancelEdits(sets);
    EXPECT_EQ(order, (QStringList {QStringLiteral("cancel 2"), QStringLiteral("cancel 1")}));
    EXPECT_EQ(value(1), QStringLiteral("antes"));
}

// Yes posts and No cancels, and both return true so that the caller can go on. Cancel returns
// false and leaves the edit open with its new value.
TEST_F(PendingEditsTest, AskSavePendingPostsCancelsOrStopsAsAnswered)
{
    const QString question = QStringLiteral("¿Desea guardar los cambios pendientes?");
    struct Case {
        int answer;
        bool result;
        DataSetState state;
        QString value;
    } cases[] = {
        {mrYes, true, DataSetState::Browse, QStringLiteral("nuevo")},
        {mrNo, true, DataSetState::Browse, QStringLiteral("antes")},
        {mrCancel, false, DataSetState::Edit, QStringLiteral("nuevo")},
    };
    for (const Case &c : cases) {
        // A new script for each case keeps the message count at one.
        TfwScriptedMessages boxes;
        change(0, QStringLiteral("nuevo"));
        boxes.answer(TfwScriptedMessages::result(c.answer));
        EXPECT_EQ(AskSavePending(&table(0), QStringLiteral("Revisión de Tarifas"), WindowAsk()), c.result) << c.answer;
        ASSERT_EQ(boxes.messages.size(), 1);
        EXPECT_EQ(boxes.messages[0].text, question);
        EXPECT_EQ(boxes.messages[0].caption, QStringLiteral("Revisión de Tarifas"));
        EXPECT_EQ(boxes.messages[0].type, mtConfirmation);
        EXPECT_EQ(boxes.messages[0].buttons, MsgButtons({mbYes, mbNo, mbCancel}));
        EXPECT_EQ(table(0).State(), c.state) << c.answer;
        EXPECT_EQ(value(0), c.value) << c.answer;
        // After the Cancel answer the row is still being edited, so the edit is dropped before the
        // row is reset.
        if (table(0).State() != DataSetState::Browse)
            table(0).Cancel();
        // The Yes case has stored "nuevo", and the next case needs "antes" again to tell a cancel
        // from a post.
        table(0).Edit();
        table(0).FieldByName(QStringLiteral("Nombre"))->setValue(QStringLiteral("antes"));
        table(0).Post();
    }
}

TEST_F(PendingEditsTest, AskSavePendingAsksNothingWithoutAnEditAndAlsoAsksForAnInsert)
{
    TfwScriptedMessages boxes;
    // With nothing to save, or no data set at all, the caller may go on and no box appears.
    EXPECT_TRUE(AskSavePending(&table(0), QString(), WindowAsk()));
    EXPECT_TRUE(AskSavePending(nullptr, QString(), WindowAsk()));
    EXPECT_TRUE(boxes.messages.isEmpty());

    table(1).Append();
    table(1).FieldByName(QStringLiteral("Nombre"))->setValue(QStringLiteral("alta"));
    boxes.answer(TfwScriptedMessages::result(mrYes));
    EXPECT_TRUE(AskSavePending(&table(1), QString(), WindowAsk()));
    EXPECT_EQ(boxes.messages.size(), 1);
    // The row from the fixture plus the inserted one, which shows that Yes posted it.
    EXPECT_EQ(table(1).RecordCount(), 2);
}
