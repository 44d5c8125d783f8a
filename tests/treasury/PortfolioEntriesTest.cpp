// The portfolio's journal entries on PostgreSQL: the lines, origin, company
// and state of collections, payments and defaults; the cash-basis VAT lines
// and its stand-in; undoing a collection; and the bill routines that settle,
// default and re-open a bill in one unit of work, refusing a bill another
// session changed meanwhile.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QSqlQuery>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "shell/core/CompanyParameters.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/LedgerBuildersChecks.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/TreasuryBuilders.h"
#include "tests/treasury/FakeCashBasisVat.h"
#include "tests/treasury/LockWait.h"
#include "treasury/BillRoutines.h"
#include "treasury/dmEfectos.h"
#include "treasury/kvAsientosCartera.h"
#include "treasury/TreasuryServices.h"

namespace talvo {
namespace {

// A user of both bill cards.
const TfwContext kCompany1 {
    .Company = 1, .Rights = {.Modules = {QLatin1String(kPayablesCardCode), QLatin1String(kReceivablesCardCode)}}};
// The whole date-time counts, not just the day: CollectBill stores it in FechaCancel, which is
// compared with the 10:30 included, while FechaCobroPago is compared as 2026-04-15. The day falls
// in 2026, the one fiscal year SetUp writes, so an entry can be posted on it.
const QDateTime kPosted(QDate(2026, 4, 15), QTime(10, 30));

// Fixture that rebuilds the master data before each test and leaves bills to the test itself,
// through writeBills. Tests act through m_conn and the treasury code, then read the stored rows
// back with plain SQL through s_db, so a check does not depend on what a data component holds in
// memory.
class PortfolioEntriesTest : public test::LedgerTest<PortfolioEntriesTest> {
protected:
    // The database is opened once for the suite and shared by its tests, which is why SetUp has to
    // empty the tables instead of counting on a fresh schema.
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("tr_entries")); }

    void SetUp() override
    {
        // The base set-up comes first and, in TearDown, the base tear-down comes last, so the work
        // of this fixture is nested inside the base's and can use s_db and m_conn throughout.
        test::LedgerTest<PortfolioEntriesTest>::SetUp();
        // Detail rows go before their headers: entry lines before entries, VAT rows before
        // invoices. The journal must be empty because entryCount counts it without a filter, and
        // the bills because some tests count all of Efectos.
        s_db->exec(QStringLiteral(
            "DELETE FROM LDGAsientosLin; DELETE FROM LDGAsientosCab; DELETE FROM LDGFacturasIVA; "
            "DELETE FROM LDGFacturasCab; DELETE FROM LDGCuentas; DELETE FROM LDGEjercicios; DELETE FROM Efectos; "
            "DELETE FROM Bancos; DELETE FROM Clientes; DELETE FROM Proveedores"));
        // Company 2 gets the same chart, year and bank as company 1 because the VAT-exempt series
        // case redirects its entry there; without them that entry would have no accounts or year
        // to post to.
        for (int company : {1, 2}) {
            // The companies are not among the tables emptied above, so writing an empty parameter
            // list also wipes what an earlier test stored, such as SerieIVAExento=3.
            useParameters(company, {});
            test::writeSmallChart(*s_db, company);
            // The discount, charges and cash-basis VAT accounts with their groups.
            for (const char *code :
                {"431", "4310", "43100001", "5", "52", "520", "5208", "52080001", "6", "62", "626", "6260", "62600001",
                    "47", "477", "4770", "47701001", "47700001", "472", "4720", "47201001", "47200001"})
                test::writeAccount(*s_db, company, QString::fromLatin1(code), QStringLiteral("Cuenta"));
            // With the counter at 0 the first entry of a test is number 1 and the next is 2; the
            // tests that expect 2026/1 and 2026/2 rest on this. As no other year is written, a
            // date in 2031 has no fiscal year to fall in.
            test::writeFiscalYear(*s_db, {.company = company, .year = 2026, .entryCounter = 0});
            // The two accounts given here are used by the discounted remittance case. The code B1
            // and the account 57200001 that the tests expect are not set here; they come from the
            // defaults of the builder.
            test::writeBank(*s_db,
                {.company = company,
                    .discountedAccount = QStringLiteral("43100001"),
                    .debtAccount = QStringLiteral("52080001")});
        }
        // Settings are loaded after the company rows are written, otherwise the code under test
        // would work with the parameters of the previous test. reloadWith keeps the same order.
        ReloadCompanySettings(m_conn.get());
        test::FxMasterCustomer customer;
        customer.code = 7;
        customer.name = QStringLiteral("Cliente Siete");
        customer.fiscalName = QStringLiteral("Cliente Siete SL");
        test::writeCustomer(*s_db, customer);
        test::FxSupplier supplier;
        supplier.code = 9;
        supplier.name = QStringLiteral("Proveedor Nueve");
        test::writeSupplier(*s_db, supplier);
        // These accounts tie the bills to their owners: 43000001 leads to customer 7 and 40000001
        // to supplier 9, while 43000002 is given to nobody on purpose. The VAT regimes differ, 2
        // and 1, so a test can tell a copied regime from one left at 0.
        s_db->exec(QStringLiteral(
            "UPDATE Clientes SET CuentaContable = '43000001', NIF = 'B07070707', RegimenIVA = 2 WHERE Codigo = 7; "
            "UPDATE Proveedores SET CuentaContable = '40000001', NIF = 'B09090909', RegimenIVA = 1 WHERE Codigo = 9"));
    }
    void TearDown() override
    {
        // The factory put in by useFakeCashBasisVat captures this fixture, so it must be taken out
        // before the fixture is destroyed; left in place, a later test would call into a dead
        // object. Replacing it with nullptr is also how tests get the state without a registrar.
        TreasuryServices::Replace(&TTreasuryServices::cashBasisVat, nullptr, "cashBasisVat");
        // The parameters loaded for this test are dropped so that code running before the next
        // reload cannot pick them up.
        ClearCompanySettings();
        test::LedgerTest<PortfolioEntriesTest>::TearDown();
    }

    // Writes the company's row again with the same id, so it serves both for the first set-up and
    // for changing the parameters later. It touches the table alone; the new values take effect
    // after ReloadCompanySettings.
    static void useParameters(int company, const QStringList &parameters)
    {
        test::FxMasterCompany row;
        row.id = company;
        row.parameters = parameters;
        test::writeCompany(*s_db, row);
    }
    // Changes company 1 only. That is enough for the VAT-exempt case too, since the redirection to
    // company 2 is a parameter of the company that posts.
    void reloadWith(const QStringList &parameters)
    {
        useParameters(1, parameters);
        ReloadCompanySettings(m_conn.get());
    }
    void useFakeCashBasisVat()
    {
        // A new fake is made for each request, but all of them write to the same m_vatCalls, so
        // the calls of one action can be checked together even if it asked for several registrars.
        TreasuryServices::Replace(
            &TTreasuryServices::cashBasisVat,
            [this](
                TfwConnection &, const TfwContext &) { return std::make_unique<test::FakeCashBasisVat>(m_vatCalls); },
            "cashBasisVat");
    }

