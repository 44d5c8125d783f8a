// Renumbering of accounts: one account, one account in a period, a group.
#include "accounting/LedgerUtilities.h"
#include "accounting/kvLDGIntercambioCuentas.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/forms/data/fwMemData.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/LedgerBuildersChecks.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

const QStringList kAllColumns {"LDGAsientosLin.Cuenta=1", "LDGFacturasCab.Cuenta=1",
    "LDGInmovilizado.CuentaInmovilizado=1", "LDGInmovilizado.CuentaAcumulado=1", "LDGInmovilizado.CuentaDotacion=1",
    "Clientes.CuentaContable=1", "Proveedores.CuentaContable=1", "Bancos.CuentaContable=1", "Efectos.Cuenta=1"};

// Records what the group exchange shows.
class RecordedProgress final : public IAccountExchangeProgress {
public:
    void Begin(int total) override { steps << QStringLiteral("begin %1").arg(total); }
    void SetPhase(const QString &text) override { steps << QStringLiteral("phase ") + text; }
    void SetTask(const QString &text) override { steps << QStringLiteral("task ") + text; }
    void Step() override { steps << QStringLiteral("step"); }
    void End() override { steps << QStringLiteral("end"); }
    QStringList steps;
};

class AccountExchangeTest : public test::LedgerTest<AccountExchangeTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_account_exchange")); }
    void SetUp() override
    {
        test::LedgerTest<AccountExchangeTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM LDGAsientosLin; DELETE FROM LDGAsientosCab; DELETE FROM LDGFacturasCab; "
                                  "DELETE FROM LDGInmovilizado; DELETE FROM Clientes; DELETE FROM Proveedores; "
                                  "DELETE FROM Bancos; DELETE FROM Efectos"));
        test::writeCompany(*s_db, {});
        test::writeSmallChart(*s_db);
        test::writeSmallChart(*s_db, 2);
    }
    // Entry `number` of company 1 posting `account` against the bank, and a
    // VAT record and one row of every other table naming it.
    static void referEverywhere(const QString &account, int key, const QDateTime &when, int company = 1)
    {
        test::writeJournalEntry(*s_db,
            {.company = company,
                .number = key,
                .date = when.date(),
                .lines = {{account, "D", "10"}, {"57200001", "H", "10"}}});
        test::setEntryDateTime(*s_db, company, 2024, key, when);
        test::writeVatRecord(*s_db, {.company = company, .number = key, .date = when.date(), .account = account});
        test::writeAccountHolders(*s_db, {.company = company, .key = key, .account = account, .billDate = when});
    }
    QStringList references(const QString &account, int company = 1)
    {
        return test::accountReferences(*s_db, company, account);
    }
    static QDateTime at(int month, int day, QTime time = QTime(0, 0))
    {
        return QDateTime(QDate(2024, month, day), time);
    }
};

TEST_F(AccountExchangeTest, ExchangeRewritesEveryColumnOfTheCompanyOnly)
{
    referEverywhere("43000001", 1, at(1, 15));
    referEverywhere("43000001", 1, at(1, 15), 2);
    TLDGIntercambioCuentas exchange(m_owner.get(), m_conn.get());
    EXPECT_EQ(m_conn->CommandTimeout(), 0);
    EXPECT_EQ(exchange.Exchange("43000001", "43000002", 1, TAccountCheck::Check), 9);
    EXPECT_EQ(references("43000001"), QStringList());
    EXPECT_EQ(references("43000002"), kAllColumns);
    EXPECT_EQ(references("43000001", 2), kAllColumns) << "another company keeps its rows";
    EXPECT_EQ(exchange.Exchange("43000001", "43000002", 1, TAccountCheck::Check), 0) << "nothing left to move";
}

