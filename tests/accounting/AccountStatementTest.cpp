// The account statement's loading: newest lines first in chunks, balances
// counted back from the current balance, older years on request.
#include <QRandomGenerator>

#include "accounting/AccountStatement.h"
#include "framework/forms/data/fwMemData.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/StatementBuilders.h"

namespace talvo {
namespace {

class AccountStatementTest : public test::LedgerTest<AccountStatementTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_account_statement")); }
    void SetUp() override
    {
        test::LedgerTest<AccountStatementTest>::SetUp();
        for (const char *table : {"LDGEjercicios", "LDGAsientosCab", "LDGAsientosLin", "LDGCuentas", "Efectos"})
            s_db->exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        test::writeCompany(*s_db, {});
        // The settings are reloaded after the company row is written, so that the tests work with
        // this row and not with values read earlier.
        ReloadCompanySettings(m_conn.get());
        test::writeSmallChart(*s_db);
        // State 1 is a closed year and 0 an open one, so by default 2023 is closed, and 2024 is
        // the first open year.
        years({{2023, 1}, {2024, 0}, {2025, 0}});
    }
    void years(const std::vector<std::pair<int, int>> &list)
    {
        // The given list replaces the years already there, so a test can call this again after
        // SetUp to get its own set.
        s_db->exec(QStringLiteral("DELETE FROM LDGEjercicios"));
        for (const auto &[year, state] : list)
            test::writeFiscalYear(*s_db, {.year = year, .state = state});
    }
    TLDGExtracto *statement()
    {
        // The caller owns the returned object. The fiscal years are read here, before any Load,
        // because tests ask for the first year and the first open year without loading an account.
        auto *s = new TLDGExtracto(m_conn.get(), m_conn.get(), TfwContext {.Company = 1});
        s->ReadFiscalYears();
        return s;
    }
    struct Row {
        QString key; // "year/number/line", or the prompt's concept
        Currency debe;
        Currency haber;
        Currency saldo;
        int contador = 0;
    };
    // The lines in load order (newest first).
    static std::vector<Row> rows(TLDGExtracto &s)
    {
        std::vector<Row> out;
        TfwMemoryDataSet *t = s.Lines();
        const auto f = [t](const char *name) { return t->FieldByName(QString::fromLatin1(name)); };
        // The loop leaves the table's cursor behind the last row, so a test that wants to read a
        // field directly must move to a row first. A row without an entry number is a prompt, and
        // its concept serves as the key.
        for (t->First(); !t->Eof(); t->Next()) {
            Row r;
            r.key = f("Numero")->IsNull() ? f("Concepto")->AsString()
                                          : QStringLiteral("%1/%2/%3")
                                                .arg(f("Ejercicio")->AsInteger())
                                                .arg(f("Numero")->AsInteger())
                                                .arg(f("Linea")->AsInteger());
            r.debe = f("Debe")->AsCurrency();
            r.haber = f("Haber")->AsCurrency();
            r.saldo = f("Saldo")->AsCurrency();
            r.contador = f("Contador")->AsInteger();
            out.push_back(r);
        }
        return out;
    }
    static QStringList keys(const std::vector<Row> &all)
    {
        QStringList out;
        for (const Row &r : all)
            out << r.key;
        return out;
    }
    // Each line's balance follows from the newer one; the newest is `saldo`.
    static void expectBalancesFollow(const std::vector<Row> &all, const Currency &saldo)
    {
        // Walking from new to old, each line is undone: its debit is subtracted and its credit
        // added. From a balance of 398, a newest line with 40 in debit leaves 358 for the next
        // one; if that has 100 in credit, the one after must show 458.
        Currency expected = saldo;
        int contador = 0;
        for (const Row &r : all) {
            // Prompt rows take numbers too, so a deleted one leaves a gap.
            EXPECT_GT(r.contador, contador);
            contador = r.contador;
            // Keys of real lines are made of numbers and slashes, so these texts occur only in
            // prompts. A prompt moves no money and leaves the expected balance as it is.
            if (r.key.contains(u'[') || r.key.contains(QStringLiteral("Pulse")))
                continue;
            EXPECT_EQ(r.saldo, expected) << r.key.toStdString();
            expected = expected - r.debe + r.haber;
        }
    }
    void entry(int year, int number, const QDate &date, int type, std::vector<test::FxEntryLine> lines, int state = 1)
    {
        test::writeJournalEntry(*s_db,
            {.year = year, .number = number, .date = date, .state = state, .type = type, .lines = std::move(lines)});
    }
};

TEST_F(AccountStatementTest, NewestFirstWithBalancesAndTheYearPrompt)
{
    const QString bank = QStringLiteral("57200001");
    entry(2023, 1, QDate(2023, 5, 1), 1, {{bank, "D", "1000"}});
    entry(2024, 1, QDate(2024, 1, 1), 0, {{bank, "D", "500"}}); // opening
    entry(2024, 2, QDate(2024, 3, 1), 1, {{bank, "H", "20"}, {"43000001", "D", "20"}, {bank, "D", "7"}});
    entry(2024, 3, QDate(2024, 3, 1), 1, {{bank, "H", "30"}});
    // An opening entry dated after normal ones still comes before them.
    entry(2024, 4, QDate(2024, 12, 31), 0, {{bank, "D", "1"}});
    entry(2024, 5, QDate(2024, 2, 1), 2, {{bank, "H", "100"}}); // closing: after the normal ones
    entry(2024, 6, QDate(2024, 6, 1), 1, {{bank, "D", "9999"}}, 0); // draft: never shown
    entry(2025, 1, QDate(2025, 2, 1), 1, {{bank, "D", "40"}});

    std::unique_ptr<TLDGExtracto> s(statement());
    EXPECT_EQ(s->FirstYear(), 2023);
    EXPECT_EQ(s->FirstOpenYear(), 2024);
    s->Load(bank);
    EXPECT_EQ(s->Cabecera().Titulo, QStringLiteral("Cuenta 57200001"));
    // The 1000 of closed year 2023 and the draft's 9999 are left out, which gives 398.
    EXPECT_EQ(s->Cabecera().Saldo, Currency::fromInt(500 - 20 + 7 - 30 + 1 - 100 + 40));
    std::vector<Row> all = rows(*s);
    // Within a year the type comes before the date: closing, normal, opening when read from the
    // newest. Entries 3 and 2 share a date, so the higher number comes first, and inside an entry
    // the higher line.
    EXPECT_EQ(keys(all),
        (QStringList {"2025/1/1", "2024/5/1", "2024/3/1", "2024/2/3", "2024/2/1", "2024/4/1", "2024/1/1",
            StatementYearPromptConcept(2023)}));
    expectBalancesFollow(all, s->Cabecera().Saldo);
    EXPECT_TRUE(s->YearPromptShown());
    EXPECT_FALSE(s->ChunkPending());

    // The lines of 2023 take the place of the prompt, which is why position 7 now holds an entry
    // and not the concept text.
    s->LoadMoreLines();
    all = rows(*s);
    EXPECT_EQ(keys(all).mid(6), (QStringList {"2024/1/1", "2023/1/1"}));
    expectBalancesFollow(all, s->Cabecera().Saldo);
    EXPECT_FALSE(s->CanLoadMore());
    // Counted back from the open years' balance, the closed year ends at 0.
    EXPECT_EQ(all.back().saldo, Currency());
}

TEST_F(AccountStatementTest, ChunksOfFifteenThousandLines)
{
    const struct {
        int count;
        bool prompt;
    } cases[] = {{15000, false}, {15001, true}};
    // With the closed year gone no year prompt can appear, so a prompt at the end can only be the
    // one for the next chunk.
    years({{2024, 0}});
    for (const auto &c : cases) {
        test::writeManyLines(*s_db, {.year = 2024, .count = c.count});
        std::unique_ptr<TLDGExtracto> s(statement());
        s->Load(QStringLiteral("57200001"));
        std::vector<Row> all = rows(*s);
        EXPECT_EQ(s->ChunkPending(), c.prompt) << c.count;
        // In the second case these are 15000 lines and the prompt. After loading more there are
        // again 15001 rows, now all of them lines, so the size alone proves nothing and the last
        // key is checked too.
        EXPECT_EQ(all.size(), size_t(c.prompt ? 15001 : 15000)) << c.count;
        if (c.prompt) {
            EXPECT_EQ(all.back().key, StatementChunkPromptConcept());
            // Reading the rows left the cursor past the end, so it has to be put back on the
            // prompt before its field is read.
            s->Lines()->Last();
            EXPECT_EQ(s->Lines()->FieldByName(QStringLiteral("Documento"))->AsString(), QString(100, u'='));
            s->LoadMoreLines();
            all = rows(*s);
            EXPECT_EQ(all.size(), size_t(15001));
            EXPECT_EQ(all.back().key, QStringLiteral("2024/1/1")); // the oldest line
            EXPECT_FALSE(s->CanLoadMore());
        }
        expectBalancesFollow(all, s->Cabecera().Saldo);
        // The oldest line's balance is its own amount: nothing came before.
        EXPECT_EQ(all.back().saldo, all.back().debe - all.back().haber) << c.count;
    }
}

TEST_F(AccountStatementTest, EveryYearClosedLoadsAllFromZero)
{
    years({{2023, 1}, {2024, 1}});
    entry(2023, 1, QDate(2023, 5, 1), 1, {{QStringLiteral("57200001"), "D", "10"}});
    entry(2024, 1, QDate(2024, 5, 1), 1, {{QStringLiteral("57200001"), "H", "4"}});
    std::unique_ptr<TLDGExtracto> s(statement());
    EXPECT_EQ(s->FirstOpenYear(), 0);
    s->Load(QStringLiteral("57200001"));
    const std::vector<Row> all = rows(*s);
    EXPECT_EQ(keys(all), (QStringList {"2024/1/1", "2023/1/1"}));
    // Without an open year the balance starts at zero, although the lines add up to 10 - 4 = 6.
    // The newest line therefore shows 0 and the older one 0 + 4 = 4.
    EXPECT_EQ(s->Cabecera().Saldo, Currency());
    expectBalancesFollow(all, Currency());
    EXPECT_FALSE(s->CanLoadMore());
}

TEST_F(AccountStatementTest, LinesOnlyInClosedYearsShowTheYearPrompt)
{
    entry(2023, 1, QDate(2023, 5, 1), 1, {{QStringLiteral("43000001"), "D", "10"}});
    std::unique_ptr<TLDGExtracto> s(statement());
    s->Load(QStringLiteral("43000001"));
    // SetUp leaves 2023 closed, and the open years have no lines for this account, so the first
    // load shows just the prompt.
    EXPECT_EQ(keys(rows(*s)), QStringList {StatementYearPromptConcept(2023)});
    EXPECT_EQ(StatementYearPromptConcept(2023), QStringLiteral("2023 : Pulse [F9] ") + QString(100, u':'));
    s->LoadMoreLines();
    const std::vector<Row> all = rows(*s);
    EXPECT_EQ(keys(all), QStringList {"2023/1/1"});
    EXPECT_EQ(all.front().saldo, Currency()); // counted back from the open years' balance
}

TEST_F(AccountStatementTest, RandomLedgersBalanceBackToTheHeader)
{
    // The fixed seed produces the same ledgers on each run, so a failure can be repeated.
    QRandomGenerator random(531);
    for (int round = 0; round < 3; ++round) {
        s_db->exec(QStringLiteral("DELETE FROM LDGAsientosLin; DELETE FROM LDGAsientosCab"));
        for (int n = 1; n <= 40; ++n) {
            // Both possible years are open, so no line here is hidden behind a year prompt. An
            // entry gets one to three lines, which need not balance, and about one in six is a
            // draft that the statement must leave out.
            const int year = 2024 + int(random.bounded(2));
            std::vector<test::FxEntryLine> lines;
            for (int l = int(random.bounded(1, 4)); l > 0; --l)
                lines.push_back({random.bounded(3) ? QStringLiteral("57200001") : QStringLiteral("43000001"),
                    random.bounded(2) ? QStringLiteral("D") : QStringLiteral("H"),
                    QString::number(random.bounded(1, 5000)) + QStringLiteral(".25")});
            entry(year, n, QDate(year, 1 + int(random.bounded(12)), 1), int(random.bounded(3)), lines,
                random.bounded(6) ? 1 : 0);
        }
        std::unique_ptr<TLDGExtracto> s(statement());
        s->Load(QStringLiteral("57200001"));
        const std::vector<Row> all = rows(*s);
        ASSERT_FALSE(all.empty());
        // The expected balance is computed by the database, independently of the statement's own
        // loading. It is fetched as text so that the decimals reach Currency without passing
        // through a floating-point number.
        const QVariant expected = value(QStringLiteral(
            "SELECT COALESCE(SUM(L.Debe - L.Haber), 0)::text FROM LDGAsientosLin L JOIN LDGAsientosCab C ON "
            "C.Empresa = L.Empresa AND C.Ejercicio = L.Ejercicio AND C.Numero = L.Numero WHERE L.Cuenta = '57200001' "
            "AND C.Estado = 1 AND C.Ejercicio >= 2024"));
        EXPECT_EQ(s->Cabecera().Saldo, Currency::parse(expected.toString()));
        EXPECT_EQ(all.front().saldo, s->Cabecera().Saldo);
        expectBalancesFollow(all, s->Cabecera().Saldo);
    }
}

TEST_F(AccountStatementTest, UnknownAccountRaisesAndKeepsTheHeader)
{
    entry(2024, 1, QDate(2024, 5, 1), 1, {{QStringLiteral("57200001"), "D", "10"}});
    std::unique_ptr<TLDGExtracto> s(statement());
    s->Load(QStringLiteral("57200001"));
    // After the failed load the header still names the old account while its lines are already
    // gone, so a caller cannot take the header as proof that lines are loaded. An empty account,
    // in contrast, raises nothing and clears the header.
    EXPECT_FALSE(test::RaisedText([&] { s->Load(QStringLiteral("57299999")); }).isEmpty());
    EXPECT_EQ(s->Cabecera().Cuenta, QStringLiteral("57200001"));
    EXPECT_TRUE(s->Lines()->IsEmpty());
    s->Load(QString());
    EXPECT_EQ(s->Cabecera().Cuenta, QString());
    EXPECT_EQ(s->Cabecera().Saldo, Currency());
}

TEST_F(AccountStatementTest, PortfolioMismatchMessage)
{
    const struct {
        int saldo;
        int cartera;
        bool shown;
    } cases[] = {{100, 150, true}, {-150, 150, false}, {150, 150, false}, {100, 0, false}, {0, 10, true}};
    for (const auto &c : cases)
        EXPECT_EQ(StatementPortfolioMismatch(Currency::fromInt(c.saldo), Currency::fromInt(c.cartera)), c.shown)
            << c.saldo << " " << c.cartera;
}

TEST_F(AccountStatementTest, CustomerSupplierVariantChecks)
{
    const struct {
        const char *account;
        const char *raised;
    } cases[] = {
        {"43000001", ""},
        {"40000001", ""},
        {"57200001", "La Cuenta a consultar no pertence a ningun grupo previsto para Clientes o Proveedores"},
        {"430", "Debe indicar una Subcuenta"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(test::RaisedText([&] { CheckCustomerSupplierStatementAccount(QString::fromLatin1(c.account)); }),
            QString::fromUtf8(c.raised))
            << c.account;
    // Of the flag combinations tried, only a restriction without the permission raises; with the
    // permission, or with no restriction at all, the check passes.
    EXPECT_EQ(test::RaisedText([] { CheckStatementRestriction(true, false); }),
        QStringLiteral("No tiene permisos para realizar esta acción"));
    EXPECT_EQ(test::RaisedText([] { CheckStatementRestriction(true, true); }), QString());
    EXPECT_EQ(test::RaisedText([] { CheckStatementRestriction(false, false); }), QString());
}

} // namespace
} // namespace talvo
