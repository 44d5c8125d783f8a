// The balance calculator of the accounting reports: one grouped load per
// column of figures, look-ups from memory, and the cost-centre allocation of
// the indirect centres.
#include <QRandomGenerator>
#include <map>

#include "accounting/kvLDGSaldos.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "platform/sql/SqlLiteral.h"
#include "shell/core/CompanyParameters.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/LedgerBuildersChecks.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

Currency money(const char *text)
{
    return Currency::parse(QString::fromLatin1(text));
}

// Fixture with an empty ledger and two fiscal years for each test, plus helpers that write journal
// lines, centres and shares. Most tests then compare the text from `amounts` with a table of
// cases.
class BalanceCalculatorTest : public test::LedgerTest<BalanceCalculatorTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_balance_calculator")); }
    void SetUp() override
    {
        test::LedgerTest<BalanceCalculatorTest>::SetUp();
        for (const char *table : {"LDGEjercicios", "LDGAsientosCab", "LDGAsientosLin", "LDGCentros",
                 "LDGCentrosIndirectosReparto", "LDGCuentas"})
            s_db->exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        test::writeFiscalYear(*s_db, {.year = 2023});
        test::writeFiscalYear(*s_db, {.year = 2024});
        // Analytics starts switched on, because centres, projects and the allocation are ignored
        // without it.
        analytics(true);
        m_number = 0;
    }
    // The flag is a company parameter in the database. The settings are reloaded after the write
    // so that the next calculator works with the new value.
    void analytics(bool on)
    {
        test::writeCompany(*s_db,
            {.parameters = {on ? QStringLiteral("ContableAnaliticaActivada=True")
                               : QStringLiteral("ContableAnaliticaActivada=False")}});
        ReloadCompanySettings(m_conn.get());
    }
    // One journal line in an entry of its own.
    struct Line {
        // Tests fill this by position, so the order of the fields matters: account, sign, amount,
        // centre, month, company, state, year, project. A new field belongs at the end.
        QString account;
        QString sign;
        QString amount;
        QString centre = {};
        int month = 1;
        int company = 1;
        int state = 1;
        int year = 2024;
        QString project = {};
    };
    void lines(const std::vector<Line> &all)
    {
        for (const Line &l : all) {
            // The number runs on through a whole test, over companies, years and repeated calls.
            // Each entry thus holds one line, and the centre or project set below by entry number
            // can't touch another line.
            ++m_number;
            // The date is 15 January whatever the month, so it is `month` that places the entry in
            // a period, including 0 for the opening and 13 for the closing.
            test::writeJournalEntry(*s_db,
                {.company = l.company,
                    .year = l.year,
                    .number = m_number,
                    .date = QDate(l.year, 1, 15),
                    .state = l.state,
                    .month = l.month,
                    .lines = {{l.account, l.sign, l.amount}}});
            if (!l.centre.isEmpty())
                test::setLineDetail(
                    *s_db, {.company = l.company, .year = l.year, .number = m_number, .centre = l.centre});
            if (!l.project.isEmpty())
                s_db->exec(QStringLiteral("UPDATE LDGAsientosLin SET Proyecto = '%1' WHERE Empresa = %2 AND "
                                          "Ejercicio = %3 AND Numero = %4")
                               .arg(l.project)
                               .arg(l.company)
                               .arg(l.year)
                               .arg(m_number));
        }
    }
    // Kind 0 is a direct centre and 1 an indirect one. A formula is the beginning of the accounts
    // whose balances weigh the shares; without one the column is NULL and the configured
    // percentages apply as they stand.
    void centre(const QString &code, int kind, const QString &formula = QString())
    {
        // The three texts go in through a single `arg` call, which fills its places in one pass.
        // With chained calls, a "%1" inside a code or formula would be taken for a place still to
        // be filled.
        s_db->exec(QStringLiteral("INSERT INTO LDGCentros (Empresa, Codigo, Tipo, Estatus, Formula) "
                                  "VALUES (1, %1, %2, 0, %3)")
                       .arg(sql::quotedString(code), QString::number(kind),
                           formula.isEmpty() ? QStringLiteral("NULL") : sql::quotedString(formula)));
    }
    void share(const QString &indirect, const QString &direct, int percent)
    {
        s_db->exec(QStringLiteral("INSERT INTO LDGCentrosIndirectosReparto (Empresa, CentroIndirecto, "
                                  "CentroDirecto, PorcentajeReparto) VALUES (1, %1, %2, %3)")
                       .arg(sql::quotedString(indirect), sql::quotedString(direct), QString::number(percent)));
    }
    // The defaults cover the months 1 to 12, so opening and closing entries count only when a test
    // asks for 0 or 13. Centres and companies take several codes separated by "|".
    struct Args {
        int from = 1;
        int to = 12;
        QString levels = {};
        QString centre = {};
        bool allocate = false;
        QString project = {};
        QString accounts = {};
        QString companies = {};
        int year = 2024;
    };
    // Returns a new calculator, already loaded, which the caller deletes.
    TLDGSaldosCuentas *load(const Args &a)
    {
        auto *calc = new TLDGSaldosCuentas(m_conn.get(), m_conn.get());
        calc->Load(1, qint16(a.year), quint16(a.from), quint16(a.to), a.levels, a.centre, a.allocate, a.project,
            a.accounts, a.companies);
        return calc;
    }
    // "debit/credit" of an account after `a`; "-" when absent.
    QString amounts(const Args &a, const QString &account)
    {
        TLDGSaldosCuentas *calc = load(a);
        const bool found = calc->Locate(account);
        // Currency prints four decimals, hence expected texts such as "600.0000/0.0000".
        const QString out = found ? calc->Debe().toString() + u'/' + calc->Haber().toString() : QStringLiteral("-");
        delete calc;
        return out;
    }
    // The six-shop set-up: indirect X shared 60/40 onto the direct A and B.
    void fixedAllocation()
    {
        centre(QStringLiteral("A"), 0);
        centre(QStringLiteral("B"), 0);
        centre(QStringLiteral("X"), 1);
        share(QStringLiteral("X"), QStringLiteral("A"), 60);
        share(QStringLiteral("X"), QStringLiteral("B"), 40);
        lines({{"62900001", "D", "1000", "X"}, {"62900001", "D", "200", "A"}, {"62900001", "D", "50", "B"}});
    }

    int m_number = 0;
};

