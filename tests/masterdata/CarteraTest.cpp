// The customer portfolio state over fixture bills and remittances: the five
// sums, the circulating window, and the customer data the credit check reads.
#include <gtest/gtest.h>

#include <QDate>

#include "framework/data/fwDB.h"
#include "framework/data/fwSQL.h"
#include "framework/data/fwSession.h"
#include "masterdata/kvOCartera.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

// Each test starts with no bills or remittances and with the settings of a default company. The
// helpers insert rows by plain SQL, so a test controls exactly the columns the sums filter on.
class CarteraTest : public test::DataConnectionTest<CarteraTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("md_cartera")); }

    void SetUp() override
    {
        test::DataConnectionTest<CarteraTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM Efectos; DELETE FROM RemesasCobros"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
        // Comes after the company row is written, so the settings are read from that row.
        ReloadCompanySettings(m_conn.get());
    }
    void TearDown() override
    {
        ClearCompanySettings();
        test::DataConnectionTest<CarteraTest>::TearDown();
    }

    // A remittance discounted `daysAgo` days before today.
    void remittance(int company, int number, int state, int daysAgo)
    {
        // The date is counted back from today because the circulating window is too; a fixed date
        // would drift out of it.
        s_db->exec(QStringLiteral("INSERT INTO RemesasCobros (Empresa, Numero, Estado, FechaDescuento) VALUES "
                                  "(%1, %2, %3, '%4')")
                       .arg(company)
                       .arg(number)
                       .arg(state)
                       .arg(QDate::currentDate().addDays(-daysAgo).toString(Qt::ISODate)));
    }

    // The amount is text, so it reaches the SQL as a plain decimal literal. A null remesa is
    // written as NULL, and such a bill joins no remittance.
    void bill(int company, int number, const char *account, int situation, int cancelled, const char *amount,
        int portfolio = 0, QVariant remesa = QVariant(), int mandate = 0)
    {
        s_db->exec(QStringLiteral("INSERT INTO Efectos (Empresa, Numero, Cuenta, Situacion, Cancelado, ImportePdte, "
                                  "Cartera, Remesa, SEPA_TipoMandato) VALUES (%1, %2, '%3', %4, %5, %6, %7, %8, %9)")
                       .arg(company)
                       .arg(number)
                       .arg(QLatin1String(account))
                       .arg(situation)
                       .arg(cancelled)
                       .arg(QLatin1String(amount))
                       .arg(portfolio)
                       .arg(remesa.isNull() ? QStringLiteral("NULL") : remesa.toString())
                       .arg(mandate));
    }
};

TEST_F(CarteraTest, StatementsAsTheCreditCheckRunsThem)
{
    // The texts are compared whole, blanks and line breaks included, so even a harmless change of
    // layout in the statements has to be repeated here.
    TkvEstadoCarteraCliente state(nullptr, m_conn.get(), 1);
    EXPECT_EQ(state.OpenBillsText(),
        QStringLiteral("SELECT\n   Situacion, Sum(ImportePdte)\nFROM\n   Efectos\nWHERE\n   Empresa = :PARAM_EMPRESA "
                       "and\n   (Cuenta = :PARAM_CUENTA ) and\n   Cartera = 0 and Cancelado = 0\nGROUP BY\n   "
                       "Situacion"));
    EXPECT_EQ(state.CirculatingText(),
        QStringLiteral("SELECT\n   Sum(ImportePdte)\nFROM\n   Efectos\n   JOIN RemesasCobros ON (Efectos.Empresa = "
                       "RemesasCobros.Empresa AND Efectos.Remesa =  RemesasCobros.Numero)\nWHERE\n   Efectos.Empresa "
                       "= :PARAM_EMPRESA and\n   (Cuenta = :PARAM_CUENTA)  and\n   Cartera = 0 and Cancelado = 1 and "
                       "Situacion = 0 and RemesasCobros.Estado > 0 and Efectos.SEPA_TipoMandato <> 1\n   and "
                       "DateDiff(Day,")
            + SqlDateTimeLiteral(QDate::currentDate())
            + QStringLiteral(", RemesasCobros.FechaDescuento) > :DIAS_CIRCULANTE"));
    // The limit when the company sets no parameter of its own.
    EXPECT_EQ(state.DiasCirculante, 58);
}