    // The receivables 900001 (43000001, Cliente Siete, 100) and 900002
    // (43000002, nobody's account, 50.50), and the payables 900003
    // (40000001, Proveedor Nueve, 80) and 900004 (40000001, 20).
    static void writeBills(const std::function<void(test::FxBill &)> &adjust = {})
    {
        // The name of 900002 is longer than the room it has in a discount line, so that case shows
        // the cut: 19 characters of name, a space and the 10 of the date, as in "Un nombre de
        // client 01-04-2026". A shorter name is padded to the same width.
        const struct {
            int number;
            int side;
            const char *document;
            const char *account;
            const char *name;
            const char *amount;
        } rows[] = {
            {900001, 0, "F-1", "43000001", "Cliente Siete", "100"},
            {900002, 0, "F-2", "43000002", "Un nombre de cliente muy largo", "50.50"},
            {900003, 1, "FP-3", "40000001", "Proveedor Nueve", "80"},
            {900004, 1, "FP-4", "40000001", "Proveedor Nueve", "20"},
        };
        // The case loops call this again without emptying Efectos, so they rely on writeBill
        // replacing the bill that has the same number.
        for (const auto &r : rows) {
            test::FxBill bill;
            bill.number = r.number;
            bill.side = r.side;
            bill.document = QString::fromLatin1(r.document);
            bill.account = QString::fromLatin1(r.account);
            bill.name = QString::fromUtf8(r.name);
            bill.amount = QString::fromLatin1(r.amount);
            // Runs after the defaults are in place and before the row is written, so a test can
            // branch on bill.number and override any field. The check is needed because calling an
            // empty std::function throws.
            if (adjust)
                adjust(bill);
            test::writeBill(*s_db, bill);
        }
    }

    // Gives one string per row, with the columns joined by "|", which is the form of the expected
    // values throughout the tests.
    static QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    // "account|sign|amount|concept|document|bill" of an entry, in line order.
    static QStringList entryLines(int company, int year, int number)
    {
        // The account is read from CuentaError when Cuenta is null, so a line whose account was
        // set aside there still shows its code. Ordering by Linea makes the sequence of lines part
        // of what is checked, and the fixed format gives 50.5 as 50.50.
        return rows(QStringLiteral("SELECT coalesce(Cuenta, CuentaError), Signo, to_char(Importe, 'FM9999990.00'), "
                                   "Concepto, Documento, coalesce(Efecto, 0) FROM LDGAsientosLin "
                                   "WHERE Empresa = %1 AND Ejercicio = %2 AND Numero = %3 ORDER BY Linea")
                        .arg(company)
                        .arg(year)
                        .arg(number));
    }
    // "company|origin|origin document|state" of an entry.
    static QString entryHeader(int company, int year, int number)
    {
        const QStringList header = rows(QStringLiteral("SELECT Empresa, Origen, coalesce(OrigenDocumento, ''), Estado "
                                                       "FROM LDGAsientosCab WHERE Empresa = %1 AND Ejercicio = %2 "
                                                       "AND Numero = %3")
                                            .arg(company)
                                            .arg(year)
                                            .arg(number));
        // value(0) gives an empty string when no such entry exists, so a wrong key shows up as a
        // failed comparison and not as an out-of-range access.
        return header.value(0);
    }
    static int entryCount() { return value(QStringLiteral("SELECT COUNT(*) FROM LDGAsientosCab")).toInt(); }
    // "Cancelado|Estado|Situacion|Banco|FechaCobroPago|CancelacionAsiento|ImpagoAsiento|ImpagoNuevo|ImpagoAnterior"
    static QString billState(int number)
    {
        // nullif and concat work together: a number of 0 becomes null and concat skips nulls, so a
        // bill with no entry reads "/" whether its columns hold nulls or a null year with a 0,
        // while a posted one reads "2026/1". A year left behind without a number would read
        // "2026/" and fail the comparison.
        return rows(QStringLiteral("SELECT Cancelado, Estado, Situacion, coalesce(Banco, ''), "
                                   "coalesce(to_char(FechaCobroPago, 'YYYY-MM-DD'), ''), "
                                   "concat(CancelacionAsientoEjercicio, '/', nullif(CancelacionAsientoNumero, 0)), "
                                   "concat(ImpagoAsientoEjercicio, '/', nullif(ImpagoAsientoNumero, 0)), "
                                   "coalesce(ImpagoNuevoEfecto, 0), coalesce(ImpagoAnteriorEfecto, 0) "
                                   "FROM Efectos WHERE Numero = %1")
                        .arg(number))
            .value(0);
    }

    // Loads the bill on the given connection and sets the component to the bill's own side, as
    // read from Cartera. A missing bill is recorded with EXPECT because ASSERT cannot be used in a
    // function that returns a value; the test goes on after it. The component belongs to owner, so
    // callers do not delete it.
    TdcEfectos *billOn(TfwConnection &connection, int number, QObject *owner)
    {
        auto *dc = TfwDataComponent::Create<TdcEfectos>(owner, QString(), &connection, SessionContext());
        EXPECT_TRUE(dc->SelectByPK(number)) << number;
        dc->SetCartera(dc->Cartera->AsInteger());
        return dc;
    }
    TdcEfectos *bill(int number) { return billOn(*m_conn, number, m_owner.get()); }

    QStringList m_vatCalls;
};

