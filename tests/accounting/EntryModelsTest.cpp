// The entry editor's model entries, VAT-book links and bills on the
// database: which model lines become journal lines and with what account and
// amount, the invoice card's amount and book, the bill selection's tidy-up.
#include "accounting/EntryEditing.h"
#include "accounting/dmLDGModelos.h"
#include "accounting/dmLDGAsientos.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DatabaseError.h"
#include "platform/dataset/core/Field.h"
#include "tests/accounting/LedgerTestSupport.h"

namespace talvo {
namespace {

using Line = test::FxModelLine;

// Tests write the journal and model rows first, then open an editor on entry 5 of 2024 and drive
// it as a user would. Results are read back from the database or from the editor's public state.
// Callbacks take the place of the windows, so a test controls what a search, card or selection
// returns.
class EntryModelsTest : public test::LedgerTest<EntryModelsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_entry_models")); }
    void SetUp() override
    {
        test::LedgerTest<EntryModelsTest>::SetUp();
        // The database is opened once for the suite and outlives each test, so rows left by an
        // earlier test would show up in the next one's figures. Lines go before their headers, and
        // headers before the year.
        for (const char *table : {"LDGAsientosLin", "LDGAsientosCab", "LDGEjercicios", "Efectos"})
            s_db->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        test::writeSmallChart(*s_db);
        // The counter of 7 lies above the entry numbers these tests write, 2 and 5.
        test::writeFiscalYear(*s_db, {.year = 2024, .entryCounter = 7});
        // The entry being typed: a draft without lines.
        test::writeJournalEntry(*s_db, {.number = 5, .state = 0});
    }
    // OpenEntry reads the entry as stored at that moment, so a test that changes entry 5 or its
    // lines directly does so before calling this. The editor is created under m_owner and no test
    // deletes it; a test may open several in turn.
    TpcEdicionAsientos *editor()
    {
        auto *e = new TpcEdicionAsientos(m_owner.get(), m_conn.get(), TfwContext {.Company = 1});
        // The entries window's asks, as the window passes them.
        e->Ask = WindowAsk();
        e->AskForText = WindowAskText();
        // The answer is read when the search runs, not when the editor is made, so a test can set
        // searchAnswer after calling editor().
        e->SearchSubaccount = [this](const QString &text) {
            searches << text;
            return searchAnswer;
        };
        e->OpenEntry(2024, 5);
        return e;
    }
    // The user's first line of model 5: account, debit amount, model.
    void typeFirstLine(TpcEdicionAsientos *e, const QString &amount = QStringLiteral("100"))
    {
        // The account and amount are on the line before the model is chosen, so SetModelo finds
        // both filled in. The post comes last because that is when the rest of the model is turned
        // into journal lines.
        e->AppendLine();
        e->SetAccountText(QStringLiteral("43000001"));
        e->TypeAmount(0, amount);
        e->SetModelo(5);
        e->PostLine();
    }
    // Each line reads as number, account, sign and amount, for example 10000|43000001|D|100.00. It
    // comes from the database, so a line still being inserted in the editor does not appear.
    QStringList lines() { return test::journalEntryLines(*s_db, 2024, 5); }
    // Model 5, whose first line takes the user's customer (prefix 43,
    // debit), followed by `rest`.
    void writeModel(const QString &name, std::vector<Line> rest)
    {
        // This line has no formula: its amount is the one typeFirstLine enters. The vector is
        // taken by value, so inserting here leaves the caller's lines alone.
        rest.insert(rest.begin(), Line {.line = 10000, .account = QStringLiteral("43"), .sign = 1});
        test::writeModelEntries(*s_db, {{5, name, std::move(rest)}});
    }
    // A credit line of a model worth `formula`.
    static Line credit(int line, const char *account, const char *formula, int condition = 0)
    {
        // Sign 2 becomes H in the journal and sign 1 becomes D. A condition of 1 leaves the line
        // out when its amount comes to 0.
        return {.line = line,
            .account = QString::fromLatin1(account),
            .sign = 2,
            .formula = QString::fromUtf8(formula),
            .condition = condition};
    }
    // The entry being typed with its one line: the customer's debit of 100.
    void writeTypedLine(const QString &document = QString())
    {
        // Writing number 5 again replaces the draft from SetUp. Without an argument the line has
        // no document, which the invoice card test depends on.
        test::writeJournalEntry(*s_db,
            {.number = 5,
                .state = 0,
                .lines = {{.account = QStringLiteral("43000001"),
                    .sign = QStringLiteral("D"),
                    .amount = QStringLiteral("100"),
                    .document = document}}});
    }