TEST_F(CarteraTest, SumsBySituationAndTheCirculatingWindow)
{
    const char *acc = "43000001";
    bill(1, 1, acc, 0, 0, "100.5");
    bill(1, 2, acc, 0, 0, "50");
    bill(1, 3, acc, 1, 0, "20");
    bill(1, 4, acc, 2, 0, "-30");
    bill(1, 5, acc, 3, 0, "-40");
    bill(1, 6, acc, 4, 0, "999"); // unknown situation: ignored
    bill(1, 7, acc, 0, 1, "888"); // settled, in no remittance
    bill(1, 8, acc, 0, 0, "777", 1); // a payable
    bill(1, 9, "43000002", 0, 0, "666"); // another account
    bill(2, 10, acc, 0, 0, "555"); // another company
    // The statement's day difference runs from today to the discount date, so past dates come out
    // negative: yesterday is -1, this one -58. The comparison is strict, so a remittance exactly
    // 58 days old is already outside and its bill of 11 does not count.
    remittance(1, 1, 1, 58); // exactly DiasCirculante days ago
    remittance(1, 2, 1, 1); // yesterday
    remittance(1, 3, 0, 1); // remittance not yet sent
    // Number 2 exists in both companies. A join on the number alone would count the bill of 12
    // twice.
    remittance(2, 2, 1, 1);
    bill(1, 20, acc, 0, 1, "11", 0, 1);
    bill(1, 21, acc, 0, 1, "12", 0, 2);
    bill(1, 22, acc, 0, 1, "13", 0, 2, 1); // SEPA mandate type 1
    bill(1, 23, acc, 0, 1, "14", 0, 3);
    bill(1, 24, acc, 1, 1, "15", 0, 2); // unpaid situation
    bill(2, 25, acc, 0, 1, "16", 0, 2); // another company's bill, same account

    TkvEstadoCarteraCliente state(nullptr, m_conn.get(), 1);
    // The same object runs twice, so sums that piled up instead of starting again would show in
    // the second round.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_TRUE(state.Execute(1, QString::fromLatin1(acc)));
        // 100.5 + 50 = 150.5, which is 1505000 raw with four decimals. The bills of 888, 777, 666
        // and 555 each fail one filter: cancelled, portfolio, account, company.
        EXPECT_EQ(state.PdteCobrar, Currency::fromRaw(1505000));
        EXPECT_EQ(state.PdteImpagados, Currency::fromInt(20));
        EXPECT_EQ(state.PdteAbonos, Currency::fromInt(-30));
        EXPECT_EQ(state.ACuenta, Currency::fromInt(-40));
        // Of the six bills in remittances 12 alone is left: 11 is too old, 13 has mandate type 1,
        // 14 sits in a remittance with state 0, 15 has situation 1 and 16 belongs to company 2.
        EXPECT_EQ(state.Circulante, Currency::fromInt(12));
    }
    // Without a connection of the caller's the object opens its own.
    TkvEstadoCarteraCliente own(nullptr, nullptr, 1);
    EXPECT_TRUE(own.Execute(1, QString::fromLatin1(acc)));
    EXPECT_EQ(own.PdteCobrar, Currency::fromRaw(1505000));
    EXPECT_EQ(own.Circulante, Currency::fromInt(12));
    // The results are reset on every run: an account without bills gives zeros.
    EXPECT_TRUE(state.Execute(1, QStringLiteral("43999999")));
    for (const Currency &c : {state.PdteCobrar, state.PdteImpagados, state.PdteAbonos, state.ACuenta, state.Circulante})
        EXPECT_EQ(c, Currency());
}

TEST_F(CarteraTest, CirculatingDaysComeFromTheCompany)
{
    // The remittance is 60 days old: outside the default of 58 but inside 90, so the 7 is counted
    // just when the parameter has been read.
    test::FxMasterCompany company;
    company.parameters = {QStringLiteral("DiasCirculante=90")};
    test::writeCompany(*s_db, company);
    ReloadCompanySettings(m_conn.get());
    remittance(1, 1, 1, 60);
    bill(1, 1, "43000001", 0, 1, "7", 0, 1);
    TkvEstadoCarteraCliente state(nullptr, m_conn.get(), 1);
    // Already set before Execute, so the settings must be reloaded before the object is built.
    EXPECT_EQ(state.DiasCirculante, 90);
    state.Execute(1, QStringLiteral("43000001"));
    EXPECT_EQ(state.Circulante, Currency::fromInt(7));
}

TEST_F(CarteraTest, CustomerDataOfTheCurrentCompany)
{
    // The customer master is another unit's table: made here with the
    // columns read when that unit's schema is not in the database.
    s_db->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS Clientes (Empresa smallint, Codigo integer, "
                              "CuentaContable varchar(20), LimiteCredito numeric(19,4), Nombre varchar(60))"));
    s_db->exec(QStringLiteral("DELETE FROM Clientes"));
    s_db->exec(QStringLiteral("INSERT INTO Clientes (Empresa, Codigo, CuentaContable, LimiteCredito, Nombre) VALUES "
                              "(1, 5, '43000005', 1500.25, 'Ana'), (2, 6, '43000006', 10, 'Otra')"));
    TkvGetDatosClienteAFacturar reader(nullptr, m_conn.get());
    // Customer 6 exists but in company 2, and 7 exists nowhere; for a reader asking company 1 both
    // are simply not found. The limit 1500.25 is 15002500 raw.
    const struct {
        int customer;
        bool found;
        QString account;
        Currency limit;
        QString name;
    } cases[] = {
        {5, true, QStringLiteral("43000005"), Currency::fromRaw(15002500), QStringLiteral("Ana")},
        {6, false, QString(), Currency(), QString()},
        {7, false, QString(), Currency(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.customer);
        // Filled with other values first, so a customer not found must actively clear the three
        // results rather than leave them as they came.
        QString account = QStringLiteral("previa");
        Currency limit = Currency::fromInt(1);
        QString name = QStringLiteral("previo");
        EXPECT_EQ(reader.Execute(1, c.customer, account, limit, name), c.found);
        EXPECT_EQ(account, c.account);
        EXPECT_EQ(limit, c.limit);
        EXPECT_EQ(name, c.name);
    }
}

} // namespace
} // namespace talvo
