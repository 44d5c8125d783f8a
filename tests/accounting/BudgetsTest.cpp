// Account budgets on PostgreSQL: the budgets' view with its group rows, the
// accounts list of a group, the month tables of one account with the even
// spread over twelve months, and the budget calculator.
#include "accounting/kvLDG585DS.h"
#include "accounting/kvLDG585E.h"
#include "accounting/kvLDGPresupuestosSaldos.h"
#include "framework/data/fwContext.h"
#include "framework/forms/data/fwMemData.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

// Fixture for the budget tests, with three group accounts and four sub-accounts of eight digits.
// It starts with analytical accounting on, so centres count unless a test turns them off. No
// budgets are written here; each test adds those it needs.
class BudgetsTest : public test::LedgerTest<BudgetsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_budgets")); }
    void SetUp() override
    {
        test::LedgerTest<BudgetsTest>::SetUp();
        s_db->clearTables(
            {QStringLiteral("LDGCuentasPresupuesto"), QStringLiteral("LDGEjercicios"), QStringLiteral("LDGCuentas")});
        // The trigger belongs to the shared database, so it would outlive a test that stopped
        // before dropping it and block month 7 in the tests that follow.
        s_db->exec(QStringLiteral("DROP TRIGGER IF EXISTS budget_month_seven ON LDGCuentasPresupuesto"));
        analytics(true);
        test::writeFiscalYear(*s_db, {.year = 2024});
        test::writeAccounts(*s_db,
            {{.code = QStringLiteral("6"), .title = QStringLiteral("Compras y gastos")},
                {.code = QStringLiteral("62"), .title = QStringLiteral("Servicios")},
                {.code = QStringLiteral("629"), .title = QStringLiteral("Otros servicios")},
                {.code = QStringLiteral("62900001"), .title = QStringLiteral("Teléfono")},
                {.code = QStringLiteral("62900002"), .title = QStringLiteral("Correo")},
                {.code = QStringLiteral("64000001"), .title = QStringLiteral("Sueldos")},
                {.code = QStringLiteral("70000001"), .title = QStringLiteral("Ventas")}});
    }
    // Writes the parameter and rereads the settings. Both steps are needed: a changed row alone
    // would leave the settings already loaded in force.
    void analytics(bool on)
    {
        test::writeCompany(*s_db,
            {.parameters = {on ? QStringLiteral("ContableAnaliticaActivada=True")
                               : QStringLiteral("ContableAnaliticaActivada=False")}});
        ReloadCompanySettings(m_conn.get());
    }
    // The year comes last, with a default, so that just the few budgets of another year have to
    // name it.
    static void budget(
        const char *account, const char *centre, int month, const char *debe, const char *haber, int year = 2024)
    {
        s_db->exec(QStringLiteral("INSERT INTO LDGCuentasPresupuesto (Empresa, Ejercicio, Cuenta, Centro, Mes, Debe, "
                                  "Haber) VALUES (1, %1, '%2', '%3', %4, %5, %6)")
                       .arg(year)
                       .arg(QLatin1String(account), QLatin1String(centre))
                       .arg(month)
                       .arg(QLatin1String(debe), QLatin1String(haber)));
    }
    // For 62900001 in 2024, centre A holds 100 + 50.5 - 10 = 140.5 and centre B 7, together 147.5.
    // The budget of 2023 is large on purpose: if it leaked into a 2024 sum, the result would be
    // far off.
    void someBudgets()
    {
        budget("62900001", "A", 1, "100", "0");
        budget("62900001", "A", 2, "50.5", "10");
        budget("62900001", "B", 1, "7", "0");
        budget("62900002", "A", 3, "20", "0");
        budget("64000001", "", 5, "300", "0");
        budget("70000001", "A", 1, "0", "900");
        budget("62900001", "A", 1, "999", "0", 2023);
    }
    // "code|balance" of every list row.
    static QStringList listRows(TLDG585DS &list)
    {
        QStringList out;
        TfwMemoryDataSet *t = list.Table();
        for (t->First(); !t->Eof(); t->Next()) {
            // A null balance is written as nothing after the bar, which keeps an account without
            // budgets apart from one whose budgets add up to 0.00.
            const dataset::Field *saldo = t->FieldByName(QStringLiteral("Saldo"));
            out << t->FieldByName(QStringLiteral("Cuenta"))->AsString() + u'|'
                    + (saldo->IsNull() ? QString() : saldo->AsCurrency().toString(2));
        }
        return out;
    }
    // The twelve months of the table's current record joined by semicolons. A null month is left
    // empty while a zero reads "0.0000", so the tests can tell them apart. Four decimals are shown
    // because a twelfth needs them.
    static QString months(TfwMemoryDataSet *t)
    {
        QStringList out;
        for (int m = 1; m <= 12; ++m) {
            const dataset::Field *f = t->FieldByName(QStringLiteral("Mes") + QString::number(m));
            out << (f->IsNull() ? QString() : f->AsCurrency().toString(4));
        }
        return out.join(u';');
    }
    static QString total(TfwMemoryDataSet *t)
    {
        return t->FieldByName(QStringLiteral("Total"))->AsCurrency().toString(4);
    }
    // What the database holds for 62900002 in 2024, as "month=amount" in month order, independent
    // of the in-memory tables. Months without a row do not appear, while a row holding zero does.
    // The side is pasted as a column name, so it must be Debe or Haber.
    static QString stored(const QString &side, const QString &centre = QStringLiteral("A"))
    {
        return value(QStringLiteral("SELECT string_agg(Mes || '=' || %1::numeric(19,4)::text, ';' ORDER BY Mes) FROM "
                                    "LDGCuentasPresupuesto WHERE Ejercicio = 2024 AND Cuenta = '62900002' AND Centro "
                                    "= '%2'")
                         .arg(side, centre))
            .toString();
    }
    TfwContext context() const { return TfwContext {.Company = 1}; }
};

