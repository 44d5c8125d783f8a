// The document base's policies over the fixture work order (a header and two
// line sets): a header saved alone, then its lines; numbering on insert, on
// the first line and at commit, none leaving a gap when a document fails or
// is undone; a number the header holds kept, one taken early given back, the
// numbering's own refusal before any number; each line set with its own
// numbers, step, rules and totals; the protected period and the delete
// cascade on each set; the header re-posted before its line changes.
#include "framework/data/fwDocument.h"

#include <QSqlError>
#include <QSqlQuery>
#include <functional>

#include <gtest/gtest.h>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "platform/sql/SqlSession.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/QueryRows.h"
#include "tests/support/data/FixtureDocuments.h"

using namespace talvo;
using testsupport::C;
using When = TfwNumbering::When;

namespace {

const char *whenName(When when)
{
    switch (when) {
    case When::OnInsert:
        return "on insert";
    case When::OnFirstLine:
        return "on first line";
    case When::AtCommit:
        return "at commit";
    }
    // The switch has no default, so a compiler can warn when a new value lacks its name.
    return "";
}

class DocumentPoliciesTest : public test::DataConnectionTest<DocumentPoliciesTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("fwdocumentpolicies"));
        test::createWorkOrders(*s_db);
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        // Every test begins with empty tables and the counter at 0, so the first number given is
        // 1. Tests that loop over cases clear again for each case.
        test::clearWorkOrders(*s_db);
    }
    TFxWorkOrder *document(const TFxWorkOrder::Policies &policies = {})
    {
        // The document belongs to m_owner and outlives the test body, so handlers set on it must
        // not refer to locals that are gone. It works for company 2, which the queries below
        // filter by.
        return new TFxWorkOrder(m_owner.get(), *m_conn, TfwContext {2, 0, 1}, policies);
    }
    static QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    // H|number|customer, M|number|line|product, O|number|order|operator.
    static QStringList stored()
    {
        // The 0 fills the line column for headers so that the three selects match. The order gives
        // all headers first, then materials, then hours, and the expected lists are written that
        // way.
        return rows(QStringLiteral("SELECT 'H', Numero, 0, Cliente FROM fx_ot WHERE Empresa = 2 UNION ALL"
                                   " SELECT 'M', Numero, Linea, Producto FROM fx_ot_materiales WHERE Empresa = 2"
                                   " UNION ALL SELECT 'O', Numero, Orden, Operario FROM fx_ot_horas"
                                   " WHERE Empresa = 2 ORDER BY 1, 2, 3"));
    }
    static int counter()
    {
        // A counter without a row gives an empty list, whose value(0) is an empty string and reads
        // as 0.
        return rows(QStringLiteral("SELECT n FROM fx_ot_contador WHERE Empresa = 2 AND Serie = 0")).value(0).toInt();
    }
    // Whether another session would wait for the counter's row.
    static bool counterLockedElsewhere()
    {
        // A second connection is needed because a session is not stopped by its own locks. NOWAIT
        // makes the query fail at once; without it the test would wait for a transaction that it
        // holds open itself.
        QSqlQuery q(s_db->connection(QStringLiteral("otra")));
        return !q.exec(
            QStringLiteral("SELECT n FROM fx_ot_contador WHERE Empresa = 2 AND Serie = 0 FOR UPDATE NOWAIT"));
    }
    static dataset::Field *field(TfwDataComponent *dc, const char *name)
    {
        return dc->DataSet()->FieldByName(QLatin1String(name));
    }
    static void newHeader(TFxWorkOrder *doc, const QString &customer, const QDate &date = QDate(2024, 3, 1))
    {
        // Leaves the header in insert state, unposted, so that each test decides when and how it
        // is written. The default date falls after the period that one of the tests closes.
        doc->NewDocument();
        field(doc->header, "Cliente")->setValue(customer);
        field(doc->header, "Fecha")->setValue(QDateTime(date, QTime()));
    }
    static void addMaterial(TFxWorkOrder *doc, const QString &product, const char *amount = "1")
    {
        // The line is begun and filled but not posted. Depending on the policies, beginning it can
        // already store the header.
        doc->materials->DataSet()->Append();
        field(doc->materials, "Producto")->setValue(product);
        field(doc->materials, "Importe")->setAsCurrency(C(amount));
    }
    static void addHours(TFxWorkOrder *doc, const QString &worker, const char *amount = "1")
    {
        doc->hours->DataSet()->Append();
        // An empty worker leaves the field untouched, so the default of the hours set can be seen.
        if (!worker.isEmpty())
            field(doc->hours, "Operario")->setValue(worker);
        field(doc->hours, "Importe")->setAsCurrency(C(amount));
    }
    // A whole document: its header, a material and an hours line.
    static void writeDocument(TFxWorkOrder *doc, const QString &customer)
    {
        // The line values derive from the customer: "A" stores material MA and operator OA, so the
        // expected rows show which document a line belongs to.
        newHeader(doc, customer);
        addMaterial(doc, QStringLiteral("M") + customer);
        doc->materials->DataSet()->Post();
        addHours(doc, QStringLiteral("O") + customer);
        doc->hours->DataSet()->Post();
    }
    // Returns the message of the EStop that the action raises, or an empty string when it goes
    // through. Other exceptions are not caught, so a database error is not mistaken for a refusal
    // by the document.
    static QString refusal(const std::function<void()> &action)
    {
        try {
            action();
        } catch (const EStop &e) {
            return e.message();
        }
        return QString();
    }
};

