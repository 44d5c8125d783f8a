// A document's state change as a process unit: its checks answer notes
// before anything is written (the protected period first), warnings and
// questions go to the document's resolver, the change commits on its own
// connection, a refusal found while it runs comes back as a note, and the
// document's pending edits are saved first; a change that finds nothing left
// to change is undone with a warning. A change may instead run on the
// document's own connection, through its components, or hand its work to a
// process of its own, with or without the period check (the base's process
// change raising only what stopped it before the process).
#include "framework/forms/core/fwDocumentStateChange.h"

#include <gtest/gtest.h>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "platform/sql/SqlSession.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/QueryRows.h"
#include "tests/support/data/FixtureDocuments.h"

using namespace talvo;

namespace {

const QString kAlreadyClosed = QStringLiteral("La orden ya está cerrada.");
const QString kNoHours = QStringLiteral("La orden no tiene horas.");
const QString kGone = QStringLiteral("La orden ya no existe.");

// Closes a work order (Estado 0 to 1), a step of the counter of series 0
// first: refused when it is closed, a warning when it has no hours;
// withdrawn when another session deleted it.
class TFxCloseWorkOrder : public TfwDocumentStateChange {
public:
    // The base sees the order as a document and offers it through Document() and Key(). The typed
    // reference kept here is what gives Check the header and the hours.
    TFxCloseWorkOrder(QObject *owner, TFxWorkOrder &order)
        : TfwDocumentStateChange(owner, order)
        , m_order(order)
    {
    }

protected:
    // Reads the document's own datasets, not the database. What another session did after the
    // document was opened is not seen here; the conditional update in Change has to find it.
    TfwRuleNotes Check() override
    {
        TfwRuleNotes notes;
        // A closed order without hours gets the refusal alone, since the hours are looked at only
        // when the first test fails.
        if (m_order.header->DataSet()->FieldByName(QStringLiteral("Estado"))->AsInteger() == 1)
            notes.Refuse(kAlreadyClosed);
        else if (m_order.hours->DataSet()->IsEmpty())
            notes.Warn(kNoHours);
        return notes;
    }
    // There are three ways out. A row updated is success, an order that is gone is withdrawn with
    // a warning, and an order still there but no longer in state 0 raises EStop, which Run answers
    // as a refusal.
    void Change() override
    {
        sql::SqlSession &db = ProcessConnection->ADOConnection();
        const sql::SqlParams key {
            {QStringLiteral("Empresa"), Document().Context().Company}, {QStringLiteral("Numero"), Key().value(0)}};
        // The counter moves before it is known whether the order can be closed. The other two ways
        // out therefore have a write to undo, and reading n afterwards shows whether it was
        // undone.
        db.execute(QStringLiteral("UPDATE fx_ot_contador SET n = n + 1 WHERE Empresa = :Empresa AND Serie = 0"),
            {{QStringLiteral("Empresa"), Document().Context().Company}});
        // The condition on Estado makes the update its own check. If another session closed the
        // order in between, no row matches and the order is not closed twice.
        const int changed
            = db.execute(QStringLiteral("UPDATE fx_ot SET Estado = 1 WHERE Empresa = :Empresa AND Numero = :Numero"
                                        " AND Estado = 0"),
                key);
        if (changed > 0)
            return;
        // Zero rows changed has two causes, and the count tells them apart: 0 means the order was
        // deleted, 1 that it is there but already closed. Withdraw has to leave the method, or the
        // EStop below would turn the warning into a refusal.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM fx_ot WHERE Empresa = :Empresa AND Numero = :Numero"), key)
                .toInt()
            == 0)
            Withdraw(kGone);
        throw EStop(kAlreadyClosed);
    }

private:
    TFxWorkOrder &m_order;
};

// Renames the order's customer through the document's own header, on the
// document's connection.
class TFxRenameOnDocument : public TfwDocumentStateChange {
public:
    TFxRenameOnDocument(TFxWorkOrder &order, const QString &name)
        : TfwDocumentStateChange(nullptr, order)
        , m_order(order)
        , m_name(name)
    {
        // Chosen in the constructor, so it is settled before Run starts the change.
        UseDocumentConnection();
    }

protected:
    void Change() override
    {
        // The edit goes through the dataset the document itself shows, so no separate update
        // statement is needed and the header holds the new name once posted. An error from Post
        // leaves this method and becomes the refusal.
        dataset::DataSet *header = m_order.header->DataSet();
        header->Edit();
        header->FieldByName(QStringLiteral("Cliente"))->setValue(m_name);
        header->Post();
    }

private:
    TFxWorkOrder &m_order;
    QString m_name;
};