TEST_F(BudgetsTest, GroupRowsOfTheViewEqualTheSumsOfTheirMembers)
{
    someBudgets();
    // A budget on a four-character code is at once a row of its own and a member of the shorter
    // groups. It must be counted once in 6290, not as both.
    budget("6290", "A", 4, "1", "2");
    // Every code the view lists, its sums against the budget rows whose
    // code begins with it: its own rows and, for a prefix of six characters
    // or fewer, those of its longer members.
    const QString mismatches = value(
        QStringLiteral(
            "SELECT count(*) FROM (SELECT V.Empresa, V.Ejercicio, V.Cuenta, V.Centro, V.Mes, Sum(V.Debe) AS D, "
            "Sum(V.Haber) AS H FROM LDGCuentasPresupuestoAcum V GROUP BY V.Empresa, V.Ejercicio, V.Cuenta, V.Centro, "
            "V.Mes) V FULL JOIN (SELECT P.Empresa, P.Ejercicio, C.Code AS Cuenta, P.Centro, P.Mes, Sum(P.Debe) AS D, "
            "Sum(P.Haber) AS H FROM LDGCuentasPresupuesto P JOIN (SELECT DISTINCT substring(Cuenta, 1, n) AS Code FROM "
            "LDGCuentasPresupuesto, generate_series(1, 6) n UNION SELECT Cuenta FROM LDGCuentasPresupuesto) C ON "
            "left(P.Cuenta, length(C.Code)) = C.Code GROUP BY P.Empresa, P.Ejercicio, C.Code, P.Centro, P.Mes) S ON "
            "S.Empresa = "
            "V.Empresa AND S.Ejercicio = V.Ejercicio AND S.Cuenta = V.Cuenta AND S.Centro = V.Centro AND S.Mes = V.Mes "
            "WHERE V.D IS DISTINCT FROM S.D OR V.H IS DISTINCT FROM S.H"))
                                   .toString();
    EXPECT_EQ(mismatches, QStringLiteral("0"));
    struct Case {
        const char *code;
        const char *debe;
    };
    // The members add up to 157.5 + 20 = 177.5. Codes 62, 629 and 6290 add the 1 budgeted on 6290
    // itself, giving 178.5, and code 6 adds the 300 of 64000001, giving 478.5. Code 629000 stays
    // at 177.5, since 6290 is shorter and does not begin with it.
    for (const Case &c : {Case {"6", "478.5000"}, Case {"62", "178.5000"}, Case {"629", "178.5000"},
             Case {"6290", "178.5000"}, Case {"629000", "177.5000"}, Case {"62900001", "157.5000"}}) {
        EXPECT_EQ(value(QStringLiteral("SELECT Sum(Debe)::text FROM LDGCuentasPresupuestoAcum WHERE Ejercicio = 2024 "
                                       "AND Cuenta = '%1'")
                            .arg(QLatin1String(c.code)))
                      .toString(),
            QLatin1String(c.debe))
            << c.code;
    }
    EXPECT_EQ(
        value(QStringLiteral("SELECT count(*) FROM LDGCuentasPresupuestoAcum WHERE Proyecto IS NOT NULL")).toString(),
        QStringLiteral("0"));
}