// Every kind of entry the portfolio writes, with its exact lines, origin,
// company and state.
TEST_F(PortfolioEntriesTest, EntriesOfCollectionsPaymentsAndDefaults)
{
    using Post = std::function<TResultadoAsiento(TfwConnection &)>;
    // Each of these three helpers returns a function, and the entry is built only when that runs,
    // after the case has set its parameters, bills and registrar. The inner lambda must copy with
    // [=], since the arguments of the outer one are gone by then.
    const auto collection = [](QStringList bills, QString remesa, bool discounted) {
        return [=](TfwConnection &connection) {
            TAsientoCobro asiento(nullptr, connection, kCompany1);
            asiento.Banco = QStringLiteral("B1");
            asiento.Fecha = QDate(2026, 4, 20);
            // This date differs from Fecha so that the bank line tells which one it used: "REMESA
            // COBRO 10-04-26" carries the remittance date, not 20-04-26.
            asiento.FechaRemesa = QDate(2026, 4, 10);
            asiento.Efectos = bills;
            asiento.Remesa = remesa;
            asiento.AlDescuento = discounted;
            asiento.Post();
            return asiento.Resultado;
        };
    };
    const auto payment = [](QStringList bills, QString remesa, bool oneBankLine) {
        return [=](TfwConnection &connection) {
            TAsientoPago asiento(nullptr, connection, kCompany1);
            asiento.Banco = QStringLiteral("B1");
            asiento.Fecha = QDate(2026, 4, 20);
            asiento.Efectos = bills;
            asiento.Remesa = remesa;
            // Chooses between a bank line for each bill and a single total. For bills of 80 and 20
            // the first gives two credits on 57200001, the second one credit of 100.00 whose text
            // and document are those of the remittance.
            asiento.LineaBancoUnica = oneBankLine;
            asiento.Post();
            return asiento.Resultado;
        };
    };
    // The charges are passed as text and parsed here, so the amount never goes through a binary
    // fraction. The expense account is set in each case, even when the charges are 0 or go to the
    // customer, and the expected lines show that it is then not used.
    const auto defaulted = [](const char *charges, bool toCustomer) {
        return [=](TfwConnection &connection) {
            TAsientoImpagoCobro asiento(nullptr, connection, kCompany1);
            asiento.Banco = QStringLiteral("B1");
            asiento.Fecha = QDate(2026, 4, 20);
            asiento.Efecto = 900001;
            asiento.Gastos = Currency::parse(QString::fromLatin1(charges));
            asiento.CuentaGastos = QStringLiteral("62600001");
            asiento.CargarGastosCliente = toCustomer;
            asiento.Post();
            return asiento.Resultado;
        };
    };
    // Each case states the full entry, so the sides can be added up. In the discounted remittance
    // the debits are 100 + 50.50 on 43100001 and 150.50 on the bank, 301.00 in all, and the
    // credits are 100 + 50.50 on the customers and the same again on 52080001. VAT lines need both
    // a registrar and a bill with an accounting invoice: the last case has the fake but invoice 0
    // and gets none. A default keeps the sides of the collection and turns 2.10 into -2.10.
    const struct {
        const char *name;
        QStringList parameters;
        bool cashBasisVat;
        int accountingInvoice;
        int series;
        Post post;
        QString header;
        QStringList lines;
    } cases[] = {
        {"single collection", {}, false, 0, 1, collection({"900001"}, {}, false), "1|3|900001|1",
            {"43000001|H|100.00|COBRO FACTURA VTO: 01-04-26|F-1|900001", "57200001|D|100.00|Cliente Siete|F-1|0"}},
        {"collection of a nobody's account", {}, false, 0, 1, collection({"900002"}, {}, false), "1|3|900002|1",
            {"43000002|H|50.50|COBRO FACTURA VTO: 01-04-26|F-2|900002",
                "57200001|D|50.50|Un nombre de cliente muy largo|F-2|0"}},
        {"discounted collection remittance", {}, false, 0, 1, collection({"900001", "900002"}, "R1", true), "1|5|R1|1",
            {"43000001|H|100.00|COBRO FACTURA VTO: 01-04-26|F-1|900001",
                "43100001|D|100.00|Cliente Siete       01-04-2026|F-1|0",
                "52080001|H|100.00|Cliente Siete       01-04-2026|F-1|0",
                "43000002|H|50.50|COBRO FACTURA VTO: 01-04-26|F-2|900002",
                "43100001|D|50.50|Un nombre de client 01-04-2026|F-2|0",
                "52080001|H|50.50|Un nombre de client 01-04-2026|F-2|0",
                "57200001|D|150.50|REMESA COBRO 10-04-26|R1|0"}},
        {"collection remittance, not discounted", {}, false, 0, 1, collection({"900001", "900002"}, "R2", false),
            "1|5|R2|1",
            {"43000001|H|100.00|COBRO FACTURA VTO: 01-04-26|F-1|900001",
                "43000002|H|50.50|COBRO FACTURA VTO: 01-04-26|F-2|900002",
                "57200001|D|150.50|REMESA COBRO 10-04-26|R2|0"}},
        {"collection with cash-basis VAT", {}, true, 31, 1, collection({"900001"}, {}, false), "1|3|900001|1",
            {"43000001|H|100.00|COBRO FACTURA VTO: 01-04-26|F-1|900001", "47701001|D|2.10|Cliente Siete|F-1|0",
                "47700001|H|2.10|Cliente Siete|F-1|0", "57200001|D|100.00|Cliente Siete|F-1|0"}},
        {"collection of the VAT-exempt series", {"SerieIVAExento=3", "EmpresaIVAExento=2"}, false, 0, 3,
            collection({"900001"}, {}, false), "2|3|900001|1",
            {"43000001|H|100.00|COBRO FACTURA VTO: 01-04-26|F-1|900001", "57200001|D|100.00|Cliente Siete|F-1|0"}},
        {"collection with analytics on", {"ContableAnaliticaActivada=True"}, false, 0, 1,
            collection({"900001"}, {}, false), "1|3|900001|0",
            {"43000001|H|100.00|COBRO FACTURA VTO: 01-04-26|F-1|900001", "57200001|D|100.00|Cliente Siete|F-1|0"}},
        {"single payment", {}, false, 0, 1, payment({"900003"}, {}, false), "1|6||1",
            {"40000001|D|80.00|PAGO FACTURA VTO: 01-04-26|FP-3|900003", "57200001|H|80.00|Proveedor Nueve|FP-3|0"}},
        {"payment remittance, a bank line per bill", {}, false, 0, 1, payment({"900003", "900004"}, "RP1", false),
            "1|6|RP1|1",
            {"40000001|D|80.00|PAGO FACTURA VTO: 01-04-26|FP-3|900003", "57200001|H|80.00|Proveedor Nueve|FP-3|0",
                "40000001|D|20.00|PAGO FACTURA VTO: 01-04-26|FP-4|900004", "57200001|H|20.00|Proveedor Nueve|FP-4|0"}},
        {"payment remittance, one bank line", {}, false, 0, 1, payment({"900003", "900004"}, "RP1", true), "1|6|RP1|1",
            {"40000001|D|80.00|PAGO FACTURA VTO: 01-04-26|FP-3|900003",
                "40000001|D|20.00|PAGO FACTURA VTO: 01-04-26|FP-4|900004", "57200001|H|100.00|REMESA PAGOS|RP1|0"}},
        {"payment with cash-basis VAT", {}, true, 31, 1, payment({"900003"}, {}, false), "1|6||1",
            {"40000001|D|80.00|PAGO FACTURA VTO: 01-04-26|FP-3|900003", "47201001|H|2.10|Proveedor Nueve|FP-3|0",
                "47200001|D|2.10|Proveedor Nueve|FP-3|0", "57200001|H|80.00|Proveedor Nueve|FP-3|0"}},
        {"default without charges", {}, false, 0, 1, defaulted("0", false), "1|3|900001|1",
            {"43000001|D|100.00|IMPAGO FACTURA VTO: 01-04-26|F-1|900001",
                "57200001|H|100.00|IMPAGO: Cliente Siete|F-1|0"}},
        {"default, 6.00 charges to the expense account", {}, false, 0, 1, defaulted("6", false), "1|3|900001|1",
            {"43000001|D|100.00|IMPAGO FACTURA VTO: 01-04-26|F-1|900001",
                "62600001|D|6.00|GASTOS IMPAGO: Cliente Siete|F-1|0", "57200001|H|100.00|IMPAGO: Cliente Siete|F-1|0",
                "57200001|H|6.00|IMPAGO: Cliente Siete|F-1|0"}},
        {"default, charges to the customer", {}, false, 0, 1, defaulted("6", true), "1|3|900001|1",
            {"43000001|D|100.00|IMPAGO FACTURA VTO: 01-04-26|F-1|900001",
                "43000001|D|6.00|GASTOS IMPAGO: Cliente Siete|F-1|0", "57200001|H|100.00|IMPAGO: Cliente Siete|F-1|0",
                "57200001|H|6.00|IMPAGO: Cliente Siete|F-1|0"}},
        {"default with cash-basis VAT", {}, true, 31, 1, defaulted("0", false), "1|3|900001|1",
            {"43000001|D|100.00|IMPAGO FACTURA VTO: 01-04-26|F-1|900001", "47701001|D|-2.10|Cliente Siete|F-1|0",
                "47700001|H|-2.10|Cliente Siete|F-1|0", "57200001|H|100.00|IMPAGO: Cliente Siete|F-1|0"}},
        {"default of a bill without an accounting invoice", {}, true, 0, 1, defaulted("0", false), "1|3|900001|1",
            {"43000001|D|100.00|IMPAGO FACTURA VTO: 01-04-26|F-1|900001",
                "57200001|H|100.00|IMPAGO: Cliente Siete|F-1|0"}},
    };
    // The cases share one database and run in order, so each one first sets again all that an
    // earlier one may have changed: journal, parameters, bills and registrar.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        s_db->exec(QStringLiteral("DELETE FROM LDGAsientosLin; DELETE FROM LDGAsientosCab"));
        reloadWith(c.parameters);
        writeBills([&c](test::FxBill &bill) {
            bill.series = c.series;
            bill.accountingInvoice = c.accountingInvoice;
        });
        // The registrar is removed before deciding on the fake, because the case before may have
        // installed it; otherwise a case marked as having no cash-basis VAT would run with it.
        TreasuryServices::Replace(&TTreasuryServices::cashBasisVat, nullptr, "cashBasisVat");
        if (c.cashBasisVat)
            useFakeCashBasisVat();
        // The entry is looked up by the key that Post returns, not by a fixed number. This way the
        // check does not depend on how far the counter has gone in earlier cases, and the exempt
        // series is read from company 2, where it was posted.
        const TResultadoAsiento result = c.post(*m_conn);
        ASSERT_GT(result.Numero, 0);
        EXPECT_EQ(result.Ejercicio, 2026);
        EXPECT_EQ(entryHeader(result.Empresa, result.Ejercicio, result.Numero), c.header);
        EXPECT_EQ(entryLines(result.Empresa, result.Ejercicio, result.Numero), c.lines);
    }
}