    // The texts handed to the sub-account search, in order; an empty list means that the user was
    // never asked.
    QStringList searches;
    // Without a value the search counts as cancelled, which is the state each test starts in.
    std::optional<QString> searchAnswer;
};

TEST_F(EntryModelsTest, ConditionDecidedOnTheFirstEvaluation)
{
    // The second line is worth 0 and only wanted when not zero; the third
    // balances the entry.
    writeModel(
        QStringLiteral("Cobro"), {credit(20000, "40000001", "0", 1), credit(30000, "57200001", "AstDebe - AstHaber")});
    TpcEdicionAsientos *e = editor();
    typeFirstLine(e);
    EXPECT_EQ(lines(), (QStringList {"10000|43000001|D|100.00", "20000|57200001|H|100.00"}));
    EXPECT_TRUE(searches.isEmpty()); // full sub-accounts need no search
    EXPECT_FALSE(e->ApplyingModel);
    EXPECT_EQ(e->Variables.Diferencia, Currency());
}

TEST_F(EntryModelsTest, ChoosingAModelTakesItsFirstLine)
{
    test::writeModelEntries(*s_db,
        {{5, QStringLiteral("Cobro"),
            {{.line = 10000,
                 .description = QStringLiteral("Cliente"),
                 .account = QStringLiteral("43"),
                 .sign = 2,
                 .book = 2},
                {.line = 20000, .account = QStringLiteral("57200001"), .sign = 1}}}});
    TpcEdicionAsientos *e = editor();
    e->AppendLine();
    EXPECT_EQ(test::RaisedText([&] { e->SetModelo(9); }), QStringLiteral("El modelo de asiento: 9 no existe"));

    e->Remembered.Cuenta = QStringLiteral("43000002"); // lies under the model's prefix
    // The new line has no amount yet, so choosing the model fills in this remembered 30.
    e->Remembered.Importe = Currency::fromInt(30);
    e->SetModelo(5);
    EXPECT_EQ(e->Lin->ModeloLinea->AsInteger(), 10000);
    EXPECT_EQ(e->Variables.Modelo, QStringLiteral("Cobro: Cliente"));
    EXPECT_EQ(e->Lin->Cuenta->AsString(), QStringLiteral("43000002"));
    EXPECT_EQ(e->Lin->Importe->AsCurrency(), Currency::fromInt(30));
    EXPECT_EQ(e->Lin->FacturaLibro->AsInteger(), 2);
    EXPECT_EQ(e->Lin->Signo->AsString(), QStringLiteral("H"));

    // Another remembered account leaves the model's prefix on the line.
    e->Lin->Cuenta->Clear();
    // The account is cleared just before this, as otherwise 43000002 from the first choice would
    // still be on the line when the model is chosen again.
    e->Remembered.Cuenta = QStringLiteral("57200001");
    e->SetModelo(5);
    EXPECT_EQ(e->Lin->Cuenta->AsString(), QStringLiteral("43"));

    // A line linked to an invoice of the other book asks first.
    e->Lin->FacturaLibro->setAsInteger(1);
    // With an invoice number the line really is linked, to book 1, while the model's first line
    // asks for book 2. That mismatch brings up the question.
    e->Lin->FacturaNumero->setAsInteger(4);
    TfwScriptedMessages messages;
    messages.answer(TfwScriptedMessages::result(mrNo));
    // Answering No ends the choice with Abort, and the line keeps its book 1 instead of taking the
    // model's 2.
    EXPECT_THROW(e->SetModelo(5), dataset::Abort);
    EXPECT_EQ(messages.texts(),
        QStringList {QStringLiteral(
            "El Modelo no corresponde con el Libro de Facturas para esta línea. ¿Confirma el Cambio? ")});
    EXPECT_EQ(e->Lin->FacturaLibro->AsInteger(), 1);
}

TEST_F(EntryModelsTest, CancelledSearchStopsTheRestOfTheModel)
{
    // The 57 is a group, so it needs a search, which nobody answers here. The line after it has a
    // full account and a plain amount and could be posted by itself, so its absence shows that the
    // whole run stopped.
    writeModel(QStringLiteral("Cobro"), {credit(20000, "57", "AstDebe"), credit(30000, "40000001", "1")});
    TpcEdicionAsientos *e = editor();
    typeFirstLine(e);
    EXPECT_EQ(searches, QStringList {QStringLiteral("57")});
    EXPECT_EQ(lines(), QStringList {"10000|43000001|D|100.00"});
    // The line begun for the cancelled search must not stay open, or the user would be left in a
    // half-filled insert.
    EXPECT_NE(e->Lin->DataSet()->State(), dataset::DataSetState::Insert);
    EXPECT_FALSE(e->ApplyingModel);
}

TEST_F(EntryModelsTest, CounterpartOfTheLastUseSuggestsTheSearch)
{
    // The formula balances the entry being typed, so the new line is worth 100 - 0 = 100 and not
    // the 10 of the earlier entry.
    writeModel(QStringLiteral("Cobro"), {credit(20000, "57", "AstDebe - AstHaber")});
    // Entry 2 used the model with the same customer and the bank 57200001.
    test::writeJournalEntry(*s_db,
        {.number = 2,
            .lines = {{.account = QStringLiteral("43000001"),
                          .sign = QStringLiteral("D"),
                          .amount = QStringLiteral("10"),
                          .model = 5,
                          .modelLine = 10000},
                {.account = QStringLiteral("57200001"),
                    .sign = QStringLiteral("H"),
                    .amount = QStringLiteral("10"),
                    .modelLine = 20000}}});
    TpcEdicionAsientos *e = editor();
    searchAnswer = QStringLiteral("57200001");
    typeFirstLine(e);
    EXPECT_EQ(searches, QStringList {QStringLiteral("57200001")});
    EXPECT_EQ(lines(), (QStringList {"10000|43000001|D|100.00", "20000|57200001|H|100.00"}));
    // A line made from the model keeps its model line but not the model number, the same shape as
    // the second line of entry 2. The model number stays on the first line.
    EXPECT_EQ(value(QStringLiteral("SELECT COALESCE(Modelo, 0) || '/' || ModeloLinea FROM LDGAsientosLin "
                                   "WHERE Numero = 5 AND Linea = 20000")),
        QStringLiteral("0/20000"));
}

TEST_F(EntryModelsTest, AccountFiguresOnlyForTheAmount)
{
    // The bank owes 120 in the journal.
    test::writeJournalEntry(*s_db,
        {.number = 2,
            .lines
            = {{.account = QStringLiteral("43000002"), .sign = QStringLiteral("D"), .amount = QStringLiteral("120")},
                {.account = QStringLiteral("57200001"),
                    .sign = QStringLiteral("H"),
                    .amount = QStringLiteral("120")}}});
    writeModel(QStringLiteral("Traspaso"),
        {// Tested with the account at 0: left out despite its balance.
            credit(20000, "57200001", "CtaSaldo", 1),
            {.line = 30000, .account = QStringLiteral("57200001"), .sign = 1, .formula = QStringLiteral("ctasaldo")}});
    TpcEdicionAsientos *e = editor();
    typeFirstLine(e);
    // The account has 0 in debit and 120 in credit, so its balance is -120. It is stored as a
    // negative debit, not turned into a credit. The lower-case name in the formula works like
    // CtaSaldo.
    EXPECT_EQ(lines(), (QStringList {"10000|43000001|D|100.00", "20000|57200001|D|-120.00"}));
}

TEST_F(EntryModelsTest, AskedAmounts)
{
    // The first two lines have no formula, so their amounts are asked for. The last has one and
    // needs no answer: 2,5 * 2 is read with a decimal comma and gives 5.
    writeModel(QStringLiteral("Gasto"),
        {{.line = 20000, .description = QStringLiteral("Portes"), .account = QStringLiteral("40000001"), .sign = 2},
            {.line = 30000,
                .description = QStringLiteral("Ajuste"),
                .account = QStringLiteral("57200001"),
                .sign = 2,
                .condition = 1},
            credit(40000, "57200001", "2,5 * 2")});
    {
        // A decimal comma; an empty answer is 0, left out by the condition.
        TpcEdicionAsientos *e = editor();
        TfwScriptedMessages messages;
        // Answers are used up in the order of the model's lines: 12,5 goes to Portes and the empty
        // one to Ajuste.
        messages.answer({TfwScriptedMessages::text(QStringLiteral("12,5")), TfwScriptedMessages::text(QString())});
        typeFirstLine(e);
        EXPECT_EQ(
            lines(), (QStringList {"10000|43000001|D|100.00", "20000|40000001|H|12.50", "30000|57200001|H|5.00"}));
        EXPECT_EQ(messages.messages.size(), 0);
        // No answer left over, and no message shown, means that exactly the two lines without a
        // formula were asked about.
        EXPECT_EQ(messages.pendingAnswers(), 0);
    }
    {
        // A cancelled prompt ends the application.
        test::writeJournalEntry(*s_db, {.number = 5, .state = 0});
        TpcEdicionAsientos *e = editor();
        TfwScriptedMessages messages;
        messages.answer(TfwScriptedMessages::cancel());
        typeFirstLine(e);
        EXPECT_EQ(lines(), QStringList {"10000|43000001|D|100.00"});
        EXPECT_FALSE(e->ApplyingModel);
    }
}

TEST_F(EntryModelsTest, FormulaErrorLeavesOutItsLine)
{
    // The first formula ends in a division without a divisor. Unlike a cancelled search or prompt,
    // this costs just its own line: the next one is still posted, with the 100 of the debit side.
    writeModel(QStringLiteral("Cobro"), {credit(20000, "40000001", "AstDebe /"), credit(30000, "57200001", "AstDebe")});
    TpcEdicionAsientos *e = editor();
    TfwScriptedMessages messages;
    typeFirstLine(e);
    EXPECT_EQ(messages.messages.size(), 1); // the parser's message
    EXPECT_EQ(lines(), (QStringList {"10000|43000001|D|100.00", "20000|57200001|H|100.00"}));
}

// One opening of the invoice card on a line of 100. An issued invoice on the debit side, or a
// received one on the credit side, hands the card the amount as it is; on the opposite side the
// sign is reversed.
struct InvoiceCase {
    bool issued;
    const char *sign;
    int handed; // the amount the card gets
    int returned; // the card's registration number
    // 2 for issued invoices and 1 for received ones. The query reads an empty book as 0, so 0
    // covers a cleared field.
    int book; // FacturaLibro afterwards
};

TEST_F(EntryModelsTest, InvoiceCardAmountAndBook)
{
    const InvoiceCase cases[] = {
        {true, "D", 100, 7, 2}, {true, "H", -100, 7, 2}, {false, "H", 100, 3, 1}, {false, "D", -100, 3, 1},
        {true, "D", 100, 0, 0}, // no invoice: book and number cleared
    };
    writeTypedLine(QStringLiteral("F-1"));
    for (const InvoiceCase &c : cases) {
        // Each case starts again from book 2 and number 9. For a received invoice the book must
        // therefore change from 2 to 1, and for no invoice both values must disappear.
        s_db->exec(QStringLiteral("UPDATE LDGAsientosLin SET Signo = '%1', FacturaLibro = 2, FacturaNumero = 9")
                       .arg(QLatin1String(c.sign)));
        TpcEdicionAsientos *e = editor();
        QList<TEntryInvoiceCall> calls;
        e->InvoiceCard = [&](TEntryInvoiceCall &call) {
            // The call is copied before the card changes it, so calls[0] still holds the number 9
            // that was handed over and not the returned one.
            calls << call;
            // The card writes its figures through this pointer, and the editor remembers them
            // afterwards, as the check on Remembered.Factura shows.
            call.Importes->Base = Currency::fromInt(80);
            call.FacturaNumero = c.returned;
        };
        e->OpenLineInvoice(c.issued);
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls[0].Importe, Currency::fromInt(c.handed)) << c.issued << c.sign;
        EXPECT_EQ(calls[0].FacturaNumero, 9);
        EXPECT_EQ(calls[0].Documento, QStringLiteral("F-1"));
        EXPECT_EQ(e->Remembered.Factura.Base, Currency::fromInt(80));
        EXPECT_EQ(value(QStringLiteral("SELECT COALESCE(FacturaLibro, 0) || '/' || COALESCE(FacturaNumero, 0) "
                                       "FROM LDGAsientosLin")),
            QStringLiteral("%1/%2").arg(c.book).arg(c.returned))
            << c.issued << c.sign;
    }
}