TEST_F(BudgetsTest, ListOfAGroupShowsEveryAccountWithItsBudgetedBalance)
{
    someBudgets();
    TLDG585DS list(m_owner.get(), m_conn.get(), context());
    QStringList phases;
    list.OnStatus = [&phases](const QString &text) { phases << text; };
    struct Case {
        const char *name;
        int year;
        const char *group;
        const char *centre;
        QStringList rows;
    };
    // Accounts of the group appear even without a budget for the chosen centre or year, with a
    // null balance. In "6 1" the code must begin with 6 and have a 1 further on, which leaves out
    // 62900002. With no group, 70000001 shows -900 because its budget is on the credit side. The
    // group accounts 6, 62 and 629 are not listed.
    const Case cases[] = {
        {"every centre", 2024, "6", "", {"62900001|147.50", "62900002|20.00", "64000001|300.00"}},
        {"one centre", 2024, "6", "A", {"62900001|140.50", "62900002|20.00", "64000001|"}},
        {"a blank matches anything", 2024, "6 1", "", {"62900001|147.50", "64000001|300.00"}},
        {"another year", 2023, "6", "", {"62900001|999.00", "62900002|", "64000001|"}},
        {"no group", 2024, "", "", {"62900001|147.50", "62900002|20.00", "64000001|300.00", "70000001|-900.00"}},
    };
    for (const Case &c : cases) {
        // One list object serves all the cases, so each Load must replace the rows of the one
        // before.
        list.Load(c.year, QLatin1String(c.group), QLatin1String(c.centre));
        EXPECT_EQ(listRows(list), c.rows) << c.name;
    }
    // Just the first two texts are compared, since each further Load may report again: the message
    // appears and is then cleared.
    EXPECT_EQ(phases.mid(0, 2), (QStringList {"Calculando...", ""}));

    // The balances equal an independent sum of the budget rows.
    list.Load(2024, QStringLiteral("6"), QString());
    TfwMemoryDataSet *t = list.Table();
    for (t->First(); !t->Eof(); t->Next()) {
        const QString code = t->FieldByName(QStringLiteral("Cuenta"))->AsString();
        // The sum is null when the account has no budget rows; COALESCE turns it into the same
        // empty text used for a null balance.
        const QString sum = value(QStringLiteral("SELECT COALESCE((Sum(Debe) - Sum(Haber))::numeric(19,2)::text, '') "
                                                 "FROM LDGCuentasPresupuesto WHERE Ejercicio = 2024 AND Cuenta = '%1'")
                                      .arg(code))
                                .toString();
        const dataset::Field *saldo = t->FieldByName(QStringLiteral("Saldo"));
        EXPECT_EQ(saldo->IsNull() ? QString() : saldo->AsCurrency().toString(2), sum) << code.toStdString();
    }

    // Year 0 leaves the list as it was.
    list.Load(0, QStringLiteral("7"), QString());
    // A load of group 7 would have left one row, 70000001. Three rows show that the list of group
    // 6 is still there.
    EXPECT_EQ(listRows(list).size(), 3);
}