// The customer's or supplier's account goes to the writer with its master
// data; the default leaves the VAT regime unset; nobody's account gets none.
TEST_F(PortfolioEntriesTest, AccountsToCreateComeFromTheBillsOwner)
{
    // Posts one entry of each kind and looks at the accounts the builder attached to it, not at
    // the stored rows. No registrar is needed, as these bills are not given an accounting invoice.
    writeBills();
    // Flattens each attached account to "account|card type|code|trade name|title|tax number|VAT
    // regime". The list may be null when there is nothing to attach, and that gives an empty
    // result like a list with no items.
    const auto itemText = [](const TAsiento &asiento) {
        QStringList out;
        if (asiento.Cuentas())
            for (int i = 0; i < asiento.Cuentas()->Count(); ++i) {
                const TAsientoCuenta &c = *asiento.Cuentas()->GetItem(i);
                out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                           .arg(c.Cuenta)
                           .arg(c.GestionFicha)
                           .arg(c.GestionCodigo)
                           .arg(c.NombreComercial, c.Titulo, c.NIF)
                           .arg(c.RegimenIVA);
            }
        return out;
    };
    // Two bills are collected but one account is expected: 43000001 leads to customer 7, while
    // 43000002 matches no customer and adds nothing. The entry is still posted with both bills.
    TAsientoCobro cobro(nullptr, *m_conn, kCompany1);
    cobro.Banco = QStringLiteral("B1");
    cobro.Fecha = QDate(2026, 4, 20);
    cobro.Efectos = QStringList {QStringLiteral("900001"), QStringLiteral("900002")};
    cobro.Remesa = QStringLiteral("R1");
    cobro.Post();
    EXPECT_EQ(itemText(cobro.Asiento()),
        QStringList {QStringLiteral("43000001|1|7|Cliente Siete|Cliente Siete SL|B07070707|2")});

    TAsientoPago pago(nullptr, *m_conn, kCompany1);
    pago.Banco = QStringLiteral("B1");
    pago.Fecha = QDate(2026, 4, 20);
    pago.Efectos = QStringList {QStringLiteral("900003")};
    pago.Post();
    EXPECT_EQ(itemText(pago.Asiento()),
        QStringList {QStringLiteral("40000001|2|9|Proveedor Nueve|Proveedor Nueve|B09090909|1")});

    // It is the same customer as in the collection above, whose regime is 2, yet the last field is
    // expected to be 0.
    TAsientoImpagoCobro impago(nullptr, *m_conn, kCompany1);
    impago.Banco = QStringLiteral("B1");
    impago.Fecha = QDate(2026, 4, 20);
    impago.Efecto = 900001;
    impago.Post();
    EXPECT_EQ(itemText(impago.Asiento()),
        QStringList {QStringLiteral("43000001|1|7|Cliente Siete|Cliente Siete SL|B07070707|0")});
}

// A missing bank or bill is named; without a cash-basis registrar a bill
// linked to an accounting invoice is not posted without its VAT lines.
TEST_F(PortfolioEntriesTest, BuildersStopBeforeWritingAnything)
{
    // Bill 900002 alone is linked to an accounting invoice, so 900001 can be used for the missing
    // bank without meeting the VAT check as well. No registrar is installed in this test.
    writeBills([](test::FxBill &bill) {
        if (bill.number == 900002)
            bill.accountingInvoice = 12;
    });
    // Uses the entry builder directly, without CollectBill around it, so the refusals seen here
    // are the builder's own. RaisedText gives the text of the error, or an empty string when
    // nothing was raised.
    const auto collect = [this](const char *bank, const char *number) {
        return test::RaisedText([&] {
            TAsientoCobro asiento(nullptr, *m_conn, kCompany1);
            asiento.Banco = QString::fromLatin1(bank);
            asiento.Fecha = QDate(2026, 4, 20);
            asiento.Efectos = QStringList {QString::fromLatin1(number)};
            asiento.Post();
        });
    };
    EXPECT_TRUE(collect("NOHAY", "900001").contains(QStringLiteral("NOHAY")));
    EXPECT_TRUE(collect("B1", "123456").contains(QStringLiteral("123456")));
    EXPECT_EQ(collect("B1", "900002"), CashBasisVatMissingText());
    // One count at the end covers the three attempts: any of them that had left an entry behind
    // would make it differ from 0.
    EXPECT_EQ(entryCount(), 0);
}

// Undoing a collection removes each bill's cash-basis record and the entry;
// a bill defaulted since stops it.
TEST_F(PortfolioEntriesTest, UnpostDeletesTheEntryUnlessTheBillWasDefaulted)
{
    writeBills();
    useFakeCashBasisVat();
    TAsientoCobro cobro(nullptr, *m_conn, kCompany1);
    cobro.Banco = QStringLiteral("B1");
    cobro.Fecha = QDate(2026, 4, 20);
    cobro.Efectos = QStringList {QStringLiteral("900001")};
    cobro.Post();
    const TResultadoAsiento posted = cobro.Resultado;
    ASSERT_EQ(entryCount(), 1);

    // The default is simulated by planting an entry number straight in the row, without a real
    // entry 45. It also shows that Unpost looks at the stored bill, since the cobro object was
    // filled before this change.
    s_db->exec(QStringLiteral("UPDATE Efectos SET ImpagoAsientoNumero = 45 WHERE Numero = 900001"));
    EXPECT_EQ(test::RaisedText([&] { cobro.Unpost(posted.Empresa, posted.Ejercicio, posted.Numero); }),
        QStringLiteral("Error: Apunte con efecto relacionado con un Impagado en el Asiento: 45"));
    EXPECT_EQ(entryCount(), 1);

    s_db->exec(QStringLiteral("UPDATE Efectos SET ImpagoAsientoNumero = 0 WHERE Numero = 900001"));
    // Posting with the fake may have logged calls too, so the list is emptied to leave just those
    // of the successful Unpost, which must be a single Unregister for the one bill of the entry.
    m_vatCalls.clear();
    cobro.Unpost(posted.Empresa, posted.Ejercicio, posted.Numero);
    EXPECT_EQ(entryCount(), 0);
    EXPECT_EQ(m_vatCalls, QStringList {QStringLiteral("Unregister 900001")});
}

