// The entry checks of drafts and journal entries on PostgreSQL.
#include <functional>

#include "accounting/AccountingServices.h"
#include "accounting/dmLDGAsientos.h"
#include "accounting/kvDiagnosisAsiento.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/LedgerBuildersChecks.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

using Lines = std::vector<test::FxEntryLine>;

// An entry with nothing wrong in itself: debit and credit are both 100. An error found with these
// lines therefore comes from the header or from what the case arranges.
const Lines balanced {{"43000001", "D", "100"}, {"57200001", "H", "100"}};

// Records the links it is asked to remove.
class FakeBankLinks final : public IJournalBankLinks {
public:
    // Touches no table and notes the key as company/year/number/line, so a test can compare which
    // lines were handled and in what order.
    int RemoveLineLinks(TfwConnection &, int company, int ejercicio, int numero, int linea) override
    {
        removed << QStringLiteral("%1/%2/%3/%4").arg(company).arg(ejercicio).arg(numero).arg(linea);
        return 1;
    }
    // Grows until a test clears it; a test with two phases has to empty it in between.
    QStringList removed;
};

// Tests write an entry with the builders, alter its surroundings, and then ask diagnosisOf for a
// checker bound to the stored rows. A recorder stands in for the bank link service, so the removal
// of links is seen as a list of keys and not as a change in tables.
class DiagnosisTest : public test::LedgerTest<DiagnosisTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_diagnosis")); }
    void SetUp() override
    {
        test::LedgerTest<DiagnosisTest>::SetUp();
        resetRows();
        // The service registry keeps a pointer to a member of this fixture, so the replacement has
        // to be undone in TearDown.
        AccountingServices::Replace(&TAccountingServices::journalBankLinks, &m_links, "test");
    }
    // Also called between the cases of a table test, so it has to undo what a case changed.
    // Writing the company, chart and year again over existing rows puts back open years, protected
    // dates, lock dates and parameters; lines, headers and centres are deleted.
    static void resetRows()
    {
        s_db->exec(QStringLiteral("DELETE FROM LDGAsientosLin; DELETE FROM LDGAsientosCab; DELETE FROM LDGCentros"));
        test::writeCompany(*s_db, {});
        test::writeSmallChart(*s_db);
        test::writeFiscalYear(*s_db, {});
    }
    void TearDown() override
    {
        // Must come before the fixture is destroyed: the registry would otherwise hold a pointer
        // to a dead recorder.
        AccountingServices::Replace(&TAccountingServices::journalBankLinks, nullptr, "test");
        test::LedgerTest<DiagnosisTest>::TearDown();
    }

    // The checks bound to entry (2024, number) of the current company.
    TkvDiagnosisAsiento *diagnosisOf(int number, int year = 2024)
    {
        // Header and lines are read here, so whatever a test arranges on the entry itself must be
        // stored before this call.
        auto *header = create<TdcLDGAsientosCab>();
        auto *lines = create<TdcLDGAsientosLin>();
        header->SelectByPK(QVariantList {year, number});
        // The lines are fetched by year and number, ordered by Linea. Errors are expected in line
        // order, so the expected lists depend on this sort.
        lines->SelectWhere(QVariantList {QStringLiteral("Ejercicio"), QStringLiteral("Numero")}, 0,
            QStringLiteral("Linea"), QVariantList {year, number},
            QVariantList {QStringLiteral("="), QStringLiteral("=")});
        // Created with the fixture's owner object and handed out as a bare pointer; the tests do
        // not delete it.
        auto *diagnosis = new TkvDiagnosisAsiento(m_owner.get(), m_conn.get());
        diagnosis->SetEntry(header, lines);
        return diagnosis;
    }
    static QStringList texts(const TkvDiagnosisAsiento &d)
    {
        QStringList out;
        for (int i = 0; i < d.Errors().Count(); ++i)
            out << d.Errors().GetItem(i).GetText();
        return out;
    }

    // Google Test builds a new fixture object for each test, so the list starts empty.
    FakeBankLinks m_links;
};