TEST_F(BudgetsTest, QuotesInTheGroupOrCentreAreOnlyText)
{
    someBudgets();
    const QString before = value(QStringLiteral("SELECT count(*) FROM LDGCuentasPresupuesto")).toString();
    TLDG585DS list(m_owner.get(), m_conn.get(), context());
    // Pasted into the statement, the first text would break it, the second could match every
    // account and the third could empty the table. As plain text they match no code, so the list
    // is empty and no error is raised.
    for (const char *group : {"6'", "6' OR '1'='1", "'; DELETE FROM LDGCuentasPresupuesto; --"}) {
        EXPECT_EQ(test::RaisedText([&] { list.Load(2024, QLatin1String(group), QString()); }), QString()) << group;
        EXPECT_TRUE(listRows(list).isEmpty()) << group;
    }
    EXPECT_EQ(
        test::RaisedText([&] { list.Load(2024, QStringLiteral("6"), QStringLiteral("A' OR '1'='1")); }), QString());
    // The centre does not decide which accounts are listed: the three stay, without a balance,
    // because no budget has that centre.
    EXPECT_EQ(listRows(list), (QStringList {"62900001|", "62900002|", "64000001|"}));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM LDGCuentasPresupuesto")).toString(), before);
}

TEST_F(BudgetsTest, SpreadingGivesEveryMonthATwelfthAndLeavesTheOtherSide)
{
    budget("62900002", "A", 3, "20", "5");
    TLDGPresupuestoCuenta account(m_owner.get(), m_conn.get(), context());
    account.SetAccount(QStringLiteral("62900002"), 2024, QStringLiteral("A"));
    EXPECT_EQ(months(account.Debe()), QStringLiteral(";;20.0000;;;;;;;;;"));
    EXPECT_EQ(total(account.Saldo()), QStringLiteral("15.0000"));

    // As the grid types it: the amount into ARepartirX12.
    TfwMemoryDataSet *debe = account.Debe();
    debe->Edit();
    // Assigning the field is enough to start the spread; the test never calls Post.
    debe->FieldByName(QStringLiteral("ARepartirX12"))->setAsCurrency(Currency::fromInt(1000));
    // 1000 / 12 is 83.3333 at four decimals, and twelve of them make 999.9996. The remaining
    // 0.0004 is not put into any month, so the total differs slightly from the amount typed.
    const QString twelfths = QStringList(12, QStringLiteral("83.3333")).join(u';');
    EXPECT_EQ(months(debe), twelfths);
    EXPECT_EQ(total(debe), QStringLiteral("999.9996"));
    // The typed amount is an instruction and not a stored value, so the field is empty again once
    // the spread is done.
    EXPECT_TRUE(debe->FieldByName(QStringLiteral("ARepartirX12"))->IsNull());
    EXPECT_EQ(months(account.Haber()), QStringLiteral(";;5.0000;;;;;;;;;"));
    // 999.9996 less the 5 on the credit side, so the balance table has followed the change without
    // a new SetAccount.
    EXPECT_EQ(total(account.Saldo()), QStringLiteral("994.9996"));
    QStringList expected;
    for (int m = 1; m <= 12; ++m)
        expected << QString::number(m) + QStringLiteral("=83.3333");
    EXPECT_EQ(stored(QStringLiteral("Debe")), expected.join(u';'));
    // The spread creates the missing month rows, whose credit is stored as zero, and keeps the 5
    // of month 3. The Haber table checked above still shows those new months as empty.
    EXPECT_EQ(stored(QStringLiteral("Haber")),
        QStringLiteral("1=0.0000;2=0.0000;3=5.0000;4=0.0000;5=0.0000;6=0.0000;"
                       "7=0.0000;8=0.0000;9=0.0000;10=0.0000;11=0.0000;12=0.0000"));
}

