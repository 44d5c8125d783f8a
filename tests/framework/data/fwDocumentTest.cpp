// The document base over the fixture's orders: a header is stored only with
// its first line and in one transaction with it, numbers on insert or on
// commit, line numbering, rules as notes, and the delete cascade.
#include "framework/data/fwDocument.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/FixtureTables.h"
#include "tests/support/data/FixtureComponents.h"
#include "tests/support/QueryRows.h"

using namespace talvo;

namespace {

// An order as a document: numbers from fx_contador (taken in the caller's
// transaction, so an undone write undoes the number too); a line "MAL" is
// refused, a line "PREGUNTA" asks, a line "AVISO" warns.
class TFxOrderDocument : public TfwDocument {
public:
    // Attach comes last because it takes both components and the finished numbering. The
    // components get this document as owner, so the raw header and lines pointers need no delete
    // here. The callbacks capture this and may therefore run only while the document lives.
    TFxOrderDocument(QObject *owner, TfwConnection &connection, const TfwContext &context, TfwNumbering::When when)
        : TfwDocument(owner, connection, context)
    {
        TfwNumbering numbering;
        numbering.TakenWhen = when;
        // The counter is raised and read in one statement on the document's own connection, so it
        // joins whatever transaction is open there. From n = 0 the first call stores 1 and returns
        // "1"; a rollback puts n back to 0.
        numbering.Take = [this](int, const QDate &) {
            TfwQuery q;
            q.SetDBConnection(&Connection());
            q.SetSQLText(QStringLiteral("UPDATE fx_contador SET n = n + 1 RETURNING n"));
            q.Open();
            return q.Fields().at(0)->AsString();
        };
        // A number goes back only while it is still the last one taken. With n = 1, giving back
        // "1" changes one row to 0 and returns true; had another document moved n to 2, no row
        // would match and the result would be false. The text is recorded before the database is
        // touched, so tests see the attempt either way.
        numbering.GiveBack = [this](int, const QDate &, const QString &text) {
            given << text;
            TfwDBCommand command;
            command.SetDBConnection(&Connection());
            command.SetCommandText(QStringLiteral("UPDATE fx_contador SET n = n - 1 WHERE n = :@n"));
            return command.Execute({{QStringLiteral("@n"), text.toInt()}}) == 1;
        };
        // Numbers travel as text, while the Numero column is an int, hence the conversion.
        numbering.FieldValue = [](const QString &text) { return QVariant(text.toInt()); };
        header = TfwDataComponent::Create<TdcFxPedidos>(this, QString(), &connection, SessionContext());
        lines = TfwDataComponent::Create<TdcFxLineas>(this, QString(), &connection, SessionContext());
        Attach(header, lines, {QStringLiteral("Numero")}, numbering);
    }

    TdcFxPedidos *header = nullptr;
    TdcFxLineas *lines = nullptr;
    // Texts handed to GiveBack, in call order; empty as long as no number was returned.
    QStringList given;

protected:
    // Judges the line being posted by its text alone and reports through notes instead of
    // throwing, which leaves the outcome to the base class. Other texts return empty notes.
    // "ROMPE" is one of them on purpose: it has to get past the rule so that the table's CHECK
    // refuses it.
    TfwRuleNotes CheckLine() override
    {
        TfwRuleNotes notes;
        const QString text = lines->DataSet()->FieldByName(QStringLiteral("Texto"))->AsString();
        if (text == QLatin1String("MAL"))
            notes.Refuse(QStringLiteral("Línea no válida"));
        else if (text == QLatin1String("PREGUNTA"))
            notes.Ask(QStringLiteral("¿Seguir?"), {QStringLiteral("&No"), QStringLiteral("&Sí")});
        else if (text == QLatin1String("AVISO"))
            notes.Warn(QStringLiteral("Aviso"));
        return notes;
    }
};

// The database is opened once for the suite, so rows outlive a test unless they are cleared. Tests
// that loop over cases call clear() themselves to begin each case from empty tables and a counter
// of 0.
class DocumentTest : public test::DataConnectionTest<DocumentTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("fwdocument"));
        test::createOrders(*s_db);
        // A write the database refuses, and a row that keeps a header from
        // being deleted.
        s_db->exec(QStringLiteral("ALTER TABLE fx_pedidos_lineas ADD CHECK (Texto <> 'ROMPE');"
                                  "CREATE TABLE fx_contador (n int NOT NULL);"
                                  "CREATE TABLE fx_referencias (Empresa smallint NOT NULL, Numero int NOT NULL,"
                                  " FOREIGN KEY (Empresa, Numero) REFERENCES fx_pedidos (Empresa, Numero))"));
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        clear();
    }
    // Rows that refer to an order go before the order itself, or the foreign key of fx_referencias
    // would stop the delete. The counter row is put back with 0, so the next number taken is 1;
    // without that row Take would have nothing to update.
    static void clear()
    {
        s_db->exec(QStringLiteral("DELETE FROM fx_referencias; DELETE FROM fx_pedidos_lineas; DELETE FROM fx_pedidos;"
                                  " DELETE FROM fx_contador; INSERT INTO fx_contador VALUES (0)"));
    }
    // The default company 2 differs on purpose from the session's 1, so a row stored under the
    // wrong company shows up in stored(). The document is handed to m_owner, and tests do not
    // delete it.
    TFxOrderDocument *document(TfwNumbering::When when = TfwNumbering::When::OnInsert, int company = 2)
    {
        return new TFxOrderDocument(m_owner.get(), *m_conn, TfwContext {company, 0, 1}, when);
    }
    static QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    static QStringList stored()
    {
        return rows(QStringLiteral("SELECT 'C', Empresa, Numero, Cliente FROM fx_pedidos UNION ALL"
                                   " SELECT 'L', Empresa, Numero * 100 + Linea, Texto FROM fx_pedidos_lineas"
                                   " ORDER BY 1, 3"));
    }
    static int counter() { return rows(QStringLiteral("SELECT n FROM fx_contador")).value(0).toInt(); }
    // Leaves the line unposted, so the caller decides when to post it and what outcome to expect.
    static void addLine(TFxOrderDocument *doc, const QString &text)
    {
        dataset::DataSet *lines = doc->lines->DataSet();
        lines->Append();
        lines->FieldByName(QStringLiteral("Texto"))->setValue(text);
    }
    // Returns the message of an EStop, or an empty string when the action ends normally.
    // Exceptions of unrelated types pass through and fail the test.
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

