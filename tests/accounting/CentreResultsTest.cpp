// The results by centre on PostgreSQL: a column per centre beside the total,
// every calculator on the report's one connection, the limit of centres, the
// centre filter, imputation, "Solo con Movimientos" and the drill-down.
#include <QSqlError>
#include <QSqlQuery>

#include "accounting/kvCalcularInforme.h"
#include "accounting/kvLDG584.h"
#include "accounting/kvLDGSaldos.h"
#include "framework/data/fwContext.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/MemTable.h"
#include "reports/ReportEngine.h"
#include "shell/core/CompanyParameters.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/LedgerBuildersChecks.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

using TqrCentreResults = kvLDG584::TqrLDGComparativo;

// Builds a small 2024 ledger with analytic accounting on, runs the results by centre over it and
// compares the screen rows with sums worked out by hand or by separate SQL. SetUp empties and
// refills the shared database before each test, so every test starts from the same accounts and
// adds its own centres and lines. The centres have to be in the tables before run(), because the
// report reads them there to lay out its columns. The rows come back as text split by "|", and
// rowOf picks one by its start. Several tests also check that the report holds no centre
// calculators once a run has ended or stopped.
class CentreResultsTest : public test::LedgerTest<CentreResultsTest> {
protected:
    // The suite shares one database, opened once under its own name; SetUp separates the tests by
    // clearing tables, not by opening another.
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_centre_results")); }
    void SetUp() override
    {
        test::LedgerTest<CentreResultsTest>::SetUp();
        s_db->clearTables({QStringLiteral("LDGAsientosLin"), QStringLiteral("LDGAsientosCab"),
            QStringLiteral("LDGEjercicios"), QStringLiteral("LDGCuentas"), QStringLiteral("LDGCentros"),
            QStringLiteral("LDGCentrosIndirectosReparto")});
        test::writeCompany(*s_db, {.parameters = {QStringLiteral("ContableAnaliticaActivada=True")}});
        // The settings have to be read again after the company row is written, or the report would
        // work with those loaded before analytic accounting was switched on.
        ReloadCompanySettings(m_conn.get());
        test::writeFiscalYear(*s_db, {.year = 2024});
        // The codes form a tree by prefix: 62900001 belongs to 629, 62 and 6. 62900002 gets no
        // lines in any test, so it stands for an account without movements.
        test::writeAccounts(*s_db,
            {{.code = QStringLiteral("6"), .title = QStringLiteral("Compras y gastos")},
                {.code = QStringLiteral("62"), .title = QStringLiteral("Servicios")},
                {.code = QStringLiteral("621"), .title = QStringLiteral("Arrendamientos")},
                {.code = QStringLiteral("629"), .title = QStringLiteral("Otros servicios")},
                {.code = QStringLiteral("62100001"), .title = QStringLiteral("Alquiler")},
                {.code = QStringLiteral("62900001"), .title = QStringLiteral("Varios")},
                {.code = QStringLiteral("62900002"), .title = QStringLiteral("Sin movimientos")}});
        // Entry numbers restart because the entries were cleared above; line() counts up before it
        // writes, so the first entry is number 1.
        m_number = 0;
    }
    // Writes a one-sided entry with a single line, so year and number are enough to find that line
    // again when the centre is set. Such entries don't balance, which lets a test give one account
    // any amount without a counterpart showing up in the results. An empty centre leaves the line
    // without one, and it then counts only in the total.
    void line(const QString &account, const char *sign, const QString &amount, const QString &centre, int month = 1)
    {
        ++m_number;
        test::writeJournalEntry(*s_db,
            {.year = 2024,
                .number = m_number,
                .date = QDate(2024, 1, 15),
                .state = 1,
                .month = month,
                .lines = {{account, QLatin1String(sign), amount}}});
        if (!centre.isEmpty())
            test::setLineDetail(*s_db, {.year = 2024, .number = m_number, .centre = centre});
    }
    // Lays out just the account and the total. The centre columns are not designed here: the run
    // adds them, one for each centre it lists, so column 0 is the account, column 1 the total and
    // the centres start at column 2.
    std::unique_ptr<TqrCentreResults> report()
    {
        auto r = std::make_unique<TqrCentreResults>(m_owner.get(), m_conn.get(), TfwContext {.Company = 1});
        r->SetOption(QStringLiteral("Ejercicio1"), 2024);
        r->DesignColumns()->clear();
        r->DesignColumns()->Add(QStringLiteral("Cuenta"), QStringLiteral("LDGCuentas"))->Width = 80;
        reports::TfwQueryReportCol *total = r->DesignColumns()->Add(QStringLiteral("_Total"));
        total->Title()->SetCaption(QStringLiteral("Total"));
        // The first test expects this same width on a centre column, so a change here has to be
        // made there too.
        total->Width = 110;
        total->Total = true;
        return r;
    }
    // The viewer has to exist while Run() works, as it takes the place of the screen. A report
    // that built no listing gives an empty list instead of a null access.
    static QStringList run(TqrCentreResults &r)
    {
        test::ScreenViewer viewer;
        r.Run();
        return r.LineReport() ? test::screenRows(*r.LineReport()) : QStringList {};
    }
    // Matches by prefix and returns the first hit, so callers end the code with "|": "629" alone
    // could also find the row of 62900001. No match gives an empty string.
    static QString rowOf(const QStringList &rows, const QString &start)
    {
        for (const QString &row : rows)
            if (row.startsWith(start))
                return row;
        return QString();
    }
    // Counts the sessions of the whole test database, this test's own included, so a result means
    // something only when compared with an earlier count.
    static int sessions()
    {
        return value(QStringLiteral("SELECT Count(*) FROM pg_stat_activity WHERE datname = current_database()"))
            .toInt();
    }
    // The plain decimal a screen row shows for a balance ("" for 0).
    static QString shown(const QString &sum)
    {
        // Zeros are cut only behind a decimal point: "188.50" becomes "188.5" and "10.00" becomes
        // "10", while "100" keeps its zeros. "0.00" shrinks to "0" and ends up empty.
        QString text = sum;
        if (text.contains(u'.')) {
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(u'.'))
                text.chop(1);
        }
        return text == QLatin1String("0") ? QString() : text;
    }

    int m_number = 0;
};