TEST_F(BudgetsTest, ASpreadStoppedAtTheSeventhMonthLeavesEveryMonthAsItWas)
{
    // One month before the seventh and one after it have a budget, so both an overwritten month
    // and an untouched one can be checked after the failure.
    budget("62900002", "A", 3, "20", "0");
    budget("62900002", "A", 9, "40", "0");
    // The function raises an error for month 7 and lets other months through. It stays in the
    // database, hence OR REPLACE; without its trigger it has no effect.
    s_db->exec(QStringLiteral(
        "CREATE OR REPLACE FUNCTION budget_month_seven() RETURNS trigger AS $$ BEGIN IF NEW.Mes = 7 THEN RAISE "
        "EXCEPTION 'mes siete'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
    s_db->exec(QStringLiteral("CREATE TRIGGER budget_month_seven BEFORE INSERT OR UPDATE ON LDGCuentasPresupuesto "
                              "FOR EACH ROW EXECUTE FUNCTION budget_month_seven()"));
    const QString before = stored(QStringLiteral("Debe"));
    TLDGPresupuestoCuenta account(m_owner.get(), m_conn.get(), context());
    account.SetAccount(QStringLiteral("62900002"), 2024, QStringLiteral("A"));
    // Each month would get 100. The error has to reach the caller, and months written before it
    // must be undone.
    EXPECT_FALSE(test::RaisedText([&] { account.Spread(TBudgetSide::Debe, Currency::fromInt(1200)); }).isEmpty());
    EXPECT_EQ(stored(QStringLiteral("Debe")), before);
    // Still the two original rows: no month inserted by the stopped spread remains.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM LDGCuentasPresupuesto")).toString(), QStringLiteral("2"));
    // The table shows the stored months again.
    EXPECT_EQ(months(account.Debe()), QStringLiteral(";;20.0000;;;;;;40.0000;;;"));
    EXPECT_EQ(total(account.Debe()), QStringLiteral("60.0000"));
    // The connection works on.
    s_db->exec(QStringLiteral("DROP TRIGGER budget_month_seven ON LDGCuentasPresupuesto"));
    // Had the failed transaction been left open, PostgreSQL would refuse further statements. This
    // time 1200 / 12 is exactly 100, so the total has no rounding loss.
    account.Spread(TBudgetSide::Debe, Currency::fromInt(1200));
    EXPECT_EQ(total(account.Debe()), QStringLiteral("1200.0000"));
}

TEST_F(BudgetsTest, ATypedMonthIsWrittenAtOnceAndAZeroKeepsItsRow)
{
    budget("62900002", "A", 3, "20", "0");
    TLDGPresupuestoCuenta account(m_owner.get(), m_conn.get(), context());
    account.SetAccount(QStringLiteral("62900002"), 2024, QStringLiteral("A"));
    TfwMemoryDataSet *haber = account.Haber();
    haber->Edit();
    // The value goes to the database on assignment, with no Post. Month 7 had no row, so one is
    // created with 15 on this side and zero on the other, as the next two checks show.
    haber->FieldByName(QStringLiteral("Mes7"))->setAsCurrency(Currency::fromInt(15));
    EXPECT_EQ(stored(QStringLiteral("Haber")), QStringLiteral("3=0.0000;7=15.0000"));
    EXPECT_EQ(stored(QStringLiteral("Debe")), QStringLiteral("3=20.0000;7=0.0000"));
    EXPECT_EQ(total(haber), QStringLiteral("15.0000"));
    EXPECT_EQ(account.Saldo()->FieldByName(QStringLiteral("Mes7"))->AsCurrency().toString(2), QStringLiteral("-15.00"));

    TfwMemoryDataSet *debe = account.Debe();
    debe->Edit();
    // Setting the month to zero updates its row and does not delete it, even though both of its
    // sides are now zero.
    debe->FieldByName(QStringLiteral("Mes3"))->setAsCurrency(Currency());
    EXPECT_EQ(stored(QStringLiteral("Debe")), QStringLiteral("3=0.0000;7=0.0000"));
    debe->Edit();
    // A zero typed into a month without a row creates one as well, so typing zero and never typing
    // leave different traces.
    debe->FieldByName(QStringLiteral("Mes11"))->setAsCurrency(Currency());
    EXPECT_EQ(stored(QStringLiteral("Debe")), QStringLiteral("3=0.0000;7=0.0000;11=0.0000"));
    EXPECT_EQ(total(account.Saldo()), QStringLiteral("-15.0000"));
}

TEST_F(BudgetsTest, WithAnalyticsOffTheBudgetWithoutCentreIsReadAndWritten)
{
    // Turned off before the account object is created, so its SetAccount already works under this
    // setting.
    analytics(false);
    budget("62900002", "", 2, "8", "0");
    budget("62900002", "A", 2, "100", "0");
    TLDGPresupuestoCuenta account(m_owner.get(), m_conn.get(), context());
    account.SetAccount(QStringLiteral("62900002"), 2024, QStringLiteral("A"));
    // The centre "A" passed in is dropped. The object then reads the 8 budgeted without centre and
    // not the 100 of centre A.
    EXPECT_EQ(account.Centro(), QString());
    EXPECT_EQ(months(account.Debe()), QStringLiteral(";8.0000;;;;;;;;;;"));
    account.WriteMonth(TBudgetSide::Debe, 4, Currency::fromInt(9));
    // The write goes to the empty centre too, so reading and writing agree, and the row of centre
    // A keeps its 100.
    EXPECT_EQ(stored(QStringLiteral("Debe"), QString()), QStringLiteral("2=8.0000;4=9.0000"));
    EXPECT_EQ(stored(QStringLiteral("Debe")), QStringLiteral("2=100.0000"));
}

TEST_F(BudgetsTest, BudgetCalculatorReadsGroupsMonthsAndCentres)
{
    someBudgets();
    TLDGPresupuestosSaldosCuentas calculator(m_owner.get(), m_conn.get());
    struct Case {
        const char *name;
        quint16 from;
        quint16 to;
        const char *levels;
        const char *centre;
        const char *filter;
        const char *account;
        bool found;
        const char *debe;
        const char *haber;
    };
    // Month 1 of 62900001 is 100 + 7 = 107 over both centres, and the year adds 50.5. Centre A
    // alone gives 150.5. Group 62 adds the 20 of 62900002, giving 177.5. With level "2", codes of
    // two characters are loaded and the sub-account is not found. Here debit and credit stay
    // apart, whereas the list shows their balance.
    const Case cases[] = {
        {"a month", 1, 1, "", "", "", "62900001", true, "107.00", "0.00"},
        {"a range", 1, 12, "", "", "", "62900001", true, "157.50", "10.00"},
        {"a group", 1, 12, "", "", "", "62", true, "177.50", "10.00"},
        {"a centre", 1, 12, "", "A", "", "62900001", true, "150.50", "10.00"},
        {"another month", 4, 12, "", "", "", "62900001", false, "0.00", "0.00"},
        {"a level leaves the others out", 1, 12, "2", "", "", "62900001", false, "0.00", "0.00"},
        {"the level's own rows", 1, 12, "2", "", "", "62", true, "177.50", "10.00"},
        {"an account filter", 1, 12, "", "", "70*", "62900001", false, "0.00", "0.00"},
    };
    for (const Case &c : cases) {
        calculator.Load(1, 2024, c.from, c.to, QLatin1String(c.levels), QLatin1String(c.centre), QString(),
            QLatin1String(c.filter), QString());
        // Locate comes first because Debe and Haber refer to the account it was asked for. When it
        // finds nothing they must return zero, not the amounts of the account found in an earlier
        // case.
        EXPECT_EQ(calculator.Locate(QLatin1String(c.account)), c.found) << c.name;
        EXPECT_EQ(calculator.Debe().toString(2), QLatin1String(c.debe)) << c.name;
        EXPECT_EQ(calculator.Haber().toString(2), QLatin1String(c.haber)) << c.name;
    }
    // With analytics off the centre counts for nothing.
    analytics(false);
    // With the setting in force, centre B would give 7. The same calculator now returns 157.50,
    // the sum of both centres, so it follows the setting as it stands at this Load.
    calculator.Load(1, 2024, 1, 12, QString(), QStringLiteral("B"), QString(), QString(), QString());
    ASSERT_TRUE(calculator.Locate(QStringLiteral("62900001")));
    EXPECT_EQ(calculator.Debe().toString(2), QStringLiteral("157.50"));
    // Release discards what was loaded, so an account found a moment ago can no longer be located.
    calculator.Release();
    EXPECT_FALSE(calculator.Locate(QStringLiteral("62900001")));
}

} // namespace
} // namespace talvo