TEST_F(DocumentTest, ANewHeaderIsStoredOnlyWithItsFirstLineInTheContextsCompany)
{
    for (const auto when : {TfwNumbering::When::OnInsert, TfwNumbering::When::OnCommit}) {
        clear();
        const bool onInsert = when == TfwNumbering::When::OnInsert;
        TFxOrderDocument *doc = document(when);
        dataset::DataSet *header = doc->header->DataSet();
        doc->NewDocument();
        EXPECT_FALSE(header->Modified()) << "defaults and the number are no change of the user's";
        // Numbering on insert has already put 1 in the new header; numbering on commit shows 0
        // until the document is written.
        EXPECT_EQ(header->FieldByName(QStringLiteral("Numero"))->AsInteger(), onInsert ? 1 : 0);
        header->FieldByName(QStringLiteral("Cliente"))->setValue(QStringLiteral("C1"));
        // A header posted without lines is refused but stays in Insert with its values, so the
        // same header can go on to receive its first line.
        EXPECT_EQ(refusal([&] { header->Post(); }), TfwDocument::NoLinesText);
        EXPECT_EQ(header->State(), dataset::DataSetState::Insert);
        EXPECT_TRUE(stored().isEmpty());

        addLine(doc, QStringLiteral("uno"));
        // This post writes the header as well, which is why the header reaches Browse below
        // without a successful Post of its own. The second line then joins a header already stored
        // and takes no further number.
        doc->lines->DataSet()->Post();
        addLine(doc, QStringLiteral("dos"));
        doc->lines->DataSet()->Post();
        EXPECT_EQ(header->State(), dataset::DataSetState::Browse);
        EXPECT_EQ(stored(), QStringList({"C|2|1|C1", "L|2|101|uno", "L|2|102|dos"}))
            << "company 2 of the context, not the session's 1; lines numbered in order";
        EXPECT_EQ(counter(), 1);
        EXPECT_EQ(doc->lines->DataSet()->RecordCount(), 2);
    }
}

TEST_F(DocumentTest, AFirstLineThatFailsTakesItsNewHeaderBackWithIt)
{
    struct Case {
        const char *name;
        TfwNumbering::When when;
        const char *text;
        // It also selects the check: with text, the EStop message must match exactly; when empty,
        // whatever exception the database write raises is accepted.
        const char *refusal; // empty: the database refuses the write
    };
    const Case cases[] = {
        {"refused by the rule, numbered on insert", TfwNumbering::When::OnInsert, "MAL", "Línea no válida"},
        {"refused by the database, numbered on insert", TfwNumbering::When::OnInsert, "ROMPE", ""},
        {"refused by the database, numbered on commit", TfwNumbering::When::OnCommit, "ROMPE", ""},
    };
    for (const Case &c : cases) {
        clear();
        const bool onInsert = c.when == TfwNumbering::When::OnInsert;
        TFxOrderDocument *doc = document(c.when);
        dataset::DataSet *header = doc->header->DataSet();
        doc->NewDocument();
        header->FieldByName(QStringLiteral("Cliente"))->setValue(QStringLiteral("C1"));
        addLine(doc, QLatin1String(c.text));
        if (*c.refusal)
            EXPECT_EQ(refusal([&] { doc->lines->DataSet()->Post(); }), QString::fromUtf8(c.refusal)) << c.name;
        else
            EXPECT_ANY_THROW(doc->lines->DataSet()->Post()) << c.name;
        EXPECT_TRUE(stored().isEmpty()) << c.name;
        // Numbering on insert took 1 in NewDocument, before the failed write began, so the
        // rollback leaves the counter at 1. Numbering on commit took it inside that write, so the
        // counter falls back to 0.
        EXPECT_EQ(counter(), onInsert ? 1 : 0) << c.name << ": a number taken inside the write went back with it";
        EXPECT_EQ(header->State(), dataset::DataSetState::Insert) << c.name;
        EXPECT_EQ(header->FieldByName(QStringLiteral("Cliente"))->AsString(), "C1") << c.name;
        // The document must forget a number that was rolled back and keep one taken earlier.
        // Otherwise the retry would use a number the counter no longer covers, or take a second
        // one.
        EXPECT_EQ(doc->TakenNumberText(), onInsert ? "1" : "") << c.name;

        // Mended, the same document goes in with the same number.
        doc->lines->DataSet()->FieldByName(QStringLiteral("Texto"))->setValue(QStringLiteral("bien"));
        // Both modes end with number 1 and counter 1: the first reuses the number it holds, the
        // second takes it again from 0.
        doc->lines->DataSet()->Post();
        EXPECT_EQ(stored(), QStringList({"C|2|1|C1", "L|2|101|bien"})) << c.name;
        EXPECT_EQ(counter(), 1) << c.name;
    }
}