TEST_F(EntryModelsTest, InvoiceCardNeedsAccountAndDocument)
{
    // The line has an account but no document, so the refusal comes from the document, and it must
    // come before the card is opened.
    writeTypedLine();
    TpcEdicionAsientos *e = editor();
    int opened = 0;
    e->InvoiceCard = [&](TEntryInvoiceCall &) { ++opened; };
    const QString text = test::RaisedText([&] { e->OpenLineInvoice(false); });
    EXPECT_TRUE(text.contains(QStringLiteral("No puede quedarse sin rellenar."))) << text.toStdString();
    EXPECT_EQ(opened, 0);

    TfwScriptedMessages messages;
    // Showing the invoice of a line without one is answered with a message, whereas opening the
    // card on an incomplete line raises an error.
    e->ShowLineInvoice(); // no book
    EXPECT_EQ(messages.texts(), QStringList {QStringLiteral("Esta línea no tiene ninguna factura vinculada")});
    EXPECT_EQ(opened, 0);
}

TEST_F(EntryModelsTest, BillSelectionWindowByKindAndModel)
{
    test::writeModelEntries(*s_db,
        {{5, QStringLiteral("Cobro"), {{.line = 10000, .account = QStringLiteral("43"), .sign = 1, .portfolio = 2}}}});
    writeTypedLine();
    // Kind and portfolio number the sides differently: kind 2 opens the P window, but portfolio 2
    // on the model line opens the C window. The last case has both at 2, and the C window is
    // expected.
    const struct {
        int kind;
        int model;
        const char *window;
    } cases[] = {
        {0, 0, "TkvCA642"}, {1, 0, "TkvCA642C"}, {2, 0, "TkvCA642P"},
        {2, 5, "TkvCA642C"}, // the model line's portfolio side wins
    };
    for (const auto &c : cases) {
        // The model line is set in every case, but with model 0 there is no model to look it up
        // in, so the kind decides.
        s_db->exec(QStringLiteral("UPDATE LDGAsientosLin SET Modelo = %1, ModeloLinea = 10000").arg(c.model));
        TpcEdicionAsientos *e = editor();
        QList<TEntryBillSelection> opened;
        e->BillSelection = [&](TEntryBillSelection &s) {
            opened << s;
            // Nothing is settled here, so the selection reports false. The callback in the next
            // test changes the entry and returns true.
            return false;
        };
        e->SelectBills(c.kind);
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0].ClassName, QLatin1String(c.window)) << c.kind << "/" << c.model;
        EXPECT_EQ(opened[0].Cuenta, QStringLiteral("43000001"));
        EXPECT_EQ(opened[0].Numero, 5);
    }
}