// The movements vary with the centre number so that a swapped column would show. C21 has 210 debit
// and 21.5 credit on 62900001, which leaves 188.5, and 21 on 62100001; its column must therefore
// show 188.5 for 629 and 209.5 for 6.
TEST_F(CentreResultsTest, FiftyCentresMatchIndependentSumsOnTheReportsOneConnection)
{
    std::vector<test::FxCentre> centres;
    for (int i = 1; i <= 50; ++i) {
        // Two digits with a leading zero keep the text order of the codes equal to the number
        // order, which the title checks below rely on.
        const QString code = QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'));
        centres.push_back({.code = code, .description = QStringLiteral("Centro ") + QString::number(i)});
        line(QStringLiteral("62900001"), "D", QString::number(i * 10), code);
        if (i % 3 == 0)
            line(QStringLiteral("62900001"), "H", QStringLiteral("%1.5").arg(i), code);
        if (i % 7 == 0)
            line(QStringLiteral("62100001"), "D", QString::number(i), code);
    }
    test::writeCentres(*s_db, centres);
    line(QStringLiteral("62900001"), "D", QStringLiteral("1234"), QString()); // no centre: only in the total
    line(QStringLiteral("62900001"), "D", QStringLiteral("77"), QStringLiteral("C05"), 0); // opening month

    auto r = report();
    r->SetOption(QStringLiteral("ImputarIndirectos"), false);
    // While every calculator is loaded, each works on the report's
    // connection and no session has been added.
    const int before = sessions();
    // The setup step is called by hand because a full run releases the calculators at its end, and
    // they could not be looked at afterwards.
    r->DoSetupQuery(r->Maker());
    ASSERT_EQ(r->Centres().size(), 50u);
    EXPECT_EQ(r->Saldos->Connection(), m_conn.get());
    for (const TqrCentreResults::Centre &centre : r->Centres())
        EXPECT_EQ(centre.Saldos->Connection(), m_conn.get()) << centre.Codigo.toStdString();
    EXPECT_EQ(sessions(), before);
    // Ends the manual setup by releasing the calculators, so that the full run below starts with
    // none loaded.
    r->DoAfterGenerate();
    EXPECT_TRUE(r->Centres().empty());

    const QStringList rows = run(*r);
    EXPECT_EQ(sessions(), before);
    ASSERT_FALSE(rows.isEmpty());

    QStringList titles;
    // Starts at 1 to skip the account column, which leaves the total and the 50 centres: 51
    // titles.
    for (int i = 1; i < r->LineReport()->ColumnCount(); ++i)
        titles << r->LineReport()->GetColumn(i)->Title().Caption();
    ASSERT_EQ(titles.size(), 51);
    EXPECT_EQ(titles.at(0), QStringLiteral("Total"));
    EXPECT_EQ(titles.at(1), QStringLiteral("C01 Centro 1"));
    EXPECT_EQ(titles.at(50), QStringLiteral("C50 Centro 50"));
    EXPECT_EQ(r->LineReport()->GetColumn(2)->Width(), 110);

    // Two sub-accounts and two groups. The SQL compares the leading characters of the account, so
    // the same query sums a single account or a whole group.
    for (const char *account : {"62900001", "62100001", "629", "6"}) {
        QStringList expected {QLatin1String(account)};
        const QString prefix = QLatin1String(account);
        QSqlQuery q(s_db->connection());
        // The query has no condition on the month, so the report's default months have to take in
        // the opening 77 as well: C05 comes to 50 + 77 = 127 on 62900001.
        q.exec(QStringLiteral("SELECT Sum(Debe) - Sum(Haber) FROM LDGAsientosLin L JOIN LDGAsientosCab C ON "
                              "C.Empresa = L.Empresa AND C.Ejercicio = L.Ejercicio AND C.Numero = L.Numero WHERE "
                              "C.Estado = 1 AND C.Ejercicio = 2024 AND left(L.Cuenta, length('%1')) = '%1'")
                   .arg(prefix));
        EXPECT_TRUE(q.next()) << q.lastError().text().toStdString();
        expected << shown(q.value(0).toString());
        for (int i = 1; i <= 50; ++i) {
            q.exec(QStringLiteral("SELECT Coalesce(Sum(Debe) - Sum(Haber), 0) FROM LDGAsientosLin L JOIN "
                                  "LDGAsientosCab C ON C.Empresa = L.Empresa AND C.Ejercicio = L.Ejercicio AND "
                                  "C.Numero = L.Numero WHERE C.Estado = 1 AND C.Ejercicio = 2024 AND left(L.Cuenta, "
                                  "length('%1')) = '%1' AND L.Centro = 'C%2'")
                       .arg(prefix)
                       .arg(i, 2, 10, QLatin1Char('0')));
            q.next();
            expected << shown(q.value(0).toString());
        }
        const QStringList values = rowOf(rows, prefix + u'|').split(u'|');
        // Account, total and 50 centres make 52 fields. A missing row splits into a single field
        // and stops here, before the loop reads past the end of the list.
        ASSERT_EQ(values.size(), 52) << account;
        // Both sides are compared as amounts, with an empty field read as 0, so a difference in
        // notation alone does not fail the test.
        for (int i = 1; i < 52; ++i)
            EXPECT_EQ(Currency::parse(values.at(i).isEmpty() ? QStringLiteral("0") : values.at(i)),
                Currency::parse(expected.at(i).isEmpty() ? QStringLiteral("0") : expected.at(i)))
                << account << " column " << i;
    }
    // An account without movements anywhere is left out.
    EXPECT_TRUE(rowOf(rows, QStringLiteral("62900002|")).isEmpty());
}

