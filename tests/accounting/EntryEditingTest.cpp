// The rules of the journal-entry editor on the database: fiscal-year
// placement, typed accounts and amounts, running totals, the sign keys and
// the refusals of journal entries.
#include "accounting/EntryEditing.h"
#include "accounting/dmLDGAsientos.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "platform/dataset/core/DatabaseError.h"
#include "platform/dataset/core/Field.h"
#include "tests/accounting/LedgerTestSupport.h"

namespace talvo {
namespace {

// Drives the entry editor without its window, through its methods and through the fields of its
// header and line datasets, and compares the outcome with the database and with the editor's
// running totals and remembered values. A test first writes its rows by SQL, then builds an editor
// and opens the entry, because the editor works on what it has loaded. Messages, searches and bill
// releases go through replaceable callbacks or a scripted answer list, so tests can steer and
// record them. Each test begins with fiscal year 2024 alone, its counter at 7, and no entries.
class EntryEditingTest : public test::LedgerTest<EntryEditingTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_entry_editing")); }
    void SetUp() override
    {
        test::LedgerTest<EntryEditingTest>::SetUp();
        // Efectos is emptied as well, since bills left by another test could block the deletion of
        // lines here.
        for (const char *table : {"LDGAsientosLin", "LDGAsientosCab", "LDGEjercicios", "Efectos"})
            s_db->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        test::writeSmallChart(*s_db);
        test::writeFiscalYear(*s_db, {.year = 2024, .entryCounter = 7});
    }
    // Each call gives a new editor with its own totals and remembered values. It gets m_owner as
    // its owner, so the tests never delete it, even when they build one per case.
    TpcEdicionAsientos *editor()
    {
        auto *e = new TpcEdicionAsientos(m_owner.get(), m_conn.get(), TfwContext {.Company = 1});
        // The entries window's asks, as the window passes them.
        e->Ask = WindowAsk();
        e->AskForText = WindowAskText();
        return e;
    }
    // A draft entry 1 of 2024 with a debit and a credit line.
    void writeEntry(const QString &debit, const QString &credit, int state = 0)
    {
        // Tests call this again for the same entry and count on finding just these two lines
        // afterwards, numbered 1 and 2.
        test::FxJournalEntry entry;
        entry.state = state;
        entry.lines = {{.account = QStringLiteral("43000001"), .sign = QStringLiteral("D"), .amount = debit},
            {.account = QStringLiteral("57200001"), .sign = QStringLiteral("H"), .amount = credit}};
        test::writeJournalEntry(*s_db, entry);
    }
};

TEST_F(EntryEditingTest, TypedAccountTexts)
{
    TpcEdicionAsientos *e = editor();
    // Records the texts that reach the search, which shows what the editor could resolve by
    // itself. An empty answer stands for a search the user cancelled.
    QStringList searches;
    std::optional<QString> answer;
    e->SearchSubaccount = [&](const QString &text) {
        searches << text;
        return answer;
    };
    // The dot is filled with zeros up to eight digits: 43 and 1 leave room for five, which gives
    // 43000001.
    EXPECT_EQ(e->AccountFromText(QStringLiteral("43.1")), QStringLiteral("43000001"));
    EXPECT_EQ(e->Remembered.Cuenta, QStringLiteral("43000001"));
    EXPECT_EQ(e->AccountFromText(QStringLiteral(" . ")), QStringLiteral("43000001")); // "." repeats
    EXPECT_EQ(e->AccountFromText(QStringLiteral("57200001")), QStringLiteral("57200001"));
    // An empty text is a valid result, an empty account. It differs from the missing value that a
    // cancelled search returns below.
    EXPECT_EQ(e->AccountFromText(QStringLiteral("")), QString());
    EXPECT_TRUE(searches.isEmpty());

    answer = QStringLiteral("43000002");
    // Two digits without a dot are not a full account, so the search decides. Its answer is
    // remembered like a typed account, and the text is trimmed before it is handed over.
    EXPECT_EQ(e->AccountFromText(QStringLiteral("43")), QStringLiteral("43000002"));
    EXPECT_EQ(e->AccountFromText(QStringLiteral(" Caja ")), QStringLiteral("43000002"));
    EXPECT_EQ(searches, (QStringList {QStringLiteral("43"), QStringLiteral("Caja")}));
    EXPECT_EQ(e->Remembered.Cuenta, QStringLiteral("43000002"));

    answer.reset(); // a cancelled search changes nothing
    EXPECT_FALSE(e->AccountFromText(QStringLiteral("40")).has_value());
    EXPECT_EQ(e->Remembered.Cuenta, QStringLiteral("43000002"));
}

TEST_F(EntryEditingTest, NextFiscalYearOnlyAfterACalendarYear)
{
    TpcEdicionAsientos *e = editor();
    EXPECT_EQ(e->FiscalYearForDate(QDate(2024, 5, 1)), 2024);
    // A date inside an existing year only looks the year up and creates nothing.
    EXPECT_EQ(int(value(QStringLiteral("SELECT COUNT(*) FROM LDGEjercicios")).toInt()), 1);
    // 2026 does not directly follow 2024, the last year there is, so the date is refused and no
    // year is written.
    EXPECT_FALSE(test::RaisedText([&] { e->FiscalYearForDate(QDate(2026, 3, 1)); }).isEmpty());
    EXPECT_EQ(int(value(QStringLiteral("SELECT COUNT(*) FROM LDGEjercicios")).toInt()), 1);
    // 2025 does follow a year that ran from January to December, so it is created on the spot, as
    // a calendar year too.
    EXPECT_EQ(e->FiscalYearForDate(QDate(2025, 3, 1)), 2025);
    EXPECT_EQ(value(QStringLiteral("SELECT FechaCierre::date::text FROM LDGEjercicios WHERE Ejercicio = 2025")),
        QStringLiteral("2025-12-31"));

    s_db->exec(QStringLiteral("DELETE FROM LDGEjercicios"));
    // This year runs from July to June. August 2025 comes right after its closing, yet no next
    // year is made from it, because that happens only after a calendar year.
    test::writeFiscalYear(*s_db, {.year = 2024, .opening = QDate(2024, 7, 1), .closing = QDate(2025, 6, 30)});
    EXPECT_FALSE(test::RaisedText([&] { e->FiscalYearForDate(QDate(2025, 8, 1)); }).isEmpty());
    EXPECT_EQ(int(value(QStringLiteral("SELECT COUNT(*) FROM LDGEjercicios")).toInt()), 1);
}

TEST_F(EntryEditingTest, DateCannotMoveAnEntryWithLinesToAnotherYear)
{
    writeEntry(QStringLiteral("100"), QStringLiteral("100"));
    // The target year has to exist; otherwise the refusal could come from the missing year instead
    // of from the entry's lines.
    test::writeFiscalYear(*s_db, {.year = 2025});
    TpcEdicionAsientos *e = editor();
    e->OpenEntry(2024, 1);
    e->Cab->Edit();
    // Only the beginning of the text is compared, as a note follows it.
    const QString text = test::RaisedText([&] { e->SetHeaderDate(QDate(2025, 2, 1)); });
    EXPECT_TRUE(text.startsWith(QStringLiteral("No es posible cambiar la fecha de un asiento con líneas, si esta "
                                               "fecha supone un cambio de ejercicio. \r\n\r\nNOTA: ")))
        << text.toStdString();
    // A move within the year is allowed even with lines. The month follows the date, and the date
    // is remembered for the next entry.
    e->SetHeaderDate(QDate(2024, 3, 5));
    EXPECT_EQ(e->Cab->Mes->AsInteger(), 3);
    EXPECT_EQ(e->Remembered.Fecha, QDate(2024, 3, 5));
}

// The first two fields are the amounts of the entry's existing lines, the last two what the
// balance key must leave on a newly added line.
struct SignKeyCase {
    const char *debit;
    const char *credit;
    const char *sign;
    const char *amount;
};

TEST_F(EntryEditingTest, BalanceKeyFillsTheMissingSide)
{
    // A debit of 150 against a credit of 100 lacks 50 on the credit side, so the line becomes H
    // 50; the mirrored case gives D 50. A balanced entry gets D with amount 0.
    const SignKeyCase cases[] = {
        {"150", "100", "H", "50"},
        {"100", "150", "D", "50"},
        {"100", "100", "D", "0"},
    };
    for (const SignKeyCase &c : cases) {
        writeEntry(QString::fromLatin1(c.debit), QString::fromLatin1(c.credit));
        TpcEdicionAsientos *e = editor();
        e->OpenEntry(2024, 1);
        e->AppendLine();
        EXPECT_EQ(e->Lin->Linea->AsInteger(), 10002); // the last line + 10000
        e->Lin->Cuenta->setAsString(QStringLiteral("40000001"));
        ASSERT_TRUE(e->SignKey(QLatin1Char('c')));
        // Read from the table rather than from the field, because the key also posts the line.
        EXPECT_EQ(value(QStringLiteral("SELECT Signo || ' ' || CAST(Importe AS numeric(19,0)) FROM LDGAsientosLin "
                                       "WHERE Linea = 10002")),
            QStringLiteral("%1 %2").arg(QLatin1String(c.sign), QLatin1String(c.amount)))
            << c.debit << "/" << c.credit;
        EXPECT_EQ(e->Variables.Diferencia, Currency()) << c.debit << "/" << c.credit;
        // The return value tells whether the key was one of the editor's own; an unknown one is
        // left to the caller.
        EXPECT_FALSE(e->SignKey(QLatin1Char('x')));
    }
}

TEST_F(EntryEditingTest, TypedAmountsSetTheSideRoundAndRunTotals)
{
    writeEntry(QStringLiteral("100"), QStringLiteral("100"));
    TpcEdicionAsientos *e = editor();
    e->Decimales = 2;
    e->OpenEntry(2024, 1);
    EXPECT_EQ(e->Variables.TotalDebe, Currency::fromInt(100));
    e->Lin->DataSet()->Last(); // the credit line of 100
    EXPECT_EQ(e->Variables.CuentaTitulo, QStringLiteral("Cuenta 57200001")); // the line's names shown
    EXPECT_EQ(e->Variables.Modelo, QString());
    e->Lin->Edit();
    // Takes the line's old amount out of the totals before typing starts. The credit of 100 came
    // wholly from this line, so the base is 0 and the new amount is not counted on top of the old
    // one.
    e->StartLineEdit();
    EXPECT_EQ(e->CreditBase(), Currency());
    // Column 0 is the debit side, so typing there turns the H line into D. The debit becomes 100
    // plus 100, and the credit falls to 0.
    e->TypeAmount(0, QStringLiteral("100"));
    EXPECT_EQ(e->Lin->Signo->AsString(), QStringLiteral("D"));
    EXPECT_EQ(e->Lin->Importe->AsCurrency(), Currency::fromInt(100));
    EXPECT_EQ(e->Variables.TotalDebe, Currency::fromInt(200));
    EXPECT_EQ(e->Variables.TotalHaber, Currency());
    EXPECT_EQ(e->Remembered.Importe, Currency::fromInt(100));

    // Column 1 is the credit side. The comma is the decimal mark and 10,554 rounds to 10.55 at two
    // decimals; the line leaves the debit again, so the difference is 100 less 10.55, which is
    // 89.45.
    e->TypeAmount(1, QStringLiteral("10,554"));
    EXPECT_EQ(e->Lin->Signo->AsString(), QStringLiteral("H"));
    EXPECT_EQ(e->Lin->Importe->AsCurrency(), Currency::parse(QStringLiteral("10.55")));
    EXPECT_EQ(e->Variables.TotalHaber, Currency::parse(QStringLiteral("10.55")));
    EXPECT_EQ(e->Variables.Diferencia, Currency::parse(QStringLiteral("89.45")));
    e->PostLine();
    EXPECT_EQ(value(QStringLiteral("SELECT CAST(Importe AS text) FROM LDGAsientosLin WHERE Linea = 2")),
        QStringLiteral("10.5500"));
    // Posting must not add the amount a second time, as typing has already counted it.
    EXPECT_EQ(e->Variables.TotalHaber, Currency::parse(QStringLiteral("10.55")));
}

TEST_F(EntryEditingTest, ConceptAndDocumentDotRepeats)
{
    writeEntry(QStringLiteral("100"), QStringLiteral("100"));
    TpcEdicionAsientos *e = editor();
    e->OpenEntry(2024, 1);
    e->Lin->Edit();
    e->SetConceptText(QStringLiteral("Pago alquiler"));
    e->SetDocumentText(QStringLiteral("F-12"));
    // The edit is thrown away but its texts stay remembered, because they are kept when they are
    // set and not when the line is posted.
    e->Lin->DataSet()->Cancel();
    e->Lin->DataSet()->Last();
    e->Lin->Edit();
    e->SetConceptText(QStringLiteral(" ."));
    e->SetDocumentText(QStringLiteral("."));
    EXPECT_EQ(e->Lin->Concepto->AsString(), QStringLiteral("Pago alquiler"));
    EXPECT_EQ(e->Lin->Documento->AsString(), QStringLiteral("F-12"));
}

TEST_F(EntryEditingTest, JournalEntryRefusesEditsButNavigates)
{
    writeEntry(QStringLiteral("100"), QStringLiteral("100"), 1);
    test::FxJournalEntry other;
    other.number = 2;
    other.state = 1;
    test::writeJournalEntry(*s_db, other);
    TpcEdicionAsientos *e = editor();
    QStringList status;
    e->ShowStatus = [&status](const QString &text) { status << text; };
    e->OpenEntry(2024, 1);
    // The refusal is a silent abort, and its text goes to the status callback instead of a message
    // box.
    EXPECT_THROW(e->AppendLine(), dataset::Abort);
    EXPECT_EQ(status, QStringList {JournalEntryRefusalText()});
    EXPECT_EQ(JournalEntryRefusalText(),
        QStringLiteral("ASIENTO EN EL DIARIO. Si desea modificarlo debera pasarlo al \"Borrador\""));
    TfwScriptedMessages messages;
    // No value means that there is no question to ask, so the deletion ends here.
    EXPECT_FALSE(e->GetDeleteConfirmation(false).has_value());

    EXPECT_TRUE(e->NavigateToNumber(2));
    EXPECT_EQ(e->Cab->Numero->AsInteger(), 2);
    // An unknown number is answered with a message and false, not with an exception.
    EXPECT_FALSE(e->NavigateToNumber(9));
    EXPECT_EQ(messages.texts().last(), QStringLiteral("Numero Inexistente: 9"));
}

TEST_F(EntryEditingTest, DeleteRules)
{
    writeEntry(QStringLiteral("100"), QStringLiteral("100"));
    TpcEdicionAsientos *e = editor();
    e->OpenEntry(2024, 1);
    EXPECT_EQ(e->GetDeleteConfirmation(false), QStringLiteral("¿Borrar Línea?"));
    EXPECT_TRUE(test::RaisedText([&] { e->CheckHeaderDelete(); }).isEmpty());
    // Origins 1 and 2 tie the entry to an invoice and block its deletion, but only when a document
    // is named: origin 1 with an empty document passes.
    const struct {
        int origin;
        const char *document;
        const char *text;
    } cases[] = {
        {1, "A-15", "No es posible borrar este asiento porque esta vinculado con: Factura Ventas: A-15"},
        {2, "C-3", "No es posible borrar este asiento porque esta vinculado con: Factura Compras: C-3"}, {1, "", ""},
        {5, "R-1", ""}, // a remittance's entry goes through the line rules
    };
    for (const auto &c : cases) {
        s_db->exec(QStringLiteral("UPDATE LDGAsientosCab SET Origen = %1, OrigenDocumento = '%2'")
                       .arg(c.origin)
                       .arg(QLatin1String(c.document)));
        // The header was changed by SQL behind the editor, so it has to be loaded again before the
        // check.
        e->OpenEntry(2024, 1);
        EXPECT_EQ(test::RaisedText([&] { e->CheckHeaderDelete(); }), QString::fromUtf8(c.text)) << c.origin;
    }

    // Line and bill meet through the invoice: year 2024, number 8, and book 2 on the line against
    // book 1 on the bill. Equal book numbers on both sides would not describe the same invoice
    // here.
    s_db->exec(QStringLiteral("UPDATE LDGAsientosLin SET FacturaLibro = 2, FacturaNumero = 8 WHERE Linea = 1"));
    s_db->exec(QStringLiteral("INSERT INTO Efectos (Empresa, Numero, FraContableEjercicio, FraContableLibro, "
                              "FraContableNumero, Cancelado) VALUES (1, 1, 2024, 1, 8, 0)"));
    e->OpenEntry(2024, 1);
    EXPECT_TRUE(test::RaisedText([&] { e->CheckLineDelete(); }).isEmpty());
    s_db->exec(QStringLiteral("UPDATE Efectos SET Cancelado = 1"));
    // The entry is not opened again after the bill changed, so the check has to read the bills at
    // the moment it is called.
    EXPECT_EQ(test::RaisedText([&] { e->CheckLineDelete(); }),
        QStringLiteral("No es posible borrar porque la Factura tiene efectos Cancelados"));
}

TEST_F(EntryEditingTest, DraftAndJournal)
{
    writeEntry(QStringLiteral("100"), QStringLiteral("90"));
    TpcEdicionAsientos *e = editor();
    e->OpenEntry(2024, 1);
    // Debit 100 and credit 90 do not balance, so the entry is refused and stays in state 0.
    EXPECT_FALSE(test::RaisedText([&] { e->PassToJournal(true); }).isEmpty()); // unbalanced
    EXPECT_EQ(value(QStringLiteral("SELECT Estado FROM LDGAsientosCab")).toInt(), 0);

    writeEntry(QStringLiteral("100"), QStringLiteral("100"));
    e->OpenEntry(2024, 1);
    EXPECT_TRUE(e->PassToJournal(true));
    EXPECT_EQ(value(QStringLiteral("SELECT Estado FROM LDGAsientosCab")).toInt(), 1);

    TfwScriptedMessages messages;
    e->RestrictedAreaAccess = false;
    EXPECT_EQ(
        test::RaisedText([&] { e->PassToDraft(); }), QStringLiteral("No tiene permiso para realizar esta acción"));
    // The permission is checked before the question, so a user without access is never asked to
    // confirm.
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT Estado FROM LDGAsientosCab")).toInt(), 1);

    e->RestrictedAreaAccess = true;
    // The answer is queued before the call, since the question is asked inside it.
    messages.answer(TfwScriptedMessages::result(mrYes));
    EXPECT_TRUE(e->PassToDraft());
    EXPECT_EQ(messages.texts().first(), QStringLiteral("¿Confirmar pasar el asiento al Borrador?"));
    EXPECT_EQ(value(QStringLiteral("SELECT Estado FROM LDGAsientosCab")).toInt(), 0);
}

// The header's fields run the editor's rules: a new header's type and
// date, the type change asked first, the number typed, the numbering.
TEST_F(EntryEditingTest, HeaderRulesRunFromItsFields)
{
    writeEntry(QStringLiteral("100"), QStringLiteral("100"));
    TpcEdicionAsientos *e = editor();
    // Stands for values carried over from an earlier entry: the date must reach the new header,
    // and the account must be gone once that header is posted.
    e->Remembered.Fecha = QDate(2024, 3, 5);
    e->Remembered.Cuenta = QStringLiteral("43000001");
    e->Cab->OpenAndAppend();
    EXPECT_EQ(e->Cab->Tipo->AsInteger(), 1);
    EXPECT_EQ(e->Cab->Fecha->AsDateTime().date(), QDate(2024, 3, 5));
    EXPECT_EQ(e->Cab->Ejercicio->AsInteger(), 2024);
    EXPECT_EQ(e->Cab->Mes->AsInteger(), 3);
    // A new header shows no lines, although entry 1 has two in the table.
    EXPECT_TRUE(e->Lin->IsEmpty());

    TfwScriptedMessages messages;
    messages.answer(TfwScriptedMessages::result(mrNo));
    // Answering no returns false and leaves the type as it was.
    EXPECT_FALSE(e->SetHeaderType(0));
    EXPECT_EQ(messages.texts(), QStringList {QStringLiteral("¿Confirma el cambio de Tipo de Asiento?")});
    EXPECT_EQ(e->Cab->Tipo->AsInteger(), 1);
    messages.answer(TfwScriptedMessages::result(mrYes));
    EXPECT_TRUE(e->SetHeaderType(0)); // an opening entry goes to the opening date
    EXPECT_EQ(e->Cab->Fecha->AsDateTime().date(), QDate(2024, 1, 1));
    messages.answer(TfwScriptedMessages::result(mrYes));
    EXPECT_TRUE(e->SetHeaderType(1));

    // A date outside every fiscal year keeps the one there was.
    EXPECT_FALSE(
        test::RaisedText([&] { e->Cab->Fecha->setAsDateTime(QDateTime(QDate(2027, 3, 1), QTime(0, 0))); }).isEmpty());
    EXPECT_EQ(e->Cab->Fecha->AsDateTime().date(), QDate(2024, 1, 1));

    // Posting numbers the new entry from the year's counter and forgets the
    // values carried from the last entry.
    e->PostHeader();
    // The year's counter stood at 7, so the entry becomes number 8.
    EXPECT_EQ(e->Cab->Numero->AsInteger(), 8);
    EXPECT_TRUE(e->Remembered.Cuenta.isEmpty());

    // A number typed into a new header moves to that entry when it exists.
    e->Cab->OpenAndAppend();
    // The number goes in as typed text. The unfinished header is dropped and entry 1 is loaded
    // with its two lines, which is why the dataset is back in browse state.
    e->Cab->Numero->setText(QStringLiteral("1"));
    EXPECT_EQ(e->Cab->DataSet()->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(e->Cab->Numero->AsInteger(), 1);
    EXPECT_EQ(e->Lin->DataSet()->RecordCount(), 2);
    e->Cab->OpenAndAppend();
    e->Cab->Numero->setText(QStringLiteral("30"));
    EXPECT_EQ(e->Cab->Numero->AsInteger(), 30); // a free number stays
    e->Cab->Cancel();
}

// Which column the cursor skips when it moves right on a line that has an
// account and a sign.
TEST_F(EntryEditingTest, ColumnSkipping)
{
    writeEntry(QStringLiteral("100"), QStringLiteral("100"));
    // On a debit line the cursor passes over the credit column, and on a credit line over the
    // debit column and the sign. The invoice number is skipped as long as the line has neither
    // book nor invoice, and the cost centre both with analytics off and with an account that is
    // not analytic.
    const struct {
        const char *field;
        const char *sign;
        bool inserting;
        bool analytics;
        bool skipped;
    } cases[] = {
        {"CALHaber", "D", false, false, true}, {"CALDebe", "D", false, false, false},
        {"CALDebe", "H", false, false, true}, {"Signo", "H", false, false, true},
        {"Concepto", "D", false, false, false}, {"FacturaNumero", "D", false, false, true}, // neither book nor invoice
        {"FacturaNumero", "D", true, false, true}, {"Centro", "D", false, false, true},
        {"Centro", "D", false, true, true}, // 43000001 is not analytic
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        TpcEdicionAsientos *e = editor();
        e->AnalyticsOn = c.analytics;
        e->OpenEntry(2024, 1);
        if (c.inserting) {
            e->AppendLine();
            e->Lin->Cuenta->setAsString(QStringLiteral("43000001"));
        } else {
            e->Lin->Edit();
        }
        // Skipping needs both an account and a sign, so the sign is set before the column calls.
        e->Lin->Signo->setAsString(QString::fromLatin1(c.sign));
        EXPECT_FALSE(e->ColumnEntered(QStringLiteral("Concepto"), 0, 1)); // the line's first column stays
        EXPECT_EQ(e->ColumnEntered(QString::fromLatin1(c.field), 1, 2), c.skipped);
        // The last two arguments are the column left and the column entered, so 3 to 2 is a move
        // to the left.
        EXPECT_FALSE(e->ColumnEntered(QString::fromLatin1(c.field), 3, 2)); // moving left never skips
        e->Lin->Cancel();
    }
    // A line without a sign yet stops everywhere.
    TpcEdicionAsientos *e = editor();
    e->OpenEntry(2024, 1);
    e->AppendLine();
    e->Lin->Cuenta->setAsString(QStringLiteral("43000001"));
    // Enters another column beforehand, so that the next call is not the first one on this line,
    // which would stay for that reason alone. What remains to explain the stop is the missing
    // sign.
    e->ColumnEntered(QStringLiteral("Cuenta"), 1, 0);
    EXPECT_FALSE(e->ColumnEntered(QStringLiteral("Signo"), 0, 1));
}

// Deleting a line sets its bill back to pending; an invoice with cancelled
// bills keeps line and bill; deleting the header does it line by line.
TEST_F(EntryEditingTest, LineDeletionReleasesItsBill)
{
    writeEntry(QStringLiteral("100"), QStringLiteral("100"));
    TpcEdicionAsientos *e = editor();
    QList<int> released;
    // Takes the place of the real release and notes the bill numbers, so both the order and any
    // repeated release would show.
    e->BillRelease = [&released](TfwConnection *, int efecto) {
        released << efecto;
        return true;
    };
    s_db->exec(QStringLiteral("UPDATE LDGAsientosLin SET Efecto = 5 WHERE Linea = 1"));
    s_db->exec(QStringLiteral("UPDATE LDGAsientosLin SET Efecto = 7, FacturaLibro = 2, FacturaNumero = 8 "
                              "WHERE Linea = 2"));
    s_db->exec(QStringLiteral("INSERT INTO Efectos (Empresa, Numero, FraContableEjercicio, FraContableLibro, "
                              "FraContableNumero, Cancelado) VALUES (1, 1, 2024, 1, 8, 1)"));
    e->OpenEntry(2024, 1);
    e->Lin->DataSet()->First();
    e->Lin->DataSet()->Delete();
    EXPECT_EQ(released, QList<int> {5});
    // The totals follow the deletion at once: the debit of 100 is gone and the credit stays.
    EXPECT_EQ(e->Variables.TotalDebe, Currency());
    EXPECT_EQ(e->Variables.TotalHaber, Currency::fromInt(100));

    EXPECT_EQ(test::RaisedText([&] { e->Lin->DataSet()->Delete(); }),
        QStringLiteral("No es posible borrar porque la Factura tiene efectos Cancelados"));
    // The refusal comes before the release; in the other order bill 7 would be back to pending
    // while its line still exists.
    EXPECT_EQ(released, QList<int> {5});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LDGAsientosLin")).toInt(), 1);

    s_db->exec(QStringLiteral("UPDATE Efectos SET Cancelado = 0"));
    e->OpenEntry(2024, 1);
    e->Cab->DataSet()->Delete();
    EXPECT_EQ(released, (QList<int> {5, 7}));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LDGAsientosCab")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LDGAsientosLin")).toInt(), 0);
}