TEST_F(EntryModelsTest, AfterTheBillSelectionTheCounterpartIsAsked)
{
    TpcEdicionAsientos *e = editor();
    e->AppendLine();
    // The selection settles a bill and adds a closing line without account.
    const auto settle = [this](const char *closingSign) {
        // The returned callback outlives the call to settle, so it captures the sign pointer by
        // value; the pointer refers to a string literal and stays valid.
        return [this, closingSign](TEntryBillSelection &s) {
            // The entry is rewritten in the database behind the editor's back, as a selection
            // window would do, so the editor has to read the lines again to see them.
            test::writeJournalEntry(*s_db,
                {.number = s.Numero,
                    .state = 0,
                    .lines = {{.account = QStringLiteral("43000001"),
                                  .sign = QStringLiteral("H"),
                                  .amount = QStringLiteral("60"),
                                  .document = QStringLiteral("R-1"),
                                  .conceptText = QStringLiteral("Cobro R-1")},
                        {.sign = QString::fromLatin1(closingSign),
                            .amount = QStringLiteral("60"),
                            .conceptText = QStringLiteral("Cliente 1")}}});
            return true;
        };
    };
    e->BillSelection = settle("D");
    searchAnswer = QStringLiteral("57200001");
    e->SelectBills(1);
    // The closing line has no account to start from, so the search is offered the group 57.
    EXPECT_EQ(searches, QStringList {QStringLiteral("57")});
    EXPECT_EQ(lines(), (QStringList {"1|43000001|H|60.00", "2|57200001|D|60.00"}));
    EXPECT_EQ(e->Lin->DataSet()->State(), dataset::DataSetState::Insert); // a new line follows
    // The counterpart's post balanced the entry: its totals are read again.
    EXPECT_EQ(e->Variables.Diferencia, Currency());
    // The counterpart's account must not be carried over as the suggestion for the new line.
    EXPECT_TRUE(e->Remembered.Cuenta.isEmpty());

    // A closing line the counterpart cannot be posted on: the user is told.
    e->Lin->DataSet()->Cancel();
    // The search still answers 57200001, so this time the account is found and the missing sign is
    // what stops the post.
    e->BillSelection = settle("");
    TfwScriptedMessages messages;
    e->SelectBills(1);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("Signo Incorrecto")))
        << messages.texts().first().toStdString();
    // The failed post leaves the closing line as the selection wrote it, without the account that
    // was found.
    EXPECT_EQ(lines(), (QStringList {"1|43000001|H|60.00", "2|||60.00"}));
}