TEST_F(DocumentPoliciesTest, AHeaderSavedAloneIsNumberedBeforeItsLinesAndAFailedOneLeavesNoGap)
{
    for (const When when : {When::OnInsert, When::OnFirstLine, When::AtCommit}) {
        SCOPED_TRACE(whenName(when));
        test::clearWorkOrders(*s_db);
        // With the header written alone, its Post stores it without waiting for a line.
        TFxWorkOrder *doc = document({.numbering = when, .header = TfwHeaderWrite::Alone});
        dataset::DataSet *header = doc->header->DataSet();
        newHeader(doc, QStringLiteral("C1"));
        header->Post();
        EXPECT_EQ(header->State(), dataset::DataSetState::Browse);
        // The header's own write is complete here, so even numbering at commit shows the final
        // number, not a provisional one.
        EXPECT_EQ(field(doc->header, "Numero")->AsInteger(), 1);
        EXPECT_EQ(stored(), QStringList {"H|1|0|C1"});
        EXPECT_EQ(counter(), 1);

        addMaterial(doc, QStringLiteral("M1"));
        doc->materials->DataSet()->Post();
        addHours(doc, QStringLiteral("Ana"));
        doc->hours->DataSet()->Post();
        EXPECT_EQ(stored(), QStringList({"H|1|0|C1", "M|1|1|M1", "O|1|1|Ana"}));

        // The database refuses the next header: the number taken for it in
        // its write goes back with it; one taken on insert stays held.
        const bool onInsert = when == When::OnInsert;
        newHeader(doc, QStringLiteral("ROMPE"));
        EXPECT_ANY_THROW(header->Post());
        // After the failure the header is still being inserted and keeps what was typed, so it can
        // be corrected and posted again.
        EXPECT_EQ(header->State(), dataset::DataSetState::Insert);
        EXPECT_EQ(field(doc->header, "Cliente")->AsString(), "ROMPE");
        // With numbering on insert, NewDocument took 2, and the header and the counter both keep
        // it. In the other modes the 2 was taken inside the failed write, so the field is empty
        // again and the counter is back at 1.
        EXPECT_EQ(field(doc->header, "Numero")->Value(), onInsert ? QVariant(2) : QVariant())
            << "no provisional number left in the header";
        EXPECT_EQ(counter(), onInsert ? 2 : 1);
        field(doc->header, "Cliente")->setValue(QStringLiteral("C2"));
        header->Post();
        // The corrected header ends as number 2 in all three modes, so the failed attempt has left
        // no gap.
        EXPECT_EQ(stored(), QStringList({"H|1|0|C1", "H|2|0|C2", "M|1|1|M1", "O|1|1|Ana"}));
        EXPECT_EQ(counter(), 2);
    }
}

TEST_F(DocumentPoliciesTest, ADocumentWhoseFirstLineFailsLeavesNoGapInTheCounter)
{
    for (const When when : {When::OnInsert, When::OnFirstLine, When::AtCommit}) {
        SCOPED_TRACE(whenName(when));
        test::clearWorkOrders(*s_db);
        // The header policy keeps its default, under which the header is stored together with its
        // first line.
        TFxWorkOrder *doc = document({.numbering = when});
        writeDocument(doc, QStringLiteral("A"));

        newHeader(doc, QStringLiteral("B"));
        addMaterial(doc, QStringLiteral("ROMPE"));
        // The header, its number and the line are written together, so the refusal of the line has
        // to undo all three.
        EXPECT_ANY_THROW(doc->materials->DataSet()->Post());
        doc->materials->DataSet()->Cancel();
        // With numbering on insert the header still holds 2 at this point, and dropping the
        // document has to free it. In the other modes the failed write already left the counter at
        // 1. Either way document C gets 2.
        doc->header->DataSet()->Cancel();

        writeDocument(doc, QStringLiteral("C"));
        EXPECT_EQ(stored(), QStringList({"H|1|0|A", "H|2|0|C", "M|1|1|MA", "M|2|1|MC", "O|1|1|OA", "O|2|1|OC"}));
        EXPECT_EQ(counter(), 2);
    }
}