// Every mode over the cases the checks tell apart, with the texts shown.
TEST_F(DiagnosisTest, ErrorTableByMode)
{
    // mode0 holds the texts expected from CheckEntry, mode1 those from CheckLeaveJournal and mode2
    // those from CheckLines; an empty list means that the check passes. arrange receives the
    // entry's number and changes what the builder cannot express.
    struct Case {
        const char *name;
        test::FxJournalEntry entry;
        std::function<void(int number)> arrange;
        QStringList mode0, mode1, mode2;
    };
    const auto none = [](int) {};
    const QString incorrectDate = QStringLiteral("Asiento con Fecha Incorrecta:  ");
    // Some cases come in pairs that fix a limit. A single line of 100 is incomplete and
    // unbalanced, one of 0 just incomplete. 44000001 also reports its parents 4400, 440 and 44,
    // while 57200009 reports itself alone because its parents exist. A protected date of 15
    // January blocks the entry and one of 14 January does not, so the protected day itself is
    // included. A lock on 430 reaches its sub-account 43000001.
    const std::vector<Case> cases {
        {"balanced", {.lines = balanced}, none, {}, {}, {}},
        {"one line", {.lines = {{"43000001", "D", "100"}}}, none, {"Asiento Incompleto", "Asiento Descuadrado"}, {},
            {"Asiento Incompleto", "Asiento Descuadrado"}},
        {"one line without amount", {.lines = {{"43000001", "D", "0"}}}, none, {"Asiento Incompleto"}, {},
            {"Asiento Incompleto"}},
        {"account missing at write time", {.lines = {{"", "D", "100"}, {"57200001", "H", "100"}}},
            [](int n) { test::setLineDetail(*s_db, {.number = n, .line = 1, .accountError = "43009999"}); },
            {"Subcuenta no existe:  43009999", "Subcuenta no existe"}, {}, {}},
        {"missing sub-account and parents", {.lines = {{"44000001", "D", "100"}, {"57200009", "H", "100"}}}, none,
            {"Subcuenta no existe:  44000001", "Cuenta Nivel superior no existe:  4400",
                "Cuenta Nivel superior no existe:  440", "Cuenta Nivel superior no existe:  44",
                "Subcuenta no existe:  57200009"},
            {}, {}},
        {"group account on a line", {.lines = {{"4300", "D", "100"}, {"57200001", "H", "100"}}}, none,
            {"Subcuenta Incorrecta:  4300"}, {}, {}},
        {"opening entry a day late", {.date = QDate(2024, 1, 2), .type = 0, .month = 1, .lines = balanced}, none,
            {incorrectDate + "El Asiento de apertura debe tener la fecha 01-01-2024",
                incorrectDate + "Mes Asiento Incorrecto 1"},
            {},
            {incorrectDate + "El Asiento de apertura debe tener la fecha 01-01-2024",
                incorrectDate + "Mes Asiento Incorrecto 1"}},
        {"closing entry on another day", {.date = QDate(2024, 12, 30), .type = 2, .month = 13, .lines = balanced}, none,
            {incorrectDate + "El Asiento de cierre debe tener la fecha 31-12-2024"}, {},
            {incorrectDate + "El Asiento de cierre debe tener la fecha 31-12-2024"}},
        {"unknown type", {.type = 5, .lines = balanced}, none,
            {"Tipo Asiento Incorrecto:  5", incorrectDate + "Mes Asiento Incorrecto 99"}, {},
            {"Tipo Asiento Incorrecto:  5", incorrectDate + "Mes Asiento Incorrecto 99"}},
        {"month not stored", {.month = 2, .lines = balanced}, none, {incorrectDate + "Mes Asiento Incorrecto 2"}, {},
            {incorrectDate + "Mes Asiento Incorrecto 2"}},
        {"dated after the year", {.date = QDate(2025, 1, 5), .state = 0, .month = 99, .lines = balanced}, none,
            {incorrectDate + "La fecha no esta en los límites establecidos para el ejercicio 2024",
                incorrectDate + "Mes Asiento Incorrecto 99"},
            {incorrectDate + "La fecha no esta en los límites establecidos para el ejercicio 2024"},
            {incorrectDate + "Mes Asiento Incorrecto 99"}},
        {"closed year", {.lines = balanced}, [](int) { test::writeFiscalYear(*s_db, {.state = 1}); },
            {"Ejercicio cerrado:  2024"}, {"Ejercicio cerrado:  2024"}, {}},
        {"missing year", {.year = 2030, .date = QDate(2030, 1, 15), .lines = balanced}, none,
            {"Ejercicio no existe:  2030"}, {}, {"Ejercicio no existe:  2030"}},
        {"protected date reached", {.lines = balanced},
            [](int) { test::setFiscalYearProtectedDate(*s_db, 1, 2024, QDate(2024, 1, 15)); },
            {"Asiento con Fecha Protegida"}, {"Asiento con Fecha Protegida"}, {}},
        {"protected date before the entry", {.lines = balanced},
            [](int) { test::setFiscalYearProtectedDate(*s_db, 1, 2024, QDate(2024, 1, 14)); }, {}, {}, {}},
        {"parent account locked", {.lines = balanced},
            [](int) { test::setAccountLockDate(*s_db, 1, "430", QDate(2024, 2, 1)); }, {"Cuenta Bloqueada:  430"},
            {"Cuenta Bloqueada:  430"}, {}},
        {"lock dated before the entry", {.lines = balanced},
            [](int) { test::setAccountLockDate(*s_db, 1, "43000001", QDate(2024, 1, 14)); }, {}, {}, {}},
        {"three decimals", {.lines = {{"43000001", "D", "10.005"}, {"57200001", "H", "10.005"}}}, none,
            {"Número de decimales Incorrecto:  10,005", "Número de decimales Incorrecto:  10,005"}, {},
            {"Número de decimales Incorrecto:  10,005", "Número de decimales Incorrecto:  10,005"}},
        {"sign X", {.lines = {{"43000001", "D", "100"}, {"57200001", "X", "100"}}}, none,
            {"Signo Incorrecto (D/H):  X", "Asiento Descuadrado"}, {},
            {"Signo Incorrecto (D/H):  X", "Asiento Descuadrado"}},
        {"unknown centre, analytics off", {.lines = balanced},
            [](int n) { test::setLineDetail(*s_db, {.number = n, .line = 2, .centre = "C9"}); },
            {"Centro no existe:  C9"}, {}, {"Centro no existe:  C9"}},
        {"known centre, analytics off", {.lines = balanced},
            [](int n) {
                // With analytics off a centre is checked for existence alone: C9 in the case
                // before is unknown and refused, C1 exists and passes on an account of any group.
                test::writeCentre(*s_db, 1, "C1");
                test::setLineDetail(*s_db, {.number = n, .line = 2, .centre = "C1"});
            },
            {}, {}, {}},
        {"analytics on", {.lines = balanced},
            [](int n) {
                test::writeCompany(
                    *s_db, {.parameters = {"ContableAnaliticaActivada=True", "ContableAnaliticaGrupos=4"}});
                test::writeCentre(*s_db, 1, "C1");
                test::setLineDetail(*s_db, {.number = n, .line = 2, .centre = "C1"});
            },
            {"Cuenta Analitica Falta Centro:  43000001", "Cuenta NO Analitica con Centro:  C1"}, {},
            {"Cuenta Analitica Falta Centro:  43000001", "Cuenta NO Analitica con Centro:  C1"}},
    };
    int number = 0;
    for (const Case &c : cases) {
        // The order matters: clean tables, then the entry, then arrange, which updates lines that
        // must already exist, and at last diagnosisOf, which reads the result.
        resetRows();
        test::FxJournalEntry entry = c.entry;
        entry.number = ++number;
        test::writeJournalEntry(*s_db, entry);
        c.arrange(entry.number);
        // The year is passed because one case lives in 2030, a year with no row of its own.
        TkvDiagnosisAsiento *d = diagnosisOf(entry.number, entry.year);
        // One checker runs the three checks in turn, collecting errors instead of raising. Each
        // check has to start with an empty list: a single line leaves two errors after CheckEntry,
        // and CheckLeaveJournal must then show none.
        EXPECT_EQ(d->CheckEntry(false), c.mode0.isEmpty()) << c.name;
        EXPECT_EQ(texts(*d), c.mode0) << c.name;
        EXPECT_EQ(d->CheckLeaveJournal(false), c.mode1.isEmpty()) << c.name;
        EXPECT_EQ(texts(*d), c.mode1) << c.name;
        EXPECT_EQ(d->CheckLines(false), c.mode2.isEmpty()) << c.name;
        EXPECT_EQ(texts(*d), c.mode2) << c.name;
    }
}