TEST_F(EntryModelsTest, EditingALineLoadsItsModel)
{
    writeModel(QStringLiteral("Venta"), {credit(20000, "70", "AstDebe")});
    writeTypedLine();
    s_db->exec(QStringLiteral("UPDATE LDGAsientosLin SET Modelo = 5, ModeloLinea = 10000"));
    TpcEdicionAsientos *e = editor();
    e->Lin->DataSet()->First();
    // Putting the line into edit is enough to load the model; SetModelo is not called.
    e->Lin->DataSet()->Edit();
    ASSERT_FALSE(e->ModelLines()->IsEmpty());
    // The two are the customer line that writeModel adds in front and the credit line given above.
    EXPECT_EQ(e->ModelLines()->DataSet()->RecordCount(), 2);
    EXPECT_EQ(e->ModelLines()->Codigo->AsInteger(), 5);
    e->Lin->DataSet()->Cancel();
}

TEST_F(EntryModelsTest, OriginDocumentOpensByOrigin)
{
    QStringList opened;
    // The opener captures the local list by reference, so the previous one has to be put back
    // before the test ends, or a later call would write to a list that no longer exists.
    TfwModuleWindowOpener previous = SetModuleWindowOpener([&](const QString &name, const QVariant &key, bool modal) {
        opened << QStringLiteral("%1 %2 %3").arg(name, key.toString(), modal ? "modal" : "");
        return QVariant();
    });
    // Origins 3 and 4 share a window, and 8 and 0 open none.
    const struct {
        int origin;
        const char *window;
    } cases[] = {{1, "TkvVE402"}, {2, "TkvPV402"}, {3, "TkvCA401"}, {4, "TkvCA401"}, {5, "TkvCA340"}, {6, "TkvCA640"},
        {7, "TkvLDG516"}, {8, ""}, {0, ""}};
    for (const auto &c : cases) {
        opened.clear();
        // The one argument fills both places, so origin 3 gets the document D-3.
        s_db->exec(QStringLiteral("UPDATE LDGAsientosCab SET Origen = %1, OrigenDocumento = 'D-%1'").arg(c.origin));
        TpcEdicionAsientos *e = editor();
        e->OpenOriginDocument();
        // The space at the end is followed by the empty modal part, so this also checks that the
        // window is not modal. Origin 1 gives "TkvVE402 D-1 ".
        const QStringList expected = *c.window
            ? QStringList {QStringLiteral("%1 D-%2 ").arg(QLatin1String(c.window)).arg(c.origin)}
            : QStringList {};
        EXPECT_EQ(opened, expected) << c.origin;
    }
    SetModuleWindowOpener(previous);
}