// Closes the order by a process of its own (its connection, its
// transaction), which records an error for order 8; the period does not
// hold what it writes.
class TFxCloseRun : public TfwProcessUnit {
public:
    explicit TFxCloseRun(QObject *owner)
        : TfwProcessUnit(owner)
    {
        // The process writes on this connection of its own and not on the document's, so its
        // outcome does not depend on what the document has open.
        ProcessConnection = new TfwConnection(this);
        ShowIncidencesAtEnd = false;
    }
    // To be set before the process runs. The default 0 is neither of the orders that resetOrders
    // inserts.
    int Number = 0;

protected:
    void ProcessItem() override
    {
        // The error is only recorded: nothing is thrown and nothing is written. The incidence
        // alone has to make the run count as not committed, and its text is what the change later
        // gives as its refusal.
        if (Number == 8) {
            Incidences()->Add(kNoHours, ikError);
            return;
        }
        ProcessConnection->ADOConnection().execute(
            QStringLiteral("UPDATE fx_ot SET Estado = 1 WHERE Empresa = 2 AND Numero = :Numero"),
            {{QStringLiteral("Numero"), Number}});
    }
};

// Connects a document change with a separate process. Work answers the process that does the
// writing, so Change has nothing to do and is empty.
class TFxCloseByRun : public TfwDocumentStateChange {
public:
    explicit TFxCloseByRun(TFxWorkOrder &order)
        : TfwDocumentStateChange(nullptr, order)
        , m_run(new TFxCloseRun(this))
    {
        // Lets order 7, dated 2024-03-10, be closed although the period is closed up to
        // 2024-03-31.
        ChecksPeriod = false;
    }

protected:
    void Change() override { }
    TfwProcessUnit &Work() override
    {
        // The number is taken from the key when the process is asked for, not in the constructor,
        // so it belongs to the order the document has open at that time.
        m_run->Number = Key().value(0).toInt();
        return *m_run;
    }

private:
    TFxCloseRun *m_run;
};

class DocumentStateChangeTest : public test::DataConnectionTest<DocumentStateChangeTest> {
protected:
    // The database and its tables are made once for the suite; the rows are put back before each
    // test by SetUp.
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("fwdocumentstatechange"));
        test::createWorkOrders(*s_db);
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        resetOrders();
    }
    // Also called inside the loops, so that a case does not see what the one before it wrote. The
    // clearing has to take the closed period away too: the first case of the first test inserts
    // one, and the second expects to commit. Estado is not given, and the tests count on it
    // starting at 0.
    static void resetOrders()
    {
        test::clearWorkOrders(*s_db);
        // 7 has hours, 8 none.
        s_db->exec(QStringLiteral(
            "INSERT INTO fx_ot (Empresa, Numero, Serie, Fecha, Cliente) VALUES (2, 7, 0, '2024-03-10', 'C7'),"
            " (2, 8, 0, '2024-03-10', 'C8');"
            "INSERT INTO fx_ot_materiales VALUES (2, 7, 1, 'a', 1), (2, 8, 1, 'b', 1);"
            "INSERT INTO fx_ot_horas VALUES (2, 7, 1, 'x', 1)"));
    }
    // Company 2 in the context matches the inserted rows. A loop passes an owner of its own so
    // that the document is destroyed with each case; otherwise it lives as long as the fixture's
    // owner.
    TFxWorkOrder *document(QObject *owner = nullptr)
    {
        return new TFxWorkOrder(owner ? owner : m_owner.get(), *m_conn, TfwContext {2, 0, 1}, {});
    }
    // Reads through the test database and not through the document's datasets, so the answer is
    // what is stored and not what the document shows.
    static QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    // Gives state and customer in one text, as "0|C7" for a fresh order 7 and "1|C7" once closed.
    // An order that does not exist gives an empty text.
    static QString state(int number)
    {
        return rows(QStringLiteral("SELECT Estado, Cliente FROM fx_ot WHERE Empresa = 2 AND Numero = %1").arg(number))
            .value(0);
    }
};