// The concept and document a line gets with its account: the account's
// name on the first line, the concept carried while the entry does not
// balance; lines being edited in an entry of several keep theirs.
TEST_F(EntryEditingTest, AccountGivesTheLineItsTexts)
{
    // A new line takes the remembered concept while the entry is unbalanced, or when its account
    // equals the remembered one; otherwise, or with no concept to carry, it takes the account's
    // name. With 100 against 60 the text Alquiler is carried to 57200001, with 100 against 100 the
    // name replaces it.
    const struct {
        const char *name;
        const char *debit; // the entry's lines (none when empty)
        const char *credit;
        bool inserting; // else the first line is edited
        const char *remembered; // the remembered account
        const char *rememberedConcept;
        const char *account;
        const char *conceptAfter;
        const char *document;
        const char *rememberedAfter;
    } cases[] = {
        {"first line", "", "", true, "", "Alquiler", "43000001", "Cuenta 43000001", "D-9", "43000001"},
        {"unbalanced, other account", "100", "60", true, "43000001", "Alquiler", "57200001", "Alquiler", "D-9",
            "43000001"},
        {"unbalanced, nothing carried", "100", "60", true, "43000001", "", "57200001", "Cuenta 57200001", "D-9",
            "43000001"},
        {"balanced, other account", "100", "100", true, "43000001", "Alquiler", "57200001", "Cuenta 57200001", "D-9",
            "43000001"},
        {"balanced, same account", "100", "100", true, "57200001", "Alquiler", "57200001", "Alquiler", "D-9",
            "57200001"},
        {"edited line", "100", "100", false, "43000001", "Alquiler", "57200001", "Linea 1", "", "43000001"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::FxJournalEntry entry;
        entry.state = 0;
        // An empty debit gives an entry without lines, which is the first-line case.
        if (*c.debit)
            entry.lines = {{.account = QStringLiteral("43000001"),
                               .sign = QStringLiteral("D"),
                               .amount = QString::fromLatin1(c.debit),
                               .conceptText = QStringLiteral("Linea 1")},
                {.account = QStringLiteral("57200001"),
                    .sign = QStringLiteral("H"),
                    .amount = QString::fromLatin1(c.credit)}};
        test::writeJournalEntry(*s_db, entry);
        TpcEdicionAsientos *e = editor();
        e->OpenEntry(2024, 1);
        if (c.inserting) {
            e->AppendLine();
        } else {
            e->Lin->DataSet()->First();
            e->Lin->Edit();
        }
        // Set after the line is ready and right before the account, so that opening the entry or
        // adding a line cannot alter the values the case starts from.
        e->Remembered.Cuenta = QString::fromLatin1(c.remembered);
        e->Remembered.Concepto = QString::fromLatin1(c.rememberedConcept);
        e->Remembered.Documento = QStringLiteral("D-9");
        // Assigning the field is enough to run the account rules; no editor method is called.
        e->Lin->Cuenta->setAsString(QString::fromLatin1(c.account));
        EXPECT_EQ(e->Variables.CuentaTitulo, QStringLiteral("Cuenta ") + QString::fromLatin1(c.account));
        EXPECT_EQ(e->Lin->Concepto->AsString(), QString::fromLatin1(c.conceptAfter));
        EXPECT_EQ(e->Lin->Documento->AsString(), QString::fromLatin1(c.document));
        // The field fills the remembered account only when it was empty, as in the first case.
        // Otherwise the old one stays, even when the line gets a different account.
        EXPECT_EQ(e->Remembered.Cuenta, QString::fromLatin1(c.rememberedAfter));
        e->Lin->Cancel();
    }
}

// A code that is no sub-account of the chart is refused and the line keeps
// the account it had; a known one shows its figures and drops a cost
// centre it cannot carry.
TEST_F(EntryEditingTest, AccountIsCheckedAndShowsItsFigures)
{
    test::writeAccounts(*s_db, {{.code = QStringLiteral("62900001"), .title = QStringLiteral("Gastos")}});
    writeEntry(QStringLiteral("100"), QStringLiteral("100"));
    test::FxJournalEntry journal;
    journal.number = 2;
    // Both lines use one account, so its figures are easy to follow: debit 120 less credit 20
    // gives a balance of 100.
    journal.lines
        = {{.account = QStringLiteral("43000002"), .sign = QStringLiteral("D"), .amount = QStringLiteral("120")},
            {.account = QStringLiteral("43000002"), .sign = QStringLiteral("H"), .amount = QStringLiteral("20")}};
    test::writeJournalEntry(*s_db, journal);
    TpcEdicionAsientos *e = editor();
    e->OpenEntry(2024, 1);
    e->AppendLine();
    // The short form expands to 43000002, so the typed text goes through the same account rules as
    // a full code.
    e->SetAccountText(QStringLiteral("43.2"));
    EXPECT_EQ(e->Variables.CuentaDebe, Currency::fromInt(120));
    EXPECT_EQ(e->Variables.CuentaHaber, Currency::fromInt(20));
    EXPECT_EQ(e->Variables.CuentaSaldo, Currency::fromInt(100));

    const struct {
        const char *code;
        // The first code has the right length but is not in the chart, and the text names it. The
        // second is too short to be a sub-account and gets a different message.
        const char *refusal; // a part of the text
    } refused[] = {{"43000009", "43000009"}, {"4300", "Cuenta Incorrecta"}};
    for (const auto &c : refused) {
        SCOPED_TRACE(c.code);
        const QString text = test::RaisedText([&] { e->Lin->Cuenta->setAsString(QString::fromLatin1(c.code)); });
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.refusal))) << text.toStdString();
        // The refused code must not remain in the field, and the title still belongs to the
        // earlier account.
        EXPECT_EQ(e->Lin->Cuenta->AsString(), QStringLiteral("43000002"));
        EXPECT_EQ(e->Variables.CuentaTitulo, QStringLiteral("Cuenta 43000002"));
    }

    const struct {
        const char *account;
        const char *centre; // afterwards
    } centres[] = {{"62900001", "C1"}, {"57200001", ""}};
    for (const auto &c : centres) {
        SCOPED_TRACE(c.account);
        // The centre is set before the account, because it is the change of account that decides
        // whether it stays: 62900001 keeps C1 and 57200001 empties it.
        e->Lin->Centro->setAsString(QStringLiteral("C1"));
        e->Lin->Cuenta->setAsString(QString::fromLatin1(c.account));
        EXPECT_EQ(e->Lin->Centro->AsString(), QString::fromLatin1(c.centre));
    }
    // An empty account is not refused; it just clears the title shown for the line.
    e->Lin->Cuenta->Clear();
    EXPECT_TRUE(e->Variables.CuentaTitulo.isEmpty());
}

// A user's sort of the lines does not decide the new line's number.
TEST_F(EntryEditingTest, NewLineAfterTheLastDespiteASort)
{
    writeEntry(QStringLiteral("100"), QStringLiteral("100"));
    // Covers both ways of dropping the sort: by the editor itself, and by a callback that then has
    // to do it.
    for (const bool hook : {false, true}) {
        SCOPED_TRACE(hook);
        TpcEdicionAsientos *e = editor();
        int cleared = 0;
        if (hook)
            e->ClearLinesSort = [&] {
                ++cleared;
                e->Lin->DataSet()->setSort(QString());
            };
        e->OpenEntry(2024, 1);
        e->Lin->DataSet()->setSort(QStringLiteral("Linea DESC"));
        e->Lin->DataSet()->Last(); // line 1
        ASSERT_EQ(e->Lin->Linea->AsInteger(), 1);
        e->AppendLine();
        EXPECT_EQ(e->Lin->Linea->AsInteger(), 10002);
        EXPECT_TRUE(e->Lin->DataSet()->Sort().isEmpty());
        // With the callback set, one added line calls it exactly once.
        EXPECT_EQ(cleared, hook ? 1 : 0);
        e->Lin->Cancel();
    }
}

} // namespace
} // namespace talvo