TEST_F(AccountExchangeTest, RefusalsChangeNothing)
{
    referEverywhere("43000001", 1, at(1, 15));
    TLDGIntercambioCuentas exchange(m_owner.get(), m_conn.get());
    EXPECT_EQ(test::RaisedText([&] { exchange.Exchange("43000001", "43000001", 1, TAccountCheck::Skip); }),
        QStringLiteral("La Cuenta Destino: 43000001 no puede ser igual a la Cuenta Origen: 43000001"));
    QString missing;
    try {
        exchange.Exchange("43000001", "43000009", 1, TAccountCheck::Check);
    } catch (const std::exception &e) {
        missing = QString::fromUtf8(e.what());
    }
    EXPECT_TRUE(missing.endsWith(QStringLiteral(" (De la Empresa: 1)"))) << missing.toStdString();
    EXPECT_EQ(test::RaisedText([&] {
        exchange.ExchangeInPeriod(
            "43000001", "43000001", 1, QDate(2024, 1, 1), QDate(2024, 1, 31), TAccountCheck::Skip);
    }),
        QStringLiteral("La Cuenta Destino: 43000001 no puede ser igual a la Cuenta Origen: 43000001"));
    EXPECT_EQ(references("43000001"), kAllColumns);
}

// Codes reach the server as values: a quote is part of the code.
TEST_F(AccountExchangeTest, QuoteInACode)
{
    referEverywhere("43'00001", 1, at(1, 15));
    TLDGIntercambioCuentas exchange(m_owner.get(), m_conn.get());
    EXPECT_EQ(exchange.Exchange("43'00001", "43000002", 1, TAccountCheck::Skip), 9);
    EXPECT_EQ(references("43000002"), kAllColumns);
    EXPECT_EQ(exchange.Exchange("43000002", "4' OR ''='", 1, TAccountCheck::Skip), 9);
    EXPECT_EQ(references("4' OR ''='"), kAllColumns);
}

// A period moves journal lines by their entry's date (up to the end-of-day
// bound of the last day, 23:59:59.99), VAT records and bills by theirs, and
// nothing else.
TEST_F(AccountExchangeTest, PeriodBoundsAndTables)
{
    referEverywhere("43000001", 1, at(1, 1));
    referEverywhere("43000001", 2, at(1, 31, QTime(23, 59, 59, 990)));
    referEverywhere("43000001", 3, at(2, 1));
    TLDGIntercambioCuentas exchange(m_owner.get(), m_conn.get());
    EXPECT_EQ(exchange.ExchangeInPeriod(
                  "43000001", "43000002", 1, QDate(2024, 1, 1), QDate(2024, 1, 31), TAccountCheck::Check),
        6);
    EXPECT_EQ(references("43000002"),
        QStringList({"LDGAsientosLin.Cuenta=2", "LDGFacturasCab.Cuenta=2", "Efectos.Cuenta=2"}));
    EXPECT_EQ(value(QStringLiteral("SELECT string_agg(Numero::text, ',' ORDER BY Numero) FROM LDGAsientosLin "
                                   "WHERE Cuenta = '43000002'"))
                  .toString(),
        QStringLiteral("1,2"));
}

// Group 4300 to 4310: the two sub-accounts are copied under the new group,
// their references moved, listed and (when asked) the old rows removed.
TEST_F(AccountExchangeTest, GroupExchange)
{
    test::writeAccount(*s_db, 1, "4310", "Grupo 4310");
    s_db->exec(QStringLiteral("UPDATE LDGCuentas SET NIF = 'B12345678' WHERE Empresa = 1 AND Cuenta = '43000002'"));
    referEverywhere("43000001", 1, at(1, 15));
    referEverywhere("43000002", 2, at(1, 15));
    TLDGIntercambioGrupoCuentas group(m_owner.get(), m_conn.get());
    RecordedProgress progress;
    group.ExchangeGroup(1, "4300", "4310", TOldAccounts::Delete, &progress);

    EXPECT_EQ(references("43100001"), kAllColumns);
    EXPECT_EQ(references("43100002"), kAllColumns);
    EXPECT_EQ(value(QStringLiteral("SELECT string_agg(Cuenta || ' ' || Titulo || ' ' || coalesce(NIF, '-'), ', ' "
                                   "ORDER BY Cuenta) FROM LDGCuentas WHERE Empresa = 1 AND left(Cuenta, 2) = '43'"))
                  .toString(),
        QStringLiteral("43 Cuenta 43 -, 430 Cuenta 430 -, 4300 Cuenta 4300 -, 4310 Grupo 4310 -, "
                       "43100001 Cuenta 43000001 -, 43100002 Cuenta 43000002 B12345678"));
    QStringList results = test::ColumnValues(group.Results(), QStringLiteral("CuentaOrigen"));
    const QStringList targets = test::ColumnValues(group.Results(), QStringLiteral("CuentaDestino"));
    for (int i = 0; i < results.size(); ++i)
        results[i] += QStringLiteral(" > ") + targets.value(i);
    results.sort();
    EXPECT_EQ(results, QStringList({"43000001 > 43100001", "43000002 > 43100002"}));
    EXPECT_EQ(
        group.Results()->FieldByName(QStringLiteral("CuentaOrigen"))->DisplayLabel(), QStringLiteral("Cuenta Origen"));
    ASSERT_EQ(progress.steps.size(), 8);
    EXPECT_EQ(progress.steps.mid(0, 3), QStringList({"begin 2", "phase Intercambiando Cuentas", "task 4300"}));
    EXPECT_EQ(progress.steps.last(), QStringLiteral("end"));
    EXPECT_EQ(progress.steps.count(QStringLiteral("step")), 2);
}