// Raising stops at the first error with its text and keeps just that one.
TEST_F(DiagnosisTest, RaiseOnFirstErrorStopsWithItsText)
{
    test::writeJournalEntry(*s_db, {.lines = {{"43000009", "D", "100"}, {"57200001", "X", "100"}}});
    TkvDiagnosisAsiento *d = diagnosisOf(1);
    EXPECT_EQ(test::RaisedText([&] { d->CheckEntry(true); }), QStringLiteral("Subcuenta no existe:  43000009"));
    ASSERT_EQ(d->Errors().Count(), 1);
    EXPECT_EQ(d->Errors().GetItem(0).Clave, QVariant(QVariantList {2024, 1, 1}));
    EXPECT_EQ(test::RaisedText([&] { d->CheckLines(true); }), QStringLiteral("Signo Incorrecto (D/H):  X"));
}

// Errors name the key of their row: the header's or the line's.
TEST_F(DiagnosisTest, ErrorKeysAndCodes)
{
    // One line gives two errors: its sign, with a three-part key, and the incomplete entry, with
    // the header's two-part key. An X amount counts as neither debit nor credit, so 0 equals 0 and
    // no unbalanced error joins them.
    test::writeJournalEntry(*s_db, {.number = 7, .lines = {{"43000001", "X", "100"}}});
    TkvDiagnosisAsiento *d = diagnosisOf(7);
    EXPECT_FALSE(d->CheckLines(false));
    ASSERT_EQ(d->Errors().Count(), 2);
    EXPECT_EQ(d->Errors().GetItem(0).Codigo, 14);
    EXPECT_EQ(d->Errors().GetItem(0).Clave, QVariant(QVariantList {2024, 7, 1}));
    EXPECT_EQ(d->Errors().GetItem(1).Codigo, 1);
    EXPECT_EQ(d->Errors().GetItem(1).Clave, QVariant(QVariantList {2024, 7}));
}