TEST_F(DocumentStateChangeTest, TheChangeRunsOnlyWhenItsNotesLetIt)
{
    struct Case {
        const char *name;
        int number;
        const char *before; // run on the database after the document is read
        bool answer;
        bool committed;
        QString refusal;
        int asked;
    };
    // In the first case the order's date, 2024-03-10, lies within the period closed to 2024-03-31,
    // and asked stays 0 because a refusal puts no question. In the last, the document still holds
    // Estado 0, so Check passes; the update then matches no row, the count gives 1 and the EStop
    // text becomes the refusal.
    const Case cases[] = {
        {"the closed period refuses before the change's own rules", 7,
            "INSERT INTO fx_ot_cierre VALUES (2, '2024-03-31')", true, false, TFxWorkOrder::ClosedText, 0},
        {"an order with nothing to say closes", 7, "", false, true, QString(), 0},
        {"a warning answered no stops silently", 8, "", false, false, QString(), 1},
        {"a warning answered yes goes on", 8, "", true, true, QString(), 1},
        {"closed by another session after the checks: refused by the run", 7,
            "UPDATE fx_ot SET Estado = 1 WHERE Numero = 7", true, false, kAlreadyClosed, 0},
    };
    for (const Case &c : cases) {
        resetOrders();
        // Declared before the change, so the change is destroyed first and its reference to the
        // order stays valid until then.
        QObject owner;
        TFxWorkOrder *order = document(&owner);
        int asked = 0;
        // Counting the calls tells a stop by the user's answer from a stop by a rule: both leave
        // Run false, but only the first goes through here.
        order->Resolver = [&asked, answer = c.answer](const TfwRuleNotes &) {
            ++asked;
            return answer;
        };
        order->OpenDocument({c.number});
        // An empty text has its terminator as first character, which means there is nothing to
        // run.
        if (*c.before)
            s_db->exec(QString::fromUtf8(c.before));
        // Taken after the case's own statement, because the last case changes the row itself:
        // there "1|C7" is the state that must stay as it is.
        const QString stateBefore = state(c.number);
        TFxCloseWorkOrder change(nullptr, *order);
        EXPECT_EQ(change.Run(), c.committed) << c.name;
        // A warning answered no leaves this text empty, so false from Run does not by itself mean
        // that there is a refusal to show.
        EXPECT_EQ(change.LastNotes().RefusalText(), c.refusal) << c.name;
        EXPECT_EQ(asked, c.asked) << c.name;
        EXPECT_EQ(state(c.number), c.committed ? QStringLiteral("1|C%1").arg(c.number) : stateBefore) << c.name;
        if (c.committed) {
            EXPECT_EQ(order->header->DataSet()->FieldByName(QStringLiteral("Estado"))->AsInteger(), 1)
                << c.name << ": the document shows its header as stored";
        }
    }
}

TEST_F(DocumentStateChangeTest, AChangeWithNothingLeftToChangeIsUndoneWithAWarningNotARefusal)
{
    TFxWorkOrder *order = document();
    order->OpenDocument({7});
    // The rows go after the document was read. Its datasets still hold the order and its hours, so
    // Check finds nothing to say and the change gets as far as its update.
    s_db->exec(QStringLiteral("DELETE FROM fx_ot_materiales WHERE Numero = 7; DELETE FROM fx_ot_horas WHERE Numero = 7;"
                              " DELETE FROM fx_ot WHERE Numero = 7"));
    TFxCloseWorkOrder change(nullptr, *order);
    EXPECT_FALSE(change.Run());
    // Asserted and not just expected, since the next lines take the first note.
    ASSERT_EQ(change.LastNotes().Notes().size(), 1);
    EXPECT_EQ(change.LastNotes().Notes().first().Kind, TfwRuleKind::Warning);
    EXPECT_EQ(change.LastNotes().Notes().first().Text, kGone);
    // Change had already raised the counter to 1 when it found the order gone, so 0 here shows
    // that the whole transaction was rolled back.
    EXPECT_EQ(rows(QStringLiteral("SELECT n FROM fx_ot_contador WHERE Empresa = 2 AND Serie = 0")), QStringList {"0"})
        << "the counter's step is undone";

    // Run again on an order that is there, the same change goes.
    order->OpenDocument({8});
    // Order 8 has no hours, so the change asks before it goes on. The same change object now takes
    // its key from the newly opened order.
    order->Resolver = [](const TfwRuleNotes &) { return true; };
    EXPECT_TRUE(change.Run());
    EXPECT_EQ(state(8), "1|C8");
}