// Settling from the card: the bill's fields, the entry with the bill on its
// line, and the entry stored in the bill.
TEST_F(PortfolioEntriesTest, PayAndCollectSettleTheBillAndPostItsEntry)
{
    writeBills();
    // The window is a second wider on each side so that a time stored or read with less precision
    // than the clock still falls inside it.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    TdcEfectos *payable = bill(900003);
    PayBill(*m_conn, kCompany1, *payable, {.Banco = QStringLiteral("B1"), .Fecha = kPosted});
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    TdcEfectos *receivable = bill(900001);
    CollectBill(*m_conn, kCompany1, *receivable, {.Banco = QStringLiteral("B1"), .Fecha = kPosted});

    // Read in order: cancelled, state 3, no default, bank B1, paid on the 15th, entry 2026/1, and
    // nothing in the default fields. The payable was settled first, so it has number 1 and the
    // receivable number 2.
    EXPECT_EQ(billState(900003), QStringLiteral("1|3|0|B1|2026-04-15|2026/1|/|0|0"));
    EXPECT_EQ(billState(900001), QStringLiteral("1|3|0|B1|2026-04-15|2026/2|/|0|0"));
    // A payment is settled now, a collection on the dialog's date.
    const QDateTime paidAt = payable->FechaCancel->AsDateTime();
    EXPECT_TRUE(before <= paidAt && paidAt <= after) << paidAt.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(receivable->FechaCancel->AsDateTime(), kPosted);
    // The components used for settling must carry the entry number as well, without being read
    // again, because the card goes on showing them after the action.
    EXPECT_EQ(payable->CancelacionAsientoNumero->AsInteger(), 1);
    EXPECT_EQ(receivable->CancelacionAsientoNumero->AsInteger(), 2);
    EXPECT_EQ(entryLines(1, 2026, 1),
        (QStringList {
            "40000001|D|80.00|PAGO FACTURA VTO: 01-04-26|FP-3|900003", "57200001|H|80.00|Proveedor Nueve|FP-3|0"}));
    EXPECT_EQ(entryLines(1, 2026, 2),
        (QStringList {
            "43000001|H|100.00|COBRO FACTURA VTO: 01-04-26|F-1|900001", "57200001|D|100.00|Cliente Siete|F-1|0"}));
    EXPECT_EQ(entryHeader(1, 2026, 2), QStringLiteral("1|3|900001|1"));
}