TEST_F(EntryModelsTest, TypedTextsGoThroughTheRules)
{
    test::writeModelEntries(*s_db, {{5, QStringLiteral("Cobro"), {{.line = 10000, .sign = 2}}}});
    TpcEdicionAsientos *e = editor();
    e->Remembered.Concepto = QStringLiteral("Alquiler");
    e->AppendLine();
    // The point is filled with zeros up to eight digits: 43, five zeros and 1 give 43000001.
    e->Lin->Cuenta->setText(QStringLiteral("43.1"));
    EXPECT_EQ(e->Lin->Cuenta->AsString(), QStringLiteral("43000001"));
    // A lone point stands for the remembered concept.
    e->Lin->Concepto->setText(QStringLiteral("."));
    EXPECT_EQ(e->Lin->Concepto->AsString(), QStringLiteral("Alquiler"));
    EXPECT_EQ(test::RaisedText([&] { e->Lin->Modelo->setText(QStringLiteral("9")); }),
        QStringLiteral("El modelo de asiento: 9 no existe"));
    e->Lin->Modelo->setText(QStringLiteral("5"));
    EXPECT_EQ(e->Lin->Signo->AsString(), QStringLiteral("H"));
    // A typed sign is turned to upper case and replaces the H that the model has just set.
    e->Lin->Signo->setText(QStringLiteral("d"));
    EXPECT_EQ(e->Lin->Signo->AsString(), QStringLiteral("D"));
}