TEST_F(AccountExchangeTest, GroupExchangeKeepsAnExistingTargetAndOldRows)
{
    test::writeAccount(*s_db, 1, "43100001", "Ya existente");
    referEverywhere("43000001", 1, at(1, 15));
    TLDGIntercambioGrupoCuentas group(m_owner.get(), m_conn.get());
    group.ExchangeGroup(1, "4300", "4310", TOldAccounts::Keep);
    EXPECT_EQ(references("43100001"), kAllColumns);
    EXPECT_EQ(
        value(QStringLiteral("SELECT Titulo FROM LDGCuentas WHERE Empresa = 1 AND Cuenta = '43100001'")).toString(),
        QStringLiteral("Ya existente"));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM LDGCuentas WHERE Empresa = 1 AND Cuenta IN ('43000001', "
                                   "'43000002', '43100002')"))
                  .toInt(),
        3);
    EXPECT_EQ(group.Results()->RecordCount(), 2);
}

// An empty new group walks the sub-accounts and changes nothing; a group of
// short codes only ends at once, without progress.
TEST_F(AccountExchangeTest, GroupExchangeWithNothingToDo)
{
    referEverywhere("43000001", 1, at(1, 15));
    TLDGIntercambioGrupoCuentas group(m_owner.get(), m_conn.get());
    RecordedProgress progress;
    group.ExchangeGroup(1, "4300", QString(), TOldAccounts::Delete, &progress);
    EXPECT_EQ(references("43000001"), kAllColumns);
    EXPECT_EQ(group.Results()->RecordCount(), 0);
    ASSERT_EQ(progress.steps.size(), 8);
    EXPECT_EQ(progress.steps.mid(0, 3), QStringList({"begin 2", "phase Intercambiando Cuentas", "task 4300"}));
    EXPECT_EQ(progress.steps.count(QStringLiteral("step")), 2);

    progress.steps.clear();
    test::writeAccount(*s_db, 1, "600", "Compras");
    test::writeAccount(*s_db, 1, "600001", "Compras de mercaderías");
    group.ExchangeGroup(1, "600", "601", TOldAccounts::Delete, &progress);
    EXPECT_TRUE(progress.steps.isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM LDGCuentas WHERE left(Cuenta, 3) = '601'")).toInt(), 0);
}

TEST_F(AccountExchangeTest, GroupQueries)
{
    TLDGExistenCuentasGrupo all(m_owner.get(), m_conn.get());
    EXPECT_EQ(test::ColumnValues(all.Open(1, "430"), QStringLiteral("Cuenta")),
        QStringList({"43000002", "43000001", "4300", "430"}));
    TLDGExistenSubCuentasGrupo sub(m_owner.get(), m_conn.get());
    QStringList codes = test::ColumnValues(sub.Open(1, "43"), QStringLiteral("Cuenta"));
    codes.sort();
    EXPECT_EQ(codes, QStringList({"43000001", "43000002"}));
    EXPECT_EQ(sub.Open(1, "5")->RecordCount(), 1) << "requeried with new values";
}

TEST_F(AccountExchangeTest, CreateTargetAccountNeedsTheOrigin)
{
    TLDGIntercambioGrupoCuentas group(m_owner.get(), m_conn.get());
    QString missing;
    try {
        group.CreateTargetAccount(1, "43000009", "43100009");
    } catch (const std::exception &e) {
        missing = QString::fromUtf8(e.what());
    }
    EXPECT_TRUE(missing.endsWith(QStringLiteral(" (De la Empresa: 1)"))) << missing.toStdString();
    group.CreateTargetAccount(2, "43000001", "43100001");
    EXPECT_EQ(
        value(QStringLiteral("SELECT Titulo FROM LDGCuentas WHERE Empresa = 2 AND Cuenta = '43100001'")).toString(),
        QStringLiteral("Cuenta 43000001"));
}

// The swap window's sub-account exchange: a missing destination is made as
// a copy of the origin, and every table's rows move in one transaction; in
// a period only the journal lines, VAT records and bills dated in it.
TEST_F(AccountExchangeTest, SwapToAMissingSubaccountCreatesItAndMovesTheRows)
{
    referEverywhere("43000001", 1, at(1, 15));
    EXPECT_EQ(SwapSubaccount(*m_conn, 1, QStringLiteral("43000001"), QStringLiteral("43000009"), {}), 9);
    EXPECT_EQ(references("43000009"), kAllColumns);
    EXPECT_EQ(
        test::accountTitle(*s_db, QStringLiteral("43000009")), test::accountTitle(*s_db, QStringLiteral("43000001")));
    EXPECT_FALSE(test::accountTitle(*s_db, QStringLiteral("43000001")).isEmpty());

    referEverywhere("43000002", 2, at(1, 20));
    referEverywhere("43000002", 3, at(3, 10));
    const TAccountSwapPeriod january {.Given = true, .From = QDate(2024, 1, 1), .To = QDate(2024, 1, 31)};
    EXPECT_EQ(SwapSubaccount(*m_conn, 1, QStringLiteral("43000002"), QStringLiteral("43000008"), january), 3);
    EXPECT_EQ(references("43000008"),
        (QStringList {"LDGAsientosLin.Cuenta=1", "LDGFacturasCab.Cuenta=1", "Efectos.Cuenta=1"}));
}

TEST_F(AccountExchangeTest, SwapRefusalsComeInOrder)
{
    const struct {
        TAccountSwapRequest request;
        const char *says;
    } cases[] = {
        {{.Tipo = 0, .Origen = "", .Destino = "", .Periodo = ""}, "Origen No puede quedarse sin rellenar."},
        {{.Tipo = 0, .Origen = "43000001", .Destino = "", .Periodo = ""}, "Destino No puede quedarse sin rellenar."},
        {{.Tipo = 0, .Origen = "43000001", .Destino = "43000001", .Periodo = ""},
            "La Cuenta Destino no puede ser igual a la Cuenta Origen"},
        {{.Tipo = 1, .Origen = "430", .Destino = "4310", .Periodo = "x"},
            "La Cuenta Origen debe tener el mismo número de digitos que la Cuenta Destino"},
        {{.Tipo = 0, .Origen = "430", .Destino = "431", .Periodo = ""},
            "El Origen y el Destino debe ser una subcuenta"},
        {{.Tipo = 1, .Origen = "43000001", .Destino = "43000002", .Periodo = ""},
            "El Origen o el Destino no puede ser una subcuenta"},
        {{.Tipo = 1, .Origen = "430", .Destino = "431", .Periodo = "01-01-2024..31-01-2024"},
            "En el intercambio de Grupos de cuentas no se admite indicar un Periodo"},
        {{.Tipo = 1, .Origen = "430", .Destino = "431", .Periodo = ""}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.says);
        EXPECT_EQ(test::RaisedText(
                      [&] { CheckAccountSwap(c.request, 8, QStringLiteral("Origen"), QStringLiteral("Destino")); }),
            QString::fromUtf8(c.says));
    }
    const TAccountSwapPeriod open = CheckAccountSwap(
        {.Tipo = 0, .Origen = "43000001", .Destino = "43000002", .Periodo = "01-02-2024.."}, 8, QString(), QString());
    EXPECT_TRUE(open.Given);
    EXPECT_EQ(open.From, QDate(2024, 2, 1));
    EXPECT_EQ(open.To, QDate(9999, 12, 31));
    EXPECT_EQ(
        AccountSwapQuestion({.Tipo = 0, .Origen = "43000001", .Destino = "43000002", .Periodo = "x"}, "A", "B", open),
        QStringLiteral("¿Confirma el traspaso de los movimientos? \r\n\r\nDe : 43000001 A \r\nA   : 43000002 B\r\n\r\n"
                       "Desde el 01-02-2024 Hasta el 31-12-9999"));
}

} // namespace
} // namespace talvo