// Settling takes the right of its side's card from the context: without it
// the bill and the journal are not touched; with it (or as an
// administrator) the bill is settled.
TEST_F(PortfolioEntriesTest, SettlingNeedsTheRightOfTheSidesCard)
{
    // The rights are passed in the context of the call, so each case can act as a different user
    // over the same session. The crossed cases show that holding one card does not open the other
    // side.
    const QString payables = QLatin1String(kPayablesCardCode);
    const QString receivables = QLatin1String(kReceivablesCardCode);
    const struct {
        const char *name;
        TfwUserGrants rights;
        bool collect; // else pay
        bool settles;
    } cases[] = {
        {"collecting without rights", {}, true, false},
        {"collecting with the payables card", {.Modules = {payables}}, true, false},
        {"collecting with the receivables card", {.Modules = {receivables}}, true, true},
        {"paying with the receivables card", {.Modules = {receivables}}, false, false},
        {"paying with the payables card", {.Modules = {payables}}, false, true},
        {"paying as an administrator", {.Administrator = true}, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The bills are deleted here too, not just the journal, so each case starts from four
        // unsettled bills whatever the one before it did.
        s_db->exec(QStringLiteral("DELETE FROM LDGAsientosLin; DELETE FROM LDGAsientosCab; DELETE FROM Efectos"));
        writeBills();
        const int number = c.collect ? 900001 : 900003;
        // Taken before the action, so that a refusal can be checked as no change at all in the
        // bill instead of listing the expected fields.
        const QString stored = billState(number);
        TdcEfectos *dc = bill(number);
        const TfwContext context {.Company = 1, .User = 3, .Rights = c.rights};
        const QString raised = test::RaisedText([&] {
            const TBillSettlement settlement {.Banco = QStringLiteral("B1"), .Fecha = kPosted};
            if (c.collect)
                CollectBill(*m_conn, context, *dc, settlement);
            else
                PayBill(*m_conn, context, *dc, settlement);
        });
        EXPECT_EQ(raised, c.settles ? QString() : NoRightText());
        EXPECT_EQ(entryCount(), c.settles ? 1 : 0);
        if (c.settles) {
            EXPECT_EQ(billState(number).left(4), QStringLiteral("1|3|"));
        } else {
            EXPECT_EQ(billState(number), stored);
            // A refused call must not leave the component in edit mode with values pending, or a
            // later save from the card could write them.
            EXPECT_EQ(dc->State(), dataset::DataSetState::Browse);
        }
    }
}

// A refusal of the ledger, of the bank or of the cash-basis VAT undoes the
// whole action: the bill as it was, no entry, the component not editing.
TEST_F(PortfolioEntriesTest, FailedActionsLeaveBillAndJournalUnchanged)
{
    // The cases run one after another with no clean-up between them, and 900001 is used twice, so
    // each one also depends on the earlier ones having left everything as it was.
    writeBills([](test::FxBill &bill) {
        if (bill.number == 900002)
            bill.accountingInvoice = 12;
    });
    const QDateTime outsideEveryYear(QDate(2031, 1, 10), QTime(9, 0));
    // An empty message means that any error will do, since its wording belongs to other code; only
    // the cash-basis refusal is compared in full.
    const struct {
        const char *name;
        int bill;
        std::function<void(TdcEfectos &)> action;
        QString message; // empty: any
    } cases[] = {
        {"date outside every fiscal year", 900001,
            [this, outsideEveryYear](TdcEfectos &dc) {
                CollectBill(*m_conn, kCompany1, dc, {.Banco = QStringLiteral("B1"), .Fecha = outsideEveryYear});
            },
            {}},
        {"unknown bank", 900003,
            [this](TdcEfectos &dc) {
                PayBill(*m_conn, kCompany1, dc, {.Banco = QStringLiteral("NOHAY"), .Fecha = kPosted});
            },
            {}},
        {"cash-basis VAT not available", 900002,
            [this](TdcEfectos &dc) {
                CollectBill(*m_conn, kCompany1, dc, {.Banco = QStringLiteral("B1"), .Fecha = kPosted});
            },
            CashBasisVatMissingText()},
        {"default outside every fiscal year", 900001,
            [this, outsideEveryYear](TdcEfectos &dc) {
                DefaultBill(*m_conn, kCompany1, dc,
                    {.Banco = QStringLiteral("B1"),
                        .CuentaGastos = QStringLiteral("62600001"),
                        .Gastos = Currency::parse(QStringLiteral("6")),
                        .Fecha = outsideEveryYear});
            },
            {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString stored = billState(c.bill);
        TdcEfectos *dc = bill(c.bill);
        const QString raised = test::RaisedText([&] { c.action(*dc); });
        EXPECT_FALSE(raised.isEmpty());
        if (!c.message.isEmpty()) {
            EXPECT_EQ(raised, c.message);
        }
        EXPECT_EQ(billState(c.bill), stored);
        // A default also creates a new bill, so comparing the old one is not enough: a count other
        // than 4 would mean that the new bill outlived the failure.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Efectos")).toInt(), 4);
        EXPECT_EQ(entryCount(), 0);
        // Rolling back the database does not undo values already assigned in memory. These checks
        // make sure that the component itself is back to browsing and shows the bill as pending,
        // Cancelado 0 and Situacion 0.
        EXPECT_EQ(dc->State(), dataset::DataSetState::Browse);
        EXPECT_EQ(dc->Cancelado->AsInteger(), 0);
        EXPECT_EQ(dc->Situacion->AsInteger(), 0);
    }
}

// The default: the old bill points to its entry and to the new bill, which
// is pending, defaulted and carries the charges put on the customer.
TEST_F(PortfolioEntriesTest, DefaultCreatesTheReopenedBill)
{
    // The bills start as settled and posted, with a cancellation date and a bank, and 900001 also
    // in remittance R9. The new bill must not inherit the remittance or the date, which could not
    // be noticed if they were empty from the start.
    writeBills([](test::FxBill &bill) {
        bill.cancelled = 1;
        bill.cancelledOn = QDate(2026, 4, 2);
        bill.state = 3;
        bill.bank = QStringLiteral("B1");
        bill.remittance = bill.number == 900001 ? QStringLiteral("R9") : QString();
    });
    TdcEfectos *dc = bill(900001);
    const int nuevo = DefaultBill(*m_conn, kCompany1, *dc,
        {.Banco = QStringLiteral("B1"),
            .CuentaGastos = QStringLiteral("62600001"),
            .CargarGastosCliente = true,
            .Gastos = Currency::parse(QStringLiteral("6")),
            .Fecha = kPosted});
    ASSERT_GT(nuevo, 0);
    // The old bill stays cancelled with state 3, but its Situacion goes to 1, and it points to
    // entry 2026/1 and to the new bill. The new one has 0|0|1 and points back to 900001, so the
    // two can be followed in both directions.
    EXPECT_EQ(billState(900001), QStringLiteral("1|3|1|B1||/|2026/1|%1|0").arg(nuevo));
    // Although a second bill was created, the component must still stand on the one that was
    // defaulted, with the link and the default date already visible in it.
    EXPECT_EQ(dc->Numero->AsInteger(), 900001);
    EXPECT_EQ(dc->ImpagoNuevoEfecto->AsInteger(), nuevo);
    EXPECT_EQ(dc->FechaImpago->AsDateTime(), kPosted);
    EXPECT_EQ(billState(nuevo), QStringLiteral("0|0|1|B1||/|/|0|900001"));
    // The charges go on the pending amount alone: 100 + 6 = 106.00, while the initial amount stays
    // at 100.00. The three dashes are the remittance, the cancellation date and the default date,
    // all empty in the new bill.
    EXPECT_EQ(rows(QStringLiteral("SELECT Cartera, Documento, Cuenta, Nombre, to_char(ImportePdte, 'FM9999990.00'), "
                                  "to_char(ImporteInicial, 'FM9999990.00'), coalesce(Remesa, '-'), "
                                  "coalesce(to_char(FechaCancel, 'YYYY'), '-'), coalesce(to_char(FechaImpago, 'YYYY'), "
                                  "'-') FROM Efectos WHERE Numero = %1")
                       .arg(nuevo)),
        QStringList {QStringLiteral("0|F-1|43000001|Cliente Siete|106.00|100.00|-|-|-")});
    TdcEfectos *reopened = bill(nuevo);
    EXPECT_EQ(reopened->CALEstado->AsString(), QStringLiteral("IMPAGADO Pendiente"));
    // Four lines, as in the case with charges to the customer: 100 and 6 debited to 43000001, and
    // 100 and 6 credited to the bank.
    EXPECT_EQ(entryLines(1, 2026, 1).size(), 4);
}

// Two sessions read the same pending bill and settle it: the first posts,
// the second is refused and writes nothing; the same for two defaults.
TEST_F(PortfolioEntriesTest, TwoSessionsSettleOneBillOnce)
{
    // The test needs bills in two conditions: 900001 pending, to be collected, and 900002 already
    // settled and posted, to be defaulted.
    writeBills([](test::FxBill &bill) {
        bill.cancelled = bill.number == 900002 ? 1 : 0;
        bill.state = bill.number == 900002 ? 3 : 0;
    });
    TfwConnection other;
    other.Open();
    // Declared after the connection, so it is destroyed before it, and the components it owns are
    // gone while their connection still exists.
    QObject owner;
    // Both sessions must read the bill before either one settles it. That leaves the second with
    // an outdated copy that still says pending, which is the condition under test; reading it
    // later would show the bill as already settled.
    TdcEfectos *first = bill(900001);
    TdcEfectos *second = billOn(other, 900001, &owner);
    CollectBill(*m_conn, kCompany1, *first, {.Banco = QStringLiteral("B1"), .Fecha = kPosted});
    const QString refused = test::RaisedText(
        [&] { CollectBill(other, kCompany1, *second, {.Banco = QStringLiteral("B1"), .Fecha = kPosted}); });
    EXPECT_EQ(refused, BillChangedText());
    EXPECT_EQ(entryCount(), 1);
    EXPECT_EQ(billState(900001), QStringLiteral("1|3|0|B1|2026-04-15|2026/1|/|0|0"));
    EXPECT_EQ(second->Cancelado->AsInteger(), 1) << "the refused session shows the bill as it is now";

    TdcEfectos *defaultA = bill(900002);
    TdcEfectos *defaultB = billOn(other, 900002, &owner);
    const TBillDefault impago {.Banco = QStringLiteral("B1"), .Fecha = kPosted};
    DefaultBill(*m_conn, kCompany1, *defaultA, impago);
    EXPECT_EQ(test::RaisedText([&] { DefaultBill(other, kCompany1, *defaultB, impago); }), BillChangedText());
    // One entry for the collection and one for the default; the two refused calls add none. The
    // count below looks for a second re-opened bill, which would be the other trace of a repeated
    // default.
    EXPECT_EQ(entryCount(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Efectos WHERE ImpagoAnteriorEfecto = 900002")).toInt(), 1);
}

// The other session reads the bill while the first one is settling it
// and waits on the row; once the first commits, the waiting one is refused.
TEST_F(PortfolioEntriesTest, SettlementWaitingOnAnotherSessionIsRefused)
{
    writeBills();
    TdcEfectos *first = bill(900001);
    // An open transaction around the settlement keeps the bill's row locked after CollectBill
    // returns, since the changes are not committed until the outer one is. Without it there would
    // be nothing for the other session to wait on.
    auto outer = std::make_unique<TfwTransaction>(*m_conn);
    CollectBill(*m_conn, kCompany1, *first, {.Banco = QStringLiteral("B1"), .Fecha = kPosted});

    // The session values are copied on this thread and handed to the connection of the other one.
    // The thread takes them, like done and refused, by reference, which holds because it is joined
    // before they go out of scope.
    const TfwSessionValues values = Session().Snapshot();
    std::atomic<bool> done {false};
    // Keeps this text if the bill could not be read, so that a thread which never got to the
    // settlement is not mistaken for one that was refused.
    QString refused = QStringLiteral("<not run>");
    std::thread other([&values, &done, &refused] {
        // An exception that leaves the function of a std::thread ends the whole program, so it is
        // turned into text here and fails the comparison below instead.
        try {
            // The connection is created inside the thread because Qt allows a database connection
            // to be used only from the thread that created it. The component and its owner live
            // here for the same reason.
            TfwConnection connection(values);
            connection.Open();
            QObject owner;
            auto *dc = TfwDataComponent::Create<TdcEfectos>(&owner, QString(), &connection, kCompany1);
            if (dc->SelectByPK(900001))
                refused = test::RaisedText([&] {
                    CollectBill(connection, kCompany1, *dc, {.Banco = QStringLiteral("B1"), .Fecha = kPosted});
                });
        } catch (const std::exception &e) {
            refused = QString::fromUtf8(e.what());
        }
        // Set last and also after an exception, so the wait on the main thread can end even when
        // this session finishes without ever having been blocked. It is atomic because both
        // threads use it.
        done = true;
    });
    // The commit must not come before the other session is waiting on the lock. If it did, that
    // session could read the bill already settled, and the test would no longer cover the case of
    // a row that changes while someone waits for it.
    test::waitForLockWaiter([] { return value(QString::fromLatin1(test::kLockWaitersQuery)).toInt(); }, done);
    outer->Commit();
    outer.reset();
    // refused is a plain string written by the other thread, so it may be read only after the
    // join.
    other.join();
    EXPECT_EQ(refused, BillChangedText());
    EXPECT_EQ(entryCount(), 1);
    EXPECT_EQ(billState(900001), QStringLiteral("1|3|0|B1|2026-04-15|2026/1|/|0|0"));
}

// States 0 and 1 have no name of their own: with the bill not cancelled they give an empty text,
// and cancelled they give just "Efecto Cancelado". States 2 and 3 are named in both cases and
// joined with "y Cancelado" when the bill is also cancelled.
TEST_F(PortfolioEntriesTest, BillChangeTextNamesWhatTheBillIs)
{
    const struct {
        int cancelado;
        int estado;
        QString text;
    } cases[] = {
        {0, 0, {}},
        {0, 1, {}},
        {0, 2, "Efecto Remesado"},
        {0, 3, "Efecto Contabilizado"},
        {1, 0, "Efecto Cancelado"},
        {1, 1, "Efecto Cancelado"},
        {1, 2, "Efecto Remesado y Cancelado"},
        {1, 3, "Efecto Contabilizado y Cancelado"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BillChangeText(c.cancelado, c.estado), c.text) << c.cancelado << "/" << c.estado;
}

// Re-opening asks first ("No" preselected) and leaves the bill pending out
// of its remittance; "No" changes nothing; a pending bill is not asked about.
TEST_F(PortfolioEntriesTest, ReopenAsksAndLeavesTheBillPending)
{
    writeBills([](test::FxBill &bill) {
        bill.cancelled = bill.number == 900003 ? 0 : 1;
        bill.cancelledOn = QDate(2026, 4, 2);
        bill.state = 3;
        bill.remittance = QStringLiteral("R5");
    });
    TfwScriptedMessages boxes;
    // Answers are used in the order given: the first call gets option 0, "No", and the second
    // option 1, "Si". The same bill goes through both, which shows that a refusal leaves it fit to
    // be re-opened afterwards.
    boxes.answer({TfwScriptedMessages::option(0), TfwScriptedMessages::option(1)});
    TdcEfectos *dc = bill(900001);
    EXPECT_FALSE(ReopenBill(*dc, WindowAsk()));
    EXPECT_EQ(value(QStringLiteral("SELECT Cancelado FROM Efectos WHERE Numero = 900001")).toInt(), 1);
    EXPECT_TRUE(ReopenBill(*dc, WindowAsk()));
    ASSERT_EQ(boxes.optionRequests.size(), 2);
    const TfwOptionsRequest &asked = boxes.optionRequests.at(0);
    EXPECT_EQ(asked.caption, QStringLiteral("Efecto : F-1"));
    EXPECT_EQ(
        asked.message, QStringLiteral("Efecto Contabilizado y Cancelado ¿Desea volverlo ha dejar como Pendiente?"));
    EXPECT_EQ(asked.options, (QStringList {QStringLiteral("No"), QStringLiteral("Si")}));
    EXPECT_EQ(asked.optionIndex, 0);
    // The re-opened bill gets state 1, not 0, and loses both the remittance R5 and its
    // cancellation date.
    EXPECT_EQ(rows(QStringLiteral("SELECT Cancelado, Estado, coalesce(Remesa, '-'), coalesce(to_char(FechaCancel, "
                                  "'YYYY'), '-') FROM Efectos WHERE Numero = 900001")),
        QStringList {QStringLiteral("0|1|-|-")});

    // A pending bill not yet remitted or posted is changed without asking.
    s_db->exec(QStringLiteral("UPDATE Efectos SET Estado = 0 WHERE Numero = 900003"));
    // This bill was written as not cancelled but with state 3, so the state is set to 0 first. It
    // still belongs to remittance R5, which shows that the question depends on Cancelado and
    // Estado and not on that field.
    EXPECT_TRUE(ConfirmBillChange(*bill(900003), QStringLiteral("¿Desea Modificarlo?"), WindowAsk()));
    EXPECT_EQ(boxes.optionRequests.size(), 2);
}

// Releasing a bill from a journal line: the default and remittance stops
// come before the question; "No" aborts; "Si" leaves the bill pending and
// its cash-basis record removed.
TEST_F(PortfolioEntriesTest, ReleaseFromJournalLine)
{
    useFakeCashBasisVat();
    // The first two cases script no answer, so the stop has to come before any question. The
    // remittance is stored as "R7 " with a trailing space and the message must show it trimmed.
    const struct {
        const char *name;
        int defaultEntry;
        const char *remittance;
        int answer; // modal result of the question; 0: none asked
        QString raised;
        QString state; // Cancelado|Estado|FechaCobroPago|MedioCobroPago|CancelacionAsiento
        QStringList vatCalls;
    } cases[] = {
        {"defaulted", 45, "", 0, "Error: Apunte con efecto relacionado con un Impagado en el Asiento: 45",
            "1|3|2026-04-15|1|2026/8", {}},
        {"remitted", 0, "R7 ", 0, "No es posible borrar este apunte porque esa relacionado con la Remesa: R7",
            "1|3|2026-04-15|1|2026/8", {}},
        {"refused", 0, "", mrNo, "<abort>", "1|3|2026-04-15|1|2026/8", {}},
        {"accepted", 0, "", mrYes, "", "0|0|-|-|/", {"Unregister 900001"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's list lives through the whole loop, so it is emptied for each case; the
        // call logged by one must not count for the next.
        m_vatCalls.clear();
        writeBills([&c](test::FxBill &bill) {
            bill.cancelled = 1;
            bill.state = 3;
            bill.defaultEntry = c.defaultEntry;
            bill.remittance = QString::fromLatin1(c.remittance);
        });
        // Fills the settlement fields of all the bills with values that can be told from empty
        // ones. Entry 2026/8 does not exist in the journal; the release is checked on the bill
        // alone.
        s_db->exec(QStringLiteral("UPDATE Efectos SET FechaCobroPago = '2026-04-15', MedioCobroPago = 1, "
                                  "CancelacionAsientoEjercicio = 2026, CancelacionAsientoNumero = 8"));
        TfwScriptedMessages boxes;
        if (c.answer != 0)
            boxes.answer(TfwScriptedMessages::result(c.answer));
        TdcEfectos *dc = bill(900001);
        QString raised;
        // A "No" is raised as a silent Abort and a stop as a MessageError with its text. The
        // marker "<abort>" lets one string tell the three outcomes apart, as success leaves it
        // empty.
        try {
            dc->ReleaseFromJournalLine(WindowAsk());
        } catch (const dataset::Abort &) {
            raised = QStringLiteral("<abort>");
        } catch (const MessageError &e) {
            raised = e.message();
        }
        EXPECT_EQ(raised, c.raised);
        EXPECT_EQ(boxes.messages.size(), c.answer != 0 ? 1 : 0);
        if (c.answer != 0) {
            EXPECT_EQ(boxes.messages.at(0).text,
                QStringLiteral("¿Confirma que desea dejar como pendiente el efecto relacionado con este apunte?"));
        }
        // When accepted, everything about the settlement is cleared, giving "0|0|-|-|/". The state
        // ends at 0 here, while ReopenBill leaves it at 1.
        EXPECT_EQ(rows(QStringLiteral("SELECT Cancelado, Estado, coalesce(to_char(FechaCobroPago, 'YYYY-MM-DD'), '-'), "
                                      "coalesce(CAST(MedioCobroPago AS varchar), '-'), "
                                      "concat(CancelacionAsientoEjercicio, '/', nullif(CancelacionAsientoNumero, 0)) "
                                      "FROM Efectos WHERE Numero = 900001")),
            QStringList {c.state});
        EXPECT_EQ(m_vatCalls, c.vatCalls);
    }
}

// The receipt on account: an existing receipt opens in the receivables
// card and is forgotten when deleted there; a new one is asked for first
// and opened with its field values; its number is kept once saved.
TEST_F(PortfolioEntriesTest, ReceiptOnAccountOpensOrCreatesTheReceipt)
{
    // What the code asked the module opener to show, kept so that the test can check the calls
    // without opening any window.
    struct Opened {
        QString className;
        QVariant key;
        bool modal = false;
    };
    QList<Opened> opened;
    QVariantMap cardResult;
    // The opener is replaced for the whole process, so the previous one is kept and put back at
    // the end. The lambda holds local variables by reference and must not remain installed after
    // the test. It answers with whatever cardResult holds at that moment, so changing the map
    // between calls changes what the card seems to have done.
    const TfwModuleWindowOpener previous
        = SetModuleWindowOpener([&opened, &cardResult](const QString &className, const QVariant &key, bool modal) {
              opened.append({className, key, modal});
              return QVariant(cardResult);
          });
    const TReceiptOnAccount receipt {.Titulo = QStringLiteral("Pedido"),
        .Cuenta = QStringLiteral("43000001"),
        .Cliente = 7,
        .Nombre = QStringLiteral("Cliente Siete"),
        .Fecha = QDate(2026, 5, 4),
        .Documento = QStringLiteral("P-12")};
    TfwScriptedMessages boxes;

    // The receipt number goes in and out through this variable: 55 opens that receipt, a card
    // result with Borrado true sets it to 0, and 0 then means that there is no receipt and one may
    // be created.
    int efecto = 55;
    cardResult = {{QStringLiteral("Numero"), 55}, {QStringLiteral("Borrado"), false}};
    CreateOrOpenReceiptOnAccount(receipt, efecto, WindowAsk());
    EXPECT_EQ(efecto, 55);
    cardResult[QStringLiteral("Borrado")] = true;
    CreateOrOpenReceiptOnAccount(receipt, efecto, WindowAsk());
    EXPECT_EQ(efecto, 0);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.at(0).className, QStringLiteral("TkvCA601"));
    EXPECT_EQ(opened.at(0).key.toInt(), 55);
    EXPECT_TRUE(opened.at(0).modal);
    EXPECT_TRUE(boxes.optionRequests.isEmpty());

    // The buttons here are "&Si" and "&No", the reverse of the order used in ReopenBill, so option
    // 1 is the refusal and comes first; option 0 then accepts.
    boxes.answer({TfwScriptedMessages::option(1), TfwScriptedMessages::option(0)});
    cardResult = {{QStringLiteral("Numero"), 77}, {QStringLiteral("Guardado"), true}};
    CreateOrOpenReceiptOnAccount(receipt, efecto, WindowAsk());
    // The card result already says that 77 was saved, so a 0 here shows that the refusal returned
    // before the card was opened; the count of openings, still 2, confirms it.
    EXPECT_EQ(efecto, 0) << "\"&No\" creates nothing";
    EXPECT_EQ(opened.size(), 2);
    CreateOrOpenReceiptOnAccount(receipt, efecto, WindowAsk());
    EXPECT_EQ(efecto, 77);
    ASSERT_EQ(boxes.optionRequests.size(), 2);
    EXPECT_EQ(boxes.optionRequests.at(0).caption, QStringLiteral("Recibo a Cuenta"));
    EXPECT_EQ(boxes.optionRequests.at(0).message, QStringLiteral("¿Desea crear un Recibo a Cuenta?"));
    EXPECT_EQ(boxes.optionRequests.at(0).options, (QStringList {QStringLiteral("&Si"), QStringLiteral("&No")}));
    ASSERT_EQ(opened.size(), 3);
    // For a new receipt the key is not a number but a map, with the initial field values under
    // "Nuevo". Those not copied directly are worked out from the request: the due date is its
    // Fecha, and the comment joins Titulo and Documento as "Importe a Cuenta del Pedido: P-12".
    const QVariantMap fields = opened.at(2).key.toMap().value(QStringLiteral("Nuevo")).toMap();
    EXPECT_EQ(fields.value(QStringLiteral("ClienteProveedor")).toInt(), 7);
    EXPECT_EQ(fields.value(QStringLiteral("Cuenta")).toString(), QStringLiteral("43000001"));
    EXPECT_EQ(fields.value(QStringLiteral("Situacion")).toInt(), 3);
    EXPECT_EQ(fields.value(QStringLiteral("NumeroVto")).toInt(), 1);
    EXPECT_EQ(fields.value(QStringLiteral("FechaVto")).toDateTime().date(), QDate(2026, 5, 4));
    EXPECT_EQ(
        fields.value(QStringLiteral("Comentario")).toString(), QStringLiteral("Importe a Cuenta del Pedido: P-12"));
    SetModuleWindowOpener(previous);
}

} // namespace
} // namespace talvo