// Once a model's line knows its account, its formula gives the amount from
// the account's figures; a result of 0 keeps the amount typed.
TEST_F(EntryModelsTest, ModelFormulaTakesTheAccountsFigures)
{
    // 43000002 owes 120 in the journal.
    test::writeJournalEntry(*s_db,
        {.number = 2,
            .lines
            = {{.account = QStringLiteral("43000002"), .sign = QStringLiteral("D"), .amount = QStringLiteral("120")},
                {.account = QStringLiteral("57200001"),
                    .sign = QStringLiteral("H"),
                    .amount = QStringLiteral("120")}}});
    test::writeModelEntries(*s_db,
        {{5, QStringLiteral("Mitad"),
             {{.line = 10000, .account = QStringLiteral("43"), .sign = 1, .formula = QStringLiteral("CtaDebe / 2")}}},
            {7, QStringLiteral("Haber"),
                {{.line = 10000, .account = QStringLiteral("43"), .sign = 1, .formula = QStringLiteral("CtaHaber")}}}});
    // Model 5 halves the debit of 120 to 60, whether or not an amount was typed. Model 7 takes the
    // credit, which is 0, so the 30 typed stays.
    const struct {
        int model;
        const char *typed; // the amount typed before the model
        const char *amount;
    } cases[] = {{5, "", "60"}, {5, "30", "60"}, {7, "30", "30"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.model);
        TpcEdicionAsientos *e = editor();
        e->AppendLine();
        if (*c.typed)
            e->TypeAmount(0, QString::fromLatin1(c.typed));
        e->SetModelo(c.model);
        // At this point the line has just the group 43, so there is no account to take figures
        // from; the amount is worked out when the full account is entered next.
        EXPECT_EQ(e->Lin->Cuenta->AsString(), QStringLiteral("43"));
        e->SetAccountText(QStringLiteral("43000002"));
        EXPECT_EQ(e->Lin->Importe->AsCurrency(), Currency::parse(QString::fromLatin1(c.amount)));
        EXPECT_EQ(e->Variables.CuentaDebe, Currency::fromInt(120));
        // The line is dropped without posting, so the next case opens entry 5 empty again.
        e->Lin->Cancel();
    }
}