TEST_F(DocumentStateChangeTest, PendingEditsAreSavedFirstAndARefusedSaveStopsTheChange)
{
    TFxWorkOrder *order = document();
    order->OpenDocument({7});
    dataset::DataSet *header = order->header->DataSet();
    header->Edit();
    // Left without Post on purpose: Run has to save it before the change.
    header->FieldByName(QStringLiteral("Cliente"))->setValue(QStringLiteral("NUEVO"));
    TFxCloseWorkOrder change(nullptr, *order);
    EXPECT_TRUE(change.Run());
    // Both halves are needed: 1 from the change and NUEVO from the edit that was still open.
    EXPECT_EQ(state(7), "1|NUEVO");

    // Closed, the change's own rule refuses it.
    TFxCloseWorkOrder again(nullptr, *order);
    // Refused by Check, which reads Estado 1 from the header as it was read again after the first
    // change.
    EXPECT_FALSE(again.Run());
    EXPECT_EQ(again.LastNotes().RefusalText(), kAlreadyClosed);

    // The save refused (a closed period): nothing runs.
    order->OpenDocument({8});
    // Inserted only after order 8 was opened, so it is the save of the pending edit that meets the
    // closed period.
    s_db->exec(QStringLiteral("INSERT INTO fx_ot_cierre VALUES (2, '2024-03-31')"));
    // The header pointer taken for order 7 is still good: opening another order fills the same
    // dataset.
    header->Edit();
    header->FieldByName(QStringLiteral("Cliente"))->setValue(QStringLiteral("OTRO"));
    TFxCloseWorkOrder closed(nullptr, *order);
    EXPECT_FALSE(closed.Run());
    EXPECT_EQ(closed.LastNotes().RefusalText(), TFxWorkOrder::ClosedText);
    // Neither the edit nor the change reached the table.
    EXPECT_EQ(state(8), "0|C8");
    EXPECT_EQ(header->FieldByName(QStringLiteral("Cliente"))->AsString(), "OTRO") << "the edit is not lost";
}

TEST_F(DocumentStateChangeTest, OnTheDocumentsConnectionTheChangeGoesThroughItsComponentsAndLeavesItOpen)
{
    struct Case {
        const char *name;
        QString customer;
        bool committed;
        QString state;
    };
    // ROMPE is a name the test database rejects, so the error comes out of Post in the middle of
    // the change. The row must then still hold C7.
    const Case cases[] = {
        {"written through the header", QStringLiteral("NUEVO"), true, QStringLiteral("0|NUEVO")},
        {"refused by the database: undone", QStringLiteral("ROMPE"), false, QStringLiteral("0|C7")},
    };
    for (const Case &c : cases) {
        resetOrders();
        TFxWorkOrder *order = document();
        order->OpenDocument({7});
        TFxRenameOnDocument change(*order, c.customer);
        EXPECT_EQ(change.Run(), c.committed) << c.name;
        EXPECT_EQ(change.LastNotes().Refused(), !c.committed) << c.name;
        EXPECT_EQ(state(7), c.state) << c.name;
        EXPECT_TRUE(m_conn->Connected()) << c.name << ": the document's connection stays open";
        // Sharing the document's connection means that the change has to end its transaction on
        // failure as well, or the document would go on working inside it.
        EXPECT_FALSE(m_conn->InTransaction()) << c.name;
        // Ends any edit that a rejected Post has left on the header before the next case.
        order->header->DataSet()->Cancel();
    }
}

TEST_F(DocumentStateChangeTest, AChangeHandedToAProcessAnswersItsIncidencesAndMaySkipThePeriod)
{
    // Inserted once and kept for both cases, as this loop does not reset the rows. The cases do
    // not disturb each other because each uses its own order.
    s_db->exec(QStringLiteral("INSERT INTO fx_ot_cierre VALUES (2, '2024-03-31')"));
    struct Case {
        const char *name;
        int number;
        bool committed;
        QString refusal;
    };
    const Case cases[] = {
        {"closed by the process in a closed period", 7, true, QString()},
        {"the process's error is the refusal", 8, false, kNoHours},
    };
    for (const Case &c : cases) {
        TFxWorkOrder *order = document();
        order->OpenDocument({c.number});
        TFxCloseByRun change(*order);
        EXPECT_EQ(change.Run(), c.committed) << c.name;
        // For order 8 this is the text that TFxCloseRun recorded as an incidence, carried over
        // into the change's notes.
        EXPECT_EQ(change.LastNotes().RefusalText(), c.refusal) << c.name;
        // Only the first character, Estado, matters here.
        EXPECT_EQ(state(c.number).left(1), c.committed ? "1" : "0") << c.name;
        if (c.committed) {
            EXPECT_EQ(order->header->DataSet()->FieldByName(QStringLiteral("Estado"))->AsInteger(), 1)
                << c.name << ": the document shows its header as stored";
        }
    }
}

