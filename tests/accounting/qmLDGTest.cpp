// The ledger's query objects against the journal and the chart.
#include "accounting/qmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "platform/dataset/core/Field.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/data/fwLookUpList.h"
#include "framework/data/fwSession.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/accounting/LedgerTestSupport.h"

namespace talvo {
namespace {

// Every test starts with emptied ledger tables and three fiscal years. Company 1 has 2024 and a
// short 2025 that closes on 30 June; company 2 has 2026. The foreign year is there to be missed: a
// query that ignored the company would find it, and the expected results for company 1 would no
// longer hold.
class QueryObjectsTest : public test::LedgerTest<QueryObjectsTest> {
protected:
    // The database is opened once for the suite, so the tests share it and SetUp has to delete the
    // rows an earlier test wrote.
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_query_objects")); }
    void SetUp() override
    {
        test::LedgerTest<QueryObjectsTest>::SetUp();
        for (const char *table : {"LDGEjercicios", "LDGCuentas", "LDGAsientosCab", "LDGAsientosLin", "LDGCentros"})
            s_db->exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        test::writeFiscalYear(*s_db, {.company = 1, .year = 2024});
        test::writeFiscalYear(
            *s_db, {.company = 1, .year = 2025, .opening = QDate(2025, 1, 1), .closing = QDate(2025, 6, 30)});
        test::writeFiscalYear(*s_db, {.company = 2, .year = 2026});
    }
    // Adds an account to company 1 under the title "Cuenta " plus its code, a pattern the title
    // checks below rely on. The values are bound, so a code may contain a quote. A failed ASSERT
    // in this helper leaves the helper but not the test that called it.
    void account(const QString &code, const QString &lockDate = QString())
    {
        QSqlQuery q(s_db->connection());
        q.prepare(QStringLiteral("INSERT INTO LDGCuentas (Empresa, Cuenta, Titulo, FechaBloqueo) VALUES (1, ?, ?, ?)"));
        q.addBindValue(code);
        q.addBindValue(QString(QStringLiteral("Cuenta ") + code));
        // No lock date is stored as NULL and not as empty text, which is how an account without a
        // lock is set up.
        q.addBindValue(lockDate.isEmpty() ? QVariant() : QVariant(lockDate));
        ASSERT_TRUE(q.exec()) << code.toStdString();
    }
    // Reads the first column of every row as text; NULL becomes an empty string. A query that
    // fails records a test failure and yields an empty list. EXPECT is used because ASSERT cannot
    // return from a function that has a result.
    QStringList column(const QString &sql)
    {
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
};

// Year 0 is the answer for a date that no fiscal year of the company covers. Both ends of a year
// belong to it: 1 January and 31 December 2024 give 2024, and 30 June 2025 is still inside the
// short year.
TEST_F(QueryObjectsTest, FiscalYearOfADate)
{
    struct Case {
        QDate date;
        qint16 year;
    };
    const Case cases[] = {
        {QDate(2024, 1, 1), 2024}, {QDate(2024, 12, 31), 2024}, {QDate(2025, 6, 30), 2025},
        {QDate(2025, 7, 1), 0}, // after the short year
        {QDate(2026, 3, 1), 0}, // another company's year
    };
    // One object serves all the dates, so a result left over from the previous run would show: the
    // dates that must give 0 come right after one that gives 2025.
    TLDGBuscarEjercicio find(m_owner.get(), m_conn.get(), 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(find.Execute(false, c.date), c.year); // asked again on the same statement
    }
}

// The first argument decides what a missing year does: false returns 0 without raising, true
// raises the message. The text writes the date day first, so 2 May 2023 appears as 02-05-2023.
TEST_F(QueryObjectsTest, FiscalYearMissingStopsOnlyWhenAsked)
{
    TLDGBuscarEjercicio find(m_owner.get(), m_conn.get(), 1);
    EXPECT_EQ(test::RaisedText([&] { EXPECT_EQ(find.Execute(false, QDate(2023, 5, 2)), 0); }), QString());
    EXPECT_EQ(test::RaisedText([&] { find.Execute(true, QDate(2023, 5, 2)); }),
        QStringLiteral("No existe ningun ejercicio para la fecha 02-05-2023.\r\n\r\nNOTA: Si desea introducir "
                       "asientos con esta fecha deberá crear un nuevo ejercicio contable desde el módulo "
                       "\"Ejercicios\""));
}

// Without a connection of their own, query objects share the thread's read
// connection, for as long as one of them lives.
TEST_F(QueryObjectsTest, ObjectsWithoutConnectionShareTheThreadReadConnection)
{
    // This test has an owner of its own, because destroying it is how the last query object goes
    // away while the fixture's owner lives on.
    auto owner = std::make_unique<QObject>();
    auto *a = new TLDGBuscarEjercicio(owner.get(), nullptr, 1);
    auto *b = new TLDGBuscarEjercicio(owner.get(), nullptr, 1);
    EXPECT_EQ(a->Connection(), b->Connection());
    EXPECT_EQ(a->Connection(), TfwLookUpList::ThreadReadConnection());
    EXPECT_NE(a->Connection(), m_conn.get());
    EXPECT_EQ(a->Execute(false, QDate(2024, 2, 1)), 2024);
    // The pointer is kept to be asked again after both objects are gone. The test therefore counts
    // on the connection object outliving its users: it is closed, not destroyed.
    TfwConnection *shared = a->Connection();
    delete a;
    EXPECT_TRUE(shared->Connected()); // b still uses it
    // Deleting a has already taken it off the owner's list of children, so b is the remaining
    // query object the owner destroys here.
    owner.reset();
    EXPECT_FALSE(shared->Connected());
}

TEST_F(QueryObjectsTest, AccountQuestionsTakeCodesAsTheyAre)
{
    account(QStringLiteral("43000001"));
    account(QStringLiteral("4300'01")); // a quote is part of the code
    TLDGExisteCuenta exists(m_owner.get(), m_conn.get(), 1);
    TLDGGetNombreCuenta name(m_owner.get(), m_conn.get(), 1);
    struct Case {
        const char *code;
        bool found;
    };
    const Case cases[] = {{"43000001", true}, {"4300'01", true}, {"43000002", false}, {"", false}, {"   ", false}};
    for (const Case &c : cases) {
        const QString code = QString::fromLatin1(c.code);
        // The texts start as "old" to show that a miss empties the output instead of leaving it
        // untouched. This holds for the existence check and for the name query, and blank codes
        // count as misses.
        QString title = QStringLiteral("old");
        EXPECT_EQ(exists.Execute(code, title), c.found) << c.code;
        EXPECT_EQ(title, c.found ? QStringLiteral("Cuenta ") + code : QString()) << c.code;
        QString display = QStringLiteral("old");
        name.Execute(code, display);
        EXPECT_EQ(display, c.found ? QStringLiteral("Cuenta ") + code : QString()) << c.code;
    }
    TLDGBuscarCuentaSiguiente next(m_owner.get(), m_conn.get(), 1);
    QString found;
    // The start of a code is enough for this search, and the quote inside it is matched literally.
    next.Execute(QStringLiteral("4300'"), found);
    EXPECT_EQ(found, QStringLiteral("4300'01"));
}

TEST_F(QueryObjectsTest, NextFreeCode)
{
    struct Case {
        QStringList chart;
        const char *under;
        const char *free;
    };
    // With just the group 4300 the first sub-account is 43000000. With 43000007 and 43009995 the
    // answer is 43000008: the search continues after 43000007 and ignores the number in the
    // reserved tail. 43000002 need not exist to be searched from, as its group 4300 is what
    // counts. Under 43 the codes 430 and 431 are taken, so the next is 432.
    const Case cases[] = {
        {{"4300"}, "4300", "43000000"},
        {{"4300", "43000007", "43009995"}, "4300", "43000008"}, // the last ten numbers stay out
        {{"4300", "43000007"}, "43000002", "43000008"}, // a sub-account searches under its parent
        {{"43", "430", "431"}, "43", "432"},
        {{"43", "440"}, "43", "1"},
        {{}, "", ""},
    };
    TLDGBuscarCuentaLibreSiguiente nextFree(m_owner.get(), m_conn.get(), 1);
    for (const Case &c : cases) {
        // The chart is rewritten for each case while the query object stays the same, so every
        // answer has to come from the rows as they are now.
        s_db->exec(QStringLiteral("DELETE FROM LDGCuentas"));
        for (const QString &code : c.chart)
            account(code);
        // Starting from "old" makes the case with the empty chart meaningful: the result must be
        // written as empty.
        QString free = QStringLiteral("old");
        nextFree.Execute(QString::fromLatin1(c.under), free);
        EXPECT_EQ(free, QString::fromLatin1(c.free)) << c.under;
    }
}

// The lock date itself is still blocked: with a lock on 31 March 2024, an entry of that day is
// refused and one of 1 April goes through. An account with no lock date accepts even a date in
// 2000.
TEST_F(QueryObjectsTest, LockDateBlocksEntriesUpToIt)
{
    account(QStringLiteral("43000001"), QStringLiteral("2024-03-31"));
    account(QStringLiteral("43000002"));
    struct Case {
        const char *code;
        QDate date;
        bool exists, blocked;
    };
    const Case cases[] = {
        {"43000001", QDate(2024, 3, 31), true, true},
        {"43000001", QDate(2024, 3, 1), true, true},
        {"43000001", QDate(2024, 4, 1), true, false},
        {"43000002", QDate(2000, 1, 1), true, false},
        {"43000003", QDate(2000, 1, 1), false, false},
    };
    TLDGVerificarCuenta check(m_owner.get(), m_conn.get(), 1);
    for (const Case &c : cases) {
        // The flag starts as true, so each false in the table has been written by Execute,
        // including the one for an account that does not exist.
        bool blocked = true;
        EXPECT_EQ(check.Execute(QString::fromLatin1(c.code), blocked, c.date), c.exists) << c.code;
        EXPECT_EQ(blocked, c.blocked) << c.code << " " << c.date.toString(Qt::ISODate).toStdString();
    }
}

// Four entries of 2024 feed all the counters. Entries 1 and 4 have type 0 and come back as opening
// entries; entry 3 has type 2 and comes back as the closing one. Entry 2 is the draft, with state
// 0 and two lines of unequal amounts.
TEST_F(QueryObjectsTest, EntryCountersAndLists)
{
    test::writeJournalEntry(*s_db, {.number = 1, .type = 0, .lines = {{"43000001", "D", "10"}}});
    test::writeJournalEntry(
        *s_db, {.number = 2, .state = 0, .lines = {{"43000001", "D", "5"}, {"70000001", "H", "7"}}});
    test::writeJournalEntry(*s_db, {.number = 3, .type = 2});
    test::writeJournalEntry(*s_db, {.number = 4, .type = 0});
    // An invoice number of 0 is enough to link a line. The count further down is 1, so what
    // matters is that the column holds a value and not that the value differs from zero.
    s_db->exec(QStringLiteral("UPDATE LDGAsientosLin SET FacturaNumero = 0 WHERE Numero = 2 AND Linea = 1"));
    EXPECT_EQ(TLDGBuscarUltimoNumeroAsiento(m_owner.get(), m_conn.get(), 1).Execute(2024), 4);
    // A year without entries gives 0, the same convention as a missing fiscal year.
    EXPECT_EQ(TLDGBuscarUltimoNumeroAsiento(m_owner.get(), m_conn.get(), 1).Execute(2025), 0);
    EXPECT_EQ(TLDGBuscarUltimaLineaAsiento(m_owner.get(), m_conn.get(), 1).Execute(2024, 2), 2);
    EXPECT_EQ(TLDGContarAsientos(m_owner.get(), m_conn.get(), 1).Execute(2024), 4);
    EXPECT_EQ(TLDGContarAsientosEnElBorradorEjercicio(m_owner.get(), m_conn.get(), 1).Execute(2024), 1);
    EXPECT_EQ(TLDGContarAsientosEnElBorrador(m_owner.get(), m_conn.get(), 1).Execute(), 1);
    EXPECT_EQ(TLDGBuscarLineasVinculadasAFacturas(m_owner.get(), m_conn.get(), 1).Execute(2024, 2), 1);
    // The last year is 2025 although 2026 exists, because 2026 belongs to company 2.
    EXPECT_EQ(TLDGBuscarUltimoEjercicioCreado(m_owner.get(), m_conn.get(), 1).Execute(), 2025);
    // State 1 takes 2024 out of the active years, so the first active one moves on to 2025.
    s_db->exec(QStringLiteral("UPDATE LDGEjercicios SET Estado = 1 WHERE Ejercicio = 2024"));
    EXPECT_EQ(TLDGBuscarPrimerEjercicioActivo(m_owner.get(), m_conn.get(), 1).Execute(), 2025);
    TDebeHaber totals;
    // The entry is unbalanced on purpose of the check: 5 on the debit side and 7 on the credit
    // side would show the two totals if they were swapped.
    TLDGTotalesAsiento(m_owner.get(), m_conn.get(), 1).Execute(2024, 2, totals);
    EXPECT_EQ(totals.Debe.toString() + u'/' + totals.Haber.toString(), QStringLiteral("5.0000/7.0000"));
    // The stale element must disappear, since Execute replaces the contents of the list and does
    // not append. With nothing found it returns false and still empties the list, as the 2025 call
    // shows.
    QStringList list {QStringLiteral("stale")};
    EXPECT_TRUE(TLDGListaAsientosDeApertura(m_owner.get(), m_conn.get(), 1).Execute(2024, list));
    EXPECT_EQ(list, (QStringList {"1", "4"}));
    EXPECT_TRUE(TLDGListaAsientosDeCierre(m_owner.get(), m_conn.get(), 1).Execute(2024, list));
    EXPECT_EQ(list, QStringList {"3"});
    EXPECT_FALSE(TLDGListaAsientosDeApertura(m_owner.get(), m_conn.get(), 1).Execute(2025, list));
    EXPECT_TRUE(list.isEmpty());
}

// Balances are debit minus credit, summed over the leading digits of the account. Level 2 groups
// by two digits: 43000001 and 43100001 give 43 = 10 + 5, and the credit on 57200001 gives -15.
// Levels 3 and 5 together return both the three-digit groups and the full sub-accounts.
TEST_F(QueryObjectsTest, JournalBalancesByAccountLevelAndPrefix)
{
    test::writeJournalEntry(
        *s_db, {.number = 1, .lines = {{"43000001", "D", "10"}, {"43100001", "D", "5"}, {"57200001", "H", "15"}}});
    // Marking the second line alone splits group 43 in the per-centre list: 10 without a centre
    // and 5 under C1. A line without a centre appears with an empty one.
    s_db->exec(QStringLiteral("UPDATE LDGAsientosLin SET Centro = 'C1' WHERE Linea = 2"));
    // This draft entry must not count: were its 99 included, 43 would show 114 and not 15.
    test::writeJournalEntry(*s_db, {.number = 2, .state = 0, .lines = {{"43000001", "D", "99"}}});
    TLDGListaSaldoActualSubcuentas list(m_owner.get(), m_conn.get(), 1);
    TLDGListaSaldoActualSubcuentasCentros perCentre(m_owner.get(), m_conn.get(), 1);
    struct Case {
        const char *levels, *prefix;
        bool centres;
        QStringList rows;
    };
    const Case cases[] = {
        {"2", "", false, {"43=15.0000", "57=-15.0000"}},
        {"3;5", "43", false, {"430=10.0000", "43000001=10.0000", "431=5.0000", "43100001=5.0000"}},
        {"2", "4'3", false, {}}, // a quote is part of the prefix
        {"2", "", true, {"43/=10.0000", "43/C1=5.0000", "57/=-15.0000"}},
    };
    for (const Case &c : cases) {
        TfwQuery *q
            = (c.centres ? perCentre : list).Open(2024, QString::fromLatin1(c.levels), QString::fromLatin1(c.prefix));
        QStringList rows;
        for (q->First(); !q->Eof(); q->Next())
            rows << q->FieldByName(QStringLiteral("Cuenta"))->AsString()
                    + (c.centres ? u'/' + q->FieldByName(QStringLiteral("Centro"))->AsString() : QString()) + u'='
                    + q->FieldByName(QStringLiteral("SALDO"))->AsCurrency().toString();
        EXPECT_EQ(rows, c.rows) << c.levels << " " << c.prefix;
    }
}

// Each sub-account brings in its groups of one to four digits: 43100002 needs 4, 43, 431 and 4310.
// Groups that exist already, such as 4, are left as they are.
TEST_F(QueryObjectsTest, HigherLevelAccountsAreCreatedOnce)
{
    for (const char *code : {"4", "43000001", "43100002", "57200001"})
        account(QString::fromLatin1(code));
    TLDGRegenerarCuentasNivelMayor regenerate(m_owner.get(), m_conn.get());
    regenerate.Execute(1);
    // The second run must add nothing; the full list compared next would show any duplicate.
    regenerate.Execute(1);
    EXPECT_EQ(column(QStringLiteral("SELECT Cuenta FROM LDGCuentas WHERE Empresa = 1 ORDER BY Cuenta")),
        (QStringList {
            "4", "43", "430", "4300", "43000001", "431", "4310", "43100002", "5", "57", "572", "5720", "57200001"}));
    // The level comes first here and the company second. Level 4 removes the four-digit groups,
    // 4300, 4310 and 5720, so no code of that length remains.
    TLDGBorrarCuentasNivel(m_owner.get(), m_conn.get()).Execute(4, 1);
    EXPECT_EQ(column(QStringLiteral("SELECT Cuenta FROM LDGCuentas WHERE length(Cuenta) = 4")), QStringList());
}

TEST_F(QueryObjectsTest, HigherLevelAccountsFollowTheLengthSavedForTheCompany)
{
    // Right after a lengthening the open session still holds the old length;
    // the group accounts come from the sub-accounts of the saved one.
    test::writeCompany(*s_db, {.parameters = {QStringLiteral("ContableSubcuentasLong=10")}});
    for (const char *code : {"4300000001", "5720000001"})
        account(QString::fromLatin1(code));
    // The groups are still the codes of one to four digits: 4300000001 gives 4, 43, 430 and 4300,
    // with nothing between four digits and ten.
    TLDGRegenerarCuentasNivelMayor(m_owner.get(), m_conn.get()).Execute(1);
    EXPECT_EQ(column(QStringLiteral("SELECT Cuenta FROM LDGCuentas WHERE Empresa = 1 ORDER BY Cuenta")),
        (QStringList {"4", "43", "430", "4300", "4300000001", "5", "57", "572", "5720", "5720000001"}));
}

// The extra zeros go in after the four-digit group and not at the end, so the number inside the
// group is kept: 57200015 is 5720 plus 0015 and becomes 5720 plus 000015. Group codes and titles
// do not change.
TEST_F(QueryObjectsTest, LengtheningSubaccountsMovesEveryReference)
{
    for (const char *code : {"4300", "43000001", "5720", "57200015"})
        account(QString::fromLatin1(code));
    test::writeJournalEntry(*s_db, {.number = 1, .lines = {{"43000001", "D", "10"}, {"57200015", "H", "10"}}});
    TLDGAmpliarLongSubcuentas lengthen(m_owner.get(), m_conn.get());
    // The arguments are the company, the old length and the new one. An equal length gets the same
    // refusal as a shorter one when the old length is 10, while 13 and 7 are rejected as lengths
    // in themselves.
    EXPECT_EQ(test::RaisedText([&] { lengthen.Execute(1, 10, 10); }),
        QStringLiteral("No es posible disminuir la longitud de las subcuentas una vez la empresa esta creada"));
    EXPECT_EQ(
        test::RaisedText([&] { lengthen.Execute(1, 8, 13); }), QStringLiteral("Nueva Longitud Cuenta Incorrecta: 13"));
    EXPECT_EQ(
        test::RaisedText([&] { lengthen.Execute(1, 8, 7); }), QStringLiteral("Nueva Longitud Cuenta Incorrecta: 7"));
    // This run still finds the codes with eight digits, so the three refusals before it have
    // changed nothing.
    EXPECT_TRUE(lengthen.Execute(1, 8, 10));
    EXPECT_EQ(column(QStringLiteral("SELECT Cuenta || ':' || Titulo FROM LDGCuentas ORDER BY Cuenta")),
        (QStringList {
            "4300:Cuenta 4300", "4300000001:Cuenta 43000001", "5720:Cuenta 5720", "5720000015:Cuenta 57200015"}));
    EXPECT_EQ(column(QStringLiteral("SELECT Cuenta FROM LDGAsientosLin ORDER BY Linea")),
        (QStringList {"4300000001", "5720000015"}));
    // The stored balances are keyed by account as well and have to move along with the chart and
    // the journal lines.
    EXPECT_EQ(column(QStringLiteral("SELECT Cuenta FROM LDGSubcuentasSaldos ORDER BY Cuenta")),
        (QStringList {"4300000001", "5720000015"}));
}

TEST_F(QueryObjectsTest, LengtheningIsUndoneWhenAStepFails)
{
    // 43000001 can become 4300000001, but 43000002 would become 4300000002, which is already
    // there. The failure therefore comes from a clash between codes and not from the arguments.
    for (const char *code : {"43000001", "43000002", "4300000002"}) // the second new code is taken
        account(QString::fromLatin1(code));
    test::writeJournalEntry(*s_db, {.number = 1, .lines = {{"43000001", "D", "10"}}});
    TLDGAmpliarLongSubcuentas lengthen(m_owner.get(), m_conn.get());
    EXPECT_ANY_THROW(lengthen.Execute(1, 8, 10));
    // Both old codes are back, and so is the journal line. The ten-digit code comes first because
    // the order is that of text: at the eighth character 0 sorts before 1.
    EXPECT_EQ(column(QStringLiteral("SELECT Cuenta FROM LDGCuentas ORDER BY Cuenta")),
        (QStringList {"4300000002", "43000001", "43000002"}));
    EXPECT_EQ(column(QStringLiteral("SELECT Cuenta FROM LDGAsientosLin")), QStringList {"43000001"});
}

TEST_F(QueryObjectsTest, AnalyticsGiveTheDefaultCentreToLinesWithoutOne)
{
    test::writeJournalEntry(*s_db,
        {.number = 1,
            .lines = {{"60000001", "D", "1"}, {"70000001", "H", "1"}, {"60000002", "D", "1"}, {"43000001", "D", "1"},
                {"62000001", "D", "1"}}});
    s_db->exec(QStringLiteral("UPDATE LDGAsientosLin SET Centro = 'X' WHERE Linea = 3"));
    TLDGActivarAnalitica analytics(m_owner.get(), m_conn.get(), 1);
    // A blank list of groups is refused before any centre is asked for: no answer has been
    // prepared at this point.
    EXPECT_EQ(test::RaisedText([&] { analytics.Execute(QStringLiteral(" "), WindowAskText()); }),
        QStringLiteral("No ha asignado ningún grupo contable como analitico."));
    {
        TfwScriptedMessages messages;
        // Cancelling the question leaves the lines alone, so the one centre counted is the X
        // written above. The scope ends this set of answers before the next one is made.
        messages.answer(TfwScriptedMessages::cancel());
        analytics.Execute(QStringLiteral("6;7"), WindowAskText());
        EXPECT_EQ(
            column(QStringLiteral("SELECT COUNT(*) FROM LDGAsientosLin WHERE Centro IS NOT NULL")), QStringList {"1"});
    }
    TfwScriptedMessages messages;
    messages.answer(TfwScriptedMessages::text(QStringLiteral("001")));
    analytics.Execute(QStringLiteral("6;7"), WindowAskText());
    EXPECT_EQ(column(QStringLiteral("SELECT Linea || ':' || COALESCE(Centro, '-') FROM LDGAsientosLin ORDER BY Linea")),
        (QStringList {"1:001", "2:001", "3:X", "4:-", "5:001"}));
    // The centre typed in did not exist and is created along the way, with a description built
    // from its code and with type 0.
    EXPECT_EQ(column(QStringLiteral("SELECT Codigo || ':' || Descripcion || ':' || Tipo FROM LDGCentros")),
        QStringList {"001:CENTRO 001:0"});
}

// Draft lines with an invoice are passed to the journal through the draft
// diagnosis window, or the caller stops.
TEST_F(QueryObjectsTest, DraftInvoicesAskToBePassedToTheJournal)
{
    // State 0 makes the entry a draft, and the update below gives its line an invoice number. Both
    // are needed for the line to be counted.
    test::writeJournalEntry(*s_db, {.number = 1, .state = 0, .lines = {{"43000001", "D", "1"}}});
    s_db->exec(QStringLiteral("UPDATE LDGAsientosLin SET FacturaNumero = 5"));
    QStringList opened;
    // The fake opener records the class name and does the work of the window by setting the
    // entries to state 1. The previous opener is kept because this one holds references to local
    // variables and must not stay installed after the test.
    const TfwModuleWindowOpener previous
        = SetModuleWindowOpener([&opened, db = s_db](const QString &className, const QVariant &, bool modal) {
              opened << className + (modal ? QStringLiteral(" modal") : QString());
              db->exec(QStringLiteral("UPDATE LDGAsientosCab SET Estado = 1"));
              return QVariant();
          });
    TLDGVerificarAsientosEnElBorradorConRegistroFactura verify(m_owner.get(), m_conn.get(), 1);
    EXPECT_EQ(verify.Count(), 1);
    {
        TfwScriptedMessages messages;
        messages.answer(TfwScriptedMessages::result(7)); // No
        // Answering No raises EAbort, which stops the caller, and it does so before any window is
        // opened.
        EXPECT_THROW(verify.Execute(WindowAsk()), EAbort);
        EXPECT_TRUE(opened.isEmpty());
    }
    TfwScriptedMessages messages;
    messages.answer(TfwScriptedMessages::result(6)); // Yes
    verify.Execute(WindowAsk());
    // The window is opened modally, so the entries can be passed on before the check returns to
    // its caller.
    EXPECT_EQ(opened, QStringList {"TkvLDG522 modal"});
    EXPECT_EQ(messages.texts().value(0),
        QStringLiteral(
            "¿Pasar asientos del borrador al diario?\r\n\r\nHay asientos con registro de facturas pendientes "
            "de pasar al diario. Para poder poder continuar es necesario pasar estos asientos del borrador "
            "al diario. "));
    // The count is taken again from the database: the fake window has posted the entry, so nothing
    // is pending.
    EXPECT_EQ(verify.Count(), 0);
    SetModuleWindowOpener(previous);
}

} // namespace
} // namespace talvo