// A model whose account is a group missing from the chart still gives the
// line its group, book and sign.
TEST_F(EntryModelsTest, ModelGroupNeedNotBeAnAccount)
{
    test::writeModelEntries(*s_db,
        {{6, QStringLiteral("Compra"),
            {{.line = 10000,
                .description = QStringLiteral("Proveedor"),
                .account = QStringLiteral("41"),
                .sign = 2,
                .book = 1}}}});
    TpcEdicionAsientos *e = editor();
    e->AppendLine();
    // Typing the model sets the group on the line by way of the model's rules, which accept 41
    // although it is not in the chart. The same value stored straight into the field is refused at
    // the end of this test.
    EXPECT_TRUE(test::RaisedText([&] { e->Lin->Modelo->setText(QStringLiteral("6")); }).isEmpty());
    EXPECT_EQ(e->Lin->Cuenta->AsString(), QStringLiteral("41"));
    EXPECT_EQ(e->Lin->Signo->AsString(), QStringLiteral("H"));
    EXPECT_EQ(e->Lin->FacturaLibro->AsInteger(), 1);
    EXPECT_EQ(e->Variables.Modelo, QStringLiteral("Compra: Proveedor"));
    // With no account behind the group there is no title to show.
    EXPECT_TRUE(e->Variables.CuentaTitulo.isEmpty());
    // Stored by anyone else, the group is refused.
    EXPECT_EQ(test::RaisedText([&] { e->Lin->Cuenta->setAsString(QStringLiteral("41")); }),
        QStringLiteral("Cuenta Incorrecta"));
}

TEST_F(EntryModelsTest, LinkedFilesFolderOfAnEntry)
{
    // The entry number is padded with zeros to seven digits, so 15 becomes 0000015, and a
    // seven-digit number is used as it is. The year is a folder level of its own.
    EXPECT_EQ(EntryLinkedFilesFolder(2024, 15), QStringLiteral("LDGAsientos\\2024\\0000015"));
    EXPECT_EQ(EntryLinkedFilesFolder(2025, 1234567), QStringLiteral("LDGAsientos\\2025\\1234567"));
}

} // namespace
} // namespace talvo