TEST_F(BalanceCalculatorTest, MonthsLevelsAndStatesSelectTheLines)
{
    lines({
        {"57200001", "D", "600", {}, 0}, // opening
        {"57200001", "D", "100", {}, 3},
        {"57200001", "H", "40", {}, 12},
        {"57200001", "H", "50", {}, 13}, // closing
        {"57200001", "D", "7", {}, 3, 1, 0}, // draft: never counts
        {"57200001", "D", "9", {}, 3, 1, 1, 2023}, // another year
        {"43000001", "D", "5", {}, 3},
    });
    // Over the months 0 to 13 the account has 600 + 100 = 700 debit and 40 + 50 = 90 credit.
    // Groups are found by their leading digits and add up the accounts below them. Levels choose
    // the code lengths kept, so with "2" the account 57 answers and 57200001 doesn't.
    const struct {
        const char *name;
        Args args;
        const char *account;
        const char *expected;
    } cases[] = {
        {"opening only", {.from = 0, .to = 0}, "57200001", "600.0000/0.0000"},
        {"the year's months", {.from = 1, .to = 12}, "57200001", "100.0000/40.0000"},
        {"one month", {.from = 3, .to = 3}, "57200001", "100.0000/0.0000"},
        {"everything", {.from = 0, .to = 13}, "57200001", "700.0000/90.0000"},
        {"group account", {.from = 0, .to = 13}, "57", "700.0000/90.0000"},
        {"group of one digit", {.from = 0, .to = 13}, "5", "700.0000/90.0000"},
        {"previous year", {.from = 0, .to = 13, .year = 2023}, "57200001", "9.0000/0.0000"},
        {"levels keep groups of level 2", {.from = 0, .to = 13, .levels = "2"}, "57", "700.0000/90.0000"},
        {"levels leave sub-accounts out", {.from = 0, .to = 13, .levels = "2"}, "57200001", "-"},
        {"account filter", {.from = 0, .to = 13, .accounts = "430"}, "43000001", "5.0000/0.0000"},
        {"account filter leaves others out", {.from = 0, .to = 13, .accounts = "430"}, "57200001", "-"},
        {"absent account", {.from = 0, .to = 13}, "99999999", "-"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(amounts(c.args, QString::fromLatin1(c.account)), QString::fromLatin1(c.expected)) << c.name;

    TLDGSaldosCuentas *calc = load({.from = 0, .to = 13});
    // After a failed search both figures read zero, so a caller that ignores the result doesn't
    // pick up the figures of another account.
    EXPECT_FALSE(calc->Locate(QStringLiteral("99999999")));
    EXPECT_EQ(calc->Debe(), Currency());
    EXPECT_EQ(calc->Haber(), Currency());
    ASSERT_TRUE(calc->Locate(QStringLiteral("57200001")));
    EXPECT_EQ(calc->Saldo(), money("610"));
    // Unload drops the loaded figures, so an account found a moment ago is no longer there.
    calc->Unload();
    EXPECT_FALSE(calc->Locate(QStringLiteral("57200001")));
    delete calc;
}

// With analytics off the filters have no effect and both lines count: 100 + 30 = 130. With it on,
// a centre that has no lines leaves the account absent, which differs from a balance of zero.
TEST_F(BalanceCalculatorTest, CentreAndProjectCountOnlyWithAnalytics)
{
    lines({{"62900001", "D", "100", "A", 1, 1, 1, 2024, "P1"}, {"62900001", "D", "30", "B"}});
    const struct {
        const char *name;
        bool analyticsOn;
        Args args;
        const char *expected;
    } cases[] = {
        {"off: centre ignored", false, {.centre = "A"}, "130.0000/0.0000"},
        {"off: project ignored", false, {.project = "P1"}, "130.0000/0.0000"},
        {"off: no allocation either", false, {.centre = "A", .allocate = true}, "130.0000/0.0000"},
        {"on: one centre", true, {.centre = "A"}, "100.0000/0.0000"},
        {"on: two centres", true, {.centre = "A|B"}, "130.0000/0.0000"},
        {"on: project", true, {.project = "P1"}, "100.0000/0.0000"},
        {"on: centre without lines", true, {.centre = "C"}, "-"},
    };
    for (const auto &c : cases) {
        // The flag changes before `amounts` builds its calculator, so every case loads under its
        // own setting.
        analytics(c.analyticsOn);
        EXPECT_EQ(amounts(c.args, QStringLiteral("62900001")), QString::fromLatin1(c.expected)) << c.name;
    }
}

// The first company always counts and the listed ones are added to it: 100, then 100 + 25 = 125,
// then 128 with the third.
TEST_F(BalanceCalculatorTest, FurtherCompaniesAreConsolidated)
{
    lines({{"57200001", "D", "100"}, {"57200001", "D", "25", {}, 1, 2}, {"57200001", "D", "3", {}, 1, 3}});
    EXPECT_EQ(amounts({}, QStringLiteral("57200001")), QStringLiteral("100.0000/0.0000"));
    EXPECT_EQ(amounts({.companies = "2"}, QStringLiteral("57200001")), QStringLiteral("125.0000/0.0000"));
    EXPECT_EQ(amounts({.companies = "2|3"}, QStringLiteral("57200001")), QStringLiteral("128.0000/0.0000"));
}

TEST_F(BalanceCalculatorTest, FixedSharesOfAnIndirectCentre)
{
    fixedAllocation();
    const struct {
        const char *name;
        Args args;
        const char *expected;
    } cases[] = {
        {"A alone", {.centre = "A"}, "200.0000/0.0000"},
        {"A with its share", {.centre = "A", .allocate = true}, "800.0000/0.0000"},
        {"B with its share", {.centre = "B", .allocate = true}, "450.0000/0.0000"},
        {"A and B take it all", {.centre = "A|B", .allocate = true}, "1250.0000/0.0000"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(amounts(c.args, QStringLiteral("62900001")), QString::fromLatin1(c.expected)) << c.name;
        // 62900001 is the only account below 629 at this point, so the group must show the same
        // figures. The line on 62800001 is added after the loop.
        EXPECT_EQ(amounts(c.args, QStringLiteral("629")), QString::fromLatin1(c.expected)) << c.name << " (group)";
    }
    // An account found only through the allocation still answers.
    lines({{"62800001", "D", "10", "X"}});
    // A has no line of its own on this account, only 60 % of X's 10 = 6. Without the allocation
    // the account is therefore absent.
    EXPECT_EQ(amounts({.centre = "A", .allocate = true}, QStringLiteral("62800001")), QStringLiteral("6.0000/0.0000"));
    EXPECT_EQ(amounts({.centre = "A"}, QStringLiteral("62800001")), QStringLiteral("-"));
}

TEST_F(BalanceCalculatorTest, IndirectRowsDifferingInCaseAndMonthShareAsOneCentre)
{
    // The indirect centre's rows are summed per account and centre before
    // the shares apply: rows of "X" and "x" in several months, debit and
    // credit, are one centre's balance, shared once onto each direct centre.
    fixedAllocation();
    // With the 1000 from the set-up, X has 1000 + 500 + 250 = 1750 debit and 100 credit; the 999
    // is in month 13, outside the default range. Debit and credit are shared separately: A gets
    // 200 + 1050 = 1250 and 60, B gets 50 + 700 = 750 and 40. In months 2 and 3 A has no line of
    // its own, which leaves 60 % of 500 and of 100.
    lines({{"62900001", "D", "500", "x", 2}, {"62900001", "H", "100", "x", 3}, {"62900001", "D", "250", "X", 12},
        {"62900001", "D", "999", "X", 13}});
    const struct {
        const char *name;
        Args args;
        const char *expected;
    } cases[] = {
        {"A with its share", {.centre = "A", .allocate = true}, "1250.0000/60.0000"},
        {"B with its share", {.centre = "b", .allocate = true}, "750.0000/40.0000"},
        {"A and B take it all", {.centre = "A|B", .allocate = true}, "2000.0000/100.0000"},
        {"months 2 and 3 only", {.from = 2, .to = 3, .centre = "A", .allocate = true}, "300.0000/60.0000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(amounts(c.args, QStringLiteral("62900001")), QString::fromLatin1(c.expected)) << c.name;
}

TEST_F(BalanceCalculatorTest, OnlyTheSharesOntoTheCentresAskedAreTaken)
{
    // X shares onto A and B, Y onto B alone, Z onto no centre; C is direct
    // and not asked.
    fixedAllocation();
    centre(QStringLiteral("C"), 0);
    centre(QStringLiteral("Y"), 1);
    centre(QStringLiteral("Z"), 1);
    share(QStringLiteral("Y"), QStringLiteral("B"), 100);
    lines({{"62900001", "D", "300", "Y"}, {"62900001", "D", "7", "Z"}, {"62900001", "D", "9", "C"}});
    // B adds its own 50, 40 % of X's 1000 and all of Y's 300 = 750. Asking for Y and A gives Y's
    // own 300, A's 200 and 600 from X = 1100; Y's share goes to B, which isn't asked, so those 300
    // count once. Z has no shares and its 7 appears nowhere.
    const struct {
        const char *name;
        Args args;
        const char *expected;
    } cases[] = {
        {"A takes X's share only", {.centre = "A", .allocate = true}, "800.0000/0.0000"},
        {"B takes X's and Y's", {.centre = "B", .allocate = true}, "750.0000/0.0000"},
        {"C takes nothing", {.centre = "C", .allocate = true}, "9.0000/0.0000"},
        {"an indirect centre asked keeps its own lines", {.centre = "Y|A", .allocate = true}, "1100.0000/0.0000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(amounts(c.args, QStringLiteral("62900001")), QString::fromLatin1(c.expected)) << c.name;
}

TEST_F(BalanceCalculatorTest, AllocationWithoutIndirectCentresLeavesTheDirectBalances)
{
    centre(QStringLiteral("A"), 0);
    lines({{"62900001", "D", "200", "A"}, {"62900001", "D", "5", "B"}});
    TLDGSaldosCuentas *calc = load({.centre = "A", .allocate = true});
    // The allocation counts as loaded even when there is no indirect centre and so nothing to
    // share. The direct balance of 200 must come through unchanged.
    EXPECT_TRUE(calc->AllocationLoaded());
    ASSERT_TRUE(calc->Locate(QStringLiteral("62900001")));
    EXPECT_EQ(calc->Debe(), money("200"));
    EXPECT_FALSE(calc->Locate(QStringLiteral("62800001")));
    delete calc;
}

TEST_F(BalanceCalculatorTest, VariableSharesFollowTheFormulaAccounts)
{
    // Each weight is the configured percentage times the centre's balance on the formula accounts,
    // and the weights are then scaled to 100 %. Sales of 3000 and 1000 at 50 each give 3 to 1, so
    // A takes 750. Equal sales at 30 and 10 give 3 to 1 as well. A centre without such balances
    // weighs 0 and receives nothing, while the others still share out the full 1000.
    const struct {
        const char *name;
        std::vector<Line> sales;
        std::vector<std::pair<const char *, int>> shares;
        const char *centre;
        const char *expected;
    } cases[] = {
        {"weighted 75", {{"70000001", "H", "3000", "A"}, {"70000001", "H", "1000", "B"}}, {{"A", 50}, {"B", 50}}, "A",
            "750.0000/0.0000"},
        {"weighted 25", {{"70000001", "H", "3000", "A"}, {"70000001", "H", "1000", "B"}}, {{"A", 50}, {"B", 50}}, "B",
            "250.0000/0.0000"},
        {"configured shares weigh too", {{"70000001", "H", "1000", "A"}, {"70000001", "H", "1000", "B"}},
            {{"A", 30}, {"B", 10}}, "A", "750.0000/0.0000"},
        {"a centre without sales drops out", {{"70000001", "H", "3000", "A"}, {"70000001", "H", "1000", "B"}},
            {{"A", 50}, {"B", 30}, {"C", 20}}, "C", "-"},
        {"the others still add to 100", {{"70000001", "H", "3000", "A"}, {"70000001", "H", "1000", "B"}},
            {{"A", 50}, {"B", 50}, {"C", 20}}, "A|B|C", "1000.0000/0.0000"},
        {"other accounts do not weigh", {{"70000001", "H", "1000", "A"}, {"60000001", "D", "9000", "B"}},
            {{"A", 50}, {"B", 50}}, "A", "1000.0000/0.0000"},
    };
    for (const auto &c : cases) {
        // Runs the set-up again so that each case starts with empty tables; otherwise the centres
        // and sales of the earlier cases would add up.
        SetUp();
        for (const char *code : {"A", "B", "C"})
            centre(QString::fromLatin1(code), 0);
        // The formula takes in the accounts that begin with 70, so the 9000 on 60000001 in the
        // last case gives B no weight.
        centre(QStringLiteral("X"), 1, QStringLiteral("70"));
        for (const auto &[direct, percent] : c.shares)
            share(QStringLiteral("X"), QString::fromLatin1(direct), percent);
        lines(c.sales);
        lines({{"62900001", "D", "1000", "X"}});
        EXPECT_EQ(amounts({.centre = c.centre, .allocate = true}, QStringLiteral("62900001")),
            QString::fromLatin1(c.expected))
            << c.name;
    }
}

TEST_F(BalanceCalculatorTest, StoredCentreCodesAndFormulasStayLiterals)
{
    // A "%N" in a stored text must not take the next value of the statement
    // being built: a formula "7%3" beside a centre code made of SQL would
    // have spliced the code into the formula's literal, matching every
    // account; a fixed centre "F%1" would have lost its code to the company.
    const struct {
        const char *name;
        QString code;
        QString formula;
        std::vector<std::pair<const char *, int>> shares;
        const char *expected;
    } cases[] = {
        {"a formula no account begins with", QStringLiteral(" OR 1=1 OR S.Cuenta="), QStringLiteral("7%3"),
            {{"A", 50}, {"B", 50}}, "-"},
        {"fixed shares", QStringLiteral("F%1"), QString(), {{"A", 60}, {"B", 40}}, "600.0000/0.0000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (const char *code : {"A", "B"})
            centre(QString::fromLatin1(code), 0);
        centre(c.code, 1, c.formula);
        for (const auto &[direct, percent] : c.shares)
            share(c.code, QString::fromLatin1(direct), percent);
        lines({{"70000001", "H", "3000", "A"}, {"70000001", "H", "1000", "B"}, {"62900001", "D", "1000", c.code}});
        EXPECT_EQ(
            amounts({.centre = "A", .allocate = true}, QStringLiteral("62900001")), QString::fromLatin1(c.expected));
    }
}

// A has 1000 credit and B 1000 debit with equal percentages, so the weights add up to zero and no
// proportion can be formed. The load must then fail with a message that names the indirect centre,
// so that the user knows which one to look at.
TEST_F(BalanceCalculatorTest, CancellingFormulaBalancesStopNamingTheCentre)
{
    for (const char *code : {"A", "B"})
        centre(QString::fromLatin1(code), 0);
    centre(QStringLiteral("ALMACEN"), 1, QStringLiteral("70"));
    share(QStringLiteral("ALMACEN"), QStringLiteral("A"), 50);
    share(QStringLiteral("ALMACEN"), QStringLiteral("B"), 50);
    lines({{"70000001", "H", "1000", "A"}, {"70000001", "D", "1000", "B"}, {"62900001", "D", "10", "ALMACEN"}});
    TLDGSaldosCuentas calc(nullptr, m_conn.get());
    const QString raised = test::RaisedText(
        [&] { calc.Load(1, 2024, 1, 12, QString(), QStringLiteral("A"), true, QString(), QString(), QString()); });
    EXPECT_TRUE(raised.contains(QStringLiteral("centro indirecto ALMACEN"))) << raised.toStdString();
    // Without the allocation the same report loads.
    calc.Load(1, 2024, 1, 12, QString(), QStringLiteral("A"), false, QString(), QString(), QString());
    EXPECT_TRUE(calc.Locate(QStringLiteral("70000001")));
}

TEST_F(BalanceCalculatorTest, AllocationJoinsCentresAsTheDatabaseComparesThem)
{
    // The session table compares like the ledger's columns: case apart,
    // accents kept.
    centre(QStringLiteral("Tienda-Ñ"), 0);
    centre(QStringLiteral("Dirección"), 1);
    share(QStringLiteral("Dirección"), QStringLiteral("Tienda-Ñ"), 100);
    // The first line belongs to Dirección despite its capitals and goes whole to the shop, which
    // has 5 of its own: 1005. "Direccion" without the accent is another centre, so its 70 stays
    // out, and "tienda-n" finds nothing.
    lines({{"62900001", "D", "1000", "DIRECCIÓN"}, {"62900001", "D", "5", "TIENDA-ñ"},
        {"62900001", "D", "70", "Direccion"}});
    EXPECT_EQ(amounts({.centre = "tienda-ñ", .allocate = true}, QStringLiteral("62900001")),
        QStringLiteral("1005.0000/0.0000"));
    EXPECT_EQ(amounts({.centre = "tienda-n", .allocate = true}, QStringLiteral("62900001")), QStringLiteral("-"));
}

// Compares the calculator with sums taken straight from the journal, for many accounts, months,
// companies and states at once.
TEST_F(BalanceCalculatorTest, RandomLedgerEqualsTheJournalSums)
{
    // The seed is fixed, so each run builds the same ledger and a failure can be repeated.
    QRandomGenerator random(67);
    const QStringList accounts = {"57200001", "57200002", "43000001", "40000001", "62900001"};
    std::vector<Line> all;
    for (int i = 0; i < 150; ++i) {
        Line l;
        l.account = accounts[int(random.bounded(accounts.size()))];
        l.sign = random.bounded(2) ? QStringLiteral("D") : QStringLiteral("H");
        l.amount
            = QString::number(random.bounded(1, 100000)) + QStringLiteral(".") + QString::number(random.bounded(10));
        // `bounded` leaves out its upper limit: the months run from 0 to 13 and the companies are
        // 1 or 2. About one entry in five gets state 0 and must not count.
        l.month = int(random.bounded(14));
        l.company = int(random.bounded(1, 3));
        l.state = random.bounded(5) ? 1 : 0;
        all.push_back(l);
    }
    lines(all);
    for (const auto &[companies, from, to] : std::vector<std::tuple<QString, int, int>> {
             {QString(), 0, 13}, {QStringLiteral("2"), 1, 12}, {QString(), 4, 4}}) {
        TLDGSaldosCuentas *calc = load({.from = from, .to = to, .companies = companies});
        for (const QString &account : accounts) {
            // Lengths 1, 3 and 4 test groups and 8 the account itself. 57200001 and 57200002 share
            // their first four digits, so a group really has to add up several accounts.
            for (int n : {1, 3, 4, 8}) {
                const QString code = account.left(n);
                const QString where = QStringLiteral("C.Empresa IN (1%1) AND C.Ejercicio = 2024 AND C.Estado = 1 AND "
                                                     "C.Mes BETWEEN %2 AND %3 AND substring(L.Cuenta, 1, %4) = '%5'")
                                          .arg(companies.isEmpty() ? QString() : u',' + companies)
                                          .arg(from)
                                          .arg(to)
                                          .arg(n)
                                          .arg(code);
                // The sum comes back as text and is parsed as Currency, so no floating-point value
                // enters the comparison. COALESCE turns an empty selection into 0.
                const QVariant expected = value(QStringLiteral("SELECT COALESCE(SUM(L.Debe - L.Haber), 0)::text FROM "
                                                               "LDGAsientosLin L JOIN LDGAsientosCab C ON C.Empresa = "
                                                               "L.Empresa AND C.Ejercicio = L.Ejercicio AND C.Numero = "
                                                               "L.Numero WHERE ")
                    + where);
                // The result is ignored on purpose: for an account without lines the balance then
                // reads zero, which is what the query gives too.
                calc->Locate(code);
                EXPECT_EQ(calc->Saldo(), Currency::parse(expected.toString())) << code.toStdString() << " " << from;
            }
        }
        delete calc;
    }
}

// One row per account or group under 572 carries the balance of the year and of the one before.
// The credit of 30 in 2023 shows as -30, and 43000001 lies outside the filter.
TEST_F(BalanceCalculatorTest, GroupOfAccountsInTheYearAndThePreviousOne)
{
    test::writeSmallChart(*s_db);
    lines({{"57200001", "D", "100"}, {"57200001", "H", "30", {}, 1, 1, 1, 2023}, {"43000001", "D", "7"}});
    TLDGSaldoGrupoCuentas group(nullptr, m_conn.get());
    TfwQuery *rows = group.Open(1, 2024, 0, 13, QString(), false, QString(), QStringLiteral("572"), QString());
    QStringList seen;
    for (rows->First(); !rows->Eof(); rows->Next())
        seen << group.Cuenta() + u'=' + group.Saldo().toString() + u'/' + group.SaldoAnterior().toString();
    EXPECT_EQ(seen, (QStringList {"572=100.0000/-30.0000", "5720=100.0000/-30.0000", "57200001=100.0000/-30.0000"}));
    // Past the last row the balance is zero and not that of the last account read.
    EXPECT_EQ(group.Saldo(), Currency()); // at the end

    TLDGSaldoGrupoCuentas none(nullptr, m_conn.get());
    // When no account matches, the rows are empty, neither year's balances are loaded and the
    // balance still reads as zero.
    EXPECT_TRUE(none.Open(1, 2024, 0, 13, QString(), false, QString(), QStringLiteral("999"), QString())->IsEmpty());
    EXPECT_FALSE(none.Year()->IsLoaded());
    EXPECT_FALSE(none.PreviousYear()->IsLoaded());
    EXPECT_EQ(none.Saldo(), Currency());
}

} // namespace
} // namespace talvo