TEST_F(CentreResultsTest, MoreThanTheLimitOfCentresStopsAndPrintsNothing)
{
    std::vector<test::FxCentre> centres;
    // One centre above the limit of 225. Only K001 gets a movement, so the limit counts the
    // centres to be listed, not those with amounts.
    for (int i = 1; i <= 226; ++i)
        centres.push_back({.code = QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0'))});
    test::writeCentres(*s_db, centres);
    line(QStringLiteral("62900001"), "D", QStringLiteral("10"), QStringLiteral("K001"));
    auto r = report();
    EXPECT_EQ(test::RaisedText([&] { run(*r); }), QStringLiteral("No és posible mostrar más de 225 centros."));
    // A stopped run may leave no listing at all or one without rows; both count as nothing
    // printed.
    EXPECT_TRUE(r->LineReport() == nullptr || test::screenRows(*r->LineReport()).isEmpty());
    EXPECT_TRUE(r->Centres().empty());
    // 225 pass.
    s_db->exec(QStringLiteral("DELETE FROM LDGCentros WHERE Codigo = 'K226'"));
    // The same report object runs again, which also shows that the stop left nothing behind to
    // spoil a later run.
    const QStringList rows = run(*r);
    // The account and the total come on top of the 225 centres. Those without movements have a
    // column too.
    EXPECT_EQ(r->LineReport()->ColumnCount(), 2 + 225);
    EXPECT_FALSE(rowOf(rows, QStringLiteral("62900001|")).isEmpty());
}

// On 62900001 the total is 1000 + 100 + 5 = 1105. With imputation D1 shows its own 100 plus 60 %
// of the 1000 of X, 700, and D2 shows 40 %, 400. The 5 of DB appear only in the total, so the
// columns need not add up to it.
TEST_F(CentreResultsTest, ImputationCentreFilterAndOnlyWithMovements)
{
    // D2 is written before D1 on purpose: the expected titles put D1 first, so the columns follow
    // the code and not the order of entry.
    test::writeCentres(*s_db,
        {{.code = QStringLiteral("D2"), .description = QStringLiteral("Dos")},
            {.code = QStringLiteral("D1"), .description = QStringLiteral("Uno")},
            {.code = QStringLiteral("DB"), .description = QStringLiteral("Baja"), .status = 1},
            {.code = QStringLiteral("X"), .description = QStringLiteral("Indirecto"), .type = 1}});
    test::writeCentreShares(*s_db,
        {{.indirect = QStringLiteral("X"), .direct = QStringLiteral("D1"), .percent = QStringLiteral("60")},
            {.indirect = QStringLiteral("X"), .direct = QStringLiteral("D2"), .percent = QStringLiteral("40")}});
    line(QStringLiteral("62900001"), "D", QStringLiteral("1000"), QStringLiteral("X"));
    line(QStringLiteral("62900001"), "D", QStringLiteral("100"), QStringLiteral("D1"));
    line(QStringLiteral("62900001"), "D", QStringLiteral("5"), QStringLiteral("DB"));
    line(QStringLiteral("62100001"), "D", QStringLiteral("30"), QString()); // no centre
    line(QStringLiteral("62100001"), "D", QStringLiteral("8"), QStringLiteral("D2"), 0); // opening month

    const struct {
        const char *name;
        bool impute;
        // Codes are joined by "|", and an empty text lists all the centres that qualify. The order
        // in the filter does not matter: "X|D2" still gives D2 before X.
        const char *filter;
        // "00..12" takes in the opening month and "01..12" leaves it out, which lowers the total
        // of 62100001 from 38 to 30.
        const char *months;
        bool onlyMoved;
        const char *titles;
        const char *row629; // "" when the row is left out
        const char *row621;
    } cases[] = {
        // The direct centres take the indirect one's shares in; the total
        // keeps the account's own balance.
        {"imputed", true, "", "00..12", true, "Total|D1 Uno|D2 Dos", "62900001|1105|700|400", "62100001|38|0|8"},
        // Off: the indirect centre has its own column.
        {"own amounts", false, "", "00..12", true, "Total|D1 Uno|D2 Dos|X Indirecto", "62900001|1105|100|0|1000",
            "62100001|38|0|8|0"},
        // Named in the filter, the indirect centre takes in nothing.
        {"filter with indirect", true, "X|D2", "00..12", true, "Total|D2 Dos|X Indirecto", "62900001|1105|400|1000",
            "62100001|38|8|0"},
        // Moved only outside the listed centres: left out, total or not.
        {"only moved", true, "D1", "01..12", true, "Total|D1 Uno", "62900001|1105|700", ""},
        {"all rows", true, "D1", "01..12", false, "Total|D1 Uno", "62900001|1105|700", "62100001|30|0"},
    };
    for (const auto &c : cases) {
        // A new report for each case keeps the options of one case from reaching the next.
        auto r = report();
        r->SetOption(QStringLiteral("ImputarIndirectos"), c.impute);
        r->SetOption(QStringLiteral("FiltroCentros"), QLatin1String(c.filter));
        r->SetOption(QStringLiteral("Mes"), QLatin1String(c.months));
        r->SetOption(QStringLiteral("SoloConMovimiento"), c.onlyMoved);
        const QStringList rows = run(*r);
        QStringList titles;
        for (int i = 1; i < r->LineReport()->ColumnCount(); ++i)
            titles << r->LineReport()->GetColumn(i)->Title().Caption();
        EXPECT_EQ(titles.join(u'|'), QLatin1String(c.titles)) << c.name;
        EXPECT_EQ(rowOf(rows, QStringLiteral("62900001|")), QString::fromUtf8(c.row629)) << c.name;
        // A row left out comes back as a null string, which Qt treats as equal to the empty text
        // in the table.
        EXPECT_EQ(rowOf(rows, QStringLiteral("62100001|")), QString::fromUtf8(c.row621))
            << c.name << "\n"
            << rows.join(u'\n').toStdString();
    }
}

TEST_F(CentreResultsTest, TotalsAddTheDeepestCodesAndAnUnreadableFilterStops)
{
    test::writeCentres(*s_db, {{.code = QStringLiteral("D1"), .description = QStringLiteral("Uno")}});
    line(QStringLiteral("62900001"), "D", QStringLiteral("100"), QStringLiteral("D1"));
    line(QStringLiteral("62100001"), "H", QStringLiteral("40"), QStringLiteral("D1"));
    auto r = report();
    const QStringList rows = run(*r);
    // Groups and sub-accounts are listed, only sub-accounts add up.
    EXPECT_EQ(rowOf(rows, QStringLiteral("62|")), QStringLiteral("62|60|60"));
    // The first two fields of a total line are skipped, so only the amounts are compared. Adding
    // every listed level would give 240, as the codes of 1, 2, 3 and 8 digits come to 60 each.
    EXPECT_EQ(rowOf(rows, QStringLiteral("B:TOTALES")).section(u'|', 2), QStringLiteral("60|60"))
        << rows.join(u'\n').toStdString();
    // With only two-digit codes listed, these are the deepest ones and have to supply the total
    // themselves.
    r->SetOption(QStringLiteral("Niveles"), QStringLiteral("2"));
    const QStringList groups = run(*r);
    EXPECT_EQ(rowOf(groups, QStringLiteral("B:TOTALES")).section(u'|', 2), QStringLiteral("60|60"));
    EXPECT_TRUE(rowOf(groups, QStringLiteral("62900001|")).isEmpty());

    r->SetOption(QStringLiteral("Niveles"), QString());
    // An operator without a value cannot be turned into a condition. The test asks only for some
    // message, not for its wording.
    r->SetOption(QStringLiteral("FiltroCentros"), QStringLiteral(">"));
    const QString stop = test::RaisedText([&] { run(*r); });
    EXPECT_FALSE(stop.isEmpty());
    EXPECT_TRUE(r->Centres().empty());
    // The whole text, quote included, is compared with the centre codes: no error is raised and no
    // centre matches, which leaves the account and the total. Read as SQL, it would have let D1 in
    // as a third column.
    r->SetOption(QStringLiteral("FiltroCentros"), QStringLiteral("D1' OR 1=1 --"));
    EXPECT_EQ(test::RaisedText([&] { run(*r); }), QString());
    EXPECT_EQ(r->LineReport()->ColumnCount(), 2);
}

TEST_F(CentreResultsTest, DrillDownOpensTheBalanceOnTheColumnsCentre)
{
    test::writeCentres(*s_db, {{.code = QStringLiteral("D1"), .description = QStringLiteral("Uno")}});
    line(QStringLiteral("62900001"), "D", QStringLiteral("100"), QStringLiteral("D1"));
    auto r = report();
    r->SetOption(QStringLiteral("Mes"), QStringLiteral("01..06"));
    run(*r);
    ASSERT_TRUE(r->LineReport());
    reports::TLineReport &engine = *r->LineReport();
    QString key;
    dataset::MemTable *t = engine.LineTable();
    // The field name is taken from the account column, because the line table is searched by the
    // engine's own field names.
    const QString codeField = engine.GetColumn(0)->LineFieldName;
    for (t->First(); !t->Eof(); t->Next())
        if (t->FieldByName("#LT")->AsInteger() == 0 && t->FieldByName(codeField)->AsString() == "62900001")
            key = t->FieldByName("#DD")->AsString();
    ASSERT_FALSE(key.isEmpty());
    QStringList opened;
    const TfwModuleWindowOpener previous
        = SetModuleWindowOpener([&opened](const QString &cls, const QVariant &value, bool modal) {
              TLDGSingleBalanceKey balance;
              // Only a value that reads as a balance key is recorded, so an opening with another
              // kind of key would be missing from the list and fail the comparison.
              if (ReadSingleBalanceKey(value, balance))
                  opened << QStringLiteral("%1 %2 %3 %4 [%5] %6 %7")
                                .arg(cls, balance.Cuenta)
                                .arg(balance.Ejercicio)
                                .arg(balance.Mes, balance.Centro)
                                .arg(balance.ImputarIndirectos)
                                .arg(modal);
              return QVariant();
          });
    // Three clicks on the same row key: the centre column passes D1, the total column passes no
    // centre, and the click on a band opens nothing. That is why two entries are expected.
    engine.DrillDown(&engine.Columns(2), nullptr, key);
    engine.DrillDown(&engine.Columns(1), nullptr, key);
    engine.DrillDown(&engine.Columns(2), &engine.Bands(0), key);
    // The opener holds a reference to the local list, so the previous one must be back in place
    // before this test returns.
    SetModuleWindowOpener(previous);
    EXPECT_EQ(opened,
        (QStringList {QStringLiteral("TkvLDG542DC 62900001* 2024 01..06 [D1] 1 1"),
            QStringLiteral("TkvLDG542DC 62900001* 2024 01..06 [] 1 1")}));
}

} // namespace
} // namespace talvo