// The base's change carried out by a process: the checks and the period
// before the process runs, a refusal there raised by RunOrRaise, the
// process's own outcome (committed, or its error) answered without raising.
TEST_F(DocumentStateChangeTest, AProcessChangeRaisesOnlyWhatStoppedItBeforeTheProcess)
{
    enum class Note { None, Refusal, Warning }; // what the change's check answers
    struct Case {
        const char *name;
        int number;
        bool closedPeriod;
        bool checksPeriod;
        Note check;
        bool answer;
        bool committed;
        // Filled when the change was stopped before the process; the refusal below is for what the
        // process itself answered. No case fills both.
        QString raised;
        QString refusal; // of LastNotes, when nothing was raised
        bool processRan;
    };
    const QString kCheck = QStringLiteral("Compruebe la orden.");
    // With the warning answered no, all the texts stay empty and only the false result tells that
    // nothing was done. In the last case order 8 makes the process record its error, which is
    // found in LastNotes and is not thrown.
    const Case cases[] = {
        {"committed", 7, false, true, Note::None, true, true, QString(), QString(), true},
        {"refused by its check: raised, the process never runs", 7, false, true, Note::Refusal, true, false, kCheck,
            QString(), false},
        {"a warning answered no: withdrawn silently", 7, false, true, Note::Warning, false, false, QString(), QString(),
            false},
        {"a warning answered yes goes on", 7, false, true, Note::Warning, true, true, QString(), QString(), true},
        {"the closed period refuses first", 7, true, true, Note::None, true, false, TFxWorkOrder::ClosedText, QString(),
            false},
        {"without the period check the process runs", 7, true, false, Note::None, true, true, QString(), QString(),
            true},
        {"the process's error: not committed, not raised", 8, false, true, Note::None, true, false, QString(), kNoHours,
            true},
    };
    for (const Case &c : cases) {
        resetOrders();
        if (c.closedPeriod)
            s_db->exec(QStringLiteral("INSERT INTO fx_ot_cierre VALUES (2, '2024-03-31')"));
        QObject owner;
        TFxWorkOrder *order = document(&owner);
        order->Resolver = [answer = c.answer](const TfwRuleNotes &) { return answer; };
        order->OpenDocument({c.number});
        // A stack object with an owner: declared after it, it is destroyed before it, so the owner
        // does not delete it. The change below refers to it and is destroyed earlier still.
        TFxCloseRun run(&owner);
        // Set by hand, as here the change is given a ready process and has no Work of its own to
        // pass the key on.
        run.Number = c.number;
        TfwDocumentProcessChange change(&owner, *order, run);
        change.SetChecksPeriod(c.checksPeriod);
        // Copies the case's note and the text, so the function does not depend on the loop's
        // variables.
        change.Checks = [check = c.check, kCheck] {
            TfwRuleNotes notes;
            if (check == Note::Refusal)
                notes.Refuse(kCheck);
            else if (check == Note::Warning)
                notes.Warn(kCheck);
            return notes;
        };
        QString raised;
        bool committed = false;
        try {
            committed = change.RunOrRaise();
        } catch (const EStop &e) {
            raised = e.message();
        }
        EXPECT_EQ(committed, c.committed) << c.name;
        EXPECT_EQ(raised, c.raised) << c.name;
        if (c.raised.isEmpty()) {
            EXPECT_EQ(change.LastNotes().RefusalText(), c.refusal) << c.name;
        }
        // The process keeps no mark of having run, so it is inferred. Order 7 shows it by
        // committing and order 8 by its incidence; with neither, the process was not started.
        EXPECT_EQ(run.Incidences()->Count() > 0 || committed, c.processRan) << c.name;
        EXPECT_EQ(state(c.number).left(1), c.committed ? "1" : "0") << c.name;
    }
}

} // namespace