TEST_F(DocumentPoliciesTest, InsideALongerTransactionAtCommitTakesTheCounterOnlyAtTheEnd)
{
    struct Case {
        When when;
        bool lockedDuringRun; // the counter's row waits for the run's end
        bool provisional; // the documents are written under provisional numbers
    };
    const Case cases[] = {
        {When::OnFirstLine, true, false},
        {When::AtCommit, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(whenName(c.when));
        test::clearWorkOrders(*s_db);
        TFxWorkOrder *doc = document({.numbering = c.when});
        {
            // Stands for a longer job around several documents. Their own writes happen inside it,
            // and nothing is final until run.Commit.
            TfwTransaction run(*m_conn);
            writeDocument(doc, QStringLiteral("A"));
            // A provisional number is negative, so it cannot collide with one from the counter.
            EXPECT_EQ(field(doc->header, "Numero")->AsInteger() < 0, c.provisional);
            // Numbering on the first line changed the counter's row within the open run, so other
            // sessions wait until the run ends. Numbering at commit has not touched the row yet.
            EXPECT_EQ(counterLockedElsewhere(), c.lockedDuringRun);
            {
                // A document the run undoes takes no number.
                TfwTransaction undone(*m_conn);
                // The inner transaction ends without Commit, so B's rows are undone, and in
                // first-line mode its number with them.
                writeDocument(doc, QStringLiteral("B"));
            }
            writeDocument(doc, QStringLiteral("C"));
            // A, B and C each left a pending entry, B included although its rows are gone;
            // NumberAtCommit is what sorts that out. With numbers taken at the first line there is
            // nothing pending.
            EXPECT_EQ(doc->PendingNumbers(), c.provisional ? 3 : 0);
            // Has to run before Commit, while the run is still open, so that the final numbers are
            // stored along with the documents. A becomes 1 and C becomes 2; B has no rows and
            // takes nothing.
            doc->NumberAtCommit();
            EXPECT_EQ(doc->PendingNumbers(), 0);
            EXPECT_EQ(field(doc->header, "Numero")->AsInteger(), 2) << "the document shows its final number";
            // The lines on screen follow the header to its new number; if they were still selected
            // by the provisional one, none would be left.
            EXPECT_EQ(doc->hours->DataSet()->RecordCount(), 1);
            run.Commit();
        }
        // The lines carry the final numbers too, not just the headers, and both modes end with the
        // same rows.
        EXPECT_EQ(stored(), QStringList({"H|1|0|A", "H|2|0|C", "M|1|1|MA", "M|2|1|MC", "O|1|1|OA", "O|2|1|OC"}));
        EXPECT_EQ(counter(), 2);

        // A run undone whole: nothing of it is numbered afterwards.
        {
            TfwTransaction run(*m_conn);
            writeDocument(doc, QStringLiteral("D"));
        }
        {
            TfwTransaction next(*m_conn);
            // D was undone with its run, so numbering inside a later transaction must neither find
            // it nor move the counter.
            doc->NumberAtCommit();
            next.Commit();
        }
        EXPECT_EQ(counter(), 2);
        EXPECT_EQ(stored().size(), 6);
    }
}

TEST_F(DocumentPoliciesTest, EachLineSetHasItsOwnNumbersRulesDefaultsAndTotals)
{
    TFxWorkOrder *doc = document();
    QList<int> changed;
    // The document outlives these locals. The receiver is declared after the list, so it is
    // destroyed first and takes the connection with it before the list goes.
    QObject receiver;
    QObject::connect(doc, &TfwDocument::LinesChanged, &receiver, [&changed](int set) { changed << set; });
    EXPECT_EQ(doc->LineSetCount(), 2);
    EXPECT_EQ(doc->Lines(doc->hoursSet), doc->hours);

    // The header goes with the first line of any set.
    newHeader(doc, QStringLiteral("C1"));
    addHours(doc, QString(), "5");
    EXPECT_EQ(field(doc->hours, "Operario")->AsString(), "OP") << "the hours set's own default";
    doc->hours->DataSet()->Post();
    EXPECT_EQ(stored(), QStringList({"H|1|0|C1", "O|1|1|OP"}));

    addMaterial(doc, QStringLiteral("M1"), "10");
    EXPECT_TRUE(field(doc->materials, "Producto")->AsString() == "M1");
    doc->materials->DataSet()->Post();
    // NADIE is refused as an operator but accepted as a product, and MAL the other way round. Each
    // line is stored here in the set that does not object to it.
    addMaterial(doc, QStringLiteral("NADIE"), "2.5");
    doc->materials->DataSet()->Post();
    addHours(doc, QStringLiteral("MAL"), "7");
    doc->hours->DataSet()->Post();
    EXPECT_EQ(stored(), QStringList({"H|1|0|C1", "M|1|1|M1", "M|1|2|NADIE", "O|1|1|OP", "O|1|2|MAL"}))
        << "each set numbers after its own last line, and a set's rule does not reach the other";

    addMaterial(doc, QStringLiteral("MAL"));
    // The rule of a set is applied on Post, so the line can be begun and filled and must then be
    // cancelled.
    EXPECT_EQ(refusal([&] { doc->materials->DataSet()->Post(); }), TFxWorkOrder::BadMaterialText);
    doc->materials->DataSet()->Cancel();
    addHours(doc, QStringLiteral("NADIE"));
    EXPECT_EQ(refusal([&] { doc->hours->DataSet()->Post(); }), TFxWorkOrder::NoOperatorText);
    doc->hours->DataSet()->Cancel();

    // 10 + 2.5 for the materials, which are the set used when none is named, and 5 + 7 for the
    // hours. The refused lines were cancelled and count in neither total.
    EXPECT_EQ(doc->LineTotal(QStringLiteral("Importe")), C("12.5"));
    EXPECT_EQ(doc->LineTotal(QStringLiteral("Importe"), doc->hoursSet), C("12"));
    // The earlier posts have signalled as well; emptying the list leaves just what the deletion
    // reports.
    changed.clear();
    doc->hours->DataSet()->First();
    // Removes the first hours line, with amount 5, which leaves the 7 of the second.
    doc->hours->DataSet()->Delete();
    EXPECT_EQ(doc->LineTotal(QStringLiteral("Importe"), doc->hoursSet), C("7"));
    EXPECT_EQ(changed, QList<int> {doc->hoursSet}) << "only the set that changed";
}

TEST_F(DocumentPoliciesTest, TheProtectedPeriodAndTheDeleteCascadeReachEveryLineSet)
{
    // The rows are inserted directly, since the document would refuse them once the period is
    // closed. Both orders are dated 2024-01-10, on or before the closing date 2024-01-31. Order 8
    // also has a reference, which later makes the database refuse its deletion.
    s_db->exec(QStringLiteral(
        "INSERT INTO fx_ot (Empresa, Numero, Serie, Fecha, Cliente) VALUES (2, 7, 0, '2024-01-10', 'C7'),"
        " (2, 8, 0, '2024-01-10', 'C8');"
        "INSERT INTO fx_ot_materiales VALUES (2, 7, 1, 'a', 1), (2, 7, 2, 'b', 1), (2, 8, 1, 'c', 1);"
        "INSERT INTO fx_ot_horas VALUES (2, 7, 1, 'x', 1), (2, 8, 1, 'y', 1);"
        "INSERT INTO fx_ot_referencias VALUES (2, 8);"
        "INSERT INTO fx_ot_cierre VALUES (2, '2024-01-31')"));
    const QStringList before = stored();
    TFxWorkOrder *doc = document();
    struct Case {
        const char *name;
        std::function<void()> action;
    };
    const Case cases[] = {
        {"a new material line",
            [&] {
                addMaterial(doc, QStringLiteral("n"));
                doc->materials->DataSet()->Post();
            }},
        {"a new hours line",
            [&] {
                addHours(doc, QStringLiteral("n"));
                doc->hours->DataSet()->Post();
            }},
        {"an edited material line",
            [&] {
                doc->materials->DataSet()->Edit();
                field(doc->materials, "Producto")->setValue(QStringLiteral("n"));
                doc->materials->DataSet()->Post();
            }},
        {"an edited hours line",
            [&] {
                doc->hours->DataSet()->Edit();
                field(doc->hours, "Operario")->setValue(QStringLiteral("n"));
                doc->hours->DataSet()->Post();
            }},
        {"a deleted material line", [&] { doc->materials->DataSet()->Delete(); }},
        {"a deleted hours line", [&] { doc->hours->DataSet()->Delete(); }},
        {"the header deleted", [&] { doc->header->DataSet()->Delete(); }},
        {"the header moved out of the period",
            [&] {
                // The new date lies outside the closed period, so the refusal has to come from the
                // date the header already had. Checking the new date alone would let a closed
                // document slip out.
                doc->header->DataSet()->Edit();
                field(doc->header, "Fecha")->setValue(QDateTime(QDate(2024, 3, 1), QTime()));
                doc->header->DataSet()->Post();
            }},
    };
    for (const Case &c : cases) {
        // Opened again for each case, so that no case starts from the data or the cursor that the
        // previous one left.
        doc->OpenDocument({7});
        EXPECT_EQ(refusal(c.action), TFxWorkOrder::ClosedText) << c.name;
        EXPECT_EQ(stored(), before) << c.name;
        // A refused edit or insert stays open in its data set and is dropped here, lines before
        // header, before the document is opened again.
        doc->materials->DataSet()->Cancel();
        doc->hours->DataSet()->Cancel();
        doc->header->DataSet()->Cancel();
    }

    s_db->exec(QStringLiteral("DELETE FROM fx_ot_cierre"));
    doc->OpenDocument({7});
    // With the closing date gone, deleting the header takes its two materials and its hours line
    // along, and order 8 keeps its rows.
    doc->header->DataSet()->Delete();
    EXPECT_EQ(stored(), QStringList({"H|8|0|C8", "M|8|1|c", "O|8|1|y"}));

    // A header the database keeps keeps the lines of every set too.
    doc->OpenDocument({8});
    // The reference to order 8 blocks the deletion of the header. The lines must come back both in
    // the tables and in the data sets.
    EXPECT_ANY_THROW(doc->header->DataSet()->Delete());
    EXPECT_EQ(stored(), QStringList({"H|8|0|C8", "M|8|1|c", "O|8|1|y"}));
    EXPECT_EQ(doc->materials->DataSet()->RecordCount(), 1) << "the lines shown again";
    EXPECT_EQ(doc->hours->DataSet()->RecordCount(), 1);
}

TEST_F(DocumentPoliciesTest, ANumberTheHeaderHoldsIsKeptAndOneTakenEarlyGoesBackWhenCancelled)
{
    for (const When when : {When::OnFirstLine, When::AtCommit}) {
        SCOPED_TRACE(whenName(when));
        test::clearWorkOrders(*s_db);
        TFxWorkOrder *doc = document({.numbering = when, .header = TfwHeaderWrite::Alone, .keepsNumber = true});
        dataset::DataSet *header = doc->header->DataSet();
        dataset::Field *numero = field(doc->header, "Numero");
        QList<bool> setByDocument;
        // The handler notes who made each change: SettingNumber is true while the document itself
        // writes the number and false when the value comes from the user.
        numero->OnChange = [&setByDocument, doc](dataset::Field &) { setByDocument << doc->SettingNumber(); };

        // Typed: stored as typed, the counter untouched.
        newHeader(doc, QStringLiteral("T"));
        numero->setValue(50);
        header->Post();
        // The number 50 was typed, so the counter is not consulted and stays at 0.
        EXPECT_EQ(counter(), 0);
        EXPECT_EQ(setByDocument, QList<bool> {false}) << "the user's number";

        // Taken early and cancelled: given back.
        setByDocument.clear();
        newHeader(doc, QStringLiteral("X"));
        // Takes the number ahead of the write, so the user can see it. The counter moves at once,
        // and the document has to return the number if the header is never stored.
        doc->TakeNumber();
        EXPECT_EQ(numero->AsInteger(), 1) << "shown at once";
        EXPECT_EQ(counter(), 1);
        EXPECT_EQ(setByDocument, QList<bool> {true});
        header->Cancel();
        EXPECT_EQ(counter(), 0);
        // The fixture lists the numbers returned to it; here 1 comes back once, on Cancel.
        EXPECT_EQ(doc->given, QStringList {"1"});

        // Taken early, then cleared (another series): given back, and the
        // write takes the number of the header as it is saved.
        newHeader(doc, QStringLiteral("Y"));
        doc->TakeNumber();
        // Clearing the field gives the early 1 back without ending the insert. Post finds no
        // number and takes one again, which is 1 once more, so "1" is listed twice as returned
        // while the counter ends at 1.
        numero->Clear();
        header->Post();
        EXPECT_EQ(doc->given, QStringList({"1", "1"}));
        EXPECT_EQ(stored(), QStringList({"H|1|0|Y", "H|50|0|T"}));
        EXPECT_EQ(counter(), 1);
        // The handler refers to a list that ends with this pass of the loop, while the document
        // lives on with its owner.
        numero->OnChange = nullptr;
    }

    // A numbering that does not keep numbers replaces a typed one.
    test::clearWorkOrders(*s_db);
    // Here keepsNumber is left at its default, so the typed 60 gives way to 1, the next number of
    // the counter.
    TFxWorkOrder *doc = document({.numbering = When::OnFirstLine, .header = TfwHeaderWrite::Alone});
    newHeader(doc, QStringLiteral("Z"));
    field(doc->header, "Numero")->setValue(60);
    doc->header->DataSet()->Post();
    EXPECT_EQ(stored(), QStringList {"H|1|0|Z"});
}

TEST_F(DocumentPoliciesTest, TheNumberingsRefusalComesBeforeAnyNumberIsTaken)
{
    struct Case {
        const char *name;
        When when;
        QVariant typed; // a number the header holds
        QString refusal;
        QStringList stored;
    };
    const Case cases[] = {
        {"numbered on the first line", When::OnFirstLine, QVariant(), TFxWorkOrder::NoCounterText, {}},
        {"numbered at commit", When::AtCommit, QVariant(), TFxWorkOrder::NoCounterText, {}},
        {"a typed number asks no counter", When::OnFirstLine, QVariant(70), QString(), {"H|70|0|A"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::clearWorkOrders(*s_db);
        TFxWorkOrder *doc = document({.numbering = c.when, .header = TfwHeaderWrite::Alone, .keepsNumber = true});
        newHeader(doc, QStringLiteral("A"));
        // Series 5 has no counter, so a header that needs a number must be refused, while one that
        // brings its own never asks.
        field(doc->header, "Serie")->setValue(5);
        if (c.typed.isValid())
            field(doc->header, "Numero")->setValue(c.typed);
        // An empty expected text means that the post has to go through, as it does for the typed
        // 70.
        EXPECT_EQ(refusal([&] { doc->header->DataSet()->Post(); }), c.refusal);
        EXPECT_EQ(stored(), c.stored);
        // The sum runs over all counters, so a number taken from the wrong series would show as
        // well.
        EXPECT_EQ(rows(QStringLiteral("SELECT SUM(n) FROM fx_ot_contador")), QStringList {"0"});
        doc->header->DataSet()->Cancel();
    }
}

TEST_F(DocumentPoliciesTest, AHeaderStoredAloneGoesWhenItsFirstLineBeginsAndLinesFollowTheirSetsStep)
{
    TFxWorkOrder *doc = document({.numbering = When::OnFirstLine, .header = TfwHeaderWrite::Alone, .materialStep = 10});
    newHeader(doc, QStringLiteral("C1"));
    // Beginning a line is enough here: the header has to be stored first so that the line can
    // carry its number. Nothing of the line itself is stored yet.
    doc->materials->DataSet()->Append();
    EXPECT_EQ(doc->header->DataSet()->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(stored(), QStringList {"H|1|0|C1"}) << "stored and numbered as the line begins";
    EXPECT_EQ(field(doc->materials, "Numero")->AsInteger(), 1) << "the line carries the number";
    // The first line gets the step itself, 10, and the next one 10 + 10 = 20. The hours set is not
    // given a step and starts at 1.
    EXPECT_EQ(field(doc->materials, "Linea")->AsInteger(), 10);
    field(doc->materials, "Producto")->setValue(QStringLiteral("M1"));
    doc->materials->DataSet()->Post();
    addMaterial(doc, QStringLiteral("M2"));
    EXPECT_EQ(field(doc->materials, "Linea")->AsInteger(), 20);
    doc->materials->DataSet()->Post();
    addHours(doc, QStringLiteral("Ana"));
    EXPECT_EQ(field(doc->hours, "Orden")->AsInteger(), 1) << "the other set keeps its own step";
    doc->hours->DataSet()->Post();

    // The materials' own reaction to the header's row comes after their
    // lines were selected for it.
    s_db->exec(QStringLiteral("INSERT INTO fx_ot (Empresa, Numero, Serie, Fecha, Cliente) VALUES"
                              " (2, 7, 0, '2024-01-10', 'C7'); INSERT INTO fx_ot_materiales VALUES"
                              " (2, 7, 1, 'a', 1), (2, 7, 2, 'b', 1), (2, 7, 3, 'c', 1)"));
    // Creating and filling the first document has already triggered the reaction, so its record is
    // emptied before order 7 is opened.
    doc->materialsSeen.clear();
    doc->OpenDocument({7});
    ASSERT_FALSE(doc->materialsSeen.isEmpty());
    // Opening may trigger the reaction more than once. The last one counts, and it must see the
    // three lines of order 7, not those of the document open before.
    EXPECT_EQ(doc->materialsSeen.last(), 3);
}

TEST_F(DocumentPoliciesTest, ALineChangeRepostsTheHeaderOnlyWhenTheDocumentAsks)
{
    struct Change {
        const char *name;
        // Takes the document as an argument because each pass below builds a new one with its own
        // policy.
        std::function<void(TFxWorkOrder *)> run;
        QStringList stored; // the materials after the change
    };
    const Change changes[] = {
        {"a new line",
            [](TFxWorkOrder *doc) {
                addMaterial(doc, QStringLiteral("n"));
                doc->materials->DataSet()->Post();
            },
            {"M|7|1|a", "M|7|2|b", "M|7|3|n"}},
        {"the second line edited",
            [](TFxWorkOrder *doc) {
                // The second line is chosen on purpose. If the re-post selected the lines again,
                // the cursor would return to the first one and the change would land there, giving
                // "M|7|1|e" instead of "M|7|2|e".
                doc->materials->DataSet()->Last();
                doc->materials->DataSet()->Edit();
                field(doc->materials, "Producto")->setValue(QStringLiteral("e"));
                doc->materials->DataSet()->Post();
            },
            {"M|7|1|a", "M|7|2|e"}},
        {"the second line deleted",
            [](TFxWorkOrder *doc) {
                doc->materials->DataSet()->Last();
                doc->materials->DataSet()->Delete();
            },
            {"M|7|1|a"}},
    };
    const auto materials = [] {
        return rows(QStringLiteral("SELECT 'M', Numero, Linea, Producto FROM fx_ot_materiales ORDER BY Linea"));
    };
    // The column starts out null, which reads as an empty string; a value in it shows that the
    // header's own post has run.
    const auto stamped
        = [] { return !rows(QStringLiteral("SELECT Modificado FROM fx_ot WHERE Numero = 7")).value(0).isEmpty(); };
    for (const TfwHeaderRepost repost : {TfwHeaderRepost::No, TfwHeaderRepost::BeforeLineChange}) {
        const bool on = repost == TfwHeaderRepost::BeforeLineChange;
        for (const Change &c : changes) {
            SCOPED_TRACE(std::string(c.name) + (on ? ", re-posted" : ", not re-posted"));
            test::clearWorkOrders(*s_db);
            s_db->exec(QStringLiteral("INSERT INTO fx_ot (Empresa, Numero, Serie, Fecha, Cliente) VALUES"
                                      " (2, 7, 0, '2024-01-10', 'C7'); INSERT INTO fx_ot_materiales VALUES"
                                      " (2, 7, 1, 'a', 1), (2, 7, 2, 'b', 1)"));
            TFxWorkOrder *doc = document({.repost = repost});
            doc->OpenDocument({7});
            c.run(doc);
            // The line changed is the one meant: the re-post selects no lines.
            EXPECT_EQ(materials(), c.stored);
            // Without the re-post the line is stored all the same, but the header's row stays as
            // it was.
            EXPECT_EQ(stamped(), on) << "the header's own post ran";
            EXPECT_EQ(doc->header->DataSet()->State(), dataset::DataSetState::Browse);

            // A header whose edit is refused refuses its lines.
            s_db->exec(QStringLiteral("UPDATE fx_ot SET Estado = 9, Modificado = NULL"));
            doc->OpenDocument({7});
            const QStringList before = materials();
            // With the re-post on, the header is edited before the line is written, so its refusal
            // stops the line. With it off the header is never asked and the change goes through.
            EXPECT_EQ(refusal([&] { c.run(doc); }), on ? TFxWorkOrder::LockedText : QString());
            if (on) {
                EXPECT_EQ(materials(), before);
            }
            // Holds in both modes, for different reasons: either the header refused the edit or it
            // was not posted at all.
            EXPECT_FALSE(stamped());
            doc->materials->DataSet()->Cancel();
        }
    }

    // A header rule changing its lines inside its own edit keeps it open;
    // a new header goes with its first line, not before it.
    TFxWorkOrder *doc = document({.repost = TfwHeaderRepost::BeforeLineChange});
    // The order left by the last pass is used again, with its lock lifted.
    s_db->exec(QStringLiteral("UPDATE fx_ot SET Estado = 0"));
    doc->OpenDocument({7});
    doc->header->DataSet()->Edit();
    field(doc->header, "Cliente")->setValue(QStringLiteral("C8"));
    // While this is set, a line change does not post the header, which is what keeps the header's
    // open edit from being closed under the rule that is still working.
    doc->holdRepost = true;
    doc->materials->DataSet()->Edit();
    field(doc->materials, "Producto")->setValue(QStringLiteral("h"));
    doc->materials->DataSet()->Post();
    doc->holdRepost = false;
    EXPECT_EQ(doc->header->DataSet()->State(), dataset::DataSetState::Edit);
    doc->header->DataSet()->Cancel();

    test::clearWorkOrders(*s_db);
    newHeader(doc, QStringLiteral("N"));
    addMaterial(doc, QStringLiteral("M1"));
    // Beginning the line leaves the new header unstored even with the re-post on; posting the line
    // then stores both.
    EXPECT_EQ(doc->header->DataSet()->State(), dataset::DataSetState::Insert);
    doc->materials->DataSet()->Post();
    EXPECT_EQ(stored(), QStringList({"H|1|0|N", "M|1|1|M1"}));
}

// The fixture work order with work stored with its header's edits.
class TFxFollowedWorkOrder final : public TFxWorkOrder {
public:
    using TFxWorkOrder::TFxWorkOrder;
    std::function<void()> followUp;

protected:
    std::function<void()> HeaderFollowUp(TfwWriteKind kind) override
    {
        // Hands back the work instead of doing it, so the document can run it within its own
        // write. An empty function means no work, which is the case for the insert that creates
        // the header.
        return kind == TfwWriteKind::Update ? followUp : std::function<void()>();
    }
};

TEST_F(DocumentPoliciesTest, AHeaderFollowUpIsStoredWithTheHeadersWriteOrNotAtAll)
{
    auto *doc = new TFxFollowedWorkOrder(m_owner.get(), *m_conn, TfwContext {2, 0, 1},
        {.numbering = When::OnFirstLine, .header = TfwHeaderWrite::Alone});
    dataset::DataSet *header = doc->header->DataSet();
    newHeader(doc, QStringLiteral("C1"));
    header->Post();
    const auto material = [this](int line, const QString &product) {
        // Goes through the connection the document itself uses, so the row belongs to the same
        // transaction and is undone with it. Number 1 is the header just stored.
        m_conn->ADOConnection().execute(QStringLiteral("INSERT INTO fx_ot_materiales (Empresa, Numero, Linea, Producto)"
                                                       " VALUES (2, 1, :Linea, :Producto)"),
            {{QStringLiteral("Linea"), line}, {QStringLiteral("Producto"), product}});
    };
    const auto edit = [&](const QString &customer) {
        header->Edit();
        field(doc->header, "Cliente")->setValue(customer);
    };

    doc->followUp = [&] { material(1, QStringLiteral("M1")); };
    edit(QStringLiteral("C2"));
    header->Post();
    // The edited header and the material added by the follow-up arrive together from a single
    // Post.
    EXPECT_EQ(stored(), QStringList({"H|1|0|C2", "M|1|1|M1"}));

    // The follow-up fails part-way: neither it nor the header's row is kept.
    doc->followUp = [&] {
        // The first insert succeeds and the second is refused. M2 missing afterwards shows that
        // the whole write was undone, not just the statement that failed.
        material(2, QStringLiteral("M2"));
        material(3, QStringLiteral("ROMPE"));
    };
    edit(QStringLiteral("C3"));
    EXPECT_ANY_THROW(header->Post());
    // The edit stays open after the failure, so it could be corrected; here it is cancelled to
    // compare the stored rows.
    EXPECT_EQ(header->State(), dataset::DataSetState::Edit);
    header->Cancel();
    EXPECT_EQ(stored(), QStringList({"H|1|0|C2", "M|1|1|M1"}));

    // The header's row is refused: the follow-up does not run.
    bool ran = false;
    doc->followUp = [&ran] { ran = true; };
    edit(QStringLiteral("ROMPE"));
    EXPECT_ANY_THROW(header->Post());
    header->Cancel();
    // The header's row is written before the follow-up is run, so a refused row leaves nothing for
    // it to do.
    EXPECT_FALSE(ran);
    EXPECT_EQ(stored(), QStringList({"H|1|0|C2", "M|1|1|M1"}));
}

// The fixture work order with work stored with its first set's writes.
class TFxLineFollowedWorkOrder final : public TFxWorkOrder {
public:
    using TFxWorkOrder::TFxWorkOrder;
    std::function<void()> followUp;

protected:
    std::function<void()> LineFollowUp(int set, TfwWriteKind kind) override
    {
        // Set 0 is the materials. Inserts and edits of these lines bring the follow-up with them;
        // deletions and the hours set do not.
        return set == 0 && kind != TfwWriteKind::Delete ? followUp : std::function<void()>();
    }
};

TEST_F(DocumentPoliciesTest, ALineFollowUpIsStoredWithTheLinesWriteOrNotAtAll)
{
    auto *doc = new TFxLineFollowedWorkOrder(m_owner.get(), *m_conn, TfwContext {2, 0, 1},
        {.numbering = When::OnFirstLine, .header = TfwHeaderWrite::WithFirstLine});
    const auto hours = [this](int order, const QString &worker) {
        // Uses the document's own connection for the same reason as in the header's test: on
        // another one the row would remain when the line is undone.
        m_conn->ADOConnection().execute(QStringLiteral("INSERT INTO fx_ot_horas (Empresa, Numero, Orden, Operario)"
                                                       " VALUES (2, 1, :Orden, :Operario)"),
            {{QStringLiteral("Orden"), order}, {QStringLiteral("Operario"), worker}});
    };
    dataset::DataSet *lines = doc->materials->DataSet();

    // With the new header and its first line, in their transaction.
    doc->followUp = [&] { hours(1, QStringLiteral("O1")); };
    newHeader(doc, QStringLiteral("C1"));
    addMaterial(doc, QStringLiteral("M1"));
    // One Post stores three rows: the new header with its number, the material and the hours row
    // added by the follow-up, which already refers to order 1.
    lines->Post();
    EXPECT_EQ(stored(), QStringList({"H|1|0|C1", "M|1|1|M1", "O|1|1|O1"}));

    // The follow-up fails: the edited line keeps its stored value.
    doc->followUp = [&] { hours(1, QStringLiteral("O1")); };
    // Hours row 1 of this order is already stored, so the follow-up's insert is a duplicate and
    // throws after the line has been written. M1 still being stored shows that the line was undone
    // too.
    lines->Edit();
    field(doc->materials, "Producto")->setValue(QStringLiteral("M2"));
    EXPECT_ANY_THROW(lines->Post());
    lines->Cancel();
    EXPECT_EQ(stored(), QStringList({"H|1|0|C1", "M|1|1|M1", "O|1|1|O1"}));

    // The line's row is refused: the follow-up does not run.
    bool ran = false;
    doc->followUp = [&ran] { ran = true; };
    // A new line with a product the database refuses, so the write stops at the line itself.
    addMaterial(doc, QStringLiteral("ROMPE"));
    EXPECT_ANY_THROW(lines->Post());
    lines->Cancel();
    EXPECT_FALSE(ran);
    // Neither the refused line nor a second hours row has been added to what the first Post
    // stored.
    EXPECT_EQ(stored(), QStringList({"H|1|0|C1", "M|1|1|M1", "O|1|1|O1"}));
}

} // namespace