// Codes from 20 on show the detail alone; codes no check produces keep their text.
TEST_F(DiagnosisTest, ErrorTexts)
{
    // A detail is appended after a colon and two spaces; with an empty detail the colon goes too,
    // as code 5 shows. Code 20 without detail falls back to a fixed text.
    const struct {
        int code;
        QString detail;
        QString text;
    } cases[] = {
        {5, {}, QStringLiteral("Numero Asiento Erroneo")},
        {13, QStringLiteral("A"), QStringLiteral("Serie Incorrecta:  A")},
        {19, {}, QStringLiteral("Cuenta No Analitica con Proyecto")},
        {20, {}, QStringLiteral("Indefinido")},
        {25, QStringLiteral("Otro problema"), QStringLiteral("Otro problema")},
    };
    for (const auto &c : cases)
        EXPECT_EQ((TAsientoErrorItem {.Codigo = c.code, .Clave = {}, .Detalle = c.detail}.GetText()), c.text) << c.code;
}

// 5000 problems keep 4999 errors.
TEST_F(DiagnosisTest, ErrorListStopsAt4999)
{
    // Each line has a wrong sign and three decimals where two are allowed. 2500 lines make 5000
    // errors, one more than the list takes.
    test::FxJournalEntry entry;
    for (int i = 0; i < 2500; ++i)
        entry.lines.push_back({"43000001", "X", "1.005"});
    test::writeJournalEntry(*s_db, entry);
    TkvDiagnosisAsiento *d = diagnosisOf(1);
    // A full list does not raise and does not change the result: the check still reports failure.
    EXPECT_FALSE(d->CheckLines(false));
    ASSERT_EQ(d->Errors().Count(), TAsientoErrorColeccion::MaxErrors);
    EXPECT_EQ(d->Errors().GetItem(4998).GetText(), QStringLiteral("Número de decimales Incorrecto:  1,005"));
}

// Leaving the journal removes the lines' bank links only when the check passes.
TEST_F(DiagnosisTest, LeavingTheJournalRemovesBankLinksOnlyWhenPassed)
{
    test::writeJournalEntry(*s_db, {.number = 3, .lines = balanced});
    // Both lines are passed on in line order, the customer line as well as the bank line; the
    // account does not decide which links go.
    EXPECT_TRUE(diagnosisOf(3)->CheckLeaveJournal(true));
    EXPECT_EQ(m_links.removed, QStringList({"1/2024/3/1", "1/2024/3/2"}));
    EXPECT_TRUE(diagnosisOf(3)->CheckEntry(true));
    EXPECT_EQ(m_links.removed.size(), 2) << "only leaving the journal removes links";

    // Emptied so that whatever a refused check removed would stand out at the end.
    m_links.removed.clear();
    test::writeFiscalYear(*s_db, {.state = 1});
    // Refusal is tried both ways, by exception and by return value, and neither may touch the
    // links.
    EXPECT_EQ(
        test::RaisedText([&] { diagnosisOf(3)->CheckLeaveJournal(true); }), QStringLiteral("Ejercicio cerrado:  2024"));
    EXPECT_FALSE(diagnosisOf(3)->CheckLeaveJournal(false));
    EXPECT_TRUE(m_links.removed.isEmpty());
}