TEST_F(DocumentTest, CancellingANewDocumentGivesItsNumberBack)
{
    TFxOrderDocument *doc = document();
    doc->NewDocument();
    EXPECT_EQ(counter(), 1);
    // Cancelling the header is what triggers GiveBack, here with "1", which lowers the counter
    // from 1 to 0.
    doc->header->DataSet()->Cancel();
    EXPECT_EQ(doc->given, QStringList {"1"});
    EXPECT_EQ(counter(), 0);

    TFxOrderDocument *onCommit = document(TfwNumbering::When::OnCommit);
    onCommit->NewDocument();
    onCommit->header->DataSet()->Cancel();
    EXPECT_TRUE(onCommit->given.isEmpty()) << "nothing was taken";
    EXPECT_EQ(counter(), 0);
}

TEST_F(DocumentTest, WarningsAndQuestionsGoToTheResolver)
{
    struct Case {
        const char *name;
        const char *text;
        bool hasResolver;
        bool answer;
        bool stored;
        // Expected number of calls to the resolver.
        int asked;
    };
    const Case cases[] = {
        {"a question without a resolver stops", "PREGUNTA", false, false, false, 0},
        {"a warning without a resolver passes", "AVISO", false, false, true, 0},
        {"a question answered no stops", "PREGUNTA", true, false, false, 1},
        {"a question answered yes goes on", "PREGUNTA", true, true, true, 1},
        {"a warning is shown", "AVISO", true, true, true, 1},
        {"a line with nothing to say asks nothing", "bien", true, false, true, 0},
    };
    for (const Case &c : cases) {
        clear();
        TFxOrderDocument *doc = document();
        int asked = 0;
        if (c.hasResolver)
            doc->Resolver = [&asked, answer = c.answer](const TfwRuleNotes &) {
                ++asked;
                return answer;
            };
        doc->NewDocument();
        addLine(doc, QLatin1String(c.text));
        if (c.stored)
            doc->lines->DataSet()->Post();
        else
            EXPECT_THROW(doc->lines->DataSet()->Post(), EAbort) << c.name;
        // An accepted line leaves two rows, the header and the line; a stopped one leaves neither.
        EXPECT_EQ(stored().size(), c.stored ? 2 : 0) << c.name;
        EXPECT_EQ(asked, c.asked) << c.name;
    }
}

TEST_F(DocumentTest, DeletingAHeaderDeletesItsLinesInOneTransaction)
{
    // These rows bypass the document, so no number is taken. The entry in fx_referencias points at
    // order 8 and blocks its deletion; order 7 has none and can go.
    s_db->exec(QStringLiteral("INSERT INTO fx_pedidos VALUES (2, 7, 'C7'), (2, 8, 'C8');"
                              "INSERT INTO fx_pedidos_lineas VALUES (2, 7, 1, 'a'), (2, 7, 2, 'b'), (2, 8, 1, 'c');"
                              "INSERT INTO fx_referencias VALUES (2, 8)"));
    TFxOrderDocument *doc = document();
    // The key holds only the order number; the company, 2, comes from the document's context.
    doc->OpenDocument({7});
    EXPECT_EQ(doc->lines->DataSet()->RecordCount(), 2);
    EXPECT_EQ(doc->NextLineNumber(), 3);
    doc->header->DataSet()->Delete();
    EXPECT_EQ(stored(), QStringList({"C|2|8|C8", "L|2|801|c"}));

    // A header the database keeps keeps its lines too.
    doc->OpenDocument({8});
    EXPECT_ANY_THROW(doc->header->DataSet()->Delete());
    EXPECT_EQ(stored(), QStringList({"C|2|8|C8", "L|2|801|c"}));
    EXPECT_EQ(doc->lines->DataSet()->RecordCount(), 1) << "the lines shown again";
}

} // namespace