// ToJournal and ToDraft set the header's state and store it.
TEST_F(DiagnosisTest, ToJournalAndBack)
{
    test::writeJournalEntry(*s_db, {.number = 4, .state = 0, .lines = balanced});
    TkvDiagnosisAsiento *d = diagnosisOf(4);
    d->ToJournal();
    // Read from the table and not from the dataset, so this proves that the new state was stored
    // and not just set.
    EXPECT_EQ(value(QStringLiteral("SELECT Estado FROM LDGAsientosCab WHERE Numero = 4")).toInt(), 1);
    // Repeating ToJournal on an entry already in the journal is accepted, and ToDraft still brings
    // it back to 0.
    d->ToJournal();
    d->ToDraft();
    EXPECT_EQ(value(QStringLiteral("SELECT Estado FROM LDGAsientosCab WHERE Numero = 4")).toInt(), 0);
}

// The checks read the parameters of the current company's row, not the
// open company's.
TEST_F(DiagnosisTest, ParametersOfTheEntrysCompany)
{
    // Company 2 allows three decimals, so 10.005 is valid there and invalid in company 1. It needs
    // its own chart and year; without them its entry would fail for missing accounts instead of
    // showing the effect of the decimals.
    test::writeCompany(*s_db, {.id = 2, .decimals = 3, .parameters = {}});
    test::writeSmallChart(*s_db, 2);
    test::writeFiscalYear(*s_db, {.company = 2});
    test::writeJournalEntry(*s_db, {.company = 2, .lines = {{"43000001", "D", "10.005"}, {"57200001", "H", "10.005"}}});
    test::writeJournalEntry(*s_db, {.lines = {{"43000001", "D", "10.005"}, {"57200001", "H", "10.005"}}});
    TkvDiagnosisAsiento *d = diagnosisOf(1);
    EXPECT_FALSE(d->CheckEntry(false));
    // Both companies have an entry 1 of 2024. Switching the current company makes diagnosisOf read
    // the other one, with the same lines and the opposite result.
    CurrentCompany = 2;
    // The second check runs only when the expectation fails; it supplies the text of the first
    // error for the message.
    EXPECT_TRUE(diagnosisOf(1)->CheckEntry(false))
        << test::RaisedText([&] { diagnosisOf(1)->CheckEntry(true); }).toStdString();
}

// A check inside a transaction may keep the lock dates it read until the
// transaction ends: the next transaction, and a check outside any, see the
// ledger as it is then; an account missing at first is found once it exists,
// inside the same transaction.
TEST_F(DiagnosisTest, AccountLocksAreReadAgainAfterTheTransaction)
{
    // The same checker object is used throughout the first part, so lock dates remembered from an
    // earlier check would show up as a wrong result.
    test::writeJournalEntry(*s_db, {.number = 5, .lines = balanced});
    TkvDiagnosisAsiento *d = diagnosisOf(5);
    const QStringList locked {QStringLiteral("Cuenta Bloqueada:  430")};
    {
        TfwTransaction run(*m_conn);
        EXPECT_TRUE(d->CheckEntry(false)) << texts(*d).join(u'\n').toStdString();
        run.Commit();
    }
    // Set after the first transaction has ended. If the dates read there were still in use, the
    // next check would pass instead of reporting 430.
    test::setAccountLockDate(*s_db, 1, "430", QDate(2024, 2, 1));
    {
        // Not committed, as nothing is written through it; the block is there to give the check a
        // second transaction.
        TfwTransaction run(*m_conn);
        EXPECT_FALSE(d->CheckEntry(false));
        EXPECT_EQ(texts(*d), locked);
    }
    // An empty date lifts the lock. No transaction is open from here on, so each of the two checks
    // must see the change made just before it.
    test::setAccountLockDate(*s_db, 1, "430", QDate());
    EXPECT_TRUE(d->CheckEntry(false)) << texts(*d).join(u'\n').toStdString();
    test::setAccountLockDate(*s_db, 1, "430", QDate(2024, 2, 1));
    EXPECT_FALSE(d->CheckEntry(false));
    EXPECT_EQ(texts(*d), locked);

    test::writeJournalEntry(*s_db, {.number = 6, .lines = {{"44000001", "D", "100"}, {"43000001", "H", "100"}}});
    TkvDiagnosisAsiento *missing = diagnosisOf(6);
    // Stays open over both checks, because the point is what is remembered inside one transaction.
    TfwTransaction run(*m_conn);
    EXPECT_FALSE(missing->CheckEntry(false));
    for (const char *code : {"44", "440", "4400", "44000001"})
        test::writeAccount(*s_db, 1, QString::fromLatin1(code), QStringLiteral("Nueva"));
    EXPECT_FALSE(missing->CheckEntry(false));
    EXPECT_EQ(texts(*missing), locked);
}

} // namespace
} // namespace talvo
